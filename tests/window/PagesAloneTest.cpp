// A row page and the Preferences page built on their own, without the main window: each works with
// nothing but its dialogs, and says what it did through its signals.
#include "window/ListRows.h"
#include "window/ScriptedDialogs.h"

#include "controls/TBitBtnNew.h"
#include "settings/Locations.h"
#include "window/NotesEdit.h"
#include "window/PreferencesPage.h"
#include "window/RowPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace velmaro::testing {
namespace {

// A five-column row page; the names set here are the ones the tests look up with findChild.
RowPageDescription litterPage()
{
    RowPageDescription d;
    d.pageName = "tsLitters";
    d.kind = "litter";
    d.kindTitle = "Litter";
    d.doubleClickCode = "DBL_LVWLITTERS";
    d.deleteCode = "DELETE_LITTER_RECORDS";
    d.emptyMessage = "No litters.";
    d.panelName = "pnlLitters";
    d.headingName = "lblLitters";
    d.modeLabelName = "lblLitterMode";
    d.listPanelName = "pnlLitterList";
    d.listName = "lvwLitters";
    d.entryName = "pnlLitterEntry";
    d.addName = "cmdAddLitter";
    d.deleteName = "cmdDeleteLitter";
    d.cancelName = "cmdCancelLitter";
    d.columns = {"One", "Two", "Three", "Four", "Five"};
    d.labels = {"One:", "Two:", "Three:", "Four:", "Five:"};
    d.boxNames = {"cboOne", "cboTwo", "txtThree", "txtFour", "txtFive"};
    d.pickListBox = 1;
    d.onlyWhenFilled = {true, false, false, false, false};
    return d;
}

// Members initialise in declaration order: dialogs before the page that takes them, and the spies
// after the page they watch.
class RowPageAloneTest : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    RowPage page{litterPage(), dialogs};
    // Each spy keeps every emission's arguments for the checks.
    QSignalSpy added{&page, &RowPage::rowAdded};
    QSignalSpy replaced{&page, &RowPage::rowReplaced};
    QSignalSpy deleted{&page, &RowPage::rowsDeleted};
    QSignalSpy edited{&page, &RowPage::rowsEdited};

    void SetUp() override
    {
        page.resize(760, 360);
        page.show();
    }

    // Key clicks must go to a combo box's line edit, so that edit is returned; any other widget is
    // returned as it is, and a missing name is reported and gives null.
    QWidget *editor(const char *name) const
    {
        QWidget *box = page.findChild<QWidget *>(name);
        EXPECT_NE(box, nullptr) << name;
        if (auto *combo = qobject_cast<QComboBox *>(box))
            return combo->lineEdit();
        return box;
    }
    // cells needs five entries; typing is added after whatever each box already holds.
    void typeRow(const QStringList &cells) const
    {
        const char *boxes[] = {"cboOne", "cboTwo", "txtThree", "txtFour", "txtFive"};
        for (int i = 0; i < 5; ++i)
            QTest::keyClicks(editor(boxes[i]), cells[i]);
    }
    void click(const char *name) const { QTest::mouseClick(page.findChild<QWidget *>(name), Qt::LeftButton); }
    QStringList row(int index) const
    {
        QStringList cells;
        for (int column = 0; column < 5; ++column)
            cells << cellText(page.list(), index, column);
        return cells;
    }
    // The selection is cleared so only this row is selected; F2 on the focused list opens it.
    void openRow(int index) const
    {
        page.list()->clearSelection();
        selectRow(page.list(), index);
        page.list()->setFocus();
        QTest::keyClick(page.list(), Qt::Key_F2);
    }
};

TEST_F(RowPageAloneTest, AddEditAndDeleteSayWhatChanged)
{
    typeRow({"a", "b", "c", "d", "e"});
    click("cmdAddLitter");
    typeRow({"f", "g", "h", "i", "j"});
    click("cmdAddLitter");
    ASSERT_EQ(rowCount(page.list()), 2);
    EXPECT_TRUE(page.list()->isEnabled()); // a list with rows can be used, with no look to follow
    ASSERT_EQ(added.count(), 2);
    EXPECT_EQ(added.at(1).at(0).toStringList(), (QStringList{"f", "g", "h", "i", "j"}));
    // Each add also emits rowsEdited.
    EXPECT_EQ(edited.count(), 2);

    // The row is edited as a copy in the boxes; only Edit Record puts it back, as a whole.
    openRow(0);
    ASSERT_TRUE(page.IsEditingRow());
    EXPECT_EQ(page.findChild<QLabel *>("lblLitterMode")->text(), "Editing Litter Record #1");
    // Typed after "e", giving "e2".
    QTest::keyClicks(editor("txtFive"), "2");
    EXPECT_EQ(row(0), (QStringList{"a", "b", "c", "d", "e"}));
    // While a row is open, the add button replaces that row and emits rowReplaced with its index
    // and cells, not rowAdded.
    click("cmdAddLitter");
    EXPECT_FALSE(page.IsEditingRow());
    EXPECT_EQ(row(0), (QStringList{"a", "b", "c", "d", "e2"}));
    ASSERT_EQ(replaced.count(), 1);
    EXPECT_EQ(replaced.at(0).at(0).toInt(), 0);
    EXPECT_EQ(replaced.at(0).at(1).toStringList(), (QStringList{"a", "b", "c", "d", "e2"}));

    // Cancel leaves the row as it was and says nothing.
    openRow(1);
    QTest::keyClicks(editor("txtThree"), "zzz");
    click("cmdCancelLitter");
    EXPECT_EQ(row(1), (QStringList{"f", "g", "h", "i", "j"}));
    EXPECT_EQ(replaced.count(), 1);
    // A single further rowsEdited over the replace and the cancel together.
    EXPECT_EQ(edited.count(), 3);

    page.list()->clearSelection();
    selectRow(page.list(), 0);
    // No declines the deletion, so nothing is deleted.
    dialogs.messageAnswers = {kButtonNo};
    click("cmdDeleteLitter");
    EXPECT_EQ(deleted.count(), 0);
    dialogs.messageAnswers = {kButtonYes};
    click("cmdDeleteLitter");
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0).at(0).value<QList<int>>(), QList<int>{0});
    EXPECT_EQ(dialogs.messages.back().text, "Delete the selected litter record(s)?");
    // The remaining row moves up to index 0.
    EXPECT_EQ(row(0), (QStringList{"f", "g", "h", "i", "j"}));
}

