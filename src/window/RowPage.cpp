// The breeding and medical pages: adding, editing and deleting rows, and the edit mode that holds
// one row open while it is being changed. The window around the page locks everything else while
// the page says it is in edit mode.
#include "window/RowPage.h"

#include "controls/Icons.h"
#include "controls/TBitBtnNew.h"
#include "controls/UserDialogs.h"
#include "window/ListLook.h"
#include "window/PageControls.h"
#include "window/RowsModel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>
#include <stdexcept>

namespace velmaro {

namespace {

constexpr const char *kAddCaption = "Add Record";
constexpr const char *kEditCaption = "Edit Record";
constexpr const char *kEditHint = "This will make your changes to the selected record.";

constexpr int kBoxLeft = 125;
constexpr int kBoxWidth = 609;

} // namespace

RowPage::RowPage(const RowPageDescription &description, UserDialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_description(description), m_dialogs(dialogs)
{
    setObjectName(description.pageName);
    QWidget *panel = addPagePanel(this, description.panelName);
    addHeading(panel, description.headingName, QString("%1 Information").arg(description.kindTitle), 0, 0);
    m_modeLabel = new QLabel(panel);
    m_modeLabel->setObjectName(description.modeLabelName);
    m_modeLabel->setFont(headingFont(8));
    m_modeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_modeLabel->setGeometry(kPagePanelWidth - 341, 0, 340, 19);

    m_listPanel = new QWidget(panel);
    m_listPanel->setObjectName(description.listPanelName);
    m_listPanel->setGeometry(0, 25, 741, 142);
    m_list = new ReportList(m_listPanel);
    m_ownModel = new RowsModel([this] { return int(m_ownRows.size()); },
                               [this](int row, int column) { return m_ownRows[std::size_t(row)][column]; }, this);
    for (int column = 0; column < kBoxCount; ++column)
        m_ownModel->setCaption(column, description.columns[std::size_t(column)]);
    m_ownModel->setPicture(imageListIcon(description.imageIndex));
    keepOwnRows();
    setRowsModel(m_ownModel);
    m_list->setIconSize(QSize(16, 16));
    m_list->header()->setMinimumSectionSize(kMinimumColumnWidth);
    m_list->setObjectName(description.listName);
    m_list->setGeometry(0, 0, 741, 142);
    m_list->setToolTip("Note: To edit a record double click on the row.");
    m_list->installEventFilter(this);
    connect(m_list, &ReportList::listDoubleClicked, this, &RowPage::beginRowEdit);

    auto *entry = new QFrame(panel);
    entry->setObjectName(description.entryName);
    entry->setGeometry(0, 173, 742, 177);
    entry->setFrameShape(QFrame::StyledPanel);
    entry->setFrameShadow(QFrame::Sunken);

    for (int i = 0; i < kBoxCount; ++i) {
        const int top = 8 + i * 27;
        auto *label = new QLabel(description.labels[i], entry);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(4, top, kBoxLeft - 9, 21);
        // Typing in a box edits the entry, not the record: no box here marks the record changed.
        const QRect place(kBoxLeft, top, kBoxWidth, 21);
        if (i == description.pickListBox)
            m_boxes[i] = addEntryComboBox(entry, description.boxNames[i], place);
        else
            m_boxes[i] = addEntryLineEdit(entry, description.boxNames[i], place);
        label->setBuddy(m_boxes[i]);
        if (auto *combo = qobject_cast<QComboBox *>(m_boxes[i]))
            connect(combo, &QComboBox::editTextChanged, this, &RowPage::entryChanged);
        else
            connect(static_cast<QLineEdit *>(m_boxes[i]), &QLineEdit::textChanged, this, &RowPage::entryChanged);
        // Enter and Escape in a box reach the page's buttons (a combo box's keys arrive at its line edit).
        m_boxes[i]->installEventFilter(this);
        if (auto *combo = qobject_cast<QComboBox *>(m_boxes[i]))
            combo->lineEdit()->installEventFilter(this);
        if (description.labelNames[i])
            label->setObjectName(description.labelNames[i]);
        m_boxLabels[i] = label;
    }

    m_add = addButton(entry, description.addName, kAddCaption, QRect(kBoxLeft, 145, 120, 24));
    m_add->setIcon(glyphIcon(Glyph::Add));
    m_remove = addButton(entry, description.deleteName, QString("Delete Selected %1 Records").arg(description.kindTitle),
                         QRect(kBoxLeft + kBoxWidth - 212, 145, 212, 24));
    m_remove->setIcon(glyphIcon(Glyph::Delete));
    m_remove->setToolTip(
        QString("This will delete all of the selected %1 records from the %1 information.").arg(description.kind));
    m_cancel = addButton(entry, description.cancelName, "Cancel Editing Selected Record",
                         QRect(kBoxLeft + kBoxWidth - 212, 145, 212, 24));
    m_cancel->setIcon(glyphIcon(Glyph::Cancel));
    m_cancel->setToolTip(QString("This will cancel the %1 record edit without saving.").arg(description.kind));

    connect(m_add, &QAbstractButton::clicked, this, &RowPage::addOrCommitRow);
    connect(m_remove, &QAbstractButton::clicked, this, &RowPage::deleteSelectedRows);
    connect(m_cancel, &QAbstractButton::clicked, this, &RowPage::cancelRowEdit);
    setRowEditMode(false);
}

RowPage::~RowPage()
{
    // The list outlives this part of the page while its rows are taken down; the look of a list
    // that is going away needs no settling.
    if (m_rows)
        m_rows->disconnect(this);
    m_list->selectionModel()->disconnect(this);
    // The page's own rows go before the list does.
    m_list->setModel(nullptr);
    m_list->setCustomDraw({});
    m_list->setCustomDrawItem({});
}

QComboBox *RowPage::pickListBox() const
{
    return m_description.pickListBox >= 0 ? static_cast<QComboBox *>(m_boxes[m_description.pickListBox]) : nullptr;
}

void RowPage::setRowsModel(RowsModel *rows)
{
    if (m_rows) {
        m_rows->disconnect(this);
        m_list->selectionModel()->disconnect(this);
        // The captions and the picture are the page's, whichever rows it shows.
        for (int column = 0; column < kBoxCount; ++column)
            rows->setCaption(column, m_rows->caption(column));
        rows->setPicture(imageListIcon(m_description.imageIndex));
    }
    if (rows != m_ownModel)
        disconnect(this, nullptr, m_ownModel, nullptr);
    m_rows = rows;
    m_list->setModel(rows);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RowPage::listSelectionChanged);
    // Rows added or taken away also settle the list at once, so it is usable (or not) before its
    // page is next painted, with or without a look to follow.
    const auto settle = [this] { listCustomDraw(); };
    connect(rows, &QAbstractItemModel::rowsInserted, this, settle);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, settle);
    connect(rows, &QAbstractItemModel::modelReset, this, settle);
    listCustomDraw();
}

