// The one door between commands and the user: every message box and every file, folder, colour
// and font dialog goes through UserDialogs. The program uses QtUserDialogs; tests script answers.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

namespace velmaro {

enum class MessageIcon { Error, Question, Information, Warning };

// Buttons are flags so a request can name several.
enum MessageButton : int {
    kButtonOk = 1,
    kButtonYes = 2,
    kButtonNo = 4,
    kButtonCancel = 8,
    kButtonRestore = 16, // "Restore"
    kButtonDiscard = 32, // "Discard"
};

struct MessageRequest {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::Error;
    int buttons = kButtonOk;
    MessageButton defaultButton = kButtonOk;
    // The window that asks, which the box is placed over and gives the focus back to; none for
    // the owner window.
    QWidget *parent = nullptr;
};

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;            // "Opening Dog Record - Velmaro"
    QString filter;           // as the program states it: "Dog Record Files (*.dg4)|*.dg4"
    QString defaultExtension; // ".dg4", or empty
    QString initialFolder;
    QString proposedName;     // file name or full path shown in the name box
    bool mustExist = false;   // open: the file must exist
    bool confirmOverwrite = false; // save: ask before replacing an existing file
    QWidget *parent = nullptr;     // the window that asks, as for a message
};

struct FolderDialogRequest {
    QString title;
    QString statusText;
    QString initialFolder;
    QWidget *parent = nullptr; // the window that asks, as for a message
};

// Colours are the program's 32-bit values (0x00BBGGRR); unset custom slots are empty.
using ColourSlots = std::array<std::optional<int32_t>, 16>;

struct ColourDialogRequest {
    int32_t initialColour = 0; // a plain colour; callers resolve system colours first
    ColourSlots customColours;
};

struct ColourDialogResult {
    int32_t colour = 0;
    ColourSlots customColours; // as the user left them
};

struct FontChoice {
    QString family;
    int pointSize = 8;
    int style = 0;        // bold 1, italic 2, underline 4, strike-out 8
    int32_t colour = 0;   // plain colour
    bool operator==(const FontChoice &other) const
    {
        return family == other.family && pointSize == other.pointSize && style == other.style && colour == other.colour;
    }
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // Shows a modal message and returns the button pressed (the default one when closed).
    virtual MessageButton message(const MessageRequest &request) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<QString> chooseFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(const FolderDialogRequest &request) = 0;
    virtual std::optional<ColourDialogResult> chooseColour(const ColourDialogRequest &request) = 0;
    virtual std::optional<FontChoice> chooseFont(const FontChoice &initial) = 0;
    // The window the messages and dialogs belong to, when no modal dialog of its own is open.
    // The main window names itself here before anything can ask the user.
    virtual void setOwnerWindow(QWidget * /*owner*/) {}
};

// A message with an OK button (an error unless told otherwise), and a question whose answer is
// returned; every page of the main window asks the user through these.
void showMessage(UserDialogs &dialogs, const QString &text, const QString &caption,
                 MessageIcon icon = MessageIcon::Error, int buttons = kButtonOk,
                 MessageButton defaultButton = kButtonOk);
MessageButton ask(UserDialogs &dialogs, const QString &text, const QString &caption, int buttons,
                  MessageButton defaultButton);

// Turns "Description (*.x)|*.x|Other (*.y)|*.y" into Qt's ";;"-separated name filters.
QString qtNameFilters(const QString &programFilter);

// Conversions between the program's colour values and Qt's.
QColor qColorFromPlain(int32_t colour);
int32_t plainFromQColor(const QColor &colour);

// The real dialogs, each over the window it belongs to: the open modal dialog that asks, else the
// window the request names, else the owner window.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget *owner = nullptr) : m_owner(owner) {}
    MessageButton message(const MessageRequest &request) override;
    std::optional<QString> chooseFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const FolderDialogRequest &request) override;
    std::optional<ColourDialogResult> chooseColour(const ColourDialogRequest &request) override;
    std::optional<FontChoice> chooseFont(const FontChoice &initial) override;
    void setOwnerWindow(QWidget *owner) override { m_owner = owner; }

private:
    QWidget *parentWindow(QWidget *asking = nullptr) const;

    QWidget *m_owner;
};

} // namespace velmaro
