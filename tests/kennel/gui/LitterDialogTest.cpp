// The litter dialog on a real folder, driven by keys and clicks: from the Kennel window's test
// mating, the table of pups that follows the number, refusals through the dialog interface, and
// the pups in the list once written.
#include "kennel/KennelScan.h"
#include "kennel/gui/KennelDogChoiceModel.h"
#include "kennel/gui/KennelWindow.h"
#include "kennel/gui/LitterDialog.h"
#include "record/RecordFile.h"
#include "support/FaultInjection.h"
#include "window/ScriptedDialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace velmaro;

namespace {

// dogRecord fills only the name, registration, sex and a fixed breed of "Beagle". That breed is
// what the dialog later shows as the dam's breed.
DogRecord dogRecord(const std::string &name, const std::string &registration, const std::string &sex)
{
    DogRecord r;
    r.Name = name;
    r.Registration = registration;
    r.Gender = sex;
    r.Breed = "Beagle";
    return r;
}

// Each test gets a fresh temporary folder. ScriptedDialogs collects every message the code under
// test shows, and the tests read these back from dialogs.messages by caption, icon and text.
class LitterDialogTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    ScriptedDialogs dialogs;

    QString kennelFolder() const { return temporary.path() + "/dogs"; }
    // file() gives the full path of a name inside the kennel folder, as a std::string for the
    // record functions.
    std::string file(const QString &name) const { return (kennelFolder() + "/" + name).toStdString(); }

    // The kennel has three dogs: Max and Rex are male, and Molly is the only female. The dialog's
    // sire list therefore holds two males, and Molly is the dam in every test.
    void writeKennel() const
    {
        QDir().mkpath(kennelFolder());
        for (const DogRecord &dog : {dogRecord("Max", "M-1", "M"), dogRecord("Molly", "F-1", "F"),
                                     dogRecord("Rex", "R-1", "M")})
            ASSERT_TRUE(saveRecordFile(file(QString::fromStdString(dog.Name) + ".dg4"), dog).ok());
    }

    // Builds the snapshot the first LitterDialog constructor takes, by scanning the folder just as
    // the window does. The kennel and the readable flag are set from the scan before
    // prepareDogChoices runs on the filled snapshot.
    std::shared_ptr<const KennelSnapshot> snapshot() const
    {
        auto snapshot = std::make_shared<KennelSnapshot>();
        snapshot->folder = kennelFolder().toStdString();
        KennelScan scan = scanKennel(snapshot->folder);
        snapshot->folderReadable = scan.folderReadable;
        snapshot->kennel = Kennel(std::move(scan.dogs), scan.unreadableFolders);
        prepareDogChoices(*snapshot, {});
        return snapshot;
    }

    // The failure message carries the widget's object name, so a renamed widget shows which lookup
    // failed rather than only a null pointer.
    template <typename T>
    static T *find(QWidget *in, const QString &name)
    {
        T *widget = in->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // One pup's row filled as the user does: the name typed, the sex picked by its letter, the colour typed.
    static void fillPup(QWidget *dialog, int number, const QString &name, Qt::Key sex, const QString &colour = {})
    {
        QTest::keyClicks(find<QLineEdit>(dialog, QString("txtLitterPupName%1").arg(number)), name);
        if (sex != Qt::Key_unknown)
            QTest::keyClick(find<QComboBox>(dialog, QString("cboLitterPupSex%1").arg(number)), sex);
        QTest::keyClicks(find<QLineEdit>(dialog, QString("txtLitterPupColor%1").arg(number)), colour);
    }

    // Tab from the sire into the date selects its first part; the digits fill month, day and year.
    static void typeDate(QWidget *dialog, const QString &digits)
    {
        // Key clicks and Tab only move focus inside the active window, so the dialog is activated
        // and waited for before any typing.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 5000));
        auto *sire = find<QComboBox>(dialog, "cboLitterSire");
        sire->setFocus();
        // The ASSERT on the next line pins the tab order: Tab out of the sire's line edit must
        // land on the date box, or the digits would go elsewhere.
        QTest::keyClick(sire->lineEdit(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), find<QDateEdit>(dialog, "dtLitterBorn"));
        // The digits are typed into whatever holds focus, which is the date box checked on the
        // line above. For example, "03072024" becomes 03/07/2024.
        QTest::keyClicks(QApplication::focusWidget(), digits);
    }

    // Counts rows from 1 upward until a name field is missing. For example, after three Up presses
    // from the starting single row it finds fields 1 to 4 and returns 4.
    static int pupRows(QWidget *dialog)
    {
        int rows = 0;
        while (dialog->findChild<QLineEdit *>(QString("txtLitterPupName%1").arg(rows + 1)))
            ++rows;
        return rows;
    }
};

} // namespace

