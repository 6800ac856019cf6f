// The look of the breeding and medical lists: grid lines only on a list with rows, an empty list
// that shows why it is empty and cannot be used, alternating row colours, and the commands of the
// "Breeding/Medical Record ListViews" group that choose those colours.
#include "window/TfrmMain.h"

#include "controls/ProgramColours.h"
#include "controls/TmbColorPreview.h"
#include "controls/ReportList.h"
#include "window/RowPage.h"
#include "window/SamplePanel.h"

#include <QCheckBox>

namespace velmaro {

namespace {

constexpr int32_t kDefaultEvenRowColor = kCl3DLight; // the palette's alternate base

} // namespace

void TfrmMain::lvwBreedingCustomDraw()
{
    m_breeding->listCustomDraw();
}

void TfrmMain::lvwMedicalCustomDraw()
{
    m_medical->listCustomDraw();
}

std::optional<RowColours> TfrmMain::lvwBreedingCustomDrawItem(int position) const
{
    return m_breeding->listCustomDrawItem(position);
}

std::optional<RowColours> TfrmMain::lvwMedicalCustomDrawItem(int position) const
{
    return m_medical->listCustomDrawItem(position);
}

bool TfrmMain::gridLinesOn() const
{
    return chkPrefEnableGridLines->isChecked();
}

std::optional<RowColours> TfrmMain::rowColours(int position) const
{
    if (!chkPrefEnableRowColors->isChecked())
        return std::nullopt;
    // Rows are counted from 1 as the user sees them: the first row is an odd row.
    const bool evenRow = position % 2 == 1;
    const TmbColorPreview *swatch = evenRow ? mbPrefEvenRowColor : mbPrefOddRowColor;
    const SamplePanel *sample = evenRow ? pnlPrefEvenRowColor : pnlPrefOddRowColor;
    return RowColours{resolveProgramColour(swatch->color()), resolveProgramColour(sample->fontColor())};
}

void TfrmMain::cmdPrefOddRowColorClick()
{
    ChooseColour(mbPrefOddRowColor->color(), [this](int32_t colour) {
        mbPrefOddRowColor->setColor(colour);
        pnlPrefOddRowColor->setColor(colour);
    });
}

void TfrmMain::cmdPrefOddRowColorRightClick()
{
    ChooseColour(pnlPrefOddRowColor->fontColor(), [this](int32_t colour) { pnlPrefOddRowColor->setFontColor(colour); });
}

void TfrmMain::cmdPrefEvenRowColorClick()
{
    ChooseColour(mbPrefEvenRowColor->color(), [this](int32_t colour) {
        mbPrefEvenRowColor->setColor(colour);
        pnlPrefEvenRowColor->setColor(colour);
    });
}

void TfrmMain::cmdPrefEvenRowColorRightClick()
{
    ChooseColour(pnlPrefEvenRowColor->fontColor(), [this](int32_t colour) { pnlPrefEvenRowColor->setFontColor(colour); });
}

void TfrmMain::cmdPrefRowColorsResetClick()
{
    if (ask(m_dialogs, "Are you sure you want to reset the row colors to the default row colors?",
            "Reset to Default Row Colors: Yes or No.", kButtonYes | kButtonNo, kButtonNo) != kButtonYes)
        return;
    // Whether rows are coloured at all stays as the user set it.
    mbPrefOddRowColor->setColor(kClWindow);
    mbPrefEvenRowColor->setColor(kDefaultEvenRowColor);
    pnlPrefOddRowColor->setColor(mbPrefOddRowColor->color());
    pnlPrefEvenRowColor->setColor(mbPrefEvenRowColor->color());
    pnlPrefOddRowColor->setFontColor(kClWindowText);
    pnlPrefEvenRowColor->setFontColor(kClWindowText);
}

} // namespace velmaro
