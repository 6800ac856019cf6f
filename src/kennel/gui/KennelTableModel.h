// The kennel's dogs as a table for the kennel window: sorted by any column and filtered as the user
// types, by the model itself. The rows shown are a list of dogs the model rebuilds from sort keys
// made once per scan, so a keystroke or a click on a heading at a hundred thousand dogs costs one
// pass over them and one reset of the view, never a row-by-row change.
#pragma once

#include "kennel/Kennel.h"
#include "kennel/KennelFilter.h"
#include "kennel/Pedigree.h"

#include <QCollator>
#include <QAbstractTableModel>
#include <QStringList>
#include <memory>

namespace velmaro {

// One column's sort order: each dog's rank, equal cells sharing one. The ranks from `after` on (texts
// that are no date, empty cells, unknown figures) stay after the others, in their own order, whichever
// way the column is sorted.
struct KennelSortKey {
    std::vector<int> rank;
    int after = 0;
};

// What one scan gives the window: the linked kennel and the filter over its cells.
struct KennelSnapshot {
    std::string folder;
    bool folderReadable = false;
    Kennel kennel;
    KennelFilter filter;
    // The test mating's choices, in name order (indices into kennel), and every dog's label as the
    // boxes show it, folded for finding it as the user types.
    std::vector<int> sires, dams;
    std::vector<std::string> foldedLabels;
    // The sort keys of the column the table is sorted by and of the names (one for each column, the
    // others empty: they come later, with the figures).
    std::vector<KennelSortKey> sortKeys;
    // The folder and its sub-folders, watched for changes.
    QStringList watchedFolders;
};

// What the table takes after the list is shown: every dog's COI and completeness with their sort
// keys, and the sort keys the snapshot left out.
struct KennelLaterColumns {
    int generations = kDefaultCoiGenerations;
    std::vector<DogCoi> figures;
    KennelSortKey coi, completeness;
    std::vector<KennelSortKey> sortKeys;
};

// The sort keys of the given columns of the record's values (one for each column, the others
// empty): names and other texts in the order of the user's language (a letter with an accent beside
// the letter, numbers within a text by their value, letter case only when all else is equal), dates
// by the day they name. Made off the window's thread.
// Texts in the order of the user's language (the common Latin order under the C locale), digits by
// their value, letter case aside.
QCollator kennelCollator();

std::vector<KennelSortKey> kennelSortKeys(const Kennel &kennel, const std::string &folder,
                                          const std::vector<KennelColumn> &columns);
// The figures with their sort keys (larger figures later, unreadable dogs, which have none, after
// all), and the sort keys of the columns whose keys snapshot left out.
std::shared_ptr<const KennelLaterColumns> kennelLaterColumns(const KennelSnapshot &snapshot, std::vector<DogCoi> figures,
                                                             int generations);

class KennelTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The kennel index of a row, as the data of this role.
    static constexpr int kDogRole = Qt::UserRole + 1;

    explicit KennelTableModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}
    void setSnapshot(std::shared_ptr<const KennelSnapshot> snapshot);
    const KennelSnapshot *snapshot() const { return m_snapshot.get(); }
    // The later columns of the snapshot shown; those of another snapshot are not taken.
    void setLaterColumns(const KennelSnapshot *of, std::shared_ptr<const KennelLaterColumns> later);
    const KennelLaterColumns *laterColumns() const { return m_later.get(); }
    // Shows the dogs that have the text in one of their columns, in any letter case.
    void setFilterText(const QString &text);

    // The dog of a row (kNoDog for none), and the row of a dog (-1 when it is not shown).
    int dogAt(int row) const;
    int rowOfDog(int dog) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    const KennelSortKey *sortKey(int column) const;
    void orderDogs();
    void showMatching(bool amongShown);
    void reorderKeepingPersistent();

    std::shared_ptr<const KennelSnapshot> m_snapshot;
    std::shared_ptr<const KennelLaterColumns> m_later;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    std::string m_folded;        // the filter's text, folded
    std::vector<int> m_sorted;   // every dog, in the order of the sort column
    std::vector<int> m_rows;     // the dogs shown, in that order
    std::vector<int> m_rowOfDog; // each dog's row, or -1
    std::vector<int> m_scratch;  // the rows being made
    std::vector<char> m_matched; // whether each dog holds the filter's text
};

} // namespace velmaro
