// The kennel table and its filter.
#include "kennel/gui/KennelTableModel.h"

#include <QColor>
#include <algorithm>
#include <numeric>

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

std::vector<std::vector<int>> kennelSortRanks(const Kennel &kennel, const std::string &folder)
{
    const auto dogs = static_cast<std::size_t>(kennel.size());
    std::vector<std::vector<int>> ranks;
    std::vector<QString> keys(dogs);
    std::vector<int> order(dogs);
    for (int column = 0; column < static_cast<int>(KennelColumn::Count); ++column) {
        for (std::size_t i = 0; i < dogs; ++i)
            keys[i] = QString::fromStdString(kennelCell(kennel.dog(static_cast<int>(i)), static_cast<KennelColumn>(column),
                                                        folder)).toCaseFolded();
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
            return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)];
        });
        std::vector<int> rank(dogs);
        int place = 0;
        for (std::size_t i = 0; i < dogs; ++i) {
            const auto dog = static_cast<std::size_t>(order[i]);
            if (i > 0 && keys[dog] != keys[static_cast<std::size_t>(order[i - 1])])
                ++place;
            rank[dog] = place;
        }
        ranks.push_back(std::move(rank));
    }
    return ranks;
}

bool KennelFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const auto *model = qobject_cast<const KennelTableModel *>(sourceModel());
    const KennelSnapshot *snapshot = model ? model->snapshot() : nullptr;
    const auto column = static_cast<std::size_t>(left.column());
    if (!snapshot || column >= snapshot->sortRanks.size())
        return QSortFilterProxyModel::lessThan(left, right);
    const std::vector<int> &rank = snapshot->sortRanks[column];
    return rank[static_cast<std::size_t>(left.row())] < rank[static_cast<std::size_t>(right.row())];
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