TEST_F(LitterDialogTest, WhelpedFromTheTestMatingAndListedAtOnce)
{
    writeKennel();
    // The window gets the kennel folder, a cache folder inside the temporary one, and the scripted
    // dialogs. It scans in the background, hence the wait below.
    KennelWindow window(kennelFolder(), temporary.path() + "/cache/", dialogs, {});
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.snapshot() && !window.scanning(); }, 10000));
    auto *sire = find<QLineEdit>(&window, "txtMatingSire");
    sire->setFocus();
    // Selecting all first makes the typed name replace any sire text already in the field.
    sire->selectAll();
    QTest::keyClicks(sire, "Max");
    QWidget *popup = QApplication::activePopupWidget();
    // The completer's popup may or may not be open after typing. Return goes to the popup when it
    // is open, so that it picks the match, and to the line edit otherwise.
    QTest::keyClick(popup ? popup : sire, Qt::Key_Return);
    ASSERT_EQ(sire->text(), "Max (M-1)");
    // The dam field already reads Molly, the kennel's only female, without any typing.
    ASSERT_EQ(find<QLineEdit>(&window, "txtMatingDam")->text(), "Molly (F-1)");
    auto *button = find<QPushButton>(&window, "cmdWhelpLitter");
    EXPECT_EQ(button->text(), "&Whelp Litter...");

    bool driven = false;
    // Clicking the button opens the dialog modally and blocks until it closes. A zero-time timer
    // queued before the click runs inside the dialog's own event loop, so this lambda drives the
    // open dialog.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<LitterDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &window);
        EXPECT_EQ(dialog->windowTitle(), "New Litter - Velmaro");
        EXPECT_EQ(find<QLabel>(dialog, "lblLitterDam")->text(), "Molly (F-1)");
        EXPECT_EQ(find<QLabel>(dialog, "lblLitterBreed")->text(), "Beagle");
        EXPECT_EQ(find<QComboBox>(dialog, "cboLitterSire")->currentText(), "Max (M-1)");
        // "03072024" is month 03, day 07 and year 2024, as the next check confirms.
        typeDate(dialog, "03072024");
        EXPECT_EQ(find<QDateEdit>(dialog, "dtLitterBorn")->date(), QDate(2024, 3, 7));
        // One Up takes the pup count from its starting 1 to 2, giving rows for Ace and Bee.
        QTest::keyClick(find<QSpinBox>(dialog, "spnLitterPups"), Qt::Key_Up);
        fillPup(dialog, 1, "Ace", Qt::Key_M, "Tan");
        fillPup(dialog, 2, "Bee", Qt::Key_F);
        QTest::mouseClick(find<QPushButton>(dialog, "cmdLitterOk"), Qt::LeftButton);
        driven = true;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // driven is only set after the lambda's last step. An ASSERT failing inside the lambda returns
    // from the lambda alone, and this check catches it.
    ASSERT_TRUE(driven);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Litter Written - Velmaro");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.messages[0].text, "2 pups written: Ace.dg4, Bee.dg4. The litter's breeding row was added to the "
                                        "dam's record \"Molly.dg4\".");
    const RecordLoad ace = readRecordFile(file("Ace.dg4"));
    EXPECT_EQ(ace.record.Color, "Tan");
    // The record holds the date as MM/dd/yyyy text.
    EXPECT_EQ(ace.record.DateBorn, "03/07/2024");
    EXPECT_EQ(ace.record.SireName, "Max");
    EXPECT_EQ(readRecordFile(file("Bee.dg4")).record.Gender, "F");
    const RecordLoad molly = readRecordFile(file("Molly.dg4"));
    ASSERT_EQ(molly.record.Breeding.size(), 1u);
    // The dam's breeding row carries the sire's name, the date born and the pup count "2", with
    // two empty fields.
    EXPECT_EQ(molly.record.Breeding[0], (BreedingRow{"", "Max", "03/07/2024", "", "2"}));

    // The list takes the pups in without waiting for the folder's watch.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.snapshot()->kennel.size() == 5 && !window.scanning(); }, 10000));
    // The table shows three dogs plus the two pups, so five rows.
    EXPECT_EQ(find<QTableView>(&window, "tblKennel")->model()->rowCount(), 5);
}

