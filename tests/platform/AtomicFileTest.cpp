// The one writer of user files, attacked where a save can go wrong outside the writer's own steps:
// a backup that fails part-way, a record reached through a link, a record only its owner may
// read, a disk that is full, and a temporary file a killed save left behind.
#include "platform/AtomicFile.h"

#include "support/FaultInjection.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/file.h>
#include <fcntl.h>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace velmaro {
namespace {

using test::readFile;
using test::TempFolder;
using test::writeFile;

AtomicWriteOptions withBackup()
{
    AtomicWriteOptions options;
    options.keepBackup = true;
    return options;
}

mode_t permissionsOf(const std::string &path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// Names in the folder other than the given ones.
std::vector<std::string> otherFiles(const TempFolder &dir, std::initializer_list<std::string> expected)
{
    std::vector<std::string> others;
    for (const auto &entry : fs::directory_iterator(dir.folder())) {
        const std::string name = entry.path().filename().string();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            others.push_back(name);
    }
    return others;
}

TEST(AtomicFile, ABackupThatFailsPartWayKeepsTheRecordAndThePreviousBackup)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    const std::string older(3000, 'o');
    const std::string current(6000, 'c');
    ASSERT_TRUE(replaceFileAtomically(path, older, withBackup()).ok());
    ASSERT_TRUE(replaceFileAtomically(path, current, withBackup()).ok());
    ASSERT_EQ(readFile(path + ".bak"), older);

    SaveResult result;
    {
        // The new content fits, the copy of the current file for the backup does not.
        test::FileSizeLimit limit(4000);
        ASSERT_TRUE(limit.active());
        result = replaceFileAtomically(path, std::string(100, 'n'), withBackup());
    }
    EXPECT_EQ(result.outcome, SaveOutcome::BackupFailed);
    EXPECT_EQ(result.detail, "File too large"); // EFBIG of the size limit, not a full disk
    EXPECT_EQ(readFile(path), current);
    EXPECT_EQ(readFile(path + ".bak"), older);
    EXPECT_TRUE(otherFiles(dir, {"Rex.dg4", "Rex.dg4.bak"}).empty());
}

TEST(AtomicFile, AFullDiskIsReportedAsSuchAndKeepsBothFiles)
{
    TempFolder dir;
    const std::string mountPoint = dir.file("small");
    fs::create_directory(mountPoint);
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=200k") != 0)
        GTEST_SKIP() << "this user may not mount a small file system";
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{mountPoint};

    const std::string path = mountPoint + "/Rex.dg4";
    const std::string older(20000, 'o');
    const std::string current(90000, 'c');
    ASSERT_TRUE(replaceFileAtomically(path, older, withBackup()).ok());
    ASSERT_TRUE(replaceFileAtomically(path, current, withBackup()).ok());

    // 90,000 bytes of record and 20,000 of backup are there: the new file fits, its backup does not.
    SaveResult result = replaceFileAtomically(path, std::string(60000, 'n'), withBackup());
    EXPECT_EQ(result.outcome, SaveOutcome::BackupFailed);
    EXPECT_EQ(result.detail, "No space left on device");
    EXPECT_EQ(readFile(path), current);
    EXPECT_EQ(readFile(path + ".bak"), older);

    // Nor does a new file larger than what is left.
    result = replaceFileAtomically(path, std::string(150000, 'n'), withBackup());
    EXPECT_EQ(result.outcome, SaveOutcome::WriteFailed);
    EXPECT_EQ(result.detail, "No space left on device");
    EXPECT_EQ(readFile(path), current);
    EXPECT_EQ(readFile(path + ".bak"), older);
    EXPECT_EQ(std::distance(fs::directory_iterator(mountPoint), fs::directory_iterator()), 2);
}

TEST(AtomicFile, ALinkedRecordIsSavedWhereTheLinkPointsAndStaysALink)
{
    TempFolder dir;
    fs::create_directory(dir.file("real"));
    const std::string real = dir.file("real/Rex.dg4");
    writeFile(real, "old record");
    fs::create_symlink("real/Rex.dg4", dir.file("Rex.dg4"));       // relative
    fs::create_symlink(dir.file("Rex.dg4"), dir.file("Again.dg4")); // a link to the link

    ASSERT_TRUE(replaceFileAtomically(dir.file("Again.dg4"), "new record", withBackup()).ok());
    EXPECT_TRUE(fs::is_symlink(dir.file("Rex.dg4")));
    EXPECT_TRUE(fs::is_symlink(dir.file("Again.dg4")));
    EXPECT_EQ(readFile(real), "new record");
    EXPECT_EQ(readFile(real + ".bak"), "old record");
    EXPECT_FALSE(fs::exists(dir.file("Rex.dg4.bak")));
    EXPECT_FALSE(fs::exists(dir.file("Again.dg4.bak")));
    EXPECT_TRUE(otherFiles(dir, {"real", "Rex.dg4", "Again.dg4"}).empty());
}

TEST(AtomicFile, ALinkLoopIsRefusedAndLeftAlone)
{
    TempFolder dir;
    fs::create_symlink("b.dg4", dir.file("a.dg4"));
    fs::create_symlink("a.dg4", dir.file("b.dg4"));
    const SaveResult result = replaceFileAtomically(dir.file("a.dg4"), "record");
    EXPECT_EQ(result.outcome, SaveOutcome::ReplaceFailed);
    EXPECT_TRUE(fs::is_symlink(dir.file("a.dg4")));
}

TEST(AtomicFile, TheNewFileAndItsBackupKeepTheOldPermissions)
{
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664)}) {
        SCOPED_TRACE(mode);
        TempFolder dir;
        const std::string path = dir.file("Rex.dg4");
        writeFile(path, "private record");
        ::chmod(path.c_str(), mode);
        ASSERT_TRUE(replaceFileAtomically(path, "still private", withBackup()).ok());
        EXPECT_EQ(permissionsOf(path), mode);
        EXPECT_EQ(permissionsOf(path + ".bak"), mode);
    }
}

