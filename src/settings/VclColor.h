// Colour values as the program stores them: 32-bit signed integers, 0x00BBGGRR for an RGB colour
// and 0xFF0000nn for system colour nn, written as decimal text.
#pragma once

#include "record/DogRecord.h"

#include <cstdint>
#include <string>

namespace velmaro {

// Indices of the system colours the program uses (the low byte of a system colour value).
inline constexpr int kSysColorWindow = 5;
inline constexpr int kSysColorWindowText = 8;
inline constexpr int kSysColorHighlight = 13;
inline constexpr int kSysColorBtnFace = 15;
inline constexpr int kSysColorBtnShadow = 16;
inline constexpr int kSysColor3DLight = 22;

inline constexpr int32_t systemColor(int index)
{
    return static_cast<int32_t>(0xFF000000u | (static_cast<uint32_t>(index) & 0xFFu));
}

inline constexpr int32_t kClBtnFace = systemColor(kSysColorBtnFace);     // -16777201
inline constexpr int32_t kClHighlight = systemColor(kSysColorHighlight); // -16777203
inline constexpr int32_t kClBtnShadow = systemColor(kSysColorBtnShadow); // -16777200
// The light shade beside the background: the even rows of a list, the palette's alternate base.
inline constexpr int32_t kCl3DLight = systemColor(kSysColor3DLight);   // -16777194
static_assert(kClWindow == systemColor(kSysColorWindow) && kClWindowText == systemColor(kSysColorWindowText));

// The system colours by name, for whoever maps them onto the platform's palette.
struct SystemColorName {
    int index;
    const char *name;
};
inline constexpr SystemColorName kSystemColorNames[] = {
    {kSysColorWindow, "clWindow"},       {kSysColorWindowText, "clWindowText"},
    {kSysColorHighlight, "clHighlight"}, {kSysColorBtnFace, "clBtnFace"},
    {kSysColorBtnShadow, "clBtnShadow"}, {kSysColor3DLight, "cl3DLight"},
};

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    bool operator==(const Rgb &other) const;
    bool operator!=(const Rgb &other) const { return !(*this == other); }
};

// As the original framework decides it: the sign bit marks a system colour, its low byte the index.
bool isSystemColor(int32_t value);
int systemColorIndex(int32_t value);

int32_t colorFromRgb(Rgb rgb);
// The RGB of a plain colour (value must not be a system colour); the high byte is ignored.
Rgb rgbOfPlainColor(int32_t value);

std::string colorToDecimal(int32_t value);
// Strict decimal text of a signed 32-bit value; false (value untouched) for anything else.
bool colorFromDecimal(const std::string &text, int32_t &value);

} // namespace velmaro
