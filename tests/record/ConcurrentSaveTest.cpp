// Two saves of one record at the same moment, as two windows or the window and the command line
// make them: each save lands whole, in the record or (once the other has followed) in its backup,
// and none reports success for content that is in neither file.
#include "record/RecordFile.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace velmaro {
namespace {

DogRecord recordNamed(const std::string &name)
{
    DogRecord record;
    record.Name = name;
    // Rows make each save long enough for the two to overlap.
    for (int i = 0; i < 100; ++i)
        record.Breeding.push_back({"01/05/2022", "Duke of Hill", "03/07/2022", name + "-" + std::to_string(i), "6"});
    return record;
}

// Starts a process that waits on the pipe, then saves the record and exits 0 when the save
// reported success.
pid_t startSaver(const int startPipe[2], const std::string &path, const DogRecord &record)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(startPipe[1]);
        char go;
        const bool started = ::read(startPipe[0], &go, 1) == 0; // the parent closed its end
        ::_exit(started && saveRecordFile(path, record).ok() ? 0 : 1);
    }
    return pid;
}

// The name of the record in the file, or "" when the file is missing or not a complete record.
std::string nameIn(const std::string &path)
{
    const RecordLoad load = readRecordFile(path);
    if (load.outcome != LoadOutcome::Loaded || !load.errors.empty() || load.record.Breeding.size() != 100)
        return {};
    return load.record.Name;
}

TEST(ConcurrentSave, TwoSavesOfOneRecordBothLandWholeInTheRecordOrItsBackup)
{
    constexpr int kRounds = 40;
    test::TempFolder dir;
    int bothReportedSaved = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string path = dir.file("Rex" + std::to_string(round) + ".dg4");
        ASSERT_TRUE(saveRecordFile(path, recordNamed("older")).ok());
        ASSERT_TRUE(saveRecordFile(path, recordNamed("current")).ok());

        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const std::string names[2] = {"first", "second"};
        const pid_t savers[2] = {startSaver(pipeEnds, path, recordNamed(names[0])),
                                 startSaver(pipeEnds, path, recordNamed(names[1]))};
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]); // both start now
        bool saved[2] = {false, false};
        for (int i = 0; i < 2; ++i) {
            int status = 0;
            ASSERT_EQ(::waitpid(savers[i], &status, 0), savers[i]);
            saved[i] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }

        const std::string inRecord = nameIn(path);
        const std::string inBackup = nameIn(path + ".bak");
        EXPECT_TRUE(inRecord == "first" || inRecord == "second" || inRecord == "current") << "record: " << inRecord;
        EXPECT_FALSE(inBackup.empty()) << "the backup is missing or not whole";
        for (int i = 0; i < 2; ++i) {
            if (saved[i]) {
                EXPECT_TRUE(inRecord == names[i] || inBackup == names[i])
                    << names[i] << " was reported saved; record: " << inRecord << ", backup: " << inBackup;
            }
        }
        bothReportedSaved += saved[0] && saved[1];
        for (const auto &entry : std::filesystem::directory_iterator(dir.folder())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name << " was left behind";
        }
    }
    EXPECT_EQ(bothReportedSaved, kRounds) << "saves that wait for each other both succeed";
}

} // namespace
} // namespace velmaro
