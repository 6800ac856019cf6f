// The breeding and medical pages: add, edit, cancel and delete, the edit mode's locks, and the
// Insert and Delete keys. The two pages are twins, so most cases run on both.
#include "MainWindowFixture.h"

#include "controls/TBitBtnNew.h"

#include <QMenu>
#include <QTabBar>
#include <QWheelEvent>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

// Holds the object names and slot pointers of one page, so that each parameterised test drives
// either page through the same code. The boxes are listed in the order of the row's columns.
struct PageNames {
    const char *kind;
    TfrmMain::Page page;
    const char *list;
    std::array<const char *, 5> boxes;
    const char *add;
    const char *remove;
    const char *cancel;
    const char *modeLabel;
    const char *addHint;
    // The pointers to member functions are called as (window.get()->*p.addClick)(), which runs a
    // slot directly without clicking its button.
    void (TfrmMain::*addClick)();
    void (TfrmMain::*deleteClick)();
    void (TfrmMain::*cancelClick)();
    void (TfrmMain::*doubleClick)();
};

const PageNames kBreeding{"breeding",
                          TfrmMain::kPageBreeding,
                          "lvwBreeding",
                          {"cboBred", "cboWithWhom", "cboLitterBornDate", "txtOwnedByOrLitterNumber", "txtPuppies"},
                          "cmdAddBreedingRecord",
                          "cmdDeleteBreedingRecord",
                          "cmdCancelBreedingEdit",
                          "lblAddOrEditBreeding",
                          "This will add the record to the breeding information.",
                          &TfrmMain::cmdAddBreedingRecordClick,
                          &TfrmMain::cmdDeleteBreedingRecordClick,
                          &TfrmMain::cmdCancelBreedingEditClick,
                          &TfrmMain::lvwBreedingDblClick};
const PageNames kMedical{"medical",
                         TfrmMain::kPageMedical,
                         "lvwMedical",
                         {"cboDA2PLPLUSP", "cboRabies", "cboDeworming", "txtGeneticScreening", "txtOther"},
                         "cmdAddMedicalRecord",
                         "cmdDeleteMedicalRecord",
                         "cmdCancelMedicalEdit",
                         "lblAddOrEditMedical",
                         "This will add the record to the medical information.",
                         &TfrmMain::cmdAddMedicalRecordClick,
                         &TfrmMain::cmdDeleteMedicalRecordClick,
                         &TfrmMain::cmdCancelMedicalEditClick,
                         &TfrmMain::lvwMedicalDblClick};

// Runs each test once with kBreeding and once with kMedical. p refers to the current parameter for
// the whole test.
class RowsTest : public MainWindowFixture, public ::testing::WithParamInterface<PageNames> {
protected:
    const PageNames &p = GetParam();

    // Starts the window without a file and turns to the page under test, so the list starts empty.
    void SetUp() override
    {
        start();
        find<QTabWidget>("tcMain")->setCurrentIndex(p.page);
    }

