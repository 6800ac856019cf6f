// Opening a file or a web address with the program the desktop associates with it. Commands take
// the opener as a value, so tests can record what would have been opened without launching it.
#pragma once

#include <QString>
#include <functional>

namespace velmaro {

// Returns false when the desktop could not take the request.
using ShellOpener = std::function<bool(const QString &fileOrAddress)>;

ShellOpener desktopShellOpener();

} // namespace velmaro
