// The Main page's Dam and Sire boxes find the kennel's females and males as the user types (a list
// under the box of the dogs whose name or registration holds the text), and a small kennel's dogs
// are also items after the pick-list's entries: picking a dog fills its name and registration as
// one edit, typing a dog's registration fills its name, and a parent that is no dog of the kennel
// gets a quiet marker by its boxes. The kennel is read, and its dogs put in order, off the
// window's thread, through the scan cache the Kennel window uses; taking a kennel of any size
// costs the window's thread nothing per dog.
#pragma once

#include "kennel/Kennel.h"

#include <QObject>
#include <QRect>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QCompleter;
class QLabel;
class QThread;

namespace velmaro {

class KennelDogChoiceModel;
struct KennelSnapshot;

// The kennel's text of a parent that is no dog of the kennel.
inline constexpr const char *kNotInKennelText = "not in the kennel";
// The kennel's text of a dam that is a male there, and of a sire that is a female.
inline constexpr const char *kMaleInKennelText = "a male in the kennel";
inline constexpr const char *kFemaleInKennelText = "a female in the kennel";

class ParentPicker : public QObject {
    Q_OBJECT
public:
    // The name and registration boxes of one parent, and the marker the picker puts in place
    // (named markerName, its text wrapped within the place and aligned there as given).
    struct ParentBoxes {
        QComboBox *name = nullptr;
        QComboBox *registration = nullptr;
        const char *markerName = "";
        QRect markerPlace;
        Qt::Alignment markerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        QLabel *marker = nullptr;
        QCompleter *nameFinder = nullptr;
        QCompleter *registrationFinder = nullptr;
    };

    // A kennel that offers at most this many dogs in a box also lists them as its items, after the
    // pick-list's entries, so a breeder sees them all without typing; a bigger one is only typed in.
    static constexpr int kMostDogItems = 200;

    // Puts a parent's name and registration in its boxes as one edit of the record (a dog picked,
    // or a registration typed that names one). Without it the boxes are set one after the other.
    using ParentSetter = std::function<void(QComboBox *nameBox, const QString &name, QComboBox *registrationBox,
                                            const QString &registration)>;

    ParentPicker(ParentBoxes dam, ParentBoxes sire, const QString &cacheFolder, QObject *parent = nullptr);
    ~ParentPicker() override;

    // Reads the kennel of folder ("" for none), again even when it is the folder read last: a saved
    // record may have changed it. A read under way is called off.
    void readFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // The kennel last read (empty until the first read is over).
    const Kennel &kennel() const;
    bool reading() const { return m_thread != nullptr; }

    // The pick-list of a parent was loaded again: its boxes take a small kennel's dogs after it again.
    void offerDogs();

    // The record shown (its file, "" for a new one): a dog is never offered as its own closest parent.
    void setOwnFile(std::function<QString()> ownFile) { m_ownFile = std::move(ownFile); }
    void setParentSetter(ParentSetter setter) { m_setParent = std::move(setter); }

    // The marker's text for a parent given this way ("" when it is a dog of the kennel or not given);
    // the dog of ownFile is never named as the closest.
    // sex is the parent's ("F" for a dam, "M" for a sire; "" for either): a dog of the other sex, or a
    // name and a registration of two dogs, is marked too.
    static QString markerText(const Kennel &kennel, const QString &registration, const QString &name,
                              const std::string &ownFile = std::string(), const KennelNearIndex *near = nullptr,
                              const std::string &sex = std::string());

signals:
    // A read of the kennel is over and the boxes offer its dogs.
    void kennelRead();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Parent { Dam, Sire };
    // The dogs a parent's boxes offer as items after the pick-list's entries, in their order.
    struct OfferedDogs {
        std::vector<int> name;
        std::vector<int> registration;
    };
    // A kennel read, with what its boxes need of it, made off the window's thread: the dogs a
    // parent's boxes find (the snapshot's dams and sires, in name order), their labels folded for
    // finding, and the dogs listed as items when there are few.
    struct ReadKennel {
        std::shared_ptr<const KennelSnapshot> snapshot;
        OfferedDogs damItems, sireItems;
        KennelNearIndex near;
    };
    static std::shared_ptr<const ReadKennel> prepareKennel(Kennel kennel);

    ParentBoxes &boxes(Parent parent) { return parent == Parent::Dam ? m_dam : m_sire; }
    void connectBoxes(Parent parent);
    QCompleter *addFinder(Parent parent, QComboBox *box);
    void takeKennel(std::shared_ptr<const ReadKennel> kennel);
    void offerDogs(Parent parent);
    void pickedName(Parent parent, int index);
    // The index of the first item a box takes from the kennel (its count when there is none).
    static int firstKennelItem(const QComboBox *box);
    void typedRegistration(Parent parent, const QString &registration);
    void findDogs(Parent parent, QCompleter *finder, const QString &text);
    void pickDog(Parent parent, int dog);
    void fillParent(Parent parent, const QString &name, const QString &registration);
    void hideFinders();
    void showMarker(Parent parent);

    OfferedDogs &offered(Parent parent) { return parent == Parent::Dam ? m_damOffered : m_sireOffered; }
    KennelDogChoiceModel *found(Parent parent) const { return parent == Parent::Dam ? m_damFound : m_sireFound; }

    ParentBoxes m_dam;
    ParentBoxes m_sire;
    OfferedDogs m_damOffered;
    OfferedDogs m_sireOffered;
    KennelDogChoiceModel *m_damFound = nullptr;
    KennelDogChoiceModel *m_sireFound = nullptr;
    QString m_cacheFolder;
    std::function<QString()> m_ownFile;
    ParentSetter m_setParent;
    QString m_folder;
    std::shared_ptr<const ReadKennel> m_kennel;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QThread *m_thread = nullptr;
    bool m_readAgain = false;
};

} // namespace velmaro
