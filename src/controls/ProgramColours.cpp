// System colours of the stored values mapped onto the palette roles that play the same part.
#include "controls/ProgramColours.h"

#include "settings/VclColor.h"
#include "controls/UserDialogs.h"

#include <QApplication>

namespace velmaro {

QColor resolveProgramColour(int32_t colour)
{
    return resolveProgramColour(colour, QApplication::palette());
}

QColor resolveProgramColour(int32_t colour, const QPalette &palette)
{
    if (!isSystemColor(colour))
        return qColorFromPlain(colour);
    switch (systemColorIndex(colour)) {
    case kSysColorWindow: return palette.color(QPalette::Base);
    case kSysColorWindowText: return palette.color(QPalette::Text);
    case kSysColorBtnFace: return palette.color(QPalette::Button);
    case kSysColorHighlight: return palette.color(QPalette::Highlight);
    case kSysColorBtnShadow: return palette.color(QPalette::Dark);
    case kSysColor3DLight: return palette.color(QPalette::AlternateBase);
    default:
        // The program never stores other system colours; a hand-edited file may, and then the
        // value reads as ordinary text on its background rather than as an invisible colour.
        return palette.color(QPalette::Text);
    }
}

} // namespace velmaro
