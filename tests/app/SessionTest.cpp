// The program killed or told to stop: a process with the real window and the program's signal
// handling is typed into and then killed (SIGKILL) or stopped (SIGTERM, SIGINT, SIGHUP) while a
// row is being edited; the next start offers what was typed. The built program itself is stopped
// at rest and while its restore question is up. Each child is this test program started again on
// the SessionChild test, which runs only when the parent asks for it.
#include "app/TerminationSignals.h"
#include "controls/UserDialogs.h"
#include "window/NotesEdit.h"
#include "window/Recovery.h"
#include "window/ScriptedDialogs.h"
#include "window/TfrmMain.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>

namespace velmaro {
namespace {

constexpr const char *kScenarioVariable = "VELMARO_SESSION_CHILD";
constexpr const char *kFolderVariable = "VELMARO_SESSION_FOLDER";
constexpr const char *kReady = "session-ready";

// ---------------------------------------------------------------- the child

TEST(SessionChild, Run)
{
    const QString scenario = qEnvironmentVariable(kScenarioVariable);
    if (scenario.isEmpty())
        GTEST_SKIP() << "runs only as the child of the session tests";
    ScriptedDialogs dialogs;
    TfrmMain window(qEnvironmentVariable(kFolderVariable), {}, [] { return QDateTime::currentDateTime(); }, dialogs);
    endOnTerminationSignals([&window] { window.endSession(); });
    window.show();
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    const auto typeIn = [&window](const char *box, const QString &text) {
        QWidget *widget = window.findChild<QWidget *>(box);
        if (auto *combo = qobject_cast<QComboBox *>(widget))
            widget = combo->lineEdit();
        QTest::keyClicks(widget, text);
    };
    // The record itself is left unchanged where only a row page's boxes or the notes' look change.
    if (scenario != "add-row-typed" && scenario != "notes-style")
        typeIn("cboName", "Rexie");
    auto *pages = window.findChild<QTabWidget *>("tcMain");
    if (scenario == "edit-row" || scenario == "edit-row-typed") {
        pages->setCurrentIndex(TfrmMain::kPageBreeding);
        typeIn("cboBred", "2020");
        QTest::mouseClick(window.findChild<QWidget *>("cmdAddBreedingRecord"), Qt::LeftButton);
        typeIn("cboBred", "2021");
        QTest::mouseClick(window.findChild<QWidget *>("cmdAddBreedingRecord"), Qt::LeftButton);
        auto *rows = window.findChild<QTreeView *>("lvwBreeding");
        rows->setFocus();
        rows->selectionModel()->select(rows->model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::keyClick(rows, Qt::Key_F2);
        ASSERT_TRUE(window.IsEditingRow(TfrmMain::kPageBreeding));
        if (scenario == "edit-row-typed") {
            typeIn("cboBred", "x");
            typeIn("cboWithWhom", "Max");
        }
    } else if (scenario == "add-row-typed") {
        pages->setCurrentIndex(TfrmMain::kPageMedical);
        typeIn("cboDA2PLPLUSP", "DA 1");
        typeIn("txtOther", "Ear check");
    } else if (scenario == "notes-style") {
        dialogs.fontAnswers = {FontChoice{"DejaVu Serif", 16, kFontItalic, 0x008000}};
        QTest::mouseClick(window.findChild<QWidget *>("cmdChooseNotesFont"), Qt::LeftButton);
    }
    std::printf("%s\n", kReady);
    std::fflush(stdout);
    EXPECT_EQ(QApplication::exec(), 0);
}

// ---------------------------------------------------------------- the parent

class SessionTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    QString folder() const { return temporary.path() + "/"; }
    QString path(const QString &name) const { return folder() + name; }

    QStringList recoveryFiles() const
    {
        return QDir(path("data")).entryList({"velmaro-*.recovery"}, QDir::Files, QDir::Name);
    }

    // Starts this test program as a child in a scenario and waits until it says it is ready.
    void startChild(QProcess &child, const char *scenario)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kScenarioVariable, scenario);
        environment.insert(kFolderVariable, folder());
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SessionChild.Run"});
        ASSERT_TRUE(child.waitForStarted(10000));
        QByteArray out;
        while (!out.contains(kReady)) {
            ASSERT_TRUE(child.waitForReadyRead(20000)) << out.toStdString() << child.readAllStandardError().toStdString();
            out += child.readAllStandardOutput();
        }
    }

