// The kennel's dogs in the Main page's parent boxes, read off the window's thread.
#include "window/ParentPicker.h"

#include "kennel/KennelScan.h"
#include "kennel/gui/KennelTableModel.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "record/RecordFields.h"

#include <QCollator>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QThread>
#include <algorithm>

namespace velmaro {

namespace {

// The first item a box takes from the kennel is marked here; the pick-list's own items hold nothing.
constexpr int kKennelDogRole = Qt::UserRole + 21;

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

bool hasSex(const KennelDog &dog, const char *sex)
{
    return dog.readable() && foldCase(dog.record.Gender).find(foldCase(sex)) == 0;
}

} // namespace

ParentPicker::ParentPicker(ParentBoxes dam, ParentBoxes sire, const QString &cacheFolder, QObject *parent)
    : QObject(parent), m_dam(dam), m_sire(sire), m_cacheFolder(cacheFolder), m_kennel(std::make_shared<Kennel>())
{
    connectBoxes(Parent::Dam);
    connectBoxes(Parent::Sire);
}

ParentPicker::~ParentPicker()
{
    if (m_thread) {
        m_cancel->store(true);
        m_thread->wait();
        delete m_thread;
    }
}

void ParentPicker::connectBoxes(Parent parent)
{
    ParentBoxes &pair = boxes(parent);
    // The marker sits on the name's label line, after the label, so it needs no room of its own.
    QWidget *page = pair.name->parentWidget();
    pair.marker = new QLabel(page);
    pair.marker->setObjectName(pair.markerName);
    pair.marker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pair.marker->setForegroundRole(QPalette::PlaceholderText);
    QFont small = pair.marker->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    pair.marker->setFont(small);
    constexpr int kLabelRoom = 40;
    pair.marker->setGeometry(pair.name->x() + kLabelRoom, pair.name->y() - kFieldLabelAbove,
                             pair.name->width() - kLabelRoom, kFieldLabelAbove - 2);
    pair.marker->hide();

    connect(pair.name, &QComboBox::activated, this, [this, parent](int index) { pickedName(parent, index); });
    connect(pair.registration, &QComboBox::activated, this,
            [this, parent](int index) { typedRegistration(parent, boxes(parent).registration->itemText(index)); });
    // A typed registration is taken when the box is left (or Enter pressed): while it is typed, a
    // shorter registration on the way to it may be another dog's.
    if (QLineEdit *edit = pair.registration->lineEdit())
        connect(edit, &QLineEdit::editingFinished, this,
                [this, parent, edit] { typedRegistration(parent, edit->text()); });
    // The marker follows every change, a record opened included.
    connect(pair.name, &QComboBox::editTextChanged, this, [this, parent] { showMarker(parent); });
    connect(pair.registration, &QComboBox::editTextChanged, this, [this, parent] { showMarker(parent); });
}

void ParentPicker::readFolder(const QString &folder)
{
    m_folder = folder;
    if (m_thread) {
        // The read under way is called off; the folder is read when it is over.
        m_cancel->store(true);
        m_readAgain = true;
        return;
    }
    m_readAgain = false;
    if (folder.isEmpty()) {
        takeKennel(std::make_shared<Kennel>());
        return;
    }
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    KennelScanOptions options;
    options.cacheFolder = nativePath(m_cacheFolder);
    options.cancel = m_cancel.get();
    // A folder name need not be UTF-8: the scan gets the folder's own bytes.
    const std::string path = nativePath(folder);
    const auto cancel = m_cancel;
    m_thread = QThread::create([this, path, options, cancel] {
        KennelScan scan = scanKennel(path, options);
        if (cancel->load())
            return;
        std::shared_ptr<const Kennel> kennel = std::make_shared<Kennel>(std::move(scan.dogs), scan.unreadableFolders);
        QMetaObject::invokeMethod(this, [this, kennel] { takeKennel(kennel); }, Qt::QueuedConnection);
    });
    connect(m_thread, &QThread::finished, this, [this, thread = m_thread] {
        thread->deleteLater();
        if (m_thread == thread)
            m_thread = nullptr;
        if (m_readAgain)
            readFolder(m_folder);
    });
    m_thread->start();
}

void ParentPicker::takeKennel(std::shared_ptr<const Kennel> kennel)
{
    // A kennel read for a folder since left is not taken; the read of the new one follows.
    if (m_readAgain)
        return;
    m_kennel = std::move(kennel);
    offerDogs();
    emit kennelRead();
}

void ParentPicker::offerDogs()
{
    offerDogs(Parent::Dam);
    offerDogs(Parent::Sire);
}

int ParentPicker::firstKennelItem(const QComboBox *box)
{
    // Only the first of the kennel's items is marked: the rest follow it to the end.
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i, kKennelDogRole).isValid())
            return i;
    return box->count();
}

