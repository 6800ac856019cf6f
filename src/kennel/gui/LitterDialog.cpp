// The litter dialog: its controls, reading the dam's kennel off the window's thread, and OK.
#include "kennel/gui/LitterDialog.h"

#include "controls/SaveOffThread.h"
#include "kennel/KennelScan.h"
#include "kennel/Litter.h"
#include "kennel/gui/KennelDogChoiceModel.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"

#include <QComboBox>
#include <QCompleter>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>

namespace velmaro {

namespace {

constexpr const char *kRefusedCaption = "Error: Cannot write the litter.";
constexpr const char *kFailedCaption = "Error: The litter was not written completely.";
constexpr const char *kWrittenCaption = "Litter Written - Velmaro";
constexpr const char *kUnfinishedCaption = "Litter Left Unfinished - Velmaro";
constexpr const char *kPupWrittenText = "Written";
constexpr const char *kPupNotWrittenText = "Not written";
// %1 the pups' files written, %2 those not written.
constexpr const char *kPartlyWrittenText =
    "Written: %1. Not written yet: %2. OK writes the pups not written; Cancel leaves them unwritten.";
constexpr const char *kUnfinishedText =
    "The litter was left unfinished. Written: %1. Not written: %2 (what was typed for them is not kept).";
// %1 the number of pups, %2 the dam's record file; %2 after the row that could not be added is the reason.
constexpr const char *kRowInFileText = " The litter's breeding row (%1 pups) is in the dam's record \"%2\".";
constexpr const char *kRowInOpenRecordAfterText =
    " The litter's breeding row (%1 pups) is in the dam's open record; save it to keep it.";
constexpr const char *kRowMissingText =
    " The litter's breeding row could not be added to the dam's record \"%1\"%2; add it by hand.";
constexpr const char *kRowInOpenRecordText =
    " The dam's record is open with unsaved changes, so the litter's breeding row was added there and not to "
    "her file; save the record to keep it.";
constexpr const char *kReadingText = "Reading the kennel...";

QString text(const std::string &utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

// The date born, typed as a date is read. A digit typed over the whole text (Ctrl+A, or all of it
// selected by the mouse) starts a new date at the month: left to itself the box would take it in the
// part the cursor ended in, or drop it, and keep the old month. A slash typed just after a part filled
// itself and moved on (the "3" of 3/5, the "15" of 03/15) closes that part, so it does not skip
// the next one as well. The box cuts a day the month lacks (02/30) to another day, or drops its
// digit; the keys typed since the text was typed over are kept, so that OK refuses such a date
// rather than write the other one without a word.
class BornDateEdit : public QDateEdit {
public:
    BornDateEdit(const QDate &date, QWidget *parent) : QDateEdit(date, parent)
    {
        // A date picked from the calendar or set by the program is a day of the calendar.
        connect(this, &QDateTimeEdit::dateChanged, this, [this] {
            if (!m_inKey) {
                m_typing = false;
                m_notADay.clear();
            }
        });
    }

    // A whole date typed that is not a day of the calendar, until the box is typed over again.
    QString notADay() const { return m_notADay; }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString typed = event->text();
        const bool digit = typed.size() == 1 && typed.at(0).isDigit();
        const bool slash = typed == "/";
        const QLineEdit *edit = lineEdit();
        const bool overAll = edit->hasSelectedText() && edit->selectedText() == edit->text();
        // Typed from the month selected whole (as Tab into the box leaves it) or over all of it.
        const bool fromMonth = edit->hasSelectedText() && edit->selectionStart() == 0 && currentSectionIndex() == 0;
        if (digit && overAll)
            setSelectedSection(sectionAt(0));
        if (digit && (overAll || fromMonth)) {
            m_typing = true;
            m_typed.clear();
            m_notADay.clear();
        }
        const int key = event->key();
        const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                              || key == Qt::Key_AltGr || key == Qt::Key_Meta;
        if (m_typing && (digit || slash))
            m_typed += typed;
        else if (!modifier)
            m_typing = false; // an arrow, Backspace or any other key: the box's own text counts
        if (slash && m_movedOn) {
            m_movedOn = false;
            event->accept();
        } else {
            const int section = currentSectionIndex();
            m_inKey = true;
            QDateEdit::keyPressEvent(event);
            m_inKey = false;
            m_movedOn = digit && currentSectionIndex() != section;
        }
        if (!m_typing)
            m_notADay.clear();
        if (m_typing) {
            // The box caps a day against the month and year it shows while they are still being
            // typed (02/29 becomes 02/28 before 2024 is typed): a whole date typed is the date.
            const QDate whole = typedDay(m_typed);
            if (whole.isValid() && whole != date()) {
                m_inKey = true;
                setDate(whole);
                m_inKey = false;
            }
            m_notADay = typedNotADay(m_typed);
        }
    }

    void focusInEvent(QFocusEvent *event) override
    {
        m_movedOn = false;
        m_typing = false;
        QDateEdit::focusInEvent(event);
    }

private:
    // The month, day and year of "03/15/2026" or "03152026" typed whole; false for anything else.
    static bool typedParts(const QString &typed, int &month, int &day, QString &year)
    {
        QStringList parts = typed.split('/');
        if (parts.size() == 1 && typed.size() == 8)
            parts = QStringList{typed.left(2), typed.mid(2, 2), typed.mid(4)};
        if (parts.size() != 3 || parts[0].isEmpty() || parts[0].size() > 2 || parts[1].isEmpty()
            || parts[1].size() > 2 || parts[2].size() != 4)
            return false;
        month = parts[0].toInt();
        day = parts[1].toInt();
        year = parts[2];
        return true;
    }

    // The day a date typed whole names (invalid when it names none).
    static QDate typedDay(const QString &typed)
    {
        int month = 0, day = 0;
        QString year;
        return typedParts(typed, month, day, year) ? QDate(year.toInt(), month, day) : QDate();
    }

    // "02/30/2026" or "02302026" typed whole, as the date it names when that is no day of the calendar.
    static QString typedNotADay(const QString &typed)
    {
        int month = 0, day = 0;
        QString year;
        if (!typedParts(typed, month, day, year) || QDate(year.toInt(), month, day).isValid())
            return {};
        return QString("%1/%2/%3").arg(month, 2, 10, QChar('0')).arg(day, 2, 10, QChar('0')).arg(year);
    }

    bool m_movedOn = false;
    bool m_inKey = false;
    bool m_typing = false; // the keys since the whole text was typed over are all digits and slashes
    QString m_typed;
    QString m_notADay;
};

LitterDialog::LitterDialog(std::shared_ptr<const KennelSnapshot> snapshot, int sire, int dam, UserDialogs &dialogs,
                           OpenDamRecord damRecord, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_damRecord(std::move(damRecord))
{
    buildControls();
    takeKennel(std::move(snapshot), sire, dam);
}

LitterDialog::LitterDialog(const std::string &damFile, const std::string &cacheFolder, UserDialogs &dialogs,
                           OpenDamRecord damRecord, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs), m_damRecord(std::move(damRecord))
{
    buildControls();
    lblLitterDam->setText(kReadingText);
    // The pups go into the dam's own folder, which is read as the kennel window reads a folder.
    std::string folder = folderPart(damFile);
    while (folder.size() > 1 && folder.back() == kPathSeparator)
        folder.pop_back();
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    const auto cancel = m_cancel;
    m_scanThread = QThread::create([this, folder, damFile, cacheFolder, cancel] {
        KennelScanOptions options;
        options.cacheFolder = cacheFolder;
        options.cancel = cancel.get();
        KennelScan scan = scanKennel(folder, options);
        if (cancel->load())
            return;
        auto snapshot = std::make_shared<KennelSnapshot>();
        snapshot->folder = folder;
        snapshot->folderReadable = scan.folderReadable;
        snapshot->kennel = Kennel(std::move(scan.dogs), scan.unreadableFolders);
        prepareDogChoices(*snapshot, {KennelColumn::Name});
        int dam = kNoDog;
        for (int i = 0; i < snapshot->kennel.size() && dam == kNoDog; ++i)
            if (sameFile(snapshot->kennel.dog(i).file, damFile))
                dam = i;
        std::shared_ptr<const KennelSnapshot> done = std::move(snapshot);
        QMetaObject::invokeMethod(this, [this, done, dam] { takeKennel(done, kNoDog, dam); }, Qt::QueuedConnection);
    });
    m_scanThread->start();
}

LitterDialog::~LitterDialog()
{
    if (m_scanThread) {
        m_cancel->store(true);
        m_scanThread->wait();
        delete m_scanThread;
    }
}

void LitterDialog::buildControls()
{
    setObjectName("frmLitter");
    setWindowTitle(kLitterDialogTitle);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    lblLitterDam = new QLabel(this);
    lblLitterDam->setObjectName("lblLitterDam");
    lblLitterDam->setTextFormat(Qt::PlainText);
    form->addRow("Dam:", lblLitterDam);
    lblLitterBreed = new QLabel(this);
    lblLitterBreed->setObjectName("lblLitterBreed");
    lblLitterBreed->setTextFormat(Qt::PlainText);
    form->addRow("Breed:", lblLitterBreed);

    // The kennel's males, found by any part of their name or registration as the user types.
    cboLitterSire = new QComboBox(this);
    cboLitterSire->setObjectName("cboLitterSire");
    cboLitterSire->setEditable(true);
    cboLitterSire->setInsertPolicy(QComboBox::NoInsert);
    cboLitterSire->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboLitterSire->setMinimumContentsLength(30);
    m_sires = new KennelDogChoiceModel(this);
    cboLitterSire->setModel(m_sires);
    qobject_cast<QListView *>(cboLitterSire->view())->setUniformItemSizes(true);
    auto *completer = new QCompleter(m_sires, cboLitterSire);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    cboLitterSire->setCompleter(completer);
    auto *sireLabel = new QLabel("&Sire:", this);
    sireLabel->setBuddy(cboLitterSire);
    form->addRow(sireLabel, cboLitterSire);

    dtLitterBorn = new BornDateEdit(QDate::currentDate(), this);
    dtLitterBorn->setObjectName("dtLitterBorn");
    // The program's own date form, as the status bar shows today.
    dtLitterBorn->setDisplayFormat("MM/dd/yyyy");
    dtLitterBorn->setCalendarPopup(true);
    auto *bornLabel = new QLabel("Date &born:", this);
    bornLabel->setBuddy(dtLitterBorn);
    form->addRow(bornLabel, dtLitterBorn);

    spnLitterPups = new QSpinBox(this);
    spnLitterPups->setObjectName("spnLitterPups");
    spnLitterPups->setRange(1, kMostPups);
    auto *pupsLabel = new QLabel("Number of &pups:", this);
    pupsLabel->setBuddy(spnLitterPups);
    form->addRow(pupsLabel, spnLitterPups);
    layout->addLayout(form);

    tblLitterPups = new QWidget(this);
    tblLitterPups->setObjectName("tblLitterPups");
    m_pupGrid = new QGridLayout(tblLitterPups);
    int column = 0;
    for (const char *heading : {"Name", "Sex", "Colour"})
        m_pupGrid->addWidget(new QLabel(heading, tblLitterPups), 0, column++);
    m_pupGrid->setColumnStretch(0, 2);
    m_pupGrid->setColumnStretch(2, 1);
    m_pupGrid->setRowStretch(kMostPups + 1, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(tblLitterPups);
    scroll->setWidgetResizable(true);
    scroll->setMinimumHeight(180);
    layout->addWidget(scroll, 1);

    // After a write that failed part-way: what is written and what OK writes next.
    lblLitterState = new QLabel(this);
    lblLitterState->setObjectName("lblLitterState");
    lblLitterState->setTextFormat(Qt::PlainText);
    lblLitterState->setWordWrap(true);
    lblLitterState->hide();
    layout->addWidget(lblLitterState);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName("cmdLitterOk");
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName("cmdLitterCancel");
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &LitterDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &LitterDialog::reject);
    connect(spnLitterPups, qOverload<int>(&QSpinBox::valueChanged), this, &LitterDialog::setPupCount);
    setPupCount(spnLitterPups->value());
    resize(560, 460);
}

void LitterDialog::setBornDate(const QDate &date)
{
    dtLitterBorn->setDate(date);
}

void LitterDialog::takeKennel(std::shared_ptr<const KennelSnapshot> snapshot, int sire, int dam)
{
    m_snapshot = std::move(snapshot);
    m_dam = dam;
    m_sires->setDogs(m_snapshot, &m_snapshot->sires);
    const Kennel &kennel = m_snapshot->kennel;
    const bool damKnown = dam >= 0 && dam < kennel.size() && kennel.dog(dam).readable();
    if (damKnown) {
        const DogRecord &d = kennel.dog(dam).record;
        lblLitterDam->setText(kennelDogLabel(kennel.dog(dam)));
        lblLitterBreed->setText(d.Breed.empty() ? QString("(none given)") : text(d.Breed));
    } else {
        lblLitterDam->setText("The dam's record is not among the readable records of its folder.");
    }
    const int row = sire >= 0 && sire < kennel.size() ? m_sires->rowOfDog(sire) : -1;
    cboLitterSire->setCurrentIndex(row);
    if (row < 0)
        cboLitterSire->setEditText({});
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(damKnown);
    emit kennelRead();
}

void LitterDialog::setPupCount(int count)
{
    // Rows the user shrinks away go with what was typed in them; the others keep theirs.
    while (static_cast<int>(m_pups.size()) > count) {
        const PupRow row = m_pups.back();
        m_pups.pop_back();
        delete row.name;
        delete row.sex;
        delete row.colour;
        delete row.state;
    }
    while (static_cast<int>(m_pups.size()) < count) {
        const int number = static_cast<int>(m_pups.size()) + 1;
        PupRow row{new QLineEdit(tblLitterPups), new QComboBox(tblLitterPups), new QLineEdit(tblLitterPups),
                   new QLabel(tblLitterPups)};
        row.state->setObjectName(QString("lblLitterPupState%1").arg(number));
        row.name->setObjectName(QString("txtLitterPupName%1").arg(number));
        row.name->setAccessibleName(QString("Name of pup %1").arg(number));
        // No sex is taken for granted: a pup left without one is refused by name.
        row.sex->addItems({"", "M", "F"});
        row.sex->setObjectName(QString("cboLitterPupSex%1").arg(number));
        row.sex->setAccessibleName(QString("Sex of pup %1").arg(number));
        row.colour->setObjectName(QString("txtLitterPupColor%1").arg(number));
        row.colour->setAccessibleName(QString("Colour of pup %1").arg(number));
        m_pupGrid->addWidget(row.name, number, 0);
        m_pupGrid->addWidget(row.sex, number, 1);
        m_pupGrid->addWidget(row.colour, number, 2);
        m_pupGrid->addWidget(row.state, number, 3);
        m_pups.push_back(row);
    }
    m_written.resize(m_pups.size(), false);
    // Tab walks the rows in reading order, then on to the buttons.
    QWidget *previous = spnLitterPups;
    for (const PupRow &row : m_pups)
        for (QWidget *box : {static_cast<QWidget *>(row.name), static_cast<QWidget *>(row.sex),
                             static_cast<QWidget *>(row.colour)}) {
            setTabOrder(previous, box);
            previous = box;
        }
    setTabOrder(previous, m_buttons->button(QDialogButtonBox::Ok));
}

int LitterDialog::chosenSire() const
{
    if (!m_snapshot)
        return kNoDog;
    const QString typed = cboLitterSire->currentText();
    int row = cboLitterSire->currentIndex();
    if (row < 0 || cboLitterSire->itemText(row) != typed)
        row = cboLitterSire->findText(typed, Qt::MatchFixedString);
    if (row < 0) {
        // Typed rather than picked: a male of the kennel by his registration or his name.
        const Kennel &kennel = m_snapshot->kennel;
        const std::string given = typed.trimmed().toStdString();
        int dog = kennel.findByRegistration(given);
        if (dog == kNoDog)
            dog = kennel.findByName(given);
        const std::vector<int> &sires = m_snapshot->sires;
        return std::find(sires.begin(), sires.end(), dog) != sires.end() ? dog : kNoDog;
    }
    return m_snapshot->kennel.findByFile(nativePath(cboLitterSire->itemData(row, Qt::UserRole).toString()));
}

void LitterDialog::report(const QString &message, const QString &caption, MessageIcon icon)
{
    MessageRequest request;
    request.text = message;
    request.caption = caption;
    request.icon = icon;
    m_dialogs.message(request);
}

std::vector<LitterPup> LitterDialog::typedPups() const
{
    std::vector<LitterPup> pups;
    for (std::size_t i = 0; i < m_pups.size(); ++i) {
        const PupRow &row = m_pups[i];
        pups.push_back({row.name->text().toStdString(), row.sex->currentText().toStdString(),
                        row.colour->text().toStdString(), m_written[i]});
    }
    return pups;
}

bool LitterDialog::partlyWritten() const
{
    const auto written = std::count(m_written.begin(), m_written.end(), true);
    return written > 0 && written < static_cast<long>(m_written.size());
}

void LitterDialog::rowPlaced(const std::string &damFile, const BreedingRow &row, bool rowInFile)
{
    m_rowPlaced = true;
    m_rowInOpenRecord = !rowInFile;
    if (m_damRecord.litterWritten)
        m_damRecord.litterWritten(damFile, row, rowInFile);
}

QString LitterDialog::pupShown(std::size_t index) const
{
    const QString name = m_pups[index].name->text().trimmed();
    return name.isEmpty() ? QString("pup %1").arg(index + 1) : text(pupFileName(name.toStdString()));
}

void LitterDialog::showWritten()
{
    const bool any = std::find(m_written.begin(), m_written.end(), true) != m_written.end();
    cboLitterSire->setEnabled(!any);
    dtLitterBorn->setEnabled(!any);
    spnLitterPups->setEnabled(!any);
    QStringList written;
    QStringList missing;
    for (std::size_t i = 0; i < m_pups.size(); ++i) {
        const PupRow &row = m_pups[i];
        row.state->setText(any ? (m_written[i] ? kPupWrittenText : kPupNotWrittenText) : "");
        // A written pup's file is its own now: nothing of it is typed or written again here.
        row.name->setReadOnly(m_written[i]);
        row.sex->setEnabled(!m_written[i]);
        row.colour->setReadOnly(m_written[i]);
        (m_written[i] ? written : missing) << pupShown(i);
    }
    if (!any) {
        lblLitterState->hide();
        return;
    }
    lblLitterState->setText(QString(kPartlyWrittenText).arg(written.join(", "), missing.join(", ")));
    lblLitterState->show();
    // Focus goes to the first pup still to write.
    for (std::size_t i = 0; i < m_pups.size(); ++i)
        if (!m_written[i]) {
            m_pups[i].name->setFocus();
            break;
        }
}

void LitterDialog::accept()
{
    if (!m_snapshot || m_dam == kNoDog)
        return;
    const bool started = std::find(m_written.begin(), m_written.end(), true) != m_written.end();
    // Once a pup is written, the litter's sire is the one it was written with.
    const int sire = started ? m_litterSire : chosenSire();
    if (sire == kNoDog) {
        const QString typed = cboLitterSire->currentText();
        report(typed.isEmpty() ? QString("Choose the sire of the litter from the kennel's males.")
                               : "No male of the kennel is \"" + typed + "\": choose the sire from the list.",
               kRefusedCaption, MessageIcon::Error);
        cboLitterSire->setFocus();
        return;
    }
    // The date as typed when the box could not show it (02/30), else as the box shows it: refused with
    // the rest when it is no day of the calendar, never written as another day without a word.
    const QString notADay = dtLitterBorn->notADay();
    const std::string born = (notADay.isEmpty() ? dtLitterBorn->text() : notADay).toStdString();
    const LitterPlan plan = planLitter(m_snapshot->kennel, m_snapshot->folder, sire, m_dam, born, typedPups());
    if (!plan.ok()) {
        QString message = "The litter cannot be written:";
        for (const std::string &refusal : plan.refusals)
            message += "\n" + text(refusal) + ".";
        report(message, kRefusedCaption, MessageIcon::Error);
        // The date stays refused until it is typed again or picked: the day the box shows is not the
        // one typed.
        if (plan.born.empty())
            dtLitterBorn->setFocus();
        return;
    }

    // A dam's record with unsaved changes in the main window takes the row there instead.
    const bool rowToOpenRecord =
        !m_rowPlaced && m_damRecord.hasUnsavedChanges && m_damRecord.hasUnsavedChanges(plan.damFile);
    // A row placed in her file before is looked for there again (and found, not added twice).
    const bool rowToFile = !m_rowInOpenRecord && !rowToOpenRecord;
    auto result = std::make_shared<LitterResult>();
    std::string first;
    for (const LitterPlan::Pup &pup : plan.pups)
        if (!pup.written && first.empty())
            first = pup.path;
    const SaveResult saved = saveOffWindowThread(
        this, kLitterDialogTitle, text(fileNamePart(first)),
        [plan, result, rowToFile](const std::function<bool()> &cancelled) {
            LitterWriteOptions options;
            options.addDamRow = rowToFile;
            options.lockWaitMilliseconds = -1;
            options.cancelled = cancelled;
            *result = writeLitter(plan, options);
            return result->ok() ? SaveResult{} : result->failure;
        });
    for (std::size_t i = 0; i < plan.pups.size(); ++i)
        if (std::find(result->written.begin(), result->written.end(), plan.pups[i].path) != result->written.end())
            m_written[i] = true;
    m_wroteFiles = m_wroteFiles || !result->written.empty() || result->damUpdated;
    const bool anyWritten = std::find(m_written.begin(), m_written.end(), true) != m_written.end();
    const bool allWritten = std::find(m_written.begin(), m_written.end(), false) == m_written.end();
    if (anyWritten && !started)
        m_litterSire = sire;
    if (!m_rowPlaced && (result->damUpdated || result->damHadRow))
        rowPlaced(plan.damFile, plan.damRow, true);
    else if (!m_rowPlaced && rowToOpenRecord && anyWritten)
        rowPlaced(plan.damFile, plan.damRow, false);
    const QString openRecordText = rowToOpenRecord && anyWritten ? kRowInOpenRecordText : "";

    if (!saved.ok()) {
        showWritten();
        if (saved.outcome == SaveOutcome::Cancelled && result->written.empty())
            return;
        report(text(litterReport(plan, *result)) + openRecordText, kFailedCaption, MessageIcon::Error);
        // Every pup written (only the dam's row failed): the dialog has done its part. Otherwise it
        // stays with what the user typed for the pups not written.
        if (allWritten)
            QDialog::accept();
        return;
    }
    report(text(litterReport(plan, *result)) + openRecordText, kWrittenCaption, MessageIcon::Information);
    QDialog::accept();
}

void LitterDialog::reject()
{
    if (!partlyWritten()) {
        QDialog::reject();
        return;
    }
    // A litter left part-way: its row still goes to the dam when no attempt could place it.
    QStringList written;
    QStringList missing;
    std::vector<LitterPup> pups;
    for (std::size_t i = 0; i < m_pups.size(); ++i) {
        (m_written[i] ? written : missing) << pupShown(i);
        if (m_written[i])
            pups.push_back({m_pups[i].name->text().toStdString(), m_pups[i].sex->currentText().toStdString(),
                            m_pups[i].colour->text().toStdString(), true});
    }
    const std::string born = dtLitterBorn->date().toString("MM/dd/yyyy").toStdString();
    LitterPlan plan = planLitter(m_snapshot->kennel, m_snapshot->folder, m_litterSire, m_dam, born, pups);
    plan.damRow.Puppies = std::to_string(m_pups.size());
    const QString damFile = text(relativeFilePath(plan.damFile, m_snapshot->folder));
    std::string reason = plan.ok() ? std::string() : plan.refusals.front();
    if (!m_rowPlaced && plan.ok()) {
        const bool toOpenRecord = m_damRecord.hasUnsavedChanges && m_damRecord.hasUnsavedChanges(plan.damFile);
        auto result = std::make_shared<LitterResult>();
        if (!toOpenRecord)
            saveOffWindowThread(this, kLitterDialogTitle, text(fileNamePart(plan.damFile)),
                                [plan, result](const std::function<bool()> &cancelled) {
                                    LitterWriteOptions options;
                                    options.lockWaitMilliseconds = -1;
                                    options.cancelled = cancelled;
                                    *result = writeLitter(plan, options);
                                    return result->ok() ? SaveResult{} : result->failure;
                                });
        m_wroteFiles = m_wroteFiles || result->damUpdated;
        if (toOpenRecord || result->damUpdated || result->damHadRow)
            rowPlaced(plan.damFile, plan.damRow, !toOpenRecord);
        else
            reason = result->failure.detail;
    }
    const QString count = text(plan.damRow.Puppies);
    const QString rowText =
        !m_rowPlaced       ? QString(kRowMissingText).arg(damFile, reason.empty() ? QString() : ": " + text(reason))
        : m_rowInOpenRecord ? QString(kRowInOpenRecordAfterText).arg(count)
                            : QString(kRowInFileText).arg(count, damFile);
    report(QString(kUnfinishedText).arg(written.join(", "), missing.join(", ")) + rowText, kUnfinishedCaption,
           MessageIcon::Warning);
    QDialog::reject();
}

} // namespace velmaro