TEST_F(LitterDialogTest, TheTableOfPupsFollowsTheNumber)
{
    writeKennel();
    const auto kennel = snapshot();
    // This constructor takes the snapshot, the sire and the dam found by name in it, with no
    // dam-record callbacks.
    LitterDialog dialog(kennel, kennel->kennel.findByName("Max"), kennel->kennel.findByName("Molly"), dialogs, {},
                        nullptr);
    dialog.show();
    auto *count = find<QSpinBox>(&dialog, "spnLitterPups");
    EXPECT_EQ(pupRows(&dialog), 1);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(count, Qt::Key_Up);
    ASSERT_EQ(pupRows(&dialog), 4);
    for (int number = 1; number <= 4; ++number)
        fillPup(&dialog, number, QString("Pup %1").arg(number), Qt::Key_F);
    // Shrinking from 4 to 3 drops the fourth row; growing back to 4 adds a fresh one. The next two
    // checks show that rows 1 to 3 keep their text while row 4 comes back empty.
    QTest::keyClick(count, Qt::Key_Down);
    EXPECT_EQ(pupRows(&dialog), 3);
    QTest::keyClick(count, Qt::Key_Up);
    ASSERT_EQ(pupRows(&dialog), 4);
    EXPECT_EQ(find<QLineEdit>(&dialog, "txtLitterPupName3")->text(), "Pup 3") << "the rows kept keep their typing";
    EXPECT_EQ(find<QLineEdit>(&dialog, "txtLitterPupName4")->text(), "") << "a row shrunk away comes back empty";

    // Tab walks from the number through each row in reading order.
    dialog.activateWindow();
    // Tab only moves focus in the active window, so the test waits for the dialog to become
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    count->setFocus();
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    // Each row tabs as name, sex, then colour before moving to the next row's name.
    EXPECT_EQ(order, QStringList({"txtLitterPupName1", "cboLitterPupSex1", "txtLitterPupColor1", "txtLitterPupName2"}));

    // The number cannot go past the most a litter is given.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(count, Qt::Key_PageUp);
    // Four PageUp presses overshoot the largest count, and the row count stops at kMostPups.
    EXPECT_EQ(pupRows(&dialog), kMostPups);
}

TEST_F(LitterDialogTest, RefusalsAreShownAndNothingIsWritten)
{
    writeKennel();
    const auto kennel = snapshot();
    LitterDialog dialog(kennel, kennel->kennel.findByName("Max"), kennel->kennel.findByName("Molly"), dialogs, {},
                        nullptr);
    dialog.show();
    // Up makes two rows. Pup 1 is typed "max", which the message below reports as clashing with
    // the existing Max.dg4. Pup 2 is given no sex.
    QTest::keyClick(find<QSpinBox>(&dialog, "spnLitterPups"), Qt::Key_Up);
    fillPup(&dialog, 1, "max", Qt::Key_M);
    fillPup(&dialog, 2, "Bee", Qt::Key_unknown);
    const auto listing = [this] { return QDir(kennelFolder()).entryList(QDir::Files, QDir::Name); };
    // The folder's file list is taken before OK, so the test can prove that no file appeared or
    // vanished.
    const QStringList before = listing();
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Both problems come in a single message, each named by pup number and by what was typed.
    EXPECT_EQ(dialogs.messages[0].text,
              "The litter cannot be written:\n"
              "Pup 1 (\"max\"): \"Max.dg4\" already exists in the kennel folder; give the pup another name.\n"
              "Pup 2 (\"Bee\"): the sex must be M or F, not \"\".");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot write the litter.");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(dialog.isVisible()) << "the user mends the litter in the dialog";
    EXPECT_FALSE(dialog.wroteFiles());
    EXPECT_EQ(listing(), before);

    // A sire typed that is no male of the kennel.
    auto *sire = find<QComboBox>(&dialog, "cboLitterSire");
    // Selecting all and typing replaces the sire text with a dog that exists but is female, so it
    // matches no male.
    sire->lineEdit()->selectAll();
    QTest::keyClicks(sire->lineEdit(), "Molly (F-1)");
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "No male of the kennel is \"Molly (F-1)\": choose the sire from the list.");
    EXPECT_EQ(dialogs.messages[1].caption, "Error: Cannot write the litter.");
    EXPECT_EQ(listing(), before);
}

