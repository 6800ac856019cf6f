// The Preferences page: the preference values live in its controls, which it reads for the file
// and sets from it. It also owns what its controls decide elsewhere: the look of the breeding and
// medical lists (asked through ListLook, switched through signals), the colour dialog with the
// user's custom colours, the pick-list editor, and the style of the extra notes, which it reads from
// the notes box and hands back as signals.
#pragma once

#include "controls/UserDialogs.h"
#include "record/DogRecord.h"
#include "settings/CustomColours.h"
#include "settings/Locations.h"
#include "settings/Preferences.h"
#include "window/ListLook.h"

#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLineEdit;

namespace velmaro {

class ComboDataEditor;
class NotesEdit;
class SamplePanel;
class TBitBtnNew;
class TmbColorPreview;

class PreferencesPage : public QWidget, public ListLook {
    Q_OBJECT
public:
    // dialogStartFolder is where file dialogs start when no default folder is chosen.
    PreferencesPage(UserDialogs &dialogs, ProgramPlaces places, QString dialogStartFolder, QWidget *parent = nullptr);

    // The folders of the preferences, pick-lists and custom colours, once start-up has found them.
    void setLocations(const Locations &locations) { m_locations = locations; }
    // The pick-list editor works on the data folder, so it is made after setLocations.
    void createComboDataEditor();
    ComboDataEditor *comboDataEditor() const { return m_comboEditor; }
    // The notes box whose style the notes commands start from.
    void setNotesBox(const NotesEdit *notes) { m_notes = notes; }

    Preferences preferencesFromControls() const;
    void applyPreferencesRead(const PreferencesRead &read);
    void LoadPreferences();
    void SavePreferences();
    // Where the record, export and similar dialogs start.
    QString defaultDialogFolder() const;
    // The default folder and the style file as chosen on the page; empty when none is.
    QString chosenDefaultFolder() const;
    QString chosenStyleFile() const;
    CustomColourList &customColours() { return m_customColours; }
    // The colour dialog with the custom colours prepared; apply runs with the chosen colour only
    // when the user confirms. True when a colour was chosen.
    bool ChooseColour(int32_t initialColour, const std::function<void(int32_t)> &apply);

    bool gridLinesOn() const override;
    std::optional<RowColours> rowColours(int position) const override;

public slots:
    void chkPrefUserCustomColorsClick();
    void chkPrefEnableGridLinesClick();
    void chkPrefEnableRowSelectionClick();
    void chkPrefEnableRowColorsClick();

    // Each button has a second command on the right mouse button.
    void cmdPrefInitialOpenSaveDialogPathClick();
    void cmdPrefInitialOpenSaveDialogPathRightClick();
    void cmdPrefStyleSelectionFilePathClick();
    void cmdPrefStyleSelectionFilePathRightClick();
    void cmdPrefOddRowColorClick();
    void cmdPrefOddRowColorRightClick();
    void cmdPrefEvenRowColorClick();
    void cmdPrefEvenRowColorRightClick();
    void cmdPrefRowColorsResetClick();

    // The extra notes' style; the buttons are on the Main page.
    void cmdChooseNotesBackgroundClick();
    void cmdChooseNotesBackgroundRightClick();
    void cmdChooseNotesFontClick();
    void cmdChooseNotesFontRightClick();

signals:
    void gridLinesApplied(bool on);
    // Whole-row selection was switched; the pick-list editor's list follows it too.
    void rowSelectionApplied(bool on);
    // The pick-list editor saved a list.
    void comboListCommitted(int listId);
    // A style for the extra notes was chosen; setting it is no change to the record.
    void notesStyleChosen(const velmaro::NotesStyle &style);
    void notesBackgroundChosen(int32_t colour);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildListViewsGroup(QWidget *panel);
    void buildGeneralGroup(QWidget *panel);
    void buildStyleGroup(QWidget *panel);
    void applyUserCustomColours(bool reportFailure);
    void reportCustomColoursNotSaved() const;

    UserDialogs &m_dialogs;
    const ProgramPlaces m_places;
    const QString m_dialogStartFolder;
    Locations m_locations;
    CustomColourList m_customColours;
    const NotesEdit *m_notes = nullptr;
    // The font last confirmed in the notes font dialog during this run.
    std::optional<FontChoice> m_notesFont;

    QCheckBox *chkPrefUserCustomColors = nullptr, *chkPrefEnableGridLines = nullptr,
              *chkPrefEnableRowSelection = nullptr, *chkPrefEnableRowColors = nullptr;
    TmbColorPreview *mbPrefOddRowColor = nullptr, *mbPrefEvenRowColor = nullptr;
    SamplePanel *pnlPrefOddRowColor = nullptr, *pnlPrefEvenRowColor = nullptr;
    QLineEdit *txtPrefInitialOpenSaveDialogPath = nullptr, *txtPrefStyleSelectionFilePath = nullptr;
    TBitBtnNew *cmdPrefOddRowColor = nullptr, *cmdPrefEvenRowColor = nullptr, *cmdPrefRowColorsReset = nullptr,
               *cmdPrefInitialOpenSaveDialogPath = nullptr, *cmdPrefStyleSelectionFilePath = nullptr;
    QGroupBox *grpPrefComboDataEditor = nullptr;
    ComboDataEditor *m_comboEditor = nullptr;
};

} // namespace velmaro
