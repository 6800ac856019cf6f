// The kennel table: its sort keys, its order and its filter.
#include "kennel/gui/KennelTableModel.h"

#include "kennel/PedigreeHtml.h"

#include <QCollator>
#include <QColor>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace velmaro {

// Texts in the order of the user's language. The C locale has no order of its own beyond the
// character codes, which would put "Åsa" after "Zora": there the common order of the Latin letters
// is taken, which every European language but a few Nordic ones shares.
QCollator kennelCollator()
{
    QLocale locale;
    // Only the C locale is replaced; any other language, a Nordic one included, keeps its own
    // order.
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    // Numeric mode compares runs of digits by value, so "Dog 9" comes before "Dog 10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

namespace {

// COI and completeness have no text key: their ranks come from figureSortKey, with the later
// columns.
bool isFigureColumn(int column)
{
    return column == static_cast<int>(KennelColumn::Coi) || column == static_cast<int>(KennelColumn::Completeness);
}

// The ranks of a column from the cells of every dog. Each distinct text is put in its place once:
// dates first by their day (on a date column), then the other texts by the collator, then the empty
// cells.
KennelSortKey textSortKey(const std::vector<std::string> &cells, bool dates, const QCollator &collator)
{
    // The map holds views into cells, so cells must stay unchanged until the function returns. For
    // cells ["Bo", "", "Ada", "Bo"], distinct becomes ["Bo", "", "Ada"] and distinctOfDog [0, 1,
    // 2, 0], so the collator sees each text once.
    std::unordered_map<std::string_view, int> distinctOf;
    distinctOf.reserve(cells.size());
    std::vector<std::string_view> distinct;
    std::vector<int> distinctOfDog(cells.size());
    for (std::size_t dog = 0; dog < cells.size(); ++dog) {
        const auto [at, added] = distinctOf.emplace(cells[dog], static_cast<int>(distinct.size()));
        if (added)
            distinct.push_back(cells[dog]);
        distinctOfDog[dog] = at->second;
    }
    std::vector<int> dated, texts;
    // A day of -1 marks a text that is no date. On a text column every distinct text stays at -1
    // and goes to texts.
    std::vector<int> day(distinct.size(), -1);
    bool anyEmpty = false;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        // Empty cells get no day and no collator key; they are ranked last, below.
        if (distinct[i].empty()) {
            anyEmpty = true;
            continue;
        }
        if (dates)
            day[i] = kennelDateKey(std::string(distinct[i]));
        (day[i] >= 0 ? dated : texts).push_back(static_cast<int>(i));
    }
    // Dates sort by day alone, so two spellings of one day end up sharing a rank.
    std::sort(dated.begin(), dated.end(), [&day](int a, int b) { return day[a] < day[b]; });
    std::vector<QCollatorSortKey> keys;
    keys.reserve(texts.size());
    // One collator key per distinct text, made once, so the sort compares keys instead of
    // collating strings again on each comparison.
    for (int i : texts)
        keys.push_back(collator.sortKey(QString::fromUtf8(distinct[i].data(), static_cast<qsizetype>(distinct[i].size()))));
    std::vector<int> textOrder(texts.size());
    std::iota(textOrder.begin(), textOrder.end(), 0);
    std::sort(textOrder.begin(), textOrder.end(), [&keys](int a, int b) { return keys[a].compare(keys[b]) < 0; });

    std::vector<int> rankOfDistinct(distinct.size(), 0);
    // Ranks start at -1 and rise only when the day or key differs from the one before. Days [5, 5,
    // 9] give ranks 0, 0, 1.
    int rank = -1;
    for (std::size_t i = 0; i < dated.size(); ++i) {
        if (i == 0 || day[dated[i]] != day[dated[i - 1]])
            ++rank;
        rankOfDistinct[dated[i]] = rank;
    }
    KennelSortKey key;
    // On a date column the texts that are no date stay after the dates; elsewhere they are the order.
    if (dates)
        key.after = rank + 1;
    // The ranks of the texts go on from the last date's rank. For dates ranked 0 and 1 and texts
    // "x" and "y", after is 2, "x" gets 2 and "y" gets 3.
    for (std::size_t i = 0; i < textOrder.size(); ++i) {
        if (i == 0 || keys[textOrder[i]].compare(keys[textOrder[i - 1]]) != 0)
            ++rank;
        rankOfDistinct[texts[textOrder[i]]] = rank;
    }
    if (!dates)
        key.after = rank + 1;
    // The empty cell takes the rank past every other, so empty cells stay last whichever way the
    // column is sorted.
    if (anyEmpty)
        rankOfDistinct[distinctOf.at(std::string_view())] = rank + 1;
    key.rank.resize(cells.size());
    for (std::size_t dog = 0; dog < cells.size(); ++dog)
        key.rank[dog] = rankOfDistinct[distinctOfDog[dog]];
    return key;
}

// Ranks readable dogs that have a value, smallest first, equal values sharing a rank. Values 0.1,
// 0.3, 0.1 give ranks 0, 1, 0 and after 2; dogs without a value get after.
KennelSortKey figureSortKey(const Kennel &kennel, const std::vector<double> &values)
{
    std::vector<int> known;
    for (int dog = 0; dog < kennel.size(); ++dog)
        if (kennel.dog(dog).readable() && static_cast<std::size_t>(dog) < values.size())
            known.push_back(dog);
    std::sort(known.begin(), known.end(), [&values](int a, int b) { return values[a] < values[b]; });
    KennelSortKey key;
    key.rank.assign(static_cast<std::size_t>(kennel.size()), 0);
    int rank = -1;
    for (std::size_t i = 0; i < known.size(); ++i) {
        if (i == 0 || values[known[i]] != values[known[i - 1]])
            ++rank;
        key.rank[known[i]] = rank;
    }
    key.after = rank + 1;
    for (int dog = 0; dog < kennel.size(); ++dog)
        if (!kennel.dog(dog).readable() || static_cast<std::size_t>(dog) >= values.size())
            key.rank[dog] = key.after;
    return key;
}

} // namespace

