// The kennel's dogs in the Main page's parent boxes, read off the window's thread.
#include "window/ParentPicker.h"

#include "kennel/KennelScan.h"
#include "kennel/gui/KennelDogChoiceModel.h"
#include "kennel/gui/KennelTableModel.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "record/RecordFields.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringList>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <utility>

namespace velmaro {

namespace {

// The first item a box takes from the kennel is marked here; the pick-list's own items hold nothing.
constexpr int kKennelDogRole = Qt::UserRole + 21;
// The list of dogs found is at least this wide, as a dog's label holds its name and registration.
constexpr int kFinderWidth = 300;

QString fromUtf8(const std::string &text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

bool hasSex(const KennelDog &dog, const char *sex)
{
    return dog.readable() && foldCase(dog.record.Gender).find(foldCase(sex)) == 0;
}

// Puts dogs in the order of a column's sort key, dogs of one rank in kennel order.
void sortByRank(std::vector<int> &dogs, const KennelSortKey &key)
{
    std::stable_sort(dogs.begin(), dogs.end(), [&key](int a, int b) {
        return key.rank[std::size_t(a)] < key.rank[std::size_t(b)];
    });
}

} // namespace

ParentPicker::ParentPicker(ParentBoxes dam, ParentBoxes sire, const QString &cacheFolder, QObject *parent)
    : QObject(parent), m_dam(dam), m_sire(sire), m_cacheFolder(cacheFolder),
      m_kennel(prepareKennel(Kennel()))
{
    m_damFound = new KennelDogChoiceModel(this);
    m_sireFound = new KennelDogChoiceModel(this);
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

const Kennel &ParentPicker::kennel() const
{
    return m_kennel->snapshot->kennel;
}

void ParentPicker::connectBoxes(Parent parent)
{
    ParentBoxes &pair = boxes(parent);
    // The marker has a place of its own, where the page leaves room, and shows its whole text.
    QWidget *page = pair.name->parentWidget();
    pair.marker = new QLabel(page);
    pair.marker->setObjectName(pair.markerName);
    pair.marker->setAlignment(pair.markerAlignment);
    pair.marker->setWordWrap(true);
    pair.marker->setForegroundRole(QPalette::PlaceholderText);
    QFont small = pair.marker->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    pair.marker->setFont(small);
    pair.marker->setGeometry(pair.markerPlace);
    pair.marker->hide();

    connect(pair.name, &QComboBox::activated, this, [this, parent](int index) { pickedName(parent, index); });
    connect(pair.registration, &QComboBox::activated, this,
            [this, parent](int index) { typedRegistration(parent, boxes(parent).registration->itemText(index)); });
    // A typed registration is taken when the box is left (or Enter pressed): while it is typed, a
    // shorter registration on the way to it may be another dog's. The list of dogs found opening
    // under the box is no leaving.
    if (QLineEdit *edit = pair.registration->lineEdit()) {
        connect(edit, &QLineEdit::returnPressed, this, [this, parent, edit] { typedRegistration(parent, edit->text()); });
        connect(edit, &QLineEdit::editingFinished, this, [this, parent, edit] {
            if (!edit->hasFocus())
                typedRegistration(parent, edit->text());
        });
    }
    pair.nameFinder = addFinder(parent, pair.name);
    pair.registrationFinder = addFinder(parent, pair.registration);
    // The marker follows every change, a record opened included.
    connect(pair.name, &QComboBox::editTextChanged, this, [this, parent] { showMarker(parent); });
    connect(pair.registration, &QComboBox::editTextChanged, this, [this, parent] { showMarker(parent); });
}

// The list under a box of the dogs found as the user types: the completer only shows the dogs the
// model has found and says which one was taken; the box's text is the record's and changes only when
// a dog is taken.
QCompleter *ParentPicker::addFinder(Parent parent, QComboBox *box)
{
    QLineEdit *edit = box->lineEdit();
    auto *finder = new QCompleter(found(parent), box);
    finder->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    finder->setMaxVisibleItems(box->maxVisibleItems());
    finder->setWidget(edit);
    if (auto *list = qobject_cast<QListView *>(finder->popup()))
        list->setUniformItemSizes(true);
    // Installed after the completer's own, so it sees the box left first.
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this,
            [this, parent, finder](const QString &text) { findDogs(parent, finder, text); });
    connect(finder, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this, parent](const QModelIndex &index) { pickDog(parent, index.data(KennelTableModel::kDogRole).toInt()); });
    // A text put in the box from elsewhere (a record opened, a dog picked) is no typing: the list
    // goes. Typing leaves the box's text modified.
    connect(box, &QComboBox::editTextChanged, finder, [finder, edit] {
        if (!edit->isModified())
            finder->popup()->hide();
    });
    return finder;
}

bool ParentPicker::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a box closes its list, so the box is left as any other (the completer would keep the
    // focus there while its list is open). The list opening is no leaving.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        for (QCompleter *finder : {m_dam.nameFinder, m_dam.registrationFinder, m_sire.nameFinder, m_sire.registrationFinder})
            if (finder && finder->widget() == watched)
                finder->popup()->hide();
    return QObject::eventFilter(watched, event);
}

void ParentPicker::findDogs(Parent parent, QCompleter *finder, const QString &text)
{
    KennelDogChoiceModel *dogs = found(parent);
    if (linkKey(text.toStdString()).empty()) {
        finder->popup()->hide();
        return;
    }
    dogs->setFilterText(text);
    if (dogs->rowCount() == 0) {
        finder->popup()->hide();
        return;
    }
    const auto *box = static_cast<const QComboBox *>(finder->parent());
    auto *edit = static_cast<QLineEdit *>(finder->widget());
    finder->complete(QRect(edit->mapFrom(box, QPoint(0, 0)), QSize(std::max(box->width(), kFinderWidth), box->height())));
    // No dog is taken until the user moves to one: Enter keeps what was typed.
    finder->popup()->setCurrentIndex(QModelIndex());
}

void ParentPicker::pickDog(Parent parent, int dog)
{
    hideFinders();
    if (dog < 0 || dog >= kennel().size())
        return;
    const DogRecord &record = kennel().dog(dog).record;
    fillParent(parent, fromUtf8(record.Name), fromUtf8(record.Registration));
}

void ParentPicker::hideFinders()
{
    for (QCompleter *finder : {m_dam.nameFinder, m_dam.registrationFinder, m_sire.nameFinder, m_sire.registrationFinder})
        if (finder)
            finder->popup()->hide();
}

void ParentPicker::fillParent(Parent parent, const QString &name, const QString &registration)
{
    const ParentBoxes &pair = boxes(parent);
    if (m_setParent) {
        m_setParent(pair.name, name, pair.registration, registration);
        return;
    }
    if (pair.name->currentText() != name)
        pair.name->setEditText(name);
    if (pair.registration->currentText() != registration)
        pair.registration->setEditText(registration);
}

std::shared_ptr<const ParentPicker::ReadKennel> ParentPicker::prepareKennel(Kennel kennel)
{
    auto snapshot = std::make_shared<KennelSnapshot>();
    snapshot->kennel = std::move(kennel);
    const Kennel &dogs = snapshot->kennel;
    // In the order of the user's language, as the Kennel window lists them.
    const std::vector<KennelSortKey> keys =
        kennelSortKeys(dogs, std::string(), {KennelColumn::Name, KennelColumn::Registration});
    const KennelSortKey &names = keys[std::size_t(KennelColumn::Name)];
    const KennelSortKey &registrations = keys[std::size_t(KennelColumn::Registration)];
    auto read = std::make_shared<ReadKennel>();
    for (const Parent parent : {Parent::Dam, Parent::Sire}) {
        const char *sex = parent == Parent::Dam ? "F" : "M";
        std::vector<int> &finds = parent == Parent::Dam ? snapshot->dams : snapshot->sires;
        OfferedDogs &items = parent == Parent::Dam ? read->damItems : read->sireItems;
        for (int i = 0; i < dogs.size(); ++i) {
            const KennelDog &dog = dogs.dog(i);
            if (!hasSex(dog, sex))
                continue;
            const bool named = !linkKey(dog.record.Name).empty();
            const bool registered = !linkKey(dog.record.Registration).empty();
            if (named || registered)
                finds.push_back(i);
            if (named)
                items.name.push_back(i);
            if (registered)
                items.registration.push_back(i);
        }
        if (finds.size() > std::size_t(kMostDogItems))
            items = OfferedDogs();
        if (names.rank.size() == std::size_t(dogs.size())) {
            sortByRank(finds, names);
            sortByRank(items.name, names);
        }
        if (registrations.rank.size() == std::size_t(dogs.size()))
            sortByRank(items.registration, registrations);
    }
    snapshot->foldedLabels = foldedDogLabels(dogs);
    read->near = dogs.nearIndex();
    read->snapshot = std::move(snapshot);
    return read;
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
        takeKennel(prepareKennel(Kennel()));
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
        std::shared_ptr<const ReadKennel> kennel = prepareKennel(Kennel(std::move(scan.dogs), scan.unreadableFolders));
        if (cancel->load())
            return;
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

void ParentPicker::takeKennel(std::shared_ptr<const ReadKennel> kennel)
{
    // A kennel read for a folder since left is not taken; the read of the new one follows.
    if (m_readAgain)
        return;
    hideFinders();
    std::shared_ptr<const ReadKennel> before = std::exchange(m_kennel, std::move(kennel));
    m_damFound->setDogs(m_kennel->snapshot, &m_kennel->snapshot->dams);
    m_sireFound->setDogs(m_kennel->snapshot, &m_kennel->snapshot->sires);
    // The kennel before is let go off the window's thread: freeing a big one takes a while.
    QThreadPool::globalInstance()->start([before = std::move(before)]() mutable { before.reset(); });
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
    const OfferedDogs &items = parent == Parent::Dam ? m_kennel->damItems : m_kennel->sireItems;
    for (QComboBox *box : {pair.name, pair.registration}) {
        const bool names = box == pair.name;
        std::vector<int> &dogs = names ? offered(parent).name : offered(parent).registration;
        // The typed text and the pick-list's entries stay as they are; the kennel's dogs follow them,
        // put in at once.
        const QSignalBlocker quiet(box);
        const QString typed = box->currentText();
        const int first = firstKennelItem(box);
        if (first < box->count())
            box->model()->removeRows(first, box->count() - first);
        dogs = names ? items.name : items.registration;
        QStringList texts;
        for (int dog : dogs) {
            const DogRecord &record = kennel().dog(dog).record;
            texts.append(fromUtf8(names ? record.Name : record.Registration));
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
    pickDog(parent, dogs[std::size_t(index - first)]);
}

void ParentPicker::typedRegistration(Parent parent, const QString &registration)
{
    const int dog = kennel().findByRegistration(registration.toStdString());
    if (dog == kNoDog)
        return;
    // The registration stays as typed (its letter case included); the name is the dog's.
    fillParent(parent, fromUtf8(kennel().dog(dog).record.Name), registration);
}

QString ParentPicker::markerText(const Kennel &kennel, const QString &registration, const QString &name,
                                 const std::string &ownFile, const KennelNearIndex *near, const std::string &sex)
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
    if (registrationKnown && nameKnown) {
        // Both name a dog: they must name one dog, of the parent's sex.
        const int byItsRegistration = byRegistration ? kennel.findByRegistration(givenRegistration) : kNoDog;
        const int byItsName = byName ? kennel.findByName(givenName) : kNoDog;
        if (byItsRegistration != kNoDog && byItsName != kNoDog && byItsRegistration != byItsName)
            return QString("%1 is %2's registration")
                .arg(registration.trimmed(), fromUtf8(kennel.dog(byItsRegistration).record.Name));
        const int dog = byItsRegistration != kNoDog ? byItsRegistration : byItsName;
        const std::string &itsSex = dog == kNoDog ? sex : kennel.dog(dog).record.Gender;
        if (!sex.empty() && (itsSex == "M" || itsSex == "F") && itsSex != sex)
            return itsSex == "M" ? kMaleInKennelText : kFemaleInKennelText;
        return {};
    }
    QString text = kNotInKennelText;
    const std::string searched = registrationKnown ? std::string() : givenRegistration;
    std::vector<int> closest =
        near ? kennel.closestDogs(searched, givenName, *near) : kennel.closestDogs(searched, givenName);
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
    const QString text = kennel().size() == 0
                             ? QString()
                             : markerText(kennel(), pair.registration->currentText(), pair.name->currentText(),
                                          m_ownFile ? nativePath(m_ownFile()) : std::string(), &m_kennel->near,
                                          parent == Parent::Dam ? "F" : "M");
    pair.marker->setToolTip(text);
    // The whole text, wrapped in its place; only a name too long for the place is cut short in the
    // middle (the tooltip has it all).
    QString shown = text;
    const QFontMetrics metrics = pair.marker->fontMetrics();
    const QRect room = pair.marker->contentsRect();
    if (metrics.boundingRect(room, Qt::TextWordWrap, shown).height() > room.height()) {
        const int lines = std::max(1, room.height() / std::max(1, metrics.lineSpacing()));
        shown = metrics.elidedText(text, Qt::ElideMiddle, room.width() * lines - metrics.averageCharWidth() * 4 * lines);
    }
    pair.marker->setText(shown);
    pair.marker->setVisible(!text.isEmpty());
}

} // namespace velmaro
