// Colour values: system colours, the blue-green-red byte order and the decimal text of the files.
#include "settings/VclColor.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace velmaro;

TEST(VclColor, SystemColours)
{
    // Each case is checked three ways: the value is recognised as a system colour, maps to its
    // index, and is rebuilt from that index.
    const struct {
        int32_t value;
        int index;
    } cases[] = {
        {kClWindow, 5}, {kClWindowText, 8}, {kClHighlight, 13}, {kClBtnFace, 15}, {kClBtnShadow, 16},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_TRUE(isSystemColor(c.value));
        EXPECT_EQ(systemColorIndex(c.value), c.index);
        EXPECT_EQ(systemColor(c.index), c.value);
    }
    // A fixed literal, so an error shared by the constant and the functions could not pass the
    // round trips above.
    EXPECT_EQ(kClBtnFace, -16777201);
    // White and zero are ordinary colours and must not count as system ones.
    EXPECT_FALSE(isSystemColor(kClWhite));
    EXPECT_FALSE(isSystemColor(0));
}

TEST(VclColor, RgbIsStoredBlueGreenRed)
{
    // Red goes to the low byte and blue to the high one: {0x11,0x22,0x33} gives 0x332211, and 238
    // in each channel gives 0xEEEEEE, which is 15658734.
    EXPECT_EQ(colorFromRgb({0x11, 0x22, 0x33}), 0x332211);
    EXPECT_EQ(colorFromRgb({238, 238, 238}), 15658734);
    EXPECT_EQ(rgbOfPlainColor(0x332211), (Rgb{0x11, 0x22, 0x33}));
    EXPECT_EQ(rgbOfPlainColor(kClWhite), (Rgb{255, 255, 255}));
    for (const Rgb rgb : {Rgb{0, 0, 0}, Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{1, 2, 3}})
        EXPECT_EQ(rgbOfPlainColor(colorFromRgb(rgb)), rgb);
}

TEST(VclColor, DecimalText)
{
    EXPECT_EQ(colorToDecimal(kClWindow), "-16777211");
    EXPECT_EQ(colorToDecimal(15658734), "15658734");

    const struct {
        const char *text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"-16777208", true, kClWindowText},
        {"0", true, 0},
        {"+255", true, 255},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"12a", false, 0},
        {" 1", false, 0},
        {"0xFF", false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // 77 marks untouched output: a failed parse must leave the value as it was.
        int32_t value = 77;
        EXPECT_EQ(colorFromDecimal(c.text, value), c.ok);
        EXPECT_EQ(value, c.ok ? c.value : 77);
    }
}
