// The dogs a test-mating box offers (the sires or the dams of a scan) and the box that finds one as
// the user types. The box never holds the kennel's dogs as items: the list below it shows the dogs
// whose label holds the text typed, read from the scan's snapshot, so a kennel of a hundred thousand
// dogs costs one pass over the folded labels per keystroke.
#pragma once

#include "kennel/gui/KennelTableModel.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <memory>
#include <vector>

class QCompleter;

namespace velmaro {

// "Name (registration)", or the name alone when the dog has no registration.
QString kennelDogLabel(const KennelDog &dog);

// The readable dogs of kennel whose sex is not excludedSex ("F" for the sires, "M" for the dams),
// in the order of the names column (names), dogs of one name in kennel order. Made with the
// snapshot, off the window's thread.
std::vector<int> matingChoiceOrder(const Kennel &kennel, const std::string &excludedSex, const KennelSortKey &names);

// Every dog's label, folded as the filter folds, for finding a dog by any part of it.
std::vector<std::string> foldedDogLabels(const Kennel &kennel);
// Makes what the boxes that choose a dog need of a new snapshot: the sort keys of the columns given
// (the names' always), the sires' and dams' orders and the folded labels.
void prepareDogChoices(KennelSnapshot &snapshot, std::vector<KennelColumn> keyColumns);

class KennelDogChoiceModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit KennelDogChoiceModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}
    // The dogs of snapshot listed in order (indices into its kennel); order lives in the snapshot.
    void setDogs(std::shared_ptr<const KennelSnapshot> snapshot, const std::vector<int> *order);
    // Lists only the dogs whose label holds text, in any letter case ("" lists them all).
    void setFilterText(const QString &text);
    // The dog of a row (kNoDog for none).
    int dogAt(int row) const;
    // The row of a dog among those listed, -1 when it is not.
    int rowOfDog(int dog) const;
    // Whether the dog is among those offered, whatever the text.
    bool offers(int dog) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    // The dog's label, and its record file as Qt::UserRole (a path the window's file functions take).
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::shared_ptr<const KennelSnapshot> m_snapshot;
    const std::vector<int> *m_order = nullptr;
    std::vector<int> m_shown;
    std::string m_folded;
};

// A box for a sire or a dam: typing shows the dogs whose label holds the text; Up, Down and Enter or
// a click take one. Leaving the box (or Enter) takes the dog whose label is the text, or else the
// first dog found, and shows its label; with none found or the box emptied, no dog is chosen.
class KennelDogPicker : public QLineEdit {
    Q_OBJECT
public:
    explicit KennelDogPicker(QWidget *parent = nullptr);
    // The dogs offered; the dog chosen stays chosen when it is still offered, else the first is.
    void setDogs(std::shared_ptr<const KennelSnapshot> snapshot, const std::vector<int> *order);
    int chosenDog() const { return m_chosen; }
    // The chosen dog's record file (a path the window's file functions take), "" for none.
    QString chosenFile() const;
    void chooseDog(int dog);
    KennelDogChoiceModel *choices() const { return m_choices; }

signals:
    // The dog chosen changed (or none is chosen any more).
    void dogChosen();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void typed(const QString &text);
    void finishTyping();
    void choose(int dog, bool announce);

    KennelDogChoiceModel *m_choices = nullptr;
    QCompleter *m_completer = nullptr;
    std::shared_ptr<const KennelSnapshot> m_snapshot;
    int m_chosen = kNoDog;
};

} // namespace velmaro
