// The look of the breeding and medical lists: grid lines only with rows, the empty list's message
// with the list locked, alternating row colours, the colour commands with their reset, and
// first-cell selection.
#include "MainWindowFixture.h"

#include "controls/ProgramColours.h"
#include "controls/TBitBtnNew.h"
#include "controls/TmbColorPreview.h"
#include "controls/ReportList.h"
#include "window/SamplePanel.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

// Parameterised tests check how the breeding and medical report lists look and when they are
// locked. Each ListCase names a list, its panel, its page, its empty-list message, its add command
// and its custom-draw member. ListLookTest runs every TEST_P once per case, calling the window's
// commands through those member pointers and switching to the case's page in SetUp. The tests call
// paint before reading what the list shows, and they compare pixels of the grabbed image by red,
// green and blue only. RowColourCommandsTest covers the preference group's colour buttons and
// reset once, with the scripted dialogs' queued answers used up in call order.
struct ListCase {
    const char *kind;
    const char *list;
    const char *panel;
    TfrmMain::Page page;
    const char *message;
    void (TfrmMain::*add)();
    // Returns nullopt while row colours are off; otherwise it gives the background and text
    // colours for a row position, so tests can read colours without painting.
    std::optional<RowColours> (TfrmMain::*drawItem)(int) const;
};

const ListCase kBreeding{"breeding",
                         "lvwBreeding",
                         "pnlBreedingListView",
                         TfrmMain::kPageBreeding,
                         "This dog currently does not have any breeding information listed.",
                         &TfrmMain::cmdAddBreedingRecordClick,
                         &TfrmMain::lvwBreedingCustomDrawItem};
const ListCase kMedical{"medical",
                        "lvwMedical",
                        "pnlMedicalListView",
                        TfrmMain::kPageMedical,
                        "This dog currently does not have any medical information listed.",
                        &TfrmMain::cmdAddMedicalRecordClick,
                        &TfrmMain::lvwMedicalCustomDrawItem};

// Compares through rgb(), which forces alpha opaque and converts to RGB, so two colours made in
// different ways still match when their red, green and blue agree.
bool sameColour(const QColor &a, const QColor &b)
{
    return a.rgb() == b.rgb();
}

class ListLookTest : public MainWindowFixture, public ::testing::WithParamInterface<ListCase> {
protected:
    // A reference to this run's case, held for the whole test.
    const ListCase &p = GetParam();

    void SetUp() override
    {
        start();
        find<QTabWidget>("tcMain")->setCurrentIndex(p.page);
    }

    ReportList *view() const { return find<ReportList>(p.list); }
    QWidget *listPanel() const { return find<QWidget>(p.panel); }
    // Calls the case's add command directly on the window, through the member pointer.
    void addRow() const { (window.get()->*p.add)(); }
    // A paint, as the window system asks for one.
    QImage paint() const { return view()->grab().toImage(); }
    QCheckBox *check(const char *name) const { return find<QCheckBox>(name); }
};

TEST_P(ListLookTest, AnEmptyListShowsItsMessageCentredAndCannotBeUsed)
{
    // The first paint comes before any read of the empty-message state.
    paint();
    EXPECT_EQ(view()->emptyMessage(), p.message);
    EXPECT_TRUE(view()->emptyMessageShown());
    const int textWidth = QFontMetrics(view()->font()).horizontalAdvance(p.message);
    // Centred by integer division: a 400 by 200 list with a 300-pixel message puts it at (50,
    // 100).
    EXPECT_EQ(view()->emptyMessagePosition(), QPoint((view()->width() - textWidth) / 2, view()->height() / 2));
    EXPECT_FALSE(view()->gridLines());
    EXPECT_FALSE(listPanel()->isEnabled());
    EXPECT_FALSE(view()->isEnabled());

    // The message is drawn where it is said to be: something dark on the light background.
    const QImage image = paint();
    const QPoint at = view()->emptyMessagePosition();
    const QFontMetrics metrics(view()->font());
    bool inked = false;
    // Scans the message's box, textWidth wide and one line high, and stops at the first pixel
    // whose qGray is under 128; pure black gives 0.
    for (int y = at.y(); y < at.y() + metrics.height() && !inked; ++y)
        for (int x = at.x(); x < at.x() + textWidth && !inked; ++x)
            inked = qGray(image.pixel(x, y)) < 128;
    EXPECT_TRUE(inked);
}

