// The colour swatch and the mapping of program colour values onto the screen.
#include "controls/ProgramColours.h"
#include "controls/TmbColorPreview.h"
#include "record/DogRecord.h"

#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace velmaro;

namespace {

// A palette whose roles are all different, so a wrong role cannot pass by chance.
QPalette distinctPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    palette.setColor(QPalette::Button, QColor(7, 8, 9));
    palette.setColor(QPalette::Highlight, QColor(10, 11, 12));
    palette.setColor(QPalette::Dark, QColor(13, 14, 15));
    palette.setColor(QPalette::Window, QColor(16, 17, 18));
    palette.setColor(QPalette::AlternateBase, QColor(19, 20, 21));
    return palette;
}

} // namespace

// Plain values are 0x00BBGGRR, with red in the low byte. For example, 0x123456 gives red 0x56,
// green 0x34 and blue 0x12, and 15658734 is 0xEEEEEE, so all three channels read 0xEE.
TEST(ProgramColoursTest, PlainValuesAreBlueGreenRed)
{
    const std::pair<int32_t, QColor> cases[] = {
        {0x000000, QColor(0, 0, 0)},          {0x0000FF, QColor(255, 0, 0)},
        {0xFF0000, QColor(0, 0, 255)},        {0x123456, QColor(0x56, 0x34, 0x12)},
        {15658734, QColor(0xEE, 0xEE, 0xEE)}, {kClWhite, QColor(255, 255, 255)},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(resolveProgramColour(value, distinctPalette()), expected) << value;
}

TEST(ProgramColoursTest, SystemColoursComeFromThePalette)
{
    const QPalette palette = distinctPalette();
    // Values with 0xFF in the top byte are not split into channels; each one is taken from the
    // given palette role.
    const std::pair<int32_t, QPalette::ColorRole> cases[] = {
        {kClWindow, QPalette::Base},                                 // clWindow
        {kClWindowText, QPalette::Text},                             // clWindowText
        {static_cast<int32_t>(0xFF00000Fu), QPalette::Button},       // clBtnFace
        {static_cast<int32_t>(0xFF00000Du), QPalette::Highlight},    // clHighlight
        {static_cast<int32_t>(0xFF000010u), QPalette::Dark},         // clBtnShadow
        {static_cast<int32_t>(0xFF000016u), QPalette::AlternateBase}, // cl3DLight, the even rows' default
    };
    for (const auto &[value, role] : cases)
        EXPECT_EQ(resolveProgramColour(value, palette), palette.color(role)) << value;
}

TEST(TmbColorPreviewTest, KeepsTheValueAsSetAndReportsChanges)
{
    TmbColorPreview swatch;
    QSignalSpy changed(&swatch, &TmbColorPreview::colorChanged);

    swatch.setColor(kClWindow);
    EXPECT_EQ(swatch.color(), kClWindow);
    swatch.setColor(15658734);
    swatch.setColor(15658734);
    EXPECT_EQ(swatch.color(), 15658734);
    // Three calls give only one signal. The first call sets the value the new swatch already
    // holds, and the repeated call changes nothing, so colorChanged fires only on a real change.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<int32_t>(), 15658734);
}

TEST(TmbColorPreviewTest, ShowsASystemColourAsThePaletteHasIt)
{
    TmbColorPreview swatch;
    swatch.resize(50, 25);
    swatch.setPalette(distinctPalette());
    swatch.setColor(kClWindow);
    // The swatch stores the system value and resolves it when asked, so a new palette recolours
    // the swatch without another setColor. The pixel (25, 12) is the centre of the 50 by 25
    // swatch.
    EXPECT_EQ(swatch.displayColor(), QColor(1, 2, 3));
    EXPECT_EQ(swatch.grab().toImage().pixelColor(25, 12), QColor(1, 2, 3));

    QPalette other = distinctPalette();
    other.setColor(QPalette::Base, QColor(200, 100, 50));
    swatch.setPalette(other);
    EXPECT_EQ(swatch.color(), kClWindow);
    EXPECT_EQ(swatch.grab().toImage().pixelColor(25, 12), QColor(200, 100, 50));

    swatch.setColor(0x0000FF);
    EXPECT_EQ(swatch.grab().toImage().pixelColor(25, 12), QColor(255, 0, 0));
}