void RowPage::keepOwnRows()
{
    // A page on its own makes the changes it asks for in its own rows.
    connect(this, &RowPage::rowAdded, m_ownModel, [this](const QStringList &cells) {
        const int end = int(m_ownRows.size());
        m_ownModel->beginInsert(end, end);
        m_ownRows.push_back(cells);
        m_ownModel->endInsert();
    });
    connect(this, &RowPage::rowReplaced, m_ownModel, [this](int position, const QStringList &cells) {
        m_ownRows[std::size_t(position)] = cells;
        m_ownModel->rowChanged(position);
    });
    connect(this, &RowPage::rowsDeleted, m_ownModel, [this](const QList<int> &positions) {
        for (auto position = positions.rbegin(); position != positions.rend(); ++position) {
            m_ownModel->beginRemove(*position, *position);
            m_ownRows.erase(m_ownRows.begin() + *position);
            m_ownModel->endRemove();
        }
    });
}

void RowPage::setColumnCaption(int column, const QString &caption)
{
    m_rows->setCaption(column, caption);
}

void RowPage::setBoxLabel(int box, const QString &caption)
{
    m_boxLabels[box]->setText(caption);
}

bool RowPage::IsEditingRow() const
{
    return m_add->text() == kEditCaption;
}

// ---------------------------------------------------------------- the look of the list

