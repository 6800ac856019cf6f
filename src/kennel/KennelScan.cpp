// The folder scan: list the record files, take what the cache still knows, read the rest in
// parallel, and keep the cache up to date for the next scan.
#include "kennel/KennelScan.h"

#include "kennel/CacheBytes.h"
#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/ThreadParts.h"
#include "record/RecordFields.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <thread>

namespace fs = std::filesystem;

namespace velmaro {

namespace {

struct FoundFile {
    std::string path;
    uint64_t size = 0;
    int64_t modified = 0;
    int64_t changed = 0;
    uint64_t inode = 0;
    // A pipe, a device or a socket under a record's name: listed, never opened.
    bool regular = true;
};

int64_t nanoseconds(const struct timespec &time)
{
    return static_cast<int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

bool isRecordFileName(const std::string &name)
{
    if (name.size() < 4)
        return false;
    const char *end = name.c_str() + name.size() - 4;
    return end[0] == '.' && (end[1] == 'd' || end[1] == 'D') && (end[2] == 'g' || end[2] == 'G') && end[3] == '4';
}

void walkFolder(int parentFd, const char *name, const std::string &path, std::vector<FoundFile> &files,
                std::vector<std::string> &unreadable, int depth);

// One entry of a folder at depth: a sub-folder is walked, a record file looked at more closely,
// anything else passed over.
void visitEntry(int fd, const char *entryName, unsigned char type, const std::string &path,
                std::vector<FoundFile> &files, std::vector<std::string> &unreadable, int depth)
{
    const bool recordName = isRecordFileName(entryName);
    if (type != DT_DIR && !recordName && type != DT_UNKNOWN)
        return;
    struct stat info {};
    if (type == DT_DIR) {
        if (depth < 64)
            walkFolder(fd, entryName, path + kPathSeparator + entryName, files, unreadable, depth + 1);
        return;
    }
    if (::fstatat(fd, entryName, &info, 0) != 0)
        return;
    if (S_ISDIR(info.st_mode) && type == DT_UNKNOWN) {
        if (depth < 64)
            walkFolder(fd, entryName, path + kPathSeparator + entryName, files, unreadable, depth + 1);
        return;
    }
    if (!recordName)
        return;
    FoundFile found;
    found.path = path + kPathSeparator + entryName;
    found.regular = S_ISREG(info.st_mode);
    found.size = static_cast<uint64_t>(info.st_size);
    found.modified = nanoseconds(info.st_mtim);
    found.changed = nanoseconds(info.st_ctim);
    found.inode = static_cast<uint64_t>(info.st_ino);
    files.push_back(std::move(found));
}

bool isDotEntry(const char *name)
{
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// Walks the folder with the directory entries' own types, so that only record files are looked
// at more closely; symbolic links to folders are not followed, so a link cannot make a loop.
// A sub-folder that cannot be opened is noted in unreadable, so that the dogs in it are not
// silently missing from the kennel.
void walkFolder(int parentFd, const char *name, const std::string &path, std::vector<FoundFile> &files,
                std::vector<std::string> &unreadable, int depth)
{
    const int fd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        if (depth > 0 && errno != ENOENT)
            unreadable.push_back(path);
        return;
    }
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        if (depth > 0)
            unreadable.push_back(path);
        return;
    }
    while (const dirent *entry = ::readdir(dir))
        if (!isDotEntry(entry->d_name))
            visitEntry(fd, entry->d_name, entry->d_type, path, files, unreadable, depth);
    ::closedir(dir);
}

// The record files below a folder, listed by any number of threads at once: the folder's own
// entries are read first, then each thread takes the next entry (a sub-folder, walked whole, or a
// file) until none is left. A thread that has other work can join when it is done with it.
class RecordFileLister {
public:
    explicit RecordFileLister(const std::string &folder)
    {
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            return;
        m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_fd < 0)
            return;
        m_readable = true;
        m_base = folder;
        while (m_base.size() > 1 && m_base.back() == kPathSeparator)
            m_base.pop_back();
        const int fd = ::openat(m_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR *dir = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!dir) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        while (const dirent *entry = ::readdir(dir))
            if (!isDotEntry(entry->d_name))
                m_entries.push_back({entry->d_name, entry->d_type});
        ::closedir(dir);
    }
    ~RecordFileLister()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    RecordFileLister(const RecordFileLister &) = delete;
    RecordFileLister &operator=(const RecordFileLister &) = delete;

    bool readable() const { return m_readable; }

