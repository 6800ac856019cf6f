// The report list of the breeding and medical rows: five columns, several rows selectable, no
// editing in place, column headers that do nothing. Grid lines and whole-row selection can be
// switched while the program runs.
#pragma once

#include <QTreeWidget>

namespace velmaro {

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

signals:
    // A double click anywhere in the list, after the click has done its selecting.
    void listDoubleClicked();

protected:
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    bool m_gridLines = true;
    bool m_fullRowSelect = true;
};

} // namespace velmaro
