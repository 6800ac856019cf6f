// The unsaved record on disk: written a moment after typing, gone once the record is saved,
// replaced or the run ends normally, offered again after a run that did not end normally, and
// never taken from a copy of the program that still runs.
#include "MainWindowFixture.h"
#include "RecoveryFiles.h"

#include "platform/gui/NativePath.h"
#include "record/RecordFile.h"
#include "window/Recovery.h"

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

namespace velmaro::testing {
namespace {

constexpr const char *kRestoreCaption = "Restore unsaved changes?";

class RecoveryTest : public MainWindowFixture {
protected:
    QStringList recoveryFiles() const { return recoveryFilesIn(path("data")); }
    // Waits as the user would for the write that follows typing.
    bool waitForRecoveryFile() const { return waitForRecoveryFileIn(path("data"), *window); }

    std::optional<RecoveryState> recoveryOnDisk() const
    {
        const QStringList files = recoveryFiles();
        if (files.size() != 1)
            return std::nullopt;
        QFile file(path("data/" + files.first()));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return readRecoveryText(file.readAll().toStdString());
    }

    // The window goes away as a killed program does: no close, no question, its files stay.
    void crash() { window.reset(); }

    // A record typed into a new window, left on disk by a run that then died.
    void leaveTypedRecordBehind(const QString &name)
    {
        start();
        type("cboName", name);
        ASSERT_TRUE(waitForRecoveryFile());
        crash();
    }
};

TEST_F(RecoveryTest, TypingReachesTheRecoveryFileWithinTwoSeconds)
{
    DogRecord rex;
    rex.Name = "Rex";
    ASSERT_TRUE(saveRecordFile(path("Rex.dg4").toStdString(), rex).ok());
    const QByteArray saved = readFile("Rex.dg4");
    start({path("Rex.dg4")});
    EXPECT_TRUE(recoveryFiles().isEmpty());

    QElapsedTimer sinceTyping;
    type("cboBreed", "Beagle");
    sinceTyping.start();
    ASSERT_TRUE(waitForRecoveryFile());
    EXPECT_LT(sinceTyping.elapsed(), 2000);
    const std::optional<RecoveryState> kept = recoveryOnDisk();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->record.Name, "Rex");
    EXPECT_EQ(kept->record.Breed, "Beagle");
    EXPECT_EQ(kept->documentName, path("Rex.dg4"));
    // Only its owner may read what was typed.
    const QFileDevice::Permissions others = QFile::permissions(path("data/" + recoveryFiles().first()))
        & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    EXPECT_EQ(others, QFileDevice::Permissions());
    // The record's own file is not touched, and nothing else is left in the folder.
    EXPECT_EQ(readFile("Rex.dg4"), saved);
    EXPECT_FALSE(QFile::exists(path("Rex.dg4.bak")));
}

TEST_F(RecoveryTest, SteadyTypingIsWrittenWhileItGoesOn)
{
    start();
    // A key every 200 ms for 2.4 s: the write does not wait for the typing to stop.
    QElapsedTimer typing;
    typing.start();
    while (typing.elapsed() < 2400) {
        type("cboName", "a");
        QTest::qWait(200);
    }
    const std::optional<RecoveryState> kept = recoveryOnDisk();
    ASSERT_TRUE(kept);
    EXPECT_GE(kept->record.Name.size(), 5u);
}

TEST_F(RecoveryTest, SavingNewAndClosingNormallyRemoveTheFile)
{
    const struct {
        const char *what;
        std::function<void()> settle;
    } kCases[] = {
        {"save", [this] {
             dialogs.fileAnswers = {path("Saved.dg4")};
             window->mnuFileSaveDogRecordClick();
         }},
        {"new, answered Yes", [this] {
             dialogs.messageAnswers = {kButtonYes};
             window->mnuFileCreateClick();
         }},
        {"close, answered No", [this] {
             dialogs.messageAnswers = {kButtonNo};
             pressShortcut(window.get(), QKeySequence("Ctrl+Q"));
         }},
    };
    for (const auto &c : kCases) {
        start();
        type("cboName", "Rex");
        ASSERT_TRUE(waitForRecoveryFile()) << c.what;
        const QString lock = window->recovery()->filePath() + ".lock";
        EXPECT_TRUE(QFile::exists(lock));
        c.settle();
        EXPECT_TRUE(recoveryFiles().isEmpty()) << c.what;
        window.reset();
        // A normal end leaves not even its lock behind; a run that is only dropped leaves the
        // lock file, which the next start clears away.
        EXPECT_EQ(QFile::exists(lock), c.what != std::string("close, answered No")) << c.what;
    }
    start();
    EXPECT_EQ(QDir(path("data")).entryList({"velmaro-*"}, QDir::Files),
              QStringList({QFileInfo(window->recovery()->filePath()).fileName() + ".lock"}));
}

TEST_F(RecoveryTest, AfterACrashTheRecordIsOfferedAndRestoredWithItsMarkButNotSaved)
{
    DogRecord rex;
    rex.Name = "Rex";
    rex.Breeding = {{"2020", "Max", "2021", "L-1", "4"}};
    ASSERT_TRUE(saveRecordFile(path("Rex.dg4").toStdString(), rex).ok());
    const QByteArray saved = readFile("Rex.dg4");
    start({path("Rex.dg4")});
    type("cboColor", "Tan");
    ASSERT_TRUE(waitForRecoveryFile());
    crash();

    dialogs.messageAnswers = {kButtonRestore};
    start();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const MessageRequest &question = dialogs.messages[0];
    EXPECT_EQ(question.text,
              "The dog record \"Rex.dg4\" has unsaved changes from a run of Velmaro that did not end normally.\n\n"
              "Clicking \"Restore\" shows the record with these changes; they are saved when you save the record.\n"
              "Clicking \"Discard\" deletes these changes.");
    EXPECT_EQ(question.caption, kRestoreCaption);
    EXPECT_EQ(question.icon, MessageIcon::Question);
    EXPECT_EQ(question.buttons, kButtonRestore | kButtonDiscard);
    EXPECT_EQ(question.defaultButton, kButtonRestore);

    EXPECT_EQ(combo("cboName")->currentText(), "Rex");
    EXPECT_EQ(combo("cboColor")->currentText(), "Tan");
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4*]");
    EXPECT_EQ(panel(1), "Breeding: 1 / Medical: 0 / Total: 1");
    EXPECT_EQ(window->DocumentName(), path("Rex.dg4") + "*");
    EXPECT_EQ(readFile("Rex.dg4"), saved);
    // The restored record now lives in this run's file alone.
    const std::optional<RecoveryState> kept = recoveryOnDisk();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->record.Color, "Tan");
    EXPECT_EQ(path("data/" + recoveryFiles().first()), window->recovery()->filePath());

    // Saving is the user's: the Save dialog proposes the record's own file.
    dialogs.fileAnswers = {path("Rex.dg4")};
    window->mnuFileSaveDogRecordClick();
    EXPECT_EQ(readRecordFile(path("Rex.dg4").toStdString()).record.Color, "Tan");
    EXPECT_TRUE(recoveryFiles().isEmpty());
}

