// The File and Help menus and closing: each question answered each way, with the mark of unsaved
// changes put back whenever the user declines.
#include "MainWindowFixture.h"

#include "record/RecordFile.h"
#include "controls/Icons.h"
#include "window/TfrmAbout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QMenu>
#include <QTimer>

namespace velmaro::testing {
namespace {

// changeRecord types into the name box and asserts that the record now counts as changed, so the
// questions that follow are asked about an unsaved record.
class CommandsTest : public MainWindowFixture {
protected:
    void changeRecord(const QString &name = "Rex")
    {
        type("cboName", name);
        ASSERT_TRUE(window->hasUnsavedChanges());
    }
};

// Checks every part of a question; each question here carries the Question icon.
void expectQuestion(const MessageRequest &asked, const QString &text, const QString &caption, int buttons,
                    MessageButton defaultButton)
{
    EXPECT_EQ(asked.text, text);
    EXPECT_EQ(asked.caption, caption);
    EXPECT_EQ(asked.icon, MessageIcon::Question);
    EXPECT_EQ(asked.buttons, buttons);
    EXPECT_EQ(asked.defaultButton, defaultButton);
}

TEST_F(CommandsTest, MenuItemsHaveTheirCaptionsShortcutsAndPictures)
{
    start();
    const struct {
        const char *name;
        const char *caption;
        const char *shortcut;
    } kItems[] = {
        {"mnuFileCreate", "&Create New Dog Record", "Ctrl+N"},
        {"mnuFileOpenDogRecord", "&Open Dog Record [DG4]", "Ctrl+O"},
        {"mnuFileSaveDogRecord", "&Save Dog Record [DG4]", "Ctrl+S"},
        {"mnuFileConvertV3DogRecord", "Convert Dog Record [&DG2]", "F3"},
        {"mnuFileSaveAsHTML", "Export As &HTML", "Ctrl+H"},
        {"mnuFileExit", "E&xit", "Ctrl+Q"},
        {"mnuHelpShowHelp", "&Help", "F1"},
        {"mnuHelpAbout", "&About...", "F9"},
    };
    for (const auto &item : kItems) {
        // Each item must exist and show its caption, its shortcut and a picture.
        QAction *a = action(item.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), item.caption);
        EXPECT_EQ(a->shortcut(), QKeySequence(item.shortcut)) << item.name;
        EXPECT_FALSE(a->icon().isNull()) << item.name;
    }
    EXPECT_EQ(find<QMenu>("mnuFile")->title(), "&File");
    EXPECT_EQ(find<QMenu>("mnuHelp")->title(), "&Help");
    // The first File separator is hidden and the second is shown.
    EXPECT_FALSE(action("mnuFileSep1")->isVisible());
    EXPECT_TRUE(action("mnuFileSep2")->isVisible());
}

TEST_F(CommandsTest, PicturesAreDrawnForOrdinaryAndDoubleDensityScreens)
{
    // Each picture is drawn at the pixel size asked for and is never blank.
    const auto expectDrawn = [](const QIcon &icon, const char *what, int index) {
        // Scales 1 and 2 must give 16×16 and 32×32 pixels, and painted means some pixel has
        // nonzero alpha; the disabled form must exist too.
        for (qreal scale : {1.0, 2.0}) {
            const QImage image = icon.pixmap(QSize(16, 16), scale).toImage();
            EXPECT_EQ(image.size(), QSize(16, 16) * scale) << what << index;
            bool painted = false;
            // The scan stops at the first painted pixel.
            for (int y = 0; y < image.height() && !painted; ++y)
                for (int x = 0; x < image.width() && !painted; ++x)
                    painted = qAlpha(image.pixel(x, y)) > 0;
            EXPECT_TRUE(painted) << what << index;
        }
        EXPECT_FALSE(icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).isNull()) << what << index;
    };
    // Every image list entry and eight glyphs are checked the same way.
    for (int index = 0; index < kImageCount; ++index)
        expectDrawn(imageListIcon(index), "image ", index);
    int glyphIndex = 0;
    for (Glyph glyph : {Glyph::Add, Glyph::Delete, Glyph::Cancel, Glyph::NotesFont, Glyph::NotesBackground,
                        Glyph::ResetColours, Glyph::Up, Glyph::Down})
        expectDrawn(glyphIcon(glyph), "glyph ", glyphIndex++);
}

