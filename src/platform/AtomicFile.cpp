// Atomic replace of a user's file through a temporary file of its own, with an optional path.bak.
#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace velmaro {

namespace {

SaveResult failure(SaveOutcome outcome, const std::string &detail)
{
    return SaveResult{outcome, detail};
}

std::string systemReason(int error)
{
    return std::strerror(error);
}

std::string folderOf(const std::string &path)
{
    const std::string folder = folderPart(path);
    return folder.empty() ? std::string(".") : folder;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether the name still leads to the open file fd (and not to a file made since in its place).
bool nameLeadsTo(const std::string &name, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(name.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && sameFile(named, open);
}

// Holds the folder of the file while a save runs in it, so that saves from two programs or windows
// take turns. The turn is the lock file kFolderLockName: the save creates it (only who may write the
// folder can), private to its owner, and holds an flock on it while it runs, then removes it. A lock
// file whose flock nobody holds was left by a killed save and is removed by the next one; one that
// cannot be opened to check (another user's) is taken as left behind once it is kStaleLockSeconds
// old; in a shared folder with the sticky bit, another user's is not waited for at all. Where no
// lock file can be made (a read-only or missing folder) the save goes on unlocked and
// fails or succeeds on its own steps.
class FolderLock {
public:
    enum class State { Held, Unlocked, Busy, Cancelled };

    FolderLock(const std::string &path, const AtomicWriteOptions &options)
        : m_lockPath(folderPart(path) + kFolderLockName),
          m_folderFd(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, options.lockWaitMilliseconds));
        for (;;) {
            const Attempt attempt = tryTake();
            if (attempt == Attempt::Taken || attempt == Attempt::CannotLock) {
                m_state = attempt == Attempt::Taken ? State::Held : State::Unlocked;
                return;
            }
            if (attempt == Attempt::Again)
                continue;
            if (options.cancelled && options.cancelled()) {
                m_state = State::Cancelled;
                return;
            }
            if (options.lockWaitMilliseconds >= 0 && std::chrono::steady_clock::now() >= deadline) {
                m_state = State::Busy;
                return;
            }
            ::usleep(20000);
        }
    }
    State state() const { return m_state; }
    ~FolderLock()
    {
        if (m_lockFd >= 0) {
            // Removed while still held: a save that finds the name gone or new never removes ours.
            ::unlink(m_lockPath.c_str());
            ::close(m_lockFd);
        }
        if (m_folderFd >= 0)
            ::close(m_folderFd);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Makes a rename in the folder durable.
    void sync() const
    {
        if (m_folderFd >= 0)
            ::fsync(m_folderFd);
    }

private:
    enum class Attempt { Taken, Busy, Again, CannotLock };

    Attempt tryTake()
    {
        const int fd = ::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            // A save clearing a left lock file may hold the new one for a moment and remove it; the
            // lock is ours only when the name still leads to our file once we hold it.
            if (::flock(fd, LOCK_EX) == 0 && nameLeadsTo(m_lockPath, fd)) {
                m_lockFd = fd;
                return Attempt::Taken;
            }
            ::close(fd);
            return Attempt::Again;
        }
        if (errno == EINTR)
            return Attempt::Again;
        if (errno != EEXIST)
            return Attempt::CannotLock;
        if (plantedBySomeoneElse())
            return Attempt::CannotLock;
        return clearLeftLock() ? Attempt::Again : Attempt::Busy;
    }

    // In a folder where only owners may delete (a shared folder with the sticky bit), a lock file of
    // another user can be neither checked nor cleared, and their saves cannot replace our files
    // anyway: such a file is not waited for, and the save goes on unlocked.
    bool plantedBySomeoneElse() const
    {
        struct stat lock {};
        struct stat folder {};
        return ::lstat(m_lockPath.c_str(), &lock) == 0 && ::stat(folderOf(m_lockPath).c_str(), &folder) == 0 &&
               (folder.st_mode & S_ISVTX) && lock.st_uid != ::geteuid() && lock.st_uid != folder.st_uid;
    }

    // Removes a lock file that no running save holds; true when it did.
    bool clearLeftLock() const
    {
        const int fd = ::open(m_lockPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            struct stat info {};
            if (errno != EACCES || ::lstat(m_lockPath.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
                std::time(nullptr) - info.st_ctime < kStaleLockSeconds)
                return false;
            return ::unlink(m_lockPath.c_str()) == 0;
        }
        struct stat info {};
        bool cleared = false;
        // While we hold its flock no one else clears it, and its maker, had it lived, would not
        // take it: removing the name is safe when the name still leads to it.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            nameLeadsTo(m_lockPath, fd))
            cleared = ::unlink(m_lockPath.c_str()) == 0;
        ::close(fd);
        return cleared;
    }

    std::string m_lockPath;
    int m_folderFd;
    int m_lockFd = -1;
    State m_state = State::Unlocked;
};

// A new file beside path named tempPathFor(path) + "." + six characters, opened for writing.
struct TempFile {
    std::string path;
    int fd = -1;
    int error = 0;
};

TempFile createTemporary(const std::string &path)
{
    static std::atomic<unsigned> counter{0};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    TempFile temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned long long seed = static_cast<unsigned long long>(::getpid()) * 1000003ULL +
                                  static_cast<unsigned long long>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()) +
                                  counter.fetch_add(1) * 7919ULL;
        std::string name = tempPathFor(path) + '.';
        for (int i = 0; i < 6; ++i) {
            name += kLetters[seed % 36];
            seed /= 36;
        }
        temp.fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd >= 0) {
            temp.path = name;
            return temp;
        }
        if (errno != EEXIST) {
            temp.error = errno;
            return temp;
        }
    }
    temp.error = EEXIST;
    return temp;
}

