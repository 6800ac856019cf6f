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

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDirIterator>
#include <QFileSystemWatcher>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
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
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <set>

namespace velmaro {

namespace {

// Files watched one by one only up to this many, to stay within the system's watch limits; beyond
// it the folders are watched, which catches every save the program makes (a save replaces the file).
constexpr int kMostFilesWatched = 2000;
constexpr int kRescanDelayMs = 300;
// The lists of common ancestors and offspring show about three rows and scroll beyond that.
constexpr int kFamilyListHeight = 60;
// How many dogs Back can go back through.
constexpr std::size_t kMostVisits = 500;
// The window's own size when nothing is kept and the screen leaves room for it.
constexpr QSize kDefaultSize(1240, 860);
// Below this the list and the pedigree would be too small to use; the smallest screens are larger.
constexpr QSize kLeastSize(640, 480);
constexpr int kMostColumnWidth = 2000;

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
    setMinimumSize(kLeastSize.expandedTo(minimumSizeHint()));
    m_watcher = new QFileSystemWatcher(this);
    m_rescanTimer = new QTimer(this);
    m_rescanTimer->setSingleShot(true);
    m_rescanTimer->setInterval(kRescanDelayMs);
    connect(m_rescanTimer, &QTimer::timeout, this, &KennelWindow::rescan);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &KennelWindow::folderChanged);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &KennelWindow::folderChanged);
    setFolder(folder);
}

