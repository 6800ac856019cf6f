// The folder scan: which files it reads, what it keeps, the cache and a re-scan after a change.
#include "kennel/KennelScan.h"
#include "record/RecordFields.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <mutex>
#include <new>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmaro;
using namespace velmaro::test;

namespace {

// Filled with breeding rows, medical rows and notes, so the tests can see what a scan keeps: row
// counts, not the rows, and no notes.
DogRecord recordOf(const std::string &name, const std::string &registration, const std::string &sex = "M")
{
    DogRecord r;
    r.Name = name;
    r.Registration = registration;
    r.Gender = sex;
    r.Breed = "Beagle";
    r.DamName = "Molly";
    r.DamRegistration = "NA";
    r.ToWhom = "Jo & Co";
    r.Breeding.push_back({"2020-01-01", "Max", "2020-03-01", "L-1", "5"});
    r.Medical.push_back({"a", "b", "c", "d", "e"});
    r.Medical.push_back({"f", "g", "h", "i", "j"});
    r.Notes = "long notes are not kept";
    return r;
}

void save(const std::string &path, const DogRecord &record)
{
    // Parent folders are created so nested paths such as k/sub/d.dg4 can be saved.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // A failing ASSERT here returns only from this helper. The calling test carries on, but it is
    // still marked failed.
    ASSERT_TRUE(saveRecordFile(path, record).ok()) << path;
}

// Sets a file's time apart from its neighbours', as a later save would.
void touchLater(const std::string &path)
{
    const auto time = std::filesystem::last_write_time(path);
    // Five seconds later, so the modification time clearly differs from the cached one.
    std::filesystem::last_write_time(path, time + std::chrono::seconds(5));
}

mode_t modeOf(const std::string &path)
{
    struct stat info {};
    // lstat reports a link's own mode, not its target's. A missing path gives 0.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// Linear search by full path. Returns nullptr when the file is not in the scan.
const KennelDog *dogOf(const KennelScan &scan, const std::string &file)
{
    for (const KennelDog &dog : scan.dogs)
        if (dog.file == file)
            return &dog;
    return nullptr;
}

} // namespace

TEST(KennelScan, FilesTheRecordLoaderRefusesAreListedUnreadableWithTheirReason)
{
    // Sparse files: they take no room on the disk, but a reader that believed their size would ask
    // for all of it at once.
    const struct {
        const char *name;
        off_t size;
    } cases[] = {
        {"just-past-the-limit.dg4", static_cast<off_t>(kMaxReadFileSize) + 1},
        {"huge.dg4", off_t(100) << 30},
    };
    TempFolder dir;
    save(dir.file("k/Rex.dg4"), recordOf("Rex", "R-1"));
    for (const auto &c : cases) {
        const std::string path = dir.file(std::string("k/") + c.name);
        writeFile(path, "");
        // truncate grows the empty file to this size without writing any data.
        ASSERT_EQ(::truncate(path.c_str(), c.size), 0) << c.name;
    }
    KennelScanOptions options;
    options.cacheFolder = dir.file("cache");
    // Pass 0 reads the files and writes the cache. Pass 1 must give the same answers from the
    // cache, so all three dogs, the two refused ones included, come from it.
    for (int pass = 0; pass < 2; ++pass) { // read, then from the cache
        SCOPED_TRACE(pass);
        const KennelScan scan = scanKennel(dir.file("k"), options);
        ASSERT_EQ(scan.dogs.size(), 3u);
        EXPECT_EQ(scan.fromCache, pass == 0 ? 0u : 3u);
        for (const auto &c : cases) {
            const KennelDog *dog = dogOf(scan, dir.file(std::string("k/") + c.name));
            ASSERT_NE(dog, nullptr) << c.name;
            EXPECT_EQ(dog->outcome, LoadOutcome::Unreadable) << c.name;
            EXPECT_EQ(dog->problem, kFileTooLargeText) << c.name;
        }
        EXPECT_EQ(dogOf(scan, dir.file("k/Rex.dg4"))->record.Name, "Rex");
        const Kennel kennel(scan.dogs);
        bool named = false;
        for (const KennelProblem &problem : kennel.problems())
            named = named || problem.message == "Not read: " + dir.file("k/huge.dg4") + ": " + kFileTooLargeText;
        EXPECT_TRUE(named);
    }
}

// A pipe under a record's name is a record that cannot be read: it is named with the reason, never
// opened (opening a device can do things of its own), and read again by the next scan.
TEST(KennelScan, PipeUnderARecordsNameIsListedUnreadableWithoutBeingOpened)
{
    TempFolder dir;
    save(dir.file("k/Rex.dg4"), recordOf("Rex", "R-1"));
    // A named pipe. Opening it for reading would block until a writer appears.
    ASSERT_EQ(::mkfifo(dir.file("k/Pipe.dg4").c_str(), 0600), 0);
    KennelScanOptions options;
    options.cacheFolder = dir.file("cache");
    bool opened = false;
    // Wraps the normal reader and records whether it is ever asked for a path ending in
    // "/Pipe.dg4", which is 9 characters long.
    options.readRecord = [&opened](const std::string &path, ReadFailure *failure) {
        opened = opened || (path.size() >= 9 && path.compare(path.size() - 9, 9, "/Pipe.dg4") == 0);
        return readRecordFile(path, failure);
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const KennelScan scan = scanKennel(dir.file("k"), options);
        ASSERT_EQ(scan.dogs.size(), 2u);
        const KennelDog *pipe = dogOf(scan, dir.file("k/Pipe.dg4"));
        ASSERT_NE(pipe, nullptr);
        EXPECT_EQ(pipe->outcome, LoadOutcome::Unreadable);
        EXPECT_EQ(pipe->problem, kNotRegularFileText);
        // On the second pass only Rex comes from the cache. The pipe is looked at again and still
        // listed as not a regular file.
        EXPECT_EQ(scan.fromCache, pass == 0 ? 0u : 1u);
    }
    EXPECT_FALSE(opened);
}

TEST(KennelScan, FileSwappedForAPipeAfterListingDoesNotHoldTheScan)
{
    TempFolder dir;
    save(dir.file("k/a.dg4"), recordOf("Alpha", "A"));
    save(dir.file("k/b.dg4"), recordOf("Bravo", "B"));
    const std::string pipe = dir.file("k/a.dg4");
    KennelScanOptions options;
    // A single thread makes the report with done == 0 arrive after the listing and before any file
    // is read.
    options.threads = 1;
    // The first report comes after the listing and before any file is read.
    bool swapped = false;
    options.progress = [&](std::size_t done, std::size_t) {
        if (done == 0 && !swapped) {
            swapped = true;
            // a.dg4 is replaced by a pipe at the same path, after the scan has listed it as a
            // file.
            std::filesystem::remove(pipe);
            ::mkfifo(pipe.c_str(), 0600);
        }
    };
    // The scan runs on another thread so the test can give up after 10 seconds instead of hanging.
    auto scanning = std::async(std::launch::async, [&] { return scanKennel(dir.file("k"), options); });
    if (scanning.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the scan waits on the pipe";
        // Opening the pipe's write end without blocking releases a reader stuck in open, so get()
        // below returns.
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); // lets it go on
        ::close(writer);
    }
    const KennelScan scan = scanning.get();
    ASSERT_TRUE(swapped);
    ASSERT_EQ(scan.dogs.size(), 2u);
    // Dogs are in listing order, a before b.
    EXPECT_EQ(scan.dogs[0].outcome, LoadOutcome::Unreadable);
    EXPECT_EQ(scan.dogs[0].problem, kNotRegularFileText);
    EXPECT_EQ(scan.dogs[1].record.Name, "Bravo");
}

