// The kennel window: its controls, the scan on a worker thread, and the commands.
#include "kennel/gui/KennelWindow.h"

#include "controls/SaveOffThread.h"
#include "kennel/KennelCsv.h"
#include "kennel/KennelFigures.h"
#include "kennel/KennelScan.h"
#include "kennel/Pedigree.h"
#include "kennel/PedigreeHtml.h"
#include "kennel/gui/PedigreeView.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"

#include <QDirIterator>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

namespace velmaro {

namespace {

// Files watched one by one only up to this many, to stay within the system's watch limits; beyond
// it the folders are watched, which catches every save the program makes (a save replaces the file).
constexpr int kMostFilesWatched = 2000;
constexpr int kRescanDelayMs = 300;

// A tooltip that shows record values as they are: escaped and wrapped, so that a name holding
// markup is never read as rich text.
QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    return "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

// A one-line label for record values: plain text, cut short with "..." to the width it is given
// (the whole text in its tooltip), and never asking the layout for more room than that.
class ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(const QString &text, QWidget *parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setFullText(text);
    }
    void setFullText(const QString &text)
    {
        m_full = text;
        setToolTip(plainToolTip(text));
        elide();
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    QSize sizeHint() const override { return {0, QLabel::sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        elide();
    }

private:
    void elide()
    {
        // Line breaks and tabs in a value show as blanks: the heading stays one line.
        QString line = m_full;
        for (QChar &c : line)
            if (c == u'\n' || c == u'\r' || c == u'\t')
                c = ' ';
        setText(fontMetrics().elidedText(line, Qt::ElideRight, std::max(0, contentsRect().width())));
    }

    QString m_full;
};

void fillAncestors(QListWidget *list, const Kennel &kennel, const Inbreeding &inbreeding)
{
    list->clear();
    for (const CommonAncestor &a : inbreeding.commonAncestors) {
        QString label = a.dog != kNoDog ? kennelDogLabel(kennel.dog(a.dog)) : QString::fromStdString(a.name);
        if (a.dog == kNoDog && !a.registration.empty())
            label += " (" + QString::fromStdString(a.registration) + ")";
        list->addItem(label + ": " + QString::fromStdString(coiPercent(a.contribution)));
    }
}

// "COI (10 generations): 12.50%, pedigree 81% complete (5 generations)"
QString coiText(const QString &what, const Inbreeding &inbreeding)
{
    return what + " (" + QString::number(kDefaultCoiGenerations) + " generations): "
        + QString::fromStdString(coiPercent(inbreeding.coi)) + ", pedigree "
        + QString::number(static_cast<int>(inbreeding.completeness5 * 100.0 + 0.5)) + "% complete (5 generations)";
}

void printWithDialog(QWidget *parent, const QString &html)
{
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QTextDocument document;
    document.setHtml(html);
    document.print(&printer);
}

} // namespace

KennelWindow::KennelWindow(const QString &folder, const QString &cacheFolder, UserDialogs &dialogs, OpenDog openDog,
                           QWidget *parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs), m_openDog(std::move(openDog)), m_cacheFolder(cacheFolder)
{
    setObjectName("frmKennel");
    setWindowTitle(kKennelWindowTitle);
    m_print = [this](const QString &html) { printWithDialog(this, html); };
    buildControls();
    m_watcher = new QFileSystemWatcher(this);
    m_rescanTimer = new QTimer(this);
    m_rescanTimer->setSingleShot(true);
    m_rescanTimer->setInterval(kRescanDelayMs);
    connect(m_rescanTimer, &QTimer::timeout, this, &KennelWindow::rescan);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &KennelWindow::folderChanged);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &KennelWindow::folderChanged);
    resize(1240, 860);
    setFolder(folder);
}

KennelWindow::~KennelWindow()
{
    if (m_releaseThread) {
        m_releaseThread->wait();
        delete m_releaseThread;
    }
    if (m_scanThread) {
        m_cancel->store(true);
        m_scanThread->wait();
        delete m_scanThread;
    }
    for (QThread *thread : m_finishing) {
        thread->wait();
        delete thread;
    }
}

