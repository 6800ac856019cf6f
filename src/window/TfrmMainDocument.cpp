// The record shown and its document state: the controls bound to the record document (every edit
// goes into the document, every change of the document shows in the controls), the ".dg4" load and
// save, the name with its unsaved-changes mark, the status bar, the new record, and the pick-lists
// the record's combo boxes offer.
#include "window/TfrmMain.h"

#include "controls/SaveOffThread.h"
#include "picklists/ComboList.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "record/RecordFields.h"
#include "record/RecordFile.h"
#include "window/NotesEdit.h"
#include "window/RecordDocument.h"
#include "window/RowPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

namespace velmaro {

namespace {

constexpr const char *kNewRecordName = "New Dog Record ";
constexpr const char *kSaveWaitingCaption = "Saving Dog Record - Velmaro";
constexpr const char *kUnreadableRecordText =
    "The dog record \"%1\" could not be read: the file is empty, cannot be opened or is not a dog record file.";

// The record holds UTF-8; the controls hold QString.
QString toQString(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

std::string toUtf8(const QString &text)
{
    return text.toStdString();
}

// What stopped the reader before the file's text was looked at (a file too large, a pipe), as a
// line after the message; "" when the text itself was not a record.
QString unreadableReason(const std::string &path)
{
    const std::string why = fileReadProblem(path);
    return why.empty() ? QString() : "\r\n\r\nReason: " + toQString(why) + ".";
}

// Adds entries to a pick-list; the text in the box is the record's value and stays as it was.
void appendPickList(QComboBox *box, const QStringList &entries)
{
    if (entries.isEmpty())
        return;
    const QSignalBlocker quiet(box);
    const QString typed = box->currentText();
    box->addItems(entries);
    // No item is current, so choosing any item, the first included, puts its text in the box.
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

} // namespace

// ---------------------------------------------------------------- the record in the controls

DogRecord TfrmMain::recordFromControls() const
{
    return m_document->record();
}

DogRecord TfrmMain::recordFromWidgets() const
{
    DogRecord r;
    const auto boxes = recordTextBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        r.*kRecordTextFields[i].member = toUtf8(boxes[i]->currentText());
    // The rows live in the document alone.
    r.Breeding = m_document->record().Breeding;
    r.Medical = m_document->record().Medical;
    r.Notes = toUtf8(txtExtraNotes->notesText());
    r.Style = txtExtraNotes->notesStyle();
    return r;
}

// Writes a loaded record into the window that ResetToNewRecord has just emptied.
void TfrmMain::showRecord(const DogRecord &r)
{
    const auto boxes = recordTextBoxes();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i] == cboSex)
            cboSex->setCurrentIndex(r.Gender == "F" ? 1 : 0);
        else
            boxes[i]->setEditText(toQString(r.*kRecordTextFields[i].member));
    }
    ApplySexLabels(cboSex->currentText());

    // The rows go into the document, each list told once.
    DogRecord withRows = m_document->record();
    withRows.Breeding = r.Breeding;
    withRows.Medical = r.Medical;
    m_document->reset(withRows, m_document->fileName());

    txtExtraNotes->setNotesText(toQString(r.Notes));
    txtExtraNotes->setNotesStyle(r.Style);

    LoadSexLists(cboSex->currentText());
    // A value longer than its box shows its beginning, not the end a set text leaves in view.
    for (QComboBox *box : boxes)
        if (box != cboSex)
            box->lineEdit()->setCursorPosition(0);
}