    // Milliseconds from the signal until the process has ended.
    static qint64 signalAndWait(QProcess &child, int signal)
    {
        QElapsedTimer ending;
        ending.start();
        ::kill(pid_t(child.processId()), signal);
        EXPECT_TRUE(child.waitForFinished(10000));
        return ending.elapsed();
    }

    // The next start of the program, which offers what the last run left.
    void expectRestoredAtTheNextStart(const QString &name)
    {
        ScriptedDialogs dialogs;
        dialogs.messageAnswers = {kButtonRestore};
        TfrmMain window(folder(), {}, [] { return QDateTime::currentDateTime(); }, dialogs);
        window.show();
        QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].caption, "Restore unsaved changes?");
        EXPECT_EQ(window.findChild<QComboBox *>("cboName")->currentText(), name);
        EXPECT_EQ(window.statusPanelText(0), "Record Filename - [New Dog Record 1*]");
        // A row left open for editing comes back open, and is closed as the user closes it.
        for (const char *cancel : {"cmdCancelBreedingEdit", "cmdCancelMedicalEdit"})
            if (QWidget *button = window.findChild<QWidget *>(cancel); button->isEnabled())
                QTest::mouseClick(button, Qt::LeftButton);
        // Closed without saving: the restored record's file goes with the run.
        dialogs.messageAnswers = {kButtonNo};
        EXPECT_TRUE(window.close());
    }
};

TEST_F(SessionTest, KilledTwoSecondsAfterTypingTheTypedTextComesBack)
{
    QProcess child;
    startChild(child, "type");
    QTest::qWait(2000);
    child.kill(); // SIGKILL: nothing of the program runs any more
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(recoveryFiles().size(), 1);
    expectRestoredAtTheNextStart("Rexie");
}

TEST_F(SessionTest, KilledWhileTypingInARowPageTheBoxesAndTheOpenRowComeBack)
{
    const struct {
        const char *scenario;
        int page;
        const char *modeLabel;
        QString mode;
        std::vector<std::pair<const char *, QString>> boxes;
        QString name;
    } kCases[] = {
        {"edit-row-typed", TfrmMain::kPageBreeding, "lblAddOrEditBreeding", "Editing Breeding Record #2",
         {{"cboBred", "2021x"}, {"cboWithWhom", "Max"}, {"cboLitterBornDate", ""}, {"txtPuppies", ""}}, "Rexie"},
        // Only the boxes hold anything: the record itself is as it was started.
        {"add-row-typed", TfrmMain::kPageMedical, "lblAddOrEditMedical", "Adding/Deleting Medical Record",
         {{"cboDA2PLPLUSP", "DA 1"}, {"cboRabies", ""}, {"txtOther", "Ear check"}}, ""},
    };
    for (const auto &c : kCases) {
        QProcess child;
        startChild(child, c.scenario);
        QTest::qWait(2000);
        child.kill();
        ASSERT_TRUE(child.waitForFinished(10000));
        ASSERT_EQ(recoveryFiles().size(), 1) << c.scenario;

        ScriptedDialogs dialogs;
        dialogs.messageAnswers = {kButtonRestore};
        TfrmMain window(folder(), {}, [] { return QDateTime::currentDateTime(); }, dialogs);
        window.show();
        QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.scenario;
        EXPECT_EQ(window.findChild<QComboBox *>("cboName")->currentText(), c.name) << c.scenario;
        EXPECT_EQ(window.findChild<QTabWidget *>("tcMain")->currentIndex(), c.page) << c.scenario;
        const bool editing = c.mode.startsWith("Editing");
        EXPECT_EQ(window.IsEditingRow(TfrmMain::Page(c.page)), editing) << c.scenario;
        EXPECT_EQ(window.findChild<QLabel *>(c.modeLabel)->text(), c.mode) << c.scenario;
        for (const auto &[box, text] : c.boxes) {
            QWidget *widget = window.findChild<QWidget *>(box);
            const QString shown = qobject_cast<QComboBox *>(widget) ? static_cast<QComboBox *>(widget)->currentText()
                                                                    : static_cast<QLineEdit *>(widget)->text();
            EXPECT_EQ(shown, text) << c.scenario << " " << box;
        }
        if (editing) {
            // The open row itself is as it was: the boxes hold a copy, not yet committed.
            auto *rows = window.findChild<QTreeView *>("lvwBreeding");
            ASSERT_EQ(rows->model()->rowCount(), 2);
            EXPECT_EQ(rows->model()->index(1, 0).data().toString(), "2021");
            // and Edit Record commits the typed copy into that row.
            QTest::mouseClick(window.findChild<QWidget *>("cmdAddBreedingRecord"), Qt::LeftButton);
            EXPECT_EQ(rows->model()->index(1, 0).data().toString(), "2021x");
            EXPECT_EQ(rows->model()->index(1, 1).data().toString(), "Max");
        }
        dialogs.messageAnswers = {kButtonNo};
        EXPECT_TRUE(window.close());
        ASSERT_TRUE(recoveryFiles().empty());
    }
}

