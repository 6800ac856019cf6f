// The window from the keyboard: Enter on a program button, the right-click command on Shift+F10 and
// the Menu key, the labels that name their boxes, and the order Tab goes through each page.
#include "MainWindowFixture.h"

#include "controls/TBitBtnNew.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

class KeyboardTest : public MainWindowFixture {
protected:
    QString boxText(const char *name) const
    {
        QWidget *box = find<QWidget>(name);
        if (auto *comboBox = qobject_cast<QComboBox *>(box))
            return comboBox->currentText();
        return qobject_cast<QLineEdit *>(box)->text();
    }

    void SetUp() override
    {
        start();
        window->activateWindow();
    }
};

TEST_F(KeyboardTest, EnterOnAFocusedProgramButtonPressesIt)
{
    auto *font = find<TBitBtnNew>("cmdChooseNotesFont");
    font->setFocus();
    QTest::keyClick(font, Qt::Key_Return);
    QTest::keyClick(font, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialogs.fontRequests.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(KeyboardTest, ShiftF10AndTheMenuKeyReachTheResetCommands)
{
    dialogs.messageAnswers = {kButtonNo, kButtonNo};
    auto *font = find<TBitBtnNew>("cmdChooseNotesFont");
    font->setFocus();
    QTest::keyClick(font, Qt::Key_F10, Qt::ShiftModifier);
    auto *background = find<TBitBtnNew>("cmdChooseNotesBackground");
    background->setFocus();
    QTest::keyClick(background, Qt::Key_Menu);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("text styles"));
    EXPECT_TRUE(dialogs.messages[1].text.contains("background style"));
    EXPECT_TRUE(dialogs.fontRequests.empty());
    EXPECT_TRUE(dialogs.colourRequests.empty());
}

TEST_F(KeyboardTest, EveryLabelNamesItsBox)
{
    const std::pair<const char *, const char *> kMainPage[] = {
        {"lblName", "cboName"},
        {"lblBreed", "cboBreed"},
        {"lblColor", "cboColor"},
        {"lblSex", "cboSex"},
        {"lblBorn", "cboBorn"},
        {"lblRegistration", "cboRegistration"},
        {"lblDateNeuteredOrSpayed", "cboDateNeuteredOrSpayed"},
        {"lblDamName", "cboDamName"},
        {"lblDamRegistration", "cboDamRegistration"},
        {"lblSireName", "cboSireName"},
        {"lblSireRegistration", "cboSireRegistration"},
        {"lblObtainedFrom", "cboObtainedFrom"},
        {"lblFinalDisposition", "cboFinalDisposition"},
        {"lblDispositionDate", "cboDispositionDate"},
        {"lblToWhom", "cboToWhom"},
        {"lblNotes", "txtExtraNotes"},
        {"lblOwnedByOrLitterNumber", "txtOwnedByOrLitterNumber"},
        {"lblPrefInitialOpenSaveDialogPath", "txtPrefInitialOpenSaveDialogPath"},
        {"lblPrefComboBoxSectionOne", "txtPrefComboBoxSectionOne"},
        {"lblPrefComboBoxSectionTwo", "txtPrefComboBoxSectionTwo"},
    };
    for (const auto &[label, box] : kMainPage)
        EXPECT_EQ(find<QLabel>(label)->buddy(), find<QWidget>(box)) << label;

    // The entry boxes of both row pages, each with the label on its left.
    for (const char *name : {"cboBred", "cboWithWhom", "cboLitterBornDate", "txtPuppies", "cboDA2PLPLUSP", "cboRabies",
                             "cboDeworming", "txtGeneticScreening", "txtOther"}) {
        QWidget *box = find<QWidget>(name);
        int named = 0;
        for (QLabel *label : box->parentWidget()->findChildren<QLabel *>())
            named += label->buddy() == box;
        EXPECT_EQ(named, 1) << name;
    }

    // The label is what a screen reader calls the box.
    QAccessibleInterface *puppies = QAccessible::queryAccessibleInterface(find<QWidget>("txtPuppies"));
    ASSERT_NE(puppies, nullptr);
    EXPECT_EQ(puppies->text(QAccessible::Name), "Puppies:");
}


TEST_F(KeyboardTest, TabGoesThroughEachPageInTheWindowsOrder)
{
    // From the page's tab, Tab visits the page's controls in this order and comes back to the tab;
    // the empty lists, the hidden Cancel buttons and the read-only path boxes are passed over.
    const QStringList kOrder[] = {
        {"cboName", "cboBreed", "cboColor", "cboSex", "cboBorn", "cboRegistration", "cboDateNeuteredOrSpayed",
         "cboDamName", "cboDamRegistration", "cboSireName", "cboSireRegistration", "cboObtainedFrom",
         "cboFinalDisposition", "cboDispositionDate", "cboToWhom", "txtExtraNotes", "cmdChooseNotesBackground",
         "cmdChooseNotesFont"},
        {"cboBred", "cboWithWhom", "cboLitterBornDate", "txtOwnedByOrLitterNumber", "txtPuppies",
         "cmdAddBreedingRecord", "cmdDeleteBreedingRecord"},
        {"cboDA2PLPLUSP", "cboRabies", "cboDeworming", "txtGeneticScreening", "txtOther", "cmdAddMedicalRecord",
         "cmdDeleteMedicalRecord"},
        {"chkPrefEnableGridLines", "chkPrefEnableRowSelection", "chkPrefEnableRowColors", "chkPrefUserCustomColors",
         "cmdPrefInitialOpenSaveDialogPath", "cmdPrefStyleSelectionFilePath", "cboPrefComboDataEditor"},
    };
    auto *tabs = find<QTabWidget>("tcMain");
    for (int page = 0; page < 4; ++page) {
        tabs->setCurrentIndex(page);
        QWidget *tab = tabs->tabBar();
        tab->setFocus();
        QStringList visited;
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
            QWidget *now = window->focusWidget();
            if (!now || now == tab)
                break;
            visited << now->objectName();
        }
        EXPECT_EQ(visited, kOrder[page]) << "page " << page;
    }
}

