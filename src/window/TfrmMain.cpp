// The main window's frame: menu, page control, status bar and the controls of the Main page, each
// in the place the window has always had it; the other pages are made here and wired to the window.
#include "window/TfrmMain.h"

#include "controls/Icons.h"
#include "controls/ReportList.h"
#include "controls/TBitBtnNew.h"
#include "convert/gui/TfrmConvert.h"
#include "picklists/ComboList.h"
#include "picklists/gui/ComboDataEditor.h"
#include "window/NotesEdit.h"
#include "window/PageControls.h"
#include "window/ParentPicker.h"
#include "window/PreferencesPage.h"
#include "window/RecordDocument.h"
#include "window/RowPage.h"
#include "window/TfrmAbout.h"

#include <QComboBox>
#include <cstring>
#include <QDir>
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

// A row of the record from the texts of a row page's boxes, in list order.
template <typename Row>
Row rowFromCells(const QStringList &cells)
{
    Row row;
    int column = 0;
    for (std::string *cell : rowCells(row))
        *cell = cells.value(column++).toStdString();
    return row;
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

// The tabs of the pages made after the window first shows, in tab order after the Main page.
struct HiddenTab {
    int image;
    const char *caption;
};
constexpr std::array<HiddenTab, 3> kHiddenTabs{{
    {kImageBreedingTab, "Breeding"},
    {kImageMedicalTab, "Medical"},
    {kImagePreferencesTab, "Preferences"},
}};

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
    m_document = new RecordDocument(this);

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
    // The other pages' tabs stand ready; the pages come when first needed (makeHiddenPages).
    for (std::size_t i = 0; i < kHiddenTabs.size(); ++i) {
        m_pagePlaceholders[i] = new QWidget(tcMain);
        tcMain->addTab(m_pagePlaceholders[i], imageListIcon(kHiddenTabs[i].image), kHiddenTabs[i].caption);
    }
    // A page chosen before they are made (a click on its tab, Ctrl+Tab) makes them.
    connect(tcMain, &QTabWidget::currentChanged, this, &TfrmMain::ensurePages);
    // Whatever changes the page (keys, the wheel over the tabs, a call), a row being edited keeps it.
    connect(tcMain, &QTabWidget::currentChanged, this, &TfrmMain::holdEditedPage);
    connectDocument();

    // The client area is fixed; the frame around it follows the menu bar's and the platform's size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    FormCreate();
}

void TfrmMain::ensurePages() const
{
    // Making the pages changes nothing the window shows or holds for the user, only what is made
    // ahead of use, so it may be asked for from anywhere.
    if (!pagesMade())
        const_cast<TfrmMain *>(this)->makeHiddenPages();
}

TfrmConvert *TfrmMain::convertDialog() const
{
    if (!m_convert) {
        // A converted record replaces the one shown without the unsaved-changes question: the user
        // asked for it in the converter.
        auto *self = const_cast<TfrmMain *>(this);
        self->m_convert = new TfrmConvert(
            m_dialogStartFolder, m_dialogs, [self](const QString &path) { self->LoadRecordFile(path); }, self);
    }
    return m_convert;
}

RowPage *TfrmMain::breedingPage() const
{
    ensurePages();
    return m_breeding;
}

RowPage *TfrmMain::medicalPage() const
{
    ensurePages();
    return m_medical;
}

PreferencesPage *TfrmMain::preferencesPage() const
{
    ensurePages();
    return m_preferences;
}

void TfrmMain::makeHiddenPages()
{
    // The pages are made inside the window, in tab order, so their controls take the window's font
    // and follow the Main page's controls in the focus chain; each takes its tab's place.
    m_breeding = new RowPage(kBreedingPage, m_dialogs, tcMain);
    m_medical = new RowPage(kMedicalPage, m_dialogs, tcMain);
    m_preferences = new PreferencesPage(m_dialogs, m_places, m_dialogStartFolder, tcMain);
    {
        const QSignalBlocker quiet(tcMain);
        const int current = tcMain->currentIndex();
        QWidget *const pages[] = {m_breeding, m_medical, m_preferences};
        for (std::size_t i = 0; i < kHiddenTabs.size(); ++i) {
            const int tab = tcMain->indexOf(m_pagePlaceholders[i]);
            tcMain->removeTab(tab);
            tcMain->insertTab(tab, pages[i], imageListIcon(kHiddenTabs[i].image), kHiddenTabs[i].caption);
            delete m_pagePlaceholders[i];
            m_pagePlaceholders[i] = nullptr;
        }
        tcMain->setCurrentIndex(current);
    }
    connectPages();

    // What start-up does for these pages: the pick-list editor on the data folder, the lists
    // fitted, the preferences read, and the captions and partner list of the record's sex.
    m_preferences->setLocations(m_locations);
    m_preferences->createComboDataEditor();
    m_preferences->comboDataEditor()->ResetEditor();
    m_breeding->FitListColumns();
    m_medical->FitListColumns();
    m_preferences->LoadPreferences();
    ApplySexLabels(cboSex->currentText());
    if (const SexRules *rules = sexRulesFor(cboSex->currentText().toStdString()))
        LoadComboList(rules->withWhomList);
    m_breeding->FitListColumns();
    m_medical->FitListColumns();
}

