// Undo and Redo over every change of the record, pressed as the user presses them: typing (one step
// per box), rows added, edited and deleted, the sex, the notes and their style; the "*" follows the
// history, and New and Open start a new one.
#include "MainWindowFixture.h"

#include "record/RecordFields.h"
#include "window/NotesEdit.h"
#include "window/RecordDocument.h"

#include <QMenuBar>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

// Keys are sent where the user would press them: to a box's own editor, so a box holding typing of
// its own gets the key first.
class UndoTest : public MainWindowFixture {
protected:
    // The record is saved and then opened from the command line, so the history starts at a saved
    // state without the "*". The window is activated and awaited because the Edit menu's shortcuts
    // fire only in an active window.
    void startWithRecord(const DogRecord &record, const QString &name = "Rex.dg4")
    {
        ASSERT_TRUE(saveRecordFile(path(name).toStdString(), record).ok());
        start({path(name)});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // A combo box is typed into through its line edit, so key presses go there; any other widget
    // takes the keys itself.
    QWidget *editorOf(const char *name) const
    {
        QWidget *widget = find<QWidget>(name);
        if (auto *box = qobject_cast<QComboBox *>(widget))
            return box->lineEdit();
        return widget;
    }
    // Ctrl+Z pressed while the focus is in a box.
    void undoIn(const char *name) const { QTest::keyClick(editorOf(name), Qt::Key_Z, Qt::ControlModifier); }
    // Covers both redo keys the Edit menu offers, Ctrl+Shift+Z and Ctrl+Y.
    void redoIn(const char *name, bool withY = false) const
    {
        if (withY)
            QTest::keyClick(editorOf(name), Qt::Key_Y, Qt::ControlModifier);
        else
            QTest::keyClick(editorOf(name), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QString text(const char *name) const { return combo(name)->currentText(); }

    // The record read back from what the window saves, which must be what the controls show.
    DogRecord saved(const QString &name = "Check.dg4")
    {
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. A failed save is reported, and the test goes on with whatever is read
        // back.
        EXPECT_TRUE(window->SaveRecordFile(path(name)));
        return readRecordFile(path(name).toStdString()).record;
    }

    void addBreedingRow(const QStringList &cells)
    {
        // The boxes are filled in the list's column order, so cells needs five entries.
        const char *boxes[] = {"cboBred", "cboWithWhom", "cboLitterBornDate", "txtOwnedByOrLitterNumber", "txtPuppies"};
        for (int i = 0; i < 5; ++i)
            setBox(boxes[i], cells[i]);
        QTest::mouseClick(find<QWidget>("cmdAddBreedingRecord"), Qt::LeftButton);
    }
};

TEST_F(UndoTest, TheEditMenuSitsBetweenFileAndHelpWithItsKeys)
{
    start();
    QStringList menus;
    for (QAction *action : window->menuBar()->actions())
        menus << action->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Help"}));
    EXPECT_EQ(action("mnuEditUndo")->text(), "&Undo");
    EXPECT_EQ(action("mnuEditUndo")->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    EXPECT_EQ(action("mnuEditRedo")->text(), "&Redo");
    EXPECT_EQ(action("mnuEditRedo")->shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")}));
    // A freshly started window has no history, so both Undo and Redo start disabled.
    EXPECT_FALSE(action("mnuEditUndo")->isEnabled());
    EXPECT_FALSE(action("mnuEditRedo")->isEnabled());
}

TEST_F(UndoTest, TypingIsOneStepPerBoxAndUndoingBackToTheFileClearsTheMark)
{
    DogRecord rex;
    rex.Name = "Rex";
    startWithRecord(rex);
    // Breed, then Color, then Breed again gives three steps. A box's typing merges into one step
    // only while no other box is typed into in between.
    type("cboBreed", "Beagle");
    type("cboColor", "Tan");
    type("cboBreed", "s");
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4*]");

    undoIn("cboBreed"); // the last "s" alone: Breed was left for Color in between
    EXPECT_EQ(text("cboBreed"), "Beagle");
    EXPECT_EQ(text("cboColor"), "Tan");
    undoIn("cboBreed");
    EXPECT_EQ(text("cboColor"), "");
    // Still marked, because Breed's first typing remains.
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4*]");
    undoIn("cboBreed");
    EXPECT_EQ(text("cboBreed"), "");
    // Back at the opened file's state, the mark clears and Undo is disabled.
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4]");
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_FALSE(action("mnuEditUndo")->isEnabled());

    // Redo acts on the record from any box, here Name, which has no typing of its own to redo.
    redoIn("cboName");
    EXPECT_EQ(text("cboBreed"), "Beagle");
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4*]");
    redoIn("cboName", true);
    EXPECT_EQ(text("cboColor"), "Tan");
    redoIn("cboName");
    EXPECT_EQ(text("cboBreed"), "Beagles");
    DogRecord expected = rex;
    expected.Breed = "Beagles";
    expected.Color = "Tan";
    EXPECT_EQ(window->recordFromControls(), expected);
    EXPECT_EQ(saved(), expected);
}

TEST_F(UndoTest, ASaveIsTheNewPointWithoutMarkAndUndoPastItMarksAgain)
{
    startWithRecord(DogRecord{});
    type("cboName", "Rex");
    // The save moves the unmarked point to "Rex". Undoing to it clears the mark, one undo past it
    // marks again, and redoing back to it clears it again.
    ASSERT_TRUE(window->SaveRecordFile(path("Rex.dg4")));
    type("cboName", "y");
    EXPECT_TRUE(window->hasUnsavedChanges());
    undoIn("cboName");
    EXPECT_EQ(text("cboName"), "Rex");
    EXPECT_FALSE(window->hasUnsavedChanges());
    undoIn("cboName");
    EXPECT_EQ(text("cboName"), "");
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4*]");
    redoIn("cboName");
    EXPECT_FALSE(window->hasUnsavedChanges());
}