TEST_F(CommandsTest, NewOnAnUnchangedRecordAsksNothing)
{
    start();
    // On an unchanged record no question is asked, and the new record takes the next number: 1 at
    // start, so 2 here.
    window->mnuFileCreateClick();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(window->DocumentName(), "New Dog Record 2");
}

TEST_F(CommandsTest, NewOnAChangedRecordAnsweredNoKeepsItWithItsMark)
{
    start();
    changeRecord();
    // The scripted dialogs take their answers in order; here No declines.
    dialogs.messageAnswers = {kButtonNo};
    window->mnuFileCreateClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // No is the default button, so taking the default keeps the record.
    expectQuestion(dialogs.messages[0],
                   "The dog record \"New Dog Record 1\" has unsaved changes, start a new dog record anyway?",
                   "Start a new dog record?", kButtonYes | kButtonNo, kButtonNo);
    // Declining keeps the trailing '*' on both the document name and the status panel, and the
    // typed name stays.
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1*");
    EXPECT_EQ(panel(0), "Record Filename - [New Dog Record 1*]");
    EXPECT_EQ(combo("cboName")->currentText(), "Rex");
}

TEST_F(CommandsTest, NewOnAChangedRecordAnsweredYesStartsTheNextMaleRecord)
{
    // One male and one female name list, and a female record with one breeding row, so that Yes
    // visibly resets the sex, the names and the counts.
    QDir(folder()).mkdir("data");
    writeFile("data/malenames.xml", pickListFile("VLMR_MaleNamesComboDataFile", "Male", {"Max"}));
    writeFile("data/femalenames.xml", pickListFile("VLMR_FemaleNamesComboDataFile", "Female", {"Lady"}));
    DogRecord female;
    female.Gender = "F";
    female.Breeding = {{"a", "b", "c", "d", "e"}};
    ASSERT_TRUE(saveRecordFile(path("Bella.dg4").toStdString(), female).ok());
    start({path("Bella.dg4")});
    changeRecord();
    dialogs.messageAnswers = {kButtonYes};
    window->mnuFileCreateClick();
    // After Yes the record is blank: counts back to zero, sex back to M with only the male names
    // offered, and the controls give an empty DogRecord.
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
    EXPECT_EQ(panel(1), "Breeding: 0 / Medical: 0 / Total: 0");
    EXPECT_EQ(combo("cboSex")->currentText(), "M");
    EXPECT_EQ(comboItems("cboName"), QStringList({"Max"}));
    EXPECT_EQ(window->recordFromControls(), DogRecord{});
}

