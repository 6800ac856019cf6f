// System colours map onto the nearest role of Qt's palette; the few the palette lacks take the
// classic Windows values, which is what the stored numbers meant when they were written.
#include "window/VclColors.h"

#include "settings/VclColor.h"

#include <QApplication>
#include <QPalette>

namespace velmaro {

namespace {

// Gives the fixed colour for a system colour index that has no palette role here; an index below 0
// or past the table's 31 entries yields black.
QColor classicSystemColour(int index)
{
    // The table is indexed directly by system colour index, so the order of its entries must stay
    // as is; the trailing comments give the indices of each row.
    static const QRgb kClassic[] = {
        qRgb(212, 208, 200), qRgb(58, 110, 165), qRgb(10, 36, 106),   qRgb(128, 128, 128), // 0-3
        qRgb(212, 208, 200), qRgb(255, 255, 255), qRgb(0, 0, 0),     qRgb(0, 0, 0),       // 4-7
        qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(212, 208, 200), qRgb(212, 208, 200), // 8-11
        qRgb(128, 128, 128), qRgb(10, 36, 106),  qRgb(255, 255, 255), qRgb(212, 208, 200), // 12-15
        qRgb(128, 128, 128), qRgb(128, 128, 128), qRgb(0, 0, 0),     qRgb(212, 208, 200), // 16-19
        qRgb(255, 255, 255), qRgb(64, 64, 64),   qRgb(212, 208, 200), qRgb(0, 0, 0),       // 20-23
        qRgb(255, 255, 225), qRgb(181, 181, 181), qRgb(0, 0, 128),    qRgb(166, 202, 240), // 24-27
        qRgb(192, 192, 192), qRgb(49, 106, 197), qRgb(236, 233, 216),                      // 28-30
    };
    if (index >= 0 && index < int(std::size(kClassic)))
        return QColor(kClassic[index]);
    return QColor(Qt::black);
}

} // namespace

QColor qColorFromVcl(int32_t value)
{
    // A plain colour takes its channels straight from the value, with no palette lookup.
    if (!isSystemColor(value)) {
        const Rgb rgb = rgbOfPlainColor(value);
        return QColor(rgb.red, rgb.green, rgb.blue);
    }
    // The palette is read on each call, so a theme change shows on the next draw.
    const QPalette palette = QApplication::palette();
    switch (systemColorIndex(value)) {
    case kSysColorWindow: return palette.color(QPalette::Base);
    case kSysColorWindowText: return palette.color(QPalette::Text);
    case kSysColorHighlight: return palette.color(QPalette::Highlight);
    case 14: return palette.color(QPalette::HighlightedText);
    case kSysColorBtnFace: return palette.color(QPalette::Button);
    case kSysColorBtnShadow: return palette.color(QPalette::Dark);
    case 18: return palette.color(QPalette::ButtonText);
    case 20: return palette.color(QPalette::Light);
    // Every other index, whether or not the palette has a matching role, is looked up in the fixed
    // table.
    default: return classicSystemColour(systemColorIndex(value));
    }
}

} // namespace velmaro