TEST_F(RecoveryTest, ANewRecordKeepsItsNumberAndTheNextNewCountsOnFromIt)
{
    start();
    for (int i = 0; i < 2; ++i) {
        dialogs.messageAnswers = {kButtonYes};
        window->mnuFileCreateClick();
    }
    ASSERT_EQ(window->DocumentName(), "New Dog Record 3");
    type("cboName", "Pup");
    ASSERT_TRUE(waitForRecoveryFile());
    crash();

    dialogs.messages.clear();
    dialogs.messageAnswers = {kButtonRestore};
    start();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("The dog record \"New Dog Record 3\" has unsaved changes"));
    EXPECT_EQ(window->DocumentName(), "New Dog Record 3*");
    EXPECT_EQ(combo("cboName")->currentText(), "Pup");
    dialogs.messageAnswers = {kButtonYes};
    window->mnuFileCreateClick();
    EXPECT_EQ(window->DocumentName(), "New Dog Record 4");
}

TEST_F(RecoveryTest, TwoNewRecordsLeftByTwoCrashedRunsAreToldApartByNameAndTime)
{
    // Two copies run at once, each on its "New Dog Record 1": one with a name typed, the other,
    // a little later, with only a breed; then both die.
    start();
    type("cboName", "Rex");
    ASSERT_TRUE(waitForRecoveryFile());
    QTest::qWait(1100); // the second copy's change comes at a later second
    {
        ScriptedDialogs secondDialogs;
        auto second = std::make_unique<TfrmMain>(folder(), QStringList(), [this] { return clock; }, secondDialogs);
        second->show();
        QCoreApplication::sendPostedEvents(second.get(), QEvent::MetaCall);
        QTest::keyClicks(second->findChild<QComboBox *>("cboBreed")->lineEdit(), "Beagle");
        QElapsedTimer waited;
        waited.start();
        while ((recoveryFiles().size() < 2 || second->recovery()->pending()) && waited.elapsed() < 3000)
            QTest::qWait(20);
        ASSERT_EQ(recoveryFiles().size(), 2);
    }
    crash();

    dialogs.messages.clear();
    dialogs.messageAnswers = {kButtonDiscard, kButtonDiscard};
    start();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    const QString first = dialogs.messages[0].text;
    const QString second = dialogs.messages[1].text;
    EXPECT_NE(first, second);
    // Newest first; each names its time of change, and the dog's name where one was typed.
    const QRegularExpression when("last changed on (\\d\\d/\\d\\d/\\d{4} at \\d\\d:\\d\\d:\\d\\d)\\.");
    const QRegularExpressionMatch newer = when.match(first), older = when.match(second);
    ASSERT_TRUE(newer.hasMatch()) << first.toStdString();
    ASSERT_TRUE(older.hasMatch()) << second.toStdString();
    EXPECT_NE(newer.captured(1), older.captured(1));
    EXPECT_TRUE(first.startsWith("The dog record \"New Dog Record 1\" has unsaved changes from a run of Velmaro that "
                                 "did not end normally.\nNo name was typed; it was last changed on "))
        << first.toStdString();
    EXPECT_TRUE(second.startsWith("The dog record \"New Dog Record 1\" has unsaved changes from a run of Velmaro that "
                                  "did not end normally.\nThe dog's name is \"Rex\"; it was last changed on "))
        << second.toStdString();
    EXPECT_TRUE(second.endsWith(".\n\nClicking \"Restore\" shows the record with these changes; they are saved when you "
                                "save the record.\nClicking \"Discard\" deletes these changes."))
        << second.toStdString();
}

