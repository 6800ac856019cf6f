// The kennel table and its filter.
#include "kennel/gui/KennelTableModel.h"

#include <QColor>

namespace velmaro {

void KennelTableModel::setSnapshot(std::shared_ptr<const KennelSnapshot> snapshot)
{
    beginResetModel();
    m_snapshot = std::move(snapshot);
    endResetModel();
}

int KennelTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_snapshot ? 0 : m_snapshot->kennel.size();
}

int KennelTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(KennelColumn::Count);
}

QVariant KennelTableModel::data(const QModelIndex &index, int role) const
{
    if (!m_snapshot || !index.isValid())
        return {};
    const KennelDog &dog = m_snapshot->kennel.dog(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(kennelCell(dog, static_cast<KennelColumn>(index.column()), m_snapshot->folder));
    case Qt::ForegroundRole:
        if (!dog.readable())
            return QColor(Qt::gray);
        return {};
    case Qt::ToolTipRole:
        return QString::fromStdString(dog.file);
    case kDogRole:
        return index.row();
    default:
        return {};
    }
}

QVariant KennelTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return QString::fromUtf8(kennelColumnTitle(static_cast<KennelColumn>(section)));
}

void KennelFilterModel::setFilterText(const QString &text)
{
    m_text = text;
    refilter();
}

void KennelFilterModel::refilter()
{
    const auto *model = qobject_cast<const KennelTableModel *>(sourceModel());
    const KennelSnapshot *snapshot = model ? model->snapshot() : nullptr;
    m_shown = snapshot ? snapshot->filter.matching(m_text.toStdString()) : std::vector<char>();
    invalidateRowsFilter();
}

bool KennelFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    return sourceRow >= 0 && static_cast<std::size_t>(sourceRow) < m_shown.size() && m_shown[static_cast<std::size_t>(sourceRow)];
}

} // namespace velmaro