TEST_F(CommandsTest, OpenAsksForADg4FileInTheDefaultFolder)
{
    DogRecord rex;
    rex.Name = "Rex";
    ASSERT_TRUE(saveRecordFile(path("Rex.dg4").toStdString(), rex).ok());
    start();
    dialogs.fileAnswers = {path("Rex.dg4")};
    window->mnuFileOpenDogRecordClick();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest &asked = dialogs.fileRequests[0];
    // The open dialog asks for an existing .dg4 file, proposing no name and starting in the
    // default folder.
    EXPECT_EQ(asked.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(asked.title, "Opening Dog Record - Velmaro");
    // The filter is written as description|pattern.
    EXPECT_EQ(asked.filter, "DG4 Files (*.dg4)|*.dg4");
    EXPECT_EQ(asked.defaultExtension, ".dg4");
    EXPECT_EQ(asked.initialFolder, folder());
    EXPECT_EQ(asked.proposedName, "");
    EXPECT_TRUE(asked.mustExist);
    // The chosen file becomes the document name, its record fills the controls, and no message is
    // shown.
    EXPECT_EQ(window->DocumentName(), path("Rex.dg4"));
    EXPECT_EQ(combo("cboName")->currentText(), "Rex");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CommandsTest, DialogsStartInTheDefaultPathOnlyWhenThatFolderExists)
{
    QDir(folder()).mkdir("prefs");
    QDir(folder()).mkdir("records");
    // Builds a preferences file in which only DefaultPath changes, written as UTF-8.
    const auto prefsWithPath = [](const QString &defaultPath) {
        return "<VLMR_PrefsFile><FileFormatVersion>1</FileFormatVersion><General><UserCustomColors>N</UserCustomColors>"
               "</General><BreedingAndMedical><GridLines>Y</GridLines><RowSelection>Y</RowSelection><RowColors>N"
               "</RowColors><OddRowColor>1</OddRowColor><EvenRowColor>1</EvenRowColor><OddRowTextColor>1"
               "</OddRowTextColor><EvenRowTextColor>1</EvenRowTextColor></BreedingAndMedical><OpenSaveDialog>"
               "<DefaultPath>" +
               defaultPath.toUtf8() + "</DefaultPath></OpenSaveDialog><Style><FileName/></Style></VLMR_PrefsFile>";
    };
    writeFile("prefs/preferences.xml", prefsWithPath(path("records")));
    start();
    // Only the folders the two dialogs are asked to start in matter here.
    window->mnuFileOpenDogRecordClick();
    window->mnuFileSaveDogRecordClick();
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[0].initialFolder, path("records"));
    EXPECT_EQ(dialogs.fileRequests[1].initialFolder, path("records"));

    // A default path that names no existing folder falls back to the default folder.
    writeFile("prefs/preferences.xml", prefsWithPath(path("gone")));
    start();
    window->mnuFileOpenDogRecordClick();
    EXPECT_EQ(dialogs.fileRequests.back().initialFolder, folder());
}

TEST_F(CommandsTest, OpenOnAChangedRecordAnsweredNoAsksForNoFile)
{
    start();
    changeRecord();
    dialogs.messageAnswers = {kButtonNo};
    window->mnuFileOpenDogRecordClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    expectQuestion(dialogs.messages[0],
                   "The dog record \"New Dog Record 1\" has unsaved changes, open another dog record anyway?",
                   "Open another dog record?", kButtonYes | kButtonNo, kButtonNo);
    // Declining stops the command before any file dialog appears.
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(panel(0), "Record Filename - [New Dog Record 1*]");
}

TEST_F(CommandsTest, OpenOnAChangedRecordAnsweredYesThenCancelledKeepsTheMark)
{
    start();
    changeRecord();
    dialogs.messageAnswers = {kButtonYes};
    // nullopt is a cancelled open dialog: after Yes, cancelling still leaves the record and its
    // mark.
    dialogs.fileAnswers = {std::nullopt};
    window->mnuFileOpenDogRecordClick();
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1*");
    EXPECT_EQ(panel(0), "Record Filename - [New Dog Record 1*]");
    EXPECT_EQ(combo("cboName")->currentText(), "Rex");
}

TEST_F(CommandsTest, OpenOnAChangedRecordAnsweredYesLoadsTheChosenFile)
{
    DogRecord max;
    max.Name = "Max";
    ASSERT_TRUE(saveRecordFile(path("Max.dg4").toStdString(), max).ok());
    start();
    changeRecord();
    dialogs.messageAnswers = {kButtonYes};
    dialogs.fileAnswers = {path("Max.dg4")};
    window->mnuFileOpenDogRecordClick();
    // After Yes and a chosen file, that file's record replaces the changed one.
    EXPECT_EQ(window->DocumentName(), path("Max.dg4"));
    EXPECT_EQ(combo("cboName")->currentText(), "Max");
}

