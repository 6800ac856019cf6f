// The main window's frame: menu, page control, status bar and the controls of the Main page, each
// in the place the window has always had it; the other pages are made here and wired to the window.
#include "window/TfrmMain.h"

#include "controls/Icons.h"
#include "controls/ReportList.h"
#include "controls/TBitBtnNew.h"
#include "convert/gui/TfrmConvert.h"
#include "window/NotesEdit.h"
#include "window/PageControls.h"
#include "window/PreferencesPage.h"
#include "window/RowPage.h"
#include "window/TfrmAbout.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

namespace velmaro {

namespace {

constexpr int kClientWidth = 772;
constexpr int kClientHeight = 418;
constexpr int kStatusBarHeight = 19;

QFont windowFont()
{
    return QFont("Tahoma", 8);
}

// A record named on the command line relative to the working folder stays that file, whatever
// the program later takes as its folder: Save proposes and writes exactly the file opened.
QStringList absolutePaths(const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments)
        paths.append(argument.isEmpty() ? argument : QDir::cleanPath(QDir::current().absoluteFilePath(argument)));
    return paths;
}

const RowPageDescription kBreedingPage = [] {
    RowPageDescription d;
    d.pageName = "tsBreeding";
    d.kind = "breeding";
    d.kindTitle = "Breeding";
    d.doubleClickCode = "DBL_LVWBREEDING";
    d.deleteCode = "DELETE_BREEDING_RECORDS";
    d.imageIndex = kImageBreedingRow;
    d.emptyMessage = "This dog currently does not have any breeding information listed.";
    d.panelName = "pnlBreeding";
    d.headingName = "lblBreedingInformation";
    d.modeLabelName = "lblAddOrEditBreeding";
    d.listPanelName = "pnlBreedingListView";
    d.listName = "lvwBreeding";
    d.entryName = "pnlBreedingEntry";
    d.addName = "cmdAddBreedingRecord";
    d.deleteName = "cmdDeleteBreedingRecord";
    d.cancelName = "cmdCancelBreedingEdit";
    d.columns = {"Bred", "With Whom", "Born", "Owned By", "Puppies"};
    d.labels = {"Bred:", "With Whom:", "Born:", "Owned By:", "Puppies:"};
    d.labelNames = {nullptr, nullptr, nullptr, "lblOwnedByOrLitterNumber", nullptr};
    d.boxNames = {"cboBred", "cboWithWhom", "cboLitterBornDate", "txtOwnedByOrLitterNumber", "txtPuppies"};
    d.pickListBox = 1;
    d.onlyWhenFilled = {true, false, true, false, false};
    return d;
}();

const RowPageDescription kMedicalPage = [] {
    RowPageDescription d;
    d.pageName = "tsMedical";
    d.kind = "medical";
    d.kindTitle = "Medical";
    d.doubleClickCode = "DBL_LVWMEDICAL";
    d.deleteCode = "DELETE_MEDICAL_RECORDS";
    d.imageIndex = kImageMedicalRow;
    d.emptyMessage = "This dog currently does not have any medical information listed.";
    d.panelName = "pnlMedical";
    d.headingName = "lblMedicalInformation";
    d.modeLabelName = "lblAddOrEditMedical";
    d.listPanelName = "pnlMedicalListView";
    d.listName = "lvwMedical";
    d.entryName = "pnlMedicalEntry";
    d.addName = "cmdAddMedicalRecord";
    d.deleteName = "cmdDeleteMedicalRecord";
    d.cancelName = "cmdCancelMedicalEdit";
    d.columns = {"DA2PL+P", "Rabies", "Deworming", "Genetic Screening", "Other"};
    d.labels = {"DA2PL+P:", "Rabies:", "Deworming:", "Genetic Screening:", "Other:"};
    d.boxNames = {"cboDA2PLPLUSP", "cboRabies", "cboDeworming", "txtGeneticScreening", "txtOther"};
    d.onlyWhenFilled = {true, true, true, false, false};
    return d;
}();

} // namespace

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder.endsWith('/') ? folder : folder + '/';
}

