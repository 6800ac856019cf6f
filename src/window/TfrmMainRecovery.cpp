// The window's side of the recovery file: what goes into it, the offer to restore a record that a
// run which did not end normally left behind, and the end of a session that nobody answers for.
#include "window/TfrmMain.h"

#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "window/PreferencesPage.h"
#include "window/RecordDocument.h"
#include "window/Recovery.h"
#include "window/RowPage.h"

#include <QRegularExpression>
#include <QTimer>

namespace velmaro {

namespace {

constexpr const char *kRestoreText =
    "The dog record \"%1\" has unsaved changes from a run of Velmaro that did not end normally.\n\n"
    "Clicking \"Restore\" shows the record with these changes; they are saved when you save the record.\n"
    "Clicking \"Discard\" deletes these changes.";
constexpr const char *kRestoreCaption = "Restore unsaved changes?";

} // namespace

void TfrmMain::startRecovery()
{
    std::string folder = m_locations.dataPath;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    m_recovery = new Recovery(folder, [this] { return recoveryState(); }, this);
    // Every change of the record, an undo and a redo included, goes to the recovery file; a record
    // back at its saved state needs none.
    const auto changed = [this] {
        if (m_document->isModified())
            m_recovery->recordChanged();
    };
    connect(m_document, &RecordDocument::textValueChanged, this, changed);
    connect(m_document, &RecordDocument::notesChanged, this, changed);
    connect(m_document, &RecordDocument::rowsChanged, this, changed);
    connect(m_document, &RecordDocument::modifiedChanged, this, [this](bool modified) {
        if (modified)
            m_recovery->recordChanged();
        else
            m_recovery->recordSettled();
    });
}

RecoveryState TfrmMain::recoveryState() const
{
    RecoveryState state;
    state.record = m_document->record();
    state.documentName = m_document->fileName();
    return state;
}

void TfrmMain::offerRecovery()
{
    std::vector<LeftRecovery> lefts = m_recovery->takeLeftBehind();
    bool restored = false;
    for (LeftRecovery &left : lefts) {
        // One record fits the window: the others wait for the next start.
        if (restored) {
            m_recovery->release(left);
            continue;
        }
        const QString name = pathFromNative(fileNamePart(nativePath(left.state.documentName)));
        const MessageButton answer = ask(m_dialogs, QString(kRestoreText).arg(name), kRestoreCaption,
                                         kButtonRestore | kButtonDiscard, kButtonRestore);
        if (answer != kButtonRestore) {
            m_recovery->forget(left);
            continue;
        }
        restoreRecord(left.state);
        // The left file goes only once the record is safe in this run's own file.
        if (m_recovery->writeNow())
            m_recovery->forget(left);
        else
            m_recovery->release(left);
        restored = true;
    }
}

void TfrmMain::restoreRecord(const RecoveryState &state)
{
    ResetToNewRecord(false);
    ++m_quietChanges;
    showRecord(state.record);
    --m_quietChanges;
    breedingPage()->FitListColumns();
    medicalPage()->FitListColumns();
    UpdateRecordCounts();
    UpdateNotesCount();
    // A new record keeps its number, and the next new record of this run counts on from it.
    static const QRegularExpression newRecordName("^New Dog Record (\\d+)$");
    if (const QRegularExpressionMatch match = newRecordName.match(state.documentName); match.hasMatch())
        m_newRecordCounter = std::max(m_newRecordCounter, match.captured(1).toInt());
    m_document->restore(recordFromWidgets(), state.documentName);
    updateEditActions();
    ShowDocumentName();
    m_recovery->recordChanged();
}

void TfrmMain::endSession()
{
    if (m_recovery) {
        if (m_recovery->pending() || m_document->isModified())
            m_recovery->writeNow();
        m_recovery->freeze();
    }
    preferencesPage()->SavePreferences();
    m_dateTimer->stop();
}

} // namespace velmaro
