// The rows of a record's list as a table model.
#include "window/RowsModel.h"

namespace velmaro {

// The model keeps no rows of its own: it stores the owner's count and cell callbacks and asks them
// on every call. Captions start as one empty string per column, so setCaption and caption can
// index them straight away.
RowsModel::RowsModel(Count count, Cell cell, QObject *parent)
    : QAbstractTableModel(parent), m_count(std::move(count)), m_cell(std::move(cell))
{
    for (int column = 0; column < kColumnCount; ++column)
        m_captions.append(QString());
}

void RowsModel::setCaption(int column, const QString &caption)
{
    // A column outside 0 to kColumnCount - 1 is ignored. An unchanged caption returns before
    // headerDataChanged, so views are not told to repaint for nothing.
    if (column < 0 || column >= kColumnCount || m_captions[column] == caption)
        return;
    m_captions[column] = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

QString RowsModel::caption(int column) const
{
    return column >= 0 && column < kColumnCount ? m_captions[column] : QString();
}

QStringList RowsModel::rowTexts(int row) const
{
    QStringList texts;
    // A row outside 0 to count - 1 gives an empty list without calling the cell callback. A valid
    // row gives one text per column.
    if (row < 0 || row >= m_count())
        return texts;
    for (int column = 0; column < kColumnCount; ++column)
        texts.append(m_cell(row, column));
    return texts;
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has rows, and any valid parent has none.
    return parent.isValid() ? 0 : m_count();
}

int RowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    // The row is checked against the owner's current count, so an index into rows that have since
    // gone yields an empty value.
    if (!index.isValid() || index.row() >= m_count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_cell(index.row(), index.column());
    // The picture appears only in the first column, and only once one has been set.
    if (role == Qt::DecorationRole && index.column() == 0 && !m_picture.isNull())
        return m_picture;
    return {};
}

QVariant RowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole))
        return caption(section);
    return {};
}

Qt::ItemFlags RowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Items can be selected but not edited in place, so every change to the rows goes through the
    // owner.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void RowsModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1), {Qt::DisplayRole, Qt::EditRole});
}

} // namespace velmaro