// Ctrl+S on a new record, its name given in the dialog, then typing on in the same box: the step
// after the save is one of its own. Without a window manager the window may stay inactive after the
// dialog, so the Edit menu's shortcut cannot fire and the key reaches the box itself; it must still
// undo the record, not the box's own typing (which would take back "Rex" along with "y").
TEST_F(UndoTest, UndoRightAfterCtrlSGoesBackToTheSavedRecordAlsoInAnInactiveWindow)
{
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active ? "active window" : "inactive window");
        // Each pass starts a fresh window, so the history and the save point of the previous pass
        // play no part.
        start();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClicks(editorOf("cboName"), "Rex");
        dialogs.fileAnswers = {path(active ? "Rex.dg4" : "Rex2.dg4")};
        // Ctrl+S pressed inside the box saves the new record under the scripted name, which clears
        // the mark.
        QTest::keyClick(editorOf("cboName"), Qt::Key_S, Qt::ControlModifier);
        ASSERT_FALSE(window->hasUnsavedChanges());
        QWidget other;
        // A second window is shown and activated to take activation away. The later keys then
        // reach the box while the Edit menu's shortcut cannot fire.
        if (!active) {
            other.show();
            other.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        }
        QTest::keyClicks(editorOf("cboName"), "y");
        EXPECT_TRUE(window->hasUnsavedChanges());
        undoIn("cboName");
        EXPECT_EQ(text("cboName"), "Rex");
        EXPECT_FALSE(window->hasUnsavedChanges());
        redoIn("cboName", true);
        EXPECT_EQ(text("cboName"), "Rexy");
        EXPECT_TRUE(window->hasUnsavedChanges());
    }
}