TfrmMain::TfrmMain(const QString &programFolder, const QStringList &arguments, std::function<QDateTime()> clock,
                   UserDialogs &dialogs, EnvironmentLookup environment, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_clock(std::move(clock)), m_opener(desktopShellOpener()),
      m_programFolder(programFolder), m_arguments(absolutePaths(arguments)),
      m_places(programPlaces(programFolder.toStdString(), environment)),
      m_dialogStartFolder(m_places.mode == RunMode::Installed ? documentsFolder() : programFolder)
{
    // Every message and dialog from here on belongs to this window.
    m_dialogs.setOwnerWindow(this);
    setObjectName("frmMain");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowContextHelpButtonHint);
    setFont(windowFont());

    auto *client = new QWidget(this);
    client->setObjectName("frmMainClient");
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    tcMain = new QTabWidget(client);
    tcMain->setObjectName("tcMain");
    tcMain->setGeometry(8, 8, 756, 385);
    tcMain->setIconSize(QSize(16, 16));
    // Each page is made inside the window, so its controls take the window's font and follow the
    // controls of the page before it in the focus chain.
    auto *mainPage = new QWidget(tcMain);
    mainPage->setObjectName("tsMain");
    tcMain->addTab(mainPage, imageListIcon(kImageNewRecord), "Main");
    buildMenu();
    buildStatusBar();
    buildMainPage(mainPage);
    m_breeding = new RowPage(kBreedingPage, m_dialogs, tcMain);
    tcMain->addTab(m_breeding, imageListIcon(kImageBreedingTab), "Breeding");
    m_medical = new RowPage(kMedicalPage, m_dialogs, tcMain);
    tcMain->addTab(m_medical, imageListIcon(kImageMedicalTab), "Medical");
    m_preferences = new PreferencesPage(m_dialogs, m_places, m_dialogStartFolder, tcMain);
    tcMain->addTab(m_preferences, imageListIcon(kImagePreferencesTab), "Preferences");
    connectPages();

    // The client area is fixed; the frame around it follows the menu bar's and the platform's size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // A converted record replaces the one shown without the unsaved-changes question: the user
    // asked for it in the converter.
    m_convert = new TfrmConvert(m_dialogStartFolder, m_dialogs, [this](const QString &path) { LoadRecordFile(path); }, this);

    FormCreate();
}

void TfrmMain::connectPages()
{
    // The notes box is the Main page's; its style is chosen through the Preferences page.
    m_preferences->setNotesBox(txtExtraNotes);
    connect(m_preferences, &PreferencesPage::notesBackgroundChosen, txtExtraNotes, &NotesEdit::setBackColor);
    connect(m_preferences, &PreferencesPage::notesStyleChosen, this, [this](const NotesStyle &style) {
        ++m_quietChanges;
        txtExtraNotes->setNotesStyle(style);
        --m_quietChanges;
    });
    connect(m_preferences, &PreferencesPage::comboListCommitted, this, &TfrmMain::comboListCommitted);

    for (RowPage *rows : {m_breeding, m_medical}) {
        rows->setListLook(*m_preferences);
        connect(m_preferences, &PreferencesPage::gridLinesApplied, rows->list(), &ReportList::setGridLines);
        connect(m_preferences, &PreferencesPage::rowSelectionApplied, rows->list(), &ReportList::setFullRowSelect);
        rows->setEditingElsewhere([this] { return editedRowPage() != nullptr; });
        connect(rows->list(), &QTreeWidget::itemSelectionChanged, this, &TfrmMain::ListViewChange);
        connect(rows, &RowPage::rowsEdited, this, [this] {
            UpdateRecordCounts();
            MarkRecordChanged();
        });
        connect(rows, &RowPage::editModeChanged, this, &TfrmMain::applyEditLock);
    }
    // Whatever changes the page (keys, the wheel over the tabs, a call), a row being edited keeps it.
    connect(tcMain, &QTabWidget::currentChanged, this, &TfrmMain::holdEditedPage);
}