std::vector<KennelSortKey> kennelSortKeys(const Kennel &kennel, const std::string &folder,
                                          const std::vector<KennelColumn> &columns)
{
    // One key per column; only the columns asked for are filled, and figure columns are skipped,
    // so their keys stay empty.
    std::vector<KennelSortKey> keys(static_cast<std::size_t>(KennelColumn::Count));
    // The columns share out over the cores; each worker has a collator of its own.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        const QCollator collator = kennelCollator();
        // Each worker reuses one cells buffer for every column it takes.
        std::vector<std::string> cells(static_cast<std::size_t>(kennel.size()));
        for (std::size_t i; (i = next++) < columns.size();) {
            const KennelColumn column = columns[i];
            if (isFigureColumn(static_cast<int>(column)))
                continue;
            for (int dog = 0; dog < kennel.size(); ++dog)
                cells[dog] = kennelCell(kennel.dog(dog), column, folder);
            keys[static_cast<std::size_t>(column)] = textSortKey(cells, kennelColumnIsDate(column), collator);
        }
    };
    // Workers are the cores or the columns, whichever is fewer, kept between 1 and 4. If
    // hardware_concurrency reports 0, one worker is used. With 8 cores and 3 columns, 3 work: the
    // calling thread and 2 started ones.
    const unsigned workers = std::clamp(std::min(std::thread::hardware_concurrency(), static_cast<unsigned>(columns.size())), 1u, 4u);
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    // The threads capture keys and the counter by reference, so each must be joined before keys is
    // returned.
    for (std::thread &thread : threads)
        thread.join();
    return keys;
}

std::shared_ptr<const KennelLaterColumns> kennelLaterColumns(const KennelSnapshot &snapshot, std::vector<DogCoi> figures,
                                                             int generations)
{
    const Kennel &kennel = snapshot.kennel;
    auto columns = std::make_shared<KennelLaterColumns>();
    std::vector<KennelColumn> missing;
    // Every column without a full key in the snapshot is made here. COI and completeness are
    // always listed as missing, but kennelSortKeys skips them.
    for (int column = 0; column < static_cast<int>(KennelColumn::Count); ++column)
        if (static_cast<std::size_t>(column) >= snapshot.sortKeys.size()
            || snapshot.sortKeys[static_cast<std::size_t>(column)].rank.empty())
            missing.push_back(static_cast<KennelColumn>(column));
    columns->sortKeys = kennelSortKeys(kennel, snapshot.folder, missing);
    columns->generations = generations;
    // One buffer serves both figures in turn. A dog past the end of figures gets rank after in
    // figureSortKey.
    std::vector<double> values(figures.size());
    std::transform(figures.begin(), figures.end(), values.begin(), [](const DogCoi &f) { return f.coi; });
    columns->coi = figureSortKey(kennel, values);
    std::transform(figures.begin(), figures.end(), values.begin(), [](const DogCoi &f) { return f.completeness5; });
    columns->completeness = figureSortKey(kennel, values);
    // The figures move in only after both value lists have been read from them.
    columns->figures = std::move(figures);
    return columns;
}