TEST_F(CommandsTest, SaveProposesTheNameWithoutTheMarkAndSavesToTheChosenPath)
{
    start();
    // Two new records move the number on to 3, and changing the third adds the mark.
    window->mnuFileCreateClick();
    window->mnuFileCreateClick();
    changeRecord("Third");
    ASSERT_EQ(window->DocumentName(), "New Dog Record 3*");
    dialogs.fileAnswers = {path("Third.dg4")};
    window->mnuFileSaveDogRecordClick();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest &asked = dialogs.fileRequests[0];
    EXPECT_EQ(asked.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(asked.title, "Saving Dog Record - Velmaro");
    EXPECT_EQ(asked.filter, "DG4 Files (*.dg4)|*.dg4");
    EXPECT_EQ(asked.defaultExtension, ".dg4");
    // The proposed name drops the '*', and overwriting an existing file must be confirmed.
    EXPECT_EQ(asked.proposedName, "New Dog Record 3");
    EXPECT_TRUE(asked.confirmOverwrite);
    EXPECT_EQ(window->DocumentName(), path("Third.dg4"));
    EXPECT_EQ(panel(0), "Record Filename - [Third.dg4]");
    // The saved file holds the typed name.
    EXPECT_EQ(readRecordFile(path("Third.dg4").toStdString()).record.Name, "Third");

    // After a save the dialog proposes the file itself.
    window->mnuFileSaveDogRecordClick();
    EXPECT_EQ(dialogs.fileRequests.back().proposedName, path("Third.dg4"));
}

TEST_F(CommandsTest, SaveCancelledChangesNothing)
{
    start();
    changeRecord();
    // No file answer is queued, so the Save dialog is cancelled: the mark stays and no .dg4
    // appears.
    window->mnuFileSaveDogRecordClick();
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1*");
    EXPECT_TRUE(QDir(folder()).entryList({"*.dg4"}).isEmpty());
}

TEST_F(CommandsTest, CloseWithoutChangesWritesThePreferencesAndStopsTheTimer)
{
    start();
    // The preferences file is removed first, so its presence afterwards shows that close wrote it.
    QFile::remove(path("prefs/preferences.xml"));
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(QFile::exists(path("prefs/preferences.xml")));
    // Closing also stops the date timer.
    EXPECT_FALSE(window->dateTimer()->isActive());
}

TEST_F(CommandsTest, CloseAnsweredCancelKeepsTheWindowAndTheMark)
{
    start();
    changeRecord();
    QFile::remove(path("prefs/preferences.xml"));
    dialogs.messageAnswers = {kButtonCancel};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Cancel is the default button of the close question.
    expectQuestion(dialogs.messages[0],
                   "The dog record \"New Dog Record 1\" has unsaved changes.\n\nDo you want to save them before "
                   "exiting?\n\nMore Information:\n\nClicking \"Yes\" will allow you to save the dog record file.\n"
                   "Clicking \"No\" will exit without saving.\nClicking \"Cancel\" does not save, nor does it exit.",
                   "Notice: The file has unsaved changes.", kButtonYes | kButtonNo | kButtonCancel, kButtonCancel);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(panel(0), "Record Filename - [New Dog Record 1*]");
    // Cancel writes no preferences and leaves the timer running.
    EXPECT_FALSE(QFile::exists(path("prefs/preferences.xml")));
    EXPECT_TRUE(window->dateTimer()->isActive());
}

TEST_F(CommandsTest, CloseAnsweredNoClosesWithoutSaving)
{
    start();
    changeRecord();
    QFile::remove(path("prefs/preferences.xml"));
    dialogs.messageAnswers = {kButtonNo};
    EXPECT_TRUE(window->close());
    // No asks for no file, yet the preferences are still written.
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_TRUE(QFile::exists(path("prefs/preferences.xml")));
}

// Yes leaves only with the record saved: a cancelled Save dialog or a save that fails keeps the
// window, the changes and their mark.
TEST_F(CommandsTest, CloseAnsweredYesKeepsTheWindowUntilTheSaveLands)
{
    // Two ways Yes can fail: the Save dialog is cancelled, or the chosen path lies in a folder
    // that does not exist.
    const std::optional<QString> kAnswers[] = {std::nullopt, path("no such folder/Rex.dg4")};
    for (const std::optional<QString> &answer : kAnswers) {
        start();
        changeRecord();
        // Messages of the previous round are cleared, so the count below holds only this round's.
        dialogs.messages.clear();
        dialogs.messageAnswers = {kButtonYes};
        dialogs.fileAnswers = {answer};
        // Ctrl+Q is the Exit shortcut; pressing it in the name box checks that it reaches the
        // close question from a child control.
        pressShortcut(combo("cboName"), QKeySequence("Ctrl+Q"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(panel(0), "Record Filename - [New Dog Record 1*]");
        EXPECT_TRUE(window->dateTimer()->isActive());
        EXPECT_TRUE(QDir(folder()).entryList({"*.dg4"}).isEmpty());
        // A failed save said why; then No still leaves without saving.
        EXPECT_EQ(dialogs.messages.size(), answer ? 2u : 1u);
        // With No the second close leaves, showing that the failed Yes left the window usable.
        dialogs.messageAnswers = {kButtonNo};
        pressShortcut(combo("cboName"), QKeySequence("Ctrl+Q"));
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(CommandsTest, CloseAnsweredYesSavesThenCloses)
{
    start();
    changeRecord();
    dialogs.messageAnswers = {kButtonYes};
    dialogs.fileAnswers = {path("Rex.dg4")};
    EXPECT_TRUE(window->close());
    // Yes with a chosen path saves the typed name before the window closes.
    EXPECT_EQ(readRecordFile(path("Rex.dg4").toStdString()).record.Name, "Rex");
}

TEST_F(CommandsTest, ExitAsksTheWindowToClose)
{
    start();
    changeRecord();
    dialogs.messageAnswers = {kButtonCancel};
    // Exit goes through the same close question, so Cancel keeps the window open.
    window->mnuFileExitClick();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(CommandsTest, PreferencesWrittenAtCloseComeBackAtTheNextStart)
{
    start();
    // Two preferences are changed, written at close, and must be read back whole at the next
    // start.
    find<QCheckBox>("chkPrefEnableGridLines")->setChecked(false);
    find<QLineEdit>("txtPrefInitialOpenSaveDialogPath")->setText(folder());
    EXPECT_TRUE(window->close());
    const Preferences written = window->preferencesFromControls();
    start();
    EXPECT_EQ(window->preferencesFromControls(), written);
    EXPECT_FALSE(window->preferencesFromControls().gridLines);
}

TEST_F(CommandsTest, HelpOpensTheHelpFileBesideTheProgram)
{
    start();
    window->mnuHelpShowHelpClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The help file \"VLMR_Help.chm\" was not found in the application directory.");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Help File Not Found!");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    // A missing help file is reported, and nothing is handed to the shell.
    EXPECT_TRUE(shellOpened.isEmpty());

    writeFile("VLMR_Help.chm", "help");
    window->mnuHelpShowHelpClick();
    // Once the file exists, its full path is handed to the shell and no further message appears.
    EXPECT_EQ(shellOpened, QStringList({path("VLMR_Help.chm")}));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(CommandsTest, F1SaysSoWhenNoProgramCanShowTheHelp)
{
    start();
    writeFile("VLMR_Help.chm", "help");
    // The shell now fails; the window is made active so that the F1 key press reaches it.
    shellSucceeds = false;
    window->activateWindow();
    // F1 is pressed as a key, not through the menu, and the failure gets its own message naming
    // the file.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(shellOpened, QStringList({path("VLMR_Help.chm")}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "The help could not be opened: no program to show \"" + path("VLMR_Help.chm") + "\" was found.");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot Open Help!");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
}

TEST_F(CommandsTest, AboutIsShownModallyCentredOverTheWindowWherever)
{
    start();
    // Two window positions show that the box follows the window rather than a fixed place.
    for (const QPoint &place : {QPoint(100, 50), QPoint(260, 140)}) {
        window->move(place);
        QRect seen;
        bool modal = false;
        // The timer fires inside the modal run that mnuHelpAboutClick starts, records the box's
        // frame and whether it is modal and shown, then clicks Close so that the call returns.
        QTimer::singleShot(0, [&] {
            TfrmAbout *about = window->aboutBox();
            seen = about->frameGeometry();
            modal = about->isModal() && about->isVisible();
            about->findChild<QAbstractButton *>("cmdClose")->click();
        });
        window->mnuHelpAboutClick();
        EXPECT_TRUE(modal);
        // The platform may add a frame of a pixel or two once the box is shown.
        const QPoint offset = seen.center() - window->frameGeometry().center();
        // The centres may differ by at most 4 pixels, counting x and y together.
        EXPECT_LE(offset.manhattanLength(), 4) << offset.x() << "," << offset.y();
        // After Close the box is hidden but can still be reached through aboutBox.
        EXPECT_FALSE(window->aboutBox()->isVisible());
    }
}

} // namespace
} // namespace velmaro::testing