TfrmMain::~TfrmMain()
{
    // The pages go after this part of the window: what they do while going away reaches it no more.
    const QObject *senders[] = {tcMain, m_breeding, m_medical, m_breeding->list(), m_medical->list(), m_preferences};
    for (const QObject *sender : senders)
        sender->disconnect(this);
}

void TfrmMain::setShellOpener(ShellOpener opener)
{
    m_opener = opener;
    if (m_about)
        m_about->setShellOpener(std::move(opener));
}

void TfrmMain::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName("mnuMain");
    mnuFile = bar->addMenu("&File");
    mnuFile->setObjectName("mnuFile");
    mnuHelp = bar->addMenu("&Help");
    mnuHelp->setObjectName("mnuHelp");

    const auto addItem = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                                int image, void (TfrmMain::*handler)()) {
        QAction *action = menu->addAction(imageListIcon(image), caption);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    const auto addSeparator = [](QMenu *menu, const char *name) {
        QAction *separator = menu->addSeparator();
        separator->setObjectName(name);
        return separator;
    };

    addItem(mnuFile, "mnuFileCreate", "&Create New Dog Record", QKeySequence("Ctrl+N"), kImageNewRecord,
            &TfrmMain::mnuFileCreateClick);
    addSeparator(mnuFile, "mnuFileSep1")->setVisible(false);
    addItem(mnuFile, "mnuFileOpenDogRecord", "&Open Dog Record [DG4]", QKeySequence("Ctrl+O"), kImageOpen,
            &TfrmMain::mnuFileOpenDogRecordClick);
    addItem(mnuFile, "mnuFileSaveDogRecord", "&Save Dog Record [DG4]", QKeySequence("Ctrl+S"), kImageSave,
            &TfrmMain::mnuFileSaveDogRecordClick);
    addSeparator(mnuFile, "mnuFileSep2");
    addItem(mnuFile, "mnuFileConvertV3DogRecord", "Convert Dog Record [&DG2]", QKeySequence("F3"), kImageConvert,
            &TfrmMain::mnuFileConvertV3DogRecordClick);
    addItem(mnuFile, "mnuFileKennel", "&Kennel...", QKeySequence("Ctrl+K"), kImageOpen, &TfrmMain::mnuFileKennelClick);
    addItem(mnuFile, "mnuFileSaveAsHTML", "Export As &HTML", QKeySequence("Ctrl+H"), kImageExportHtml,
            &TfrmMain::mnuFileSaveAsHTMLClick);
    addSeparator(mnuFile, "mnuFileSep3");
    addItem(mnuFile, "mnuFileExit", "E&xit", QKeySequence("Ctrl+Q"), kImageExit, &TfrmMain::mnuFileExitClick);

    addItem(mnuHelp, "mnuHelpShowHelp", "&Help", QKeySequence("F1"), kImageHelp, &TfrmMain::mnuHelpShowHelpClick);
    addItem(mnuHelp, "mnuHelpAbout", "&About...", QKeySequence("F9"), kImageAbout, &TfrmMain::mnuHelpAboutClick);
}