void TfrmMain::connectPages()
{
    // The notes box is the Main page's; its style is chosen through the Preferences page.
    m_preferences->setNotesBox(txtExtraNotes);
    connect(m_preferences, &PreferencesPage::notesBackgroundChosen, txtExtraNotes, &NotesEdit::setBackColor);
    connect(m_preferences, &PreferencesPage::notesStyleChosen, txtExtraNotes, &NotesEdit::setNotesStyle);
    connect(m_preferences, &PreferencesPage::comboListCommitted, this, &TfrmMain::comboListCommitted);

    for (RowPage *rows : {m_breeding, m_medical}) {
        rows->setListLook(*m_preferences);
        connect(m_preferences, &PreferencesPage::gridLinesApplied, rows->list(), &ReportList::setGridLines);
        connect(m_preferences, &PreferencesPage::rowSelectionApplied, rows->list(), &ReportList::setFullRowSelect);
        rows->setEditingElsewhere([this] { return editedRowPage() != nullptr; });
        rows->setRowsModel(m_document->rowsModel(rows == m_breeding ? RecordDocument::kBreedingRows
                                                                    : RecordDocument::kMedicalRows));
        connect(rows, &RowPage::listSelectionChanged, this, &TfrmMain::ListViewChange);
        connect(rows, &RowPage::rowsEdited, this, [this] {
            UpdateRecordCounts();
            MarkRecordChanged();
        });
        // Each row command of the page is one change of the document.
        const bool breeding = rows == m_breeding;
        connect(rows, &RowPage::rowAdded, this, [this, breeding](const QStringList &cells) {
            if (breeding)
                m_document->addRow(rowFromCells<BreedingRow>(cells));
            else
                m_document->addRow(rowFromCells<MedicalRow>(cells));
        });
        connect(rows, &RowPage::rowReplaced, this, [this, breeding](int position, const QStringList &cells) {
            if (breeding)
                m_document->replaceRow(position, rowFromCells<BreedingRow>(cells));
            else
                m_document->replaceRow(position, rowFromCells<MedicalRow>(cells));
        });
        connect(rows, &RowPage::rowsDeleted, this, [this, breeding](const QList<int> &positions) {
            const std::vector<int> list(positions.begin(), positions.end());
            if (breeding)
                m_document->removeRows<BreedingRow>(list);
            else
                m_document->removeRows<MedicalRow>(list);
        });
        connect(rows, &RowPage::editModeChanged, this, &TfrmMain::applyEditLock);
        connect(rows, &RowPage::entryChanged, this, &TfrmMain::followRecovery);
        connect(rows, &RowPage::editModeChanged, this, &TfrmMain::followRecovery);
        for (QWidget *box : rows->findChildren<QLineEdit *>())
            box->installEventFilter(this);
        if (QComboBox *box = rows->pickListBox())
            box->installEventFilter(this);
    }
}

