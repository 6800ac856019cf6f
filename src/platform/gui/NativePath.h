// Paths between the window's QString and the bytes the file functions take. A file name on Linux
// is any bytes, and one from an old archive may be Latin-1 ("Zo\xEB.dg4"); Qt's own conversion
// turns such bytes into U+FFFD and the name can then be neither opened nor saved. Here a byte that
// is not part of valid UTF-8 is carried in the QString as the lone code unit U+DC00 + byte and
// given back as the same byte, so every path survives the trip both ways.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace velmaro {

QString pathFromNative(std::string_view bytes);
std::string nativePath(const QString &path);

} // namespace velmaro
