// The Preferences page holds the preference values in its controls: reading them for the file,
// applying what the file says, the check boxes whose effects the file's flags share, the commands
// that choose or reset the default folder and the style file, the colour dialog with its custom
// colours, and the pick-list editor with the combo boxes it feeds.
#include "window/TfrmMain.h"

#include "controls/ProgramColours.h"
#include "controls/TBitBtnNew.h"
#include "controls/TmbColorPreview.h"
#include "picklists/ComboList.h"
#include "picklists/gui/ComboDataEditor.h"
#include "platform/FileSystem.h"
#include "settings/Locations.h"
#include "settings/VclColor.h"
#include "controls/ReportList.h"
#include "window/RowPage.h"
#include "window/SamplePanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace velmaro {

namespace {

constexpr const char *kFolderBrowserTitle = "Default Open/Save Dialog Path";
constexpr const char *kFolderBrowserStatus = "Please choose the default open/save dialog path.";
constexpr const char *kDefaultPathResetText =
    "Are you sure you want to reset your default path to the current application path?";
constexpr const char *kDefaultPathResetCaption = "Reset to Default Path: Yes or No.";
constexpr const char *kStyleDialogTitle = "Browsing for Style Files - Velmaro";
constexpr const char *kStyleDialogFilter = "Style Files (*.xml)|*.xml";
constexpr const char *kStyleDialogExtension = ".xml";
constexpr const char *kStyleResetText = "Are you sure you want to reset your style path to the default style?";
constexpr const char *kStyleResetCaption = "Reset to Default Style: Yes or No.";
constexpr const char *kCustomColoursNotSavedText = "Error while saving the custom colors file %1.";
constexpr const char *kCustomColoursNotSavedCaption = "Error: Cannot save custom colors file!";

} // namespace

Preferences TfrmMain::preferencesFromControls() const
{
    Preferences values;
    values.userCustomColors = chkPrefUserCustomColors->isChecked();
    values.gridLines = chkPrefEnableGridLines->isChecked();
    values.rowSelection = chkPrefEnableRowSelection->isChecked();
    values.rowColors = chkPrefEnableRowColors->isChecked();
    values.oddRowColor = mbPrefOddRowColor->color();
    values.evenRowColor = mbPrefEvenRowColor->color();
    values.oddRowTextColor = pnlPrefOddRowColor->fontColor();
    values.evenRowTextColor = pnlPrefEvenRowColor->fontColor();
    values.defaultPath = txtPrefInitialOpenSaveDialogPath->text().toStdString();
    values.styleFileName = txtPrefStyleSelectionFilePath->text().toStdString();
    return values;
}

void TfrmMain::applyPreferencesRead(const PreferencesRead &read)
{
    if (read.userCustomColors) {
        chkPrefUserCustomColors->setChecked(*read.userCustomColors);
        // Reading preferences says nothing; a file that cannot be made shows at the first colour dialog.
        applyUserCustomColours(false);
    }
    if (read.gridLines) {
        chkPrefEnableGridLines->setChecked(*read.gridLines);
        chkPrefEnableGridLinesClick();
    }
    if (read.rowSelection) {
        chkPrefEnableRowSelection->setChecked(*read.rowSelection);
        chkPrefEnableRowSelectionClick();
    }
    if (read.rowColors) {
        chkPrefEnableRowColors->setChecked(*read.rowColors);
        chkPrefEnableRowColorsClick();
    }
    if (read.oddRowColor) {
        mbPrefOddRowColor->setColor(*read.oddRowColor);
        pnlPrefOddRowColor->setColor(mbPrefOddRowColor->color());
    }
    if (read.evenRowColor) {
        mbPrefEvenRowColor->setColor(*read.evenRowColor);
        pnlPrefEvenRowColor->setColor(mbPrefEvenRowColor->color());
    }
    if (read.oddRowTextColor)
        pnlPrefOddRowColor->setFontColor(*read.oddRowTextColor);
    if (read.evenRowTextColor)
        pnlPrefEvenRowColor->setFontColor(*read.evenRowTextColor);
    if (read.defaultPath)
        txtPrefInitialOpenSaveDialogPath->setText(QString::fromStdString(*read.defaultPath));
    if (read.styleFileName)
        txtPrefStyleSelectionFilePath->setText(QString::fromStdString(*read.styleFileName));
}