void TfrmMain::LoadRecordFile(const QString &path)
{
    ensurePages();
    ResetToNewRecord(false);
    const RecordLoad load = readRecordFile(nativePath(path));
    switch (load.outcome) {
    case LoadOutcome::NoFile:
        return;
    case LoadOutcome::Unreadable:
    case LoadOutcome::NoElement:
        // A file that is there but holds no record is named, so an empty window is never mistaken
        // for the record the user asked for.
        showMessage(m_dialogs, QString(kUnreadableRecordText).arg(pathFromNative(fileNamePart(nativePath(path)))) +
                        unreadableReason(nativePath(path)),
                    kIncompatibleVersionCaption);
        return;
    case LoadOutcome::IncompatibleVersion:
        showMessage(m_dialogs, kIncompatibleVersionText, kIncompatibleVersionCaption);
        ResetToNewRecord(false);
        return;
    case LoadOutcome::Loaded:
        break;
    }

    ++m_quietChanges;
    showRecord(load.record);
    --m_quietChanges;
    // The document takes the record as the controls show it, so a record saved unchanged is the
    // record the window has always saved.
    resetDocument(m_document->fileName());
    if (!load.errors.empty())
        showMessage(m_dialogs, toQString(loadErrorsMessage(load.errors)), kLoadErrorsCaption);
    breedingPage()->FitListColumns();
    medicalPage()->FitListColumns();
    m_panels[0]->setText("Record Filename - [" + pathFromNative(fileNamePart(nativePath(path))) + "]");
    UpdateRecordCounts();
    UpdateNotesCount();
    m_document->setFileName(path);
}

bool TfrmMain::SaveRecordFile(const QString &path)
{
    // The save waits for another save of the folder as long as the user lets it, never on the
    // window's thread.
    const std::string target = nativePath(path);
    const SaveResult result = saveOffWindowThread(
        this, kSaveWaitingCaption, pathFromNative(fileNamePart(target)),
        [target, record = m_document->record()](const std::function<bool()> &cancelled) {
            return saveRecordFile(target, record, cancelled);
        });
    // Called off by the user: nothing was written, and the record keeps its mark.
    if (result.outcome == SaveOutcome::Cancelled)
        return false;
    if (!result.ok()) {
        // Every failed step is reported with the system's reason on its last line; the record
        // keeps its mark, as nothing was saved.
        showMessage(m_dialogs, QString(kSaveFailedText) + "\n\n" + toQString(result.detail), kSaveFailedCaption);
        return false;
    }
    m_markHidden = false;
    m_document->markSaved(path);
    followParentKennel(true);
    ShowDocumentName();
    return true;
}

// ---------------------------------------------------------------- document state

void TfrmMain::setDocumentName(const QString &name)
{
    m_document->setFileName(name);
    ShowDocumentName();
}

QString TfrmMain::DocumentName() const
{
    const bool marked = m_document->isModified() && !m_markHidden;
    return marked ? m_document->fileName() + '*' : m_document->fileName();
}

QString TfrmMain::documentFileName() const
{
    return pathFromNative(fileNamePart(nativePath(DocumentName())));
}

void TfrmMain::MarkRecordChanged()
{
    // The mark follows the document: an edit has just gone into it.
    ShowDocumentName();
}

void TfrmMain::resetDocument(const QString &fileName)
{
    m_markHidden = false;
    m_document->reset(recordFromWidgets(), fileName);
    updateEditActions();
}

void TfrmMain::ShowDocumentName()
{
    m_panels[0]->setText("Record Filename - [" + documentFileName() + "]");
    followParentKennel(false);
}

void TfrmMain::hideMark()
{
    m_markHidden = true;
}

void TfrmMain::putMarkBack()
{
    m_markHidden = false;
    ShowDocumentName();
}

void TfrmMain::UpdateRecordCounts()
{
    const int breeding = int(m_document->record().Breeding.size());
    const int medical = int(m_document->record().Medical.size());
    m_panels[1]->setText(QString("Breeding: %1 / Medical: %2 / Total: %3").arg(breeding).arg(medical).arg(breeding + medical));
}

void TfrmMain::UpdateNotesCount()
{
    m_panels[2]->setText(QString("Extra Notes Characters: %1 of 2000").arg(txtExtraNotes->notesLength()));
}