KennelWindow::~KennelWindow()
{
    // The program ends with the window open: its layout is kept as on a close.
    if (isVisible())
        saveLayout();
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
    // Every label leads to its box by its underlined letter; no two letters of the window are the same.
    auto *top = new QHBoxLayout;
    auto *folderLabel = new QLabel("Fo&lder:", this);
    folderLabel->setObjectName("lblKennelFolder");
    top->addWidget(folderLabel);
    txtKennelFolder = new QLineEdit(this);
    txtKennelFolder->setObjectName("txtKennelFolder");
    txtKennelFolder->setReadOnly(true);
    folderLabel->setBuddy(txtKennelFolder);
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
    auto *filterRow = new QHBoxLayout;
    auto *filterLabel = new QLabel("F&ilter:", left);
    filterLabel->setObjectName("lblKennelFilter");
    filterRow->addWidget(filterLabel);
    txtKennelFilter = new QLineEdit(left);
    txtKennelFilter->setObjectName("txtKennelFilter");
    txtKennelFilter->setPlaceholderText("Type part of a name, registration, breed, ...");
    txtKennelFilter->setClearButtonEnabled(true);
    filterLabel->setBuddy(txtKennelFilter);
    filterRow->addWidget(txtKennelFilter, 1);
    leftLayout->addLayout(filterRow);
    m_model = new KennelTableModel(this);
    splKennelList = new QSplitter(Qt::Vertical, left);
    splKennelList->setObjectName("splKennelList");
    splKennelList->setChildrenCollapsible(false);
    tblKennel = new QTableView(splKennelList);
    tblKennel->setObjectName("tblKennel");
    tblKennel->setModel(m_model);
    tblKennel->setSortingEnabled(true);
    tblKennel->sortByColumn(static_cast<int>(KennelColumn::Name), Qt::AscendingOrder);
    tblKennel->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblKennel->setSelectionMode(QAbstractItemView::SingleSelection);
    tblKennel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves on to the next control, as everywhere else; the arrow keys move through the list.
    tblKennel->setTabKeyNavigation(false);
    tblKennel->verticalHeader()->hide();
    tblKennel->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tblKennel->horizontalHeader()->setStretchLastSection(true);
    tblKennel->setWordWrap(false);
    tblKennel->installEventFilter(this);
    auto *problemsPane = new QWidget(splKennelList);
    auto *problemsLayout = new QVBoxLayout(problemsPane);
    problemsLayout->setContentsMargins(0, 0, 0, 0);
    auto *problemsLabel = new QLabel("Pro&blems:", problemsPane);
    problemsLabel->setObjectName("lblKennelProblems");
    problemsLayout->addWidget(problemsLabel);
    m_problems = new KennelProblemsModel(this);
    lstKennelProblems = new QListView(problemsPane);
    lstKennelProblems->setObjectName("lstKennelProblems");
    lstKennelProblems->setModel(m_problems);
    // Rows of one height are laid out at once, however many problems there are.
    lstKennelProblems->setUniformItemSizes(true);
    lstKennelProblems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    problemsLabel->setBuddy(lstKennelProblems);
    problemsLayout->addWidget(lstKennelProblems, 1);
    splKennelList->addWidget(tblKennel);
    splKennelList->addWidget(problemsPane);
    splKennelList->setStretchFactor(0, 3);
    splKennelList->setStretchFactor(1, 1);
    leftLayout->addWidget(splKennelList, 1);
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

    // Right: the pedigree of the dog selected with its offspring, then the test mating.
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto *pedigreeBox = new QGroupBox("Pedi&gree", right);
    pedigreeBox->setObjectName("grpPedigree");
    auto *pedigreeLayout = new QVBoxLayout(pedigreeBox);
    auto *headingRow = new QHBoxLayout;
    cmdKennelBack = new QToolButton(pedigreeBox);
    cmdKennelBack->setObjectName("cmdKennelBack");
    cmdKennelBack->setArrowType(Qt::LeftArrow);
    cmdKennelBack->setToolTip("Back to the dog shown before (Alt+Left)");
    cmdKennelBack->setAccessibleName("Back");
    cmdKennelBack->setFocusPolicy(Qt::NoFocus); // Alt+Left is the key
    headingRow->addWidget(cmdKennelBack);
    cmdKennelForward = new QToolButton(pedigreeBox);
    cmdKennelForward->setObjectName("cmdKennelForward");
    cmdKennelForward->setArrowType(Qt::RightArrow);
    cmdKennelForward->setToolTip("Forward to the dog shown after (Alt+Right)");
    cmdKennelForward->setAccessibleName("Forward");
    cmdKennelForward->setFocusPolicy(Qt::NoFocus);
    headingRow->addWidget(cmdKennelForward);
    lblPedigreeDog = new ElidedLabel("Select a dog to see its pedigree.", pedigreeBox);
    lblPedigreeDog->setObjectName("lblPedigreeDog");
    headingRow->addWidget(lblPedigreeDog, 1);
    pedigreeLayout->addLayout(headingRow);
    m_pedigree = new PedigreeView(pedigreeBox);
    m_pedigree->setToolTip("Click a dog, or press Enter on it, to select it");
    auto *scroll = new QScrollArea(pedigreeBox);
    scroll->setWidget(m_pedigree);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // the keys go to the boxes themselves
    pedigreeLayout->addWidget(scroll, 1);
    // The COI line wraps rather than widening the window.
    lblCoi = new QLabel(pedigreeBox);
    lblCoi->setTextFormat(Qt::PlainText);
    lblCoi->setObjectName("lblCoi");
    lblCoi->setWordWrap(true);
    pedigreeLayout->addWidget(lblCoi);
    auto *pedigreeButtons = new QHBoxLayout;
    pedigreeButtons->addStretch(1);
    cmdPrintPedigree = new QPushButton("&Print...", pedigreeBox);
    cmdPrintPedigree->setObjectName("cmdPrintPedigree");
    pedigreeButtons->addWidget(cmdPrintPedigree);
    cmdSavePedigreeHtml = new QPushButton("Save as &HTML...", pedigreeBox);
    cmdSavePedigreeHtml->setObjectName("cmdSavePedigreeHtml");
    pedigreeButtons->addWidget(cmdSavePedigreeHtml);
    pedigreeLayout->addLayout(pedigreeButtons);
    auto *family = new QGridLayout;
    auto *ancestorsLabel = new QLabel("Common &ancestors:", pedigreeBox);
    ancestorsLabel->setObjectName("lblCommonAncestors");
    family->addWidget(ancestorsLabel, 0, 0);
    lstCommonAncestors = new QListWidget(pedigreeBox);
    lstCommonAncestors->setObjectName("lstCommonAncestors");
    lstCommonAncestors->setMaximumHeight(kFamilyListHeight);
    ancestorsLabel->setBuddy(lstCommonAncestors);
    family->addWidget(lstCommonAncestors, 1, 0);
    auto *offspringLabel = new QLabel("&Offspring:", pedigreeBox);
    offspringLabel->setObjectName("lblOffspring");
    family->addWidget(offspringLabel, 0, 1);
    lstOffspring = new QListWidget(pedigreeBox);
    lstOffspring->setObjectName("lstOffspring");
    lstOffspring->setMaximumHeight(kFamilyListHeight);
    lstOffspring->setToolTip("Click an offspring, or press Enter on it, to select it");
    offspringLabel->setBuddy(lstOffspring);
    family->addWidget(lstOffspring, 1, 1);
    pedigreeLayout->addLayout(family);
    rightLayout->addWidget(pedigreeBox, 1);

    auto *matingBox = new QGroupBox("Test Mating", right);
    matingBox->setObjectName("grpTestMating");
    auto *matingLayout = new QVBoxLayout(matingBox);
    auto *choices = new QHBoxLayout;
    auto *sireLabel = new QLabel("&Sire:", matingBox);
    sireLabel->setObjectName("lblMatingSire");
    choices->addWidget(sireLabel);
    txtMatingSire = new KennelDogPicker(matingBox);
    txtMatingSire->setObjectName("txtMatingSire");
    txtMatingSire->setPlaceholderText("Type to find a sire");
    sireLabel->setBuddy(txtMatingSire);
    choices->addWidget(txtMatingSire, 1);
    auto *damLabel = new QLabel("&Dam:", matingBox);
    damLabel->setObjectName("lblMatingDam");
    choices->addWidget(damLabel);
    txtMatingDam = new KennelDogPicker(matingBox);
    txtMatingDam->setObjectName("txtMatingDam");
    txtMatingDam->setPlaceholderText("Type to find a dam");
    damLabel->setBuddy(txtMatingDam);
    choices->addWidget(txtMatingDam, 1);
    matingLayout->addLayout(choices);
    lblMatingCoi = new QLabel(matingBox);
    lblMatingCoi->setTextFormat(Qt::PlainText);
    lblMatingCoi->setObjectName("lblMatingCoi");
    lblMatingCoi->setWordWrap(true);
    auto *matingResult = new QHBoxLayout;
    matingResult->addWidget(lblMatingCoi, 1);
    cmdWhelpLitter = new QPushButton("&Whelp Litter...", matingBox);
    cmdWhelpLitter->setObjectName("cmdWhelpLitter");
    matingResult->addWidget(cmdWhelpLitter, 0, Qt::AlignTop);
    matingLayout->addLayout(matingResult);
    lstMatingAncestors = new QListWidget(matingBox);
    lstMatingAncestors->setObjectName("lstMatingAncestors");
    lstMatingAncestors->setMaximumHeight(kFamilyListHeight);
    matingLayout->addWidget(lstMatingAncestors);
    rightLayout->addWidget(matingBox, 0);

    splKennel = new QSplitter(Qt::Horizontal, this);
    splKennel->setObjectName("splKennel");
    splKennel->setChildrenCollapsible(false);
    splKennel->addWidget(left);
    splKennel->addWidget(right);
    splKennel->setStretchFactor(0, 1);
    splKennel->setStretchFactor(1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splKennel, 1);

    // Tab goes down the list side, then down the pedigree side to the test mating.
    const std::vector<QWidget *> tabOrder = {
        txtKennelFolder,     cmdKennelFolder,    cmdExportCsv, txtKennelFilter, tblKennel,
        lstKennelProblems,   m_pedigree,         cmdPrintPedigree,
        cmdSavePedigreeHtml, lstCommonAncestors, lstOffspring, txtMatingSire,   txtMatingDam,
        cmdWhelpLitter,      lstMatingAncestors,
    };
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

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
    connect(m_pedigree, &PedigreeView::dogChosen, this, &KennelWindow::chooseDog);
    connect(lstOffspring, &QListWidget::itemClicked, this, &KennelWindow::offspringChosen);
    connect(lstOffspring, &QListWidget::itemActivated, this, &KennelWindow::offspringChosen);
    connect(cmdKennelBack, &QToolButton::clicked, this, &KennelWindow::goBack);
    connect(cmdKennelForward, &QToolButton::clicked, this, &KennelWindow::goForward);
    addShortcuts();
    showSelectedDog();
}

