// The main window's frame and pages: menu, page control, status bar and the controls of the Main,
// row and Preferences pages, each in the place the window has always had it.
#include "window/TfrmMain.h"

#include "controls/TBitBtnNew.h"
#include "controls/TmbColorPreview.h"
#include "convert/gui/TfrmConvert.h"
#include "controls/Icons.h"
#include "window/NotesEdit.h"
#include "controls/ReportList.h"
#include "window/SamplePanel.h"
#include "window/TfrmAbout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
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
constexpr int kPagePanelWidth = 742;
constexpr int kPagePanelHeight = 350;

QFont windowFont()
{
    return QFont("Tahoma", 8);
}

QFont headingFont(int points = 12)
{
    QFont font("Tahoma", points);
    font.setBold(true);
    return font;
}

QWidget *addPagePanel(QWidget *page, const char *name)
{
    auto *panel = new QWidget(page);
    panel->setObjectName(name);
    panel->setGeometry(3, 4, kPagePanelWidth, kPagePanelHeight);
    return panel;
}

QLabel *addHeading(QWidget *parent, const char *name, const QString &text, int left, int top, int width = -1)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(headingFont());
    label->move(left, top);
    label->adjustSize();
    if (width > 0)
        label->resize(width, 19);
    return label;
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
    setWindowIcon(programIcon());

    auto *client = new QWidget(this);
    client->setObjectName("frmMainClient");
    client->setFixedSize(kClientWidth, kClientHeight - kStatusBarHeight);
    setCentralWidget(client);

    tcMain = new QTabWidget(client);
    tcMain->setObjectName("tcMain");
    tcMain->setGeometry(8, 8, 756, 385);
    tcMain->setIconSize(QSize(16, 16));
    const struct {
        const char *name;
        const char *caption;
        int image;
    } kPages[] = {{"tsMain", "Main", kImageNewRecord},
                  {"tsBreeding", "Breeding", kImageBreedingTab},
                  {"tsMedical", "Medical", kImageMedicalTab},
                  {"tsPreferences", "Preferences", kImagePreferencesTab}};
    QWidget *pages[4] = {};
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget;
        pages[i]->setObjectName(kPages[i].name);
        tcMain->addTab(pages[i], imageListIcon(kPages[i].image), kPages[i].caption);
    }

    buildMenu();
    buildStatusBar();
    buildMainPage(pages[kPageMain]);

    m_breeding.page = kPageBreeding;
    m_breeding.kind = "breeding";
    m_breeding.kindTitle = "Breeding";
    m_breeding.doubleClickCode = "DBL_LVWBREEDING";
    m_breeding.deleteCode = "DELETE_BREEDING_RECORDS";
    m_breeding.imageIndex = kImageBreedingRow;
    static const char *const kBreedingNames[6] = {"pnlBreeding",        "lblBreedingInformation", "lvwBreeding",
                                                  "pnlBreedingListView", "cmdAddBreedingRecord",   "lblAddOrEditBreeding"};
    buildRowPage(m_breeding, pages[kPageBreeding], {"Bred", "With Whom", "Born", "Owned By", "Puppies"},
                 {"Bred:", "With Whom:", "Born:", "Owned By:", "Puppies:"},
                 {"cboBred", "cboWithWhom", "cboLitterBornDate", "txtOwnedByOrLitterNumber", "txtPuppies"},
                 kBreedingNames);

    m_medical.page = kPageMedical;
    m_medical.kind = "medical";
    m_medical.kindTitle = "Medical";
    m_medical.doubleClickCode = "DBL_LVWMEDICAL";
    m_medical.deleteCode = "DELETE_MEDICAL_RECORDS";
    m_medical.imageIndex = kImageMedicalRow;
    static const char *const kMedicalNames[6] = {"pnlMedical",        "lblMedicalInformation", "lvwMedical",
                                                 "pnlMedicalListView", "cmdAddMedicalRecord",   "lblAddOrEditMedical"};
    buildRowPage(m_medical, pages[kPageMedical], {"DA2PL+P", "Rabies", "Deworming", "Genetic Screening", "Other"},
                 {"DA2PL+P:", "Rabies:", "Deworming:", "Genetic Screening:", "Other:"},
                 {"cboDA2PLPLUSP", "cboRabies", "cboDeworming", "txtGeneticScreening", "txtOther"}, kMedicalNames);

    buildPreferencesPage(pages[kPagePreferences]);
    connectListLook(m_breeding, "This dog currently does not have any breeding information listed.");
    connectListLook(m_medical, "This dog currently does not have any medical information listed.");
    // Whatever changes the page (keys, the wheel over the tabs, a call), a row being edited keeps it.
    connect(tcMain, &QTabWidget::currentChanged, this, &TfrmMain::holdEditedPage);

    // The client area is fixed; the frame around it follows the menu bar's and the platform's size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_about = new TfrmAbout(m_dialogs, m_opener, this);
    // A converted record replaces the one shown without the unsaved-changes question: the user
    // asked for it in the converter.
    m_convert = new TfrmConvert(m_dialogStartFolder, m_dialogs, [this](const QString &path) { LoadRecordFile(path); }, this);

    FormCreate();
}

