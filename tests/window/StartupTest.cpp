// Start-up: the first record, the command line, the folders, the pick-lists of a male record, the
// preferences read back into the page, the title and the date timer.
#include "MainWindowFixture.h"

#include "controls/TBitBtnNew.h"
#include "record/RecordFile.h"
#include "controls/ReportList.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace velmaro::testing {
namespace {

// Tests build the window through the fixture's start() or create(), taking an argument list as the
// command line. dialogs records every message, so an empty messages list means start-up asked
// nothing.
class StartupTest : public MainWindowFixture {};

TEST_F(StartupTest, WithoutArgumentsShowsNewRecordOneOfAMaleDog)
{
    start();
    EXPECT_EQ(window->windowTitle(), "Velmaro v4.0");
    EXPECT_EQ(panel(0), "Record Filename - [New Dog Record 1]");
    EXPECT_EQ(panel(1), "Breeding: 0 / Medical: 0 / Total: 0");
    EXPECT_EQ(panel(2), "Extra Notes Characters: 0 of 2000");
    EXPECT_EQ(panel(3), "03/05/2024");
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
    EXPECT_EQ(combo("cboSex")->currentText(), "M");
    EXPECT_EQ(find<QLabel>("lblDateNeuteredOrSpayed")->text(), "Date Neutered:");
    EXPECT_TRUE(dialogs.messages.empty());
    // The folders are made and the preferences file is written on the first run.
    EXPECT_TRUE(QDir(path("data")).exists());
    EXPECT_TRUE(QFile::exists(path("prefs/preferences.xml")));
    EXPECT_FALSE(QFile::exists(path("prefs/preferences.xml.bak")));
}

// The clock reads 10:15:42, as the name says, so the first tick waits 60 − 42 = 18 s to land on
// the next full minute; every tick after that is a whole minute.
TEST_F(StartupTest, StartingAt101542WaitsEighteenSecondsForTheFirstTick)
{
    start();
    QTimer *timer = window->dateTimer();
    EXPECT_EQ(timer->objectName(), "tmrStatusBarPanelDate");
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 18000);

    // Calling the timer slot directly, after moving the clock past midnight, shows that the tick
    // both switches to the 60000 ms period and rewrites the date panel.
    clock = QDateTime(QDate(2024, 3, 6), QTime(0, 0, 0));
    window->tmrStatusBarPanelDateTimer();
    EXPECT_EQ(timer->interval(), 60000);
    EXPECT_EQ(panel(3), "03/06/2024");
}

TEST_F(StartupTest, FirstIntervalRunsToTheNextFullMinute)
{
    const struct {
        int second;
        int interval;
    } kCases[] = {{0, 60000}, {1, 59000}, {42, 18000}, {59, 1000}};
    for (const auto &c : kCases) {
        clock = QDateTime(QDate(2024, 3, 5), QTime(10, 15, c.second));
        // A fresh window is created per case, so each one reads the clock set just above.
        create();
        EXPECT_EQ(window->dateTimer()->interval(), c.interval) << "second " << c.second;
    }
}

TEST_F(StartupTest, TwoArgumentsAreIgnored)
{
    ASSERT_TRUE(saveRecordFile(path("Rex.dg4").toStdString(), DogRecord{}).ok());
    // With two arguments neither is opened, although the file exists, and no message explains it.
    start({path("Rex.dg4"), path("Rex.dg4")});
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartupTest, AnEmptyArgumentStartsANewRecord)
{
    // An empty argument is treated like none: no "not found" message, and the first new record is
    // shown.
    start({""});
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartupTest, AMissingFileIsNamedThenANewRecordIsShown)
{
    // The folder x does not exist. The message names only the file's base name, not its folder,
    // and the window then falls back to new record 1.
    start({path("x/Rex.dg4")});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const MessageRequest &shown = dialogs.messages[0];
    EXPECT_EQ(shown.text, "The dog record \"Rex.dg4\" was not found.");
    EXPECT_EQ(shown.caption, "Error: Dog Record Not Found!");
    EXPECT_EQ(shown.icon, MessageIcon::Error);
    EXPECT_EQ(shown.buttons, kButtonOk);
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
}