// A date typed over the whole box (Ctrl+A, or after a click) starts at the month, with or without
// the slashes; a date not of the calendar is refused at OK, never written as some other day.
TEST_F(LitterDialogTest, ADateTypedOverTheWholeBoxIsTakenAndOneNotOfTheCalendarIsRefused)
{
    writeKennel();
    const auto kennel = snapshot();
    LitterDialog dialog(kennel, kennel->kennel.findByName("Max"), kennel->kennel.findByName("Molly"), dialogs, {},
                        nullptr);
    // The dialog starts on 12/14/2026, so each case below must replace a full date.
    dialog.setBornDate(QDate(2026, 12, 14));
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 5000));
    auto *born = find<QDateEdit>(&dialog, "dtLitterBorn");
    const struct {
        const char *typed;
        QDate date;
    } kCases[] = {{"03/15/2026", QDate(2026, 3, 15)}, {"02282025", QDate(2025, 2, 28)},
                  {"11/05/2024", QDate(2024, 11, 5)}, {"3/5/2026", QDate(2026, 3, 5)},
                  // A day the month has only in the year typed last (the box capped it to 02/28).
                  {"02/29/2024", QDate(2024, 2, 29)}, {"02292028", QDate(2028, 2, 29)}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.typed);
        born->setFocus();
        // Ctrl+A selects the whole box, so the typed text starts at the month, whether or not it
        // has slashes.
        QTest::keyClick(born, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(born, c.typed);
        // The shown text and the held date must agree. The box is zero-padded, so "3/5/2026" shows
        // as 03/05/2026.
        EXPECT_EQ(born->text().toStdString(), c.date.toString("MM/dd/yyyy").toStdString());
        EXPECT_EQ(born->date(), c.date);
    }

    fillPup(&dialog, 1, "Ace", Qt::Key_M);
    const auto listing = [this] { return QDir(kennelFolder()).entryList(QDir::Files, QDir::Name); };
    const QStringList before = listing();
    // The dam's file bytes are kept so the test can prove that a refused OK leaves her record
    // untouched.
    const std::string mollyBefore = test::readFile(file("Molly.dg4"));
    born->setFocus();
    QTest::keyClick(born, Qt::Key_A, Qt::ControlModifier);
    // February 30 is not a real date. OK must refuse it rather than take whatever day the box ends
    // up showing.
    QTest::keyClicks(born, "02/30/2026");
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text.toStdString(),
              "The litter cannot be written:\nThe date born \"02/30/2026\" is not a day of the calendar; give it as "
              "MM/DD/YYYY.");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot write the litter.");
    EXPECT_TRUE(dialog.isVisible());
    // After the refusal, focus goes back to the date box so the user can mend it there.
    EXPECT_EQ(QApplication::focusWidget(), born) << "the date is there to mend";
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(test::readFile(file("Molly.dg4")), mollyBefore);
    // OK again without mending it: refused again, never written as the day the box shows.
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, dialogs.messages[0].text);
    EXPECT_EQ(listing(), before);

    // Typed without the slashes after Tab into the box: refused as well.
    typeDate(&dialog, "04312026");
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text.toStdString(),
              "The litter cannot be written:\nThe date born \"04/31/2026\" is not a day of the calendar; give it as "
              "MM/DD/YYYY.");
    EXPECT_EQ(listing(), before);

    // Mended, the litter is written with the day typed.
    born->setFocus();
    QTest::keyClick(born, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(born, "02/27/2026");
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    // The fourth message is the success after the three refusals, and the dialog closes.
    ASSERT_EQ(dialogs.messages.size(), 4u);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(readRecordFile(file("Ace.dg4")).record.DateBorn, "02/27/2026");
    const RecordLoad molly = readRecordFile(file("Molly.dg4"));
    ASSERT_EQ(molly.record.Breeding.size(), 1u);
    EXPECT_EQ(molly.record.Breeding[0].BornDate, "02/27/2026");
}

