// Atomic replace of a user's file through a temporary file of its own, with an optional path.bak.
#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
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

// Holds the folder of the file locked while a save runs in it, so that saves of one file from two
// programs or windows take turns. A folder that cannot be opened is not locked; the save then fails
// or succeeds on its own steps. Anyone who may read the folder can take its lock, so a save waits
// for it a while only, and then gives up rather than hang the program.
class FolderLock {
public:
    FolderLock(const std::string &path, int waitMilliseconds)
        : m_fd(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMilliseconds);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) {
                m_busy = errno == EWOULDBLOCK || errno == EINTR;
                return;
            }
            ::usleep(20000);
        }
    }
    bool busy() const { return m_busy; }
    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close(m_fd); // closing releases the lock
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Makes a rename in the folder durable.
    void sync() const
    {
        if (m_fd >= 0)
            ::fsync(m_fd);
    }

private:
    int m_fd;
    bool m_busy = false;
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

    const FolderLock lock(target, options.lockWaitMilliseconds);
    if (lock.busy())
        return failure(SaveOutcome::TempNotCreated, kFolderBusyReason);
    if (!removeStaleTemporaries(target))
        return failure(SaveOutcome::TempNotCreated, "a folder stands where the temporary file belongs");

    struct stat old {};
    const bool hasOld = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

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

    if (::rename(temp.path.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.path.c_str());
        return failure(SaveOutcome::ReplaceFailed, systemReason(error));
    }
    lock.sync();
    return {};
}

} // namespace velmaro
