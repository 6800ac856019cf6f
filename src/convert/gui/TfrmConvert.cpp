// The converter dialog: two choosers, the Convert command with its checks and messages, and
// emptying on close.
#include "convert/gui/TfrmConvert.h"

#include "convert/ConvertV3Record.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "controls/UserDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace velmaro {

namespace {

// Shows a message whose only button, and its default, is OK; the answer is never read, so every
// call here only informs.
void tell(UserDialogs &dialogs, const char *text, const char *caption, MessageIcon icon)
{
    dialogs.message(MessageRequest{text, caption, icon, kButtonOk, kButtonOk});
}

} // namespace

// Every control is given this dialog as parent, so Qt deletes them with it; dialogs is held by
// reference and must outlive the dialog.
TfrmConvert::TfrmConvert(QString dialogFolder, UserDialogs &dialogs, OpenRecord openRecord, QWidget *parent)
    : QDialog(parent), m_dialogFolder(std::move(dialogFolder)), m_dialogs(dialogs),
      m_openRecord(std::move(openRecord))
{
    setObjectName("frmConvert");
    setWindowTitle(kConvertCaption);
    setFont(QFont("Tahoma", 8));
    // The controls below sit at fixed pixel positions inside this size, so moving or widening one
    // means checking its neighbours by hand.
    setFixedSize(467, 176);
    setModal(true);

    m_sourceLabel = new QLabel("Specify Old v3 Dog Record Filename:", this);
    m_sourceLabel->setObjectName("lblSource");
    m_sourceLabel->move(8, 8);
    m_source = new QLineEdit(this);
    m_source->setObjectName("txtSource");
    // The paths can only come from the choosers or setSource, never from typing.
    m_source->setReadOnly(true);
    m_source->setGeometry(8, 27, 451, 21);
    m_sourceLabel->setBuddy(m_source);
    m_chooseSource = new QPushButton("Choose...", this);
    m_chooseSource->setObjectName("cmdSource");
    m_chooseSource->setGeometry(378, 54, 81, 25);

    m_destinationLabel = new QLabel("Specify New v4 Dog Record Filename:", this);
    m_destinationLabel->setObjectName("lblDestination");
    m_destinationLabel->move(8, 66);
    m_destination = new QLineEdit(this);
    m_destination->setObjectName("txtDestination");
    m_destination->setReadOnly(true);
    m_destination->setGeometry(8, 85, 451, 21);
    m_destinationLabel->setBuddy(m_destination);
    m_chooseDestination = new QPushButton("Choose...", this);
    m_chooseDestination->setObjectName("cmdDestination");
    m_chooseDestination->setGeometry(378, 112, 81, 25);

    m_openAfterConverting = new QCheckBox("Open new v4 dog record once converted?", this);
    m_openAfterConverting->setObjectName("chkOpenAfterConverting");
    // The place is fixed; the width grows where a substitute for Tahoma needs more room, so the
    // question is never cut off.
    m_openAfterConverting->setGeometry(8, 116, std::max(233, m_openAfterConverting->sizeHint().width()), 17);
    m_openAfterConverting->setChecked(true);

    // The ampersand makes Alt+C press Convert.
    m_convert = new QPushButton("&Convert", this);
    m_convert->setObjectName("cmdConvert");
    m_convert->setGeometry(8, 143, 81, 25);
    m_cancel = new QPushButton("Cancel", this);
    m_cancel->setObjectName("cmdCancel");
    m_cancel->setGeometry(378, 143, 81, 25);

    // Tab moves top to bottom, as the controls are laid out, ending on Cancel.
    setTabOrder(m_source, m_chooseSource);
    setTabOrder(m_chooseSource, m_destination);
    setTabOrder(m_destination, m_chooseDestination);
    setTabOrder(m_chooseDestination, m_openAfterConverting);
    setTabOrder(m_openAfterConverting, m_convert);
    setTabOrder(m_convert, m_cancel);

    connect(m_chooseSource, &QPushButton::clicked, this, &TfrmConvert::cmdSourceClick);
    connect(m_chooseDestination, &QPushButton::clicked, this, &TfrmConvert::cmdDestinationClick);
    connect(m_convert, &QPushButton::clicked, this, &TfrmConvert::cmdConvertClick);
    connect(m_cancel, &QPushButton::clicked, this, &TfrmConvert::cmdCancelClick);
}

