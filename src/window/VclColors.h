// The program's 32-bit colour values on screen: system colours follow the desktop's palette, so a
// record that keeps "window colour" keeps it on every theme.
#pragma once

#include <QColor>
#include <cstdint>

namespace velmaro {

// The colour as drawn now; a system colour is looked up in the application's palette.
QColor qColorFromVcl(int32_t value);

} // namespace velmaro