void ParentPicker::offerDogs(Parent parent)
{
    ParentBoxes &pair = boxes(parent);
    const char *sex = parent == Parent::Dam ? "F" : "M";
    for (QComboBox *box : {pair.name, pair.registration}) {
        std::vector<int> &dogs = box == pair.name ? offered(parent).name : offered(parent).registration;
        // The typed text and the pick-list's entries stay as they are; the kennel's dogs follow them,
        // put in at once, as a kennel may hold many thousands.
        const QSignalBlocker quiet(box);
        const QString typed = box->currentText();
        const int first = firstKennelItem(box);
        if (first < box->count())
            box->model()->removeRows(first, box->count() - first);
        dogs.clear();
        std::vector<std::pair<QString, int>> found;
        for (int i = 0; i < m_kennel->size(); ++i) {
            const KennelDog &dog = m_kennel->dog(i);
            const std::string &text = box == pair.name ? dog.record.Name : dog.record.Registration;
            if (!hasSex(dog, sex) || linkKey(text).empty())
                continue;
            found.emplace_back(fromUtf8(text), i);
        }
        // In the order of the user's language, as the Kennel window lists them.
        const QCollator collator = kennelCollator();
        std::stable_sort(found.begin(), found.end(),
                         [&collator](const auto &a, const auto &b) { return collator.compare(a.first, b.first) < 0; });
        QStringList texts;
        for (const auto &[text, dog] : found) {
            texts.append(text);
            dogs.push_back(dog);
        }
        if (!texts.isEmpty()) {
            box->addItems(texts);
            box->setItemData(first, true, kKennelDogRole);
        }
        box->setEditText(typed);
    }
    showMarker(parent);
}

void ParentPicker::pickedName(Parent parent, int index)
{
    const ParentBoxes &pair = boxes(parent);
    const std::vector<int> &dogs = offered(parent).name;
    const int first = firstKennelItem(pair.name);
    if (index < first || std::size_t(index - first) >= dogs.size())
        return;
    const QString registration = fromUtf8(m_kennel->dog(dogs[std::size_t(index - first)]).record.Registration);
    if (pair.registration->currentText() != registration)
        pair.registration->setEditText(registration);
}

void ParentPicker::typedRegistration(Parent parent, const QString &registration)
{
    const int dog = m_kennel->findByRegistration(registration.toStdString());
    if (dog == kNoDog)
        return;
    const ParentBoxes &pair = boxes(parent);
    const QString name = fromUtf8(m_kennel->dog(dog).record.Name);
    if (pair.name->currentText() != name)
        pair.name->setEditText(name);
}

QString ParentPicker::markerText(const Kennel &kennel, const QString &registration, const QString &name,
                                 const std::string &ownFile)
{
    const std::string givenRegistration = registration.toStdString();
    const std::string givenName = name.toStdString();
    const bool byRegistration = !linkKey(givenRegistration).empty();
    const bool byName = !linkKey(givenName).empty();
    // Each value given must name a dog: a right registration does not make a mistyped name right.
    const bool registrationKnown = !byRegistration || kennel.findByRegistration(givenRegistration) != kNoDog
                                   || kennel.isAmbiguousParent(givenRegistration, std::string());
    const bool nameKnown = !byName || kennel.findByName(givenName) != kNoDog
                           || kennel.isAmbiguousParent(std::string(), givenName);
    if (registrationKnown && nameKnown)
        return {};
    QString text = kNotInKennelText;
    std::vector<int> closest = registrationKnown ? kennel.closestDogs(std::string(), givenName)
                                                 : kennel.closestDogs(givenRegistration, givenName);
    if (!ownFile.empty())
        closest.erase(std::remove_if(closest.begin(), closest.end(),
                                     [&](int dog) { return sameFile(kennel.dog(dog).file, ownFile); }),
                      closest.end());
    if (!closest.empty()) {
        const DogRecord &dog = kennel.dog(closest.front()).record;
        text += " (closest: " + fromUtf8(dog.Name);
        if (!linkKey(dog.Registration).empty())
            text += ", " + fromUtf8(dog.Registration);
        text += ")";
    }
    return text;
}

void ParentPicker::showMarker(Parent parent)
{
    const ParentBoxes &pair = boxes(parent);
    // Without a kennel there is nothing to compare with: no folder, or one that has no dog.
    const QString text = m_kennel->size() == 0
                             ? QString()
                             : markerText(*m_kennel, pair.registration->currentText(), pair.name->currentText(),
                                          m_ownFile ? nativePath(m_ownFile()) : std::string());
    pair.marker->setToolTip(text);
    pair.marker->setText(pair.marker->fontMetrics().elidedText(text, Qt::ElideRight, pair.marker->width()));
    pair.marker->setVisible(!text.isEmpty());
}

} // namespace velmaro
