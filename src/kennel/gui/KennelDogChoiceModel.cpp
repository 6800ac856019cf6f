// The test mating's choices of sire and dam, and the box that finds one.
#include "kennel/gui/KennelDogChoiceModel.h"

#include "platform/gui/NativePath.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <algorithm>

namespace velmaro {

// "Name (Registration)", or the name alone when the record has no registration.
QString kennelDogLabel(const KennelDog &dog)
{
    QString label = QString::fromStdString(dog.record.Name);
    if (!dog.record.Registration.empty())
        label += " (" + QString::fromStdString(dog.record.Registration) + ")";
    return label;
}

// Readable dogs whose record's gender is not the excluded one, so a dog with any other gender
// value appears among both sires and dams. They are sorted by name rank only when the rank covers
// every dog; the stable sort keeps kennel order among equal ranks, and without a full rank the
// kennel order stands.
std::vector<int> matingChoiceOrder(const Kennel &kennel, const std::string &excludedSex, const KennelSortKey &names)
{
    std::vector<int> order;
    for (int i = 0; i < kennel.size(); ++i) {
        const KennelDog &dog = kennel.dog(i);
        if (dog.readable() && dog.record.Gender != excludedSex)
            order.push_back(i);
    }
    if (names.rank.size() == static_cast<std::size_t>(kennel.size()))
        std::stable_sort(order.begin(), order.end(),
                         [&names](int a, int b) { return names.rank[static_cast<std::size_t>(a)] < names.rank[static_cast<std::size_t>(b)]; });
    return order;
}

// The same text as kennelDogLabel, case-folded, indexed like Kennel::dog so that the filter can
// look a dog's label up by its number.
std::vector<std::string> foldedDogLabels(const Kennel &kennel)
{
    std::vector<std::string> labels;
    labels.reserve(static_cast<std::size_t>(kennel.size()));
    for (const KennelDog &dog : kennel.dogs()) {
        std::string label = dog.record.Name;
        if (!dog.record.Registration.empty())
            label += " (" + dog.record.Registration + ")";
        labels.push_back(foldCase(label));
    }
    return labels;
}

void prepareDogChoices(KennelSnapshot &snapshot, std::vector<KennelColumn> keyColumns)
{
    // The Name key is always built, because the choice order below sorts by it; sortKeys is
    // indexed by the column's value.
    if (std::find(keyColumns.begin(), keyColumns.end(), KennelColumn::Name) == keyColumns.end())
        keyColumns.push_back(KennelColumn::Name);
    snapshot.sortKeys = kennelSortKeys(snapshot.kennel, snapshot.folder, keyColumns);
    const KennelSortKey &names = snapshot.sortKeys[static_cast<std::size_t>(KennelColumn::Name)];
    snapshot.sires = matingChoiceOrder(snapshot.kennel, "F", names);
    snapshot.dams = matingChoiceOrder(snapshot.kennel, "M", names);
    snapshot.foldedLabels = foldedDogLabels(snapshot.kennel);
}

// The order is kept as a pointer and is not copied, so it must stay alive while the model uses it;
// without a snapshot no order is kept. The filter is cleared, so every dog of the order is shown.
void KennelDogChoiceModel::setDogs(std::shared_ptr<const KennelSnapshot> snapshot, const std::vector<int> *order)
{
    beginResetModel();
    m_snapshot = std::move(snapshot);
    m_order = m_snapshot ? order : nullptr;
    m_folded.clear();
    m_shown = m_order ? *m_order : std::vector<int>();
    endResetModel();
}

void KennelDogChoiceModel::setFilterText(const QString &text)
{
    const std::string folded = foldCase(text.toStdString());
    if (folded == m_folded || !m_order)
        return;
    // A longer text finds only dogs among those found already.
    const bool amongShown = folded.find(m_folded) != std::string::npos;
    m_folded = folded;
    beginResetModel();
    std::vector<int> shown;
    for (int dog : amongShown ? m_shown : *m_order)
        if (m_snapshot->foldedLabels[static_cast<std::size_t>(dog)].find(folded) != std::string::npos)
            shown.push_back(dog);
    m_shown = std::move(shown);
    endResetModel();
}

// -1 when the dog is kNoDog or is not among the dogs shown; the search is linear.
int KennelDogChoiceModel::rowOfDog(int dog) const
{
    const auto at = std::find(m_shown.begin(), m_shown.end(), dog);
    return dog == kNoDog || at == m_shown.end() ? -1 : static_cast<int>(at - m_shown.begin());
}

// kNoDog for a row out of range, so callers may ask for row 0 of an empty list.
int KennelDogChoiceModel::dogAt(int row) const
{
    return row >= 0 && static_cast<std::size_t>(row) < m_shown.size() ? m_shown[static_cast<std::size_t>(row)] : kNoDog;
}

// Checks the whole order, not only the dogs the filter leaves shown.
bool KennelDogChoiceModel::offers(int dog) const
{
    return m_order && dog != kNoDog && std::find(m_order->begin(), m_order->end(), dog) != m_order->end();
}

int KennelDogChoiceModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: no item has children.
    return parent.isValid() ? 0 : static_cast<int>(m_shown.size());
}

