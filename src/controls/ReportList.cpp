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
    // Whole-row selection is read through a callback on each paint, so switching it on the list
    // takes effect without replacing the delegate.
    FirstColumnSelectionDelegate(std::function<bool()> fullRowSelect, QObject *parent)
        : QStyledItemDelegate(parent), m_fullRowSelect(std::move(fullRowSelect))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell(option);
        // Drops the selected state for every cell but the first when whole-row selection is off,
        // so only column 0 draws the highlight.
        if (!m_fullRowSelect() && index.column() > 0)
            cell.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, cell, index);
    }

private:
    std::function<bool()> m_fullRowSelect;
};

} // namespace

template <typename View>
ReportListBase<View>::ReportListBase(QWidget *parent) : View(parent)
{
    View *view = this;
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true); // rows are all one line: lets long lists lay out in linear time
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSortingEnabled(false);
    // The focus rectangle spans every column of the current row.
    view->setAllColumnsShowFocus(true);
    view->header()->setSectionsClickable(false);
    view->header()->setSectionsMovable(false);
    view->header()->setStretchLastSection(false);
    // The list owns the delegate as its parent. The callback reads the list's own flag, so it
    // lives no longer than the list.
    view->setItemDelegate(new FirstColumnSelectionDelegate([this] { return m_fullRowSelect; }, this));

    // The selection stays visible when the list loses the focus.
    QPalette colours = view->palette();
    // Copies the active highlight colours into the inactive group.
    colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Active, QPalette::Highlight));
    colours.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     colours.color(QPalette::Active, QPalette::HighlightedText));
    view->setPalette(colours);
}

// The window switches these from inside a paint; asking for a paint then only when something
// changed keeps one paint from asking for the next.
template <typename View>
void ReportListBase<View>::setGridLines(bool on)
{
    if (m_gridLines == on)
        return;
    m_gridLines = on;
    this->viewport()->update();
}

template <typename View>
void ReportListBase<View>::setGridLook(QPalette::ColorRole shade, int darkerPercent, GridSpan span)
{
    // Unlike the two boolean setters, this always asks for a repaint.
    m_gridShade = shade;
    m_gridDarker = darkerPercent;
    m_gridSpan = span;
    this->viewport()->update();
}

template <typename View>
void ReportListBase<View>::setFullRowSelect(bool on)
{
    if (m_fullRowSelect == on)
        return;
    m_fullRowSelect = on;
    this->viewport()->update();
}

template <typename View>
void ReportListBase<View>::setEmptyMessage(const QString &message, MessagePlace place)
{
    m_emptyMessage = message;
    m_messagePlace = place;
    this->viewport()->update();
}

template <typename View>
QRect ReportListBase<View>::emptyMessageRect() const
{
    const QFontMetrics metrics(this->font());
    // The message's size is its single-line advance and the font height, with no wrapping.
    const QSize text(metrics.horizontalAdvance(m_emptyMessage), metrics.height());
    if (m_messagePlace == MessagePlace::BottomAtMiddle) {
        const QSize area = this->viewport()->size();
        // With a 200x100 viewport and an 80x14 text, the rect starts at (60, 36), so its bottom
        // edge sits at the middle.
        return QRect(QPoint((area.width() - text.width()) / 2, area.height() / 2 - text.height()), text);
    }
    const QPoint inList((this->width() - text.width()) / 2, this->height() / 2);
    // Centred across the whole list and with its top at half the list's height, then moved into
    // viewport coordinates by subtracting the viewport's offset. A 200x120 list with its viewport
    // at (1, 25) and an 80x14 text gives (59, 35).
    return QRect(inList - this->viewport()->geometry().topLeft(), text);
}

template <typename View>
std::optional<RowColours> ReportListBase<View>::rowColours(int position) const
{
    // With no colouring set, every row keeps the list's own colours.
    return m_customDrawItem ? m_customDrawItem(position) : std::nullopt;
}