TEST(KennelScan, AFailureWhileReadingOneFileEndsNeitherTheScanNorTheProgram)
{
    TempFolder dir;
    for (const char *name : {"a", "b", "c", "d"})
        save(dir.file(std::string("k/") + name + ".dg4"), recordOf(name, name));
    KennelScanOptions options;
    options.cacheFolder = dir.file("cache");
    options.threads = 2;
    bool failing = true;
    // Throws std::bad_alloc for c.dg4 only while failing is true. Every other file goes through
    // the normal reader.
    options.readRecord = [&](const std::string &path, ReadFailure *failure) -> RecordLoad {
        if (failing && path == dir.file("k/c.dg4"))
            throw std::bad_alloc();
        return readRecordFile(path, failure);
    };
    const KennelScan scan = scanKennel(dir.file("k"), options);
    ASSERT_EQ(scan.dogs.size(), 4u);
    EXPECT_EQ(scan.dogs[2].outcome, LoadOutcome::Unreadable);
    // The problem is kReadFailedText followed by the exception's name in parentheses. Dogs after
    // the failed one are still read.
    EXPECT_EQ(scan.dogs[2].problem, std::string(kReadFailedText) + " (std::bad_alloc)");
    EXPECT_EQ(scan.dogs[3].record.Name, "d");

    // Such a failure need not last, so the file is read again next time, not taken from the cache.
    failing = false;
    const KennelScan again = scanKennel(dir.file("k"), options);
    // Three of four come from the cache: c.dg4 was not cached after its failure, so it is read
    // again.
    EXPECT_EQ(again.fromCache, 3u);
    ASSERT_EQ(again.dogs.size(), 4u);
    EXPECT_EQ(again.dogs[2].record.Name, "c");
}

