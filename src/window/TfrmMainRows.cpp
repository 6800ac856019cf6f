// The breeding and medical pages: adding, editing and deleting rows, the edit mode that locks the
// rest of the window while a row is being changed, and the row and column operations both lists share.
#include "window/TfrmMain.h"

#include "controls/TBitBtnNew.h"
#include "controls/Icons.h"
#include "controls/ReportList.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QStyle>
#include <QTabWidget>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace velmaro {

namespace {

constexpr const char *kAddCaption = "Add Record";
constexpr const char *kEditCaption = "Edit Record";
constexpr const char *kEditHint = "This will make your changes to the selected record.";

} // namespace

// ---------------------------------------------------------------- row and column operations

void TfrmMain::AppendListRow(QTreeWidget *list, const QString &caption, const QString &value1, const QString &value2,
                             const QString &value3, const QString &value4, int imageIndex)
{
    auto *item = new QTreeWidgetItem(QStringList{caption, value1, value2, value3, value4});
    item->setIcon(0, imageListIcon(imageIndex));
    list->addTopLevelItem(item);
}

void TfrmMain::UpdateListRow(QTreeWidget *list, const QString &caption, const QString &value1, const QString &value2,
                             const QString &value3, const QString &value4, int index)
{
    QTreeWidgetItem *item = list->topLevelItem(index);
    if (!item)
        return;
    const QString values[5] = {caption, value1, value2, value3, value4};
    for (int column = 0; column < 5; ++column)
        item->setText(column, values[column]);
}

void TfrmMain::FitListColumns(QTreeWidget *list)
{
    // The platform's vertical scroll-bar width stands in for the system metric.
    const double scrollBar = double(list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list));
    const int width = int(double(list->width() / 5) - 0.2 * scrollBar);
    for (int column = 0; column < list->columnCount(); ++column)
        list->setColumnWidth(column, std::max(width, kMinimumColumnWidth));
}

void TfrmMain::ApplySexLabels(const QString &sex)
{
    const SexRules *rules = sexRulesFor(sex.toStdString());
    if (!rules)
        return;
    m_breeding.list->headerItem()->setText(3, QString::fromLatin1(rules->ownedByColumnCaption));
    lblOwnedByOrLitterNumber->setText(QString::fromLatin1(rules->ownedByLabel));
    lblDateNeuteredOrSpayed->setText(QString::fromLatin1(rules->dateOfNorSLabel));
    lblDateNeuteredOrSpayed->adjustSize();
}

bool TfrmMain::IsEditingRow(Page page) const
{
    const RowPage &rows = page == kPageMedical ? m_medical : m_breeding;
    // The Add button's caption is the page's edit mode: it reads "Edit Record" exactly while a row is
    // open for editing, and every command asks the caption rather than keeping a second flag that
    // could disagree with what the user sees.
    return rows.add->text() == kEditCaption;
}

// ---------------------------------------------------------------- entry boxes

QStringList TfrmMain::rowBoxTexts(const RowPage &rows) const
{
    QStringList texts;
    for (QWidget *box : rows.boxes) {
        if (auto *combo = qobject_cast<QComboBox *>(box))
            texts.append(combo->currentText());
        else
            texts.append(static_cast<QLineEdit *>(box)->text());
    }
    return texts;
}

void TfrmMain::setRowBoxText(RowPage &rows, int box, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(rows.boxes[box]))
        combo->setEditText(text);
    else
        static_cast<QLineEdit *>(rows.boxes[box])->setText(text);
}

void TfrmMain::clearRowBoxes(RowPage &rows)
{
    for (int box = 0; box < 5; ++box)
        setRowBoxText(rows, box, QString());
}