    // values needs at least five entries; entry i goes into the page's box i.
    void fillBoxes(const QStringList &values)
    {
        for (int i = 0; i < 5; ++i)
            setBox(p.boxes[i], values[i]);
    }
    void addRow(const QStringList &values)
    {
        fillBoxes(values);
        (window.get()->*p.addClick)();
    }
    // Adds rows r1 to rN with "b" to "e" in the other columns, so a row's first cell gives its
    // 1-based number; for example, row index 10 shows r11.
    void addRows(int count)
    {
        for (int i = 1; i <= count; ++i)
            addRow({QString("r%1").arg(i), "b", "c", "d", "e"});
    }
    // A box is either a combo box or a line edit; anything that is not a combo box is read as a
    // line edit.
    QString boxText(int box) const
    {
        QWidget *widget = window->findChild<QWidget *>(p.boxes[box]);
        if (auto *c = qobject_cast<QComboBox *>(widget))
            return c->currentText();
        return qobject_cast<QLineEdit *>(widget)->text();
    }
    QStringList captions() const
    {
        QStringList result;
        for (int i = 0; i < rowCount(list(p.list)); ++i)
            result << cellText(list(p.list), i, 0);
        return result;
    }
    // Checks that everything edit mode locks has been given back: the button captions and hint,
    // the Delete button instead of Cancel, all four tabs, and the File menu.
    void expectAddMode()
    {
        EXPECT_EQ(find<TBitBtnNew>(p.add)->text(), "Add Record");
        EXPECT_EQ(find<TBitBtnNew>(p.add)->toolTip(), p.addHint);
        EXPECT_FALSE(window->IsEditingRow(p.page));
        EXPECT_TRUE(find<TBitBtnNew>(p.remove)->isVisibleTo(window.get()));
        EXPECT_FALSE(find<TBitBtnNew>(p.cancel)->isVisibleTo(window.get()));
        auto *tabs = find<QTabWidget>("tcMain");
        for (int tab = 0; tab < 4; ++tab)
            EXPECT_TRUE(tabs->isTabVisible(tab)) << tab;
        EXPECT_TRUE(find<QMenu>("mnuFile")->isEnabled());
        EXPECT_TRUE(action("mnuFileOpenDogRecord")->isEnabled());
    }
};