    void work()
    {
        std::vector<FoundFile> files;
        std::vector<std::string> unreadable;
        for (std::size_t n = m_next.fetch_add(1); n < m_entries.size(); n = m_next.fetch_add(1))
            visitEntry(m_fd, m_entries[n].name.c_str(), m_entries[n].type, m_base, files, unreadable, 0);
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (m_files.empty())
            m_files = std::move(files);
        else
            std::move(files.begin(), files.end(), std::back_inserter(m_files));
        std::move(unreadable.begin(), unreadable.end(), std::back_inserter(m_unreadable));
    }

    // Once every thread's work is done: the files in the order of their paths.
    std::vector<FoundFile> files(std::vector<std::string> *unreadableFolders)
    {
        std::sort(m_unreadable.begin(), m_unreadable.end());
        if (unreadableFolders)
            *unreadableFolders = std::move(m_unreadable);
        std::sort(m_files.begin(), m_files.end(), [](const FoundFile &a, const FoundFile &b) { return a.path < b.path; });
        return std::move(m_files);
    }

private:
    struct Entry {
        std::string name;
        unsigned char type;
    };
    int m_fd = -1;
    bool m_readable = false;
    std::string m_base;
    std::vector<Entry> m_entries;
    std::atomic<std::size_t> m_next{0};
    std::mutex m_mutex;
    std::vector<FoundFile> m_files;
    std::vector<std::string> m_unreadable;
};

std::vector<FoundFile> listRecordFiles(const std::string &folder, bool &readable)
{
    RecordFileLister lister(folder);
    readable = lister.readable();
    if (readable)
        lister.work();
    return lister.files(nullptr);
}

// readRecordFile for a file the listing has just found: the same safe read of the bytes (a regular
// file only, opened without waiting, none past the size limit) and the same reader of the record,
// without looking the path up once more to see whether a file is there, since the read tells.
RecordLoad readListedFile(const std::string &path, ReadFailure *failure)
{
    std::string bytes;
    if (!readFileBytes(path, bytes, failure)) {
        if (*failure != ReadFailure::NoFile)
            return RecordLoad{LoadOutcome::Unreadable, {}, {}};
        *failure = ReadFailure::None; // gone since it was listed
        return RecordLoad{LoadOutcome::NoFile, {}, {}};
    }
    return readRecordText(bytes);
}

// One record file read by the record loader's own reader, so the kennel refuses what opening the
// record refuses: a file past the size limit, or one that is no longer a regular file when it is
// opened (a pipe put in its place would otherwise hold the scan forever). Whatever goes wrong
// while reading one file (even running out of memory) makes that file unreadable, never the scan
// end; threw tells the caller that the failure need not last.
KennelDog readListedRecord(const FoundFile &found, const KennelScanOptions &options, bool &threw)
{
    threw = false;
    if (!found.regular) {
        // Not kept in the cache: what stands at the name may be a record by the next scan.
        threw = true;
        KennelDog dog;
        dog.file = found.path;
        dog.outcome = LoadOutcome::Unreadable;
        dog.problem = readFailureText(ReadFailure::NotRegularFile);
        return dog;
    }
    try {
        ReadFailure failure = ReadFailure::None;
        const RecordLoad load = options.readRecord ? options.readRecord(found.path, &failure)
                                                   : readListedFile(found.path, &failure);
        KennelDog dog = kennelDogFrom(found.path, load);
        if (!dog.readable())
            dog.problem = readFailureText(failure);
        return dog;
    } catch (const std::exception &error) {
        threw = true;
        KennelDog dog;
        dog.file = found.path;
        dog.outcome = LoadOutcome::Unreadable;
        dog.problem = std::string(kReadFailedText) + " (" + error.what() + ")";
        return dog;
    } catch (...) {
        threw = true;
        KennelDog dog;
        dog.file = found.path;
        dog.outcome = LoadOutcome::Unreadable;
        dog.problem = kReadFailedText;
        return dog;
    }
}

// The cache holds every text value of the field table, in its order, so a cache written with another
// set of values must not be read as this one: the values are told by FNV-1a over their groups and
// elements, each ended by a zero byte.
constexpr uint64_t fingerprintOfCachedValues()
{
    uint64_t hash = 1469598103934665603ULL;
    for (const RecordTextField &field : kRecordTextFields)
        for (const char *text : {field.group, field.element})
            for (const char *c = text;; ++c) {
                hash ^= static_cast<unsigned char>(*c);
                hash *= 1099511628211ULL;
                if (*c == '\0')
                    break;
            }
    return hash;
}
// The fifteen values the cache has held since its version 2.
constexpr uint64_t kValuesOfVersion2 = 0xc162db7b8fa22b84ULL;

// The cache's bytes: a header, the dogs, and a checksum of everything before it. The values of
// version 2 keep its header, so caches already written stay good; any other set of values names
// its fingerprint in the header, without anyone having to remember to change it.
const std::string &cacheMagic()
{
    static const std::string magic = [] {
        if (fingerprintOfCachedValues() == kValuesOfVersion2)
            return std::string("VelmaroKennelCache 2\n");
        char header[64];
        std::snprintf(header, sizeof header, "VelmaroKennelCache 2 values %016llx\n",
                      static_cast<unsigned long long>(fingerprintOfCachedValues()));
        return std::string(header);
    }();
    return magic;
}

std::string normalFolder(const std::string &folder)
{
    std::error_code ec;
    fs::path path = fs::absolute(folder, ec);
    if (ec)
        path = folder;
    // Every spelling of the folder ("k", "/abs/k", "/abs/./k/", a link to it) keys one cache.
    const fs::path canonical = fs::weakly_canonical(path, ec);
    std::string text = (ec || canonical.empty() ? path.lexically_normal() : canonical).string();
    while (text.size() > 1 && text.back() == kPathSeparator)
        text.pop_back();
    return text;
}

} // namespace

