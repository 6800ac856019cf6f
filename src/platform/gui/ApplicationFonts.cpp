#include "platform/gui/ApplicationFonts.h"

#include <QDir>
#include <QFontDatabase>

namespace velmaro {

int registerTahomaFonts(const QString &folder)
{
    const QDir fonts(folder);
    int registered = 0;
    // Both faces matter: the headings are bold, and a synthesized bold is wider than the real one.
    for (const QString &file : fonts.entryList({"tahoma*.ttf"}, QDir::Files, QDir::Name)) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(file)) >= 0)
            ++registered;
    }
    return registered;
}

} // namespace velmaro
