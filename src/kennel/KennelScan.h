// Reading every dog record of a folder and its sub-folders, on every core, with a cache of what
// was read so that a second look at an unchanged folder costs next to nothing.
#pragma once

#include "kennel/Kennel.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace velmaro {

// What the kennel says of a file whose reading failed on the way (the system's reason follows).
inline constexpr const char *kReadFailedText = "the file could not be read";

struct KennelScanOptions {
    // The folder that holds the scan cache ("" for none), created owner-only when missing. The
    // cache of each scanned folder is one file there, replaced atomically after a scan that read
    // anything new. A folder others may write to keeps no cache, and a cache file that others
    // could have written is ignored and rebuilt.
    std::string cacheFolder;
    unsigned threads = 0; // 0: one per core
    // Called from the scanning threads, one call at a time, after each file.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Set from anywhere to stop the scan early; the files not yet read are left out.
    const std::atomic<bool> *cancel = nullptr;
    // Reads one record file; tests put a failing reader here. Empty: readRecordFile.
    std::function<RecordLoad(const std::string &path, ReadFailure *failure)> readRecord;
};

struct KennelScan {
    bool folderReadable = false;
    bool cancelled = false;
    std::vector<KennelDog> dogs; // in the order of their paths
    std::vector<std::string> unreadableFolders; // sub-folders that could not be opened, full paths
    std::size_t fromCache = 0;   // dogs taken from the cache rather than read
};

// The ".dg4" files below folder (in any letter case; never the ".bak" or ".tmp" files of a save),
// sorted by path. Folders that cannot be entered are passed over (scanKennel reports them).
std::vector<std::string> findRecordFiles(const std::string &folder, bool *readable = nullptr);

KennelScan scanKennel(const std::string &folder, const KennelScanOptions &options = {});

// Where the cache of folder is kept in cacheFolder.
std::string kennelCachePath(const std::string &cacheFolder, const std::string &folder);

// The cache as bytes and back; reading fails (false) for anything that is not a whole cache.
std::string kennelCacheBytes(const std::vector<KennelDog> &dogs);
bool parseKennelCache(const std::string &bytes, std::vector<KennelDog> &dogs);

} // namespace velmaro