TfrmMain::~TfrmMain()
{
    // The lists outlive this part of the window while their rows are taken down; the look of a
    // list that is going away needs no settling.
    for (const RowPage *rows : {&m_breeding, &m_medical}) {
        rows->list->model()->disconnect(this);
        rows->list->setCustomDraw({});
        rows->list->setCustomDrawItem({});
    }
}

void TfrmMain::setShellOpener(ShellOpener opener)
{
    m_opener = opener;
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

QLabel *TfrmMain::addLabel(QWidget *parent, const char *name, const QString &text, int left, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QComboBox *TfrmMain::addComboBox(QWidget *parent, const char *name, const QRect &place, bool pickList)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    // Typed text is the value, exactly as typed: no completion, and Enter adds nothing to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    box->setMaxVisibleItems(12);
    box->setGeometry(place);
    connect(box, &QComboBox::editTextChanged, this, [this, box] { ComboOrTextBoxChange(box); });
    if (pickList)
        connect(box, &QComboBox::activated, this, [this, box] { ComboOrTextBoxChange(box); });
    return box;
}

TBitBtnNew *TfrmMain::addButton(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *button = new TBitBtnNew(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setOnMouseColor(kClHighlight);
    return button;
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

    cmdChooseNotesBackground =
        addButton(panel, "cmdChooseNotesBackground", "Modify Background Style", QRect(462, 328, 156, 21));
    cmdChooseNotesBackground->setIcon(glyphIcon(Glyph::NotesBackground));
    cmdChooseNotesBackground->setToolTip("Left click modifies extra notes background style for this dog record and "
                                         "right click will allow you to reset to default style.");
    connect(cmdChooseNotesBackground, &QAbstractButton::clicked, this, &TfrmMain::cmdChooseNotesBackgroundClick);
    connect(cmdChooseNotesBackground, &TBitBtnNew::RightClick, this, &TfrmMain::cmdChooseNotesBackgroundRightClick);
    cmdChooseNotesFont = addButton(panel, "cmdChooseNotesFont", "Modify Text Style", QRect(624, 328, 118, 21));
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

void TfrmMain::buildRowPage(RowPage &rows, QWidget *page, const QStringList &columns, const QStringList &labels,
                            const std::array<const char *, 5> &boxNames, const char *const names[6])
{
    rows.tab = page;
    QWidget *panel = addPagePanel(page, names[0]);
    addHeading(panel, names[1], QString("%1 Information").arg(rows.kindTitle), 0, 0);
    rows.modeLabel = new QLabel(panel);
    rows.modeLabel->setObjectName(names[5]);
    rows.modeLabel->setFont(headingFont(8));
    rows.modeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows.modeLabel->setGeometry(kPagePanelWidth - 341, 0, 340, 19);

    rows.listPanel = new QWidget(panel);
    rows.listPanel->setObjectName(names[3]);
    rows.listPanel->setGeometry(0, 25, 741, 142);
    rows.list = new ReportList(rows.listPanel);
    rows.list->setColumnCount(int(columns.size()));
    rows.list->setHeaderLabels(columns);
    rows.list->setIconSize(QSize(16, 16));
    rows.list->header()->setMinimumSectionSize(kMinimumColumnWidth);
    rows.list->setObjectName(names[2]);
    rows.list->setGeometry(0, 0, 741, 142);
    rows.list->setToolTip("Note: To edit a record double click on the row.");
    rows.list->installEventFilter(this);
    connect(rows.list, &QTreeWidget::itemSelectionChanged, this, &TfrmMain::ListViewChange);
    connect(rows.list, &ReportList::listDoubleClicked, this,
            rows.page == kPageBreeding ? &TfrmMain::lvwBreedingDblClick : &TfrmMain::lvwMedicalDblClick);

    auto *entry = new QFrame(panel);
    entry->setObjectName(rows.page == kPageBreeding ? "pnlBreedingEntry" : "pnlMedicalEntry");
    entry->setGeometry(0, 173, 742, 177);
    entry->setFrameShape(QFrame::StyledPanel);
    entry->setFrameShadow(QFrame::Sunken);

    constexpr int kBoxLeft = 125;
    constexpr int kBoxWidth = 609;
    for (int i = 0; i < 5; ++i) {
        const int top = 8 + i * 27;
        auto *label = new QLabel(labels[i], entry);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(4, top, kBoxLeft - 9, 21);
        const bool withWhom = QByteArray(boxNames[i]) == "cboWithWhom";
        if (withWhom) {
            cboWithWhom = addComboBox(entry, boxNames[i], QRect(kBoxLeft, top, kBoxWidth, 21), false);
            // Typing here edits the entry boxes, not the record.
            disconnect(cboWithWhom, nullptr, this, nullptr);
            rows.boxes[i] = cboWithWhom;
        } else {
            auto *box = new QLineEdit(entry);
            box->setObjectName(boxNames[i]);
            box->setGeometry(kBoxLeft, top, kBoxWidth, 21);
            rows.boxes[i] = box;
        }
        label->setBuddy(rows.boxes[i]);
        if (QByteArray(boxNames[i]) == "txtOwnedByOrLitterNumber") {
            label->setObjectName("lblOwnedByOrLitterNumber");
            lblOwnedByOrLitterNumber = label;
        }
    }

    const bool breeding = rows.page == kPageBreeding;
    rows.add = addButton(entry, names[4], "Add Record", QRect(kBoxLeft, 145, 120, 24));
    rows.add->setIcon(glyphIcon(Glyph::Add));
    rows.remove = addButton(entry, breeding ? "cmdDeleteBreedingRecord" : "cmdDeleteMedicalRecord",
                            breeding ? "Delete Selected Breeding Records" : "Delete Selected Medical Records",
                            QRect(kBoxLeft + kBoxWidth - 212, 145, 212, 24));
    rows.remove->setIcon(glyphIcon(Glyph::Delete));
    rows.remove->setToolTip(QString("This will delete all of the selected %1 records from the %1 information.").arg(rows.kind));
    rows.cancel = addButton(entry, breeding ? "cmdCancelBreedingEdit" : "cmdCancelMedicalEdit",
                            "Cancel Editing Selected Record", QRect(kBoxLeft + kBoxWidth - 212, 145, 212, 24));
    rows.cancel->setIcon(glyphIcon(Glyph::Cancel));
    rows.cancel->setToolTip(QString("This will cancel the %1 record edit without saving.").arg(rows.kind));

    if (breeding) {
        connect(rows.add, &QAbstractButton::clicked, this, &TfrmMain::cmdAddBreedingRecordClick);
        connect(rows.remove, &QAbstractButton::clicked, this, &TfrmMain::cmdDeleteBreedingRecordClick);
        connect(rows.cancel, &QAbstractButton::clicked, this, &TfrmMain::cmdCancelBreedingEditClick);
    } else {
        connect(rows.add, &QAbstractButton::clicked, this, &TfrmMain::cmdAddMedicalRecordClick);
        connect(rows.remove, &QAbstractButton::clicked, this, &TfrmMain::cmdDeleteMedicalRecordClick);
        connect(rows.cancel, &QAbstractButton::clicked, this, &TfrmMain::cmdCancelMedicalEditClick);
    }
    setRowEditMode(rows, false);
}

void TfrmMain::buildPreferencesPage(QWidget *page)
{
    QWidget *panel = addPagePanel(page, "pnlPreferences");

    grpPrefComboDataEditor = new QGroupBox("ComboBox Data Editor", panel);
    grpPrefComboDataEditor->setObjectName("grpPrefComboDataEditor");
    grpPrefComboDataEditor->setGeometry(0, 0, 516, 271);

    auto *lists = new QGroupBox("Breeding/Medical Record ListViews", panel);
    lists->setObjectName("grpPrefListViews");
    lists->setGeometry(522, 0, 220, 271);
    const auto addCheck = [lists](const char *name, const QString &caption, int top, bool checked) {
        auto *check = new QCheckBox(caption, lists);
        check->setObjectName(name);
        check->setGeometry(10, top, 204, 17);
        check->setChecked(checked);
        return check;
    };
    chkPrefEnableGridLines = addCheck("chkPrefEnableGridLines", "Enable grid lines.", 22, true);
    chkPrefEnableRowSelection = addCheck("chkPrefEnableRowSelection", "Enable full row selection.", 44, true);
    chkPrefEnableRowColors = addCheck("chkPrefEnableRowColors", "Enable row colors.", 66, false);
    connect(chkPrefEnableGridLines, &QCheckBox::clicked, this, &TfrmMain::chkPrefEnableGridLinesClick);
    connect(chkPrefEnableRowSelection, &QCheckBox::clicked, this, &TfrmMain::chkPrefEnableRowSelectionClick);
    connect(chkPrefEnableRowColors, &QCheckBox::clicked, this, &TfrmMain::chkPrefEnableRowColorsClick);

    const QString colourHint = "Left click modifies background color and right click modifies foreground color.";
    const auto addSwatch = [&](const char *swatchName, const char *panelName, const char *buttonName,
                               const QString &caption, int top, int32_t colour, SamplePanel *&sample) {
        auto *swatch = new TmbColorPreview(lists);
        swatch->setObjectName(swatchName);
        swatch->setGeometry(10, top, 50, 25);
        swatch->setColor(colour);
        sample = new SamplePanel(swatch);
        sample->setObjectName(panelName);
        sample->setGeometry(5, 2, 40, 20);
        sample->setColor(colour);
        TBitBtnNew *button = addButton(lists, buttonName, caption, QRect(66, top, 144, 25));
        button->setToolTip(colourHint);
        return std::pair(swatch, button);
    };
    std::tie(mbPrefOddRowColor, cmdPrefOddRowColor) = addSwatch(
        "mbPrefOddRowColor", "pnlPrefOddRowColor", "cmdPrefOddRowColor", "Modify Odd Row Color", 96, kClWindow,
        pnlPrefOddRowColor);
    std::tie(mbPrefEvenRowColor, cmdPrefEvenRowColor) = addSwatch(
        "mbPrefEvenRowColor", "pnlPrefEvenRowColor", "cmdPrefEvenRowColor", "Modify Even Row Color", 131, kCl3DLight,
        pnlPrefEvenRowColor);
    cmdPrefRowColorsReset = addButton(lists, "cmdPrefRowColorsReset", "Reset to Default Colors", QRect(10, 170, 200, 25));
    cmdPrefRowColorsReset->setIcon(glyphIcon(Glyph::ResetColours));
    connect(cmdPrefOddRowColor, &QAbstractButton::clicked, this, &TfrmMain::cmdPrefOddRowColorClick);
    connect(cmdPrefOddRowColor, &TBitBtnNew::RightClick, this, &TfrmMain::cmdPrefOddRowColorRightClick);
    connect(cmdPrefEvenRowColor, &QAbstractButton::clicked, this, &TfrmMain::cmdPrefEvenRowColorClick);
    connect(cmdPrefEvenRowColor, &TBitBtnNew::RightClick, this, &TfrmMain::cmdPrefEvenRowColorRightClick);
    connect(cmdPrefRowColorsReset, &QAbstractButton::clicked, this, &TfrmMain::cmdPrefRowColorsResetClick);
    chkPrefEnableRowColorsClick(); // the colour buttons start disabled, as row colours start off

    auto *general = new QGroupBox("General", panel);
    general->setObjectName("grpPrefGeneral");
    general->setGeometry(0, 277, 516, 73);
    chkPrefUserCustomColors = new QCheckBox("Enable user defined custom colors file for all color dialogs.", general);
    chkPrefUserCustomColors->setObjectName("chkPrefUserCustomColors");
    chkPrefUserCustomColors->setGeometry(10, 18, 496, 17);
    chkPrefUserCustomColors->setToolTip(
        "If checked this will use your own custom colors for the color dialogs when you add a custom color "
        "otherwise it will use the pre-defined custom colors.");
    connect(chkPrefUserCustomColors, &QCheckBox::clicked, this, &TfrmMain::chkPrefUserCustomColorsClick);
    auto *pathLabel = new QLabel("Default Open/Save Dialog Path:", general);
    pathLabel->setObjectName("lblPrefInitialOpenSaveDialogPath");
    pathLabel->setGeometry(10, 44, 160, 21);
    txtPrefInitialOpenSaveDialogPath = new QLineEdit(general);
    txtPrefInitialOpenSaveDialogPath->setObjectName("txtPrefInitialOpenSaveDialogPath");
    txtPrefInitialOpenSaveDialogPath->setGeometry(172, 44, 300, 21);
    txtPrefInitialOpenSaveDialogPath->setReadOnly(true);
    txtPrefInitialOpenSaveDialogPath->setFocusPolicy(Qt::ClickFocus);
    pathLabel->setBuddy(txtPrefInitialOpenSaveDialogPath);
    cmdPrefInitialOpenSaveDialogPath = addButton(general, "cmdPrefInitialOpenSaveDialogPath", "...", QRect(476, 44, 30, 21));
    connect(cmdPrefInitialOpenSaveDialogPath, &QAbstractButton::clicked, this,
            &TfrmMain::cmdPrefInitialOpenSaveDialogPathClick);
    connect(cmdPrefInitialOpenSaveDialogPath, &TBitBtnNew::RightClick, this,
            &TfrmMain::cmdPrefInitialOpenSaveDialogPathRightClick);

    auto *style = new QGroupBox("Exported HTML Style", panel);
    style->setObjectName("grpPrefStyle");
    style->setGeometry(522, 277, 220, 73);
    txtPrefStyleSelectionFilePath = new QLineEdit(style);
    txtPrefStyleSelectionFilePath->setObjectName("txtPrefStyleSelectionFilePath");
    txtPrefStyleSelectionFilePath->setGeometry(10, 30, 166, 21);
    txtPrefStyleSelectionFilePath->setReadOnly(true);
    txtPrefStyleSelectionFilePath->setFocusPolicy(Qt::ClickFocus);
    cmdPrefStyleSelectionFilePath = addButton(style, "cmdPrefStyleSelectionFilePath", "...", QRect(180, 30, 30, 21));
    connect(cmdPrefStyleSelectionFilePath, &QAbstractButton::clicked, this, &TfrmMain::cmdPrefStyleSelectionFilePathClick);
    connect(cmdPrefStyleSelectionFilePath, &TBitBtnNew::RightClick, this,
            &TfrmMain::cmdPrefStyleSelectionFilePathRightClick);
}

} // namespace velmaro
