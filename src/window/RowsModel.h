// The rows of one list of a record (breeding or medical) as a table of five columns, as the report
// lists show them. The rows stay where their owner keeps them (the record document); the owner
// changes them between the brackets below, so every list showing them is told exactly which rows
// came, went or changed, and keeps its selection and scroll.
#pragma once

#include "record/RecordFields.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <functional>
#include <vector>

namespace velmaro {

class RowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = kRowCellCount;

    using Count = std::function<int()>;
    using Cell = std::function<QString(int row, int column)>;
    RowsModel(Count count, Cell cell, QObject *parent = nullptr);

    // A model over a list of the record's rows, which must outlive it.
    template <typename Row>
    static RowsModel *over(const std::vector<Row> &rows, QObject *parent)
    {
        return new RowsModel([&rows] { return int(rows.size()); },
                             [&rows](int row, int column) {
                                 return QString::fromStdString(*rowCells(rows[std::size_t(row)])[std::size_t(column)]);
                             },
                             parent);
    }

    // The column captions and the picture in front of every row.
    void setCaption(int column, const QString &caption);
    QString caption(int column) const;
    void setPicture(const QIcon &picture) { m_picture = picture; }
    // A row's five cells.
    QStringList rowTexts(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The owner's brackets around a change of its rows.
    void beginInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void endRemove() { endRemoveRows(); }
    void beginReplaceAll() { beginResetModel(); }
    void endReplaceAll() { endResetModel(); }
    void rowChanged(int row);

private:
    Count m_count;
    Cell m_cell;
    QStringList m_captions;
    QIcon m_picture;
};

} // namespace velmaro