TEST(AtomicFile, TemporaryFilesOfKilledSavesAreRemovedAndALiveFolderIsNot)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    writeFile(path + ".tmp", "left by an older version");
    writeFile(path + ".tmp.k1ll3d", "left by a killed save");
    writeFile(dir.file("Other.dg4.tmp.k1ll3d"), "another record's");
    ASSERT_TRUE(replaceFileAtomically(path, "record", withBackup()).ok());
    EXPECT_EQ(readFile(path), "record");
    EXPECT_EQ(otherFiles(dir, {"Rex.dg4"}), std::vector<std::string>{"Other.dg4.tmp.k1ll3d"});
}

// Another user's link in a shared folder (/tmp) could point the save at any file of ours; the
// system refuses to follow such links, and so does the writer. Giving a link away needs root.
TEST(AtomicFile, AnotherUsersLinkInASharedFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a link that belongs to another user needs root";
    TempFolder dir;
    const std::string victim = dir.file("victim.txt");
    writeFile(victim, "mine");
    const std::string shared = dir.file("shared/");
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    const std::string planted = shared + "dog.dg4";
    fs::create_symlink(victim, planted);
    ASSERT_EQ(::lchown(planted.c_str(), 54321, 54321), 0);

    const SaveResult result = replaceFileAtomically(planted, "record", withBackup());
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.detail, kForeignLinkReason);
    EXPECT_EQ(readFile(victim), "mine");
    EXPECT_FALSE(fs::exists(victim + ".bak"));

    // The same link in a folder that is not shared is the owner's own doing and is followed.
    ::chmod(shared.c_str(), 0755);
    EXPECT_TRUE(replaceFileAtomically(planted, "record").ok());
    EXPECT_EQ(readFile(victim), "record");
}

TEST(AtomicFile, ADeviceOrPipeAtThePathIsNeverReplaced)
{
    TempFolder dir;
    const std::string pipe = dir.file("pipe.dg4");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    const SaveResult result = replaceFileAtomically(pipe, "record");
    EXPECT_EQ(result.detail, kNotRegularReason);
    struct stat info {};
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(otherFiles(dir, {"pipe.dg4"}), std::vector<std::string>{});
}

// Someone who may only read a folder can lock the folder itself; a save no longer waits for that.
TEST(AtomicFile, AReaderLockingTheFolderDoesNotHoldUpASave)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    writeFile(path, "before");
    const int holder = ::open(dir.folder().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    AtomicWriteOptions options = withBackup();
    options.lockWaitMilliseconds = 100;
    const SaveResult result = replaceFileAtomically(path, "after", options);
    ::close(holder);
    EXPECT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(readFile(path), "after");
    EXPECT_EQ(readFile(dir.file("Rex.dg4.bak")), "before");
}

// While a save runs it holds a lock file of its own in the folder that no one else may open; it is
// gone once the save is done.
TEST(AtomicFile, TheLockFileIsPrivateToTheSaverAndGoesAway)
{
    TempFolder dir;
    const std::string lock = dir.file(kFolderLockName);
    struct stat during {};
    bool seen = false;
    AtomicWriteOptions options;
    options.write = [&](int fd, const char *data, std::size_t size) {
        seen = ::lstat(lock.c_str(), &during) == 0;
        return static_cast<long>(::write(fd, data, size));
    };
    ASSERT_TRUE(replaceFileAtomically(dir.file("Rex.dg4"), "record", options).ok());
    ASSERT_TRUE(seen);
    EXPECT_TRUE(S_ISREG(during.st_mode));
    EXPECT_EQ(during.st_mode & 07777, 0600u);
    EXPECT_EQ(during.st_uid, ::geteuid());
    EXPECT_EQ(otherFiles(dir, {"Rex.dg4"}), std::vector<std::string>{});
}

