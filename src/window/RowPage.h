// One page of rows, the breeding or the medical page: its list, the entry boxes under it, the Add,
// Delete and Cancel buttons, and the edit mode in which one row is open for changing. Both pages
// are this class, told apart by a RowPageDescription.
#pragma once

#include "controls/ReportList.h"
#include "window/RowsModel.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace velmaro {

class ListLook;
class TBitBtnNew;
class UserDialogs;

// What tells the two row pages apart: their words, the names of their controls and their rules.
struct RowPageDescription {
    const char *pageName = "";        // tsBreeding
    const char *kind = "";            // "breeding", as messages name it
    const char *kindTitle = "";       // "Breeding", as captions name it
    const char *doubleClickCode = ""; // DBL_LVWBREEDING, in the message when opening a row fails
    const char *deleteCode = "";      // DELETE_BREEDING_RECORDS, likewise for deleting
    int imageIndex = 0;               // the picture of each row
    const char *emptyMessage = "";    // drawn in place of the rows while there are none

    // Object names, top to bottom.
    const char *panelName = "";
    const char *headingName = "";
    const char *modeLabelName = "";
    const char *listPanelName = "";
    const char *listName = "";
    const char *entryName = "";
    const char *addName = "";
    const char *deleteName = "";
    const char *cancelName = "";

    std::array<const char *, 5> columns{};
    std::array<const char *, 5> labels{};
    std::array<const char *, 5> labelNames{}; // nullptr: the label has no name
    std::array<const char *, 5> boxNames{};
    // The box that is a combo box with a pick-list; the others are line edits.
    int pickListBox = -1;
    // Boxes that take a row's value only when it is not empty, so a typed value can be carried
    // into a row that lacks one.
    std::array<bool, 5> onlyWhenFilled{};
};

class RowPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBoxCount = 5;
    // The columns of the list never get narrower than this.
    static constexpr int kMinimumColumnWidth = 140;

    RowPage(const RowPageDescription &description, UserDialogs &dialogs, QWidget *parent = nullptr);
    ~RowPage() override;

    ReportList *list() const { return m_list; }
    // The rows shown: the page's own until it is given a record's, whose owner then makes the
    // changes the page's signals ask for.
    RowsModel *rowsModel() const { return m_rows; }
    void setRowsModel(RowsModel *rows);
    // The box with a pick-list, or nullptr.
    QComboBox *pickListBox() const;
    void setColumnCaption(int column, const QString &caption);
    void setBoxLabel(int box, const QString &caption);

    // The Add button's caption is the page's edit mode: it reads "Edit Record" exactly while a row is
    // open for editing, and every command asks the caption rather than keeping a second flag that
    // could disagree with what the user sees.
    bool IsEditingRow() const;
    // Asked before a row is opened: true while some page, this one included, has a row open. One
    // row of one page at a time.
    void setEditingElsewhere(std::function<bool()> editing) { m_editingElsewhere = std::move(editing); }

    // The look of the list follows the Preferences page from now on.
    void setListLook(const ListLook &look);
    // Run by the list before it paints: grid lines, and the list usable only while it has rows.
    void listCustomDraw();
    std::optional<RowColours> listCustomDrawItem(int position) const;

    void FitListColumns();
    void clearRowBoxes();

    // The entry boxes as they stand, and the row open in them (-1 while a row is being added).
    int editedRow() const { return IsEditingRow() ? m_editRowIndex : -1; }
    QStringList entryTexts() const { return rowBoxTexts(); }
    // Typing that is in no row yet: a box filled while adding, or the open row changed in its boxes.
    bool hasEntryTyping() const;
    // Puts the boxes and the open row back as they were; a row that is not there is not opened.
    void restoreEntry(int editedRow, const QStringList &boxes);
    void focusEntry();

public slots:
    // Adds the boxes' values as a row, or puts them in the row being edited.
    void addOrCommitRow();
    void cancelRowEdit();
    void deleteSelectedRows();
    // Opens the one selected row for editing.
    void beginRowEdit();
    // Enter and F2: the one selected row, or with none selected the row that has the list's focus.
    void beginFocusedRowEdit();

signals:
    // One row added at the end, one row replaced, rows deleted (their positions, in list order):
    // each is sent before rowsEdited.
    void rowAdded(const QStringList &cells);
    void rowReplaced(int position, const QStringList &cells);
    void rowsDeleted(const QList<int> &positions);
    // Rows were added, changed or deleted: the record has changed.
    void rowsEdited();
    // The page went into edit mode or out of it.
    void editModeChanged();
    // Rows were selected or unselected in the list.
    void listSelectionChanged();
    // The text of an entry box changed.
    void entryChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setRowEditMode(bool editing);
    void keepOwnRows();
    bool isEntryBox(const QObject *object) const;
    QStringList rowBoxTexts() const;
    void setRowBoxText(int box, const QString &text);

    const RowPageDescription m_description;
    UserDialogs &m_dialogs;
    std::function<bool()> m_editingElsewhere;
    const ListLook *m_look = nullptr;
    ReportList *m_list = nullptr;
    QPointer<RowsModel> m_rows; // a record's may go before the page
    // The rows of a page that was given no record's, cell by cell.
    std::vector<QStringList> m_ownRows;
    RowsModel *m_ownModel = nullptr;
    QWidget *m_listPanel = nullptr;
    std::array<QWidget *, kBoxCount> m_boxes{}; // line edits, the pick-list box a combo box
    std::array<QLabel *, kBoxCount> m_boxLabels{};
    TBitBtnNew *m_add = nullptr;
    TBitBtnNew *m_remove = nullptr;
    TBitBtnNew *m_cancel = nullptr;
    QLabel *m_modeLabel = nullptr;
    int m_editRowIndex = 0;
};

} // namespace velmaro