std::vector<std::string> findRecordFiles(const std::string &folder, bool *readable)
{
    bool ok = false;
    std::vector<std::string> paths;
    for (FoundFile &found : listRecordFiles(folder, ok))
        paths.push_back(std::move(found.path));
    if (readable)
        *readable = ok;
    return paths;
}

std::string kennelCachePath(const std::string &cacheFolder, const std::string &folder)
{
    const std::string key = normalFolder(folder);
    char name[40];
    std::snprintf(name, sizeof name, "kennel-%016llx.cache",
                  static_cast<unsigned long long>(fnv1a(key.data(), key.size())));
    return (fs::path(cacheFolder) / name).string();
}

std::string kennelCacheBytes(const std::vector<KennelDog> &dogs)
{
    std::string out(cacheMagic());
    out.reserve(dogs.size() * 256);
    putNumber(out, static_cast<uint32_t>(dogs.size()));
    for (const KennelDog &dog : dogs) {
        putText(out, dog.file);
        putNumber(out, static_cast<uint8_t>(dog.outcome));
        putText(out, dog.problem);
        putNumber(out, dog.fileSize);
        putNumber(out, dog.modified);
        putNumber(out, dog.changed);
        putNumber(out, dog.inode);
        putNumber(out, dog.breedingRows);
        putNumber(out, dog.medicalRows);
        for (const RecordTextField &field : kRecordTextFields)
            putText(out, dog.record.*field.member);
    }
    putNumber(out, fnv1a(out.data(), out.size()));
    return out;
}

bool parseKennelCache(const std::string &bytes, std::vector<KennelDog> &dogs)
{
    dogs.clear();
    const std::string &magic = cacheMagic();
    const std::size_t magicSize = magic.size();
    if (bytes.size() < magicSize + sizeof(uint32_t) + sizeof(uint64_t) || bytes.compare(0, magicSize, magic) != 0)
        return false;
    const std::size_t end = bytes.size() - sizeof(uint64_t);
    uint64_t checksum = 0;
    std::memcpy(&checksum, bytes.data() + end, sizeof checksum);
    if (checksum != fnv1a(bytes.data(), end))
        return false;
    CacheReader in(bytes, end);
    in.skip(magicSize);
    uint32_t count = 0;
    if (!in.number(count) || count > end / 16)
        return false;
    dogs.resize(count);
    for (KennelDog &dog : dogs) {
        uint8_t outcome = 0;
        if (!in.text(dog.file) || !in.number(outcome) || outcome > static_cast<uint8_t>(LoadOutcome::IncompatibleVersion)
            || !in.text(dog.problem) || !in.number(dog.fileSize) || !in.number(dog.modified)
            || !in.number(dog.changed) || !in.number(dog.inode) || !in.number(dog.breedingRows)
            || !in.number(dog.medicalRows)) {
            dogs.clear();
            return false;
        }
        dog.outcome = static_cast<LoadOutcome>(outcome);
        dog.record.Style.FontName.clear();
        for (const RecordTextField &field : kRecordTextFields)
            if (!in.text(dog.record.*field.member)) {
                dogs.clear();
                return false;
            }
    }
    if (!in.atEnd()) {
        dogs.clear();
        return false;
    }
    return true;
}