TEST_F(LitterDialogTest, TheSireTypedWholeByHisNameIsTaken)
{
    writeKennel();
    // This constructor takes only the dam's file path. The dialog loads the kennel itself, hence
    // the wait on ready().
    LitterDialog dialog(file("Molly.dg4"), {}, dialogs, {}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ready(); }, 10000));
    auto *sire = find<QComboBox>(&dialog, "cboLitterSire");
    sire->setFocus();
    QTest::keyClicks(sire->lineEdit(), "Rex");
    // Escape closes any completer popup without picking an entry, so the plain typed "Rex" stays
    // as the sire text.
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_EQ(sire->currentText(), "Rex");
    typeDate(&dialog, "12312023");
    fillPup(&dialog, 1, "Solo", Qt::Key_M);
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Litter Written - Velmaro") << dialogs.messages[0].text.toStdString();
    // Although only the name was typed, the pup's record gets Rex's registration.
    EXPECT_EQ(readRecordFile(file("Solo.dg4")).record.SireRegistration, "R-1");
}

TEST_F(LitterDialogTest, TheSireIsFoundByTypingPartOfItsName)
{
    writeKennel();
    LitterDialog dialog(file("Molly.dg4"), {}, dialogs, {}, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.ready(); }, 10000));
    EXPECT_EQ(find<QLabel>(&dialog, "lblLitterDam")->text(), "Molly (F-1)");
    auto *sire = find<QComboBox>(&dialog, "cboLitterSire");
    EXPECT_EQ(sire->currentText(), "") << "no sire is taken for granted";
    // The sire list holds only the two males, Max and Rex.
    EXPECT_EQ(sire->count(), 2) << "the males only";
    sire->setFocus();
    // "ex" occurs only in "Rex (R-1)", not in "Max (M-1)", so the completer offers one row. This
    // shows the match is found inside the name, not only at its start.
    QTest::keyClicks(sire->lineEdit(), "ex");
    QAbstractItemView *popup = sire->completer()->popup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
    EXPECT_EQ(popup->model()->rowCount(), 1);
    // Down highlights the single match and Return takes it into the sire box.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(sire->currentText(), "Rex (R-1)");

    typeDate(&dialog, "12312023");
    fillPup(&dialog, 1, "Solo", Qt::Key_M);
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Litter Written - Velmaro");
    EXPECT_EQ(readRecordFile(file("Solo.dg4")).record.SireRegistration, "R-1");
    // The single pup gives a breeding row with the count "1".
    EXPECT_EQ(readRecordFile(file("Molly.dg4")).record.Breeding.at(0), (BreedingRow{"", "Rex", "12/31/2023", "", "1"}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LitterDialogTest, AWriteThatFailsIsToldWithWhatWasWritten)
{
    writeKennel();
    const auto kennel = snapshot();
    LitterDialog dialog(kennel, kennel->kennel.findByName("Max"), kennel->kennel.findByName("Molly"), dialogs, {},
                        nullptr);
    dialog.show();
    fillPup(&dialog, 1, "Ace", Qt::Key_M);
    // A folder placed at the dam's backup path blocks the backup. The pup is still written, but
    // the dam's record is not saved.
    QDir().mkpath(kennelFolder() + "/Molly.dg4.bak"); // the dam's backup cannot be kept
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Every pup was written (Ace.dg4), but the dam's record \"Molly.dg4\" could not "
                                        "be saved: a folder stands where the backup file belongs. Add the litter's "
                                        "breeding row to it by hand.");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: The litter was not written completely.");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    // The pup file exists, so wroteFiles() is true, and the dialog closes because Ace cannot be
    // written a second time.
    EXPECT_TRUE(dialog.wroteFiles());
    EXPECT_FALSE(dialog.isVisible()) << "what was written cannot be written again from here";
    EXPECT_TRUE(readRecordFile(file("Molly.dg4")).record.Breeding.empty());
}