void TfrmMain::removeAllRows(QTreeWidget *list)
{
    list->setUpdatesEnabled(false);
    list->clear();
    list->setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- edit mode

void TfrmMain::setRowEditMode(RowPage &rows, bool editing)
{
    rows.add->setText(editing ? kEditCaption : kAddCaption);
    rows.add->setToolTip(editing ? QString(kEditHint)
                                 : QString("This will add the record to the %1 information.").arg(rows.kind));
    rows.modeLabel->setText(editing ? QString("Editing %1 Record #%2").arg(rows.kindTitle).arg(rows.editRowIndex + 1)
                                    : QString("Adding/Deleting %1 Record").arg(rows.kindTitle));
    rows.remove->setEnabled(!editing);
    rows.remove->setVisible(!editing);
    rows.cancel->setEnabled(editing);
    rows.cancel->setVisible(editing);
    // Leaving edit mode gives the list back, unless it is empty: an empty list stays unusable.
    rows.listPanel->setEnabled(!editing && rows.list->topLevelItemCount() > 0);
    // The lock follows the page still in edit mode, if any, not only the page that changed.
    const RowPage *edited = editedRowPage();
    if (tcMain) {
        for (int tab = 0; tab < tcMain->count(); ++tab)
            tcMain->setTabVisible(tab, !edited || tab == edited->page);
        holdEditedPage();
    }
    if (mnuFile)
        setFileMenuEnabled(!edited);
}

const TfrmMain::RowPage *TfrmMain::editedRowPage() const
{
    for (const RowPage *rows : {&m_breeding, &m_medical})
        if (rows->add && IsEditingRow(rows->page))
            return rows;
    return nullptr;
}

void TfrmMain::holdEditedPage()
{
    // Hidden tabs can still be made current (Ctrl+Tab, the wheel over the tab bar): the page of
    // the row being edited comes straight back, so no other page and no other edit can be reached.
    if (const RowPage *edited = editedRowPage(); edited && tcMain->currentIndex() != edited->page)
        tcMain->setCurrentIndex(edited->page);
}

void TfrmMain::setFileMenuEnabled(bool enabled)
{
    // The items go too, so their shortcuts cannot reach past the disabled menu.
    mnuFile->setEnabled(enabled);
    mnuFile->menuAction()->setEnabled(enabled);
    for (QAction *action : mnuFile->actions())
        action->setEnabled(enabled);
}

// ---------------------------------------------------------------- commands

void TfrmMain::addOrCommitRow(RowPage &rows)
{
    const QStringList values = rowBoxTexts(rows);
    const bool editing = IsEditingRow(rows.page);
    if (editing)
        UpdateListRow(rows.list, values[0], values[1], values[2], values[3], values[4], rows.editRowIndex);
    else
        AppendListRow(rows.list, values[0], values[1], values[2], values[3], values[4], rows.imageIndex);
    clearRowBoxes(rows);
    rows.boxes[0]->setFocus();
    if (editing)
        setRowEditMode(rows, false);
    UpdateRecordCounts();
    MarkRecordChanged();
}

void TfrmMain::cancelRowEdit(RowPage &rows)
{
    clearRowBoxes(rows);
    rows.boxes[0]->setFocus();
    setRowEditMode(rows, false);
}

void TfrmMain::beginRowEdit(RowPage &rows)
{
    try {
        // One row of one page at a time.
        if (rows.list->topLevelItemCount() == 0 || editedRowPage())
            return;
        const QList<int> selected = rows.list->selectedRowPositions();
        if (selected.size() != 1)
            return;
        rows.editRowIndex = selected.first();
        const QTreeWidgetItem *item = rows.list->topLevelItem(rows.editRowIndex);
        if (!item)
            throw std::runtime_error("selected row is gone");
        // Some boxes take the row's value only when it is not empty, so a typed value can be
        // carried into a row that lacks one.
        const bool medical = rows.page == kPageMedical;
        const bool onlyWhenFilled[5] = {true, medical, true, false, false};
        for (int box = 0; box < 5; ++box) {
            const QString value = item->text(box);
            if (onlyWhenFilled[box] && value.isEmpty())
                continue;
            setRowBoxText(rows, box, value);
        }
        setRowEditMode(rows, true);
        rows.boxes[0]->setFocus();
    } catch (...) {
        showMessage(QString("Error with %1!").arg(rows.doubleClickCode), QString("Error: %1").arg(rows.doubleClickCode));
    }
}

void TfrmMain::deleteSelectedRows(RowPage &rows)
{
    ReportList *list = rows.list;
    bool frozen = false;
    try {
        const QList<QTreeWidgetItem *> selected = list->selectedItems();
        if (selected.isEmpty()) {
            showMessage(QString("You have not selected any %1 record(s) to delete.").arg(rows.kind),
                        "Error: No record(s) selected!");
            return;
        }
        if (ask(QString("Delete the selected %1 record(s)?").arg(rows.kind), "Delete selected record(s): Yes or No.",
                kButtonYes | kButtonNo, kButtonNo) != kButtonYes)
            return;

        list->setUpdatesEnabled(false);
        frozen = true;
        if (selected.size() == list->topLevelItemCount()) {
            list->clear();
        } else {
            // The rows that stay are taken out and put back in one batch, so deleting thousands of
            // rows costs one pass over the list rather than one shift per deleted row.
            const QSet<QTreeWidgetItem *> doomed(selected.begin(), selected.end());
            const QList<QTreeWidgetItem *> all = list->invisibleRootItem()->takeChildren();
            QList<QTreeWidgetItem *> kept;
            kept.reserve(all.size() - selected.size());
            for (QTreeWidgetItem *item : all) {
                if (doomed.contains(item))
                    delete item;
                else
                    kept.append(item);
            }
            list->addTopLevelItems(kept);
        }
        list->setUpdatesEnabled(true);
        frozen = false;
        list->setFocus();
        MarkRecordChanged();
        UpdateRecordCounts();
    } catch (...) {
        showMessage(QString("Error with %1!").arg(rows.deleteCode), QString("Error: %1").arg(rows.deleteCode));
        if (frozen)
            list->setUpdatesEnabled(true);
    }
}

void TfrmMain::cmdAddBreedingRecordClick() { addOrCommitRow(m_breeding); }
void TfrmMain::cmdCancelBreedingEditClick() { cancelRowEdit(m_breeding); }
void TfrmMain::cmdDeleteBreedingRecordClick() { deleteSelectedRows(m_breeding); }
void TfrmMain::lvwBreedingDblClick() { beginRowEdit(m_breeding); }
void TfrmMain::cmdAddMedicalRecordClick() { addOrCommitRow(m_medical); }
void TfrmMain::cmdCancelMedicalEditClick() { cancelRowEdit(m_medical); }
void TfrmMain::cmdDeleteMedicalRecordClick() { deleteSelectedRows(m_medical); }
void TfrmMain::lvwMedicalDblClick() { beginRowEdit(m_medical); }

} // namespace velmaro
