// The window from the keyboard: Enter on a program button, the right-click command on Shift+F10 and
// the Menu key, the labels that name their boxes, and the order Tab goes through each page.
#include "MainWindowFixture.h"

#include "controls/TBitBtnNew.h"

#include <QAccessible>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

class KeyboardTest : public MainWindowFixture {
protected:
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

} // namespace
} // namespace velmaro::testing