namespace {

// Ace, Bee and Cid typed in as the user does, Bee's colour pasted so long that her record outgrows
// a disk that takes Ace's; OK is clicked while the disk is that full.
void typeLitterAndFillTheDisk(LitterDialog &dialog, const std::function<void(QWidget *, int, const QString &, Qt::Key,
                                                                             const QString &)> &fillPup)
{
    auto *count = dialog.findChild<QSpinBox *>("spnLitterPups");
    QTest::keyClick(count, Qt::Key_Up);
    QTest::keyClick(count, Qt::Key_Up);
    fillPup(&dialog, 1, "Ace", Qt::Key_M, "Tan");
    fillPup(&dialog, 2, "Bee", Qt::Key_F, {});
    fillPup(&dialog, 3, "Cid", Qt::Key_M, "Red");
    // Ctrl+V pastes the 6000-character clipboard text into Bee's colour, which makes her record
    // too large for the limit set below.
    QApplication::clipboard()->setText(QString(6000, 'x'));
    auto *colour = dialog.findChild<QLineEdit *>("txtLitterPupColor2");
    colour->setFocus();
    QTest::keyClick(colour, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(colour->text().size(), 6000);
    // The 4096-byte limit is set only after all typing is done and just before OK. Ace's record
    // fits under it; Bee's does not.
    test::FileSizeLimit disk(4096);
    ASSERT_TRUE(disk.active());
    QTest::mouseClick(dialog.findChild<QPushButton *>("cmdLitterOk"), Qt::LeftButton);
}

} // namespace

TEST_F(LitterDialogTest, AWriteThatFailsPartWayKeepsTheRestAndOkWritesThemWithoutASecondRow)
{
    writeKennel();
    const auto kennel = snapshot();
    int rowsPlaced = 0;
    OpenDamRecord damRecord;
    // litterWritten is called each time the breeding row is placed. It counts calls here, and
    // rowInFile must be true because the dam has no open record with changes.
    damRecord.litterWritten = [&](const std::string &, const BreedingRow &, bool rowInFile) {
        ++rowsPlaced;
        EXPECT_TRUE(rowInFile);
    };
    LitterDialog dialog(kennel, kennel->kennel.findByName("Max"), kennel->kennel.findByName("Molly"), dialogs,
                        damRecord, nullptr);
    dialog.show();
    typeLitterAndFillTheDisk(dialog, fillPup);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Error: The litter was not written completely.");
    // Ace is written, Bee fails, and Cid is never tried. The breeding row still goes into the
    // dam's file.
    EXPECT_EQ(dialogs.messages[0].text,
              "\"Bee.dg4\" could not be written: File too large. Written: Ace.dg4. Not written: Bee.dg4, Cid.dg4. The "
              "litter's breeding row was added to the dam's record \"Molly.dg4\".");
    ASSERT_TRUE(dialog.isVisible()) << "what was typed for Bee and Cid is still there to write";
    EXPECT_TRUE(dialog.partlyWritten());
    EXPECT_EQ(rowsPlaced, 1);
    const QStringList states{find<QLabel>(&dialog, "lblLitterPupState1")->text(),
                             find<QLabel>(&dialog, "lblLitterPupState2")->text(),
                             find<QLabel>(&dialog, "lblLitterPupState3")->text()};
    EXPECT_EQ(states, QStringList({"Written", "Not written", "Not written"}));
    EXPECT_EQ(find<QLabel>(&dialog, "lblLitterState")->text(),
              "Written: Ace.dg4. Not written yet: Bee.dg4, Cid.dg4. OK writes the pups not written; Cancel leaves them "
              "unwritten.");
    // Focus lands on Bee's name, the first pup not written.
    EXPECT_EQ(QApplication::focusWidget(), find<QLineEdit>(&dialog, "txtLitterPupName2"));
    EXPECT_EQ(find<QLineEdit>(&dialog, "txtLitterPupName3")->text(), "Cid");
    EXPECT_EQ(find<QLineEdit>(&dialog, "txtLitterPupColor2")->text().size(), 6000);

    // Ace's row and what fixes the litter (sire, date, number) take no more typing.
    auto *aceName = find<QLineEdit>(&dialog, "txtLitterPupName1");
    // Ace is written, so his name field ignores typing: the "y" leaves "Ace".
    QTest::keyClicks(aceName, "y");
    EXPECT_EQ(aceName->text(), "Ace");
    EXPECT_FALSE(find<QComboBox>(&dialog, "cboLitterPupSex1")->isEnabled());
    EXPECT_FALSE(find<QSpinBox>(&dialog, "spnLitterPups")->isEnabled());
    EXPECT_FALSE(find<QComboBox>(&dialog, "cboLitterSire")->isEnabled());
    EXPECT_FALSE(find<QDateEdit>(&dialog, "dtLitterBorn")->isEnabled());
    // Ace's bytes are kept so the test can prove that the second OK does not rewrite him.
    const std::string aceBytes = test::readFile(file("Ace.dg4"));

    // Room again, Bee's colour mended: OK writes Bee and Cid, Ace as it was, and no second row.
    auto *colour = find<QLineEdit>(&dialog, "txtLitterPupColor2");
    colour->setFocus();
    // Ctrl+A then typing replaces the 6000 pasted characters with "Black".
    QTest::keyClick(colour, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(colour, "Black");
    // The size limit ended with the helper, so this OK writes Bee and Cid.
    QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterOk"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].caption, "Litter Written - Velmaro");
    EXPECT_EQ(dialogs.messages[1].text, "2 pups written: Bee.dg4, Cid.dg4. The dam's record \"Molly.dg4\" holds the "
                                        "litter's breeding row already.");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(test::readFile(file("Ace.dg4")), aceBytes);
    EXPECT_EQ(readRecordFile(file("Bee.dg4")).record.Color, "Black");
    EXPECT_EQ(readRecordFile(file("Cid.dg4")).record.SireName, "Max");
    const RecordLoad molly = readRecordFile(file("Molly.dg4"));
    ASSERT_EQ(molly.record.Breeding.size(), 1u);
    // No date was typed, so the row holds the day the dialog opened on, today. The count is "3",
    // the whole litter, written once.
    EXPECT_EQ(molly.record.Breeding[0], (BreedingRow{"", "Max", QDate::currentDate().toString("MM/dd/yyyy").toStdString(), "", "3"}));
    // The callback count stays at 1, so the second OK placed no second row.
    EXPECT_EQ(rowsPlaced, 1);
}

TEST_F(LitterDialogTest, CancelAfterAPartWayWriteSaysWhatWasWritten)
{
    const struct {
        const char *name;
        bool damOpenWithChanges;
        QString rowText;
    } kCases[] = {
        {"the row in her file", false, "The litter's breeding row (3 pups) is in the dam's record \"Molly.dg4\"."},
        {"the row in her open record", true,
         "The litter's breeding row (3 pups) is in the dam's open record; save it to keep it."},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case empties and recreates the same temporary folder and clears the messages, so
        // every case starts with the three-dog kennel and no messages.
        temporary.remove();
        ASSERT_TRUE(QDir().mkpath(temporary.path()));
        dialogs.messages.clear();
        writeKennel();
        const std::string mollyBefore = test::readFile(file("Molly.dg4"));
        const auto kennel = snapshot();
        std::vector<bool> rowsInFile;
        OpenDamRecord damRecord;
        // The case flag decides whether the dam counts as open with unsaved changes. That decides
        // where the row goes: her file, or her open record.
        damRecord.hasUnsavedChanges = [&](const std::string &) { return c.damOpenWithChanges; };
        damRecord.litterWritten = [&](const std::string &, const BreedingRow &row, bool rowInFile) {
            rowsInFile.push_back(rowInFile);
            EXPECT_EQ(row.Puppies, "3");
        };
        LitterDialog dialog(kennel, kennel->kennel.findByName("Max"), kennel->kennel.findByName("Molly"), dialogs,
                            damRecord, nullptr);
        dialog.show();
        typeLitterAndFillTheDisk(dialog, fillPup);
        ASSERT_TRUE(dialog.isVisible());
        // Cid's name rubbed out before giving up: the message counts him by his place.
        auto *cid = find<QLineEdit>(&dialog, "txtLitterPupName3");
        cid->setFocus();
        QTest::keyClick(cid, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(cid, Qt::Key_Delete);
        QTest::mouseClick(find<QPushButton>(&dialog, "cmdLitterCancel"), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        ASSERT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(dialogs.messages[1].caption, "Litter Left Unfinished - Velmaro");
        EXPECT_EQ(dialogs.messages[1].text, "The litter was left unfinished. Written: Ace.dg4. Not written: Bee.dg4, "
                                            "pup 3 (what was typed for them is not kept). "
                                            + c.rowText);
        // The row is placed exactly once, with rowInFile false when it went to her open record
        // instead of her file.
        EXPECT_EQ(rowsInFile, std::vector<bool>{!c.damOpenWithChanges}) << "one row for the litter";
        const RecordLoad molly = readRecordFile(file("Molly.dg4"));
        // When her record is open with changes, her file keeps no row and stays byte for byte as
        // it was.
        EXPECT_EQ(molly.record.Breeding.size(), c.damOpenWithChanges ? 0u : 1u);
        if (c.damOpenWithChanges) {
            EXPECT_EQ(test::readFile(file("Molly.dg4")), mollyBefore);
        }
        EXPECT_TRUE(QFileInfo::exists(kennelFolder() + "/Ace.dg4"));
        EXPECT_FALSE(QFileInfo::exists(kennelFolder() + "/Bee.dg4"));
    }
}