TEST_P(ListLookTest, GridLinesOnlyWhileTheListHasRowsAndThePreferenceIsOn)
{
    // One row unlocks the panel and, with the grid-line preference on by default, shows the grid.
    addRow();
    paint();
    EXPECT_TRUE(listPanel()->isEnabled());
    EXPECT_TRUE(view()->gridLines());
    EXPECT_FALSE(view()->emptyMessageShown());

    // Each click toggles the preference, and a paint follows before gridLines is read.
    check("chkPrefEnableGridLines")->click();
    paint();
    EXPECT_FALSE(view()->gridLines());
    check("chkPrefEnableGridLines")->click();
    paint();
    EXPECT_TRUE(view()->gridLines());

    // Deleting the last row brings the message back and locks the list.
    view()->selectAll();
    // Answers Yes to the delete confirmation; ListCase holds no delete command, so the next line
    // picks it by page.
    dialogs.messageAnswers = {kButtonYes};
    p.page == TfrmMain::kPageBreeding ? window->cmdDeleteBreedingRecordClick() : window->cmdDeleteMedicalRecordClick();
    paint();
    EXPECT_TRUE(view()->emptyMessageShown());
    EXPECT_FALSE(view()->gridLines());
    EXPECT_FALSE(listPanel()->isEnabled());
}

TEST_P(ListLookTest, AListWhoseRowIsEditedStaysLockedWhenRepainted)
{
    addRow();
    addRow();
    // Only row 1 is selected before the double-click handler starts its edit.
    view()->clearSelection();
    selectRow(view(), 1);
    p.page == TfrmMain::kPageBreeding ? window->lvwBreedingDblClick() : window->lvwMedicalDblClick();
    ASSERT_TRUE(window->IsEditingRow(p.page));
    paint();
    // A repaint beside the grab, so neither kind of paint unlocks the panel during the edit.
    view()->repaint();
    EXPECT_FALSE(listPanel()->isEnabled());
    // Cancelling the edit unlocks the panel again.
    p.page == TfrmMain::kPageBreeding ? window->cmdCancelBreedingEditClick() : window->cmdCancelMedicalEditClick();
    EXPECT_TRUE(listPanel()->isEnabled());
}

TEST_P(ListLookTest, RowsAlternateBetweenTheOddAndEvenColoursWhenSwitchedOn)
{
    addRow();
    addRow();
    addRow();
    // Row colours start switched off.
    EXPECT_EQ((window.get()->*p.drawItem)(0), std::nullopt);

    check("chkPrefEnableRowColors")->click();
    // The defaults: window colour and the palette's alternate base, both with the window-text colour.
    const std::optional<RowColours> first = (window.get()->*p.drawItem)(0);
    const std::optional<RowColours> second = (window.get()->*p.drawItem)(1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(sameColour(first->background, resolveProgramColour(kClWindow)));
    EXPECT_TRUE(sameColour(second->background, QApplication::palette().color(QPalette::AlternateBase)));
    EXPECT_TRUE(sameColour(first->text, resolveProgramColour(kClWindowText)));
    EXPECT_TRUE(sameColour(second->text, resolveProgramColour(kClWindowText)));

    // Chosen colours: the first row is an odd row, the second an even one, the third odd again.
    dialogs.colourAnswers = {ColourDialogResult{0x0000FF, {}}, ColourDialogResult{0x00FF00, {}},
                             ColourDialogResult{0xFF0000, {}}, ColourDialogResult{0xFFFFFF, {}}};
    window->cmdPrefOddRowColorClick();
    window->cmdPrefOddRowColorRightClick();
    window->cmdPrefEvenRowColorClick();
    window->cmdPrefEvenRowColorRightClick();
    const struct {
        int position;
        QColor background;
        QColor text;
    } kRows[] = {{0, Qt::red, Qt::green}, {1, Qt::blue, Qt::white}, {2, Qt::red, Qt::green}};
    for (const auto &row : kRows) {
        const std::optional<RowColours> colours = (window.get()->*p.drawItem)(row.position);
        ASSERT_TRUE(colours) << row.position;
        EXPECT_TRUE(sameColour(colours->background, row.background)) << row.position;
        EXPECT_TRUE(sameColour(colours->text, row.text)) << row.position;
    }
    // The list paints its rows in them: a spot of the second column that holds no text.
    view()->clearSelection();
    const QImage image = paint();
    // sectionViewportPosition is inside the viewport, so the viewport's left edge is added to
    // reach the grabbed view's coordinates; the point is 4 pixels into column 1.
    const int x = view()->viewport()->geometry().left() + view()->header()->sectionViewportPosition(1) + 4;
    for (int position : {0, 1}) {
        const QRect rect = rowRect(view(), position);
        // Two pixels below the row's top, inside that row.
        const QPoint spot(x, view()->viewport()->geometry().top() + rect.top() + 2);
        EXPECT_TRUE(sameColour(image.pixelColor(spot), position == 0 ? Qt::red : Qt::blue)) << position;
    }

    // Switched off, the rows keep the list's own colours.
    check("chkPrefEnableRowColors")->click();
    // With the switch off, drawItem again returns nullopt, even though chosen colours exist.
    EXPECT_EQ((window.get()->*p.drawItem)(1), std::nullopt);
}

TEST_P(ListLookTest, WithoutWholeRowSelectionOnlyTheFirstCellIsHighlighted)
{
    addRow();
    check("chkPrefEnableRowSelection")->click();
    // Whole-row selection starts on, so this click turns it off.
    EXPECT_FALSE(view()->fullRowSelect());
    selectRow(view(), 0);
    const QImage image = paint();
    const QRect rect = rowRect(view(), 0);
    const QPoint origin = view()->viewport()->geometry().topLeft();
    const QColor highlight = view()->palette().color(QPalette::Active, QPalette::Highlight);
    // Takes a point 30 pixels into the given column and 2 pixels below the selected row's top.
    const auto spotIn = [&](int column) {
        return image.pixelColor(origin + QPoint(view()->header()->sectionViewportPosition(column) + 30, rect.top() + 2));
    };
    EXPECT_TRUE(sameColour(spotIn(0), highlight));
    // Column 2 of the selected row keeps its normal colour.
    EXPECT_FALSE(sameColour(spotIn(2), highlight));

    check("chkPrefEnableRowSelection")->click();
    EXPECT_TRUE(view()->fullRowSelect());
    const QImage whole = paint();
    EXPECT_TRUE(sameColour(whole.pixelColor(origin + QPoint(view()->header()->sectionViewportPosition(2) + 30,
                                                            rect.top() + 2)),
                           highlight));
}

// Names each instance by its kind, giving breeding and medical.
INSTANTIATE_TEST_SUITE_P(Lists, ListLookTest, ::testing::Values(kBreeding, kMedical),
                         [](const auto &test) { return std::string(test.param.kind); });

// The group's commands, once for both lists.
class RowColourCommandsTest : public MainWindowFixture {};

TEST_F(RowColourCommandsTest, RowColoursOffDisablesTheColourButtons)
{
    start();
    // All three stay disabled while row colours are off, which is the default.
    const char *const buttons[] = {"cmdPrefOddRowColor", "cmdPrefEvenRowColor", "cmdPrefRowColorsReset"};
    for (const char *button : buttons)
        EXPECT_FALSE(find<TBitBtnNew>(button)->isEnabled()) << button;
    // A disabled button takes no click of either mouse button.
    QTest::mouseClick(find<TBitBtnNew>("cmdPrefOddRowColor"), Qt::LeftButton);
    // The right button is only pressed; the later count shows that a press alone reaches the
    // right-click command.
    QTest::mousePress(find<TBitBtnNew>("cmdPrefOddRowColor"), Qt::RightButton);
    EXPECT_TRUE(dialogs.colourRequests.empty());

    find<QCheckBox>("chkPrefEnableRowColors")->click();
    for (const char *button : buttons)
        EXPECT_TRUE(find<TBitBtnNew>(button)->isEnabled()) << button;
    QTest::mouseClick(find<TBitBtnNew>("cmdPrefOddRowColor"), Qt::LeftButton);
    QTest::mousePress(find<TBitBtnNew>("cmdPrefEvenRowColor"), Qt::RightButton);
    // One colour request from each enabled button.
    EXPECT_EQ(dialogs.colourRequests.size(), 2u);
}

TEST_F(RowColourCommandsTest, ColourButtonsSetTheSwatchAndTheSampleAndCancelSetsNothing)
{
    start();
    auto *oddSwatch = find<TmbColorPreview>("mbPrefOddRowColor");
    auto *oddSample = find<SamplePanel>("pnlPrefOddRowColor");
    // The sample panel sits inside the swatch.
    EXPECT_EQ(oddSample->parentWidget(), oddSwatch);
    EXPECT_EQ(oddSample->text(), "Text");

    // nullopt stands for a cancelled dialog, so the first click changes nothing.
    dialogs.colourAnswers = {std::nullopt, ColourDialogResult{0x123456, {}}, ColourDialogResult{0x654321, {}}};
    window->cmdPrefOddRowColorClick();
    EXPECT_EQ(oddSwatch->color(), kClWindow);
    window->cmdPrefOddRowColorClick();
    EXPECT_EQ(oddSwatch->color(), 0x123456);
    EXPECT_EQ(oddSample->color(), 0x123456);
    // The left click sets the background only; the text colour keeps its default.
    EXPECT_EQ(oddSample->fontColor(), kClWindowText);
    window->cmdPrefOddRowColorRightClick();
    EXPECT_EQ(oddSample->fontColor(), 0x654321);
    EXPECT_EQ(oddSwatch->color(), 0x123456);
    // The right click starts from the text colour, the left click from the background.
    EXPECT_EQ(dialogs.colourRequests[2].initialColour, plainFromQColor(resolveProgramColour(kClWindowText)));
    // Changing row colours does not mark the record as unsaved.
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(RowColourCommandsTest, ResetAsksFirstAndKeepsRowColoursOn)
{
    start();
    find<QCheckBox>("chkPrefEnableRowColors")->click();
    dialogs.colourAnswers = {ColourDialogResult{1, {}}, ColourDialogResult{2, {}}, ColourDialogResult{3, {}},
                             ColourDialogResult{4, {}}};
    window->cmdPrefOddRowColorClick();
    window->cmdPrefOddRowColorRightClick();
    window->cmdPrefEvenRowColorClick();
    window->cmdPrefEvenRowColorRightClick();
    // A snapshot of the preferences after all four colours have been chosen.
    const Preferences chosen = window->preferencesFromControls();

    dialogs.messageAnswers = {kButtonNo};
    // Clicked with the mouse, so the reset goes through the button; the No answer must leave
    // everything as chosen.
    QTest::mouseClick(find<TBitBtnNew>("cmdPrefRowColorsReset"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Are you sure you want to reset the row colors to the default row colors?");
    EXPECT_EQ(dialogs.messages[0].caption, "Reset to Default Row Colors: Yes or No.");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].buttons, kButtonYes | kButtonNo);
    EXPECT_EQ(dialogs.messages[0].defaultButton, kButtonNo);
    EXPECT_EQ(window->preferencesFromControls(), chosen);

    dialogs.messageAnswers = {kButtonYes};
    window->cmdPrefRowColorsResetClick();
    // Reset restores every default preference except row colours, which stay on.
    Preferences expected;
    expected.rowColors = true;
    EXPECT_EQ(window->preferencesFromControls(), expected);
    EXPECT_EQ(find<SamplePanel>("pnlPrefOddRowColor")->color(), kClWindow);
    // The even row's default background is kCl3DLight, while the odd row's is kClWindow.
    EXPECT_EQ(find<SamplePanel>("pnlPrefEvenRowColor")->color(), kCl3DLight);
}

} // namespace
} // namespace velmaro::testing
