// The Preferences page holds the preference values in its controls: reading them for the file,
// applying what the file says, and the check boxes whose effects the file's flags share.
#include "window/TfrmMain.h"

#include "controls/TBitBtnNew.h"
#include "controls/TmbColorPreview.h"
#include "platform/FileSystem.h"
#include "window/RecordListView.h"
#include "window/SamplePanel.h"

#include <QCheckBox>
#include <QLineEdit>

using namespace velmaro;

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
        chkPrefUserCustomColorsClick();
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
    return m_programFolder;
}

void TfrmMain::chkPrefUserCustomColorsClick()
{
    syncCustomColours(chkPrefUserCustomColors->isChecked() ? SyncMode::Load : SyncMode::BuiltIn, m_locations.dataPath,
                      m_customColours);
}

void TfrmMain::chkPrefEnableGridLinesClick()
{
    const bool on = chkPrefEnableGridLines->isChecked();
    m_breeding.list->setGridLines(on);
    m_medical.list->setGridLines(on);
}

void TfrmMain::chkPrefEnableRowSelectionClick()
{
    const bool on = chkPrefEnableRowSelection->isChecked();
    m_breeding.list->setFullRowSelect(on);
    m_medical.list->setFullRowSelect(on);
    emit rowSelectionApplied(on);
}

void TfrmMain::chkPrefEnableRowColorsClick()
{
    const bool on = chkPrefEnableRowColors->isChecked();
    for (TBitBtnNew *button : {cmdPrefOddRowColor, cmdPrefEvenRowColor, cmdPrefRowColorsReset})
        button->setEnabled(on);
}