void TfrmMain::LoadPreferences()
{
    applyPreferencesRead(loadPreferences(m_locations.prefPath, preferencesFromControls()));
}

void TfrmMain::SavePreferences()
{
    // Preferences are written quietly: a folder that cannot be written keeps the previous file.
    savePreferences(m_locations.prefPath, preferencesFromControls());
}

QString TfrmMain::defaultDialogFolder() const
{
    const QString chosen = txtPrefInitialOpenSaveDialogPath->text();
    if (!chosen.isEmpty() && folderExists(chosen.toStdString()))
        return chosen;
    return m_dialogStartFolder;
}

void TfrmMain::chkPrefUserCustomColorsClick()
{
    applyUserCustomColours(true);
}

void TfrmMain::applyUserCustomColours(bool reportFailure)
{
    // Ticking the box makes the file from the built-in set when it is missing; unticking leaves
    // the file as it is.
    const bool ok = syncCustomColours(chkPrefUserCustomColors->isChecked() ? SyncMode::Load : SyncMode::BuiltIn,
                                      m_locations.dataPath, m_customColours);
    if (!ok && reportFailure)
        reportCustomColoursNotSaved();
}

void TfrmMain::reportCustomColoursNotSaved() const
{
    showMessage(m_dialogs, QString(kCustomColoursNotSavedText).arg(kCustomColoursFileName), kCustomColoursNotSavedCaption);
}

bool TfrmMain::ChooseColour(int32_t initialColour, const std::function<void(int32_t)> &apply)
{
    const bool userColours = chkPrefUserCustomColors->isChecked();
    if (!syncCustomColours(userColours ? SyncMode::Load : SyncMode::BuiltIn, m_locations.dataPath, m_customColours))
        reportCustomColoursNotSaved();

    ColourDialogRequest request;
    // The dialog knows plain colours only: a system colour opens as what it looks like now.
    request.initialColour =
        isSystemColor(initialColour) ? plainFromQColor(resolveProgramColour(initialColour)) : initialColour;
    request.customColours = customColourSlots(m_customColours);
    const std::optional<ColourDialogResult> chosen = m_dialogs.chooseColour(request);
    if (!chosen)
        return false; // neither the colour nor the custom colours change

    apply(chosen->colour);
    if (userColours) {
        setCustomColourSlots(m_customColours, chosen->customColours);
        if (!syncCustomColours(SyncMode::Save, m_locations.dataPath, m_customColours))
            reportCustomColoursNotSaved();
    } else {
        // Custom colours set in the dialog are forgotten without the user's own file.
        syncCustomColours(SyncMode::BuiltIn, m_locations.dataPath, m_customColours);
    }
    return true;
}

void TfrmMain::chkPrefEnableGridLinesClick()
{
    const bool on = chkPrefEnableGridLines->isChecked();
    m_breeding->list()->setGridLines(on);
    m_medical->list()->setGridLines(on);
}

void TfrmMain::chkPrefEnableRowSelectionClick()
{
    const bool on = chkPrefEnableRowSelection->isChecked();
    m_breeding->list()->setFullRowSelect(on);
    m_medical->list()->setFullRowSelect(on);
    emit rowSelectionApplied(on);
}

void TfrmMain::chkPrefEnableRowColorsClick()
{
    const bool on = chkPrefEnableRowColors->isChecked();
    for (TBitBtnNew *button : {cmdPrefOddRowColor, cmdPrefEvenRowColor, cmdPrefRowColorsReset})
        button->setEnabled(on);
}

// ---------------------------------------------------------------- default folder and style file