TfrmMain::~TfrmMain()
{
    // The pages go after this part of the window: what they do while going away reaches it no more.
    std::vector<const QObject *> senders = {tcMain, m_document, m_document->undoStack(), txtExtraNotes};
    if (pagesMade())
        senders.insert(senders.end(), {m_breeding, m_medical, m_breeding->list(), m_medical->list(), m_preferences});
    for (const QObject *sender : senders)
        sender->disconnect(this);
    // The parent boxes lose the focus as the window goes: the picker must not fill them any more.
    delete m_parentPicker;
    m_parentPicker = nullptr;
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
    mnuEdit = bar->addMenu("&Edit");
    mnuEdit->setObjectName("mnuEdit");
    mnuHelp = bar->addMenu("&Help");
    mnuHelp->setObjectName("mnuHelp");

    const auto addItem = [this](QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                                int image, void (TfrmMain::*handler)()) {
        QAction *action = image >= 0 ? menu->addAction(imageListIcon(image), caption) : menu->addAction(caption);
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
    addItem(mnuFile, "mnuFileNewLitter", "New &Litter...", QKeySequence(), -1, &TfrmMain::mnuFileNewLitterClick);
    addItem(mnuFile, "mnuFileSaveAsHTML", "Export As &HTML", QKeySequence("Ctrl+H"), kImageExportHtml,
            &TfrmMain::mnuFileSaveAsHTMLClick);
    addSeparator(mnuFile, "mnuFileSep3");
    addItem(mnuFile, "mnuFileExit", "E&xit", QKeySequence("Ctrl+Q"), kImageExit, &TfrmMain::mnuFileExitClick);

    mnuEditUndo = addItem(mnuEdit, "mnuEditUndo", "&Undo", QKeySequence("Ctrl+Z"), -1, &TfrmMain::mnuEditUndoClick);
    mnuEditRedo = addItem(mnuEdit, "mnuEditRedo", "&Redo", QKeySequence("Ctrl+Shift+Z"), -1, &TfrmMain::mnuEditRedoClick);
    mnuEditRedo->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    mnuEditUndo->setEnabled(false);
    mnuEditRedo->setEnabled(false);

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

void TfrmMain::buildRecordBoxes(QWidget *panel)
{
    // The heading over each group of values, made just before the group's first box.
    const struct {
        const char *group;
        const char *name;
        const char *caption;
        int top;
        int width;
    } kHeadings[] = {
        {"General", "lblBasicDogInformation", "Basic Dog Information", 0, kPagePanelWidth},
        {"Parents", "lblParentsInformation", "Parents Information", 117, -1},
        {"Additional", "lblAdditionalInformation", "Additional Information", 234, -1},
    };
    // Boxes are made in reading order of their places, which the Tab key then follows.
    const char *group = nullptr;
    for (const RecordTextField *next : recordFieldsInPageOrder()) {
        const RecordTextField &field = *next;
        const std::size_t index = std::size_t(next - kRecordTextFields.data());
        if (!group || std::strcmp(group, field.group) != 0) {
            group = field.group;
            for (const auto &heading : kHeadings)
                if (std::strcmp(heading.group, group) == 0)
                    addHeading(panel, heading.name, heading.caption, 0, heading.top, heading.width);
        }
        QLabel *label = addLabel(panel, field.labelName, field.label, field.place.left,
                                 field.place.top - kFieldLabelAbove);
        const QRect place(field.place.left, field.place.top, field.place.width, kFieldHeight);
        QComboBox *box = nullptr;
        if (field.control == FieldControl::SexChoice) {
            box = new QComboBox(panel);
            box->setObjectName(field.controlName);
            box->addItems({"M", "F"});
            box->setGeometry(place);
            connect(box, &QComboBox::activated, this, &TfrmMain::cboSexChange);
        } else {
            box = addComboBox(panel, field.controlName, place, field.control == FieldControl::PickList);
        }
        label->setBuddy(box);
        m_fieldBoxes[index] = box;
        if (field.member == &DogRecord::DateOfNorS)
            lblDateNeuteredOrSpayed = label;
    }

    const auto boxOf = [this](std::string DogRecord::*member) { return m_fieldBoxes[recordTextFieldIndex(member)]; };
    cboName = boxOf(&DogRecord::Name);
    cboBreed = boxOf(&DogRecord::Breed);
    cboColor = boxOf(&DogRecord::Color);
    cboSex = boxOf(&DogRecord::Gender);
    cboDamName = boxOf(&DogRecord::DamName);
    cboDamRegistration = boxOf(&DogRecord::DamRegistration);
    cboSireName = boxOf(&DogRecord::SireName);
    cboSireRegistration = boxOf(&DogRecord::SireRegistration);
}

void TfrmMain::buildMainPage(QWidget *page)
{
    QWidget *panel = addPagePanel(page, "pnlMain");

    buildRecordBoxes(panel);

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

    // The label names its box: a mnemonic in it goes there, and it is the box's accessible name.
    panel->findChild<QLabel *>("lblNotes", Qt::FindDirectChildrenOnly)->setBuddy(txtExtraNotes);

    // Undo and Redo in the record's boxes are the window's, over the whole record, not the box's own.
    // A combo box hands the key to its line edit itself, so both are watched.
    for (QComboBox *box : recordTextBoxes()) {
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
    txtExtraNotes->installEventFilter(this);
}

} // namespace velmaro