void KennelWindow::buildControls()
{
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel("Folder:", this));
    txtKennelFolder = new QLineEdit(this);
    txtKennelFolder->setObjectName("txtKennelFolder");
    txtKennelFolder->setReadOnly(true);
    top->addWidget(txtKennelFolder, 1);
    cmdKennelFolder = new QPushButton("Change &Folder...", this);
    cmdKennelFolder->setObjectName("cmdKennelFolder");
    top->addWidget(cmdKennelFolder);
    cmdExportCsv = new QPushButton("Export as &CSV...", this);
    cmdExportCsv->setObjectName("cmdExportCsv");
    top->addWidget(cmdExportCsv);

    // Left: the filter, the dogs and the problems.
    auto *left = new QWidget(this);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    txtKennelFilter = new QLineEdit(left);
    txtKennelFilter->setObjectName("txtKennelFilter");
    txtKennelFilter->setPlaceholderText("Filter: type part of a name, registration, breed, ...");
    txtKennelFilter->setClearButtonEnabled(true);
    leftLayout->addWidget(txtKennelFilter);
    m_model = new KennelTableModel(this);
    tblKennel = new QTableView(left);
    tblKennel->setObjectName("tblKennel");
    tblKennel->setModel(m_model);
    tblKennel->setSortingEnabled(true);
    tblKennel->sortByColumn(static_cast<int>(KennelColumn::Name), Qt::AscendingOrder);
    tblKennel->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblKennel->setSelectionMode(QAbstractItemView::SingleSelection);
    tblKennel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblKennel->verticalHeader()->hide();
    tblKennel->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tblKennel->horizontalHeader()->setStretchLastSection(true);
    tblKennel->setWordWrap(false);
    tblKennel->installEventFilter(this);
    leftLayout->addWidget(tblKennel, 3);
    auto *problemsLabel = new QLabel("Problems:", left);
    leftLayout->addWidget(problemsLabel);
    m_problems = new KennelProblemsModel(this);
    lstKennelProblems = new QListView(left);
    lstKennelProblems->setObjectName("lstKennelProblems");
    lstKennelProblems->setModel(m_problems);
    // Rows of one height are laid out at once, however many problems there are.
    lstKennelProblems->setUniformItemSizes(true);
    lstKennelProblems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    leftLayout->addWidget(lstKennelProblems, 1);
    auto *statusRow = new QHBoxLayout;
    lblKennelStatus = new QLabel(left);
    lblKennelStatus->setTextFormat(Qt::PlainText);
    lblKennelStatus->setObjectName("lblKennelStatus");
    statusRow->addWidget(lblKennelStatus, 1);
    pbKennelScan = new QProgressBar(left);
    pbKennelScan->setObjectName("pbKennelScan");
    pbKennelScan->setVisible(false);
    statusRow->addWidget(pbKennelScan, 1);
    leftLayout->addLayout(statusRow);

    // Right: the pedigree of the dog selected, then the test mating.
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *pedigreeBox = new QGroupBox("Pedigree", right);
    auto *pedigreeLayout = new QVBoxLayout(pedigreeBox);
    lblPedigreeDog = new ElidedLabel("Select a dog to see its pedigree.", pedigreeBox);
    lblPedigreeDog->setObjectName("lblPedigreeDog");
    pedigreeLayout->addWidget(lblPedigreeDog);
    m_pedigree = new PedigreeView(pedigreeBox);
    auto *scroll = new QScrollArea(pedigreeBox);
    scroll->setWidget(m_pedigree);
    scroll->setWidgetResizable(true);
    pedigreeLayout->addWidget(scroll, 1);
    auto *coiRow = new QHBoxLayout;
    lblCoi = new QLabel(pedigreeBox);
    lblCoi->setTextFormat(Qt::PlainText);
    lblCoi->setObjectName("lblCoi");
    coiRow->addWidget(lblCoi, 1);
    cmdPrintPedigree = new QPushButton("&Print...", pedigreeBox);
    cmdPrintPedigree->setObjectName("cmdPrintPedigree");
    coiRow->addWidget(cmdPrintPedigree);
    cmdSavePedigreeHtml = new QPushButton("Save as &HTML...", pedigreeBox);
    cmdSavePedigreeHtml->setObjectName("cmdSavePedigreeHtml");
    coiRow->addWidget(cmdSavePedigreeHtml);
    pedigreeLayout->addLayout(coiRow);
    lstCommonAncestors = new QListWidget(pedigreeBox);
    lstCommonAncestors->setObjectName("lstCommonAncestors");
    lstCommonAncestors->setMaximumHeight(52);
    pedigreeLayout->addWidget(lstCommonAncestors);
    rightLayout->addWidget(pedigreeBox, 1);

    auto *matingBox = new QGroupBox("Test Mating", right);
    auto *matingLayout = new QVBoxLayout(matingBox);
    auto *choices = new QHBoxLayout;
    choices->addWidget(new QLabel("Sire:", matingBox));
    txtMatingSire = new KennelDogPicker(matingBox);
    txtMatingSire->setObjectName("txtMatingSire");
    txtMatingSire->setPlaceholderText("Type to find a sire");
    choices->addWidget(txtMatingSire, 1);
    choices->addWidget(new QLabel("Dam:", matingBox));
    txtMatingDam = new KennelDogPicker(matingBox);
    txtMatingDam->setObjectName("txtMatingDam");
    txtMatingDam->setPlaceholderText("Type to find a dam");
    choices->addWidget(txtMatingDam, 1);
    matingLayout->addLayout(choices);
    lblMatingCoi = new QLabel(matingBox);
    lblMatingCoi->setTextFormat(Qt::PlainText);
    lblMatingCoi->setObjectName("lblMatingCoi");
    lblMatingCoi->setWordWrap(true);
    auto *matingResult = new QHBoxLayout;
    matingResult->addWidget(lblMatingCoi, 1);
    cmdWhelpLitter = new QPushButton("Whelp &Litter...", matingBox);
    cmdWhelpLitter->setObjectName("cmdWhelpLitter");
    matingResult->addWidget(cmdWhelpLitter, 0, Qt::AlignTop);
    matingLayout->addLayout(matingResult);
    lstMatingAncestors = new QListWidget(matingBox);
    lstMatingAncestors->setObjectName("lstMatingAncestors");
    lstMatingAncestors->setMaximumHeight(52);
    matingLayout->addWidget(lstMatingAncestors);
    rightLayout->addWidget(matingBox, 0);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    connect(cmdKennelFolder, &QPushButton::clicked, this, &KennelWindow::cmdKennelFolderClick);
    connect(cmdExportCsv, &QPushButton::clicked, this, &KennelWindow::cmdExportCsvClick);
    connect(cmdPrintPedigree, &QPushButton::clicked, this, &KennelWindow::cmdPrintPedigreeClick);
    connect(cmdSavePedigreeHtml, &QPushButton::clicked, this, &KennelWindow::cmdSavePedigreeHtmlClick);
    connect(cmdWhelpLitter, &QPushButton::clicked, this, &KennelWindow::cmdWhelpLitterClick);
    connect(txtKennelFilter, &QLineEdit::textChanged, this, &KennelWindow::filterChanged);
    connect(tblKennel->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &KennelWindow::showSelectedDog);
    connect(tblKennel, &QTableView::doubleClicked, this, &KennelWindow::openDogAt);
    connect(txtMatingSire, &KennelDogPicker::dogChosen, this, &KennelWindow::updateMating);
    connect(txtMatingDam, &KennelDogPicker::dogChosen, this, &KennelWindow::updateMating);
    showSelectedDog();
}