void TfrmMain::cmdPrefInitialOpenSaveDialogPathClick()
{
    FolderDialogRequest request;
    request.title = kFolderBrowserTitle;
    request.statusText = kFolderBrowserStatus;
    request.initialFolder = defaultDialogFolder();
    if (const std::optional<QString> chosen = m_dialogs.chooseFolder(request))
        txtPrefInitialOpenSaveDialogPath->setText(*chosen);
}

void TfrmMain::cmdPrefInitialOpenSaveDialogPathRightClick()
{
    if (ask(m_dialogs, kDefaultPathResetText, kDefaultPathResetCaption, kButtonYes | kButtonNo, kButtonNo) == kButtonYes)
        txtPrefInitialOpenSaveDialogPath->clear();
}

void TfrmMain::cmdPrefStyleSelectionFilePathClick()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = kStyleDialogTitle;
    request.filter = kStyleDialogFilter;
    request.defaultExtension = kStyleDialogExtension;
    request.mustExist = true;
    // Style files are looked for where the program keeps them, whatever the default folder is;
    // without a styles folder the dialog starts where the other dialogs do rather than nowhere.
    const std::string styles = existingStyleFolder(m_places);
    request.initialFolder = !styles.empty() ? QString::fromStdString(styles) : m_dialogStartFolder;
    // The file is used where it lies: its full path is the preference.
    if (const std::optional<QString> chosen = m_dialogs.chooseFile(request))
        txtPrefStyleSelectionFilePath->setText(*chosen);
}

void TfrmMain::cmdPrefStyleSelectionFilePathRightClick()
{
    if (ask(m_dialogs, kStyleResetText, kStyleResetCaption, kButtonYes | kButtonNo, kButtonNo) == kButtonYes)
        txtPrefStyleSelectionFilePath->clear();
}

// ---------------------------------------------------------------- the pick-list editor

void TfrmMain::createComboDataEditor()
{
    m_comboEditor = new ComboDataEditor(m_locations.dataPath, m_dialogs, grpPrefComboDataEditor);
    m_comboEditor->setObjectName("ComboDataEditor");
    // The editor lays itself out inside the group, below the group's caption.
    m_comboEditor->setGeometry(0, 0, grpPrefComboDataEditor->width(), grpPrefComboDataEditor->height());
    connect(m_comboEditor, &ComboDataEditor::comboListCommitted, this, &TfrmMain::comboListCommitted);
    connect(this, &TfrmMain::rowSelectionApplied, m_comboEditor, &ComboDataEditor::setRowSelection);
    m_comboEditor->setRowSelection(chkPrefEnableRowSelection->isChecked());
    if (QWidget *editorList = m_comboEditor->findChild<QWidget *>("lvwPrefComboDataEditor"))
        installListViewKeys(editorList);
}

void TfrmMain::comboListCommitted(int listId)
{
    // Only combo boxes that show the saved list take it again; the name and partner lists follow
    // the dog's sex, so a list of the other sex waits in its file for the next sex change.
    const QString sex = cboSex->currentText();
    const auto reload = [this, listId](std::initializer_list<QComboBox *> boxes) {
        for (QComboBox *box : boxes)
            clearPickList(box);
        LoadComboList(listId);
    };
    switch (listId) {
    case kBreeds: reload({cboBreed}); break;
    case kColors: reload({cboColor}); break;
    case kDams: reload({cboDamName, cboDamRegistration}); break;
    case kFemaleNames:
        if (sex == "F")
            reload({cboName});
        break;
    case kMaleNames:
        if (sex == "M")
            reload({cboName});
        break;
    case kSires: reload({cboSireName, cboSireRegistration}); break;
    case kWithWhomFemales:
        if (sex == "M")
            reload({m_breeding->pickListBox()});
        break;
    case kWithWhomMales:
        if (sex == "F")
            reload({m_breeding->pickListBox()});
        break;
    default: break;
    }
}

} // namespace velmaro
