#include "window/RecordListView.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace velmaro {

namespace {

// Without whole-row selection a selected row is highlighted in its first column only.
class FirstColumnSelectionDelegate : public QStyledItemDelegate {
public:
    FirstColumnSelectionDelegate(const RecordListView *list, QObject *parent) : QStyledItemDelegate(parent), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        if (!m_list->fullRowSelect() && index.column() > 0)
            cell.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    const RecordListView *m_list;
};

} // namespace

RecordListView::RecordListView(const QStringList &columnCaptions, QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(int(columnCaptions.size()));
    setHeaderLabels(columnCaptions);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // rows are all one line: lets long lists lay out in linear time
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(16, 16));
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(kMinimumColumnWidth);
    setItemDelegate(new FirstColumnSelectionDelegate(this, this));

    // The selection stays visible when the list loses the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

void RecordListView::setGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void RecordListView::setFullRowSelect(bool on)
{
    m_fullRowSelect = on;
    viewport()->update();
}

QList<int> RecordListView::selectedRowPositions() const
{
    QList<int> positions;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected)
        if (index.column() == 0)
            positions.append(index.row());
    std::sort(positions.begin(), positions.end());
    return positions;
}

void RecordListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeWidget::drawRow(painter, option, index);
    if (!m_gridLines)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight).darker(110));
    const QRect row = option.rect;
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    for (int column = 0; column < columnCount(); ++column) {
        const int right = header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1;
        painter->drawLine(right, row.top(), right, row.bottom());
    }
    painter->restore();
}

void RecordListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listDoubleClicked();
}

} // namespace velmaro