TEST_F(SessionTest, KilledAfterOnlyTheNotesLookChangedTheLookComesBack)
{
    QProcess child;
    startChild(child, "notes-style");
    QTest::qWait(2000);
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    ASSERT_EQ(recoveryFiles().size(), 1);

    ScriptedDialogs dialogs;
    dialogs.messageAnswers = {kButtonRestore};
    TfrmMain window(folder(), {}, [] { return QDateTime::currentDateTime(); }, dialogs);
    window.show();
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const NotesStyle style = window.findChild<NotesEdit *>("txtExtraNotes")->notesStyle();
    EXPECT_EQ(style.FontName, "DejaVu Serif");
    EXPECT_EQ(style.FontSize, 16);
    EXPECT_EQ(style.FontStyle, kFontItalic);
    EXPECT_EQ(style.FontColor, 0x008000);
    dialogs.messageAnswers = {kButtonNo};
    EXPECT_TRUE(window.close());
}

TEST_F(SessionTest, StopSignalsEndTheProgramWithinASecondWhileARowIsBeingEdited)
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        QProcess child;
        startChild(child, "edit-row");
        // What the program writes on its way out: the preferences, and the record typed just now.
        ASSERT_TRUE(QFile::remove(path("prefs/preferences.xml")));
        const qint64 took = signalAndWait(child, signal);
        EXPECT_LT(took, 1000) << "signal " << signal;
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "signal " << signal;
        EXPECT_EQ(child.exitCode(), 0) << "signal " << signal;
        EXPECT_TRUE(QFile::exists(path("prefs/preferences.xml"))) << "signal " << signal;
        EXPECT_EQ(recoveryFiles().size(), 1) << "signal " << signal;
        expectRestoredAtTheNextStart("Rexie");
        ASSERT_TRUE(recoveryFiles().empty());
    }
}

// The built program, copied into a folder of its own so its files stay there.
class ProgramSessionTest : public SessionTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::copy(VELMARO_PROGRAM_PATH, path("velmaro")));
        QDir(folder()).mkdir("data");
    }

    void startProgram(QProcess &program)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.start(path("velmaro"), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        // The program's lock in the data folder says it runs; the window is up a moment later.
        QElapsedTimer waited;
        waited.start();
        while (QDir(path("data")).entryList({"velmaro-*.lock"}, QDir::Files).isEmpty()) {
            ASSERT_LT(waited.elapsed(), 20000) << "the program did not start";
            ASSERT_EQ(program.state(), QProcess::Running);
            QTest::qWait(20);
        }
        QTest::qWait(500);
    }
};

TEST_F(ProgramSessionTest, SigtermEndsTheProgramWithinASecond)
{
    QProcess program;
    startProgram(program);
    EXPECT_LT(signalAndWait(program, SIGTERM), 1000);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(path("prefs/preferences.xml")));
    EXPECT_TRUE(recoveryFiles().empty());
}

TEST_F(ProgramSessionTest, SigtermWhileTheRestoreQuestionIsUpKeepsTheLeftRecord)
{
    RecoveryState left;
    left.record.Name = "Rex";
    left.documentName = "New Dog Record 1";
    const QByteArray bytes = QByteArray::fromStdString(recoveryFileText(left));
    QFile file(path("data/velmaro-1-1.recovery"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    QProcess program;
    startProgram(program);
    EXPECT_LT(signalAndWait(program, SIGTERM), 1000);
    EXPECT_EQ(program.exitCode(), 0);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    EXPECT_EQ(recoveryFiles(), QStringList({"velmaro-1-1.recovery"}));
}

} // namespace
} // namespace velmaro
