// The record shown and its document state: reading the record out of the controls and writing one
// into them, the ".dg4" load and save, the name with its unsaved-changes mark, the status bar, the
// new record, and the pick-lists the record's combo boxes offer.
#include "window/TfrmMain.h"

#include "picklists/ComboList.h"
#include "platform/FileSystem.h"
#include "record/RecordFile.h"
#include "controls/Icons.h"
#include "window/NotesEdit.h"
#include "controls/ReportList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

using namespace velmaro;

namespace {

constexpr const char *kNewRecordName = "New Dog Record ";
constexpr const char *kUnreadableRecordText =
    "The dog record \"%1\" could not be read: the file is empty, cannot be opened or is not a dog record file.";

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string ss(const QString &text)
{
    return text.toStdString();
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
    DogRecord r;
    r.Name = ss(cboName->currentText());
    r.Breed = ss(cboBreed->currentText());
    r.Color = ss(cboColor->currentText());
    r.Gender = ss(cboSex->currentText());
    r.DateBorn = ss(cboBorn->currentText());
    r.Registration = ss(cboRegistration->currentText());
    r.DateOfNorS = ss(cboDateNeuteredOrSpayed->currentText());
    r.DamName = ss(cboDamName->currentText());
    r.SireName = ss(cboSireName->currentText());
    r.DamRegistration = ss(cboDamRegistration->currentText());
    r.SireRegistration = ss(cboSireRegistration->currentText());
    r.ObtainedFrom = ss(cboObtainedFrom->currentText());
    r.FinalDisposition = ss(cboFinalDisposition->currentText());
    r.Date = ss(cboDispositionDate->currentText());
    r.ToWhom = ss(cboToWhom->currentText());

    const int breedingRows = m_breeding.list->topLevelItemCount();
    r.Breeding.reserve(std::size_t(breedingRows));
    for (int i = 0; i < breedingRows; ++i) {
        const QTreeWidgetItem *item = m_breeding.list->topLevelItem(i);
        r.Breeding.push_back({ss(item->text(0)), ss(item->text(1)), ss(item->text(2)), ss(item->text(3)), ss(item->text(4))});
    }
    const int medicalRows = m_medical.list->topLevelItemCount();
    r.Medical.reserve(std::size_t(medicalRows));
    for (int i = 0; i < medicalRows; ++i) {
        const QTreeWidgetItem *item = m_medical.list->topLevelItem(i);
        r.Medical.push_back({ss(item->text(0)), ss(item->text(1)), ss(item->text(2)), ss(item->text(3)), ss(item->text(4))});
    }

    r.Notes = ss(txtExtraNotes->notesText());
    r.Style = txtExtraNotes->notesStyle();
    return r;
}

// Writes a loaded record into the window that ResetToNewRecord has just emptied.
void TfrmMain::showRecord(const DogRecord &r)
{
    cboName->setEditText(qs(r.Name));
    cboBreed->setEditText(qs(r.Breed));
    cboColor->setEditText(qs(r.Color));
    cboSex->setCurrentIndex(r.Gender == "F" ? 1 : 0);
    cboBorn->setEditText(qs(r.DateBorn));
    cboRegistration->setEditText(qs(r.Registration));
    cboDateNeuteredOrSpayed->setEditText(qs(r.DateOfNorS));
    ApplySexLabels(cboSex->currentText());

    cboDamName->setEditText(qs(r.DamName));
    cboSireName->setEditText(qs(r.SireName));
    cboDamRegistration->setEditText(qs(r.DamRegistration));
    cboSireRegistration->setEditText(qs(r.SireRegistration));
    cboObtainedFrom->setEditText(qs(r.ObtainedFrom));
    cboFinalDisposition->setEditText(qs(r.FinalDisposition));
    cboDispositionDate->setEditText(qs(r.Date));
    cboToWhom->setEditText(qs(r.ToWhom));

    // Rows go in as one batch: the list lays itself out once, not once per row.
    QList<QTreeWidgetItem *> breeding;
    breeding.reserve(qsizetype(r.Breeding.size()));
    for (const BreedingRow &row : r.Breeding) {
        auto *item = new QTreeWidgetItem(QStringList{qs(row.BredDate), qs(row.WithWhom), qs(row.BornDate),
                                                     qs(row.OwnedByOrLitterNumber), qs(row.Puppies)});
        item->setIcon(0, imageListIcon(kImageBreedingRow));
        breeding.append(item);
    }
    m_breeding.list->addTopLevelItems(breeding);
    QList<QTreeWidgetItem *> medical;
    medical.reserve(qsizetype(r.Medical.size()));
    for (const MedicalRow &row : r.Medical) {
        auto *item = new QTreeWidgetItem(QStringList{qs(row.DA2PLPLUSP), qs(row.Rabies), qs(row.Deworming),
                                                     qs(row.GeneticScreening), qs(row.Other)});
        item->setIcon(0, imageListIcon(kImageMedicalRow));
        medical.append(item);
    }
    m_medical.list->addTopLevelItems(medical);

    txtExtraNotes->setNotesText(qs(r.Notes));
    txtExtraNotes->setNotesStyle(r.Style);

    LoadSexLists(cboSex->currentText());
    // A value longer than its box shows its beginning, not the end a set text leaves in view.
    for (QComboBox *box : {cboName, cboBreed, cboColor, cboBorn, cboRegistration, cboDateNeuteredOrSpayed, cboDamName,
                           cboDamRegistration, cboSireName, cboSireRegistration, cboObtainedFrom, cboFinalDisposition,
                           cboDispositionDate, cboToWhom})
        box->lineEdit()->setCursorPosition(0);
}

void TfrmMain::LoadRecordFile(const QString &path)
{
    ResetToNewRecord(false);
    const RecordLoad load = readRecordFile(ss(path));
    switch (load.outcome) {
    case LoadOutcome::NoFile:
        return;
    case LoadOutcome::Unreadable:
    case LoadOutcome::NoElement:
        // A file that is there but holds no record is named, so an empty window is never mistaken
        // for the record the user asked for.
        showMessage(QString(kUnreadableRecordText).arg(qs(fileNamePart(ss(path)))), kIncompatibleVersionCaption);
        return;
    case LoadOutcome::IncompatibleVersion:
        showMessage(kIncompatibleVersionText, kIncompatibleVersionCaption);
        ResetToNewRecord(false);
        return;
    case LoadOutcome::Loaded:
        break;
    }

    ++m_quietChanges;
    showRecord(load.record);
    --m_quietChanges;
    if (!load.errors.empty())
        showMessage(qs(loadErrorsMessage(load.errors)), kLoadErrorsCaption);
    FitListColumns(m_breeding.list);
    FitListColumns(m_medical.list);
    m_panels[0]->setText("Record Filename - [" + qs(fileNamePart(ss(path))) + "]");
    UpdateRecordCounts();
    UpdateNotesCount();
    m_documentName = path;
}

bool TfrmMain::SaveRecordFile(const QString &path)
{
    const SaveResult result = saveRecordFile(ss(path), recordFromControls());
    if (!result.ok()) {
        // Every failed step is reported with the system's reason on its last line; the record
        // keeps its mark, as nothing was saved.
        showMessage(QString(kSaveFailedText) + "\n\n" + qs(result.detail), kSaveFailedCaption);
        return false;
    }
    setDocumentName(path);
    return true;
}

// ---------------------------------------------------------------- document state

void TfrmMain::setDocumentName(const QString &name)
{
    m_documentName = name;
    ShowDocumentName();
}

QString TfrmMain::documentFileName() const
{
    return qs(fileNamePart(ss(m_documentName)));
}

void TfrmMain::MarkRecordChanged()
{
    if (!hasUnsavedChanges())
        setDocumentName(m_documentName + '*');
}

void TfrmMain::ShowDocumentName()
{
    m_panels[0]->setText("Record Filename - [" + documentFileName() + "]");
}

void TfrmMain::UpdateRecordCounts()
{
    const int breeding = m_breeding.list->topLevelItemCount();
    const int medical = m_medical.list->topLevelItemCount();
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
    setDocumentName(kNewRecordName + QString::number(m_newRecordCounter));

    for (QComboBox *box : {cboName, cboBreed, cboColor})
        box->setEditText(QString());
    cboSex->setCurrentIndex(0);
    for (QComboBox *box : {cboBorn, cboRegistration, cboDateNeuteredOrSpayed, cboDamName, cboDamRegistration,
                           cboSireName, cboSireRegistration, cboObtainedFrom, cboFinalDisposition,
                           cboDispositionDate, cboToWhom})
        box->setEditText(QString());

    txtExtraNotes->clear();
    NotesStyle windowStyle;
    windowStyle.FontName = ss(font().family());
    windowStyle.FontSize = font().pointSize();
    txtExtraNotes->setNotesStyle(windowStyle); // clWindowText on the entry boxes' clWindow
    UpdateNotesCount();

    clearRowBoxes(m_breeding);
    clearRowBoxes(m_medical);
    removeAllRows(m_breeding.list);
    removeAllRows(m_medical.list);
    UpdateRecordCounts();

    ApplySexLabels("M");
    LoadSexLists("M");
    FitListColumns(m_breeding.list);
    FitListColumns(m_medical.list);
    --m_quietChanges;
}

// ---------------------------------------------------------------- reactions to edits

void TfrmMain::ComboOrTextBoxChange(QObject *sender)
{
    if (m_quietChanges > 0)
        return;
    MarkRecordChanged();
    if (sender == txtExtraNotes)
        UpdateNotesCount();
}

void TfrmMain::cboSexChange()
{
    const QString sex = cboSex->currentText();
    if (sex == "M" || sex == "F") {
        ApplySexLabels(sex);
        LoadSexLists(sex);
    }
    MarkRecordChanged();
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
        names.append(qs(entry.name));
        registrations.append(qs(entry.registration));
    }
    switch (listId) {
    case kBreeds: appendPickList(cboBreed, names); break;
    case kColors: appendPickList(cboColor, names); break;
    case kDams:
        appendPickList(cboDamName, names);
        appendPickList(cboDamRegistration, registrations);
        break;
    case kFemaleNames:
    case kMaleNames: appendPickList(cboName, names); break;
    case kSires:
        appendPickList(cboSireName, names);
        appendPickList(cboSireRegistration, registrations);
        break;
    case kWithWhomFemales:
    case kWithWhomMales: appendPickList(cboWithWhom, names); break;
    default: break;
    }
}

void TfrmMain::LoadSexLists(const QString &sex)
{
    const SexRules *rules = sexRulesFor(ss(sex));
    if (!rules)
        return;
    clearPickList(cboName);
    clearPickList(cboWithWhom);
    LoadComboList(rules->namesList);
    LoadComboList(rules->withWhomList);
}

// ---------------------------------------------------------------- messages

void TfrmMain::showMessage(const QString &text, const QString &caption, MessageIcon icon, int buttons,
                           MessageButton defaultButton) const
{
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    m_dialogs.message(request);
}

MessageButton TfrmMain::ask(const QString &text, const QString &caption, int buttons, MessageButton defaultButton) const
{
    MessageRequest request;
    request.text = text;
    request.caption = caption;
    request.icon = MessageIcon::Question;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return m_dialogs.message(request);
}
