// The dogs a test-mating box offers (the sires or the dams of a scan), in name order, as a list
// model read from the scan's snapshot: a kennel of a hundred thousand dogs fills the boxes at once
// instead of one item at a time.
#pragma once

#include "kennel/gui/KennelTableModel.h"

#include <QAbstractListModel>
#include <memory>
#include <vector>

namespace velmaro {

// "Name (registration)", or the name alone when the dog has no registration.
QString kennelDogLabel(const KennelDog &dog);

// The readable dogs of kennel whose sex is not excludedSex ("F" for the sires, "M" for the dams),
// in case-insensitive name order, dogs of one name in kennel order. Made with the snapshot, off the
// window's thread.
std::vector<int> matingChoiceOrder(const Kennel &kennel, const std::string &excludedSex);

class KennelDogChoiceModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit KennelDogChoiceModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    // The dogs of snapshot listed in order (indices into its kennel); order lives in the snapshot.
    void setDogs(std::shared_ptr<const KennelSnapshot> snapshot, const std::vector<int> *order);
    // The row of the dog of that record file, or -1.
    int rowOfFile(const std::string &file) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    // The dog's label, and its record file as Qt::UserRole (a path the window's file functions take).
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const KennelSnapshot> m_snapshot;
    const std::vector<int> *m_order = nullptr;
};

} // namespace velmaro
