// The test mating's choices of sire and dam.
#include "kennel/gui/KennelDogChoiceModel.h"

#include "platform/gui/NativePath.h"

#include <algorithm>

namespace velmaro {

QString kennelDogLabel(const KennelDog &dog)
{
    QString label = QString::fromStdString(dog.record.Name);
    if (!dog.record.Registration.empty())
        label += " (" + QString::fromStdString(dog.record.Registration) + ")";
    return label;
}

std::vector<int> matingChoiceOrder(const Kennel &kennel, const std::string &excludedSex)
{
    std::vector<std::pair<QString, int>> named;
    for (int i = 0; i < kennel.size(); ++i) {
        const KennelDog &dog = kennel.dog(i);
        if (dog.readable() && dog.record.Gender != excludedSex)
            named.emplace_back(QString::fromStdString(dog.record.Name).toCaseFolded(), i);
    }
    std::stable_sort(named.begin(), named.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<int> order;
    order.reserve(named.size());
    for (const auto &entry : named)
        order.push_back(entry.second);
    return order;
}

void KennelDogChoiceModel::setDogs(std::shared_ptr<const KennelSnapshot> snapshot, const std::vector<int> *order)
{
    beginResetModel();
    m_snapshot = std::move(snapshot);
    m_order = m_snapshot ? order : nullptr;
    endResetModel();
}

int KennelDogChoiceModel::rowOfFile(const std::string &file) const
{
    if (!m_order)
        return -1;
    const int dog = m_snapshot->kennel.findByFile(file);
    const auto at = std::find(m_order->begin(), m_order->end(), dog);
    return dog == kNoDog || at == m_order->end() ? -1 : static_cast<int>(at - m_order->begin());
}

int KennelDogChoiceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_order ? 0 : static_cast<int>(m_order->size());
}

QVariant KennelDogChoiceModel::data(const QModelIndex &index, int role) const
{
    if (!m_order || !index.isValid() || index.row() >= rowCount())
        return {};
    const KennelDog &dog = m_snapshot->kennel.dog((*m_order)[static_cast<std::size_t>(index.row())]);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: // what an editable box and its completer show
        return kennelDogLabel(dog);
    case Qt::UserRole:
        return pathFromNative(dog.file);
    default:
        return {};
    }
}

} // namespace velmaro
