// The Main page's Dam and Sire boxes offered the kennel's females and males after the pick-list's
// entries: picking a dog fills its registration, typing a dog's registration fills its name, and a
// parent that is no dog of the kennel gets a quiet marker beside its boxes. The kennel is read off
// the window's thread, through the scan cache the Kennel window uses.
#pragma once

#include "kennel/Kennel.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QThread;

namespace velmaro {

// The kennel's text of a parent that is no dog of the kennel.
inline constexpr const char *kNotInKennelText = "not in the kennel";

class ParentPicker : public QObject {
    Q_OBJECT
public:
    // The name and registration boxes of one parent, and the marker the picker puts on the name's
    // label line (named markerName).
    struct ParentBoxes {
        QComboBox *name = nullptr;
        QComboBox *registration = nullptr;
        const char *markerName = "";
        QLabel *marker = nullptr;
    };

    ParentPicker(ParentBoxes dam, ParentBoxes sire, const QString &cacheFolder, QObject *parent = nullptr);
    ~ParentPicker() override;

    // Reads the kennel of folder ("" for none), again even when it is the folder read last: a saved
    // record may have changed it. A read under way is called off.
    void readFolder(const QString &folder);
    QString folder() const { return m_folder; }
    // The kennel last read (empty until the first read is over).
    const Kennel &kennel() const { return *m_kennel; }
    bool reading() const { return m_thread != nullptr; }

    // The pick-list of a parent was loaded again: its boxes take the kennel's dogs after it again.
    void offerDogs();

    // The record shown (its file, "" for a new one): a dog is never offered as its own closest parent.
    void setOwnFile(std::function<QString()> ownFile) { m_ownFile = std::move(ownFile); }

    // The marker's text for a parent given this way ("" when it is a dog of the kennel or not given);
    // the dog of ownFile is never named as the closest.
    static QString markerText(const Kennel &kennel, const QString &registration, const QString &name,
                              const std::string &ownFile = std::string());

signals:
    // A read of the kennel is over and the boxes offer its dogs.
    void kennelRead();

private:
    enum class Parent { Dam, Sire };
    ParentBoxes &boxes(Parent parent) { return parent == Parent::Dam ? m_dam : m_sire; }
    void connectBoxes(Parent parent);
    void takeKennel(std::shared_ptr<const Kennel> kennel);
    void offerDogs(Parent parent);
    void pickedName(Parent parent, int index);
    // The index of the first item a box takes from the kennel (its count when there is none).
    static int firstKennelItem(const QComboBox *box);
    void typedRegistration(Parent parent, const QString &registration);
    void showMarker(Parent parent);

    // The dogs a parent's boxes offer after the pick-list's entries, in their order.
    struct OfferedDogs {
        std::vector<int> name;
        std::vector<int> registration;
    };
    OfferedDogs &offered(Parent parent) { return parent == Parent::Dam ? m_damOffered : m_sireOffered; }

    ParentBoxes m_dam;
    ParentBoxes m_sire;
    OfferedDogs m_damOffered;
    OfferedDogs m_sireOffered;
    QString m_cacheFolder;
    std::function<QString()> m_ownFile;
    QString m_folder;
    std::shared_ptr<const Kennel> m_kennel;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    QThread *m_thread = nullptr;
    bool m_readAgain = false;
};

} // namespace velmaro