void KennelWindow::addShortcuts()
{
    const auto add = [this](const char *name, const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    add("actKennelFind", {QKeySequence("Ctrl+F")}, [this] {
        txtKennelFilter->setFocus(Qt::ShortcutFocusReason);
        txtKennelFilter->selectAll(); // typing replaces the filter, as in a browser's find
    });
    // Escape closes the window as it closes a dialog: only when no box (an open list of dogs) took it.
    add("actKennelClose", {QKeySequence("Ctrl+W")}, [this] { close(); });
    add("actKennelHelp", {QKeySequence(Qt::Key_F1)}, [this] { showHelp(); });
    add("actKennelBack", {QKeySequence("Alt+Left")}, [this] { goBack(); });
    add("actKennelForward", {QKeySequence("Alt+Right")}, [this] { goForward(); });
}

void KennelWindow::showHelp()
{
    if (m_help)
        m_help();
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
        prepareDogChoices(*snapshot, firstKeys);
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
    // Opened (not merely restored from an icon), the window is ready for typing a filter.
    if (!event->spontaneous()) {
        txtKennelFilter->setFocus(Qt::ActiveWindowFocusReason);
        QTimer::singleShot(0, this, &KennelWindow::keepOnScreen);
    }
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
    fillOffspring(shown ? dog : kNoDog);
    if (shown)
        rememberVisit(dog);
    updateHistoryButtons();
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
    request.parent = this;
    const std::optional<QString> chosen = m_dialogs.chooseFolder(request);
    takeFocusBack();
    if (!chosen)
        return;
    setFolder(*chosen);
    // The next run opens on it too, also when this one does not end with the window closed.
    m_layout.folder = nativePath(m_folder);
    m_layout.folderDefault = m_defaultFolder ? nativePath(m_defaultFolder()) : std::string();
    if (isVisible())
        saveLayout();
}

// A dialog closed, the window it belongs to is the active one again, with the focus where it was
// (not every window system hands it back to the dialog's owner by itself).
void KennelWindow::takeFocusBack()
{
    if (isVisible() && !isActiveWindow())
        activateWindow();
}

void KennelWindow::reportSaveFailure(const QString &what, const std::string &detail)
{
    MessageRequest request;
    request.text = what + " could not be saved: " + QString::fromStdString(detail);
    request.caption = "Error: Cannot save file.";
    request.icon = MessageIcon::Error;
    request.parent = this;
    m_dialogs.message(request);
    takeFocusBack();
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
    request.parent = this;
    const std::optional<QString> chosen = m_dialogs.chooseFile(request);
    takeFocusBack();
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
    // The list's own figures; before they are there, the same figures computed now.
    const KennelLaterColumns *later = m_model->snapshot() == m_snapshot.get() ? m_model->laterColumns() : nullptr;
    std::vector<DogCoi> computed;
    if (!later)
        computed = coiOfEveryDog(m_snapshot->kennel, kDefaultCoiGenerations);
    saveAs({"Exporting Kennel - Velmaro", "CSV Files (*.csv)|*.csv", ".csv", "kennel.csv", "The kennel list"},
           kennelCsv(m_snapshot->kennel.dogs(), m_snapshot->folder, later ? &later->figures : &computed));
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
    if (!html.isEmpty() && m_print) {
        m_print(html);
        takeFocusBack();
    }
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

// ---------------------------------------------------------------- moving through the family

// The dog's offspring by their names, each with its other parent.
void KennelWindow::fillOffspring(int dog)
{
    lstOffspring->clear();
    if (dog == kNoDog)
        return;
    const Kennel &kennel = m_snapshot->kennel;
    struct Row {
        QString text;
        int dog;
    };
    std::vector<Row> rows;
    for (int child = 0; child < kennel.size(); ++child) {
        const bool bySire = kennel.sire(child) == dog;
        if (!bySire && kennel.dam(child) != dog)
            continue;
        const int other = bySire ? kennel.dam(child) : kennel.sire(child);
        const DogRecord &record = kennel.dog(child).record;
        QString otherText;
        if (other != kNoDog) {
            otherText = kennelDogLabel(kennel.dog(other));
        } else {
            const std::string &name = bySire ? record.DamName : record.SireName;
            const std::string &registration = bySire ? record.DamRegistration : record.SireRegistration;
            otherText = QString::fromStdString(name);
            if (!registration.empty())
                otherText += (otherText.isEmpty() ? "" : " ") + ("(" + QString::fromStdString(registration) + ")");
            if (otherText.trimmed().isEmpty())
                otherText = "unknown";
        }
        rows.push_back({kennelDogLabel(kennel.dog(child)) + (bySire ? ", dam: " : ", sire: ") + otherText, child});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row &a, const Row &b) { return QString::localeAwareCompare(a.text, b.text) < 0; });
    for (const Row &row : rows) {
        auto *item = new QListWidgetItem(row.text, lstOffspring);
        item->setData(Qt::UserRole, row.dog);
        item->setToolTip(plainToolTip(row.text));
    }
}

void KennelWindow::offspringChosen(QListWidgetItem *item)
{
    if (item)
        chooseDog(item->data(Qt::UserRole).toInt());
}

void KennelWindow::chooseDog(int dog)
{
    if (!m_snapshot || dog < 0 || dog >= m_snapshot->kennel.size() || dog == selectedDog())
        return;
    int row = m_model->rowOfDog(dog);
    if (row < 0) {
        // The filter hides the dog: it is cleared, so the dog shows among all the others.
        const QSignalBlocker quiet(txtKennelFilter);
        txtKennelFilter->clear();
        m_model->setFilterText(QString());
        row = m_model->rowOfDog(dog);
    }
    if (row < 0)
        return;
    const QModelIndex shown = m_model->index(row, std::max(0, tblKennel->currentIndex().column()));
    tblKennel->setCurrentIndex(shown);
    tblKennel->scrollTo(shown);
}

// A visit after going back drops the dogs ahead, as a browser does.
void KennelWindow::rememberVisit(int dog)
{
    if (m_steppingThroughHistory)
        return;
    const std::string &file = m_snapshot->kennel.dog(dog).file;
    if (m_historyAt >= 0 && m_history[static_cast<std::size_t>(m_historyAt)] == file)
        return;
    m_history.resize(static_cast<std::size_t>(m_historyAt + 1));
    m_history.push_back(file);
    if (m_history.size() > kMostVisits)
        m_history.erase(m_history.begin());
    m_historyAt = static_cast<int>(m_history.size()) - 1;
}

void KennelWindow::goBack() { stepThroughHistory(-1); }

void KennelWindow::goForward() { stepThroughHistory(1); }

// Dogs whose files are gone since the visit are passed over.
void KennelWindow::stepThroughHistory(int step)
{
    if (!m_snapshot)
        return;
    for (int at = m_historyAt + step; at >= 0 && at < static_cast<int>(m_history.size()); at += step) {
        const int dog = m_snapshot->kennel.findByFile(m_history[static_cast<std::size_t>(at)]);
        if (dog == kNoDog)
            continue;
        m_historyAt = at;
        m_steppingThroughHistory = true;
        chooseDog(dog);
        m_steppingThroughHistory = false;
        updateHistoryButtons();
        return;
    }
}

void KennelWindow::updateHistoryButtons()
{
    cmdKennelBack->setEnabled(m_historyAt > 0);
    cmdKennelForward->setEnabled(m_historyAt + 1 < static_cast<int>(m_history.size()));
}

// ---------------------------------------------------------------- place, size and layout

void KennelWindow::setLayoutFile(const std::string &path)
{
    m_layoutFile = path;
    m_layout = path.empty() ? WindowLayout() : loadWindowLayout(path);
}

QString KennelWindow::keptFolder(const std::string &layoutFile, const QString &defaultFolder)
{
    const WindowLayout layout = loadWindowLayout(layoutFile);
    if (layout.folder.empty() || layout.folderDefault != nativePath(defaultFolder))
        return QString();
    return folderExists(layout.folder) ? pathFromNative(layout.folder) : QString();
}

void KennelWindow::setVisible(bool visible)
{
    if (visible && !m_placed && !isVisible()) {
        m_placed = true;
        restoreLayout();
        placeOnScreen();
    }
    QWidget::setVisible(visible);
}

namespace {

// The window's decoration, or a fair guess at it before the window system has drawn one.
QMargins frameMarginsOf(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QMargins(4, title + 4, 4, 4);
}

// The least move that brings the frame inside the area (its top left first, when it cannot fit).
QPoint insideArea(const QRect &frame, const QRect &area)
{
    QPoint topLeft = frame.topLeft();
    topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() + 1 - frame.width())));
    topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() + 1 - frame.height())));
    return topLeft;
}

} // namespace