TEST_P(RowsTest, AddAppendsTheBoxesAsARowEmptiesThemAndMarks)
{
    addRow({"1", "2", "3", "4", "5"});
    EXPECT_EQ(rowTexts(p.list, 0), QStringList({"1", "2", "3", "4", "5"}));
    // A non-null decoration on the first cell means the new row is shown with an icon.
    EXPECT_FALSE(list(p.list)->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    for (int box = 0; box < 5; ++box)
        EXPECT_EQ(boxText(box), "") << box;
    EXPECT_TRUE(window->hasUnsavedChanges());
    const QString expectedCounts = p.page == TfrmMain::kPageBreeding ? "Breeding: 1 / Medical: 0 / Total: 1"
                                                                     : "Breeding: 0 / Medical: 1 / Total: 1";
    EXPECT_EQ(panel(1), expectedCounts);
}

TEST_P(RowsTest, AddWithEveryBoxEmptyAddsAnEmptyRow)
{
    addRow({"", "", "", "", ""});
    EXPECT_EQ(rowCount(list(p.list)), 1);
    EXPECT_EQ(rowTexts(p.list, 0), QStringList({"", "", "", "", ""}));
    EXPECT_TRUE(window->hasUnsavedChanges());
}

TEST_P(RowsTest, EditingLocksTheWindowUntilTheCommit)
{
    addRows(11);
    // Saving first clears the unsaved mark, so the later hasUnsavedChanges check shows that the
    // commit itself marks the record. Row index 10 is shown as "#11".
    window->SaveRecordFile(path("Rex.dg4"));
    doubleClickList(p.list, 10);

    ASSERT_TRUE(window->IsEditingRow(p.page));
    EXPECT_EQ(find<TBitBtnNew>(p.add)->text(), "Edit Record");
    EXPECT_EQ(find<TBitBtnNew>(p.add)->toolTip(), "This will make your changes to the selected record.");
    EXPECT_EQ(find<QLabel>(p.modeLabel)->text(),
              QString("Editing %1 Record #11").arg(p.page == TfrmMain::kPageBreeding ? "Breeding" : "Medical"));
    EXPECT_EQ(boxText(0), "r11");
    EXPECT_FALSE(find<TBitBtnNew>(p.remove)->isVisibleTo(window.get()));
    EXPECT_TRUE(find<TBitBtnNew>(p.cancel)->isVisibleTo(window.get()));
    EXPECT_FALSE(list(p.list)->isEnabled());
    auto *tabs = find<QTabWidget>("tcMain");
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(tabs->isTabVisible(tab), tab == p.page) << tab;
    EXPECT_FALSE(find<QMenu>("mnuFile")->isEnabled());
    for (const char *item : {"mnuFileCreate", "mnuFileOpenDogRecord", "mnuFileSaveDogRecord",
                             "mnuFileConvertV3DogRecord", "mnuFileSaveAsHTML", "mnuFileExit"})
        EXPECT_FALSE(action(item)->isEnabled()) << item;
    // The File menu and each of its items are disabled, but About in the Help menu stays usable.
    EXPECT_TRUE(action("mnuHelpAbout")->isEnabled());

    // Committing without a change still marks the record and leaves edit mode.
    (window.get()->*p.addClick)();
    EXPECT_EQ(rowTexts(p.list, 10), QStringList({"r11", "b", "c", "d", "e"}));
    EXPECT_EQ(rowCount(list(p.list)), 11);
    EXPECT_TRUE(window->hasUnsavedChanges());
    expectAddMode();
}

TEST_P(RowsTest, CommitWritesTheBoxesIntoTheEditedRowOnly)
{
    addRows(3);
    selectRows(p.list, {1});
    (window.get()->*p.doubleClick)();
    fillBoxes({"x1", "x2", "x3", "x4", "x5"});
    (window.get()->*p.addClick)();
    EXPECT_EQ(captions(), QStringList({"r1", "x1", "r3"}));
    EXPECT_EQ(rowTexts(p.list, 1), QStringList({"x1", "x2", "x3", "x4", "x5"}));
    EXPECT_EQ(find<QLabel>(p.modeLabel)->text(),
              QString("Adding/Deleting %1 Record").arg(p.page == TfrmMain::kPageBreeding ? "Breeding" : "Medical"));
}

TEST_P(RowsTest, EmptyValuesOfSomeColumnsKeepWhatWasTyped)
{
    addRow({"", "", "", "", ""});
    window->SaveRecordFile(path("Rex.dg4"));
    // The boxes hold typed text before the edit opens, so the test can tell which columns the
    // empty row overwrites.
    fillBoxes({"t1", "t2", "t3", "t4", "t5"});
    selectRows(p.list, {0});
    (window.get()->*p.doubleClick)();
    // Bred and Born (and on the medical page Rabies too) are taken only when the row has them.
    const bool medical = p.page == TfrmMain::kPageMedical;
    EXPECT_EQ(boxText(0), "t1");
    EXPECT_EQ(boxText(1), medical ? "t2" : "");
    EXPECT_EQ(boxText(2), "t3");
    EXPECT_EQ(boxText(3), "");
    EXPECT_EQ(boxText(4), "");
    (window.get()->*p.addClick)();
    // The commit writes whatever the boxes hold, including the typed text that was kept.
    EXPECT_EQ(rowTexts(p.list, 0), QStringList({"t1", medical ? "t2" : "", "t3", "", ""}));
}

TEST_P(RowsTest, DoubleClickDoesNothingWithoutExactlyOneSelectedRow)
{
    addRows(3);
    // Checks two cases: no row selected, and two rows selected.
    for (auto rows : {std::initializer_list<int>{}, std::initializer_list<int>{0, 2}}) {
        selectRows(p.list, rows);
        (window.get()->*p.doubleClick)();
        EXPECT_FALSE(window->IsEditingRow(p.page));
        EXPECT_EQ(boxText(0), "");
    }
}

TEST_P(RowsTest, CancelLeavesTheRowAndTheMarkAsTheyWere)
{
    addRows(2);
    // Saving first means the cancel must leave the record unmarked, not merely unchanged.
    window->SaveRecordFile(path("Rex.dg4"));
    selectRows(p.list, {0});
    (window.get()->*p.doubleClick)();
    fillBoxes({"x1", "x2", "x3", "x4", "x5"});
    (window.get()->*p.cancelClick)();
    EXPECT_EQ(rowTexts(p.list, 0), QStringList({"r1", "b", "c", "d", "e"}));
    EXPECT_EQ(boxText(0), "");
    EXPECT_FALSE(window->hasUnsavedChanges());
    expectAddMode();
}

TEST_P(RowsTest, DeleteWithoutSelectionSaysSo)
{
    addRows(2);
    selectRows(p.list, {});
    (window.get()->*p.deleteClick)();
    // dialogs records every message request; exactly one means the delete stopped after its error.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QString("You have not selected any %1 record(s) to delete.").arg(p.kind));
    EXPECT_EQ(dialogs.messages[0].caption, "Error: No record(s) selected!");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(rowCount(list(p.list)), 2);
}

TEST_P(RowsTest, DeleteAnsweredNoChangesNothing)
{
    addRows(2);
    window->SaveRecordFile(path("Rex.dg4"));
    selectRows(p.list, {0});
    // The queued No answers the confirmation, and the test then checks both the question's wording
    // and that nothing changed.
    dialogs.messageAnswers = {kButtonNo};
    (window.get()->*p.deleteClick)();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const MessageRequest &question = dialogs.messages[0];
    EXPECT_EQ(question.text, QString("Delete the selected %1 record(s)?").arg(p.kind));
    EXPECT_EQ(question.caption, "Delete selected record(s): Yes or No.");
    EXPECT_EQ(question.buttons, kButtonYes | kButtonNo);
    EXPECT_EQ(question.defaultButton, kButtonNo);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(rowCount(list(p.list)), 2);
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_P(RowsTest, DeletingRowsOneThreeAndFourOfFiveKeepsTwoAndFiveInOrder)
{
    addRows(5);
    // Rows 0, 2 and 3 are r1, r3 and r4, so r2 and r5 must remain in their order.
    selectRows(p.list, {0, 2, 3});
    dialogs.messageAnswers = {kButtonYes};
    (window.get()->*p.deleteClick)();
    EXPECT_EQ(captions(), QStringList({"r2", "r5"}));
    EXPECT_TRUE(window->hasUnsavedChanges());
    // The list's updates must be back on once the delete is done.
    EXPECT_TRUE(list(p.list)->updatesEnabled());
}

TEST_P(RowsTest, DeletingEveryRowEmptiesTheList)
{
    addRows(3);
    list(p.list)->selectAll();
    dialogs.messageAnswers = {kButtonYes};
    (window.get()->*p.deleteClick)();
    EXPECT_EQ(rowCount(list(p.list)), 0);
    EXPECT_EQ(panel(1), "Breeding: 0 / Medical: 0 / Total: 0");
}

TEST_P(RowsTest, InsertMovesToTheFirstBoxAndDeleteAsksToDelete)
{
    addRows(2);
    ReportList *view = list(p.list);
    window->activateWindow();
    view->setFocus();
    // Insert is typed on the list and must move the focus to the page's first entry box.
    QTest::keyClick(view, Qt::Key_Insert);
    EXPECT_EQ(window->focusWidget(), window->findChild<QWidget *>(p.boxes[0]));

    selectRows(p.list, {1});
    dialogs.messageAnswers = {kButtonYes};
    QTest::keyClick(view, Qt::Key_Delete);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QString("Delete the selected %1 record(s)?").arg(p.kind));
    EXPECT_EQ(captions(), QStringList({"r1"}));
}

TEST_P(RowsTest, TheWindowWillNotCloseWhileARowIsEdited)
{
    addRows(1);
    selectRows(p.list, {0});
    (window.get()->*p.doubleClick)();
    // close() returns false when the close is refused, and the window stays visible and in edit
    // mode.
    EXPECT_FALSE(window->close());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              QString("The application cannot close as you are currently editing a %1 record.").arg(p.kind));
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot close application!");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_TRUE(window->IsEditingRow(p.page));
    EXPECT_TRUE(window->isVisible());
    // The refused close leaves no preferences backup file in the folder.
    EXPECT_FALSE(QFile::exists(path("prefs/preferences.xml.bak")));
}

