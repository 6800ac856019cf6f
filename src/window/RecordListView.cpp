/*
 * A QTreeWidget set up as a flat, multi-select report list whose painting the window steers
 * through hooks. Each paint runs the window's step first, then the tree draws its rows through
 * drawRow, which takes each row's colours from rowColours and adds the grid lines, while the
 * delegate paints the cells; the empty-list message is drawn over the viewport last. The grid-line
 * and whole-row flags are only read while painting, so changing them just asks for a repaint.
 */
#include "window/RecordListView.h"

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
    FirstColumnSelectionDelegate(const RecordListView *list, QObject *parent) : QStyledItemDelegate(parent), m_list(list) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        // With whole-row selection off, cells past column 0 lose their selected state, so only the
        // first cell shows the highlight.
        if (!m_list->fullRowSelect() && index.column() > 0)
            cell.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    // The delegate's parent is this same list, so the pointer stays valid for as long as the
    // delegate exists.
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
    // Copying the active highlight colours into the inactive group is what keeps the selection
    // looking the same after the focus leaves.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(colours);
}

// The window switches these from inside a paint; asking for a paint then only when something
// changed keeps one paint from asking for the next.
void RecordListView::setGridLines(bool on)
{
    if (m_gridLines == on)
        return;
    m_gridLines = on;
    viewport()->update();
}

void RecordListView::setFullRowSelect(bool on)
{
    if (m_fullRowSelect == on)
        return;
    m_fullRowSelect = on;
    viewport()->update();
}

void RecordListView::setEmptyMessage(const QString &message)
{
    m_emptyMessage = message;
    viewport()->update();
}

QPoint RecordListView::emptyMessagePosition() const
{
    // Worked example: a list 400 wide with a message 100 wide gives x = 150. A message wider than
    // the list gives a negative x.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(m_emptyMessage);
    return QPoint((width() - textWidth) / 2, height() / 2);
}

std::optional<RowColours> RecordListView::rowColours(int position) const
{
    // Without a colouring function, every row keeps the list's own colours.
    return m_customDrawItem ? m_customDrawItem(position) : std::nullopt;
}

void RecordListView::paintEvent(QPaintEvent *event)
{
    // The window's step runs before any row is drawn, so a switch it makes, such as grid lines,
    // already counts for this paint.
    if (m_customDraw)
        m_customDraw();
    QTreeWidget::paintEvent(event);
    if (!emptyMessageShown())
        return;
    // The message is written in the window-text colour, also while the empty list is disabled.
    QPalette colours = palette();
    // Reading colours from the active group keeps a disabled, empty list from greying its message.
    colours.setCurrentColorGroup(QPalette::Active);
    QPainter painter(viewport());
    painter.setFont(font());
    painter.setPen(resolveProgramColour(kClWindowText, colours));
    const QFontMetrics metrics(font());
    // The position is in the list's own coordinates; subtracting the viewport's top-left, for
    // example the header's height, moves it into the viewport, where the painter draws.
    const QPoint topLeft = emptyMessagePosition() - viewport()->geometry().topLeft();
    painter.drawText(QRect(topLeft, QSize(metrics.horizontalAdvance(m_emptyMessage) + 1, metrics.height())),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_emptyMessage);
}

QList<int> RecordListView::selectedRowPositions() const
{
    QList<int> positions;
    // selectedIndexes gives one index per selected cell, so keeping only column 0 counts each row
    // once. The sort then puts the positions in list order, whatever order they were selected in.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected)
        if (index.column() == 0)
            positions.append(index.row());
    std::sort(positions.begin(), positions.end());
    return positions;
}

void RecordListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem coloured(option);
    if (const std::optional<RowColours> colours = rowColours(index.row())) {
        const int last = columnCount() - 1;
        const int left = header()->sectionViewportPosition(0);
        const int right = header()->sectionViewportPosition(last) + header()->sectionSize(last);
        // The background spans from the left edge of the first column to the right edge of the
        // last column, so every cell of the row gets it.
        painter->fillRect(QRect(left, option.rect.top(), right - left, option.rect.height()), colours->background);
        coloured.palette.setColor(QPalette::Text, colours->text);
    }
    QTreeWidget::drawRow(painter, coloured, index);
    // Grid lines are drawn after the row, so they lie on top of the cell backgrounds.
    if (!m_gridLines)
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Midlight).darker(110));
    const QRect row = option.rect;
    painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    for (int column = 0; column < columnCount(); ++column) {
        // The -1 puts each vertical line on the last pixel inside its column.
        const int right = header()->sectionViewportPosition(column) + header()->sectionSize(column) - 1;
        painter->drawLine(right, row.top(), right, row.bottom());
    }
    painter->restore();
}

void RecordListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first, so the click's selection is already made when the signal goes
    // out.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listDoubleClicked();
}

} // namespace velmaro