void KennelWindow::setFolder(const QString &folder)
{
    m_folder = folder;
    while (m_folder.size() > 1 && m_folder.endsWith('/'))
        m_folder.chop(1);
    txtKennelFolder->setText(m_folder);
    rescan();
}

void KennelWindow::rescan()
{
    if (m_scanThread && m_listShown->load()) {
        m_cancel->store(true);
        m_finishing.push_back(m_scanThread);
        m_scanThread = nullptr;
    }
    if (m_scanThread) {
        m_rescanWanted = true;
        return;
    }
    startScan();
}

void KennelWindow::startScan()
{
    m_rescanWanted = false;
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_listShown = std::make_shared<std::atomic<bool>>(false);
    auto lastPercent = std::make_shared<std::atomic<int>>(-1);
    KennelScanOptions options;
    options.cacheFolder = nativePath(m_cacheFolder);
    options.cancel = m_cancel.get();
    // Progress reaches the window at most once per percent, so a big folder does not flood it.
    options.progress = [this, lastPercent](std::size_t done, std::size_t total) {
        const int percent = total ? static_cast<int>(done * 100 / total) : 100;
        if (lastPercent->exchange(percent) == percent)
            return;
        QMetaObject::invokeMethod(
            this,
            [this, percent] {
                pbKennelScan->setValue(percent);
            },
            Qt::QueuedConnection);
    };
    pbKennelScan->setRange(0, 100);
    pbKennelScan->setValue(0);
    pbKennelScan->setVisible(true);
    // A folder name need not be UTF-8: the scan gets the folder's own bytes.
    const std::string folder = nativePath(m_folder);
    const QString folderName = m_folder;
    const auto cancel = m_cancel;
    const auto listShown = m_listShown;
    const std::string cacheFolder = options.cacheFolder;
    // The list is shown once the names and the column it is sorted by have their sort keys.
    std::vector<KennelColumn> firstKeys{KennelColumn::Name};
    const int sortColumn = tblKennel->horizontalHeader()->sortIndicatorSection();
    if (sortColumn > 0 && sortColumn < static_cast<int>(KennelColumn::Count))
        firstKeys.push_back(static_cast<KennelColumn>(sortColumn));
    m_scanThread = QThread::create([this, folder, folderName, options, cancel, listShown, cacheFolder, firstKeys] {
        KennelScan scan = scanKennel(folder, options);
        if (cancel->load())
            return;
        auto snapshot = std::make_shared<KennelSnapshot>();
        snapshot->folder = folder;
        snapshot->folderReadable = scan.folderReadable;
        snapshot->filter.setDogs(scan.dogs, folder);
        snapshot->kennel = Kennel(std::move(scan.dogs), scan.unreadableFolders);
        snapshot->sortKeys = kennelSortKeys(snapshot->kennel, folder, firstKeys);
        const KennelSortKey &names = snapshot->sortKeys[static_cast<std::size_t>(KennelColumn::Name)];
        snapshot->sires = matingChoiceOrder(snapshot->kennel, "F", names);
        snapshot->dams = matingChoiceOrder(snapshot->kennel, "M", names);
        snapshot->foldedLabels = foldedDogLabels(snapshot->kennel);
        if (snapshot->folderReadable) {
            // Finding the sub-folders reads every entry of a folder of many records: it is done here.
            snapshot->watchedFolders << folderName;
            QDirIterator folders(folderName, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            while (folders.hasNext())
                snapshot->watchedFolders << folders.next();
        }
        std::shared_ptr<const KennelSnapshot> done = std::move(snapshot);
        QMetaObject::invokeMethod(this, [this, done] { takeScan(done); }, Qt::QueuedConnection);
        listShown->store(true);
        // Every dog's figures come once the list is shown (from the cache beside the scan's when the
        // links are those they were computed from, else computed here), with the other sort keys.
        std::shared_ptr<const KennelLaterColumns> later = kennelLaterColumns(
            *done, coiOfEveryDogCached(done->kennel, kDefaultCoiGenerations, cacheFolder, folder),
            kDefaultCoiGenerations);
        if (cancel->load())
            return;
        QMetaObject::invokeMethod(
            this, [this, done, later] { takeLaterColumns(done, later); }, Qt::QueuedConnection);
    });
    connect(m_scanThread, &QThread::finished, this, [this, thread = m_scanThread] {
        thread->deleteLater();
        const auto finishing = std::find(m_finishing.begin(), m_finishing.end(), thread);
        if (finishing != m_finishing.end()) {
            m_finishing.erase(finishing);
            return;
        }
        if (m_scanThread == thread)
            m_scanThread = nullptr;
        if (m_rescanWanted)
            startScan();
    });
    m_scanThread->start();
}

void KennelWindow::takeScan(std::shared_ptr<const KennelSnapshot> snapshot)
{
    // The dog selected stays selected when it is still there.
    const int previous = selectedDog();
    const std::string previousFile = previous >= 0 && m_snapshot ? m_snapshot->kennel.dog(previous).file : std::string();

    std::shared_ptr<const KennelSnapshot> replaced = std::move(m_snapshot);
    m_snapshot = std::move(snapshot);
    m_model->setSnapshot(m_snapshot);
    pbKennelScan->setVisible(false);

    const Kennel &kennel = m_snapshot->kennel;
    m_problems->setSnapshot(m_snapshot);
    if (!m_snapshot->folderReadable)
        lblKennelStatus->setText("The folder cannot be read.");
    else
        lblKennelStatus->setText(QString::number(kennel.size()) + (kennel.size() == 1 ? " dog" : " dogs"));
    fillMatingChoices();
    if (!previousFile.empty()) {
        const int row = m_model->rowOfDog(kennel.findByFile(previousFile));
        if (row >= 0)
            tblKennel->setCurrentIndex(m_model->index(row, 0));
    }
    showSelectedDog();
    watchFolder();
    releaseOffWindowThread(std::move(replaced));
    emit scanFinished();
}

// The snapshot of a big kennel takes a while to free; once the window no longer shows it, it is let
// go on a thread of its own.
void KennelWindow::releaseOffWindowThread(std::shared_ptr<const KennelSnapshot> replaced)
{
    if (!replaced)
        return;
    if (m_releaseThread) {
        m_releaseThread->wait();
        delete m_releaseThread;
    }
    m_releaseThread = QThread::create([replaced = std::move(replaced)]() mutable { replaced.reset(); });
    m_releaseThread->start();
}

void KennelWindow::watchFolder()
{
    const QStringList watched = m_watcher->directories() + m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    if (!m_snapshot || !m_snapshot->folderReadable)
        return;
    QStringList paths = m_snapshot->watchedFolders;
    const auto &dogs = m_snapshot->kennel.dogs();
    if (static_cast<int>(dogs.size()) <= kMostFilesWatched)
        for (const KennelDog &dog : dogs)
            paths << pathFromNative(dog.file);
    m_watcher->addPaths(paths);
}

// A burst of changes (a save writes, renames and removes) gives one scan, a moment after the last;
// while the window is hidden the scan waits until it is shown again.
void KennelWindow::folderChanged()
{
    if (!isVisible()) {
        m_changedWhileHidden = true;
        return;
    }
    m_rescanTimer->start();
}

void KennelWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_changedWhileHidden) {
        m_changedWhileHidden = false;
        rescan();
    }
}