TEST_F(RecoveryTest, DiscardDeletesTheLeftRecordAndNothingIsOfferedAgain)
{
    leaveTypedRecordBehind("Rex");
    dialogs.messageAnswers = {kButtonDiscard};
    start();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
    EXPECT_EQ(combo("cboName")->currentText(), "");
    EXPECT_TRUE(recoveryFiles().isEmpty());
    crash();

    dialogs.messages.clear();
    start();
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RecoveryTest, TwoCopiesRunningAtOnceLeaveEachOthersFileAlone)
{
    start();
    type("cboName", "First");
    ASSERT_TRUE(waitForRecoveryFile());
    const QStringList first = recoveryFiles();

    // A second copy on the same folder while the first runs: its file is not offered, not taken.
    ScriptedDialogs secondDialogs;
    TfrmMain second(folder(), {}, [this] { return clock; }, secondDialogs);
    second.show();
    QCoreApplication::sendPostedEvents(&second, QEvent::MetaCall);
    EXPECT_TRUE(secondDialogs.messages.empty());
    EXPECT_EQ(recoveryFiles(), first);

    // The second copy's own changes go to a file of its own, and its normal end removes only that.
    QTest::keyClicks(second.findChild<QComboBox *>("cboName")->lineEdit(), "Second");
    QElapsedTimer waited;
    waited.start();
    while (recoveryFiles().size() < 2 && waited.elapsed() < 3000)
        QTest::qWait(20);
    EXPECT_EQ(recoveryFiles().size(), 2);
    secondDialogs.messageAnswers = {kButtonNo};
    second.close();
    EXPECT_EQ(recoveryFiles(), first);
}