// Typing, leaving the box and typing in it again are two steps.
TEST_F(UndoTest, TypingAgainAfterLeavingTheBoxIsAStepOfItsOwn)
{
    start();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Tab leaves the box and Shift+Backtab returns to it. End places the cursor after "Ann", so
    // "ie" is appended.
    QTest::keyClicks(editorOf("cboName"), "Ann");
    QTest::keyClick(editorOf("cboName"), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(combo("cboName")->hasFocus());
    QTest::keyClick(editorOf("cboName"), Qt::Key_End);
    QTest::keyClicks(editorOf("cboName"), "ie");
    ASSERT_EQ(text("cboName"), "Annie");
    // The two visits to the box undo as two separate steps.
    undoIn("cboName");
    EXPECT_EQ(text("cboName"), "Ann");
    undoIn("cboName");
    EXPECT_EQ(text("cboName"), "");
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(UndoTest, RowsAddedEditedAndDeletedComeBackOneStepEach)
{
    startWithRecord(DogRecord{});
    find<QTabWidget>("tcMain")->setCurrentIndex(TfrmMain::kPageBreeding);
    // Two adds, an edit and a delete follow: four steps, undone below in reverse order.
    addBreedingRow({"1/1/2020", "Bella", "3/3/2020", "Me", "4"});
    addBreedingRow({"2/2/2021", "Luna", "", "", "5"});
    // Edit the first row: double click, change the puppies, Add (now "Edit Record").
    doubleClickList("lvwBreeding", 0);
    ASSERT_TRUE(window->IsEditingRow(TfrmMain::kPageBreeding));
    setBox("txtPuppies", "6");
    QTest::mouseClick(find<QWidget>("cmdAddBreedingRecord"), Qt::LeftButton);
    // Delete the second row, answering Yes.
    selectRows("lvwBreeding", {1});
    // The delete asks for confirmation; the queued Yes lets it go ahead.
    dialogs.messageAnswers.push_back(kButtonYes);
    QTest::mouseClick(find<QWidget>("cmdDeleteBreedingRecord"), Qt::LeftButton);
    ASSERT_EQ(rowCount(list("lvwBreeding")), 1);
    EXPECT_EQ(rowTexts("lvwBreeding", 0), (QStringList{"1/1/2020", "Bella", "3/3/2020", "Me", "6"}));

    // The list has no undo of its own, so Ctrl+Z pressed there goes to the record's history.
    QWidget *focus = list("lvwBreeding");
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier); // the delete
    ASSERT_EQ(rowCount(list("lvwBreeding")), 2);
    EXPECT_EQ(rowTexts("lvwBreeding", 1), (QStringList{"2/2/2021", "Luna", "", "", "5"}));
    EXPECT_EQ(panel(1), "Breeding: 2 / Medical: 0 / Total: 2");
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier); // the edit
    EXPECT_EQ(rowTexts("lvwBreeding", 0), (QStringList{"1/1/2020", "Bella", "3/3/2020", "Me", "4"}));
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier); // the second row
    EXPECT_EQ(rowCount(list("lvwBreeding")), 1);
    EXPECT_EQ(panel(1), "Breeding: 1 / Medical: 0 / Total: 1");
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier); // the first row
    EXPECT_EQ(rowCount(list("lvwBreeding")), 0);
    // After all four undos the record matches the file again, so there is no mark.
    EXPECT_FALSE(window->hasUnsavedChanges());

    for (int step = 0; step < 4; ++step)
        QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    DogRecord expected;
    expected.Breeding = {{"1/1/2020", "Bella", "3/3/2020", "Me", "6"}};
    EXPECT_EQ(window->recordFromControls(), expected);
    EXPECT_EQ(saved(), expected);
    EXPECT_EQ(panel(1), "Breeding: 1 / Medical: 0 / Total: 1");
}