void TfrmMain::buildStatusBar()
{
    sbMain = new QStatusBar(this);
    sbMain->setObjectName("sbMain");
    sbMain->setFixedHeight(kStatusBarHeight);
    sbMain->setSizeGripEnabled(false);
    sbMain->setContentsMargins(0, 0, 0, 0);
    setStatusBar(sbMain);

    const struct {
        int width;
        Qt::Alignment alignment;
        const char *text;
    } kPanels[kPanelCount] = {
        {300, Qt::AlignLeft | Qt::AlignVCenter, "Record Filename - [New Dog Record]"},
        {200, Qt::AlignCenter, "Breeding: 0 / Medical: 0 / Total: 0"},
        {200, Qt::AlignCenter, "Extra Notes Characters: 0 of 2000"},
        {100, Qt::AlignCenter, "01/01/2009"},
    };
    for (int i = 0; i < kPanelCount; ++i) {
        auto *panel = new QLabel(kPanels[i].text);
        panel->setObjectName(QString("sbMainPanel%1").arg(i));
        // The four panels are wider together than the window; the last one gives way, as it always has.
        if (i + 1 < kPanelCount) {
            panel->setFixedWidth(kPanels[i].width - 4);
        } else {
            panel->setMinimumWidth(0);
            panel->setMaximumWidth(kPanels[i].width - 4);
        }
        panel->setAlignment(kPanels[i].alignment);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->installEventFilter(this);
        sbMain->addWidget(panel);
        m_panels[i] = panel;
    }
    sbMain->installEventFilter(this);

    m_dateTimer = new QTimer(this);
    m_dateTimer->setObjectName("tmrStatusBarPanelDate");
    m_dateTimer->setInterval(60000);
    connect(m_dateTimer, &QTimer::timeout, this, &TfrmMain::tmrStatusBarPanelDateTimer);
}

QComboBox *TfrmMain::addComboBox(QWidget *parent, const char *name, const QRect &place, bool pickList)
{
    QComboBox *box = addEntryComboBox(parent, name, place);
    connect(box, &QComboBox::editTextChanged, this, [this, box] { ComboOrTextBoxChange(box); });
    if (pickList)
        connect(box, &QComboBox::activated, this, [this, box] { ComboOrTextBoxChange(box); });
    return box;
}

