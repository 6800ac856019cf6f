// Utbitbtnnew: the program's push button. It draws itself flat in colours of its own, fills with
// OnMouseColor while the mouse is over it, and reports a press of the right mouse button as
// RightClick, so one button can carry a second command (a reset, a text colour). From the keyboard,
// Space or Enter presses it and Shift+F10 or the Menu key raises RightClick.
#pragma once

#include "settings/VclColor.h"

#include <QPushButton>
#include <cstdint>

namespace velmaro {

class TBitBtnNew : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int Color READ color WRITE setColor)
    Q_PROPERTY(int OnMouseColor READ onMouseColor WRITE setOnMouseColor)
    Q_PROPERTY(int PressColor READ pressColor WRITE setPressColor)
    Q_PROPERTY(bool Down READ heldDown WRITE setHeldDown)
    Q_PROPERTY(int DownColor READ downColor WRITE setDownColor)

public:
    static constexpr int32_t kClSilver = 0xC0C0C0;
    static constexpr int32_t kClSkyBlue = 0xF0CAA6;

    explicit TBitBtnNew(QWidget *parent = nullptr);
    TBitBtnNew(const QString &caption, QWidget *parent = nullptr);

    // Colours are the program's 32-bit values. Setting one does not repaint: it shows at the next
    // paint, as callers that set several at once expect.
    int32_t color() const { return m_color; }
    void setColor(int32_t value) { m_color = value; }
    int32_t onMouseColor() const { return m_onMouseColor; }
    void setOnMouseColor(int32_t value) { m_onMouseColor = value; }
    int32_t pressColor() const { return m_pressColor; }
    void setPressColor(int32_t value) { m_pressColor = value; }
    int32_t downColor() const { return m_downColor; }
    void setDownColor(int32_t value) { m_downColor = value; }
    // Held down by the program (not the mouse): QAbstractButton's own "down" is the pressed state.
    bool heldDown() const { return m_heldDown; }
    void setHeldDown(bool value) { m_heldDown = value; }

    // A disabled button does not answer the mouse, hovering included.
    bool isHovered() const { return m_hover && isEnabled(); }
    // The fill the next paint uses for the button's present state.
    int32_t currentFill() const;
    // The palette role of the caption: the highlighted-text colour on the highlight fill (as on
    // hover in the About box), so it stays readable in light and dark themes alike.
    QPalette::ColorRole captionRole() const;

signals:
    // A press of the right mouse button over the button; no click follows it.
    void RightClick(TBitBtnNew *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool isActiveButton() const { return hasFocus() || isDefault(); }

    int32_t m_color = velmaro::kClBtnFace;
    int32_t m_onMouseColor = kClSilver;
    int32_t m_pressColor = kClSkyBlue;
    int32_t m_downColor = kClSkyBlue;
    bool m_heldDown = false;
    bool m_hover = false;
};

} // namespace velmaro