TEST_F(StartupTest, ARecordOnTheCommandLineIsLoadedWithoutCountingANewRecord)
{
    DogRecord rex;
    rex.Name = "Rex";
    rex.Gender = "F";
    rex.Breeding.push_back({"2020", "Max", "2021", "L-1", "4"});
    ASSERT_TRUE(saveRecordFile(path("Rex.dg4").toStdString(), rex).ok());

    // Opening from the command line leaves the new-record counter at 0. The record read back from
    // the controls must equal what was saved, so every field round-trips.
    start({path("Rex.dg4")});
    EXPECT_EQ(window->DocumentName(), path("Rex.dg4"));
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4]");
    EXPECT_EQ(panel(1), "Breeding: 1 / Medical: 0 / Total: 1");
    EXPECT_EQ(combo("cboName")->currentText(), "Rex");
    EXPECT_EQ(window->newRecordCounter(), 0);
    EXPECT_EQ(window->recordFromControls(), rex);
}

TEST_F(StartupTest, AnUnreadableRecordOnTheCommandLineLeavesNewRecordZero)
{
    // An empty file cannot be read. A message names it, and because no new record has been counted
    // yet the fallback is named New Dog Record 0, unlike the 1 of a plain start.
    writeFile("Rex.dg4", "");
    start({path("Rex.dg4")});
    EXPECT_EQ(window->DocumentName(), "New Dog Record 0");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("\"Rex.dg4\""));
}

TEST_F(StartupTest, ARecordNamedRelativeToTheWorkingFolderIsSavedWhereItWasOpened)
{
    // The program's folder is not the working folder: Save must still propose and write the
    // record that was opened.
    ASSERT_TRUE(QDir(folder()).mkpath("records"));
    DogRecord rex;
    rex.Name = "Rex";
    ASSERT_TRUE(saveRecordFile(path("records/Rex.dg4").toStdString(), rex).ok());
    // The working folder is changed only around start(), so the relative "Rex.dg4" must be
    // resolved to a full path during start-up. Once it is restored, any later use of the bare name
    // would point at the program's folder instead.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path("records")));
    start({"Rex.dg4"});
    QDir::setCurrent(before);

    EXPECT_EQ(window->DocumentName(), path("records/Rex.dg4"));
    type("cboBreed", "Beagle");
    dialogs.fileAnswers = {path("records/Rex.dg4")};
    // Ctrl+S still asks through the file dialog for an opened record. The proposal must be the
    // full path, and nothing may be written to the program's folder.
    pressShortcut(window.get(), QKeySequence("Ctrl+S"));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].proposedName, path("records/Rex.dg4"));
    EXPECT_FALSE(QFile::exists(path("Rex.dg4")));
    EXPECT_EQ(readRecordFile(path("records/Rex.dg4").toStdString()).record.Breed, "Beagle");
}

TEST_F(StartupTest, AStartUpMessageComesOnceTheWindowHasItsSize)
{
    // Every start-up that reports something: a missing, an empty, a damaged and a wrong-version file.
    writeFile("empty.dg4", "");
    writeFile("damaged.dg4", "<VelmaroFile><FileFormatVersion>1</FileFormatVersion><General>");
    writeFile("old.dg4", recordFile("").replace("<FileFormatVersion>1<", "<FileFormatVersion>7<"));
    // The size of a start-up that has nothing to report.
    start();
    // The size of a start-up that reported nothing is the reference that every reporting start-up
    // below must match.
    const QSize full = window->size();
    EXPECT_EQ(window->centralWidget()->width(), 772);
    window.reset();
    for (const char *name : {"missing.dg4", "empty.dg4", "damaged.dg4", "old.dg4"}) {
        SCOPED_TRACE(name);
        dialogs.messages.clear();
        QSize whileShown;
        bool visibleWhileShown = false;
        // The hook records the window's size and visibility at the very moment the message is
        // shown.
        dialogs.whileMessageShows = [&](const MessageRequest &) {
            whileShown = window->size();
            visibleWhileShown = window->isVisible();
        };
        create({path(name)});
        // The message is not shown during show() but is queued as a posted meta-call. Delivering
        // those events runs it, and by then the window must be visible at its final size.
        window->show();
        // Nothing is asked inside the show itself.
        EXPECT_TRUE(dialogs.messages.empty());
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(visibleWhileShown);
        EXPECT_EQ(whileShown, full);
        EXPECT_EQ(window->size(), full);
        EXPECT_EQ(window->centralWidget()->size(), QSize(772, 399));
        // Cleared before the iteration ends, because the lambda holds references to whileShown and
        // visibleWhileShown, which go out of scope.
        dialogs.whileMessageShows = nullptr;
        window.reset();
    }
}