void TfrmConvert::showEvent(QShowEvent *event)
{
    // Centres the window on its screen's free area: with that centre at (960,520), the frame's
    // centre at (300,200) and pos() at (250,110), the dialog moves to (910,430); without a screen
    // it stays where it is.
    if (QScreen *shown = screen())
        move(shown->availableGeometry().center() - frameGeometry().center() + pos());
    QDialog::showEvent(event);
}

void TfrmConvert::setSource(const QString &path)
{
    m_source->setText(path);
}

void TfrmConvert::cmdSourceClick()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = kConvertSourceTitle;
    request.filter = kConvertSourceFilter;
    request.initialFolder = m_dialogFolder;
    request.proposedName = m_source->text();
    // A name that does not exist is let through here; existence is checked only when Convert is
    // pressed.
    request.mustExist = false;
    if (const std::optional<QString> chosen = m_dialogs.chooseFile(request))
        m_source->setText(*chosen);
}

void TfrmConvert::cmdDestinationClick()
{
    // With no destination yet, the source's file name is proposed as a ".dg4" file.
    QString proposed = m_destination->text();
    // A destination already chosen is kept as the proposal even when the source has changed since.
    if (proposed.isEmpty() && !m_source->text().isEmpty())
        proposed = pathFromNative(
            changeFileExtension(fileNamePart(nativePath(m_source->text())), kConvertDestinationExtension));

    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = kConvertDestinationTitle;
    request.filter = kConvertDestinationFilter;
    request.defaultExtension = kConvertDestinationExtension;
    request.initialFolder = m_dialogFolder;
    request.proposedName = proposed;
    // The user is asked before an existing file is replaced, so the converter can write without
    // asking again.
    request.confirmOverwrite = true;
    if (const std::optional<QString> chosen = m_dialogs.chooseFile(request))
        m_destination->setText(*chosen);
}

void TfrmConvert::cmdConvertClick()
{
    // Disabled while working, so a second click cannot start another conversion while a message
    // box is open; every path, including a caught exception, reaches the re-enabling below.
    m_convert->setEnabled(false);
    try {
        const QString source = m_source->text();
        const QString destination = m_destination->text();
        // The empty check comes first so that fileExists is never asked about an empty path.
        const bool sourceExists = !source.isEmpty() && fileExists(nativePath(source));
        // With both paths missing, only the source message shows; the destination is reported only
        // once the source is found.
        if (sourceExists && !destination.isEmpty()) {
            // The converter refuses the source itself as destination and a source it cannot make
            // sense of; both reach the user as a failed conversion, with the paths kept.
            const ConvertResult result = ConvertV3Record(nativePath(source), nativePath(destination));
            if (!result.ok()) {
                // The converter's reason goes on the last line: the user can act on it.
                const std::string text = std::string(kConvertFailedText) + "\n\n" + result.detail;
                tell(m_dialogs, text.c_str(), kConvertFailedCaption, MessageIcon::Error);
            } else if (m_openAfterConverting->isChecked()) {
                tell(m_dialogs, kConvertedOpeningText, kConvertedOpeningCaption, MessageIcon::Information);
                // Without a callback the record is not opened, but the dialog still closes.
                if (m_openRecord)
                    m_openRecord(destination);
                // Goes through the override of done, so the fields are emptied before the dialog
                // closes.
                done(QDialog::Accepted);
            } else {
                tell(m_dialogs, kConvertedText, kConvertedCaption, MessageIcon::Information);
                // The dialog stays open for another conversion; the check box keeps its state.
                m_source->clear();
                m_destination->clear();
            }
        } else if (!sourceExists) {
            tell(m_dialogs, kNoSourceText, kNoSourceCaption, MessageIcon::Error);
            m_source->setFocus();
        } else {
            tell(m_dialogs, kNoDestinationText, kNoDestinationCaption, MessageIcon::Error);
            m_destination->setFocus();
        }
    } catch (const std::exception &) {
        // Nothing to tell beyond what was already shown; the command stays usable.
    }
    m_convert->setEnabled(true);
}

void TfrmConvert::cmdCancelClick()
{
    // reject reaches done with Rejected, so cancelling empties the fields too.
    reject();
}

void TfrmConvert::done(int result)
{
    // Emptied before the base class hides the dialog, so whoever shows it next finds no old paths.
    FormClose();
    QDialog::done(result);
}

void TfrmConvert::FormClose()
{
    // Focus is put on the source first, so the dialog starts there when shown again.
    m_source->setFocus();
    m_source->clear();
    m_destination->clear();
}

} // namespace velmaro