// Running out of memory on a scanning thread outside the reading of a file (here: in the progress
// report) reaches the caller once every thread has stopped, instead of ending the program.
TEST(KennelScan, OutOfMemoryOnAScanningThreadReachesTheCaller)
{
    TempFolder dir;
    // Names dog100 to dog139 all have three digits, so their order as text matches i.
    for (int i = 0; i < 40; ++i)
        save(dir.file("k/dog" + std::to_string(100 + i) + ".dg4"), recordOf("Dog " + std::to_string(i), "R" + std::to_string(i)));
    KennelScanOptions options;
    options.threads = 4;
    options.progress = [](std::size_t done, std::size_t) {
        // The progress callback throws once done reaches 10, while other threads may still be
        // reading.
        if (done == 10)
            throw std::bad_alloc();
    };
    EXPECT_THROW(scanKennel(dir.file("k"), options), std::bad_alloc);
}

TEST(KennelScan, ChangeThatKeepsSizeAndModificationTimeIsSeen)
{
    TempFolder dir;
    save(dir.file("k/a.dg4"), recordOf("Alpha", "A"));
    KennelScanOptions options;
    options.cacheFolder = dir.file("cache");
    scanKennel(dir.file("k"), options);

    const struct {
        const char *what;
        bool newInode;
    } cases[] = {{"rewritten in place", false}, {"put in place by a rename", true}};
    const char *names[] = {"Alphb", "Alphc"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string path = dir.file("k/a.dg4");
        const auto time = std::filesystem::last_write_time(path);
        std::string bytes = readFile(path);
        // The second round looks for "Alphb", the name the first round wrote.
        const std::size_t at = bytes.find(i == 0 ? "Alpha" : "Alphb");
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, 5, names[i]);
        if (cases[i].newInode) {
            writeFile(dir.file("k/new"), bytes);
            std::filesystem::last_write_time(dir.file("k/new"), time);
            std::filesystem::rename(dir.file("k/new"), path);
        } else {
            // The change time cannot be set directly, so waiting makes the rewrite's change time
            // differ from the cached one.
            std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a later change time
            writeFile(path, bytes);
            std::filesystem::last_write_time(path, time);
        }
        const KennelScan scan = scanKennel(dir.file("k"), options);
        ASSERT_EQ(scan.dogs.size(), 1u);
        // Nothing comes from the cache, even though size and modification time match what it
        // recorded.
        EXPECT_EQ(scan.fromCache, 0u);
        EXPECT_EQ(scan.dogs[0].record.Name, names[i]);
    }
}