void KennelWindow::placeOnScreen()
{
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen *opening = owner && owner->isVisible() ? owner->screen() : screen();
    if (!opening)
        opening = QGuiApplication::primaryScreen();
    if (!opening)
        return;
    // The kept place counts when it still lies on a screen; its size counts on any.
    QSize size = testAttribute(Qt::WA_Resized) ? this->size() : kDefaultSize;
    std::optional<QPoint> kept;
    if (m_layout.frame) {
        const WindowFrame &f = *m_layout.frame;
        size = QSize(f.width, f.height);
        if (QScreen *there = QGuiApplication::screenAt(QRect(f.x, f.y, f.width, f.height).center())) {
            opening = there;
            kept = QPoint(f.x, f.y);
        }
    }
    if (opening != screen())
        setScreen(opening);
    const QRect area = opening->availableGeometry();
    const QMargins margins = frameMarginsOf(this);
    const QSize room = area.size().shrunkBy(margins);
    size = size.boundedTo(room).expandedTo(minimumSize()).boundedTo(room);
    const QSize frameSize = size.grownBy(margins);
    QPoint topLeft;
    if (kept) {
        topLeft = *kept;
    } else {
        // Centred over the main window when it is on this screen, else on the screen.
        const QRect over = owner && owner->isVisible() && owner->screen() == opening ? owner->frameGeometry() : area;
        topLeft = over.center() - QPoint(frameSize.width() / 2, frameSize.height() / 2);
    }
    move(insideArea(QRect(topLeft, frameSize), area));
    resize(size);
    if (kept && m_layout.maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Once the window system has framed the window, a frame larger than the guess still ends on the screen.
void KennelWindow::keepOnScreen()
{
    if (!isVisible() || isMaximized() || isFullScreen())
        return;
    QScreen *current = screen();
    if (!current)
        return;
    const QRect area = current->availableGeometry();
    const QRect frame = frameGeometry();
    if (area.contains(frame))
        return;
    const QSize margins = frame.size() - size();
    const QSize fitted = size().boundedTo(area.size() - margins);
    if (fitted != size())
        resize(fitted);
    move(insideArea(QRect(frame.topLeft(), fitted + margins), area));
}

void KennelWindow::restoreLayout()
{
    const auto restoreSplitter = [this](QSplitter *splitter, const char *name) {
        const auto kept = m_layout.splitters.find(name);
        if (kept == m_layout.splitters.end() || static_cast<int>(kept->second.size()) != splitter->count())
            return;
        splitter->setSizes(QList<int>(kept->second.begin(), kept->second.end()));
    };
    restoreSplitter(splKennel, "main");
    restoreSplitter(splKennelList, "list");
    QHeaderView *header = tblKennel->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        const std::string heading = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        const auto kept = m_layout.columnWidths.find(heading);
        if (kept != m_layout.columnWidths.end())
            header->resizeSection(column, std::min(kept->second, kMostColumnWidth));
        else if (header->sectionSize(column) < header->sectionSizeHint(column))
            header->resizeSection(column, header->sectionSizeHint(column)); // its whole heading shows
    }
}

void KennelWindow::saveLayout()
{
    if (m_layoutFile.empty())
        return;
    WindowLayout layout = m_layout;
    const QRect normal = isMaximized() || isMinimized() || isFullScreen() ? normalGeometry() : geometry();
    // The frame's top left, as move() takes it, and the inner size, as resize() takes it.
    const QPoint frameOffset = geometry().topLeft() - frameGeometry().topLeft();
    const QPoint topLeft = isMaximized() || isMinimized() || isFullScreen() ? normal.topLeft() - frameOffset : pos();
    layout.frame = WindowFrame{topLeft.x(), topLeft.y(), normal.width(), normal.height()};
    layout.maximized = isMaximized();
    const auto sizes = [](const QSplitter *splitter) {
        const QList<int> list = splitter->sizes();
        return std::vector<int>(list.begin(), list.end());
    };
    layout.splitters["main"] = sizes(splKennel);
    layout.splitters["list"] = sizes(splKennelList);
    const QHeaderView *header = tblKennel->horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column) && header->sectionSize(column) > 0)
            layout.columnWidths[m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString()] =
                header->sectionSize(column);
    m_layout = layout;
    // A layout that cannot be written costs the next run only its place: nothing to ask the user.
    saveWindowLayout(m_layoutFile, layout);
}

void KennelWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void KennelWindow::closeEvent(QCloseEvent *event)
{
    saveLayout();
    QWidget::closeEvent(event);
}

} // namespace velmaro
