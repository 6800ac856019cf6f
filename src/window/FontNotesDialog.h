// The notes font dialog: scalable fonts, sizes 8 to 16, the four styles and a colour.
#pragma once

#include "window/UserDialogs.h"

#include <QDialog>

namespace velmaro {

class FontNotesDialog : public QDialog {
    Q_OBJECT
public:
    explicit FontNotesDialog(QWidget *parent = nullptr);
    // Shows the dialog modally; the confirmed choice, or nothing when cancelled.
    static std::optional<FontChoice> choose(QWidget *parent, const FontChoice &initial);
};

} // namespace velmaro
