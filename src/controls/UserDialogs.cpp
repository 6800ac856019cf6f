// The real message boxes and dialogs behind UserDialogs.
#include "controls/UserDialogs.h"

#include "controls/FontNotesDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace velmaro {

// Fills a request with no parent window, so QtUserDialogs places the box over the open modal
// dialog, else the owner window; the pressed button is not returned.
void showMessage(UserDialogs &dialogs, const QString &text, const QString &caption, MessageIcon icon, int buttons,
                 MessageButton defaultButton)
{
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    dialogs.message(request);
}

// Always shows the Question icon and returns the button the user pressed, or the default button
// when the box closes without a match.
MessageButton ask(UserDialogs &dialogs, const QString &text, const QString &caption, int buttons,
                  MessageButton defaultButton)
{
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = MessageIcon::Question;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return dialogs.message(request);
}

QString qtNameFilters(const QString &programFilter)
{
    const QStringList parts = programFilter.split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i];
        const QString patterns = parts[i + 1];
        // Qt reads the patterns from the parentheses; add them when the description lacks them.
        filters << (description.contains('(') ? description : description + " (" + QString(patterns).replace(';', ' ') + ")");
    }
    return filters.join(";;");
}

// The low byte is red, the next green and the third blue; the top byte is ignored. For example,
// 0x0080FF20 gives red 0x20, green 0xFF and blue 0x80.
QColor qColorFromPlain(int32_t colour)
{
    const auto value = static_cast<uint32_t>(colour);
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

// This is the inverse of qColorFromPlain. Alpha is dropped and the top byte is always zero.
int32_t plainFromQColor(const QColor &colour)
{
    return static_cast<int32_t>(uint32_t(colour.red()) | (uint32_t(colour.green()) << 8) | (uint32_t(colour.blue()) << 16));
}

// Walks up from the modal dialog through its parents. If the asking widget's window is the modal
// dialog or one of its ancestors, the modal dialog is used; otherwise the asking window is. With
// no asking widget, the result may be null when there is no modal dialog and no owner.
QWidget *QtUserDialogs::parentWindow(QWidget *asking) const
{
    // A modal dialog that is open (the converter, the About box) is the one asking, unless the
    // request comes from a window of its own (the kennel) that the dialog does not belong to.
    QWidget *modal = QApplication::activeModalWidget();
    if (!asking)
        return modal ? modal : m_owner;
    QWidget *window = asking->window();
    for (QWidget *w = modal; w; w = w->parentWidget())
        if (w == window)
            return modal;
    return window;
}

MessageButton QtUserDialogs::message(const MessageRequest &request)
{
    QMessageBox box(parentWindow(request.parent));
    box.setWindowTitle(request.caption);
    // Turns CR LF line ends into LF, so the box shows no stray carriage returns.
    box.setText(QString(request.text).replace("\r\n", "\n"));
    switch (request.icon) {
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    }
    // The buttons in the order the platform's message boxes place them; the two of the restore
    // question carry their own words.
    const struct {
        MessageButton ours;
        QMessageBox::StandardButton standard;
        const char *caption;
        QMessageBox::ButtonRole role;
    } kButtons[] = {
        {kButtonYes, QMessageBox::Yes, nullptr, QMessageBox::YesRole},
        {kButtonNo, QMessageBox::No, nullptr, QMessageBox::NoRole},
        {kButtonOk, QMessageBox::Ok, nullptr, QMessageBox::AcceptRole},
        {kButtonCancel, QMessageBox::Cancel, nullptr, QMessageBox::RejectRole},
        {kButtonRestore, QMessageBox::NoButton, "Restore", QMessageBox::AcceptRole},
        {kButtonDiscard, QMessageBox::NoButton, "Discard", QMessageBox::DestructiveRole},
    };
    // Buttons are added in the table's order, whatever the order of the flags in the request.
    std::vector<std::pair<MessageButton, QAbstractButton *>> shown;
    for (const auto &button : kButtons) {
        if (!(request.buttons & button.ours))
            continue;
        // Restore and Discard have no standard button, so they are added by caption with the role
        // that positions them.
        QAbstractButton *added = button.caption ? box.addButton(button.caption, button.role)
                                                : box.addButton(button.standard);
        shown.emplace_back(button.ours, added);
    }
    // Closing the box by its title bar answers with the default button.
    for (const auto &[ours, button] : shown) {
        // If the default button is not among the requested ones, the box gets no default or escape
        // button.
        if (ours == request.defaultButton) {
            box.setDefaultButton(qobject_cast<QPushButton *>(button));
            box.setEscapeButton(button);
        }
    }
    box.exec();
    for (const auto &[ours, button] : shown)
        if (box.clickedButton() == button)
            return ours;
    // Reached when the clicked button matches none of those shown.
    return request.defaultButton;
}

std::optional<QString> QtUserDialogs::chooseFile(const FileDialogRequest &request)
{
    QFileDialog dialog(parentWindow(request.parent), request.title, request.initialFolder);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving, or opening without mustExist, accepts names of files that do not exist yet.
    dialog.setFileMode(save || !request.mustExist ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(qtNameFilters(request.filter));
    // Qt's suffix takes no dot, so ".dg4" becomes "dg4".
    if (!request.defaultExtension.isEmpty())
        dialog.setDefaultSuffix(request.defaultExtension.startsWith('.') ? request.defaultExtension.mid(1)
                                                                         : request.defaultExtension);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.proposedName.isEmpty())
        dialog.selectFile(request.proposedName);
    // Cancelling or an empty selection gives nothing; otherwise only the first selected path is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> QtUserDialogs::chooseFolder(const FolderDialogRequest &request)
{
    QFileDialog dialog(parentWindow(request.parent), request.title, request.initialFolder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // The status text becomes the label of the look-in box.
    dialog.setLabelText(QFileDialog::LookIn, request.statusText);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<ColourDialogResult> QtUserDialogs::chooseColour(const ColourDialogRequest &request)
{
    // Qt keeps custom colours for the whole application: prepare them, and read back only the
    // slots the user changed, so an unset slot stays unset.
    std::array<QColor, 16> prepared;
    for (int i = 0; i < 16; ++i) {
        // An unset slot is shown as white. It is remembered in prepared, so that the comparison
        // below can tell it apart from a changed slot.
        prepared[i] = request.customColours[i] ? qColorFromPlain(*request.customColours[i]) : QColor(Qt::white);
        QColorDialog::setCustomColor(i, prepared[i]);
    }
    // No asking window is passed, so the dialog sits over the modal dialog or the owner.
    QColorDialog dialog(qColorFromPlain(request.initialColour), parentWindow());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    ColourDialogResult result;
    result.colour = plainFromQColor(dialog.selectedColor());
    for (int i = 0; i < 16; ++i) {
        const QColor now = QColorDialog::customColor(i);
        // A slot left equal to its prepared colour returns the request's value unchanged, unset
        // included; only a changed slot returns a new plain value.
        result.customColours[i] = now == prepared[i] ? request.customColours[i] : std::optional(plainFromQColor(now));
    }
    return result;
}

std::optional<FontChoice> QtUserDialogs::chooseFont(const FontChoice &initial)
{
    // Placed like the colour dialog, over the modal dialog or the owner window.
    return FontNotesDialog::choose(parentWindow(), initial);
}

} // namespace velmaro
