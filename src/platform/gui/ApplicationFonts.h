// Fonts the program brings to the font database itself. The window is laid out in Tahoma; many
// Linux systems have it only among Wine's fonts, in a folder fontconfig does not search.
#pragma once

#include <QString>

namespace velmaro {

inline constexpr const char *kWineFontsFolder = "/usr/share/wine/fonts/";

// Adds Tahoma from the folder to the application's fonts; returns how many files were taken. A
// missing folder or file is no error: the system's substitute is used then.
int registerTahomaFonts(const QString &folder = QString::fromLatin1(kWineFontsFolder));

} // namespace velmaro