// Whether an open of path with flags, by a user who is not the owner, fails with EACCES.
bool refusedToAnotherUser(const std::string &path, int flags)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(::open(path.c_str(), flags, 0644) < 0 && errno == EACCES ? 0 : 1);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Someone else who may read the folder can neither open the lock file of a running save nor make
// one, so they cannot hold up saves there.
TEST(AtomicFile, AnotherUserCanNeitherOpenNorMakeTheLockFile)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user needs root to become";
    TempFolder dir;
    ::chmod(dir.folder().c_str(), 0755);
    const std::string lock = dir.file(kFolderLockName);
    bool openRefused = false;
    AtomicWriteOptions options;
    options.write = [&](int fd, const char *data, std::size_t size) {
        openRefused = refusedToAnotherUser(lock, O_RDONLY);
        return static_cast<long>(::write(fd, data, size));
    };
    ASSERT_TRUE(replaceFileAtomically(dir.file("Rex.dg4"), "record", options).ok());
    EXPECT_TRUE(openRefused);
    EXPECT_TRUE(refusedToAnotherUser(lock, O_RDWR | O_CREAT | O_EXCL));
}

// In a shared folder with the sticky bit anyone may make the lock file, and no one may remove another
// user's: a lock file planted there by someone else does not hold up a save.
TEST(AtomicFile, ALockFilePlantedInASharedFolderIsNotWaitedFor)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user needs root to make";
    TempFolder dir;
    ::chmod(dir.folder().c_str(), 01777);
    const std::string lock = dir.file(kFolderLockName);
    const int planted = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(planted, 0);
    ASSERT_EQ(::fchown(planted, 65534, 65534), 0);
    ASSERT_EQ(::flock(planted, LOCK_EX), 0);
    AtomicWriteOptions options = withBackup();
    options.lockWaitMilliseconds = 100;
    const SaveResult result = replaceFileAtomically(dir.file("Rex.dg4"), "record", options);
    ::close(planted);
    EXPECT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(readFile(dir.file("Rex.dg4")), "record");
}

// Another save of the folder holds its lock file: a save waits for it, gives up after its wait with
// the reason, is called off when asked, and lands once the other save is done.
TEST(AtomicFile, ASaveWaitsForAnotherSaveOfTheFolder)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    writeFile(path, "before");
    const std::string lock = dir.file(kFolderLockName);
    const int other = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    AtomicWriteOptions options = withBackup();
    options.lockWaitMilliseconds = 100;
    SaveResult result = replaceFileAtomically(path, "after", options);
    EXPECT_EQ(result.outcome, SaveOutcome::TempNotCreated);
    EXPECT_EQ(result.detail, kFolderBusyReason);

    int asked = 0;
    options.lockWaitMilliseconds = -1;
    options.cancelled = [&asked] { return ++asked == 3; };
    result = replaceFileAtomically(path, "after", options);
    EXPECT_EQ(result.outcome, SaveOutcome::Cancelled);
    EXPECT_EQ(result.detail, kSaveCancelledReason);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(readFile(path), "before");
    EXPECT_EQ(otherFiles(dir, {"Rex.dg4", kFolderLockName}), std::vector<std::string>{});

    // The other save ends while this one waits without a limit.
    options.cancelled = nullptr;
    std::thread otherSave([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::unlink(lock.c_str());
        ::close(other);
    });
    result = replaceFileAtomically(path, "after", options);
    otherSave.join();
    EXPECT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(readFile(path), "after");
    EXPECT_EQ(readFile(dir.file("Rex.dg4.bak")), "before");
}

// A save killed while it held the folder leaves its lock file; nothing holds it, and the next save
// clears it rather than wait.
TEST(AtomicFile, ALockFileLeftByAKilledSaveIsCleared)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    writeFile(dir.file(kFolderLockName), "");
    ::chmod(dir.file(kFolderLockName).c_str(), 0600);
    AtomicWriteOptions options;
    options.lockWaitMilliseconds = 0;
    const SaveResult result = replaceFileAtomically(path, "record", options);
    EXPECT_TRUE(result.ok()) << result.detail;
    EXPECT_EQ(readFile(path), "record");
    EXPECT_EQ(otherFiles(dir, {"Rex.dg4"}), std::vector<std::string>{});
}

// A record shared through its group stays in that group when another member saves it.
TEST(AtomicFile, TheNewFileKeepsTheOldGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another group needs root to make";
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    writeFile(path, "shared record");
    ASSERT_EQ(::chown(path.c_str(), 0, 54321), 0);
    ::chmod(path.c_str(), 0660);
    ASSERT_TRUE(replaceFileAtomically(path, "still shared", withBackup()).ok());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_gid, 54321u);
    EXPECT_EQ(info.st_mode & 07777, 0660u);
}

} // namespace
} // namespace velmaro