TEST_P(RowsTest, NoKeyWheelOrCallLeavesThePageOfTheEditedRow)
{
    addRows(2);
    doubleClickList(p.list, 0);
    ASSERT_TRUE(window->IsEditingRow(p.page));
    auto *tabs = find<QTabWidget>("tcMain");
    const auto expectLocked = [&](const char *how) {
        EXPECT_EQ(tabs->currentIndex(), p.page) << how;
        EXPECT_TRUE(window->IsEditingRow(p.page)) << how;
        EXPECT_FALSE(find<QMenu>("mnuFile")->isEnabled()) << how;
        EXPECT_FALSE(action("mnuFileOpenDogRecord")->isEnabled()) << how;
    };

    // The keys of the page control, typed in the entry box that has the focus.
    window->activateWindow();
    QWidget *box = window->findChild<QWidget *>(p.boxes[0]);
    // For a combo box, the key goes to its line edit, the child that holds the focus while typing.
    if (auto *combo = qobject_cast<QComboBox *>(box))
        box = combo->lineEdit();
    QTest::keyClick(box, Qt::Key_Tab, Qt::ControlModifier);
    expectLocked("Ctrl+Tab");
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    expectLocked("Ctrl+Shift+Tab");
    QTest::keyClick(tabs, Qt::Key_Tab, Qt::ControlModifier);
    expectLocked("Ctrl+Tab on the page control");

    // The wheel over the tab bar, both ways.
    QTabBar *bar = tabs->tabBar();
    const QPointF at = bar->tabRect(p.page).center();
    // One wheel notch each way, sent straight to the tab bar at the edited page's tab.
    for (int delta : {-120, 120, -120, -120}) {
        QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        expectLocked("wheel");
    }

    // And any call that sets the page.
    for (int page = 0; page < 4; ++page) {
        tabs->setCurrentIndex(page);
        expectLocked("setCurrentIndex");
    }
}