// Temporary files of this path left by a save that was killed: the lock is held, so no save of
// this folder is running, and each of them is stale. Older versions used tempPathFor(path) itself.
bool removeStaleTemporaries(const std::string &path)
{
    if (!removeFileIfExists(tempPathFor(path)))
        return false;
    const std::string fileName = fileNamePart(path);
    const std::string folder = folderOf(path);
    DIR *dir = ::opendir(folder.c_str());
    if (!dir)
        return true;
    std::vector<std::string> stale;
    while (const dirent *entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != tempPathFor(fileName) && isTemporaryNameOf(name, fileName))
            stale.push_back(folderPart(path) + name);
    }
    ::closedir(dir);
    for (const std::string &file : stale) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(file.c_str());
    }
    return true;
}

// A write that returns 0 has stopped for want of room.
int writeAll(int fd, const char *data, std::size_t size, const AtomicWriteOptions *options)
{
    std::size_t written = 0;
    while (written < size) {
        const long n = options && options->write ? options->write(fd, data + written, size - written)
                                                 : ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

// The new file takes the old one's permission bits and, where the system allows, its owner.
void keepAttributes(int fd, const struct stat *old)
{
    if (!old)
        return;
    ::fchmod(fd, old->st_mode & 07777);
    if (old->st_uid != ::geteuid() || old->st_gid != ::getegid()) {
        // Only root may give a file away; a member of the file's group may still keep the group,
        // so a record shared by a group stays readable to the others.
        if (::fchown(fd, old->st_uid, old->st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old->st_gid) != 0) {
        }
        ::fchmod(fd, old->st_mode & 07777); // fchown clears set-id bits
    }
}

// Flushes and closes the temporary file; on failure it is gone afterwards. Returns errno or 0.
int finishTemporary(TempFile &temp, int error)
{
    if (!error && ::fsync(temp.fd) != 0)
        error = errno;
    if (::close(temp.fd) != 0 && !error)
        error = errno;
    temp.fd = -1;
    if (error)
        ::unlink(temp.path.c_str());
    return error;
}

SaveResult writeTemporary(TempFile &temp, const std::string &path, std::string_view content,
                          const struct stat *old, const AtomicWriteOptions &options)
{
    temp = createTemporary(path);
    if (temp.fd < 0)
        return failure(SaveOutcome::TempNotCreated, systemReason(temp.error));
    if (options.privateFile)
        ::fchmod(temp.fd, 0600);
    else
        keepAttributes(temp.fd, old);
    const int error = finishTemporary(temp, writeAll(temp.fd, content.data(), content.size(), &options));
    if (error)
        return failure(SaveOutcome::WriteFailed, systemReason(error));
    if (content.empty()) {
        ::unlink(temp.path.c_str());
        return failure(SaveOutcome::EmptyFile, "the temporary file is empty");
    }
    return {};
}

// Copies the file at path to a temporary file, flushes it and renames it over path.bak, so that a
// failure at any step (a full disk, a kill) leaves the previous backup as it was.
SaveResult refreshBackup(const std::string &path, const struct stat &old)
{
    const int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return failure(SaveOutcome::BackupFailed, systemReason(errno));
    TempFile copy = createTemporary(path);
    if (copy.fd < 0) {
        ::close(source);
        return failure(SaveOutcome::BackupFailed, systemReason(copy.error));
    }
    keepAttributes(copy.fd, &old);

    int error = 0;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(source, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        error = writeAll(copy.fd, buffer.data(), static_cast<std::size_t>(n), nullptr);
        if (error)
            break;
    }
    ::close(source);
    error = finishTemporary(copy, error);
    if (error)
        return failure(SaveOutcome::BackupFailed, systemReason(error));

    if (::rename(copy.path.c_str(), backupPathFor(path).c_str()) != 0) {
        error = errno;
        ::unlink(copy.path.c_str());
        return failure(SaveOutcome::BackupFailed, error == EISDIR || error == ENOTEMPTY || error == EEXIST
                                                      ? "a folder stands where the backup file belongs"
                                                      : systemReason(error));
    }
    return {};
}

// Puts the temporary file at target only where nothing is: a rename that refuses to replace, or
// where the file system has none, a second link removed again afterwards.
SaveResult putNewInPlace(const std::string &temp, const std::string &target)
{
    int error = 0;
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    error = errno;
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
        if (::link(temp.c_str(), target.c_str()) == 0) {
            ::unlink(temp.c_str());
            return {};
        }
        error = errno;
    }
    ::unlink(temp.c_str());
    if (error == EEXIST)
        return failure(SaveOutcome::ReplaceFailed, kFileExistsReason);
    return failure(SaveOutcome::ReplaceFailed, systemReason(error));
}

} // namespace