void KennelWindow::takeLaterColumns(const std::shared_ptr<const KennelSnapshot> &of,
                                    std::shared_ptr<const KennelLaterColumns> later)
{
    m_model->setLaterColumns(of.get(), std::move(later));
}

// The dog selected stays selected while the filter shows it.
void KennelWindow::filterChanged(const QString &text)
{
    const int dog = selectedDog();
    const int column = std::max(0, tblKennel->currentIndex().column());
    m_model->setFilterText(text);
    const int row = m_model->rowOfDog(dog);
    if (row >= 0)
        tblKennel->setCurrentIndex(m_model->index(row, column));
    else
        showSelectedDog();
}

int KennelWindow::selectedDog() const
{
    const QModelIndex current = tblKennel->currentIndex();
    if (!current.isValid() || !m_snapshot)
        return kNoDog;
    return m_model->dogAt(current.row());
}

void KennelWindow::showSelectedDog()
{
    const int dog = selectedDog();
    if (dog != kNoDog && dog == m_shownDog && m_snapshot.get() == m_shownOf)
        return;
    m_shownDog = dog;
    m_shownOf = m_snapshot.get();
    const bool shown = dog != kNoDog && m_snapshot->kennel.dog(dog).readable();
    cmdPrintPedigree->setEnabled(shown);
    cmdSavePedigreeHtml->setEnabled(shown);
    lstCommonAncestors->clear();
    if (!shown) {
        m_pedigree->clear();
        static_cast<ElidedLabel *>(lblPedigreeDog)->setFullText("Select a dog to see its pedigree.");
        lblCoi->clear();
        return;
    }
    const Kennel &kennel = m_snapshot->kennel;
    const Inbreeding inbreeding = inbreedingOf(kennel, dog, kDefaultCoiGenerations);
    std::set<int> common;
    for (const CommonAncestor &a : inbreeding.commonAncestors)
        if (a.dog != kNoDog)
            common.insert(a.dog);
    m_pedigree->setPedigree(pedigreeOf(kennel, dog, kDefaultPedigreeGenerations), kDefaultPedigreeGenerations,
                            std::move(common));
    static_cast<ElidedLabel *>(lblPedigreeDog)->setFullText(kennelDogLabel(kennel.dog(dog)));
    lblCoi->setText(coiText("COI", inbreeding));
    fillAncestors(lstCommonAncestors, kennel, inbreeding);
}