void TfrmMain::buildMainPage(QWidget *page)
{
    QWidget *panel = addPagePanel(page, "pnlMain");
    addHeading(panel, "lblBasicDogInformation", "Basic Dog Information", 0, 0, kPagePanelWidth);

    addLabel(panel, "lblName", "Name:", 0, 25);
    cboName = addComboBox(panel, "cboName", QRect(0, 44, 225, 21), true);
    addLabel(panel, "lblBreed", "Breed:", 231, 25);
    cboBreed = addComboBox(panel, "cboBreed", QRect(231, 44, 225, 21), true);
    addLabel(panel, "lblColor", "Color:", 462, 25);
    cboColor = addComboBox(panel, "cboColor", QRect(462, 44, 225, 21), true);
    addLabel(panel, "lblSex", "Sex:", 693, 25);
    cboSex = new QComboBox(panel);
    cboSex->setObjectName("cboSex");
    cboSex->addItems({"M", "F"});
    cboSex->setGeometry(693, 44, 49, 21);
    connect(cboSex, &QComboBox::activated, this, &TfrmMain::cboSexChange);

    addLabel(panel, "lblBorn", "Born:", 0, 71);
    cboBorn = addComboBox(panel, "cboBorn", QRect(0, 90, 225, 21), false);
    addLabel(panel, "lblRegistration", "Registration #:", 231, 71);
    cboRegistration = addComboBox(panel, "cboRegistration", QRect(231, 90, 225, 21), false);
    lblDateNeuteredOrSpayed = addLabel(panel, "lblDateNeuteredOrSpayed", "Date Neutered:", 462, 71);
    cboDateNeuteredOrSpayed = addComboBox(panel, "cboDateNeuteredOrSpayed", QRect(462, 90, 280, 21), false);

    addHeading(panel, "lblParentsInformation", "Parents Information", 0, 117);
    addLabel(panel, "lblDamName", "Dam:", 0, 142);
    cboDamName = addComboBox(panel, "cboDamName", QRect(0, 161, 225, 21), true);
    addLabel(panel, "lblDamRegistration", "Dam Registration #:", 231, 142);
    cboDamRegistration = addComboBox(panel, "cboDamRegistration", QRect(231, 161, 225, 21), true);
    addLabel(panel, "lblSireName", "Sire:", 0, 188);
    cboSireName = addComboBox(panel, "cboSireName", QRect(0, 207, 225, 21), true);
    addLabel(panel, "lblSireRegistration", "Sire Registration #:", 231, 188);
    cboSireRegistration = addComboBox(panel, "cboSireRegistration", QRect(231, 207, 225, 21), true);

    addHeading(panel, "lblAdditionalInformation", "Additional Information", 0, 234);
    addLabel(panel, "lblObtainedFrom", "Obtained From:", 0, 263);
    cboObtainedFrom = addComboBox(panel, "cboObtainedFrom", QRect(0, 282, 225, 21), false);
    addLabel(panel, "lblFinalDisposition", "Final Disposition:", 231, 263);
    cboFinalDisposition = addComboBox(panel, "cboFinalDisposition", QRect(231, 282, 225, 21), false);
    addLabel(panel, "lblDispositionDate", "Date:", 0, 309);
    cboDispositionDate = addComboBox(panel, "cboDispositionDate", QRect(0, 328, 225, 21), false);
    addLabel(panel, "lblToWhom", "To Whom:", 231, 309);
    cboToWhom = addComboBox(panel, "cboToWhom", QRect(231, 328, 225, 21), false);

    addHeading(panel, "lblNotes", "Extra Notes", 462, 117);
    addLabel(panel, "lblExtraNotesExportNote", "Extra Notes will not be exported.", 583, 120);
    txtExtraNotes = new NotesEdit(panel);
    txtExtraNotes->setObjectName("txtExtraNotes");
    txtExtraNotes->setGeometry(462, 142, 280, 180);
    connect(txtExtraNotes, &QPlainTextEdit::textChanged, this, [this] { ComboOrTextBoxChange(txtExtraNotes); });

    TBitBtnNew *cmdChooseNotesBackground =
        addButton(panel, "cmdChooseNotesBackground", "Modify Background Style", QRect(462, 328, 156, 21));
    cmdChooseNotesBackground->setIcon(glyphIcon(Glyph::NotesBackground));
    cmdChooseNotesBackground->setToolTip("Left click modifies extra notes background style for this dog record and "
                                         "right click will allow you to reset to default style.");
    connect(cmdChooseNotesBackground, &QAbstractButton::clicked, this, &TfrmMain::cmdChooseNotesBackgroundClick);
    connect(cmdChooseNotesBackground, &TBitBtnNew::RightClick, this, &TfrmMain::cmdChooseNotesBackgroundRightClick);
    TBitBtnNew *cmdChooseNotesFont = addButton(panel, "cmdChooseNotesFont", "Modify Text Style", QRect(624, 328, 118, 21));
    cmdChooseNotesFont->setIcon(glyphIcon(Glyph::NotesFont));
    cmdChooseNotesFont->setToolTip("Left click modifies extra notes font styles for this dog record and right click "
                                   "resets to default style.");
    connect(cmdChooseNotesFont, &QAbstractButton::clicked, this, &TfrmMain::cmdChooseNotesFontClick);
    connect(cmdChooseNotesFont, &TBitBtnNew::RightClick, this, &TfrmMain::cmdChooseNotesFontRightClick);

    // Each label names its box: a mnemonic in it goes there, and it is the box's accessible name.
    const std::pair<const char *, QWidget *> kBuddies[] = {
        {"lblName", cboName},
        {"lblBreed", cboBreed},
        {"lblColor", cboColor},
        {"lblSex", cboSex},
        {"lblBorn", cboBorn},
        {"lblRegistration", cboRegistration},
        {"lblDateNeuteredOrSpayed", cboDateNeuteredOrSpayed},
        {"lblDamName", cboDamName},
        {"lblDamRegistration", cboDamRegistration},
        {"lblSireName", cboSireName},
        {"lblSireRegistration", cboSireRegistration},
        {"lblObtainedFrom", cboObtainedFrom},
        {"lblFinalDisposition", cboFinalDisposition},
        {"lblDispositionDate", cboDispositionDate},
        {"lblToWhom", cboToWhom},
        {"lblNotes", txtExtraNotes},
    };
    for (const auto &[label, box] : kBuddies)
        panel->findChild<QLabel *>(label, Qt::FindDirectChildrenOnly)->setBuddy(box);
}

} // namespace velmaro
