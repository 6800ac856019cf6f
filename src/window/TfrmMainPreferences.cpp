// The window's side of the Preferences page: the names the window has always had for the page's
// values and commands forward to the page, and a list saved in the pick-list editor goes into the
// record's combo boxes that show it.
#include "window/TfrmMain.h"

#include "picklists/ComboList.h"
#include "window/PreferencesPage.h"
#include "window/RowPage.h"

#include <QComboBox>

namespace velmaro {

Preferences TfrmMain::preferencesFromControls() const { return m_preferences->preferencesFromControls(); }
QString TfrmMain::defaultDialogFolder() const { return m_preferences->defaultDialogFolder(); }
CustomColourList &TfrmMain::customColours() { return m_preferences->customColours(); }
ComboDataEditor *TfrmMain::comboDataEditor() const { return m_preferences->comboDataEditor(); }

void TfrmMain::chkPrefUserCustomColorsClick() { m_preferences->chkPrefUserCustomColorsClick(); }
void TfrmMain::chkPrefEnableGridLinesClick() { m_preferences->chkPrefEnableGridLinesClick(); }
void TfrmMain::chkPrefEnableRowSelectionClick() { m_preferences->chkPrefEnableRowSelectionClick(); }
void TfrmMain::chkPrefEnableRowColorsClick() { m_preferences->chkPrefEnableRowColorsClick(); }
void TfrmMain::cmdPrefInitialOpenSaveDialogPathClick() { m_preferences->cmdPrefInitialOpenSaveDialogPathClick(); }
void TfrmMain::cmdPrefInitialOpenSaveDialogPathRightClick()
{
    m_preferences->cmdPrefInitialOpenSaveDialogPathRightClick();
}
void TfrmMain::cmdPrefStyleSelectionFilePathClick() { m_preferences->cmdPrefStyleSelectionFilePathClick(); }
void TfrmMain::cmdPrefStyleSelectionFilePathRightClick() { m_preferences->cmdPrefStyleSelectionFilePathRightClick(); }

// ---------------------------------------------------------------- the look of the row lists

void TfrmMain::lvwBreedingCustomDraw() { m_breeding->listCustomDraw(); }
void TfrmMain::lvwMedicalCustomDraw() { m_medical->listCustomDraw(); }
std::optional<RowColours> TfrmMain::lvwBreedingCustomDrawItem(int position) const
{
    return m_breeding->listCustomDrawItem(position);
}
std::optional<RowColours> TfrmMain::lvwMedicalCustomDrawItem(int position) const
{
    return m_medical->listCustomDrawItem(position);
}
void TfrmMain::cmdPrefOddRowColorClick() { m_preferences->cmdPrefOddRowColorClick(); }
void TfrmMain::cmdPrefOddRowColorRightClick() { m_preferences->cmdPrefOddRowColorRightClick(); }
void TfrmMain::cmdPrefEvenRowColorClick() { m_preferences->cmdPrefEvenRowColorClick(); }
void TfrmMain::cmdPrefEvenRowColorRightClick() { m_preferences->cmdPrefEvenRowColorRightClick(); }
void TfrmMain::cmdPrefRowColorsResetClick() { m_preferences->cmdPrefRowColorsResetClick(); }

// ---------------------------------------------------------------- the style of the extra notes

void TfrmMain::cmdChooseNotesBackgroundClick() { m_preferences->cmdChooseNotesBackgroundClick(); }
void TfrmMain::cmdChooseNotesBackgroundRightClick() { m_preferences->cmdChooseNotesBackgroundRightClick(); }
void TfrmMain::cmdChooseNotesFontClick() { m_preferences->cmdChooseNotesFontClick(); }
void TfrmMain::cmdChooseNotesFontRightClick() { m_preferences->cmdChooseNotesFontRightClick(); }

// ---------------------------------------------------------------- the pick-list editor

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