void TfrmMain::UpdateDatePanel()
{
    m_panels[3]->setText(m_clock().date().toString("MM/dd/yyyy"));
}

QString TfrmMain::statusPanelText(int panel) const
{
    return panel >= 0 && panel < kPanelCount ? m_panels[panel]->text() : QString();
}

void TfrmMain::ResetToNewRecord(bool countNew)
{
    ++m_quietChanges;
    if (countNew)
        ++m_newRecordCounter;
    tcMain->setCurrentIndex(kPageMain);
    const QString name = kNewRecordName + QString::number(m_newRecordCounter);
    m_markHidden = false;
    DogRecord noRows = m_document->record();
    noRows.Breeding.clear();
    noRows.Medical.clear();
    m_document->reset(noRows, name);
    ShowDocumentName();

    for (QComboBox *box : recordTextBoxes()) {
        if (box == cboSex)
            cboSex->setCurrentIndex(0);
        else
            box->setEditText(QString());
    }

    txtExtraNotes->clear();
    NotesStyle windowStyle;
    windowStyle.FontName = toUtf8(font().family());
    windowStyle.FontSize = font().pointSize();
    txtExtraNotes->setNotesStyle(windowStyle); // clWindowText on the entry boxes' clWindow
    UpdateNotesCount();

    if (pagesMade()) {
        m_breeding->clearRowBoxes();
        m_medical->clearRowBoxes();
    }
    UpdateRecordCounts();

    ApplySexLabels("M");
    LoadSexLists("M");
    if (pagesMade()) {
        m_breeding->FitListColumns();
        m_medical->FitListColumns();
    }
    resetDocument(name);
    --m_quietChanges;
}

// ---------------------------------------------------------------- reactions to edits

void TfrmMain::ComboOrTextBoxChange(QObject *sender)
{
    if (m_quietChanges > 0)
        return;
    if (sender == txtExtraNotes) {
        const std::string notes = toUtf8(txtExtraNotes->notesText());
        if (notes != m_document->record().Notes)
            m_document->setNotes(notes);
        UpdateNotesCount();
    } else {
        const auto boxes = recordTextBoxes();
        const auto found = std::find(boxes.begin(), boxes.end(), sender);
        if (found != boxes.end())
            m_document->setTextValue(int(found - boxes.begin()), toUtf8((*found)->currentText()));
    }
    MarkRecordChanged();
}

void TfrmMain::cboSexChange()
{
    const QString sex = cboSex->currentText();
    if (sex == "M" || sex == "F") {
        ApplySexLabels(sex);
        LoadSexLists(sex);
    }
    ComboOrTextBoxChange(cboSex);
}

// ---------------------------------------------------------------- the document shown

void TfrmMain::connectDocument()
{
    connect(m_document, &RecordDocument::textValueChanged, this, &TfrmMain::showTextValue);
    connect(m_document, &RecordDocument::rowsChanged, this, &TfrmMain::showRows);
    connect(m_document, &RecordDocument::notesChanged, this, &TfrmMain::showNotes);
    connect(m_document, &RecordDocument::notesStyleChanged, this, &TfrmMain::showNotesStyle);
    connect(m_document, &RecordDocument::modifiedChanged, this, &TfrmMain::ShowDocumentName);
    QUndoStack *history = m_document->undoStack();
    connect(history, &QUndoStack::canUndoChanged, this, &TfrmMain::updateEditActions);
    connect(history, &QUndoStack::canRedoChanged, this, &TfrmMain::updateEditActions);
    // The notes' look, whoever sets it (the Preferences page's commands), goes into the record.
    connect(txtExtraNotes, &NotesEdit::notesStyleChanged, this, [this] {
        if (m_quietChanges == 0 && !(txtExtraNotes->notesStyle() == m_document->record().Style))
            m_document->setNotesStyle(txtExtraNotes->notesStyle());
    });
}

