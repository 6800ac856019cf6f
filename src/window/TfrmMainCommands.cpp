// The File, Edit and Help menus, the close question and the double click on the status bar.
#include "window/TfrmMain.h"

#include "convert/gui/TfrmConvert.h"
#include "kennel/gui/LitterDialog.h"
#include "platform/gui/NativePath.h"
#include "platform/FileSystem.h"
#include "settings/Locations.h"
#include "window/PreferencesPage.h"
#include "window/RecordDocument.h"
#include "window/Recovery.h"
#include "window/RowPage.h"
#include "window/TfrmAbout.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace velmaro {

namespace {

constexpr const char *kRecordFilter = "DG4 Files (*.dg4)|*.dg4";
constexpr const char *kRecordExtension = ".dg4";

} // namespace

void TfrmMain::mnuFileCreateClick()
{
    if (hasUnsavedChanges()) {
        hideMark();
        const MessageButton answer = ask(
            m_dialogs, "The dog record \"" + documentFileName() + "\" has unsaved changes, start a new dog record anyway?",
            "Start a new dog record?", kButtonYes | kButtonNo, kButtonNo);
        if (answer != kButtonYes) {
            putMarkBack();
            return;
        }
    }
    ResetToNewRecord(true);
    // The next dog's data starts with its name, wherever the focus was.
    cboName->setFocus();
}

void TfrmMain::mnuFileOpenDogRecordClick()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.defaultExtension = kRecordExtension;
    request.filter = kRecordFilter;
    request.title = "Opening Dog Record - Velmaro";
    request.initialFolder = defaultDialogFolder();
    request.mustExist = true;
    openDogRecord([this, &request] { return m_dialogs.chooseFile(request); });
}

void TfrmMain::OpenDogRecordAsking(const QString &path)
{
    // While a row is being edited the File menu is off, and so is opening from outside it.
    if (IsEditingRow(kPageBreeding) || IsEditingRow(kPageMedical))
        return;
    openDogRecord([path]() -> std::optional<QString> { return path; });
}

// Open's question about unsaved changes, then the record that choose gives (none: nothing opens).
void TfrmMain::openDogRecord(const std::function<std::optional<QString>()> &choose)
{
    if (hasUnsavedChanges()) {
        hideMark();
        const MessageButton answer = ask(
            m_dialogs,
            "The dog record \"" + documentFileName() + "\" has unsaved changes, open another dog record anyway?",
            "Open another dog record?", kButtonYes | kButtonNo, kButtonNo);
        if (answer != kButtonYes) {
            putMarkBack();
            return;
        }
        const std::optional<QString> chosen = choose();
        if (!chosen) {
            putMarkBack();
            return;
        }
        LoadRecordFile(*chosen);
        return;
    }
    if (const std::optional<QString> chosen = choose())
        LoadRecordFile(*chosen);
}

void TfrmMain::mnuFileNewLitterClick()
{
    if (IsEditingRow(kPageBreeding) || IsEditingRow(kPageMedical))
        return;
    const QString damFile = m_document->fileName();
    if (m_document->record().Gender != "F") {
        showMessage(m_dialogs, "A litter is whelped from its dam's record: open the record of a female dog first.",
                    kLitterDialogTitle, MessageIcon::Information);
        return;
    }
    if (!fileExists(nativePath(damFile))) {
        showMessage(m_dialogs, "Save the dam's record first: the pups are written into the folder of her record file.",
                    kLitterDialogTitle, MessageIcon::Information);
        return;
    }
    LitterDialog dialog(nativePath(damFile), kennelCacheFolder(m_places, m_locations), m_dialogs, litterDamRecord(),
                        this);
    dialog.setBornDate(m_clock().date());
    dialog.exec();
}

OpenDamRecord TfrmMain::litterDamRecord()
{
    const auto showsDam = [this](const std::string &damFile) {
        return sameFile(nativePath(m_document->fileName()), damFile);
    };
    OpenDamRecord damRecord;
    damRecord.hasUnsavedChanges = [this, showsDam](const std::string &damFile) {
        return showsDam(damFile)
            && (hasUnsavedChanges() || IsEditingRow(kPageBreeding) || IsEditingRow(kPageMedical));
    };
    // Her record has a new row: read again when the file has it, else added to the open record as
    // a change of its own (undone with Ctrl+Z, kept with Save).
    damRecord.litterWritten = [this, showsDam](const std::string &damFile, const BreedingRow &row, bool rowInFile) {
        if (!showsDam(damFile))
            return;
        if (rowInFile)
            LoadRecordFile(m_document->fileName());
        else
            m_document->addRow(row);
    };
    return damRecord;
}

void TfrmMain::mnuFileSaveDogRecordClick()
{
    saveRecordAsking();
}

bool TfrmMain::saveRecordAsking()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.defaultExtension = kRecordExtension;
    request.filter = kRecordFilter;
    request.title = "Saving Dog Record - Velmaro";
    request.initialFolder = defaultDialogFolder();
    request.confirmOverwrite = true;
    request.proposedName = DocumentName();
    if (request.proposedName.endsWith('*'))
        request.proposedName.chop(1);
    const std::optional<QString> chosen = m_dialogs.chooseFile(request);
    return chosen && SaveRecordFile(*chosen);
}

void TfrmMain::mnuFileExitClick()
{
    close();
}

void TfrmMain::mnuEditUndoClick()
{
    if (!mnuEditUndo->isEnabled())
        return;
    m_replaying = true;
    m_document->undo();
    m_replaying = false;
}

void TfrmMain::mnuEditRedoClick()
{
    if (!mnuEditRedo->isEnabled())
        return;
    m_replaying = true;
    m_document->redo();
    m_replaying = false;
}