TEST(KennelScan, CacheOthersCouldHaveWrittenIsNeverBelieved)
{
    TempFolder dir;
    save(dir.file("k/a.dg4"), recordOf("Alpha", "A"));
    KennelScanOptions options;
    options.cacheFolder = dir.file("cache");
    // The cache path is derived from the cache folder and the kennel folder.
    const std::string cachePath = kennelCachePath(options.cacheFolder, dir.file("k"));

    // The cache an attacker would write: what the file's listing shows, with a dog of their own.
    scanKennel(dir.file("k"), options);
    std::vector<KennelDog> planted;
    // The genuine cache gives entries that match the file's listing. Only the dog's name is then
    // changed.
    ASSERT_TRUE(parseKennelCache(readFile(cachePath), planted));
    ASSERT_EQ(planted.size(), 1u);
    planted[0].record.Name = "Champion Fake";
    const std::string fake = kennelCacheBytes(planted);

    const struct {
        const char *what;
        mode_t file;
        mode_t folder;
    } cases[] = {
        {"the cache file is group-writable", 0620, 0700},
        {"the cache file is world-writable", 0666, 0700},
        {"its folder is group-writable", 0600, 0770},
        {"its folder is a shared one like /tmp", 0600, 01777},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(options.cacheFolder.c_str(), 0700);
        writeFile(cachePath, fake);
        ASSERT_EQ(::chmod(cachePath.c_str(), c.file), 0);
        ASSERT_EQ(::chmod(options.cacheFolder.c_str(), c.folder), 0);
        const KennelScan scan = scanKennel(dir.file("k"), options);
        ASSERT_EQ(scan.dogs.size(), 1u);
        // The planted cache is ignored, and the real file's name is read.
        EXPECT_EQ(scan.fromCache, 0u);
        EXPECT_EQ(scan.dogs[0].record.Name, "Alpha");
    }

    // A private cache is believed (the check that the planted one would be) and is kept private.
    ::chmod(options.cacheFolder.c_str(), 0700);
    std::filesystem::remove(cachePath);
    scanKennel(dir.file("k"), options);
    // The rebuilt cache is written readable and writable by the owner alone.
    EXPECT_EQ(modeOf(cachePath) & 07777, 0600u);
    EXPECT_EQ(scanKennel(dir.file("k"), options).fromCache, 1u);
    writeFile(cachePath, fake);
    ::chmod(cachePath.c_str(), 0600);
    // With owner-only modes the planted contents are believed, which shows the refusals above came
    // from the modes alone.
    EXPECT_EQ(scanKennel(dir.file("k"), options).dogs[0].record.Name, "Champion Fake");
}

TEST(KennelScan, CachesWrittenBeforeTheHeaderNamedTheValuesStayGood)
{
    // The values of the field table are those the cache held when it had version 2, so it keeps
    // that version's header and a cache already on disk is read, not thrown away.
    const std::string bytes = kennelCacheBytes({});
    // The header is the first line, newline included.
    EXPECT_EQ(bytes.substr(0, bytes.find('\n') + 1), "VelmaroKennelCache 2\n");
    std::vector<KennelDog> dogs;
    EXPECT_TRUE(parseKennelCache(bytes, dogs));
}

TEST(KennelScan, MissingCacheFolderIsMadeOwnerOnly)
{
    TempFolder dir;
    save(dir.file("k/a.dg4"), recordOf("Alpha", "A"));
    KennelScanOptions options;
    // The trailing slash is allowed. The folder made is "cache" itself.
    options.cacheFolder = dir.file("cache/");
    ::umask(022);
    scanKennel(dir.file("k"), options);
    EXPECT_EQ(modeOf(dir.file("cache")) & 07777, 0700u);
    // The cache written into the new folder is believed on the next scan.
    EXPECT_EQ(scanKennel(dir.file("k"), options).fromCache, 1u);
}

TEST(KennelScan, LinkAtTheCachePathIsReplacedNotWrittenThrough)
{
    TempFolder dir;
    save(dir.file("k/a.dg4"), recordOf("Alpha", "A"));
    writeFile(dir.file("victim.txt"), "keep me");
    KennelScanOptions options;
    options.cacheFolder = dir.file("cache");
    std::filesystem::create_directory(options.cacheFolder);
    ::chmod(options.cacheFolder.c_str(), 0700);
    const std::string cachePath = kennelCachePath(options.cacheFolder, dir.file("k"));
    // The cache path is a symbolic link to a file outside the cache folder.
    std::filesystem::create_symlink(dir.file("victim.txt"), cachePath);

    const KennelScan scan = scanKennel(dir.file("k"), options);
    ASSERT_EQ(scan.dogs.size(), 1u);
    // The link's target is untouched, the cache path now holds a regular file, and that file is
    // believed on the next scan.
    EXPECT_EQ(readFile(dir.file("victim.txt")), "keep me");
    EXPECT_TRUE(S_ISREG(modeOf(cachePath)));
    EXPECT_EQ(scanKennel(dir.file("k"), options).fromCache, 1u);
}

