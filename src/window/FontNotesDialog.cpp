#include "window/FontNotesDialog.h"

namespace velmaro {

FontNotesDialog::FontNotesDialog(QWidget *parent) : QDialog(parent) {}

std::optional<FontChoice> FontNotesDialog::choose(QWidget *, const FontChoice &)
{
    return std::nullopt;
}

} // namespace velmaro
