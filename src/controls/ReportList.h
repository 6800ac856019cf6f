// The program's report list, used by the breeding and medical pages and the pick-list editor:
// rows of cells, several rows selectable, no editing in place, column headers that do nothing.
// Grid lines and whole-row selection can be switched while the program runs, the selection stays
// visible while the focus is elsewhere, and a message is drawn in place of the rows while the list
// has none. The owner may also run a step before every paint and colour each row.
//
// The look is one template over two kinds of list: ReportList shows a model of its owner's (the
// rows of a record), ReportListWidget keeps its own items (the pick-list editor).
#pragma once

#include <QColor>
#include <QPalette>
#include <QTreeView>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace velmaro {

struct RowColours {
    QColor background;
    QColor text;
};

// Where the message of an empty list goes; both are centred across.
enum class ReportMessagePlace {
    TopAtMiddle,    // its top at half the list's height
    BottomAtMiddle, // ending just above the middle of the rows' area
};

// How far the line under a row runs: across the whole row, or only under the columns.
enum class ReportGridSpan { WholeRow, Columns };

template <typename View>
class ReportListBase : public View {
public:
    using MessagePlace = ReportMessagePlace;
    using GridSpan = ReportGridSpan;

    explicit ReportListBase(QWidget *parent = nullptr);

    bool gridLines() const { return m_gridLines; }
    void setGridLines(bool on);
    // The grid's colour, a shade of the list's palette made darker by a percentage (100 keeps it),
    // and its span. By default the mid-light shade 10% darker, across the whole row.
    void setGridLook(QPalette::ColorRole shade, int darkerPercent, GridSpan span);
    // Without whole-row selection a selected row is highlighted in its first cell only.
    bool fullRowSelect() const { return m_fullRowSelect; }
    void setFullRowSelect(bool on);

    // The rows and columns the list shows now.
    int rowTotal() const;
    int columnTotal() const;
    // The rows selected now, by position, in list order.
    QList<int> selectedRowPositions() const;

    // Run each time the list paints, before any row is drawn.
    void setCustomDraw(std::function<void()> step) { m_customDraw = std::move(step); }
    // The colours of the row at a zero-based position, or nothing for the list's own colours.
    using RowColouring = std::function<std::optional<RowColours>(int position)>;
    void setCustomDrawItem(RowColouring colouring) { m_customDrawItem = std::move(colouring); }
    std::optional<RowColours> rowColours(int position) const;

    // Drawn in place of the rows while the list has none; an empty text draws nothing.
    void setEmptyMessage(const QString &message, MessagePlace place = MessagePlace::TopAtMiddle);
    QString emptyMessage() const { return m_emptyMessage; }
    bool emptyMessageShown() const { return !m_emptyMessage.isEmpty() && rowTotal() == 0; }
    // Where the message is drawn, in the coordinates of the rows' area (the viewport).
    QRect emptyMessageRect() const;
    // The message's top-left corner in the list's own coordinates.
    QPoint emptyMessagePosition() const
    {
        return emptyMessageRect().topLeft() + this->viewport()->geometry().topLeft();
    }

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    bool m_gridLines = true;
    bool m_fullRowSelect = true;
    QPalette::ColorRole m_gridShade = QPalette::Midlight;
    int m_gridDarker = 110;
    GridSpan m_gridSpan = GridSpan::WholeRow;
    std::function<void()> m_customDraw;
    RowColouring m_customDrawItem;
    QString m_emptyMessage;
    MessagePlace m_messagePlace = MessagePlace::TopAtMiddle;
};

extern template class ReportListBase<QTreeView>;
extern template class ReportListBase<QTreeWidget>;

// A report list over a model its owner keeps.
class ReportList : public ReportListBase<QTreeView> {
    Q_OBJECT
public:
    explicit ReportList(QWidget *parent = nullptr);

signals:
    // A double click anywhere in the list, after the click has done its selecting.
    void listDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// A report list that keeps its own items.
class ReportListWidget : public ReportListBase<QTreeWidget> {
    Q_OBJECT
public:
    explicit ReportListWidget(QWidget *parent = nullptr);

signals:
    void listDoubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

} // namespace velmaro