void RowPage::setListLook(const ListLook &look)
{
    m_look = &look;
    m_list->setEmptyMessage(m_description.emptyMessage);
    m_list->setCustomDraw([this] { listCustomDraw(); });
    m_list->setCustomDrawItem([this](int position) { return listCustomDrawItem(position); });
    listCustomDraw();
}

void RowPage::listCustomDraw()
{
    if (m_list->rowTotal() > 0) {
        if (m_look && m_look->gridLinesOn())
            m_list->setGridLines(true);
        // A list whose row is being edited stays locked, however often it is painted.
        if (!IsEditingRow())
            m_listPanel->setEnabled(true);
    } else {
        // The message takes the place of the rows, and an empty list can be neither clicked nor focused.
        m_list->setGridLines(false);
        m_listPanel->setEnabled(false);
    }
}

std::optional<RowColours> RowPage::listCustomDrawItem(int position) const
{
    return m_look ? m_look->rowColours(position) : std::nullopt;
}

// ---------------------------------------------------------------- rows and columns

void RowPage::FitListColumns()
{
    // The platform's vertical scroll-bar width stands in for the system metric.
    const double scrollBar = double(m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list));
    const int width = int(double(m_list->width() / 5) - 0.2 * scrollBar);
    for (int column = 0; column < m_list->columnTotal(); ++column)
        m_list->setColumnWidth(column, std::max(width, kMinimumColumnWidth));
}

// ---------------------------------------------------------------- entry boxes

QStringList RowPage::rowBoxTexts() const
{
    QStringList texts;
    for (QWidget *box : m_boxes) {
        if (auto *combo = qobject_cast<QComboBox *>(box))
            texts.append(combo->currentText());
        else
            texts.append(static_cast<QLineEdit *>(box)->text());
    }
    return texts;
}

void RowPage::setRowBoxText(int box, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(m_boxes[box]))
        combo->setEditText(text);
    else
        static_cast<QLineEdit *>(m_boxes[box])->setText(text);
}

void RowPage::clearRowBoxes()
{
    for (int box = 0; box < kBoxCount; ++box)
        setRowBoxText(box, QString());
}

bool RowPage::hasEntryTyping() const
{
    const QStringList texts = rowBoxTexts();
    if (IsEditingRow())
        return texts != m_rows->rowTexts(m_editRowIndex);
    return std::any_of(texts.begin(), texts.end(), [](const QString &text) { return !text.isEmpty(); });
}