void TfrmMain::mnuHelpShowHelpClick()
{
    showHelp(this, std::string());
}

void TfrmMain::showHelp(QWidget *asking, const std::string &manualPage)
{
    const QString helpFile = QString::fromStdString(m_places.helpFile);
    const std::string page = manualPage.empty() ? std::string() : folderPart(m_places.manualPage) + manualPage;
    QString target;
    if (!page.empty() && fileExists(page)) // a window's own page of the manual comes first
        target = QString::fromStdString(page);
    else if (fileExists(helpFile.toStdString()))
        target = helpFile;
    else if (fileExists(m_places.manualPage)) // without the help file, the HTML manual in the browser
        target = QString::fromStdString(m_places.manualPage);
    MessageRequest problem;
    problem.parent = asking;
    if (target.isEmpty()) {
        problem.text = "The help file \"" + QString::fromStdString(fileNamePart(helpFile.toStdString())) +
                       "\" was not found in the application directory.";
        problem.caption = "Error: Help File Not Found!";
        m_dialogs.message(problem);
        return;
    }
    // A desktop without a program for the file says so, rather than F1 doing nothing at all.
    if (!m_opener || !m_opener(target)) {
        problem.text = "The help could not be opened: no program to show \"" + target + "\" was found.";
        problem.caption = "Error: Cannot Open Help!";
        m_dialogs.message(problem);
    }
}

void TfrmMain::mnuHelpAboutClick()
{
    // The box is made when it is first asked for: few runs open it, and every start would pay for it.
    if (!m_about)
        m_about = new TfrmAbout(m_dialogs, m_opener, this);
    // Centred over the main window each time, also when the window is smaller than the box.
    const QRect main = frameGeometry();
    const QSize box = m_about->frameGeometry().size();
    m_about->move(main.left() + (main.width() - box.width()) / 2, main.top() + (main.height() - box.height()) / 2);
    m_about->exec();
}

// ---------------------------------------------------------------- closing

bool TfrmMain::FormCloseQuery()
{
    if (IsEditingRow(kPageBreeding)) {
        showMessage(m_dialogs, "The application cannot close as you are currently editing a breeding record.",
                    "Error: Cannot close application!");
        return false;
    }
    if (IsEditingRow(kPageMedical)) {
        showMessage(m_dialogs, "The application cannot close as you are currently editing a medical record.",
                    "Error: Cannot close application!");
        return false;
    }
    if (hasUnsavedChanges()) {
        hideMark();
        const MessageButton answer = ask(
            m_dialogs,
            "The dog record \"" + documentFileName() +
                "\" has unsaved changes.\n\nDo you want to save them before exiting?\n\nMore Information:\n\n"
                "Clicking \"Yes\" will allow you to save the dog record file.\nClicking \"No\" will exit without "
                "saving.\nClicking \"Cancel\" does not save, nor does it exit.",
            "Notice: The file has unsaved changes.", kButtonYes | kButtonNo | kButtonCancel, kButtonCancel);
        // Yes closes only once the record is saved: a cancelled Save dialog or a failed save keeps
        // the window open with the changes and their mark, since nothing typed may be lost on the
        // way out. No is the answer that leaves without saving.
        const bool leave = answer == kButtonNo || (answer == kButtonYes && saveRecordAsking());
        if (!leave) {
            putMarkBack();
            return false;
        }
    }
    allowClose();
    return true;
}

void TfrmMain::allowClose()
{
    preferencesPage()->SavePreferences();
    m_dateTimer->stop();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (FormCloseQuery()) {
        if (m_about)
            m_about->hide();
        if (m_convert)
            m_convert->hide();
        if (m_recovery)
            m_recovery->endNormally();
        event->accept();
    } else {
        event->ignore();
    }
}

// ---------------------------------------------------------------- the status bar

// A row page's box holds a row being typed, not yet part of the record: it keeps its own Undo while
// it has typing to take back, and while a row is open for editing (the record's history waits for
// the row). Otherwise, as right after Enter added a row, the keys undo the record's last change.
// Redo takes the steps back in the other order: the record's first, then the box's typing.
bool TfrmMain::keepsOwnUndo(QObject *watched, bool undo) const
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(watched);
    if (auto *combo = qobject_cast<QComboBox *>(watched))
        edit = combo->lineEdit();
    if (!edit || !pagesMade() || !(m_breeding->isAncestorOf(edit) || m_medical->isAncestorOf(edit)))
        return false;
    if (editedRowPage())
        return true;
    return undo ? edit->isUndoAvailable() : !m_document->undoStack()->canRedo();
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // A record box would take Ctrl+Z for its own undo; the key goes past it to the Edit menu. When
    // the menu's shortcut cannot fire (the window is not the active one, as after a dialog closed
    // under no window manager), the key reaches the box itself: it still undoes the record, never
    // the box's own typing, which would take back the typing before a save along with the rest.
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && watched != sbMain) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const QKeySequence pressed(key->keyCombination());
        for (QAction *action : {mnuEditUndo, mnuEditRedo})
            if (action->shortcuts().contains(pressed) && !keepsOwnUndo(watched, action == mnuEditUndo)) {
                if (event->type() == QEvent::KeyPress) {
                    if (action->isEnabled())
                        action->trigger();
                    event->accept();
                } else {
                    event->ignore();
                }
                return true;
            }
    }
    // Typing in a box again after leaving it is a step of its own; a list opened under the box
    // (its pick-list or the kennel's dogs) does not end the typing.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        m_document->endTyping();
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == sbMain || std::find(m_panels.begin(), m_panels.end(), watched) != m_panels.end()))
        sbMainDblClick();
    return QMainWindow::eventFilter(watched, event);
}

} // namespace velmaro