// After Enter adds a row the cursor stays in the first box: Ctrl+Z there takes the row back, and
// Ctrl+Y brings it again. Typing not yet added is the box's own to undo first.
TEST_F(UndoTest, UndoInARowBoxAfterEnterTakesBackTheRowAdded)
{
    startWithRecord(DogRecord{});
    find<QTabWidget>("tcMain")->setCurrentIndex(TfrmMain::kPageBreeding);
    // Enter in the first box adds a row built from the boxes, the other four being empty.
    QWidget *bred = editorOf("cboBred");
    bred->setFocus();
    QTest::keyClicks(bred, "1/1/2020");
    QTest::keyClick(bred, Qt::Key_Return);
    ASSERT_EQ(rowCount(list("lvwBreeding")), 1);
    ASSERT_TRUE(window->hasUnsavedChanges());

    // Typing not yet added belongs to the box, so the first Ctrl+Z clears only "2/2" and leaves
    // the row.
    QTest::keyClicks(bred, "2/2");
    undoIn("cboBred"); // the typing only
    EXPECT_EQ(static_cast<QLineEdit *>(bred)->text(), "");
    EXPECT_EQ(rowCount(list("lvwBreeding")), 1);
    undoIn("cboBred"); // now the row
    EXPECT_EQ(rowCount(list("lvwBreeding")), 0);
    EXPECT_FALSE(window->hasUnsavedChanges());
    // Redo runs in the mirror order: the record's row first, then the box's typing.
    redoIn("cboBred", true);
    ASSERT_EQ(rowCount(list("lvwBreeding")), 1);
    EXPECT_EQ(rowTexts("lvwBreeding", 0).first(), "1/1/2020");
    redoIn("cboBred"); // then the typing
    EXPECT_EQ(static_cast<QLineEdit *>(bred)->text(), "2/2");
    // txtPuppies holds no typing of its own, so Ctrl+Z there goes straight to the record and takes
    // the row back, even while cboBred still shows "2/2".
    undoIn("txtPuppies");
    EXPECT_EQ(rowCount(list("lvwBreeding")), 0);
    redoIn("txtPuppies");
    EXPECT_EQ(rowCount(list("lvwBreeding")), 1);
}

TEST_F(UndoTest, DeletingRowsHereAndThereComesBackInPlace)
{
    DogRecord r;
    for (int i = 0; i < 7; ++i)
        r.Medical.push_back({"d" + std::to_string(i), "r", "w", "g", "o"});
    // The cases are the first row, the last, both ends, scattered rows, all but the last, and all
    // seven.
    const std::vector<std::vector<int>> cases = {{0}, {6}, {0, 6}, {1, 2, 4}, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6}};
    for (const auto &doomed : cases) {
        // Each case rewrites Rex.dg4 with r and reopens it; the previous window was closed by
        // window.reset() at the end of the loop.
        startWithRecord(r);
        find<QTabWidget>("tcMain")->setCurrentIndex(TfrmMain::kPageMedical);
        ReportList *view = list("lvwMedical");
        view->clearSelection();
        for (int row : doomed)
            selectRow(view, row);
        dialogs.messageAnswers.push_back(kButtonYes);
        QTest::mouseClick(find<QWidget>("cmdDeleteMedicalRecord"), Qt::LeftButton);
        ASSERT_EQ(std::size_t(rowCount(view)), r.Medical.size() - doomed.size());
        std::vector<MedicalRow> left;
        for (int i = 0; i < 7; ++i)
            if (std::find(doomed.begin(), doomed.end(), i) == doomed.end())
                left.push_back(r.Medical[std::size_t(i)]);
        EXPECT_EQ(window->recordFromControls().Medical, left);
        // One undo brings back the whole multi-row delete, each row in its old place. This is
        // checked against both the controls and a saved file.
        QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(window->recordFromControls(), r);
        EXPECT_EQ(saved(), r) << doomed.size();
        window.reset();
    }
}

TEST_F(UndoTest, TheSexComesBackWithItsCaptions)
{
    startWithRecord(DogRecord{});
    QComboBox *sex = combo("cboSex");
    sex->setFocus();
    // The Down arrow moves from M to F as the keyboard would, switching the label to the spayed
    // caption.
    QTest::keyClick(sex, Qt::Key_Down); // M to F, as the keyboard chooses
    ASSERT_EQ(sex->currentText(), "F");
    EXPECT_EQ(find<QLabel>("lblDateNeuteredOrSpayed")->text(), "Date Spayed:");
    // Undoing the sex also restores the captions that depend on it, the label and column 3 of the
    // breeding list. Being back at the file state, it clears the mark.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(sex->currentText(), "M");
    EXPECT_EQ(find<QLabel>("lblDateNeuteredOrSpayed")->text(), "Date Neutered:");
    EXPECT_EQ(headerText(list("lvwBreeding"), 3), "Owned By");
    EXPECT_FALSE(window->hasUnsavedChanges());
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(sex->currentText(), "F");
    EXPECT_EQ(headerText(list("lvwBreeding"), 3), "Litter Number");
    EXPECT_EQ(saved().Gender, "F");
}

TEST_F(UndoTest, NotesTypingIsOneStepAndTheStyleIsUndoneWithoutAMark)
{
    startWithRecord(DogRecord{});
    // The Return between the two typings does not split them, so the notes typing stays one step.
    // The line break is stored as "\r\n".
    type("txtExtraNotes", "first line");
    QTest::keyClick(editorOf("txtExtraNotes"), Qt::Key_Return);
    type("txtExtraNotes", "second");
    type("cboName", "Rex");
    EXPECT_EQ(window->recordFromControls().Notes, "first line\r\nsecond");
    // Two undos take back both steps, the notes and the name, even though the key goes to the
    // notes editor. That returns the record to the file state, with 0 characters counted.
    undoIn("txtExtraNotes");
    undoIn("txtExtraNotes");
    EXPECT_EQ(find<NotesEdit>("txtExtraNotes")->notesText(), "");
    EXPECT_EQ(panel(2), "Extra Notes Characters: 0 of 2000");
    EXPECT_FALSE(window->hasUnsavedChanges());

    // A style chosen through the Preferences page: kept, undoable, never marking.
    NotesEdit *notes = find<NotesEdit>("txtExtraNotes");
    const NotesStyle before = notes->notesStyle();
    // The scripted font answer gives the notes a 14-point italic style through the Preferences
    // page's font button.
    dialogs.fontAnswers.push_back(FontChoice{"DejaVu Sans", 14, kFontItalic, 255});
    QTest::mouseClick(find<QWidget>("cmdChooseNotesFont"), Qt::LeftButton);
    ASSERT_EQ(notes->notesStyle().FontSize, 14);
    EXPECT_EQ(window->recordFromControls().Style, notes->notesStyle());
    // The style is part of the record read from the controls, yet changing it does not mark.
    EXPECT_FALSE(window->hasUnsavedChanges());
    // The style change is a step of its own: Ctrl+Z restores the earlier style, still without a
    // mark.
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(notes->notesStyle(), before);
    EXPECT_EQ(window->recordFromControls().Style, before);
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(UndoTest, NewAndOpenStartANewHistory)
{
    startWithRecord(DogRecord{});
    type("cboName", "Rex");
    dialogs.messageAnswers.push_back(kButtonYes);
    // Ctrl+N on a changed record asks first, and the queued Yes lets a new record replace it. Its
    // history starts empty, so Ctrl+Z brings nothing back.
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_FALSE(action("mnuEditUndo")->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("cboName"), "");
    EXPECT_EQ(panel(0), "Record Filename - [New Dog Record 1]");

    type("cboBreed", "Pug");
    dialogs.messageAnswers.push_back(kButtonYes);
    // Open asks the same question, then shows the file dialog. Rex.dg4 is the empty record written
    // by startWithRecord, and its history also starts empty.
    dialogs.fileAnswers.push_back(path("Rex.dg4"));
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    ASSERT_EQ(panel(0), "Record Filename - [Rex.dg4]");
    EXPECT_FALSE(action("mnuEditUndo")->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("cboBreed"), "");
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(UndoTest, NothingIsUndoneWhileARowIsBeingEdited)
{
    DogRecord r;
    r.Breeding = {{"a", "b", "c", "d", "e"}};
    startWithRecord(r);
    find<QTabWidget>("tcMain")->setCurrentIndex(TfrmMain::kPageBreeding);
    addBreedingRow({"x", "", "", "", ""});
    doubleClickList("lvwBreeding", 0);
    ASSERT_TRUE(window->IsEditingRow(TfrmMain::kPageBreeding));
    // While a row is being edited, Undo is disabled, and Ctrl+Z in a row box leaves both rows.
    EXPECT_FALSE(action("mnuEditUndo")->isEnabled());
    QTest::keyClick(editorOf("txtPuppies"), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rowCount(list("lvwBreeding")), 2);
    QTest::mouseClick(find<QWidget>("cmdCancelBreedingEdit"), Qt::LeftButton);
    // Cancelling the edit re-enables Undo, which then takes back the row added.
    EXPECT_TRUE(action("mnuEditUndo")->isEnabled());
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(rowCount(list("lvwBreeding")), 1);
}

TEST_F(UndoTest, TheChangeUndoneOrRedoneIsShownOnItsPage)
{
    startWithRecord(DogRecord{});
    auto *pages = find<QTabWidget>("tcMain");
    type("cboName", "Rex");
    // Switching pages is not a step, so the two undos below take back the row and the name.
    pages->setCurrentIndex(TfrmMain::kPageMedical);
    pages->setCurrentIndex(TfrmMain::kPageBreeding);
    addBreedingRow({"1/1/2020", "", "", "", ""});
    pages->setCurrentIndex(TfrmMain::kPageMain);

    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    // Each undo or redo turns to the page holding the change: the breeding page for the row, the
    // main page for the name.
    EXPECT_EQ(pages->currentIndex(), TfrmMain::kPageBreeding);
    EXPECT_EQ(rowCount(list("lvwBreeding")), 0);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), TfrmMain::kPageMain);
    EXPECT_EQ(text("cboName"), "");
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(pages->currentIndex(), TfrmMain::kPageBreeding);
    EXPECT_EQ(rowCount(list("lvwBreeding")), 1);
}

// The history itself, without a window: which steps mark the record.
TEST(RecordDocumentTest, OnlyStepsThatChangeTheRecordMarkIt)
{
    RecordDocument document;
    // reset sets the history's starting point and name, unmarked.
    document.reset(DogRecord{}, "New Dog Record 0");
    EXPECT_FALSE(document.isModified());
    NotesStyle style;
    style.FontSize = 20;
    // A style change is recorded as a step but never marks.
    document.setNotesStyle(style);
    EXPECT_FALSE(document.isModified());
    document.setTextValue(0, "Rex");
    EXPECT_TRUE(document.isModified());
    // The first undo takes back "Rex" and keeps the style at 20; the second reverts the style too,
    // back to an empty record.
    document.undo();
    EXPECT_FALSE(document.isModified());
    EXPECT_EQ(document.record().Style.FontSize, 20);
    document.undo();
    EXPECT_EQ(document.record(), DogRecord{});
    // A step that changes nothing, as a commit of an unchanged row, still marks.
    document.addRow(BreedingRow{});
    document.markSaved("/tmp/x.dg4");
    // Replacing a row with an equal row still counts as a change and marks.
    document.replaceRow(0, BreedingRow{});
    EXPECT_TRUE(document.isModified());
    document.undo();
    EXPECT_FALSE(document.isModified());
    // The saved state undone and then replaced by a new step can never come back.
    document.undo();
    document.setTextValue(1, "Pug");
    EXPECT_TRUE(document.isModified());
    document.undo();
    EXPECT_TRUE(document.isModified());
}

} // namespace
} // namespace velmaro::testing