void RowPage::restoreEntry(int editedRow, const QStringList &boxes)
{
    if (IsEditingRow())
        return;
    const bool editing = editedRow >= 0 && editedRow < m_list->rowTotal() && !(m_editingElsewhere && m_editingElsewhere());
    if (editing) {
        m_editRowIndex = editedRow;
        m_list->clearSelection();
        m_list->selectionModel()->select(m_rows->index(editedRow, 0),
                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    if (boxes.size() == kBoxCount)
        for (int box = 0; box < kBoxCount; ++box)
            setRowBoxText(box, boxes[box]);
    if (editing) {
        setRowEditMode(true);
        focusEntry();
    }
}

void RowPage::focusEntry()
{
    m_boxes[0]->setFocus();
}

// ---------------------------------------------------------------- edit mode

void RowPage::setRowEditMode(bool editing)
{
    const QString kindTitle = m_description.kindTitle;
    m_add->setText(editing ? kEditCaption : kAddCaption);
    m_add->setToolTip(editing ? QString(kEditHint)
                              : QString("This will add the record to the %1 information.").arg(m_description.kind));
    m_modeLabel->setText(editing ? QString("Editing %1 Record #%2").arg(kindTitle).arg(m_editRowIndex + 1)
                                 : QString("Adding/Deleting %1 Record").arg(kindTitle));
    m_remove->setEnabled(!editing);
    m_remove->setVisible(!editing);
    m_cancel->setEnabled(editing);
    m_cancel->setVisible(editing);
    // Leaving edit mode gives the list back, unless it is empty: an empty list stays unusable.
    m_listPanel->setEnabled(!editing && m_list->rowTotal() > 0);
    emit editModeChanged();
}

// ---------------------------------------------------------------- commands

void RowPage::addOrCommitRow()
{
    const QStringList values = rowBoxTexts();
    const bool editing = IsEditingRow();
    // The owner of the rows puts them in; the list follows its model.
    if (editing)
        emit rowReplaced(m_editRowIndex, values);
    else
        emit rowAdded(values);
    clearRowBoxes();
    focusEntry();
    if (editing)
        setRowEditMode(false);
    emit rowsEdited();
}

void RowPage::cancelRowEdit()
{
    clearRowBoxes();
    focusEntry();
    setRowEditMode(false);
}

void RowPage::beginRowEdit()
{
    try {
        if (m_list->rowTotal() == 0 || IsEditingRow() || (m_editingElsewhere && m_editingElsewhere()))
            return;
        const QList<int> selected = m_list->selectedRowPositions();
        if (selected.size() != 1)
            return;
        m_editRowIndex = selected.first();
        const QStringList cells = m_rows->rowTexts(m_editRowIndex);
        if (cells.size() != kBoxCount)
            throw std::runtime_error("selected row is gone");
        for (int box = 0; box < kBoxCount; ++box) {
            const QString value = cells[box];
            if (m_description.onlyWhenFilled[box] && value.isEmpty())
                continue;
            setRowBoxText(box, value);
        }
        setRowEditMode(true);
        focusEntry();
    } catch (...) {
        const QString code = m_description.doubleClickCode;
        showMessage(m_dialogs, QString("Error with %1!").arg(code), QString("Error: %1").arg(code));
    }
}

void RowPage::beginFocusedRowEdit()
{
    // With no row selected, the row the keyboard is on is the one meant; it becomes the selection.
    const QModelIndex focused = m_list->currentIndex();
    if (focused.isValid() && !m_list->selectionModel()->hasSelection() && !IsEditingRow() &&
        !(m_editingElsewhere && m_editingElsewhere()))
        m_list->selectionModel()->select(focused, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    beginRowEdit();
}

void RowPage::deleteSelectedRows()
{
    try {
        const QList<int> positions = m_list->selectedRowPositions();
        if (positions.isEmpty()) {
            showMessage(m_dialogs, QString("You have not selected any %1 record(s) to delete.").arg(m_description.kind),
                        "Error: No record(s) selected!");
            return;
        }
        if (ask(m_dialogs, QString("Delete the selected %1 record(s)?").arg(m_description.kind),
                "Delete selected record(s): Yes or No.", kButtonYes | kButtonNo, kButtonNo) != kButtonYes)
            return;
        // The owner of the rows takes them out; the list follows its model.
        emit rowsDeleted(positions);
        m_list->setFocus();
        emit rowsEdited();
    } catch (...) {
        const QString code = m_description.deleteCode;
        showMessage(m_dialogs, QString("Error with %1!").arg(code), QString("Error: %1").arg(code));
    }
}

// ---------------------------------------------------------------- keys on the list

bool RowPage::isEntryBox(const QObject *object) const
{
    for (QWidget *box : m_boxes) {
        if (object == box)
            return true;
        if (const auto *combo = qobject_cast<QComboBox *>(box); combo && object == combo->lineEdit())
            return true;
    }
    return false;
}

bool RowPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && isEntryBox(watched)) {
        // Enter in a box presses the Add or Edit button; Escape cancels the edit of a row.
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
            m_add->click();
            return true;
        }
        if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier && IsEditingRow()) {
            m_cancel->click();
            return true;
        }
    } else if (watched == m_list && event->type() == QEvent::KeyPress) {
        // Enter or F2 on a row opens it for editing, as a double click does.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            beginFocusedRowEdit();
            return true;
        }
    } else if (watched == m_list && event->type() == QEvent::KeyRelease) {
        // Insert goes to the entry boxes, Delete deletes the selected rows.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && key->key() == Qt::Key_Insert)
            focusEntry();
        else if (!key->isAutoRepeat() && key->key() == Qt::Key_Delete)
            deleteSelectedRows();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmaro
