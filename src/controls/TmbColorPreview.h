// The colour swatch of the Preferences page: shows one program colour and holds its value, so the
// preferences read back exactly what was set, system colours included.
#pragma once

#include <QWidget>
#include <cstdint>

namespace velmaro {

class TmbColorPreview : public QWidget {
    Q_OBJECT
public:
    explicit TmbColorPreview(QWidget *parent = nullptr);

    // The value as set: 0x00BBGGRR, or 0xFF0000nn for a system colour.
    int32_t color() const { return m_color; }
    void setColor(int32_t color);

    // What the swatch shows now for its value.
    QColor displayColor() const;

signals:
    void colorChanged(int32_t color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int32_t m_color;
};

} // namespace velmaro
