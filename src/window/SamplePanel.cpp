/*
 * Shows the word "Text" centred on a background. Each setter stores a program colour value and
 * reapplies both colours to the palette through resolveProgramColour.
 */
#include "window/SamplePanel.h"

#include "controls/ProgramColours.h"
#include "record/DogRecord.h"

namespace velmaro {

SamplePanel::SamplePanel(QWidget *parent) : QLabel(QStringLiteral("Text"), parent), m_color(kClWindow), m_fontColor(kClWindowText)
{
    setAlignment(Qt::AlignCenter);
    // Without this, the palette's Window colour would not be painted behind the text.
    setAutoFillBackground(true);
    applyColours();
}

void SamplePanel::setColor(int32_t colour)
{
    m_color = colour;
    applyColours();
}

void SamplePanel::setFontColor(int32_t colour)
{
    m_fontColor = colour;
    applyColours();
}

void SamplePanel::applyColours()
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, resolveProgramColour(m_color));
    colours.setColor(QPalette::WindowText, resolveProgramColour(m_fontColor));
    setPalette(colours);
}

} // namespace velmaro
