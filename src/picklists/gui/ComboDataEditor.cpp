// The pick-list editor: its two layouts, the rows of the chosen list and the four commands.
#include "picklists/gui/ComboDataEditor.h"

#include "controls/ProgramColours.h"
#include "controls/ReportList.h"
#include "controls/TBitBtnNew.h"
#include "picklists/ComboList.h"
#include "record/DogRecord.h"
#include "settings/VclColor.h"
#include "controls/Icons.h"
#include "controls/UserDialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <utility>

namespace velmaro {

namespace {

// Places inside the group, in pixels; the group's caption takes the top 20.
constexpr int kLeft = 8;
constexpr int kChooserTop = 20;
constexpr int kRowHeight = 21;
// The list starts 7 pixels under the chooser, which ends at 20 + 21 = 41.
constexpr int kListTop = 48;
constexpr int kWideWidth = 496;   // chooser and list while no list is chosen
constexpr int kNarrowWidth = 468; // while a list is chosen, leaving room for the buttons beside it
constexpr int kTallHeight = 192;
constexpr int kShortHeight = 148; // leaving room for the entry boxes under the list
// 8 + 468 + 4 = 480. The 24-pixel buttons then end at 504, which is also where the wide list ends
// (8 + 496). So the buttons fill exactly the strip the narrow list gives up.
constexpr int kSideButtonLeft = kLeft + kNarrowWidth + 4;
constexpr int kSideButtonSize = 24;
// 48 + 148 + 6 = 202, and the boxes sit at 218. The tall list reaches 48 + 192 = 240 and so covers
// this area, which is why the entry widgets are hidden while no list is chosen.
constexpr int kEntryLabelTop = kListTop + kShortHeight + 6;
constexpr int kEntryTop = kEntryLabelTop + 16;
constexpr int kSingleEntryWidth = 376;
constexpr int kDoubleEntryWidth = 185;
// 8 + 185 + 6 = 199. The second box then ends at 384, the same right edge as the single wide box
// (8 + 376), so the boxes span the same width in both layouts.
constexpr int kSecondEntryLeft = kLeft + kDoubleEntryWidth + 6;
constexpr int kAddLeft = kLeft + kSingleEntryWidth + 8;
// The Add button starts at 8 + 376 + 8 = 392 and is 8 + 468 − 392 = 84 wide. Its right edge
// therefore lines up with the narrow list's edge at 476.
constexpr int kAddWidth = kLeft + kNarrowWidth - kAddLeft;
constexpr int kOneColumnWidth = 430;
// Two columns of 215 fill the same 430 pixels as the single column.
constexpr int kTwoColumnWidth = 215;
constexpr int kSeparatorLength = 128;
// Chooser item 2 + id shows list id, so item 2 is breeds and item 9 is with-whom males.
constexpr int kFirstListItem = 2; // items 0 and 1 choose no list

// Column captions per list; each entry box is labelled with its column's caption and a colon.
struct EditorColumns {
    const char *first;
    const char *second; // nullptr for single-column lists
};
constexpr EditorColumns kColumns[kComboListCount] = {
    {"Breed Name", nullptr},
    {"Color Name", nullptr},
    {"Dam Name", "Dam Registration #"},
    {"Female Name", nullptr},
    {"Male Name", nullptr},
    {"Sire Name", "Sire Registration #"},
    {"With Whom - Female Name", nullptr},
    {"With Whom - Male Name", nullptr},
};

// A row has a second cell only when one was given; an absent cell and an empty one differ.
bool hasSecondCell(const QTreeWidgetItem *item)
{
    // The second column's display data stays invalid unless setText was called for it. That call
    // is made only for values other than "NA", so an "NA" row and a row with an empty registration
    // can be told apart.
    return item->data(1, Qt::DisplayRole).isValid();
}

} // namespace

ComboDataEditor::ComboDataEditor(std::string dataPath, UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_dataPath(std::move(dataPath)), m_dialogs(dialogs)
{
    m_chooser = new QComboBox(this);
    m_chooser->setObjectName("cboPrefComboDataEditor");
    m_chooser->setEditable(false);
    m_chooser->setMaxVisibleItems(12);
    // The items are added in this order, prompt, separator, then the eight captions in id order,
    // so the mapping in cboPrefComboDataEditorChange holds.
    m_chooser->addItem(kNoListChosenItem);
    m_chooser->addItem(QString(kSeparatorLength, '-'));
    for (int id = 0; id < kComboListCount; ++id)
        m_chooser->addItem(comboListInfo(id).editorCaption);
    m_chooser->setGeometry(kLeft, kChooserTop, kWideWidth, kRowHeight);

    m_listPanel = new QFrame(this);
    m_listPanel->setObjectName("pnlComboBoxDataEditorListView");
    m_list = new ReportListWidget(m_listPanel);
    m_list->setObjectName("lvwPrefComboDataEditor");
    m_list->setGridLines(false);
    m_list->setGridLook(QPalette::Mid, 100, ReportListWidget::GridSpan::Columns);

    m_labelOne = new QLabel(this);
    m_labelOne->setObjectName("lblPrefComboBoxSectionOne");
    m_labelOne->move(kLeft, kEntryLabelTop);
    m_entryOne = new QLineEdit(this);
    m_entryOne->setObjectName("txtPrefComboBoxSectionOne");
    m_entryOne->setGeometry(kLeft, kEntryTop, kSingleEntryWidth, kRowHeight);
    m_labelTwo = new QLabel(this);
    m_labelTwo->setObjectName("lblPrefComboBoxSectionTwo");
    m_labelTwo->move(kSecondEntryLeft, kEntryLabelTop);
    m_entryTwo = new QLineEdit(this);
    m_entryTwo->setObjectName("txtPrefComboBoxSectionTwo");
    m_entryTwo->setGeometry(kSecondEntryLeft, kEntryTop, kDoubleEntryWidth, kRowHeight);
    // Each label names its box, also for screen readers.
    m_labelOne->setBuddy(m_entryOne);
    m_labelTwo->setBuddy(m_entryTwo);

    m_add = new TBitBtnNew("Add Entry", this);
    m_add->setObjectName("cmdPrefComboDataEditorAdd");
    m_add->setIcon(glyphIcon(Glyph::Add));
    m_add->setGeometry(kAddLeft, kEntryTop - 2, kAddWidth, 25);
    m_up = new TBitBtnNew(this);
    m_up->setObjectName("cmdPrefComboDataEditorUp");
    m_up->setIcon(glyphIcon(Glyph::Up));
    m_up->setAccessibleName("Move Up");
    m_up->setGeometry(kSideButtonLeft, kListTop, kSideButtonSize, kSideButtonSize);
    m_down = new TBitBtnNew(this);
    m_down->setObjectName("cmdPrefComboDataEditorDown");
    m_down->setIcon(glyphIcon(Glyph::Down));
    m_down->setAccessibleName("Move Down");
    m_down->setGeometry(kSideButtonLeft, kListTop + kSideButtonSize + 4, kSideButtonSize, kSideButtonSize);
    m_delete = new TBitBtnNew(this);
    m_delete->setObjectName("cmdPrefComboDataEditorDelete");
    m_delete->setIcon(glyphIcon(Glyph::Delete));
    m_delete->setAccessibleName("Delete");
    m_delete->setGeometry(kSideButtonLeft, kListTop + 2 * (kSideButtonSize + 4), kSideButtonSize, kSideButtonSize);
    for (TBitBtnNew *button : {m_add, m_up, m_down, m_delete})
        button->setOnMouseColor(kClHighlight);

    setTabOrder(m_chooser, m_list);
    setTabOrder(m_list, m_up);
    setTabOrder(m_up, m_down);
    setTabOrder(m_down, m_delete);
    setTabOrder(m_delete, m_entryOne);
    setTabOrder(m_entryOne, m_entryTwo);
    setTabOrder(m_entryTwo, m_add);

    // This is connected after the items were added, so selecting item 0 during construction never
    // reaches the slot. The explicit ResetEditor call at the end sets the starting layout instead.
    connect(m_chooser, &QComboBox::currentIndexChanged, this, &ComboDataEditor::cboPrefComboDataEditorChange);
    connect(m_add, &QPushButton::clicked, this, &ComboDataEditor::cmdPrefComboDataEditorAddClick);
    connect(m_delete, &QPushButton::clicked, this, &ComboDataEditor::cmdPrefComboDataEditorDeleteClick);
    connect(m_up, &QPushButton::clicked, this, &ComboDataEditor::cmdPrefComboDataEditorUpClick);
    connect(m_down, &QPushButton::clicked, this, &ComboDataEditor::cmdPrefComboDataEditorDownClick);

    ResetEditor();
}

QSize ComboDataEditor::sizeHint() const
{
    // 8 + 496 + 8 = 512 wide, and 218 + 21 + 8 = 247 high, just enough for the entry row with a
    // margin under it.
    return QSize(kLeft + kWideWidth + kLeft, kEntryTop + kRowHeight + kLeft);
}

void ComboDataEditor::ResetEditor()
{
    m_list->clear();
    // Dropping the columns removes the previous list's headers, so no stale caption remains in the
    // no-list state.
    m_list->setColumnCount(0);
    m_list->setHeaderHidden(true);
    m_listPanel->setGeometry(kLeft, kListTop, kWideWidth, kTallHeight);
    m_list->setGeometry(0, 0, kWideWidth, kTallHeight);
    // The casts give the initializer list one element type, since labels and line edits are
    // different classes.
    for (QWidget *entry : {static_cast<QWidget *>(m_labelOne), static_cast<QWidget *>(m_entryOne),
                           static_cast<QWidget *>(m_labelTwo), static_cast<QWidget *>(m_entryTwo)})
        entry->hide();
    m_entryOne->setEnabled(false);
    m_entryTwo->setEnabled(false);
    for (TBitBtnNew *button : {m_add, m_delete, m_up, m_down}) {
        button->hide();
        button->setEnabled(false);
    }
    m_chooser->resize(kWideWidth, kRowHeight);
    // Without a list the area shows why it is empty and cannot be used.
    m_list->setGridLines(false);
    // The message replaces the empty list while the panel is disabled, so nothing in the area can
    // be selected or edited.
    m_list->setEmptyMessage(kNoListChosenText, ReportListWidget::MessagePlace::BottomAtMiddle);
    m_listPanel->setEnabled(false);
}

void ComboDataEditor::ShowEditorForList()
{
    m_list->clear();
    // This leaves no columns; the caller adds them through setHeaderLabels once it knows whether
    // the list has one or two.
    m_list->setColumnCount(0);
    m_list->setHeaderHidden(false);
    m_listPanel->setGeometry(kLeft, kListTop, kNarrowWidth, kShortHeight);
    m_list->setGeometry(0, 0, kNarrowWidth, kShortHeight);
    for (TBitBtnNew *button : {m_add, m_delete, m_up, m_down}) {
        button->show();
        button->setEnabled(true);
    }
    m_chooser->resize(kNarrowWidth, kRowHeight);
    m_list->setEmptyMessage({});
    m_list->setGridLines(true);
    m_listPanel->setEnabled(true);
}

void ComboDataEditor::cboPrefComboDataEditorChange(int index)
{
    // Items 0 and 1 give −2 and −1, and an emptied chooser (index −1) gives −3. All of these fail
    // the id check and return the editor to the no-list layout.
    const int listId = index - kFirstListItem;
    if (!isComboListId(listId)) {
        m_listId = -1;
        ResetEditor();
        return;
    }
    m_listId = listId;
    ShowEditorForList();

    const EditorColumns &columns = kColumns[listId];
    const bool twoColumns = columns.second != nullptr;
    if (twoColumns) {
        // setHeaderLabels also sets the column count, so the columns reappear here after
        // ShowEditorForList removed them.
        m_list->setHeaderLabels({columns.first, columns.second});
        m_list->setColumnWidth(0, kTwoColumnWidth);
        m_list->setColumnWidth(1, kTwoColumnWidth);
    } else {
        m_list->setHeaderLabels({columns.first});
        m_list->setColumnWidth(0, kOneColumnWidth);
    }
    // The rows come from the file each time a list is chosen. A missing or unreadable file shows
    // just the headers.
    LoadEditorList(listId);

    // The texts typed in the entry boxes stay, so a value can be carried from list to list.
    m_labelOne->setText(QString(columns.first) + ":");
    // The label is resized to its new caption, because captions range from "Breed Name:" to "With
    // Whom - Female Name:".
    m_labelOne->adjustSize();
    m_labelOne->show();
    m_entryOne->resize(twoColumns ? kDoubleEntryWidth : kSingleEntryWidth, kRowHeight);
    m_entryOne->show();
    m_entryOne->setEnabled(true);
    if (twoColumns) {
        m_labelTwo->setText(QString(columns.second) + ":");
        m_labelTwo->adjustSize();
    }
    m_labelTwo->setVisible(twoColumns);
    m_entryTwo->setVisible(twoColumns);
    // The second box is disabled as well as hidden on single-column lists, so tabbing skips it.
    m_entryTwo->setEnabled(twoColumns);
}

void ComboDataEditor::LoadEditorList(int listId)
{
    const bool hasRegistration = comboListInfo(listId).hasRegistration;
    // Single-column lists pass "NA" so their rows get no second cell. A dam or sire whose file
    // registration is "NA" also ends up without one, and is written back as "NA" on commit.
    for (const ComboEntry &entry : loadComboList(m_dataPath, listId))
        AddEditorRow(QString::fromStdString(entry.name),
                     hasRegistration ? QString::fromStdString(entry.registration) : QString(kNoSecondValue));
}

void ComboDataEditor::AddEditorRow(const QString &first, const QString &second)
{
    // Constructing the item with the list as parent appends it as the last top-level row.
    auto *item = new QTreeWidgetItem(m_list);
    item->setText(0, first);
    item->setIcon(0, imageListIcon(kImagePickListRow));
    // The comparison is exact, so a typed "NA" also yields a row without a second cell, while an
    // empty registration yields an empty cell.
    if (second != kNoSecondValue)
        item->setText(1, second);
}

void ComboDataEditor::CommitComboListEdit()
{
    // With no list chosen there is no file to write, so nothing happens.
    if (!isComboListId(m_listId))
        return;
    const ComboListInfo &info = comboListInfo(m_listId);
    std::vector<ComboEntry> rows;
    rows.reserve(static_cast<std::size_t>(m_list->topLevelItemCount()));
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = m_list->topLevelItem(i);
        ComboEntry entry;
        entry.name = item->text(0).toStdString();
        // A row without a second cell was loaded from "NA" and goes back as "NA", so every
        // registration row keeps its Registration and the file reads back as it was.
        if (info.hasRegistration)
            entry.registration = hasSecondCell(item) ? item->text(1).toStdString() : std::string(kNoSecondValue);
        rows.push_back(std::move(entry));
    }
    // The whole file is replaced with the rows as currently shown, in their on-screen order.
    const SaveResult saved = saveComboList(m_dataPath, m_listId, rows);
    if (!saved.ok()) {
        // The rows on screen are not in the file; saying so beats losing them silently.
        QString text = QString(kListNotSavedText).arg(info.fileName);
        if (!saved.detail.empty())
            text += "\n\n" + QString::fromStdString(saved.detail);
        // The signal below is skipped on failure, so the combo boxes keep what they last loaded
        // while the editor shows the unsaved rows.
        m_dialogs.message(MessageRequest{text, kListNotSavedCaption, MessageIcon::Error, kButtonOk, kButtonOk});
        return;
    }
    emit comboListCommitted(m_listId);
}

void ComboDataEditor::focusEntry()
{
    m_entryOne->setFocus();
}

void ComboDataEditor::setRowSelection(bool on)
{
    m_list->setFullRowSelect(on);
}

void ComboDataEditor::cmdPrefComboDataEditorAddClick()
{
    if (!isComboListId(m_listId))
        return;
    if (m_entryOne->text().isEmpty()) {
        // The label reads e.g. "Dam Name:". chopped(1) drops the colon and toLower gives "dam
        // name", so the message is "You have not entered a dam name."
        const QString what = m_labelOne->text().chopped(1).toLower();
        m_dialogs.message(MessageRequest{"You have not entered a " + what + ".", kNoItemEnteredCaption,
                                         MessageIcon::Error, kButtonOk, kButtonOk});
        m_entryOne->setFocus();
        return;
    }
    const bool hasRegistration = comboListInfo(m_listId).hasRegistration;
    // Only the first box is required; an empty registration becomes an empty second cell and is
    // saved as an empty Registration.
    AddEditorRow(m_entryOne->text(), hasRegistration ? m_entryTwo->text() : QString(kNoSecondValue));
    // The boxes are cleared only after the row was added, so a refused entry keeps what was typed.
    m_entryOne->clear();
    m_entryTwo->clear();
    m_entryOne->setFocus();
    CommitComboListEdit();
}

void ComboDataEditor::cmdPrefComboDataEditorDeleteClick()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty()) {
        m_dialogs.message(
            MessageRequest{kNothingToDeleteText, kNothingToDeleteCaption, MessageIcon::Error, kButtonOk, kButtonOk});
        return;
    }
    try {
        const MessageButton answer = m_dialogs.message(MessageRequest{
            kDeleteQuestionText, kDeleteQuestionCaption, MessageIcon::Question, kButtonYes | kButtonNo, kButtonNo});
        if (answer == kButtonYes) {
            m_list->setUpdatesEnabled(false);
            // When every row is selected, one clear replaces deleting them one by one.
            if (selected.size() == m_list->topLevelItemCount()) {
                m_list->clear();
            } else {
                // Walking from the last row down keeps the indices of rows not yet visited valid
                // as rows are taken out.
                for (int i = m_list->topLevelItemCount() - 1; i >= 0; --i) {
                    if (m_list->topLevelItem(i)->isSelected())
                        delete m_list->takeTopLevelItem(i);
                }
            }
            m_list->setUpdatesEnabled(true);
            m_list->setFocus();
        }
        // This runs whatever the answer, so the file is rewritten in the program's layout even
        // when No was chosen.
        CommitComboListEdit();
    } catch (const std::exception &) {
        // Updates are switched back on, since an exception between 565 and 574 would otherwise
        // leave the list not repainting.
        m_list->setUpdatesEnabled(true);
        m_dialogs.message(MessageRequest{kDeleteFailedText, kDeleteFailedCaption, MessageIcon::Error, kButtonOk, kButtonOk});
    }
}

void ComboDataEditor::cmdPrefComboDataEditorUpClick()
{
    moveSelectedRow(-1);
}

void ComboDataEditor::cmdPrefComboDataEditorDownClick()
{
    moveSelectedRow(+1);
}

void ComboDataEditor::moveSelectedRow(int step)
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // Only a single selected row moves; with none or several selected, the buttons do nothing.
    if (selected.size() != 1)
        return;
    try {
        const int count = m_list->topLevelItemCount();
        const int from = m_list->indexOfTopLevelItem(selected.first());
        // The ends wrap around: up from the first row goes last, down from the last goes first.
        const int to = (from + step + count) % count;
        m_list->setUpdatesEnabled(false);
        QTreeWidgetItem *item = m_list->takeTopLevelItem(from);
        // The index is valid after the take. Moving from 0 to 4 leaves 4 rows, so inserting at 4
        // appends the row.
        m_list->insertTopLevelItem(to, item);
        m_list->setUpdatesEnabled(true);
        m_list->setFocus();
        // The moved row is selected again, so repeated clicks keep moving the same row.
        m_list->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_list->scrollToItem(item);
        CommitComboListEdit();
    } catch (const std::exception &) {
        m_list->setUpdatesEnabled(true);
    }
}

} // namespace velmaro
