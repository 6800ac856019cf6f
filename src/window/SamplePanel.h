// The "Text" sample inside a row-colour swatch: it shows a row's text colour on the row's
// background and holds both as the program's colour values.
#pragma once

#include <QLabel>
#include <cstdint>

namespace velmaro {

class SamplePanel : public QLabel {
    Q_OBJECT
public:
    explicit SamplePanel(QWidget *parent = nullptr);

    int32_t color() const { return m_color; }
    void setColor(int32_t colour);
    int32_t fontColor() const { return m_fontColor; }
    void setFontColor(int32_t colour);

private:
    void applyColours();

    int32_t m_color;
    int32_t m_fontColor;
};

} // namespace velmaro
