// File and folder services used by the readers and writers.
#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace velmaro {

// Anything present that is not a folder counts, a device or FIFO included; status follows links,
// so a dangling link or a failed lookup gives false.
bool fileExists(const std::string &path)
{
    std::error_code ec;
    const auto status = fs::status(fs::u8path(path), ec);
    return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool folderExists(const std::string &path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    return fs::is_directory(fs::u8path(path), ec);
}

// Only the last folder of the path is made, never its parents. Success is judged by folderExists
// afterwards, so a folder made meanwhile by someone else counts too.
bool ensureFolder(const std::string &path)
{
    if (path.empty())
        return false;
    if (folderExists(path))
        return true;
    std::error_code ec;
    std::string folder = path;
    // Trailing separators are dropped, but a lone "/" is kept because of the size check.
    while (folder.size() > 1 && folder.back() == kPathSeparator)
        folder.pop_back();
    fs::create_directory(fs::u8path(folder), ec);
    return folderExists(path);
}

std::string fileNamePart(const std::string &path)
{
    const auto at = path.find_last_of(kPathSeparator);
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The separator is kept, so "a/b.txt" gives "a/" and the callers can append a name directly; a
// bare "b.txt" gives "", which AtomicFile's folderOf turns into ".".
std::string folderPart(const std::string &path)
{
    const auto at = path.find_last_of(kPathSeparator);
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string changeFileExtension(const std::string &path, const std::string &extension)
{
    const std::size_t nameStart = folderPart(path).size();
    const auto dot = path.find_last_of('.');
    // A dot inside a folder name is ignored: "d.v/f" with ".x" gives "d.v/f.x". A leading dot of
    // the name counts, so "a/.rc" gives "a/.x".
    const std::size_t stemEnd = dot == std::string::npos || dot < nameStart ? path.size() : dot;
    return path.substr(0, stemEnd) + extension;
}

namespace {

// The rest of an open file, a file of the given size, read whole: one buffer of that size and a
// byte more, so a file that grows while it is read is still read whole, and one that grows past
// the limit is noticed.
ReadFailure readOpenFile(int fd, std::uintmax_t size, std::uintmax_t limit, std::string &bytes)
{
    ReadFailure why = ReadFailure::None;
    // One byte more than the size lets the end be seen as a read of 0. For size 10 the buffer is
    // 11; reads of 10 and then 0 leave done at 10. If the file grew, an 11th byte fills the buffer
    // and it grows.
    bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) {
                why = ReadFailure::TooLarge;
                break;
            }
            // Growth is capped at limit + 1, so at most one byte past the limit is read. With
            // limit 100, filling 101 bytes makes done exceed the limit and gives TooLarge.
            bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(done * 2, limit + 1)));
        }
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // The bytes read so far are kept here; both callers clear them on failure.
        if (n < 0)
            why = ReadFailure::ReadError;
        if (n <= 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return why;
}

bool isPrivate(const struct stat &info)
{
    // Read permission does not matter, only the owner and the group and other write bits.
    return info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

bool readFileBytes(const std::string &path, std::string &bytes, ReadFailure *failure)
{
    ReadFailure ignored = ReadFailure::None;
    ReadFailure &why = failure ? *failure : ignored;
    why = ReadFailure::None;
    bytes.clear();
    // Opened without blocking, so a FIFO with no writer is refused below instead of waiting forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file or a missing folder along the path is NoFile. Any other open error,
        // such as permission, is ReadError.
        why = errno == ENOENT || errno == ENOTDIR ? ReadFailure::NoFile : ReadFailure::ReadError;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        why = ReadFailure::ReadError;
    else if (!S_ISREG(info.st_mode))
        why = ReadFailure::NotRegularFile;
    else if (static_cast<std::uintmax_t>(info.st_size) > kMaxReadFileSize)
        why = ReadFailure::TooLarge;
    else
        why = readOpenFile(fd, static_cast<std::uintmax_t>(info.st_size), kMaxReadFileSize, bytes);
    ::close(fd);
    if (why != ReadFailure::None) {
        bytes.clear();
        // Releases the buffer as well, which may have grown to limit + 1.
        bytes.shrink_to_fit();
        return false;
    }
    return true;
}

bool isPrivateFolder(const std::string &folder)
{
    struct stat info {};
    return !folder.empty() && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && isPrivate(info);
}

bool ensurePrivateFolder(const std::string &path)
{
    if (path.empty())
        return false;
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == kPathSeparator)
        folder.pop_back();
    ::mkdir(folder.c_str(), 0700);
    return isPrivateFolder(folder);
}

bool readPrivateFile(const std::string &path, std::string &bytes, std::uintmax_t limit)
{
    bytes.clear();
    // The folder is opened and checked first and the file opened inside it, so neither can be
    // swapped for another between the check and the read.
    std::string folder = folderPart(path);
    if (folder.empty())
        folder = ".";
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(folderFd, &info) == 0 && isPrivate(info);
    // O_NOFOLLOW refuses a link as the file name, and O_NONBLOCK keeps a FIFO from blocking before
    // the regular-file check.
    const int fd = ok ? ::openat(folderFd, fileNamePart(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
    ::close(folderFd);
    if (fd < 0)
        return false;
    // The size is checked against the limit before reading. readOpenFile checks it again in case
    // the file grows.
    ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && isPrivate(info)
        && static_cast<std::uintmax_t>(info.st_size) <= limit
        && readOpenFile(fd, static_cast<std::uintmax_t>(info.st_size), limit, bytes) == ReadFailure::None;
    ::close(fd);
    if (!ok)
        bytes.clear();
    return ok;
}

std::string readFailureText(ReadFailure failure)
{
    switch (failure) {
    case ReadFailure::None: return {};
    case ReadFailure::NoFile: return "there is no file at this path";
    case ReadFailure::NotRegularFile: return kNotRegularFileText;
    case ReadFailure::TooLarge: return kFileTooLargeText;
    case ReadFailure::ReadError: return "the file cannot be opened or read";
    }
    // Reached only for a value outside the enum.
    return {};
}

std::string fileReadProblem(const std::string &path)
{
    struct stat info {};
    // stat follows links, as the open in readFileBytes does. An empty result means no problem was
    // found.
    if (::stat(path.c_str(), &info) != 0)
        return readFailureText(errno == ENOENT || errno == ENOTDIR ? ReadFailure::NoFile : ReadFailure::ReadError);
    if (!S_ISREG(info.st_mode))
        return readFailureText(ReadFailure::NotRegularFile);
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxReadFileSize)
        return readFailureText(ReadFailure::TooLarge);
    return {};
}

bool removeFileIfExists(const std::string &path)
{
    std::error_code ec;
    const auto p = fs::u8path(path);
    // symlink_status makes a link itself the thing removed, never its target, even a link to a
    // folder. A lookup that fails also reports nothing there, so the result is true.
    if (!fs::exists(fs::symlink_status(p, ec)))
        return true;
    // A real folder is left alone and gives false; removeStaleTemporaries reports this as a folder
    // standing where the temporary file belongs.
    if (fs::is_directory(fs::symlink_status(p, ec)))
        return false;
    fs::remove(p, ec);
    return !ec;
}

bool sameFile(const std::string &a, const std::string &b)
{
    std::error_code ec;
    if (fs::equivalent(fs::u8path(a), fs::u8path(b), ec) && !ec)
        return true;
    std::error_code ecA;
    std::error_code ecB;
    const fs::path ca = fs::weakly_canonical(fs::u8path(a), ecA);
    // The fallback lets paths to a file that does not exist yet match, for example "a/./b" and
    // "a/b".
    const fs::path cb = fs::weakly_canonical(fs::u8path(b), ecB);
    return !ecA && !ecB && ca == cb;
}

} // namespace velmaro