void KennelTableModel::setSnapshot(std::shared_ptr<const KennelSnapshot> snapshot)
{
    beginResetModel();
    m_snapshot = std::move(snapshot);
    // Later columns belong to the snapshot they were made from, so they are dropped. The table
    // sorts by file order, or by the snapshot's key, until new ones come.
    m_later.reset();
    orderDogs();
    // The filter text is kept across snapshots and matched afresh against every dog of the new
    // one.
    showMatching(false);
    endResetModel();
}

void KennelTableModel::setLaterColumns(const KennelSnapshot *of, std::shared_ptr<const KennelLaterColumns> later)
{
    // Results made for a snapshot that has since been replaced are ignored.
    if (!m_snapshot || of != m_snapshot.get())
        return;
    // A table sorted by a column whose key had not come yet is sorted again.
    const bool sorted = sortKey(m_sortColumn) != nullptr;
    m_later = std::move(later);
    // The figure cells of every row may have changed, from COI across to completeness.
    if (!m_rows.empty())
        emit dataChanged(index(0, static_cast<int>(KennelColumn::Coi)),
                         index(rowCount() - 1, static_cast<int>(KennelColumn::Completeness)));
    if (!sorted && sortKey(m_sortColumn))
        reorderKeepingPersistent();
}

void KennelTableModel::setFilterText(const QString &text)
{
    // With an old text of "ab" and a new one of "abc", only dogs already shown can match. With
    // "abc" going back to "ab", every dog is matched again.
    const std::string folded = foldCase(text.toStdString());
    if (folded == m_folded)
        return;
    // A longer text shows only dogs among those shown already.
    const bool amongShown = folded.find(m_folded) != std::string::npos;
    m_folded = folded;
    beginResetModel();
    showMatching(amongShown);
    endResetModel();
}

int KennelTableModel::dogAt(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_rows.size() ? m_rows[static_cast<std::size_t>(row)] : kNoDog;
}

int KennelTableModel::rowOfDog(int dog) const
{
    return dog >= 0 && static_cast<std::size_t>(dog) < m_rowOfDog.size() ? m_rowOfDog[static_cast<std::size_t>(dog)]
                                                                         : -1;
}

const KennelSortKey *KennelTableModel::sortKey(int column) const
{
    if (!m_snapshot || column < 0)
        return nullptr;
    const auto dogs = static_cast<std::size_t>(m_snapshot->kennel.size());
    const auto at = static_cast<std::size_t>(column);
    const KennelSortKey *key = nullptr;
    // Figure keys come only from the later columns; other keys come from the snapshot when they
    // cover every dog, else from the later columns.
    if (column == static_cast<int>(KennelColumn::Coi))
        key = m_later ? &m_later->coi : nullptr;
    else if (column == static_cast<int>(KennelColumn::Completeness))
        key = m_later ? &m_later->completeness : nullptr;
    else if (at < m_snapshot->sortKeys.size() && m_snapshot->sortKeys[at].rank.size() == dogs)
        key = &m_snapshot->sortKeys[at];
    else if (m_later && at < m_later->sortKeys.size())
        key = &m_later->sortKeys[at];
    // A key whose ranks do not cover every dog counts as none, so an empty key leaves the table in
    // file order.
    return key && key->rank.size() == dogs ? key : nullptr;
}

// Dogs of equal cells keep the order of their files, whichever way the column is sorted.
void KennelTableModel::orderDogs()
{
    const int dogs = m_snapshot ? m_snapshot->kennel.size() : 0;
    m_sorted.resize(static_cast<std::size_t>(dogs));
    // Without a key, dogs stay in kennel order.
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    const KennelSortKey *key = sortKey(m_sortColumn);
    if (!key)
        return;
    const std::vector<int> &rank = key->rank;
    const int after = key->after;
    const bool descending = m_sortOrder == Qt::DescendingOrder;
    std::sort(m_sorted.begin(), m_sorted.end(), [&rank, after, descending](int a, int b) {
        const int ra = rank[static_cast<std::size_t>(a)];
        const int rb = rank[static_cast<std::size_t>(b)];
        if (ra != rb)
            return descending && ra < after && rb < after ? ra > rb : ra < rb;
        return a < b;
    });
}