TEST_F(RecoveryTest, TheSessionEndingWritesThePendingChangeAndKeepsTheFileWhateverFollows)
{
    start();
    QFile::remove(path("prefs/preferences.xml"));
    type("cboName", "Rexie");
    ASSERT_TRUE(window->recovery()->pending());
    window->endSession();
    std::optional<RecoveryState> kept = recoveryOnDisk();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->record.Name, "Rexie");
    EXPECT_TRUE(QFile::exists(path("prefs/preferences.xml")));
    EXPECT_FALSE(window->dateTimer()->isActive());

    // Whatever a dialog that was open goes on to do as it returns, the file stays as it was.
    window->ResetToNewRecord(true);
    type("cboName", "Other");
    QTest::qWait(Recovery::kWriteDelayMilliseconds + 300);
    kept = recoveryOnDisk();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->record.Name, "Rexie");
}

TEST(RecoveryFileTest, KeepsTheRecordAndAnyNameAndRefusesOtherFiles)
{
    RecoveryState state;
    state.record.Name = "Zoë";
    state.record.Medical = {{"a", "b", "c", "d", "e"}};
    state.record.Notes = "one\r\ntwo";
    // A path whose name is Latin-1 bytes, as an old archive gives it, and one with a line break.
    for (const QString &name : {pathFromNative("/dogs/Zo\xEB.dg4"), QString("/dogs/two\nlines.dg4"),
                                QString("New Dog Record 12")}) {
        state.documentName = name;
        const std::optional<RecoveryState> back = readRecoveryText(recoveryFileText(state));
        ASSERT_TRUE(back) << name.toStdString();
        EXPECT_EQ(back->documentName, name);
        EXPECT_EQ(back->record, state.record);
    }
    for (const std::string &bad : {std::string(), std::string("Velmaro recovery 1\n"),
                                   std::string("Velmaro recovery 1\nName\nnot a record"),
                                   recordToXml(state.record)})
        EXPECT_FALSE(readRecoveryText(bad)) << bad;
}

TEST(RecoveryFileTest, KeepsTheRowPagesBoxesAndTheTimeOfChangeAndReadsTheFirstVersion)
{
    RecoveryState state;
    state.record.Name = "Rex";
    state.record.Breeding = {{"2020", "Max", "", "", ""}};
    state.documentName = "New Dog Record 2";
    state.changed = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 42, 250), Qt::UTC);
    // Spaces, percent signs, line breaks and non-ASCII text in the boxes; a row open on one page.
    state.rowEntries[0] = {0, {"2020 x", "50% Max", "one\ntwo", "Zoë", ""}};
    state.rowEntries[1] = {-1, {"", "", "", "", ""}};
    const std::optional<RecoveryState> back = readRecoveryText(recoveryFileText(state));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->record, state.record);
    EXPECT_EQ(back->documentName, state.documentName);
    EXPECT_EQ(back->changed, state.changed);
    EXPECT_EQ(back->rowEntries[0], state.rowEntries[0]);
    EXPECT_EQ(back->rowEntries[1], state.rowEntries[1]);

    // A file of the first version, which kept the name and the record alone.
    const std::string first = "Velmaro recovery 1\nRex.dg4\n" + recordToXml(state.record);
    const std::optional<RecoveryState> old = readRecoveryText(first);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->record, state.record);
    EXPECT_EQ(old->documentName, "Rex.dg4");
    EXPECT_FALSE(old->changed.isValid());
    EXPECT_EQ(old->rowEntries[0].editedRow, -1);
    EXPECT_TRUE(old->rowEntries[0].boxes.isEmpty());

    // A cut or altered line of the second version is no recovery file.
    const std::string text = recoveryFileText(state);
    const std::size_t entry = text.find("entry 0 ");
    ASSERT_NE(entry, std::string::npos);
    for (const std::string &bad : {text.substr(0, entry), std::string(text).replace(entry, 7, "entry x"),
                                   std::string(text).replace(entry, 7, "entry -2"),
                                   std::string(text).replace(text.find("changed "), 8, "changes ")})
        EXPECT_FALSE(readRecoveryText(bad)) << bad;
}

} // namespace
} // namespace velmaro::testing