// The controls show what an edit already put there; an undo or a redo puts the value back.
void TfrmMain::showTextValue(int field)
{
    QComboBox *box = recordTextBoxes()[std::size_t(field)];
    const QString value = toQString(m_document->record().*kRecordTextFields[std::size_t(field)].member);
    if (m_replaying)
        tcMain->setCurrentIndex(kPageMain);
    ++m_quietChanges;
    if (box == cboSex) {
        const int index = value == "F" ? 1 : 0;
        if (cboSex->currentIndex() != index) {
            cboSex->setCurrentIndex(index);
            ApplySexLabels(cboSex->currentText());
            LoadSexLists(cboSex->currentText());
        }
    } else if (box->currentText() != value) {
        box->setEditText(value);
    }
    --m_quietChanges;
}

// The lists follow the rows' models; the page of the change comes to the front on undo and redo.
void TfrmMain::showRows(int list)
{
    if (m_replaying)
        tcMain->setCurrentWidget(list == RecordDocument::kBreedingRows ? breedingPage() : medicalPage());
    UpdateRecordCounts();
}

void TfrmMain::showNotes()
{
    if (m_replaying)
        tcMain->setCurrentIndex(kPageMain);
    const QString notes = toQString(m_document->record().Notes);
    if (txtExtraNotes->notesText() != notes) {
        ++m_quietChanges;
        txtExtraNotes->setNotesText(notes);
        --m_quietChanges;
    }
    UpdateNotesCount();
}

void TfrmMain::showNotesStyle()
{
    if (m_replaying)
        tcMain->setCurrentIndex(kPageMain);
    if (!(txtExtraNotes->notesStyle() == m_document->record().Style)) {
        ++m_quietChanges;
        txtExtraNotes->setNotesStyle(m_document->record().Style);
        --m_quietChanges;
    }
}

void TfrmMain::ListViewChange()
{
    UpdateRecordCounts();
}

void TfrmMain::sbMainDblClick()
{
    UpdateDatePanel();
}

void TfrmMain::tmrStatusBarPanelDateTimer()
{
    UpdateDatePanel();
    if (m_dateTimer->interval() < 60000)
        m_dateTimer->setInterval(60000);
}

// ---------------------------------------------------------------- pick-lists

void TfrmMain::clearPickList(QComboBox *box)
{
    const QSignalBlocker quiet(box);
    const QString typed = box->currentText();
    box->clear();
    box->setEditText(typed);
}

void TfrmMain::LoadComboList(int listId)
{
    if (!isComboListId(listId))
        return;
    const std::vector<ComboEntry> entries = loadComboList(m_locations.dataPath, listId);
    QStringList names;
    QStringList registrations;
    names.reserve(qsizetype(entries.size()));
    for (const ComboEntry &entry : entries) {
        names.append(toQString(entry.name));
        registrations.append(toQString(entry.registration));
    }
    switch (listId) {
    case kBreeds: appendPickList(cboBreed, names); break;
    case kColors: appendPickList(cboColor, names); break;
    case kDams:
        appendPickList(cboDamName, names);
        appendPickList(cboDamRegistration, registrations);
        offerParentDogs();
        break;
    case kFemaleNames:
    case kMaleNames: appendPickList(cboName, names); break;
    case kSires:
        appendPickList(cboSireName, names);
        appendPickList(cboSireRegistration, registrations);
        offerParentDogs();
        break;
    case kWithWhomFemales:
    case kWithWhomMales:
        if (pagesMade())
            appendPickList(m_breeding->pickListBox(), names);
        break;
    default: break;
    }
}

void TfrmMain::LoadSexLists(const QString &sex)
{
    const SexRules *rules = sexRulesFor(toUtf8(sex));
    if (!rules)
        return;
    clearPickList(cboName);
    LoadComboList(rules->namesList);
    if (pagesMade()) {
        clearPickList(m_breeding->pickListBox());
        LoadComboList(rules->withWhomList);
    }
}

} // namespace velmaro