TEST_F(StartupTest, FoldersWrittenTheWindowsWayInTheLocationsFileAreFoldersHere)
{
    // The locations file uses %APP_PATH% and trailing backslashes. The checks below show that the
    // placeholder resolves to the program's folder and that each backslash is taken as a
    // separator, not kept as part of a folder name.
    writeFile("configdir.xml", "<VLMR_ConfigDir><Locations><DataPath>%APP_PATH%data\\</DataPath>"
                               "<PrefPath>%APP_PATH%prefs\\</PrefPath></Locations></VLMR_ConfigDir>");
    start();
    EXPECT_TRUE(QDir(path("data")).exists());
    EXPECT_TRUE(QFile::exists(path("prefs/preferences.xml")));
    EXPECT_FALSE(QFileInfo::exists(path("data\\")));
    EXPECT_FALSE(QFileInfo::exists(path("prefs\\")));
}

TEST_F(StartupTest, FillsThePickListsOfAMaleRecord)
{
    QDir(folder()).mkdir("data");
    // For a male record, the name list is filled from the male file and the with-whom list from
    // the female with-whom file; the breed list does not depend on sex.
    writeFile("data/breeds.xml", pickListFile("VLMR_BreedsComboDataFile", "Breed", {"Beagle", "Boxer"}));
    writeFile("data/malenames.xml", pickListFile("VLMR_MaleNamesComboDataFile", "Male", {"Max"}));
    writeFile("data/femalenames.xml", pickListFile("VLMR_FemaleNamesComboDataFile", "Female", {"Lady"}));
    writeFile("data/withwhomf.xml", pickListFile("VLMR_WithWhomFComboDataFile", "WithWhomFemale", {"Bella"}));
    writeFile("data/withwhomm.xml", pickListFile("VLMR_WithWhomMComboDataFile", "WithWhomMale", {"Rocky"}));
    start();
    EXPECT_EQ(comboItems("cboBreed"), QStringList({"Beagle", "Boxer"}));
    EXPECT_EQ(comboItems("cboName"), QStringList({"Max"}));
    EXPECT_EQ(comboItems("cboWithWhom"), QStringList({"Bella"}));
    // Filling a pick-list leaves the text of the box alone.
    EXPECT_EQ(combo("cboBreed")->currentText(), "");
}