TEST_F(KeyboardTest, TheNameBoxHasTheFocusAtStartAndAfterNew)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(window->focusWidget(), combo("cboName")) << window->focusWidget()->objectName().toStdString();
    // What is typed first is the dog's name.
    QTest::keyClicks(window->focusWidget(), "Rex");
    EXPECT_EQ(combo("cboName")->currentText(), "Rex");

    // After New the next dog's data starts in the Name box, wherever the focus was.
    for (const char *elsewhere : {"cboToWhom", "txtExtraNotes"}) {
        find<QWidget>(elsewhere)->setFocus();
        dialogs.messageAnswers = {kButtonYes};
        QTest::keySequence(window->focusWidget(), QKeySequence("Ctrl+N"));
        EXPECT_EQ(window->focusWidget(), combo("cboName")) << elsewhere;
        QTest::keyClicks(window->focusWidget(), "Max");
        EXPECT_EQ(combo("cboName")->currentText(), "Max") << elsewhere;
        EXPECT_EQ(combo("cboToWhom")->currentText(), "") << elsewhere;
    }
}

// The two row pages, as the keys reach them.
const struct RowKeys {
    TfrmMain::Page page;
    const char *list;
    std::array<const char *, 5> boxes;
    const char *modeLabel;
} kRowPages[] = {
    {TfrmMain::kPageBreeding, "lvwBreeding",
     {"cboBred", "cboWithWhom", "cboLitterBornDate", "txtOwnedByOrLitterNumber", "txtPuppies"}, "lblAddOrEditBreeding"},
    {TfrmMain::kPageMedical, "lvwMedical", {"cboDA2PLPLUSP", "cboRabies", "cboDeworming", "txtGeneticScreening", "txtOther"},
     "lblAddOrEditMedical"},
};