// Sires are the males, dams the females; a dog whose sex is neither is offered as both. The dogs
// chosen stay chosen when they are still there.
void KennelWindow::fillMatingChoices()
{
    txtMatingSire->setDogs(m_snapshot, &m_snapshot->sires);
    txtMatingDam->setDogs(m_snapshot, &m_snapshot->dams);
    updateMating();
}

void KennelWindow::updateMating()
{
    lstMatingAncestors->clear();
    const int sire = txtMatingSire->chosenDog();
    const int dam = txtMatingDam->chosenDog();
    if (!m_snapshot || sire == kNoDog || dam == kNoDog) {
        lblMatingCoi->setText("Choose a sire and a dam to see the COI of their litter.");
        return;
    }
    const Kennel &kennel = m_snapshot->kennel;
    const std::string refusal = matingRefusal(kennel, sire, dam);
    if (!refusal.empty()) {
        lblMatingCoi->setText(QString::fromStdString(refusal));
        return;
    }
    const Inbreeding litter = testMating(kennel, sire, dam, kDefaultCoiGenerations);
    lblMatingCoi->setText(coiText("COI of the litter", litter));
    fillAncestors(lstMatingAncestors, kennel, litter);
}

bool KennelWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tblKennel && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openDogAt(tblKennel->currentIndex());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KennelWindow::openDogAt(const QModelIndex &index)
{
    if (!index.isValid() || !m_snapshot || !m_openDog)
        return;
    const int dog = m_model->dogAt(index.row());
    if (dog == kNoDog)
        return;
    // The record's own bytes go to the main window, also when its name is not UTF-8.
    m_openDog(pathFromNative(m_snapshot->kennel.dog(dog).file));
}

