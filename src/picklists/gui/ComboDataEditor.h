// The pick-list editor of the Preferences page ("ComboBox Data Editor"): choose one of the eight
// lists, add, delete and move its entries; every change is written to the list's file at once.
#pragma once

#include <QWidget>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace velmaro {

class ReportListWidget;
class TBitBtnNew;
class UserDialogs;

inline constexpr const char *kNoListChosenItem = "Select a combobox data file to edit.";
inline constexpr const char *kNoListChosenText = "No combobox data file has been selected to edit at this time.";
// The editor's mark for a row without a second cell.
inline constexpr const char *kNoSecondValue = "NA";
inline constexpr const char *kNoItemEnteredCaption = "Error: No item entered!";
inline constexpr const char *kNothingToDeleteText = "You have not selected any item(s) to delete.";
inline constexpr const char *kNothingToDeleteCaption = "Error: No item(s) selected!";
inline constexpr const char *kDeleteQuestionText = "Delete the selected item(s)?";
inline constexpr const char *kDeleteQuestionCaption = "Delete selected item(s): Yes or No.";
inline constexpr const char *kDeleteFailedText = "Error with DELETE_COMBO_ITEMS!";
inline constexpr const char *kDeleteFailedCaption = "Error: DELETE_COMBO_ITEMS";
// %1 is the file name; the system's reason follows on its own line when there is one.
inline constexpr const char *kListNotSavedText = "Error while saving the combobox data file %1.";
inline constexpr const char *kListNotSavedCaption = "Error: Cannot save combobox data file!";

class ComboDataEditor : public QWidget {
    Q_OBJECT
public:
    ComboDataEditor(std::string dataPath, UserDialogs &dialogs, QWidget *parent = nullptr);

    // -1 while no list is chosen, else the list id 0..7.
    int currentListId() const { return m_listId; }

    // Layout for the state without a list, and for a chosen list (still without columns).
    void ResetEditor();
    void ShowEditorForList();
    // Fills the list from the list's file; a missing or unreadable file gives no rows.
    void LoadEditorList(int listId);
    // Appends a row; a second value of exactly "NA" gives a row without a second cell.
    void AddEditorRow(const QString &first, const QString &second);
    // Writes the rows shown to the list's file and announces the list for the combo boxes.
    void CommitComboListEdit();

    // Full-row selection of the list follows the preference.
    void setRowSelection(bool on);
    // Puts the cursor in the first entry box, as the Insert key does; nothing happens while no
    // list is chosen, when the box is hidden.
    void focusEntry();

    QSize sizeHint() const override;

public slots:
    void cboPrefComboDataEditorChange(int index);
    void cmdPrefComboDataEditorAddClick();
    void cmdPrefComboDataEditorDeleteClick();
    void cmdPrefComboDataEditorUpClick();
    void cmdPrefComboDataEditorDownClick();

signals:
    // The list's file was written; the combo boxes that show the list should reload it.
    void comboListCommitted(int listId);

private:
    void moveSelectedRow(int step);

    std::string m_dataPath;
    UserDialogs &m_dialogs;
    int m_listId = -1;

    QComboBox *m_chooser = nullptr;
    QWidget *m_listPanel = nullptr;
    ReportListWidget *m_list = nullptr;
    QLabel *m_labelOne = nullptr;
    QLineEdit *m_entryOne = nullptr;
    QLabel *m_labelTwo = nullptr;
    QLineEdit *m_entryTwo = nullptr;
    TBitBtnNew *m_add = nullptr;
    TBitBtnNew *m_delete = nullptr;
    TBitBtnNew *m_up = nullptr;
    TBitBtnNew *m_down = nullptr;
};

} // namespace velmaro
