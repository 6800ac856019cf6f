// The report list of the breeding and medical rows: five columns, several rows selectable, no
// editing in place, column headers that do nothing. Grid lines and whole-row selection can be
// switched while the program runs; the window decides the rest of the look as the list paints:
// a step before every paint, the colours of each row, and a message while the list is empty.
#pragma once

#include <QColor>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace velmaro {

struct RowColours {
    QColor background;
    QColor text;
};

class RecordListView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kMinimumColumnWidth = 140;

    explicit RecordListView(const QStringList &columnCaptions, QWidget *parent = nullptr);

    bool gridLines() const { return m_gridLines; }
    void setGridLines(bool on);
    bool fullRowSelect() const { return m_fullRowSelect; }
    void setFullRowSelect(bool on);

    // The rows selected now, by position, in list order.
    QList<int> selectedRowPositions() const;

    // Run each time the list paints, before any row is drawn.
    void setCustomDraw(std::function<void()> step) { m_customDraw = std::move(step); }
    // The colours of the row at a zero-based position, or nothing for the list's own colours.
    using RowColouring = std::function<std::optional<RowColours>(int position)>;
    void setCustomDrawItem(RowColouring colouring) { m_customDrawItem = std::move(colouring); }
    std::optional<RowColours> rowColours(int position) const;

    // Drawn in place of the rows while the list has none.
    void setEmptyMessage(const QString &message);
    QString emptyMessage() const { return m_emptyMessage; }
    bool emptyMessageShown() const { return !m_emptyMessage.isEmpty() && topLevelItemCount() == 0; }
    // The message's top-left corner in the list's own coordinates: centred across, its top at half
    // the list's height.
    QPoint emptyMessagePosition() const;

signals:
    // A double click anywhere in the list, after the click has done its selecting.
    void listDoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_gridLines = true;
    bool m_fullRowSelect = true;
    std::function<void()> m_customDraw;
    RowColouring m_customDrawItem;
    QString m_emptyMessage;
};

} // namespace velmaro
