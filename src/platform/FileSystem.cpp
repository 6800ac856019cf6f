// File and folder services used by the readers and writers.
#include "platform/FileSystem.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace velmaro {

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

bool ensureFolder(const std::string &path)
{
    if (path.empty())
        return false;
    if (folderExists(path))
        return true;
    std::error_code ec;
    std::string folder = path;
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

std::string folderPart(const std::string &path)
{
    const auto at = path.find_last_of(kPathSeparator);
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string changeFileExtension(const std::string &path, const std::string &extension)
{
    const std::size_t nameStart = folderPart(path).size();
    const auto dot = path.find_last_of('.');
    const std::size_t stemEnd = dot == std::string::npos || dot < nameStart ? path.size() : dot;
    return path.substr(0, stemEnd) + extension;
}

bool readFileBytes(const std::string &path, std::string &bytes)
{
    bytes.clear();
    if (folderExists(path))
        return false;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file);
        bytes.append(buffer, n);
        if (n < sizeof buffer) {
            ok = !std::ferror(file);
            break;
        }
    }
    std::fclose(file);
    return ok;
}

bool removeFileIfExists(const std::string &path)
{
    std::error_code ec;
    const auto p = fs::u8path(path);
    if (!fs::exists(fs::symlink_status(p, ec)))
        return true;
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
    const fs::path cb = fs::weakly_canonical(fs::u8path(b), ecB);
    return !ecA && !ecB && ca == cb;
}

} // namespace velmaro
