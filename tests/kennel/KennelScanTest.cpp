// The folder scan: which files it reads, what it keeps, the cache and a re-scan after a change.
#include "kennel/KennelScan.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>

using namespace velmaro;
using namespace velmaro::test;

namespace {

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
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(saveRecordFile(path, record).ok()) << path;
}

// Sets a file's time apart from its neighbours', as a later save would.
void touchLater(const std::string &path)
{
    const auto time = std::filesystem::last_write_time(path);
    std::filesystem::last_write_time(path, time + std::chrono::seconds(5));
}

} // namespace

TEST(KennelScan, ReadsRecordFilesBelowTheFolderAndNothingElse)
{
    TempFolder dir;
    save(dir.file("kennel/Rex.dg4"), recordOf("Rex", "R-1"));
    save(dir.file("kennel/Rex.dg4"), recordOf("Rex", "R-1")); // leaves Rex.dg4.bak
    save(dir.file("kennel/old/Bella.DG4"), recordOf("Bella", "B-1", "F"));
    writeFile(dir.file("kennel/Tmp.dg4.tmp"), "<x/>");
    writeFile(dir.file("kennel/notes.txt"), "no");
    writeFile(dir.file("kennel/broken.dg4"), "not xml <");
    ASSERT_TRUE(std::filesystem::exists(dir.file("kennel/Rex.dg4.bak")));

    const KennelScan scan = scanKennel(dir.file("kennel"));
    ASSERT_TRUE(scan.folderReadable);
    ASSERT_EQ(scan.dogs.size(), 3u);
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
    EXPECT_TRUE(rex.record.Breeding.empty()) << "rows are counted, not kept";
    EXPECT_TRUE(rex.record.Notes.empty());
    EXPECT_EQ(scan.dogs[1].outcome, LoadOutcome::Unreadable);
    EXPECT_EQ(scan.dogs[2].record.Gender, "F");
}

TEST(KennelScan, FolderThatCannotBeRead)
{
    TempFolder dir;
    EXPECT_FALSE(scanKennel(dir.file("missing")).folderReadable);
    writeFile(dir.file("plain.dg4"), "x");
    EXPECT_FALSE(scanKennel(dir.file("plain.dg4")).folderReadable);
    const KennelScan empty = scanKennel(dir.folder());
    EXPECT_TRUE(empty.folderReadable);
}

TEST(KennelScan, ManyFilesOnEveryThreadWithProgress)
{
    TempFolder dir;
    for (int i = 0; i < 60; ++i)
        save(dir.file("k/dog" + std::to_string(100 + i) + ".dg4"), recordOf("Dog " + std::to_string(i), "R" + std::to_string(i)));
    std::mutex mutex;
    std::vector<std::size_t> seen;
    KennelScanOptions options;
    options.threads = 4;
    options.progress = [&](std::size_t done, std::size_t total) {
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
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

TEST(KennelScan, CancelledScanStopsAndSaysSo)
{
    TempFolder dir;
    for (int i = 0; i < 20; ++i)
        save(dir.file("k/dog" + std::to_string(i) + ".dg4"), recordOf("Dog", "R" + std::to_string(i)));
    std::atomic<bool> cancel{false};
    KennelScanOptions options;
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
    EXPECT_EQ(cachePath, kennelCachePath(options.cacheFolder, dir.file("k/")));

    const KennelScan again = scanKennel(dir.file("k"), options);
    EXPECT_EQ(again.fromCache, 3u);
    ASSERT_EQ(again.dogs.size(), 3u);
    EXPECT_EQ(again.dogs[2].record.Name, "Charlie");
    EXPECT_EQ(again.dogs[2].medicalRows, 2u);
    EXPECT_EQ(again.dogs[2].record.ToWhom, "Jo & Co");

    // One file saved anew, one removed, one added.
    DogRecord changed = recordOf("Bravo II", "B");
    changed.Breeding.clear();
    save(dir.file("k/b.dg4"), changed);
    touchLater(dir.file("k/b.dg4"));
    std::filesystem::remove(dir.file("k/c.dg4"));
    save(dir.file("k/sub/d.dg4"), recordOf("Delta", "D"));
    const KennelScan after = scanKennel(dir.file("k"), options);
    ASSERT_EQ(after.dogs.size(), 3u);
    EXPECT_EQ(after.fromCache, 1u);
    EXPECT_EQ(after.dogs[0].record.Name, "Alpha");
    EXPECT_EQ(after.dogs[1].record.Name, "Bravo II");
    EXPECT_EQ(after.dogs[1].breedingRows, 0u);
    EXPECT_EQ(after.dogs[2].record.Name, "Delta");

    const KennelScan last = scanKennel(dir.file("k"), options);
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
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x20);
    const std::string damaged[] = {"", "garbage", good.substr(0, good.size() / 2), flipped, good + "x"};
    for (const std::string &bytes : damaged) {
        writeFile(cachePath, bytes);
        const KennelScan scan = scanKennel(dir.file("k"), options);
        EXPECT_EQ(scan.fromCache, 0u) << bytes.size();
        ASSERT_EQ(scan.dogs.size(), 2u);
        EXPECT_EQ(scan.dogs[1].record.Name, "Bravo");
        EXPECT_EQ(readFile(cachePath), good) << "rebuilt";
    }

    std::vector<KennelDog> parsed;
    EXPECT_TRUE(parseKennelCache(good, parsed));
    EXPECT_EQ(parsed.size(), 2u);
    EXPECT_EQ(kennelCacheBytes(parsed), good);
}
