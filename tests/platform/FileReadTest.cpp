// What the readers take as a file: regular files up to a size no real file reaches. A FIFO would
// block a reader forever and a device such as /dev/zero would be read until memory runs out.
#include "export/ExportStyle.h"
#include "platform/FileSystem.h"
#include "record/RecordFile.h"

#include "support/RunProgram.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmaro {
namespace {

using test::TempFolder;

// Runs check in a child process that is stopped after ten seconds, so a reader that blocks fails
// the test instead of hanging it. True when check returned true in time.
bool returnsInTime(const std::function<bool()> &check)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(10);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void makeSparseFile(const std::string &path, off_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

TEST(FileRead, SpecialFilesAreRefusedWithoutWaitingOrReading)
{
    TempFolder dir;
    const std::string fifo = dir.file("Rex.dg4");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string paths[] = {fifo, "/dev/zero", dir.folder()};
    for (const std::string &path : paths) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(returnsInTime([&] {
            std::string bytes;
            ReadFailure why = ReadFailure::None;
            return !readFileBytes(path, bytes, &why) && why == ReadFailure::NotRegularFile && bytes.empty();
        }));
        EXPECT_TRUE(returnsInTime([&] { return readRecordFile(path).outcome == LoadOutcome::Unreadable; }));
        EXPECT_TRUE(returnsInTime([&] { return styleRuleBodies(path)[0] == kStyleRules[0].builtInBody; }));
        EXPECT_EQ(fileReadProblem(path), kNotRegularFileText);
    }
}

TEST(FileRead, AFileOverTheSizeLimitIsRefusedWithAMessageNamingTheLimit)
{
    TempFolder dir;
    const std::string atLimit = dir.file("at-limit.dg4");
    const std::string overLimit = dir.file("over-limit.dg4");
    makeSparseFile(atLimit, static_cast<off_t>(kMaxReadFileSize));
    makeSparseFile(overLimit, static_cast<off_t>(kMaxReadFileSize) + 1);

    std::string bytes;
    ReadFailure why = ReadFailure::None;
    EXPECT_TRUE(readFileBytes(atLimit, bytes, &why));
    EXPECT_EQ(bytes.size(), kMaxReadFileSize);
    EXPECT_FALSE(readFileBytes(overLimit, bytes, &why));
    EXPECT_EQ(why, ReadFailure::TooLarge);
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(fileReadProblem(atLimit), "");
    EXPECT_EQ(fileReadProblem(overLimit), kFileTooLargeText);

    const test::ProgramRun show = test::runCli({"show", overLimit}, dir);
    EXPECT_EQ(show.exitCode, 1);
    EXPECT_NE(show.err.find("the file is larger than 64 MiB, the most the program reads"), std::string::npos) << show.err;
}

} // namespace
} // namespace velmaro
