// The program's stored colour values shown on screen: a plain colour is 0x00BBGGRR, a system
// colour 0xFF0000nn takes its look from the palette, so it follows the user's theme.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace velmaro {

// The colour a program colour value stands for now, with system colours taken from the palette
// (the application's palette when none is given).
QColor resolveProgramColour(int32_t colour);
QColor resolveProgramColour(int32_t colour, const QPalette &palette);

} // namespace velmaro