// The label for display and editing, the dog's file as a path for UserRole, and the dog's number
// for kDogRole; the completer's activation reads kDogRole.
QVariant KennelDogChoiceModel::data(const QModelIndex &index, int role) const
{
    const int dog = dogAt(index.row());
    if (dog == kNoDog || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: // what an editable box and its completer show
        return kennelDogLabel(m_snapshot->kennel.dog(dog));
    case Qt::UserRole:
        return pathFromNative(m_snapshot->kennel.dog(dog).file);
    case KennelTableModel::kDogRole:
        return dog;
    default:
        return {};
    }
}

KennelDogPicker::KennelDogPicker(QWidget *parent) : QLineEdit(parent)
{
    m_choices = new KennelDogChoiceModel(this);
    m_completer = new QCompleter(m_choices, this);
    // The model lists the dogs found; the completer only shows them.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setMaxVisibleItems(12);
    m_completer->setWidget(this);
    if (auto *list = qobject_cast<QListView *>(m_completer->popup()))
        list->setUniformItemSizes(true);
    // textEdited comes only from the user, so the setText in choose does not filter again.
    connect(this, &QLineEdit::textEdited, this, &KennelDogPicker::typed);
    connect(this, &QLineEdit::returnPressed, this, &KennelDogPicker::finishTyping);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) { choose(index.data(KennelTableModel::kDogRole).toInt(), true); });
}

void KennelDogPicker::setDogs(std::shared_ptr<const KennelSnapshot> snapshot, const std::vector<int> *order)
{
    // The chosen dog is remembered by file because dog numbers may differ in the new snapshot. If
    // that file is not offered any more, the first dog of the order is chosen, or kNoDog when the
    // order is empty, and no dogChosen is emitted.
    const std::string previousFile =
        m_snapshot && m_chosen != kNoDog ? m_snapshot->kennel.dog(m_chosen).file : std::string();
    m_snapshot = std::move(snapshot);
    m_completer->popup()->hide();
    m_choices->setDogs(m_snapshot, order);
    int dog = m_snapshot && !previousFile.empty() ? m_snapshot->kennel.findByFile(previousFile) : kNoDog;
    if (!m_choices->offers(dog))
        dog = m_choices->dogAt(0);
    choose(dog, false);
}

QString KennelDogPicker::chosenFile() const
{
    return m_chosen == kNoDog ? QString() : pathFromNative(m_snapshot->kennel.dog(m_chosen).file);
}

void KennelDogPicker::chooseDog(int dog)
{
    // A dog not offered clears the choice but leaves the text as it stands.
    choose(m_choices->offers(dog) ? dog : kNoDog, true);
}

void KennelDogPicker::typed(const QString &text)
{
    m_choices->setFilterText(text);
    // With nothing found the popup is hidden; otherwise complete() opens it on the filtered rows.
    if (m_choices->rowCount() == 0) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->complete();
}

// The dog whose label is the text, else the first found.
void KennelDogPicker::finishTyping()
{
    if (!m_snapshot)
        return;
    // Text that is still the chosen dog's label keeps that choice without filtering again, for
    // example on leaving the box.
    if (m_chosen != kNoDog && text() == kennelDogLabel(m_snapshot->kennel.dog(m_chosen)))
        return;
    m_choices->setFilterText(text());
    const std::string folded = foldCase(text().toStdString());
    // An exact match of the folded label wins over the first found: with "Bell" and "Bella" both
    // found for "bell", Bell is chosen. Empty text chooses kNoDog.
    int found = folded.empty() ? kNoDog : m_choices->dogAt(0);
    for (int row = 0; row < m_choices->rowCount() && !folded.empty(); ++row)
        if (m_snapshot->foldedLabels[static_cast<std::size_t>(m_choices->dogAt(row))] == folded) {
            found = m_choices->dogAt(row);
            break;
        }
    m_completer->popup()->hide();
    choose(found, true);
}

void KennelDogPicker::choose(int dog, bool announce)
{
    // dogChosen is emitted only for a change the user made; kNoDog leaves the text as typed.
    const bool changed = dog != m_chosen;
    m_chosen = dog;
    if (dog != kNoDog)
        setText(kennelDogLabel(m_snapshot->kennel.dog(dog)));
    if (changed && announce)
        emit dogChosen();
}

void KennelDogPicker::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Focus that moves to the popup, or leaves while the popup is open, must not end the typing
    // before the user picks from the list.
    if (event->reason() != Qt::PopupFocusReason && !m_completer->popup()->isVisible())
        finishTyping();
}

void KennelDogPicker::keyPressEvent(QKeyEvent *event)
{
    // Down with the list closed opens it with every dog offered.
    if (event->key() == Qt::Key_Down && !m_completer->popup()->isVisible()) {
        // The empty filter shows every dog of the order.
        m_choices->setFilterText(QString());
        m_completer->complete();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace velmaro
