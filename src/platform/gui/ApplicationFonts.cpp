#include "platform/gui/ApplicationFonts.h"

#include <QDir>
#include <QFontDatabase>

namespace velmaro {

namespace {

// Wine's bold face (tahomabd.ttf) has the spacing of a bold font but the strokes of the regular
// one, so headings drawn with it look like letter-spaced regular text. Without it Qt draws bold
// Tahoma by thickening the regular face, which looks as a bold heading should.
const char *const kFaces[] = {"tahoma.ttf"};

} // namespace

int registerTahomaFonts(const QString &folder)
{
    const QDir fonts(folder);
    int registered = 0;
    for (const char *face : kFaces) {
        if (fonts.exists(face) && QFontDatabase::addApplicationFont(fonts.filePath(face)) >= 0)
            ++registered;
    }
    return registered;
}

} // namespace velmaro
