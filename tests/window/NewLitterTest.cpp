// File, New Litter in the main window: the dam's record open, the sire found by typing, the record
// read again with its new row, or, while it has unsaved changes, the row added to it and kept for
// the user to save.
#include "kennel/gui/LitterDialog.h"
#include "record/RecordFile.h"
#include "window/ListRows.h"
#include "window/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

using namespace velmaro;
using velmaro::testing::MainWindowFixture;

namespace {

// Fixture for File, New Litter: each test writes a small kennel into the fixture's folder and
// drives the dialog from inside the dialog's own modal loop.
class NewLitterTest : public MainWindowFixture {
protected:
    // The kennel is "dogs" appended straight to folder(), so it is a subfolder only when folder()
    // ends in a separator.
    QString dogs() const { return folder() + "dogs"; }
    // Full path of a kennel record as a std::string, the form saveRecordFile and readRecordFile
    // take here.
    std::string dog(const QString &name) const { return (dogs() + "/" + name).toStdString(); }

    // Max gets no gender, and Bella is "F" with a breed; the last test relies on Max's record
    // being refused as a dam.
    void writeDogs() const
    {
        // mkpath also creates missing parents and succeeds if the folder already exists.
        QDir().mkpath(dogs());
        DogRecord max;
        max.Name = "Max";
        max.Registration = "M-1";
        DogRecord bella;
        bella.Name = "Bella";
        bella.Registration = "F-1";
        bella.Gender = "F";
        bella.Breed = "Beagle";
        // An ASSERT in a void helper returns only from the helper, so a failed save is recorded
        // but the calling test goes on.
        ASSERT_TRUE(saveRecordFile(dog("Max.dg4"), max).ok());
        ASSERT_TRUE(saveRecordFile(dog("Bella.dg4"), bella).ok());
    }

    // File, New Litter by its keys; drive runs while the dialog is open.
    void newLitter(const std::function<void(LitterDialog *)> &drive)
    {
        // Set at the end of the timer callback; the wait below ends once it is true, whether or
        // not a dialog was found.
        bool driven = false;
        // The Alt+F key is sent to the window, so the window is made active first and the wait
        // confirms it before the key goes out.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
        auto *menu = find<QMenu>("mnuFile");
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
        // The dialog is modal, so the key click on L does not return until the dialog closes; this
        // zero-delay timer, queued before that click, runs inside the dialog's loop, where
        // activeModalWidget is the dialog.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<LitterDialog *>(QApplication::activeModalWidget());
            // ADD_FAILURE rather than an ASSERT, so driven is still set and the wait below does
            // not run out its five seconds.
            if (dialog)
                drive(dialog);
            else
                ADD_FAILURE() << "no litter dialog";
            driven = true;
        });
        // L is the mnemonic of "New &Litter...", checked in the first test.
        QTest::keyClick(menu, Qt::Key_L);
        // An EXPECT, so a dialog that never appeared is reported and the calling test still runs
        // its own checks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return driven; }, 5000));
    }

    // The sire found by part of his name, one pup, OK.
    static void whelpOnePup(LitterDialog *dialog)
    {
        // Nothing is typed until ready() turns true, waited for up to ten seconds.
        ASSERT_TRUE(QTest::qWaitFor([dialog] { return dialog->ready(); }, 10000));
        auto *sire = dialog->findChild<QComboBox *>("cboLitterSire");
        sire->setFocus();
        QTest::keyClicks(sire->lineEdit(), "ma");
        QAbstractItemView *popup = sire->completer()->popup();
        ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 2000));
        // Down moves to the first dog offered and Return takes it; the first test then checks that
        // the pup's SireName is "Max".
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
        QTest::keyClicks(dialog->findChild<QLineEdit *>("txtLitterPupName1"), "Ace");
        // On a combo box, the M key selects the first entry that starts with M.
        QTest::keyClick(dialog->findChild<QComboBox *>("cboLitterPupSex1"), Qt::Key_M);
        // OK writes the pup; the results are checked only after newLitter returns.
        QTest::mouseClick(dialog->findChild<QPushButton *>("cmdLitterOk"), Qt::LeftButton);
    }
};

} // namespace

