// Small file and folder services on top of std::filesystem; none of them throws.
#pragma once

#include <cstdint>
#include <string>

namespace velmaro {

// The platform's path separator, as a character and as text.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

bool fileExists(const std::string &path);   // anything but a folder
bool folderExists(const std::string &path);

// Creates the one folder at path when there is none (a missing parent is not created).
// Returns whether a folder is there afterwards.
bool ensureFolder(const std::string &path);

// What follows the last separator of the path, or the whole path.
std::string fileNamePart(const std::string &path);

// The path up to and including its last separator, or "" when it has none.
std::string folderPart(const std::string &path);

// The path with the extension of its file-name part (from its last '.') replaced by extension
// (".html"), or extension appended when the file name has none.
std::string changeFileExtension(const std::string &path, const std::string &extension);

// No file the program writes comes near this size; a larger one is refused unread, so a wrong file
// (a disk image, a video) cannot take all the memory.
inline constexpr std::uintmax_t kMaxReadFileSize = std::uintmax_t(64) << 20;

inline constexpr const char *kFileTooLargeText = "the file is larger than 64 MiB, the most the program reads";
inline constexpr const char *kNotRegularFileText = "this is not a regular file (a folder, a device or a pipe)";

enum class ReadFailure { None, NoFile, NotRegularFile, TooLarge, ReadError };

// The whole file; false when it cannot be opened or read. Only regular files are read (a FIFO or a
// device is refused without waiting on it), and none larger than kMaxReadFileSize.
bool readFileBytes(const std::string &path, std::string &bytes, ReadFailure *failure = nullptr);

// Files the program keeps for itself alone (the kennel cache) are believed only when nobody else
// can have written them: a private folder is a real folder owned by the user that neither group
// nor others may write to, and a private file is a regular file in one (not a link), owned by the
// user, that neither group nor others may write to.
bool isPrivateFolder(const std::string &folder);
// The whole private file; false for anything else, as for a missing file, so the caller builds it
// anew. The limit guards against a mistake, not an attack: only the user could have written it.
bool readPrivateFile(const std::string &path, std::string &bytes, std::uintmax_t limit = std::uintmax_t(1) << 32);
// Creates the one folder at path owner-only when there is none; whether a private folder is there
// afterwards.
bool ensurePrivateFolder(const std::string &path);

// Why a file would not be read, in words for a message: "" when nothing stops it.
std::string readFailureText(ReadFailure failure);
std::string fileReadProblem(const std::string &path);

// Whether two paths name the same file: the same file system entry, or the same path once
// made absolute and tidied when one of them does not exist yet.
bool sameFile(const std::string &a, const std::string &b);

// Removes a file if there is one; false only when one is there and stays.
bool removeFileIfExists(const std::string &path);

} // namespace velmaro
