// The notes font dialog: scalable fonts, sizes 8 to 16, the four styles and a colour.
#pragma once

#include "controls/UserDialogs.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;

namespace velmaro {

class FontNotesDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinFontSize = 8;
    static constexpr int kMaxFontSize = 16;

    explicit FontNotesDialog(QWidget *parent = nullptr);

    // Shows the dialog modally; the confirmed choice, or nothing when cancelled.
    static std::optional<FontChoice> choose(QWidget *parent, const FontChoice &initial);

    // Puts a choice into the controls; a size outside 8..16 is brought to the nearest end.
    void setChoice(const FontChoice &choice);
    // What the controls hold now.
    FontChoice choice() const;

private:
    void updateSample();
    void selectColour(int32_t colour);

    QComboBox *m_family = nullptr;
    QSpinBox *m_size = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_strikeOut = nullptr;
    QComboBox *m_colour = nullptr;
    QLabel *m_sample = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
};

} // namespace velmaro