TEST(KennelScan, ReadsRecordFilesBelowTheFolderAndNothingElse)
{
    TempFolder dir;
    save(dir.file("kennel/Rex.dg4"), recordOf("Rex", "R-1"));
    // Saving over an existing record leaves a .bak copy, which the scan must skip.
    save(dir.file("kennel/Rex.dg4"), recordOf("Rex", "R-1")); // leaves Rex.dg4.bak
    // An upper-case extension in a subfolder is still read.
    save(dir.file("kennel/old/Bella.DG4"), recordOf("Bella", "B-1", "F"));
    writeFile(dir.file("kennel/Tmp.dg4.tmp"), "<x/>");
    writeFile(dir.file("kennel/notes.txt"), "no");
    writeFile(dir.file("kennel/broken.dg4"), "not xml <");
    ASSERT_TRUE(std::filesystem::exists(dir.file("kennel/Rex.dg4.bak")));

    const KennelScan scan = scanKennel(dir.file("kennel"));
    ASSERT_TRUE(scan.folderReadable);
    ASSERT_EQ(scan.dogs.size(), 3u);
    // The order is that of the paths compared byte by byte: "R" (0x52) before "b" (0x62), and both
    // before "old/".
    EXPECT_EQ(scan.dogs[0].file, dir.file("kennel/Rex.dg4"));
    EXPECT_EQ(scan.dogs[1].file, dir.file("kennel/broken.dg4"));
    EXPECT_EQ(scan.dogs[2].file, dir.file("kennel/old/Bella.DG4"));

    const KennelDog &rex = scan.dogs[0];
    EXPECT_EQ(rex.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(rex.record.Name, "Rex");
    EXPECT_EQ(rex.record.DamRegistration, "NA");
    EXPECT_EQ(rex.record.ToWhom, "Jo & Co");
    EXPECT_EQ(rex.breedingRows, 1u);
    EXPECT_EQ(rex.medicalRows, 2u);
    // Breeding and medical rows are only counted, and notes are not kept.
    EXPECT_TRUE(rex.record.Breeding.empty()) << "rows are counted, not kept";
    EXPECT_TRUE(rex.record.Notes.empty());
    EXPECT_EQ(scan.dogs[1].outcome, LoadOutcome::Unreadable);
    EXPECT_EQ(scan.dogs[2].record.Gender, "F");
}

TEST(KennelScan, FolderThatCannotBeRead)
{
    TempFolder dir;
    // A missing path and a plain file are both folders that cannot be read. An existing empty
    // folder can be read and simply has no dogs.
    EXPECT_FALSE(scanKennel(dir.file("missing")).folderReadable);
    writeFile(dir.file("plain.dg4"), "x");
    EXPECT_FALSE(scanKennel(dir.file("plain.dg4")).folderReadable);
    const KennelScan empty = scanKennel(dir.folder());
    EXPECT_TRUE(empty.folderReadable);
}

TEST(KennelScan, ManyFilesOnEveryThreadWithProgress)
{
    TempFolder dir;
    // Names dog100 to dog159 sort in the same order as i, so dogs[i] must be "Dog i".
    for (int i = 0; i < 60; ++i)
        save(dir.file("k/dog" + std::to_string(100 + i) + ".dg4"), recordOf("Dog " + std::to_string(i), "R" + std::to_string(i)));
    std::mutex mutex;
    std::vector<std::size_t> seen;
    KennelScanOptions options;
    options.threads = 4;
    options.progress = [&](std::size_t done, std::size_t total) {
        // Progress may come from any of the four threads. The mutex guards seen and the gtest
        // check.
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(total, 60u);
        seen.push_back(done);
    };
    const KennelScan scan = scanKennel(dir.file("k"), options);
    ASSERT_EQ(scan.dogs.size(), 60u);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(scan.dogs[static_cast<std::size_t>(i)].record.Name, "Dog " + std::to_string(i));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 60u);
    // Reports arrive in rising order even with four threads, and the last one is the total of 60.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(KennelScan, CancelledScanStopsAndSaysSo)
{
    TempFolder dir;
    for (int i = 0; i < 20; ++i)
        save(dir.file("k/dog" + std::to_string(i) + ".dg4"), recordOf("Dog", "R" + std::to_string(i)));
    std::atomic<bool> cancel{false};
    KennelScanOptions options;
    // One thread, so setting the flag at done == 5 stops the scan after exactly five files.
    options.threads = 1;
    options.cacheFolder = dir.file("cache");
    options.cancel = &cancel;
    options.progress = [&](std::size_t done, std::size_t) {
        if (done == 5)
            cancel = true;
    };
    const KennelScan scan = scanKennel(dir.file("k"), options);
    EXPECT_TRUE(scan.cancelled);
    EXPECT_EQ(scan.dogs.size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(kennelCachePath(dir.file("cache"), dir.file("k"))))
        << "a cancelled scan leaves no cache";
}

TEST(KennelScan, RescanTakesUnchangedFilesFromTheCacheAndRereadsChangedOnes)
{
    TempFolder dir;
    save(dir.file("k/a.dg4"), recordOf("Alpha", "A"));
    save(dir.file("k/b.dg4"), recordOf("Bravo", "B"));
    save(dir.file("k/c.dg4"), recordOf("Charlie", "C"));
    KennelScanOptions options;
    options.cacheFolder = dir.file("data/");

    const KennelScan first = scanKennel(dir.file("k"), options);
    EXPECT_EQ(first.fromCache, 0u);
    const std::string cachePath = kennelCachePath(options.cacheFolder, dir.file("k"));
    ASSERT_TRUE(std::filesystem::exists(cachePath));
    // A trailing slash on the kennel folder gives the same cache path.
    EXPECT_EQ(cachePath, kennelCachePath(options.cacheFolder, dir.file("k/")));

    const KennelScan again = scanKennel(dir.file("k"), options);
    EXPECT_EQ(again.fromCache, 3u);
    ASSERT_EQ(again.dogs.size(), 3u);
    // The cached entry keeps the row count and text fields, the ampersand in ToWhom included.
    EXPECT_EQ(again.dogs[2].record.Name, "Charlie");
    EXPECT_EQ(again.dogs[2].medicalRows, 2u);
    EXPECT_EQ(again.dogs[2].record.ToWhom, "Jo & Co");

    // One file saved anew, one removed, one added.
    DogRecord changed = recordOf("Bravo II", "B");
    changed.Breeding.clear();
    save(dir.file("k/b.dg4"), changed);
    // The rewrite is moved five seconds later so it cannot share the cached modification time.
    touchLater(dir.file("k/b.dg4"));
    std::filesystem::remove(dir.file("k/c.dg4"));
    save(dir.file("k/sub/d.dg4"), recordOf("Delta", "D"));
    const KennelScan after = scanKennel(dir.file("k"), options);
    ASSERT_EQ(after.dogs.size(), 3u);
    // Only a.dg4 comes from the cache: b changed, c was removed and sub/d.dg4 is new.
    EXPECT_EQ(after.fromCache, 1u);
    EXPECT_EQ(after.dogs[0].record.Name, "Alpha");
    EXPECT_EQ(after.dogs[1].record.Name, "Bravo II");
    EXPECT_EQ(after.dogs[1].breedingRows, 0u);
    // sub/d.dg4 is listed after b.dg4 and takes the third place.
    EXPECT_EQ(after.dogs[2].record.Name, "Delta");

    const KennelScan last = scanKennel(dir.file("k"), options);
    // The cache rewritten by the previous scan now covers all three files.
    EXPECT_EQ(last.fromCache, 3u);
    EXPECT_EQ(last.dogs[1].record.Name, "Bravo II");
}

TEST(KennelScan, DamagedCacheIsIgnoredAndRebuilt)
{
    TempFolder dir;
    save(dir.file("k/a.dg4"), recordOf("Alpha", "A"));
    save(dir.file("k/b.dg4"), recordOf("Bravo", "B"));
    KennelScanOptions options;
    options.cacheFolder = dir.file("data");
    scanKennel(dir.file("k"), options);
    const std::string cachePath = kennelCachePath(options.cacheFolder, dir.file("k"));
    const std::string good = readFile(cachePath);

    std::string flipped = good;
    // XOR with 0x20 flips one bit of the middle byte.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x20);
    // The damaged caches are: empty, text of another kind, the first half, a one-bit change and
    // one extra byte.
    const std::string damaged[] = {"", "garbage", good.substr(0, good.size() / 2), flipped, good + "x"};
    for (const std::string &bytes : damaged) {
        writeFile(cachePath, bytes);
        const KennelScan scan = scanKennel(dir.file("k"), options);
        EXPECT_EQ(scan.fromCache, 0u) << bytes.size();
        ASSERT_EQ(scan.dogs.size(), 2u);
        EXPECT_EQ(scan.dogs[1].record.Name, "Bravo");
        // The rebuilt cache equals the good one byte for byte, so its bytes depend only on the
        // files.
        EXPECT_EQ(readFile(cachePath), good) << "rebuilt";
    }

    std::vector<KennelDog> parsed;
    EXPECT_TRUE(parseKennelCache(good, parsed));
    EXPECT_EQ(parsed.size(), 2u);
    // Parsing and writing again round-trips exactly.
    EXPECT_EQ(kennelCacheBytes(parsed), good);
}

// The scan reads a file it has just listed without the record reader's own look at the path first,
// but must read every file exactly as opening the record does: every fixture of the tests (records,
// files of other kinds, damaged and hostile ones) under a record's name, an empty file, a file not
// valid UTF-8, a link to a record and a link to a folder.
TEST(KennelScan, EveryFileIsReadAsOpeningTheRecordReadsIt)
{
    TempFolder dir;
    const std::string folder = dir.file("k");
    std::filesystem::create_directories(folder);
    int copied = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dataFile(""))) {
        // Every regular test data file up to 1 MiB (1 << 20 bytes) is copied under a .dg4 name,
        // whatever its real kind.
        if (!entry.is_regular_file() || entry.file_size() > (1u << 20))
            continue;
        std::filesystem::copy_file(entry.path(), folder + "/f" + std::to_string(copied++) + ".dg4");
    }
    ASSERT_GT(copied, 20);
    writeFile(folder + "/empty.dg4", "");
    writeFile(folder + "/latin1.dg4", "<?xml version=\"1.0\"?><Dog><General><Name>Caf\xe9</Name></General></Dog>");
    save(folder + "/rex.dg4", recordOf("Rex", "R-1"));
    std::filesystem::create_symlink(folder + "/rex.dg4", folder + "/link.dg4");
    std::filesystem::create_directories(dir.file("elsewhere"));
    std::filesystem::create_symlink(dir.file("elsewhere"), folder + "/folder-link.dg4");

    const KennelScan scan = scanKennel(folder);
    // Besides the copies there are five more entries: the empty file, the Latin-1 file, rex, the
    // link to rex and the link to a folder.
    ASSERT_EQ(scan.dogs.size(), static_cast<std::size_t>(copied) + 5);
    int readable = 0;
    for (const KennelDog &dog : scan.dogs) {
        SCOPED_TRACE(dog.file);
        ReadFailure failure = ReadFailure::None;
        // The expected result comes from the ordinary record reader on the same path. Its failure
        // is turned into text the same way.
        KennelDog expected = kennelDogFrom(dog.file, readRecordFile(dog.file, &failure));
        if (!expected.readable())
            expected.problem = readFailureText(failure);
        EXPECT_EQ(dog.outcome, expected.outcome);
        EXPECT_EQ(dog.problem, expected.problem);
        EXPECT_EQ(dog.breedingRows, expected.breedingRows);
        EXPECT_EQ(dog.medicalRows, expected.medicalRows);
        // Compares every text field named in kRecordTextFields through its member pointer,
        // labelled for the failure message.
        for (const RecordTextField &field : kRecordTextFields)
            EXPECT_EQ(dog.record.*field.member, expected.record.*field.member) << field.label;
        readable += dog.readable();
    }
    // More than five of the files must be readable, so the comparison is not made only against
    // failures.
    EXPECT_GT(readable, 5);
}
