// The main window: the frame, the menu, the status bar and the Main page, showing the record of one
// dog, which lives in a RecordDocument the controls follow. The Breeding and Medical pages (RowPage) and the
// Preferences page (PreferencesPage) are widgets of their own; the window's handler names for their
// controls forward to them. Start-up, the document and the menu commands each have a file of their
// own (TfrmMain*.cpp).
#pragma once

#include "controls/UserDialogs.h"
#include "platform/gui/NamedMutex.h"
#include "platform/gui/ShellOpen.h"
#include "record/DogRecord.h"
#include "record/RecordFields.h"
#include "settings/CustomColours.h"
#include "settings/Locations.h"
#include "settings/Preferences.h"

#include <QDateTime>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace velmaro {

class ComboDataEditor;
class KennelWindow;
struct OpenDamRecord;
class ParentPicker;
class NotesEdit;
class PreferencesPage;
class RecordDocument;
class Recovery;
class RowPage;
struct RecoveryState;
struct RowColours;
class TBitBtnNew;
class TfrmAbout;
class TfrmConvert;

// The user's documents folder, or the home folder when there is none; ends with '/'.
QString documentsFolder();

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // Pages of tcMain, in order.
    enum Page { kPageMain = 0, kPageBreeding = 1, kPageMedical = 2, kPagePreferences = 3 };
    static constexpr int kPanelCount = 4;

    // programFolder ends with the path separator; arguments are the command line after the program.
    // The environment decides where an installed program keeps the user's files; without one (as in
    // tests) an installed program finds no home folder.
    TfrmMain(const QString &programFolder, const QStringList &arguments, std::function<QDateTime()> clock,
             velmaro::UserDialogs &dialogs, velmaro::EnvironmentLookup environment = {}, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // What Help and Open Website hand to the desktop; tests put a recorder here.
    void setShellOpener(velmaro::ShellOpener opener);

    // The Breeding, Medical and Preferences pages are not on screen when the window first shows:
    // their tabs are there at once, the pages themselves are made just after the window is first
    // drawn. Whatever needs one of them sooner (a record from the command line, a page chosen, a
    // command) makes them first through this; making them is no change of anything the user has.
    void ensurePages() const;
    bool pagesMade() const { return m_breeding != nullptr; }

    // --- The record and its file (TfrmMainDocument.cpp) ---
    // The record shown: the document's, which every change of a control goes into.
    velmaro::DogRecord recordFromControls() const;
    velmaro::RecordDocument *document() const { return m_document; }
    void LoadRecordFile(const QString &path);
    // True when the file landed; a failure has been reported to the user.
    bool SaveRecordFile(const QString &path);

    // --- Document state and status bar (TfrmMainDocument.cpp) ---
    // The document's file name, with a "*" while the record has unsaved changes (a question about
    // them takes the mark away while it asks).
    QString DocumentName() const;
    bool hasUnsavedChanges() const { return DocumentName().endsWith('*'); }
    int newRecordCounter() const { return m_newRecordCounter; }
    void MarkRecordChanged();
    void UpdateRecordCounts();
    void UpdateNotesCount();
    void ShowDocumentName();
    void UpdateDatePanel();
    void ResetToNewRecord(bool countNew);
    QString statusPanelText(int panel) const;

    // --- The row pages' captions that follow the sex, and their edit mode (TfrmMainRows.cpp) ---
    void ApplySexLabels(const QString &sex);
    bool IsEditingRow(Page page) const;

    // --- Pick-lists of the record's combo boxes (TfrmMainDocument.cpp) ---
    // Appends the entries of one pick-list file to the combo boxes it feeds; callers clear first.
    void LoadComboList(int listId);
    void LoadSexLists(const QString &sex);
    // Empties the pick-list of a combo box and keeps the text typed in it.
    static void clearPickList(QComboBox *box);

    // --- The Preferences page's values and the row lists' look, forwarded (TfrmMainPreferences.cpp) ---
    velmaro::Preferences preferencesFromControls() const;
    // Where the record, export and similar dialogs start.
    QString defaultDialogFolder() const;
    velmaro::CustomColourList &customColours();
    velmaro::ComboDataEditor *comboDataEditor() const;
    // Run by each list before it paints: grid lines, and the list usable only while it has rows.
    void lvwBreedingCustomDraw();
    void lvwMedicalCustomDraw();
    // The colours of the row at a zero-based position, or nothing while row colours are off.
    std::optional<velmaro::RowColours> lvwBreedingCustomDrawItem(int position) const;
    std::optional<velmaro::RowColours> lvwMedicalCustomDrawItem(int position) const;

    // --- For the commands that live beside the window ---
    velmaro::UserDialogs &dialogs() const { return m_dialogs; }
    const velmaro::Locations &locations() const { return m_locations; }
    const velmaro::ProgramPlaces &places() const { return m_places; }
    QString programFolder() const { return m_programFolder; }
    QDateTime now() const { return m_clock(); }
    // Made when the About command first runs; nothing before.
    TfrmAbout *aboutBox() const { return m_about; }
    // The converter, made when first asked for: nothing of it shows until it is opened.
    TfrmConvert *convertDialog() const;
    velmaro::KennelWindow *kennelWindow() const { return m_kennel; }
    // The kennel's dogs in the Dam and Sire boxes: made just after the first frame (TfrmMainParents.cpp).
    velmaro::ParentPicker *parentPicker() const { return m_parentPicker; }
    // Opens a record chosen outside the Open dialog, through the same unsaved-changes question.
    void OpenDogRecordAsking(const QString &path);
    QTimer *dateTimer() const { return m_dateTimer; }

    // --- The unsaved record kept on disk (TfrmMainRecovery.cpp) ---
    velmaro::Recovery *recovery() const { return m_recovery; }
    // The session ends without the user (logout, kill): the unsaved record stays in its recovery
    // file, the preferences are written, and nothing is asked; the caller then ends the program.
    void endSession();

public slots:
    // File and Help menus (TfrmMainCommands.cpp)
    void mnuFileCreateClick();
    void mnuFileOpenDogRecordClick();
    void mnuFileSaveDogRecordClick();
    void mnuFileConvertV3DogRecordClick();
    void mnuFileKennelClick();
    void mnuFileNewLitterClick();
    void mnuFileSaveAsHTMLClick();
    void mnuFileExitClick();
    void mnuEditUndoClick();
    void mnuEditRedoClick();
    void mnuHelpShowHelpClick();
    void mnuHelpAboutClick();

    // Row pages, forwarded to the pages (TfrmMainRows.cpp)
    void cmdAddBreedingRecordClick();
    void cmdCancelBreedingEditClick();
    void cmdDeleteBreedingRecordClick();
    void lvwBreedingDblClick();
    void cmdAddMedicalRecordClick();
    void cmdCancelMedicalEditClick();
    void cmdDeleteMedicalRecordClick();
    void lvwMedicalDblClick();

    // Reactions to edits and the status bar (TfrmMainDocument.cpp)
    void ComboOrTextBoxChange(QObject *sender);
    void cboSexChange();
    void ListViewChange();
    void sbMainDblClick();
    void tmrStatusBarPanelDateTimer();

    // The Preferences page's check boxes and buttons, forwarded to the page (TfrmMainPreferences.cpp)
    void chkPrefUserCustomColorsClick();
    void chkPrefEnableGridLinesClick();
    void chkPrefEnableRowSelectionClick();
    void chkPrefEnableRowColorsClick();

    void cmdPrefInitialOpenSaveDialogPathClick();
    void cmdPrefInitialOpenSaveDialogPathRightClick();
    void cmdPrefStyleSelectionFilePathClick();
    void cmdPrefStyleSelectionFilePathRightClick();
    void cmdPrefOddRowColorClick();
    void cmdPrefOddRowColorRightClick();
    void cmdPrefEvenRowColorClick();
    void cmdPrefEvenRowColorRightClick();
    void cmdPrefRowColorsResetClick();

    // The extra notes' style, chosen through the Preferences page; none of these marks the record changed.
    void cmdChooseNotesBackgroundClick();
    void cmdChooseNotesBackgroundRightClick();
    void cmdChooseNotesFontClick();
    void cmdChooseNotesFontRightClick();

    // The pick-list editor saved a list: the combo boxes showing it take it again.
    void comboListCommitted(int listId);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // Whether Ctrl+Z or Ctrl+Y in watched is the box's own rather than the record's (TfrmMainCommands.cpp).
    bool keepsOwnUndo(QObject *watched, bool undo) const;

    // Construction (TfrmMain.cpp)
    void makeHiddenPages();
    RowPage *breedingPage() const;
    RowPage *medicalPage() const;
    velmaro::PreferencesPage *preferencesPage() const;
    void buildMenu();
    void buildStatusBar();
    void buildMainPage(QWidget *page);
    void buildRecordBoxes(QWidget *panel);
    // The signals between the pages and the window, once every page is made.
    void connectPages();
    QComboBox *addComboBox(QWidget *parent, const char *name, const QRect &place, bool pickList);

    // Start-up (TfrmMainStartup.cpp)
    void FormCreate();
    void FormShow();
    void startDateTimer();

    // Document (TfrmMainDocument.cpp)
    void setDocumentName(const QString &name);
    void showRecord(const velmaro::DogRecord &record);
    QString documentFileName() const;
    // The combo boxes of the record's text values, in the order of the record's field table.
    const std::array<QComboBox *, velmaro::kRecordTextFields.size()> &recordTextBoxes() const { return m_fieldBoxes; }
    // The record as the controls show it, read control by control.
    velmaro::DogRecord recordFromWidgets() const;
    // The document starts again from what the controls show, with no history.
    void resetDocument(const QString &fileName);
    // A change of the document (an edit, an undo, a redo) shown in the controls.
    void connectDocument();
    void showTextValue(int field);
    void showRows(int list);
    void showNotes();
    void showNotesStyle();
    void updateEditActions();

    // Recovery (TfrmMainRecovery.cpp)
    void startRecovery();
    void followRecovery();
    // Offers the records that runs which did not end normally left behind.
    void offerRecovery();
    void restoreRecord(const velmaro::RecoveryState &state);
    velmaro::RecoveryState recoveryState() const;

    // The edit lock (TfrmMainRows.cpp)
    // The page whose row is being edited, or nothing.
    RowPage *editedRowPage() const;
    void applyEditLock();
    void holdEditedPage();

    // Commands (TfrmMainCommands.cpp)
    bool FormCloseQuery();
    // The Save command: asks for the file and saves; true once the record is in the file.
    bool saveRecordAsking();
    void openDogRecord(const std::function<std::optional<QString>()> &choose);
    // The record shown, as a litter's dam: its unsaved changes take her row, else it is read again.
    velmaro::OpenDamRecord litterDamRecord();
    void allowClose();
    // Opens the help: the given page of the HTML manual when it is there ("" for none), else the
    // help file, else the manual's first page. Any message goes over the window that asked.
    void showHelp(QWidget *asking, const std::string &manualPage);
    void setFileMenuEnabled(bool enabled);
    // The questions about unsaved changes take the mark away while they ask.
    void hideMark();
    void putMarkBack();

    velmaro::UserDialogs &m_dialogs;
    std::function<QDateTime()> m_clock;
    velmaro::ShellOpener m_opener;
    QString m_programFolder;
    QStringList m_arguments;
    velmaro::ProgramPlaces m_places;
    // Where file dialogs start when no default folder is chosen: the program folder, or the
    // user's documents for an installed program.
    QString m_dialogStartFolder;
    velmaro::Locations m_locations;
    std::unique_ptr<velmaro::NamedMutex> m_mutex;
    velmaro::RecordDocument *m_document = nullptr;
    bool m_markHidden = false;
    bool m_replaying = false; // an undo or a redo is under way: the page of the change comes to the front
    int m_newRecordCounter = 0;
    bool m_shown = false;
    bool m_iconSet = false;
    bool m_closeAllowed = false;
    int m_quietChanges = 0; // while above zero, values set by the program do not mark the record

    // Frame
    QTabWidget *tcMain = nullptr;
    QStatusBar *sbMain = nullptr;
    std::array<QLabel *, kPanelCount> m_panels{};
    QTimer *m_dateTimer = nullptr;
    QMenu *mnuFile = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *mnuEditUndo = nullptr;
    QAction *mnuEditRedo = nullptr;
    QMenu *mnuHelp = nullptr;
    TfrmAbout *m_about = nullptr;
    TfrmConvert *m_convert = nullptr;
    velmaro::KennelWindow *m_kennel = nullptr; // made when first asked for
    velmaro::ParentPicker *m_parentPicker = nullptr;
    void startParentPicker();
    QString parentKennelFolder() const;
    // Reads the parents' kennel again when its folder is another one, or always after a save.
    void followParentKennel(bool saved);
    // A parent's pick-list was loaded again: its boxes take the kennel's dogs after it again.
    void offerParentDogs();
    velmaro::Recovery *m_recovery = nullptr;

    // Main page: a box for each text value of the record, in the order of the record's field table,
    // and the boxes the pick-lists and the sex rules name.
    std::array<QComboBox *, velmaro::kRecordTextFields.size()> m_fieldBoxes{};
    QComboBox *cboName = nullptr, *cboBreed = nullptr, *cboColor = nullptr, *cboSex = nullptr, *cboDamName = nullptr,
              *cboDamRegistration = nullptr, *cboSireName = nullptr, *cboSireRegistration = nullptr;
    QLabel *lblDateNeuteredOrSpayed = nullptr;
    velmaro::NotesEdit *txtExtraNotes = nullptr;

    // The other pages, made by makeHiddenPages; until then their tabs show these empty pages.
    std::array<QWidget *, 3> m_pagePlaceholders{};
    RowPage *m_breeding = nullptr;
    RowPage *m_medical = nullptr;
    velmaro::PreferencesPage *m_preferences = nullptr;
};

} // namespace velmaro
