// Utbitbtnnew: drawing and mouse handling of the program's push button.
#include "controls/TBitBtnNew.h"

#include "controls/ProgramColours.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velmaro {

namespace {
constexpr int kGlyphSpacing = 4;
}

TBitBtnNew::TBitBtnNew(QWidget *parent) : TBitBtnNew(QString(), parent) {}

TBitBtnNew::TBitBtnNew(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    // The right button belongs to RightClick alone: no context menu here or in a parent.
    setContextMenuPolicy(Qt::PreventContextMenu);
    setAttribute(Qt::WA_Hover, true);
    setIconSize(QSize(16, 16));
}

int32_t TBitBtnNew::currentFill() const
{
    if (isDown() || m_heldDown)
        return m_heldDown ? m_downColor : m_pressColor;
    if (isHovered())
        return m_onMouseColor;
    return m_color;
}

QPalette::ColorRole TBitBtnNew::captionRole() const
{
    return currentFill() == velmaro::kClHighlight ? QPalette::HighlightedText : QPalette::ButtonText;
}

void TBitBtnNew::paintEvent(QPaintEvent *)
{
    const auto colourOf = [this](int32_t value) { return velmaro::resolveProgramColour(value, palette()); };
    QPainter painter(this);
    const bool pressed = isDown();
    const QRect client = rect();
    QRect area = client;

    painter.setPen(QPen(colourOf(velmaro::kClBtnShadow), 1));
    painter.setBrush(colourOf(currentFill()));
    painter.drawRect(client.adjusted(0, 0, -1, -1));
    if (pressed || m_heldDown || isHovered())
        area.adjust(1, 1, -1, -1);
    if (isActiveButton())
        area = client.adjusted(1, 1, -1, -1);
    if (pressed)
        area.translate(1, 1);

    // Glyph and caption are centred together, the glyph left of the caption.
    painter.setFont(font());
    const QString caption = text();
    const QFontMetrics metrics(font());
    const int textFlags = Qt::TextShowMnemonic | Qt::AlignVCenter | Qt::AlignLeft;
    const int textWidth = caption.isEmpty() ? 0 : metrics.boundingRect(QRect(), textFlags, caption).width();
    const bool hasGlyph = !icon().isNull();
    const QSize glyphSize = hasGlyph ? iconSize() : QSize(0, 0);
    const int spacing = hasGlyph && textWidth > 0 ? kGlyphSpacing : 0;
    const int contentWidth = glyphSize.width() + spacing + textWidth;
    int x = area.left() + (area.width() - contentWidth) / 2;

    if (hasGlyph) {
        const QIcon::Mode mode = isEnabled() ? (pressed ? QIcon::Active : QIcon::Normal) : QIcon::Disabled;
        const QPixmap glyph = icon().pixmap(glyphSize, devicePixelRatioF(), mode);
        painter.drawPixmap(QRect(QPoint(x, area.top() + (area.height() - glyphSize.height()) / 2), glyphSize), glyph);
        x += glyphSize.width() + spacing;
    }
    if (textWidth > 0) {
        const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
        painter.setPen(palette().color(group, captionRole()));
        painter.drawText(QRect(x, area.top(), textWidth + 1, area.height()), textFlags, caption);
    }

    if (isActiveButton() && hasFocus()) {
        QPen dotted(palette().color(QPalette::ButtonText), 1, Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(client.adjusted(2, 2, -3, -3));
    }
}

void TBitBtnNew::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    repaint();
    QPushButton::enterEvent(event);
}

void TBitBtnNew::leaveEvent(QEvent *event)
{
    m_hover = false;
    repaint();
    QPushButton::leaveEvent(event);
}

void TBitBtnNew::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        // Raised on the press; the press goes no further, so the button never looks pressed.
        event->accept();
        emit RightClick(this);
        return;
    }
    QPushButton::mousePressEvent(event);
}

void TBitBtnNew::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QPushButton::mouseReleaseEvent(event);
}

void TBitBtnNew::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Two quick clicks are two clicks: the second press counts like the first.
    mousePressEvent(event);
}

void TBitBtnNew::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter presses a focused button, as Space does, in a window as in a dialog.
        event->accept();
        if (!event->isAutoRepeat())
            click();
        return;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier))) {
        // The keyboard's way to the second command.
        event->accept();
        if (!event->isAutoRepeat())
            emit RightClick(this);
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace velmaro
