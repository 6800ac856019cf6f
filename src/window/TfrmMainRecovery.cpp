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
#include <QTabWidget>
#include <QTimer>
#include <algorithm>

namespace velmaro {

namespace {

constexpr const char *kRestoreText =
    "The dog record \"%1\" has unsaved changes from a run of Velmaro that did not end normally.%2\n\n"
    "Clicking \"Restore\" shows the record with these changes; they are saved when you save the record.\n"
    "Clicking \"Discard\" deletes these changes.";
constexpr const char *kRestoreCaption = "Restore unsaved changes?";
constexpr const char *kNamedDetail = "\nThe dog's name is \"%1\"; it was last changed on %2.";
constexpr const char *kUnnamedDetail = "\nNo name was typed; it was last changed on %1.";

const QRegularExpression &newRecordName()
{
    static const QRegularExpression pattern("^New Dog Record (\\d+)$");
    return pattern;
}

// What tells a left record from another that bears the same name: the dog's name and the time of
// its last change.
QString recordDetail(const RecoveryState &state)
{
    const QString when = state.changed.isValid()
                             ? state.changed.toLocalTime().toString("MM/dd/yyyy 'at' hh:mm:ss")
                             : QString("an unknown date");
    const QString name = QString::fromStdString(state.record.Name).trimmed();
    return name.isEmpty() ? QString(kUnnamedDetail).arg(when) : QString(kNamedDetail).arg(name, when);
}

} // namespace

void TfrmMain::startRecovery()
{
    std::string folder = m_locations.dataPath;
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    m_recovery = new Recovery(folder, [this] { return recoveryState(); }, this);
    // Every change of the record (an undo and a redo included), of the notes' look and of what is
    // typed in a row page's boxes (connected when the pages are made) goes to the recovery file.
    connect(m_document, &RecordDocument::textValueChanged, this, &TfrmMain::followRecovery);
    connect(m_document, &RecordDocument::notesChanged, this, &TfrmMain::followRecovery);
    connect(m_document, &RecordDocument::notesStyleChanged, this, &TfrmMain::followRecovery);
    connect(m_document, &RecordDocument::rowsChanged, this, &TfrmMain::followRecovery);
    connect(m_document, &RecordDocument::modifiedChanged, this, &TfrmMain::followRecovery);
}

// With nothing unsaved left, the recovery file goes.
void TfrmMain::followRecovery()
{
    if (!m_recovery)
        return;
    const DogRecord &record = m_document->record();
    bool unsaved = m_document->isModified() || !(record.Style == m_document->savedRecord().Style);
    if (pagesMade())
        for (const RowPage *rows : {m_breeding, m_medical})
            unsaved = unsaved || rows->hasEntryTyping();
    if (unsaved)
        m_recovery->recordChanged();
    else
        m_recovery->recordSettled();
}

RecoveryState TfrmMain::recoveryState() const
{
    RecoveryState state;
    state.record = m_document->record();
    state.documentName = m_document->fileName();
    // Pages not made yet hold no typing.
    if (pagesMade()) {
        const RowPage *pages[] = {m_breeding, m_medical};
        for (std::size_t page = 0; page < state.rowEntries.size(); ++page)
            state.rowEntries[page] = {pages[page]->editedRow(), pages[page]->entryTexts()};
    }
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
        // A record never saved has only its number for a name, and two runs may have left the same
        // number or the same file: such a record is told by its dog's name and its last change.
        const bool sameName = std::count_if(lefts.begin(), lefts.end(), [&left](const LeftRecovery &other) {
                                  return other.state.documentName == left.state.documentName;
                              }) > 1;
        const bool needsDetail = sameName || newRecordName().match(left.state.documentName).hasMatch();
        const QString text = QString(kRestoreText).arg(name, needsDetail ? recordDetail(left.state) : QString());
        const MessageButton answer =
            ask(m_dialogs, text, kRestoreCaption, kButtonRestore | kButtonDiscard, kButtonRestore);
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
    if (const QRegularExpressionMatch match = newRecordName().match(state.documentName); match.hasMatch())
        m_newRecordCounter = std::max(m_newRecordCounter, match.captured(1).toInt());
    m_document->restore(recordFromWidgets(), state.documentName);
    updateEditActions();
    ShowDocumentName();
    // The row pages' boxes as they were typed, a row open for editing open again.
    RowPage *pages[] = {breedingPage(), medicalPage()};
    for (std::size_t page = 0; page < state.rowEntries.size(); ++page)
        pages[page]->restoreEntry(state.rowEntries[page].editedRow, state.rowEntries[page].boxes);
    // A page with a row open is in front already; otherwise the page typed in comes to the front.
    if (!editedRowPage())
        for (RowPage *rows : pages)
            if (rows->hasEntryTyping()) {
                tcMain->setCurrentWidget(rows);
                break;
            }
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