TEST_P(RowsTest, OnlyOnePageIsInEditModeAtATime)
{
    // Rows on both pages; the other page's list cannot begin an edit while this page edits.
    const PageNames &other = p.page == TfrmMain::kPageBreeding ? kMedical : kBreeding;
    auto *tabs = find<QTabWidget>("tcMain");
    tabs->setCurrentIndex(other.page);
    // Puts a row on the other page before this page starts editing, so the other list has
    // something to open.
    setBox(other.boxes[0], "theirs");
    (window.get()->*other.addClick)();
    tabs->setCurrentIndex(p.page);
    addRows(1);

    doubleClickList(p.list, 0);
    ASSERT_TRUE(window->IsEditingRow(p.page));
    // Tries two ways into the other page's row: a double click, and the F2 key on a selected row.
    doubleClickList(other.list, 0);
    selectRows(other.list, {0});
    QTest::keyClick(list(other.list), Qt::Key_F2);
    EXPECT_FALSE(window->IsEditingRow(other.page));
    EXPECT_EQ(tabs->currentIndex(), p.page);

    // Ending this edit gives everything back.
    QTest::mouseClick(find<TBitBtnNew>(p.cancel), Qt::LeftButton);
    expectAddMode();
    // The other page's row keeps its text after the attempts.
    EXPECT_EQ(rowTexts(other.list, 0)[0], "theirs");
}

TEST_P(RowsTest, EnterOrF2OnASelectedRowOpensItForEditing)
{
    addRows(3);
    ReportList *view = list(p.list);
    // Keypad Enter needs KeypadModifier to arrive as the keypad key.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> kKeys[] = {
        {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}, {Qt::Key_F2, Qt::NoModifier}};
    for (const auto &[key, modifiers] : kKeys) {
        selectRows(p.list, {1});
        view->setFocus();
        QTest::keyClick(view, key, modifiers);
        EXPECT_TRUE(window->IsEditingRow(p.page)) << key;
        EXPECT_EQ(boxText(0), "r2") << key;
        EXPECT_EQ(find<QLabel>(p.modeLabel)->text(),
                  QString("Editing %1 Record #2").arg(p.page == TfrmMain::kPageBreeding ? "Breeding" : "Medical"));
        // Cancel after each key, so the next key starts from add mode.
        QTest::mouseClick(find<TBitBtnNew>(p.cancel), Qt::LeftButton);
        EXPECT_FALSE(window->IsEditingRow(p.page));
    }
}

// The test names end in the page's kind, for example /breeding and /medical.
INSTANTIATE_TEST_SUITE_P(Pages, RowsTest, ::testing::Values(kBreeding, kMedical),
                         [](const auto &test) { return std::string(test.param.kind); });

} // namespace
} // namespace velmaro::testing
