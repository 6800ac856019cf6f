// The figures kept beside the scan cache: believed only when they were computed by this method,
// for these generations and for these very links; anything else is computed again and kept anew.
#include "kennel/KennelFigures.h"
#include "kennel/KennelScan.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace velmaro;
using namespace velmaro::test;

namespace {

// Builds a loaded dog whose name equals its registration. Sire and dam are given by registration,
// which is how the kennel links dogs.
KennelDog dogOf(const std::string &file, const std::string &registration, const std::string &sex,
                const std::string &sire = "", const std::string &dam = "")
{
    KennelDog dog;
    dog.file = file;
    dog.outcome = LoadOutcome::Loaded;
    dog.record.Name = registration;
    dog.record.Registration = registration;
    dog.record.Gender = sex;
    dog.record.SireRegistration = sire;
    dog.record.DamRegistration = dam;
    return dog;
}

// Half-siblings by one sire mated back to him: every pup a little inbred.
std::vector<KennelDog> smallKennel(const std::string &pupsDam = "D2")
{
    // S sires H out of D1, then sires P out of his daughter H. Index 4 is therefore P, the dog a
    // later test expects to have a coefficient above zero. Q's dam is the argument, D2 by default.
    return {dogOf("/k/s.dg4", "S", "M"),          dogOf("/k/d1.dg4", "D1", "F"),
            dogOf("/k/d2.dg4", "D2", "F"),        dogOf("/k/h.dg4", "H", "F", "S", "D1"),
            dogOf("/k/p.dg4", "P", "M", "S", "H"), dogOf("/k/q.dg4", "Q", "F", "S", pupsDam)};
}

// Figures no sum gives, so that a test can tell kept ones from computed ones.
std::vector<DogCoi> markedFigures(const Kennel &kennel)
{
    // One figure per dog, in the kennel's own order, so the positions line up with kennel.dogs().
    std::vector<DogCoi> figures(static_cast<std::size_t>(kennel.size()));
    for (DogCoi &figure : figures) {
        figure.coi = 0.5;
        figure.completeness5 = 0.25;
        figure.unknownAncestors = 77;
    }
    return figures;
}

bool sameFigures(const std::vector<DogCoi> &a, const std::vector<DogCoi> &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].coi != b[i].coi || a[i].completeness5 != b[i].completeness5
            || a[i].unknownAncestors != b[i].unknownAncestors)
            return false;
    return true;
}

} // namespace

TEST(KennelFigures, KeptFiguresAreBelievedOnlyForThisMethodTheseGenerationsAndTheseLinks)
{
    const Kennel kennel(smallKennel());
    const std::vector<DogCoi> marked = markedFigures(kennel);
    // Without a fourth argument the bytes carry the current method; the "another method" case
    // passes kFiguresMethod + 1 to produce a foreign one.
    const std::string kept = kennelFiguresBytes(kennel, 10, marked);
    std::vector<DogCoi> read;
    ASSERT_TRUE(parseKennelFigures(kept, kennel, 10, read));
    EXPECT_TRUE(sameFigures(read, marked));

    std::string flipped = kept;
    // XOR with 0x10 flips a single bit of the middle byte, which the parser must notice.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
    std::string oldHeader = kept;
    // Only the first line, the header, is replaced, so everything after it is still a well-formed
    // figures body.
    oldHeader.replace(0, oldHeader.find('\n'), "VelmaroKennelFigures 1");
    // Only Q's dam differs: the same six dogs in the same order, so only the links tell the two
    // kennels apart.
    const Kennel relinked(smallKennel("D1")); // one pup's dam is another dog
    struct Case {
        const char *what;
        std::string bytes;
        const Kennel *kennel;
        int generations;
    };
    const Case cases[] = {
        {"empty", "", &kennel, 10},
        {"cut short", kept.substr(0, kept.size() - 1), &kennel, 10},
        {"one byte longer", kept + '\0', &kennel, 10},
        {"one bit changed", flipped, &kennel, 10},
        {"the header of an earlier form", oldHeader, &kennel, 10},
        {"another method", kennelFiguresBytes(kennel, 10, marked, kFiguresMethod + 1), &kennel, 10},
        {"other generations", kept, &kennel, 9},
        {"another link", kept, &relinked, 10},
        {"a scan cache", kennelCacheBytes(kennel.dogs()), &kennel, 10},
    };
    for (const Case &c : cases) {
        // read is preset with the marked figures so that a failed parse is seen to clear it rather
        // than leave old values.
        read = marked;
        EXPECT_FALSE(parseKennelFigures(c.bytes, *c.kennel, c.generations, read)) << c.what;
        // On failure the output is left empty, never partly filled.
        EXPECT_TRUE(read.empty()) << c.what;
    }
}

TEST(KennelFigures, DamagedOrForeignKeptFiguresAreComputedAgainAndKeptAnew)
{
    TempFolder dir;
    const std::string cache = dir.file("cache");
    const std::string folder = dir.file("k");
    const Kennel kennel(smallKennel());
    // Reference figures computed directly over 10 generations, against which every cached result
    // is compared.
    const std::vector<DogCoi> computed = coiOfEveryDog(kennel, 10);
    // P, at index 4, is a father-daughter pup, so its coefficient is above zero. This ensures the
    // computed figures cannot be mistaken for blank ones.
    ASSERT_GT(computed[4].coi, 0.0);
    bool fromCache = true;
    // No kept file exists yet, so the figures are computed, written to disk and reported as not
    // from the cache.
    EXPECT_TRUE(sameFigures(coiOfEveryDogCached(kennel, 10, cache, folder, &fromCache), computed));
    EXPECT_FALSE(fromCache);
    // The file's path depends on the cache folder, the kennel folder and the generation count.
    const std::string path = kennelFiguresPath(cache, folder, 10);
    EXPECT_EQ(readFile(path), kennelFiguresBytes(kennel, 10, computed));
    // The second call finds the file it has just written and takes the figures from it.
    EXPECT_TRUE(sameFigures(coiOfEveryDogCached(kennel, 10, cache, folder, &fromCache), computed));
    EXPECT_TRUE(fromCache);

    const std::string marked = kennelFiguresBytes(kennel, 10, markedFigures(kennel));
    struct Case {
        const char *what;
        std::string bytes;
        mode_t mode;
    };
    const Case cases[] = {
        {"cut short", marked.substr(0, marked.size() / 2), 0600},
        {"another method", kennelFiguresBytes(kennel, 10, markedFigures(kennel), kFiguresMethod + 1), 0600},
        {"whole, but others may write it", marked, 0622},
        {"not figures at all", "<?xml version=\"1.0\"?>\n<Dog/>\n", 0600},
    };
    for (const Case &c : cases) {
        writeFile(path, c.bytes);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        // In every case the figures are computed afresh, reported as not cached, and the file is
        // rewritten with the computed figures.
        EXPECT_TRUE(sameFigures(coiOfEveryDogCached(kennel, 10, cache, folder, &fromCache), computed)) << c.what;
        EXPECT_FALSE(fromCache) << c.what;
        EXPECT_EQ(readFile(path), kennelFiguresBytes(kennel, 10, computed)) << c.what << ": not kept anew";
    }

    // The same whole file, owner-only, is believed: the cases above failed for what they changed.
    writeFile(path, marked);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    // The marked values come back, which can only happen if they were read from the file and not
    // computed.
    EXPECT_TRUE(sameFigures(coiOfEveryDogCached(kennel, 10, cache, folder, &fromCache), markedFigures(kennel)));
    EXPECT_TRUE(fromCache);
}