KennelScan scanKennel(const std::string &folder, const KennelScanOptions &options)
{
    KennelScan scan;
    // The cache is read on a second thread while this one lists the folder, which that thread then
    // helps to list: the listing takes longer than the cache when nothing has changed.
    // Anyone who could write the cache could make the kennel show dogs that are in no file, so a
    // cache is kept only in a folder of the user's own that nobody else may write to, and a cache
    // file is believed only when nobody else can have written it; any other is ignored.
    const bool useCache = !options.cacheFolder.empty() && ensurePrivateFolder(options.cacheFolder);
    const std::string cachePath = useCache ? kennelCachePath(options.cacheFolder, folder) : std::string();
    std::vector<KennelDog> cached;
    const auto readCache = [&cachePath, &cached] {
        std::string bytes;
        if (!readPrivateFile(cachePath, bytes) || !parseKennelCache(bytes, cached))
            cached.clear();
    };
    RecordFileLister lister(folder);
    scan.folderReadable = lister.readable();
    // The cache is read on a second thread while this one lists the folder (without a second
    // thread, this one reads the cache after listing). What a thread throws (out of memory) is
    // thrown again here once both have ended: the caller gets no scan rather than a part of one.
    const int parts = options.threads != 1 ? 2 : 1;
    runParts(parts, [&](int part) {
        if (part == parts - 1 && !cachePath.empty())
            readCache();
        if (scan.folderReadable)
            lister.work();
    });
    if (!scan.folderReadable)
        return scan;
    std::vector<FoundFile> files = lister.files(&scan.unreadableFolders);

    // Both lists are in path order, so one pass pairs them up; when every file is still as the
    // cache has it, the cache's dogs are the result as they stand.
    std::vector<std::size_t> toRead;
    std::size_t c = 0;
    const auto unchanged = [&](std::size_t i) {
        while (c < cached.size() && cached[c].file < files[i].path)
            ++c;
        return c < cached.size() && cached[c].file == files[i].path && cached[c].fileSize == files[i].size
            && cached[c].modified == files[i].modified && cached[c].changed == files[i].changed
            && cached[c].inode == files[i].inode;
    };
    bool allUnchanged = cached.size() == files.size();
    for (std::size_t i = 0; allUnchanged && i < files.size(); ++i)
        allUnchanged = unchanged(i) && c == i;
    const std::size_t cachedCount = cached.size();
    if (allUnchanged) {
        scan.dogs = std::move(cached);
        scan.fromCache = scan.dogs.size();
    } else {
        c = 0;
        scan.dogs.resize(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (unchanged(i)) {
                scan.dogs[i] = std::move(cached[c++]);
                ++scan.fromCache;
            } else {
                toRead.push_back(i);
            }
        }
    }


    std::mutex progressMutex;
    std::size_t done = scan.fromCache;
    const std::size_t total = files.size();
    if (options.progress) {
        std::lock_guard<std::mutex> lock(progressMutex);
        options.progress(done, total);
    }
    std::vector<char> read(files.size(), 0);
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false}; // a thread ran out of memory: the others stop
    const auto work = [&](int) {
        for (;;) {
            if ((options.cancel && options.cancel->load()) || failed)
                return;
            const std::size_t n = next.fetch_add(1);
            if (n >= toRead.size())
                return;
            const std::size_t i = toRead[n];
            bool threw = false;
            KennelDog dog = readListedRecord(files[i], options, threw);
            dog.fileSize = files[i].size;
            dog.modified = files[i].modified;
            dog.changed = files[i].changed;
            dog.inode = files[i].inode;
            scan.dogs[i] = std::move(dog);
            read[i] = threw ? 2 : 1;
            if (options.progress) {
                std::lock_guard<std::mutex> lock(progressMutex);
                options.progress(++done, total);
            }
        }
    };
    unsigned threads = options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, toRead.size()));
    runParts(static_cast<int>(std::max(threads, 1u)), work, [&failed] { failed = true; });

    if (options.cancel && options.cancel->load()) {
        bool allRead = true;
        for (std::size_t i : toRead)
            allRead = allRead && read[i];
        if (!allRead) {
            scan.cancelled = true;
            std::vector<KennelDog> kept;
            for (std::size_t i = 0; i < files.size(); ++i)
                if (!scan.dogs[i].file.empty())
                    kept.push_back(std::move(scan.dogs[i]));
            scan.dogs = std::move(kept);
            return scan;
        }
    }

    // The cache is written only when it would differ, so a look at an unchanged folder writes nothing.
    // A dog whose reading failed on the way (out of memory) is left out of it, to be read again.
    // A link at the cache's path is replaced, never written through.
    if (!cachePath.empty() && (!toRead.empty() || cachedCount != scan.fromCache)) {
        std::vector<KennelDog> kept;
        const std::vector<KennelDog> *toCache = &scan.dogs;
        if (std::find(read.begin(), read.end(), 2) != read.end()) {
            for (std::size_t i = 0; i < files.size(); ++i)
                if (read[i] != 2)
                    kept.push_back(scan.dogs[i]);
            toCache = &kept;
        }
        AtomicWriteOptions write;
        write.replaceLinks = true;
        write.privateFile = true;
        replaceFileAtomically(cachePath, kennelCacheBytes(*toCache), write);
    }
    return scan;
}

} // namespace velmaro