template <typename View>
void ReportListBase<View>::paintEvent(QPaintEvent *event)
{
    // The owner's step runs before the base class draws any row.
    if (m_customDraw)
        m_customDraw();
    View::paintEvent(event);
    if (!emptyMessageShown())
        return;
    // The message is written in the window-text colour, also while the empty list is disabled.
    QPalette colours = this->palette();
    // Forcing the active group keeps the message in the normal text colour even when the list is
    // disabled and would otherwise use the disabled group.
    colours.setCurrentColorGroup(QPalette::Active);
    QPainter painter(this->viewport());
    painter.setFont(this->font());
    painter.setPen(resolveProgramColour(kClWindowText, colours));
    // The rect is one pixel wider than the measured advance, so the single line is drawn in full.
    painter.drawText(emptyMessageRect().adjusted(0, 0, 1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     m_emptyMessage);
}

template <typename View>
QList<int> ReportListBase<View>::selectedRowPositions() const
{
    QList<int> positions;
    // selectedIndexes() holds one index per selected cell; keeping column 0 lists each selected
    // row once.
    const QModelIndexList selected = this->selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected)
        if (index.column() == 0)
            positions.append(index.row());
    // Sorted, so positions come in list order whatever order the rows were selected in.
    std::sort(positions.begin(), positions.end());
    return positions;
}

template <typename View>
void ReportListBase<View>::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem coloured(option);
    if (const std::optional<RowColours> colours = rowColours(index.row())) {
        const int last = columnTotal() - 1;
        const int left = this->header()->sectionViewportPosition(0);
        // The fill runs from the left edge of column 0 to the right edge of the last column,
        // behind the cells the base class then draws.
        const int right = this->header()->sectionViewportPosition(last) + this->header()->sectionSize(last);
        painter->fillRect(QRect(left, option.rect.top(), right - left, option.rect.height()), colours->background);
        // Only the copy of the option gets the row's text colour, so other rows are unaffected.
        coloured.palette.setColor(QPalette::Text, colours->text);
    }
    View::drawRow(painter, coloured, index);
    // Grid lines are drawn after the row so they lie on top of its fill and highlight.
    if (!m_gridLines)
        return;
    // Saving and restoring keeps the grid pen from leaking into what is painted next.
    painter->save();
    painter->setPen(this->palette().color(m_gridShade).darker(m_gridDarker));
    const QRect row = option.rect;
    const auto rightOf = [this](int column) {
        // The last pixel inside a column: a column at 0 with width 100 gets its line at x = 99.
        return this->header()->sectionViewportPosition(column) + this->header()->sectionSize(column) - 1;
    };
    // WholeRow underlines the full row rect; otherwise the line runs only from column 0 to the
    // last column's right edge, and not at all when there are no columns.
    if (m_gridSpan == GridSpan::WholeRow)
        painter->drawLine(row.left(), row.bottom(), row.right(), row.bottom());
    else if (columnTotal() > 0)
        painter->drawLine(this->header()->sectionViewportPosition(0), row.bottom(), rightOf(columnTotal() - 1), row.bottom());
    // A vertical line at the right edge of each column closes off the cells.
    for (int column = 0; column < columnTotal(); ++column)
        painter->drawLine(rightOf(column), row.top(), rightOf(column), row.bottom());
    painter->restore();
}

template <typename View>
int ReportListBase<View>::rowTotal() const
{
    const QAbstractItemModel *rows = this->model();
    // Without a model the list counts as empty.
    return rows ? rows->rowCount(this->rootIndex()) : 0;
}

template <typename View>
int ReportListBase<View>::columnTotal() const
{
    const QAbstractItemModel *rows = this->model();
    return rows ? rows->columnCount(this->rootIndex()) : 0;
}

// The template bodies live in this file, so both list kinds are instantiated here; the header
// declares them extern to match.
template class ReportListBase<QTreeView>;
template class ReportListBase<QTreeWidget>;

ReportList::ReportList(QWidget *parent) : ReportListBase<QTreeView>(parent) {}

void ReportList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base class runs first, so the click has done its selecting before the signal goes out;
    // only the left button emits it.
    ReportListBase<QTreeView>::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listDoubleClicked();
}

ReportListWidget::ReportListWidget(QWidget *parent) : ReportListBase<QTreeWidget>(parent) {}

void ReportListWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Same as ReportList: selection first, then the signal for a left double click.
    ReportListBase<QTreeWidget>::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit listDoubleClicked();
}

} // namespace velmaro
