// The colour swatch: a flat fill in its colour inside a thin shadow-coloured frame; children such
// as a sample panel lie on top of it.
#include "controls/TmbColorPreview.h"

#include "controls/ProgramColours.h"
#include "record/DogRecord.h"

#include <QEvent>
#include <QPainter>

namespace velmaro {

TmbColorPreview::TmbColorPreview(QWidget *parent) : QWidget(parent), m_color(velmaro::kClWindow)
{
}

void TmbColorPreview::setColor(int32_t color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged(color);
}

QColor TmbColorPreview::displayColor() const
{
    return velmaro::resolveProgramColour(m_color, palette());
}

void TmbColorPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), displayColor());
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TmbColorPreview::changeEvent(QEvent *event)
{
    // A system colour follows the palette, so a theme change shows at once.
    if (event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

} // namespace velmaro
