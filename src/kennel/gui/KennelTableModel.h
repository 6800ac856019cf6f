// The kennel's dogs as a table for the kennel window, and the filter in front of it that searches
// every column as the user types.
#pragma once

#include "kennel/Kennel.h"
#include "kennel/KennelFilter.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <memory>

namespace velmaro {

// What one scan gives the window: the linked kennel and the filter over its cells.
struct KennelSnapshot {
    std::string folder;
    bool folderReadable = false;
    Kennel kennel;
    KennelFilter filter;
    // The test mating's choices, in name order (indices into kennel).
    std::vector<int> sires, dams;
    // For each column, each dog's place in the column's sort order (dogs of equal cells share one),
    // so sorting the table compares numbers, not texts.
    std::vector<std::vector<int>> sortRanks;
    // The folder and its sub-folders, watched for changes.
    QStringList watchedFolders;
};

// The sort places of every column: cells compared as the table shows them, case-insensitively.
// Made with the snapshot, off the window's thread.
std::vector<std::vector<int>> kennelSortRanks(const Kennel &kennel, const std::string &folder);

class KennelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The kennel index of a row, as the data of this role.
    static constexpr int kDogRole = Qt::UserRole + 1;

    explicit KennelTableModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void setSnapshot(std::shared_ptr<const KennelSnapshot> snapshot);
    const KennelSnapshot *snapshot() const { return m_snapshot.get(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::shared_ptr<const KennelSnapshot> m_snapshot;
};

class KennelFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit KennelFilterModel(QObject *parent = nullptr) : QSortFilterProxyModel(parent) {}
    // Shows the dogs that have the text in one of their columns.
    void setFilterText(const QString &text);
    // Takes the filter again after the model's kennel changed.
    void refilter();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QString m_text;
    std::vector<char> m_shown;
};

} // namespace velmaro
