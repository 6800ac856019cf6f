// Small file and folder services on top of std::filesystem; none of them throws.
#pragma once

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

// The whole file; false when it cannot be opened or read.
bool readFileBytes(const std::string &path, std::string &bytes);

// Whether two paths name the same file: the same file system entry, or the same path once
// made absolute and tidied when one of them does not exist yet.
bool sameFile(const std::string &a, const std::string &b);

// Removes a file if there is one; false only when one is there and stays.
bool removeFileIfExists(const std::string &path);

} // namespace velmaro
