// Conversions of the stored colour values.
#include "settings/VclColor.h"

#include "platform/XmlFile.h"

namespace velmaro {

bool Rgb::operator==(const Rgb &other) const
{
    return red == other.red && green == other.green && blue == other.blue;
}

bool isSystemColor(int32_t value)
{
    // The sign bit alone decides: a system colour value such as 0xFF000005 is negative, and no
    // 0x00BBGGRR colour is.
    return value < 0;
}

int systemColorIndex(int32_t value)
{
    // Converting to unsigned first keeps the mask well defined for negative values; systemColor(8)
    // gives 8.
    return static_cast<int>(static_cast<uint32_t>(value) & 0xFFu);
}

int32_t colorFromRgb(Rgb rgb)
{
    return static_cast<int32_t>(uint32_t(rgb.red) | uint32_t(rgb.green) << 8 | uint32_t(rgb.blue) << 16);
}

Rgb rgbOfPlainColor(int32_t value)
{
    const auto bits = static_cast<uint32_t>(value);
    return Rgb{static_cast<uint8_t>(bits & 0xFFu), static_cast<uint8_t>((bits >> 8) & 0xFFu),
               static_cast<uint8_t>((bits >> 16) & 0xFFu)};
}

std::string colorToDecimal(int32_t value)
{
    return std::to_string(value);
}

bool colorFromDecimal(const std::string &text, int32_t &value)
{
    return parseInt32(text, value);
}

} // namespace velmaro