TEST_F(StartupTest, AppliesTheStoredPreferences)
{
    QDir(folder()).mkdir("prefs");
    QDir(folder()).mkdir("data");
    // Booleans are read whatever their case: y and Y as true, N and n as false. The negative
    // even-row colour is expected to come back as kClWindow.
    writeFile("prefs/preferences.xml",
              "<VLMR_PrefsFile><FileFormatVersion>1</FileFormatVersion>"
              "<General><UserCustomColors>y</UserCustomColors></General>"
              "<BreedingAndMedical><GridLines>N</GridLines><RowSelection>n</RowSelection><RowColors>Y</RowColors>"
              "<OddRowColor>255</OddRowColor><EvenRowColor>-16777211</EvenRowColor>"
              "<OddRowTextColor>65280</OddRowTextColor><EvenRowTextColor>16711680</EvenRowTextColor>"
              "</BreedingAndMedical><OpenSaveDialog><DefaultPath>" +
                  folder().toUtf8() +
                  "</DefaultPath></OpenSaveDialog><Style><FileName>/styles/blue.xml</FileName></Style></VLMR_PrefsFile>");
    start();
    EXPECT_TRUE(find<QCheckBox>("chkPrefUserCustomColors")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkPrefEnableGridLines")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("chkPrefEnableRowSelection")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("chkPrefEnableRowColors")->isChecked());
    for (const char *name : {"lvwBreeding", "lvwMedical"}) {
        auto *view = find<ReportList>(name);
        EXPECT_FALSE(view->gridLines()) << name;
        EXPECT_FALSE(view->fullRowSelect()) << name;
    }
    for (const char *name : {"cmdPrefOddRowColor", "cmdPrefEvenRowColor", "cmdPrefRowColorsReset"})
        EXPECT_TRUE(find<TBitBtnNew>(name)->isEnabled()) << name;

    Preferences expected;
    expected.userCustomColors = true;
    expected.gridLines = false;
    expected.rowSelection = false;
    expected.rowColors = true;
    expected.oddRowColor = 255;
    expected.evenRowColor = kClWindow;
    expected.oddRowTextColor = 65280;
    expected.evenRowTextColor = 16711680;
    expected.defaultPath = folder().toStdString();
    expected.styleFileName = "/styles/blue.xml";
    EXPECT_EQ(window->preferencesFromControls(), expected);
    // The user's custom colours file is made from the built-in set when the preference is on.
    EXPECT_TRUE(QFile::exists(path("data/customcolors.cfg")));
    EXPECT_EQ(window->customColours(), builtInCustomColours());
    EXPECT_EQ(window->defaultDialogFolder(), folder());
}

TEST_F(StartupTest, ThePageStartsWithTheDefaultPreferences)
{
    start();
    EXPECT_EQ(window->preferencesFromControls(), Preferences{});
    for (const char *name : {"cmdPrefOddRowColor", "cmdPrefEvenRowColor", "cmdPrefRowColorsReset"})
        EXPECT_FALSE(find<TBitBtnNew>(name)->isEnabled()) << name;
    EXPECT_EQ(window->defaultDialogFolder(), folder());
}

TEST_F(StartupTest, FrameHasTheFixedClientAreaPagesAndPanels)
{
    start();
    EXPECT_EQ(window->centralWidget()->size(), QSize(772, 399));
    EXPECT_EQ(window->statusBar()->height(), 19);
    // Minimum equal to maximum means the frame cannot be resized.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    auto *pages = find<QTabWidget>("tcMain");
    EXPECT_EQ(pages->geometry(), QRect(8, 8, 756, 385));
    ASSERT_EQ(pages->count(), 4);
    const QStringList captions = {"Main", "Breeding", "Medical", "Preferences"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages->tabText(i), captions[i]);
        EXPECT_FALSE(pages->tabIcon(i).isNull());
    }
    EXPECT_EQ(pages->currentIndex(), 0);
    EXPECT_EQ(combo("cboDateNeuteredOrSpayed")->geometry(), QRect(462, 90, 280, 21));
    EXPECT_EQ(find<QWidget>("txtExtraNotes")->geometry(), QRect(462, 142, 280, 180));
    EXPECT_EQ(list("lvwBreeding")->size(), QSize(741, 142));
    EXPECT_NE(find<QWidget>("grpPrefComboDataEditor"), nullptr);
}

TEST_F(StartupTest, ListColumnsShareTheListWidthLessAFifthOfTheScrollBar)
{
    start();
    ReportList *view = list("lvwBreeding");
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    // For example, a 16-pixel scroll bar gives int(148 − 3.2) = 144 per column. A 45-pixel one
    // would give 139, so the floor of 140 applies.
    const int expected = std::max(140, int(148 - 0.2 * scrollBar));
    for (const char *name : {"lvwBreeding", "lvwMedical"})
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(list(name)->columnWidth(column), expected) << name << " column " << column;
}

} // namespace
} // namespace velmaro::testing
