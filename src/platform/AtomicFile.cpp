// Atomic replace of a user's file through path.tmp, with an optional path.bak.
#include "platform/AtomicFile.h"

#include "platform/FileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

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

// Makes the rename itself durable; a folder that cannot be opened is not an error.
void syncFolderOf(const std::string &path)
{
    std::string folder = folderPart(path);
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Writes and flushes the temporary file; on any failure the temporary file is gone afterwards.
SaveResult writeTemporary(const std::string &temp, std::string_view content, const AtomicWriteOptions &options)
{
    // A stale temporary file from an earlier failure goes first.
    if (!removeFileIfExists(temp))
        return failure(SaveOutcome::TempNotCreated, "a folder stands where the temporary file belongs");

    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return failure(SaveOutcome::TempNotCreated, systemReason(errno));

    std::size_t written = 0;
    int error = 0;
    while (written < content.size()) {
        const long n = options.write ? options.write(fd, content.data() + written, content.size() - written)
                                     : ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (!error && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    if (error) {
        ::unlink(temp.c_str());
        return failure(SaveOutcome::WriteFailed, systemReason(error));
    }

    struct stat info {};
    if (::stat(temp.c_str(), &info) != 0 || info.st_size <= 0) {
        ::unlink(temp.c_str());
        return failure(SaveOutcome::EmptyFile, "the temporary file is empty");
    }
    return {};
}

SaveResult refreshBackup(const std::string &path)
{
    if (!fileExists(path))
        return {}; // the first save to this path has nothing to keep
    const std::string backup = backupPathFor(path);
    if (!removeFileIfExists(backup))
        return failure(SaveOutcome::BackupFailed, "a folder stands where the backup file belongs");
    std::error_code ec;
    fs::copy_file(fs::u8path(path), fs::u8path(backup), ec);
    if (ec) {
        // A copy cut short (a full disk) would pass for the previous version of the file.
        std::error_code ignored;
        fs::remove(fs::u8path(backup), ignored);
        return failure(SaveOutcome::BackupFailed, ec.message());
    }
    return {};
}

} // namespace

SaveResult replaceFileAtomically(const std::string &path, std::string_view content,
                                 const AtomicWriteOptions &options)
{
    if (folderExists(path))
        return failure(SaveOutcome::ReplaceFailed, "a folder stands at the path");

    const std::string temp = tempPathFor(path);
    SaveResult result = writeTemporary(temp, content, options);
    if (!result.ok())
        return result;

    if (options.keepBackup) {
        result = refreshBackup(path);
        if (!result.ok()) {
            ::unlink(temp.c_str());
            return result;
        }
    }

    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return failure(SaveOutcome::ReplaceFailed, systemReason(error));
    }
    syncFolderOf(path);
    return {};
}

} // namespace velmaro