void KennelWindow::cmdKennelFolderClick()
{
    FolderDialogRequest request;
    request.title = "Choose the Kennel Folder - Velmaro";
    request.statusText = "Choose the folder that holds your dog records:";
    request.initialFolder = m_folder;
    if (const std::optional<QString> chosen = m_dialogs.chooseFolder(request))
        setFolder(*chosen);
}

void KennelWindow::reportSaveFailure(const QString &what, const std::string &detail)
{
    MessageRequest request;
    request.text = what + " could not be saved: " + QString::fromStdString(detail);
    request.caption = "Error: Cannot save file.";
    request.icon = MessageIcon::Error;
    m_dialogs.message(request);
}

void KennelWindow::saveAs(const SaveAsRequest &what, const std::string &content)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.title = what.title;
    request.filter = what.filter;
    request.defaultExtension = what.extension;
    request.initialFolder = m_folder;
    request.proposedName = what.proposedName;
    request.confirmOverwrite = true;
    const std::optional<QString> chosen = m_dialogs.chooseFile(request);
    if (!chosen)
        return;
    // Written off the window's thread: a save of the folder that is running first is waited for as
    // long as the user lets it.
    const std::string target = nativePath(*chosen);
    const SaveResult saved = saveOffWindowThread(
        this, what.title, pathFromNative(fileNamePart(target)),
        [target, content](const std::function<bool()> &cancelled) {
            AtomicWriteOptions options;
            options.lockWaitMilliseconds = -1;
            options.cancelled = cancelled;
            return replaceFileAtomically(target, content, options);
        });
    if (saved.outcome == SaveOutcome::Cancelled)
        return;
    if (!saved.ok())
        reportSaveFailure(what.failureSubject, saved.detail);
}

void KennelWindow::cmdExportCsvClick()
{
    if (!m_snapshot)
        return;
    saveAs({"Exporting Kennel - Velmaro", "CSV Files (*.csv)|*.csv", ".csv", "kennel.csv", "The kennel list"},
           kennelCsv(m_snapshot->kennel.dogs(), m_snapshot->folder));
}

QString KennelWindow::pedigreeHtmlOfSelected() const
{
    const int dog = selectedDog();
    if (dog == kNoDog || !m_pedigree->tree())
        return {};
    const Kennel &kennel = m_snapshot->kennel;
    const Inbreeding inbreeding = inbreedingOf(kennel, dog, kDefaultCoiGenerations);
    return QString::fromStdString(pedigreeHtml(
        {&kennel, dog, m_pedigree->tree(), m_pedigree->generations(), &inbreeding, kDefaultCoiGenerations}));
}

void KennelWindow::cmdPrintPedigreeClick()
{
    const QString html = pedigreeHtmlOfSelected();
    if (!html.isEmpty() && m_print)
        m_print(html);
}

void KennelWindow::cmdSavePedigreeHtmlClick()
{
    const QString html = pedigreeHtmlOfSelected();
    if (html.isEmpty())
        return;
    saveAs({"Saving Pedigree - Velmaro", "Web Page Files (*.html)|*.html", ".html", "pedigree.html",
            "The pedigree page"},
           html.toStdString());
}

// The litter of the sire and dam of the test mating, written into the kennel folder; the list
// takes the pups in at once.
void KennelWindow::cmdWhelpLitterClick()
{
    const int sire = txtMatingSire->chosenDog();
    const int dam = txtMatingDam->chosenDog();
    if (!m_snapshot || sire == kNoDog || dam == kNoDog)
        return;
    LitterDialog dialog(m_snapshot, sire, dam, m_dialogs, m_damRecord, this);
    dialog.exec();
    if (dialog.wroteFiles())
        rescan();
}

} // namespace velmaro