// The buffers are kept from one keystroke to the next: at a hundred thousand dogs, allocating them
// afresh costs more than filling them.
void KennelTableModel::showMatching(bool amongShown)
{
    const std::size_t dogs = m_sorted.size();
    const std::vector<int> &from = amongShown ? m_rows : m_sorted;
    m_scratch.clear();
    // Three paths: no text shows every dog; a narrowing filter with under an eighth of the dogs
    // shown tests those dogs one by one; otherwise the filter marks every dog once and the sorted
    // order is kept. At 100000 dogs, 10000 shown takes the second path.
    if (m_snapshot && m_folded.empty()) {
        m_scratch = m_sorted;
    } else if (m_snapshot && amongShown && from.size() < dogs / 8) {
        for (int dog : from)
            if (m_snapshot->filter.matchesFolded(static_cast<std::size_t>(dog), m_folded))
                m_scratch.push_back(dog);
    } else if (m_snapshot) {
        m_snapshot->filter.matchFolded(m_folded, m_matched);
        for (int dog : from)
            if (m_matched[static_cast<std::size_t>(dog)])
                m_scratch.push_back(dog);
    }
    // from may be m_rows, so it is read in full before the swap. The old rows become the next
    // scratch buffer. Without a snapshot no rows are shown.
    m_rows.swap(m_scratch);
    // Every dog not shown is -1; shown ones get their row.
    m_rowOfDog.assign(dogs, -1);
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        m_rowOfDog[static_cast<std::size_t>(m_rows[row])] = static_cast<int>(row);
}

// A new order of the same rows: the selection and the current row stay on their dogs.
void KennelTableModel::reorderKeepingPersistent()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The dogs under the persistent indices are noted before the rows move, to find them again
    // afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> dogs;
    dogs.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex &index : before)
        dogs.push_back(dogAt(index.row()));
    // The filter's result is kept as a set of dogs, so reordering needs no new matching.
    std::vector<char> shown(m_sorted.size(), 0);
    for (int dog : m_rows)
        shown[static_cast<std::size_t>(dog)] = 1;
    orderDogs();
    std::vector<int> rows;
    rows.reserve(m_rows.size());
    for (int dog : m_sorted)
        if (shown[static_cast<std::size_t>(dog)])
            rows.push_back(dog);
    m_rows = std::move(rows);
    // The shown dogs are unchanged, so each old entry in m_rowOfDog is overwritten and the -1
    // entries still hold.
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        m_rowOfDog[static_cast<std::size_t>(m_rows[row])] = static_cast<int>(row);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = rowOfDog(dogs[static_cast<std::size_t>(i)]);
        // An index keeps its column on the dog's new row; a dog no longer shown gets an invalid
        // index.
        after << (row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void KennelTableModel::sort(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    // A column without a key yet is sorted in file order until setLaterColumns brings its key.
    reorderKeepingPersistent();
}

int KennelTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int KennelTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(KennelColumn::Count);
}

QVariant KennelTableModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, which dogAt maps to kNoDog.
    const int dogIndex = dogAt(index.row());
    if (!m_snapshot || !index.isValid() || dogIndex == kNoDog)
        return {};
    const KennelDog &dog = m_snapshot->kennel.dog(dogIndex);
    const auto column = static_cast<KennelColumn>(index.column());
    const bool figure = isFigureColumn(index.column());
    switch (role) {
    case Qt::DisplayRole:
        if (figure) {
            // Figure cells stay blank until the later columns come, and always for unreadable
            // dogs.
            if (!m_later || !dog.readable() || static_cast<std::size_t>(dogIndex) >= m_later->figures.size())
                return QString();
            const DogCoi &figures = m_later->figures[static_cast<std::size_t>(dogIndex)];
            if (column == KennelColumn::Coi)
                return QString::fromStdString(coiPercent(figures.coi));
            // Rounded to the nearest percent: a completeness of 0.875 gives 87.5 + 0.5, truncated
            // to 88%.
            return QString::number(static_cast<int>(figures.completeness5 * 100.0 + 0.5)) + "%";
        }
        return QString::fromStdString(kennelCell(dog, column, m_snapshot->folder));
    case Qt::TextAlignmentRole:
        if (figure)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::ForegroundRole:
        if (!dog.readable())
            return QColor(Qt::gray);
        return {};
    case Qt::ToolTipRole:
        return QString::fromStdString(dog.file);
    case kDogRole:
        // The kennel index, which stays with the dog however the rows are sorted or filtered.
        return dogIndex;
    default:
        return {};
    }
}

QVariant KennelTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return QString::fromUtf8(kennelColumnTitle(static_cast<KennelColumn>(section)));
    if (role == Qt::ToolTipRole && section == static_cast<int>(KennelColumn::Coi))
        return "Coefficient of inbreeding over " + QString::number(kDefaultCoiGenerations) + " generations";
    if (role == Qt::ToolTipRole && section == static_cast<int>(KennelColumn::Completeness))
        return QString("The share of the 62 ancestors within 5 generations that are known");
    return {};
}

} // namespace velmaro