TEST_F(NewLitterTest, TheDamsRecordIsReadAgainWithItsNewRow)
{
    writeDogs();
    start({dogs() + "/Bella.dg4"});
    ASSERT_EQ(combo("cboName")->currentText(), "Bella");
    EXPECT_EQ(action("mnuFileNewLitter")->text(), "New &Litter...");

    newLitter([this](LitterDialog *dialog) {
        EXPECT_EQ(dialog->parentWidget(), window.get());
        // The born date starts at the fixture clock's day, not the real one.
        EXPECT_EQ(dialog->findChild<QDateEdit *>("dtLitterBorn")->date(), QDate(2024, 3, 5)) << "today by the clock";
        whelpOnePup(dialog);
    });
    // The only message is the report of the write, so nothing else was asked along the way.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Litter Written - Velmaro");
    EXPECT_EQ(dialogs.messages[0].text,
              "1 pup written: Ace.dg4. The litter's breeding row was added to the dam's record \"Bella.dg4\".");
    EXPECT_EQ(readRecordFile(dog("Ace.dg4")).record.SireName, "Max");
    EXPECT_EQ(rowTexts("lvwBreeding", 0), QStringList({"", "Max", "03/05/2024", "", "1"}));
    // The dam's file was rewritten and read again, so nothing is left unsaved and the file itself
    // holds the one row.
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(readRecordFile(dog("Bella.dg4")).record.Breeding.size(), 1u);
}

TEST_F(NewLitterTest, UnsavedChangesTakeTheRowAndKeepTheirOwn)
{
    writeDogs();
    start({dogs() + "/Bella.dg4"});
    // The file's bytes are kept so that the later check can show the dam's file was never
    // rewritten.
    const QByteArray bellaBefore = readFile("dogs/Bella.dg4");
    // A typed colour leaves the record unsaved, which turns New Litter to adding the row in the
    // window instead of the file.
    type("cboColor", "Lemon");
    ASSERT_TRUE(window->hasUnsavedChanges());

    newLitter(whelpOnePup);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "1 pup written: Ace.dg4. The dam's record is open with unsaved changes, so the litter's breeding row "
              "was added there and not to her file; save the record to keep it.");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(QFile::exists(dogs() + "/Ace.dg4"));
    EXPECT_EQ(readFile("dogs/Bella.dg4"), bellaBefore) << "nothing written behind the user's back";
    EXPECT_FALSE(QFile::exists(dogs() + "/Bella.dg4.bak"));
    EXPECT_EQ(combo("cboColor")->currentText(), "Lemon");
    EXPECT_EQ(rowTexts("lvwBreeding", 0), QStringList({"", "Max", "03/05/2024", "", "1"}));
    // The added row is itself unsaved, alongside the colour.
    EXPECT_TRUE(window->hasUnsavedChanges());

    // The row is a change like any other: Undo takes it back, the typing stays.
    pressShortcut(window.get(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(velmaro::testing::rowCount(list("lvwBreeding")), 0);
    EXPECT_EQ(combo("cboColor")->currentText(), "Lemon");
}

TEST_F(NewLitterTest, OnlyASavedFemalesRecordIsADam)
{
    writeDogs();
    // Max is not a female, so New Litter shows a message and opens no dialog; no timer is needed
    // here.
    start({dogs() + "/Max.dg4"});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(find<QMenu>("mnuFile"), Qt::Key_L);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "A litter is whelped from its dam's record: open the record of a female dog first.");
    EXPECT_EQ(dialogs.messages[0].caption, "New Litter - Velmaro");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);

    // A new record of a female, never saved: there is no kennel folder yet.
    dialogs.messageAnswers = {kButtonYes};
    pressShortcut(window.get(), QKeySequence("Ctrl+N"));
    combo("cboSex")->setFocus();
    QTest::keyClick(combo("cboSex"), Qt::Key_F);
    ASSERT_EQ(combo("cboSex")->currentText(), "F");
    // Counted from here because earlier steps already left messages.
    const auto before = dialogs.messages.size();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(find<QMenu>("mnuFile"), Qt::Key_L);
    // One more message: the new female record has no file yet, so there is no folder for the pups.
    ASSERT_EQ(dialogs.messages.size(), before + 1);
    EXPECT_EQ(dialogs.messages.back().text,
              "Save the dam's record first: the pups are written into the folder of her record file.");
}