TEST_F(KeyboardTest, EnterInAnyBoxOfARowPageAddsTheRowAndEscapeCancelsAnEdit)
{
    for (const RowKeys &rows : kRowPages) {
        find<QTabWidget>("tcMain")->setCurrentIndex(rows.page);
        // One row per box, Enter pressed in that box (the combo box among them).
        for (int box = 0; box < 5; ++box) {
            QWidget *entry = find<QWidget>(rows.boxes[box]);
            entry->setFocus();
            QTest::keyClicks(entry, QString("row %1").arg(box));
            QTest::keyClick(entry, box % 2 ? Qt::Key_Enter : Qt::Key_Return, box % 2 ? Qt::KeypadModifier : Qt::NoModifier);
            ASSERT_EQ(rowCount(list(rows.list)), box + 1) << rows.boxes[box];
            EXPECT_EQ(rowTexts(rows.list, box)[box], QString("row %1").arg(box)) << rows.boxes[box];
            EXPECT_EQ(window->focusWidget(), find<QWidget>(rows.boxes[0])) << rows.boxes[box];
        }
        EXPECT_TRUE(window->hasUnsavedChanges());
        // A combo box's own list takes no entry from Enter.
        if (rows.page == TfrmMain::kPageBreeding) {
            EXPECT_EQ(combo("cboWithWhom")->findText("row 1"), -1);
        }

        // Enter in a box commits the edit of a row.
        selectRows(rows.list, {2});
        QTest::keyClick(list(rows.list), Qt::Key_F2);
        ASSERT_TRUE(window->IsEditingRow(rows.page));
        QWidget *fifth = find<QWidget>(rows.boxes[4]);
        QTest::keyClicks(fifth, "+");
        QTest::keyClick(fifth, Qt::Key_Return);
        EXPECT_FALSE(window->IsEditingRow(rows.page));
        EXPECT_EQ(rowTexts(rows.list, 2)[4], "+");

        // Escape in a box cancels the edit: the row stays as it was.
        selectRows(rows.list, {3});
        QTest::keyClick(list(rows.list), Qt::Key_Return);
        ASSERT_TRUE(window->IsEditingRow(rows.page));
        QWidget *first = find<QWidget>(rows.boxes[0]);
        QTest::keyClicks(first, "changed");
        QTest::keyClick(first, Qt::Key_Escape);
        EXPECT_FALSE(window->IsEditingRow(rows.page));
        EXPECT_EQ(rowTexts(rows.list, 3)[0], "");
        EXPECT_EQ(rowCount(list(rows.list)), 5);
        // Escape while adding leaves the typed text alone.
        QTest::keyClicks(first, "kept");
        QTest::keyClick(first, Qt::Key_Escape);
        EXPECT_EQ(rowCount(list(rows.list)), 5);
        find<QTabWidget>("tcMain")->setCurrentIndex(TfrmMain::kPageMain);
    }
}

TEST_F(KeyboardTest, EnterAndF2EditTheFocusedRowWhenNoRowIsSelected)
{
    for (const RowKeys &rows : kRowPages) {
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_F2}) {
            window->ResetToNewRecord(false); // the lists are emptied with the record's rows
            find<QTabWidget>("tcMain")->setCurrentIndex(rows.page);
            ReportList *view = list(rows.list);
            for (const char *value : {"r1", "r2", "r3"}) {
                QWidget *first = find<QWidget>(rows.boxes[0]);
                first->setFocus();
                QTest::keyClicks(first, value);
                QTest::mouseClick(find<QWidget>(rows.page == TfrmMain::kPageBreeding ? "cmdAddBreedingRecord"
                                                                                       : "cmdAddMedicalRecord"),
                                  Qt::LeftButton);
            }
            // The keyboard is on the third row, and nothing is selected.
            view->setFocus();
            view->selectionModel()->setCurrentIndex(view->model()->index(2, 0), QItemSelectionModel::NoUpdate);
            view->clearSelection();
            ASSERT_TRUE(!hasSelection(view));
            QTest::keyClick(view, key);
            ASSERT_TRUE(window->IsEditingRow(rows.page)) << rows.list << " " << key;
            EXPECT_EQ(find<QLabel>(rows.modeLabel)->text().right(2), "#3");
            EXPECT_EQ(boxText(rows.boxes[0]), "r3");
            QTest::keyClick(find<QWidget>(rows.boxes[0]), Qt::Key_Escape);
            ASSERT_FALSE(window->IsEditingRow(rows.page));
        }
    }
}

} // namespace
} // namespace velmaro::testing