TEST_F(RowPageAloneTest, ARowIsNotOpenedWhileAnotherPageEditsOne)
{
    typeRow({"a", "b", "c", "d", "e"});
    click("cmdAddLitter");
    bool elsewhere = true;
    // The callback is asked each time a row is opened, so changing elsewhere later takes effect at
    // the next F2.
    page.setEditingElsewhere([&elsewhere] { return elsewhere; });
    openRow(0);
    EXPECT_FALSE(page.IsEditingRow());
    elsewhere = false;
    openRow(0);
    EXPECT_TRUE(page.IsEditingRow());
}

class PreferencesPageAloneTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    ScriptedDialogs dialogs;
    // Built from the temporary folder with a trailing slash; temporary is declared first, so it
    // exists by then.
    ProgramPlaces places = programPlaces((temporary.path() + "/").toStdString(), {});
    PreferencesPage page{dialogs, places, temporary.path() + "/"};
    // Never shown; it is handed to the page in SetUp.
    NotesEdit notes;

    void SetUp() override
    {
        // Locations are loaded before the page is shown.
        page.setLocations(loadLocations(places));
        page.setNotesBox(&notes);
        page.resize(760, 360);
        page.show();
    }
    void click(const char *name) { QTest::mouseClick(page.findChild<QWidget *>(name), Qt::LeftButton); }
};

TEST_F(PreferencesPageAloneTest, TheListSwitchesAreSentAndKept)
{
    QSignalSpy grid(&page, &PreferencesPage::gridLinesApplied);
    QSignalSpy rows(&page, &PreferencesPage::rowSelectionApplied);
    auto *gridBox = page.findChild<QCheckBox *>("chkPrefEnableGridLines");
    QTest::mouseClick(gridBox, Qt::LeftButton, {}, gridBox->rect().center());
    auto *rowBox = page.findChild<QCheckBox *>("chkPrefEnableRowSelection");
    QTest::mouseClick(rowBox, Qt::LeftButton, {}, rowBox->rect().center());
    ASSERT_EQ(grid.count(), 1);
    // One click sends false, so both switches start on.
    EXPECT_FALSE(grid.at(0).at(0).toBool());
    ASSERT_EQ(rows.count(), 1);
    EXPECT_FALSE(rows.at(0).at(0).toBool());
    EXPECT_FALSE(page.gridLinesOn());
    EXPECT_FALSE(page.preferencesFromControls().gridLines);
    EXPECT_FALSE(page.preferencesFromControls().rowSelection);
}

TEST_F(PreferencesPageAloneTest, RowColoursFollowTheColourChosen)
{
    // No row colours while the switch is off.
    EXPECT_EQ(page.rowColours(0), std::nullopt);
    auto *colours = page.findChild<QCheckBox *>("chkPrefEnableRowColors");
    QTest::mouseClick(colours, Qt::LeftButton, {}, colours->rect().center());
    dialogs.colourAnswers.push_back(ColourDialogResult{0x0000FF, {}}); // red, as 0x00BBGGRR
    click("cmdPrefOddRowColor");
    ASSERT_EQ(dialogs.colourRequests.size(), 1u);
    ASSERT_TRUE(page.rowColours(0).has_value());
    EXPECT_EQ(page.rowColours(0)->background, QColor(255, 0, 0));
    // The odd-row colour lands on row 0, and row 1 keeps another colour.
    EXPECT_NE(page.rowColours(1)->background, QColor(255, 0, 0));
}

TEST_F(PreferencesPageAloneTest, TheNotesStyleIsHandedBackNotSet)
{
    QSignalSpy chosen(&page, &PreferencesPage::notesStyleChosen);
    const NotesStyle before = notes.notesStyle();
    dialogs.fontAnswers.push_back(FontChoice{"DejaVu Sans", 12, kFontBold, 255});
    page.cmdChooseNotesFontClick();
    ASSERT_EQ(chosen.count(), 1);
    const auto style = chosen.at(0).at(0).value<NotesStyle>();
    EXPECT_EQ(style.FontName, "DejaVu Sans");
    EXPECT_EQ(style.FontSize, 12);
    EXPECT_EQ(style.FontStyle, kFontBold);
    EXPECT_EQ(style.FontColor, 255);
    EXPECT_EQ(style.BackColor, before.BackColor);
    // The emitted style is the current one with only the font fields replaced, and the notes box
    // is left alone.
    EXPECT_EQ(notes.notesStyle(), before); // the page only says what was chosen
}

} // namespace
} // namespace velmaro::testing
