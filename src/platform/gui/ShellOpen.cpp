/*
 * Opens the target with the desktop's handler: a target containing "://" opens as a URL, anything
 * else as a local file path.
 */
#include "platform/gui/ShellOpen.h"

#include <QDesktopServices>
#include <QUrl>

namespace velmaro {

ShellOpener desktopShellOpener()
{
    return [](const QString &target) {
        const bool isAddress = target.contains(QStringLiteral("://"));
        return QDesktopServices::openUrl(isAddress ? QUrl(target) : QUrl::fromLocalFile(target));
    };
}

} // namespace velmaro