bool isTemporaryNameOf(const std::string &name, const std::string &fileName)
{
    const std::string legacy = tempPathFor(fileName);
    if (name == legacy)
        return true;
    if (name.size() != legacy.size() + 7 || name.compare(0, legacy.size(), legacy) != 0 || name[legacy.size()] != '.')
        return false;
    return std::all_of(name.begin() + static_cast<long>(legacy.size()) + 1, name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

std::string resolveLinkedPath(const std::string &path, int *error)
{
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        // In a folder everyone may write to and only owners may delete from (/tmp), a link is
        // followed only when it is ours or the folder owner's: anyone else's could point a save at
        // any file of ours.
        struct stat folder {};
        if (::stat(folderOf(current).c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
            (folder.st_mode & S_IWOTH) && info.st_uid != ::geteuid() && info.st_uid != folder.st_uid) {
            if (error)
                *error = EACCES;
            return {};
        }
        std::vector<char> target(PATH_MAX);
        const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<std::size_t>(n) >= target.size())
            return {};
        const std::string next(target.data(), static_cast<std::size_t>(n));
        current = next.front() == kPathSeparator ? next : folderPart(current) + next;
    }
    if (error)
        *error = ELOOP;
    return {};
}

SaveResult replaceFileAtomically(const std::string &path, std::string_view content,
                                 const AtomicWriteOptions &options)
{
    int linkError = ELOOP;
    const std::string target = options.replaceLinks ? path : resolveLinkedPath(path, &linkError);
    if (target.empty())
        return failure(SaveOutcome::ReplaceFailed, linkError == EACCES ? kForeignLinkReason : systemReason(linkError));
    // A device or a pipe at the path is never swapped for a file (an export onto /dev/null).
    struct stat existing {};
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    if ((exists && S_ISDIR(existing.st_mode)) || (!options.replaceLinks && folderExists(target)))
        return failure(SaveOutcome::ReplaceFailed, "a folder stands at the path");
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
        return failure(SaveOutcome::ReplaceFailed, kNotRegularReason);

    const FolderLock lock(target, options);
    if (lock.state() == FolderLock::State::Busy)
        return failure(SaveOutcome::TempNotCreated, kFolderBusyReason);
    if (lock.state() == FolderLock::State::Cancelled)
        return failure(SaveOutcome::Cancelled, kSaveCancelledReason);
    if (!removeStaleTemporaries(target))
        return failure(SaveOutcome::TempNotCreated, "a folder stands where the temporary file belongs");

    struct stat old {};
    const bool present = ::lstat(target.c_str(), &old) == 0;
    if (options.createOnly && present)
        return failure(SaveOutcome::ReplaceFailed, kFileExistsReason);
    const bool hasOld = present && S_ISREG(old.st_mode);

    TempFile temp;
    SaveResult result = writeTemporary(temp, target, content, hasOld ? &old : nullptr, options);
    if (!result.ok())
        return result;

    if (options.keepBackup && hasOld) {
        result = refreshBackup(target, old);
        if (!result.ok()) {
            ::unlink(temp.path.c_str());
            return result;
        }
    }

    if (options.createOnly) {
        result = putNewInPlace(temp.path, target);
        if (result.ok())
            lock.sync();
        return result;
    }
    if (::rename(temp.path.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.path.c_str());
        return failure(SaveOutcome::ReplaceFailed, systemReason(error));
    }
    lock.sync();
    return {};
}

} // namespace velmaro
