// The window's side of the Preferences page: the names the window has always had for the page's
// values and commands forward to the page, and a list saved in the pick-list editor goes into the
// record's combo boxes that show it.
#include "window/TfrmMain.h"

#include "picklists/ComboList.h"
#include "window/PreferencesPage.h"
#include "window/RowPage.h"

#include <QComboBox>

namespace velmaro {

Preferences TfrmMain::preferencesFromControls() const { return preferencesPage()->preferencesFromControls(); }
QString TfrmMain::defaultDialogFolder() const { return preferencesPage()->defaultDialogFolder(); }
CustomColourList &TfrmMain::customColours() { return preferencesPage()->customColours(); }
ComboDataEditor *TfrmMain::comboDataEditor() const { return preferencesPage()->comboDataEditor(); }

void TfrmMain::chkPrefUserCustomColorsClick() { preferencesPage()->chkPrefUserCustomColorsClick(); }
void TfrmMain::chkPrefEnableGridLinesClick() { preferencesPage()->chkPrefEnableGridLinesClick(); }
void TfrmMain::chkPrefEnableRowSelectionClick() { preferencesPage()->chkPrefEnableRowSelectionClick(); }
void TfrmMain::chkPrefEnableRowColorsClick() { preferencesPage()->chkPrefEnableRowColorsClick(); }
void TfrmMain::cmdPrefInitialOpenSaveDialogPathClick() { preferencesPage()->cmdPrefInitialOpenSaveDialogPathClick(); }
void TfrmMain::cmdPrefInitialOpenSaveDialogPathRightClick()
{
    preferencesPage()->cmdPrefInitialOpenSaveDialogPathRightClick();
}
void TfrmMain::cmdPrefStyleSelectionFilePathClick() { preferencesPage()->cmdPrefStyleSelectionFilePathClick(); }
void TfrmMain::cmdPrefStyleSelectionFilePathRightClick() { preferencesPage()->cmdPrefStyleSelectionFilePathRightClick(); }

// ---------------------------------------------------------------- the look of the row lists

void TfrmMain::lvwBreedingCustomDraw() { breedingPage()->listCustomDraw(); }
void TfrmMain::lvwMedicalCustomDraw() { medicalPage()->listCustomDraw(); }
std::optional<RowColours> TfrmMain::lvwBreedingCustomDrawItem(int position) const
{
    return breedingPage()->listCustomDrawItem(position);
}
std::optional<RowColours> TfrmMain::lvwMedicalCustomDrawItem(int position) const
{
    return medicalPage()->listCustomDrawItem(position);
}
void TfrmMain::cmdPrefOddRowColorClick() { preferencesPage()->cmdPrefOddRowColorClick(); }
void TfrmMain::cmdPrefOddRowColorRightClick() { preferencesPage()->cmdPrefOddRowColorRightClick(); }
void TfrmMain::cmdPrefEvenRowColorClick() { preferencesPage()->cmdPrefEvenRowColorClick(); }
void TfrmMain::cmdPrefEvenRowColorRightClick() { preferencesPage()->cmdPrefEvenRowColorRightClick(); }
void TfrmMain::cmdPrefRowColorsResetClick() { preferencesPage()->cmdPrefRowColorsResetClick(); }

// ---------------------------------------------------------------- the style of the extra notes

void TfrmMain::cmdChooseNotesBackgroundClick() { preferencesPage()->cmdChooseNotesBackgroundClick(); }
void TfrmMain::cmdChooseNotesBackgroundRightClick() { preferencesPage()->cmdChooseNotesBackgroundRightClick(); }
void TfrmMain::cmdChooseNotesFontClick() { preferencesPage()->cmdChooseNotesFontClick(); }
void TfrmMain::cmdChooseNotesFontRightClick() { preferencesPage()->cmdChooseNotesFontRightClick(); }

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
            reload({breedingPage()->pickListBox()});
        break;
    case kWithWhomMales:
        if (sex == "F")
            reload({breedingPage()->pickListBox()});
        break;
    default: break;
    }
}

} // namespace velmaro
