// The program's report list.
#include "controls/ReportList.h"

#include "controls/ProgramColours.h"
#include "record/DogRecord.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace velmaro {

namespace {

// Without whole-row selection a selected row is highlighted in its first column only.
class FirstColumnSelectionDelegate : public QStyledItemDelegate {
public:
    FirstColumnSelectionDelegate(const ReportList *list, QObject *parent) : QStyledItemDelegate(parent), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        if (!m_list->fullRowSelect() && index.column() > 0)
            cell.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    const ReportList *m_list;
};

} // namespace

ReportList::ReportList(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // rows are all one line: lets long lists lay out in linear time
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setAllColumnsShowFocus(true);
    header()->setSectionsClickable(false);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    setItemDelegate(new FirstColumnSelectionDelegate(this, this));

    // The selection stays visible when the list loses the focus.
    QPalette colours = palette();
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

// The window switches these from inside a paint; asking for a paint then only when something
// changed keeps one paint from asking for the next.
void ReportList::setGridLines(bool on)
{
    if (m_gridLines == on)
        return;
    m_gridLines = on;
    viewport()->update();
}

void ReportList::setGridLook(QPalette::ColorRole shade, int darkerPercent, GridSpan span)
{
    m_gridShade = shade;
    m_gridDarker = darkerPercent;
    m_gridSpan = span;
    viewport()->update();
}

void ReportList::setFullRowSelect(bool on)
{
    if (m_fullRowSelect == on)
        return;
    m_fullRowSelect = on;
    viewport()->update();
}

void ReportList::setEmptyMessage(const QString &message, MessagePlace place)
{
    m_emptyMessage = message;
    m_messagePlace = place;
    viewport()->update();
}

QRect ReportList::emptyMessageRect() const
{
    const QFontMetrics metrics(font());
    const QSize text(metrics.horizontalAdvance(m_emptyMessage), metrics.height());
    if (m_messagePlace == MessagePlace::BottomAtMiddle) {
        const QSize area = viewport()->size();
        return QRect(QPoint((area.width() - text.width()) / 2, area.height() / 2 - text.height()), text);
    }
    const QPoint inList((width() - text.width()) / 2, height() / 2);
    return QRect(inList - viewport()->geometry().topLeft(), text);
}

std::optional<RowColours> ReportList::rowColours(int position) const
{
    return m_customDrawItem ? m_customDrawItem(position) : std::nullopt;
}

void ReportList::paintEvent(QPaintEvent *event)
{
    if (m_customDraw)
        m_customDraw();
    QTreeWidget::paintEvent(event);
    if (!emptyMessageShown())
        return;
    // The message is written in the window-text colour, also while the empty list is disabled.
    QPalette colours = palette();
    colours.setCurrentColorGroup(QPalette::Active);
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(resolveProgramColour(kClWindowText, colours));
    painter.drawText(emptyMessageRect().adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     m_emptyMessage);
}

QList<int> ReportList::selectedRowPositions() const
{
    QList<int> positions;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected)
        if (index.column() == 0)
            positions.append(index.row());
    std::sort(positions.begin(), positions.end());
    return positions;
}

void ReportList::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem coloured(option);
    if (const std::optional<RowColours> colours = rowColours(index.row())) {
        const int last = columnCount() - 1;
        const int left = header()->sectionViewportPosition(0);
        const int right = header()->sectionViewportPosition(last) + header()->sectionSize(last);
        painter->fillRect(QRect(left, option.rect.top(), right - left, option.rect.height()), colours->background);
        coloured.palette.setColor(QPalette::Text, colours->text);
    }
    QTreeWidget::drawRow(painter, coloured, index);
    if (!m_gridLines)
        return;
    painter->save();
    painter->setPen(palette().color(m_gridShade).darker(m_gridDarker));
    const QRect row = option.rect;
    const auto rightOf = [this](int column) {
        return header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1;
    };
    if (m_gridSpan == GridSpan::WholeRow)
        painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    else if (columnCount() > 0)
        painter->drawLine(header()->sectionViewportPosition(0), row.bottom(), rightOf(columnCount() - 1), row.bottom());
    for (int column = 0; column < columnCount(); ++column)
        painter->drawLine(rightOf(column), row.top(), rightOf(column), row.bottom());
    painter->restore();
}

void ReportList::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listDoubleClicked();
}

} // namespace velmaro
