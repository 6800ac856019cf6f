// Whelping a litter on real files: the pups' records, the dam's row with its backup, the refusals
// that leave the folder untouched, and writes that fail part-way.
#include "kennel/KennelScan.h"
#include "kennel/Litter.h"
#include "record/RecordFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <unistd.h>

using namespace velmaro;
using namespace velmaro::test;
namespace fs = std::filesystem;

namespace {

// Sets only the name, registration and sex; every other field keeps DogRecord's default, which is
// why the expected pup records below only fill in what the litter gives them.
DogRecord dog(const std::string &name, const std::string &registration, const std::string &sex)
{
    DogRecord r;
    r.Name = name;
    r.Registration = registration;
    r.Gender = sex;
    return r;
}

// Max and Bella, with Bella's full record (rows, notes) that the kennel's copy leaves out; Twin A
// and Twin B share a registration and Spot is the name of two dogs.
void writeKennel(const TempFolder &dir)
{
    // Bella carries a breed, a breeding row, a medical row and notes so the tests can see that the
    // dam's save keeps all of them. The pups' expected breed "Beagle" can only come from her,
    // since Max has none.
    DogRecord bella = dog("Bella", "F-1", "F");
    bella.Breed = "Beagle";
    bella.Breeding.push_back({"01/02/2020", "Rex", "03/04/2020", "L-7", "5"});
    bella.Medical.push_back({"a", "b", "c", "d", "e"});
    bella.Notes = "Calm mother.";
    // The order fixes the file names that the refusal texts quote: Max is dog0, Bella dog1, Twin A
    // dog2, Twin B dog3, and the two Spots dog4 (male) and dog5 (female).
    const DogRecord dogs[] = {dog("Max", "M-1", "M"), bella, dog("Twin A", "T-1", "M"), dog("Twin B", "T-1", "M"),
                              dog("Spot", "S-1", "M"), dog("Spot", "S-2", "F")};
    int n = 0;
    // A failed ASSERT here returns only from this helper, and the calling test goes on with
    // whatever files were saved.
    for (const DogRecord &d : dogs)
        ASSERT_TRUE(saveRecordFile(dir.file("dog" + std::to_string(n++) + ".dg4"), d).ok());
}

// The kennel is a snapshot of the folder at the time of the call. A file made afterwards, as in
// the test of a file made after the checks, is not in it.
Kennel scanned(const TempFolder &dir)
{
    // dir.file("") is the folder itself, so the scan and the planner see the same folder path.
    KennelScan scan = scanKennel(dir.file(""));
    return Kennel(std::move(scan.dogs), scan.unreadableFolders);
}

// Every file of the folder with its bytes: what a refused litter must leave as it was.
std::map<std::string, std::string> folderState(const TempFolder &dir)
{
    // std::map keeps the names sorted, so two states compare equal whatever order the directory
    // listing returns.
    std::map<std::string, std::string> state;
    // A directory is stored as "<dir>" rather than skipped, so a folder created by a refused
    // litter would still show up as a change.
    for (const auto &entry : fs::directory_iterator(dir.file("")))
        state[entry.path().filename().string()] = entry.is_regular_file() ? readFile(entry.path().string()) : "<dir>";
    return state;
}

std::vector<LitterPup> threePups()
{
    // Bee's sex is lowercase and Cid's name has spaces around it. The first test expects "F" and
    // "Cid.dg4", so the planner must uppercase the sex and trim the name.
    return {{"Ace", "M", "Tricolour"}, {"Bee", "f", ""}, {" Cid ", "M", "Lemon"}};
}

} // namespace

TEST(Litter, WritesEveryPupAndAddsTheRowToTheDamsWholeRecord)
{
    TempFolder dir;
    writeKennel(dir);
    const Kennel kennel = scanned(dir);
    const std::string damBefore = readFile(dir.file("dog1.dg4"));
    // The date is given unpadded as "3/7/2024", and the pups are expected to get "03/07/2024": the
    // plan writes the date in its own form.
    const LitterPlan plan =
        planLitter(kennel, dir.file(""), kennel.findByName("Max"), kennel.findByName("Bella"), "3/7/2024", threePups());
    // refusals.front() is only streamed when the assertion fails, which is when there is at least
    // one refusal to show.
    ASSERT_TRUE(plan.ok()) << plan.refusals.front();
    const LitterResult result = writeLitter(plan);
    ASSERT_TRUE(result.ok()) << result.failure.detail;
    EXPECT_TRUE(result.damUpdated);
    // The written paths come in the order the pups were given, not sorted by name.
    EXPECT_EQ(result.written, (std::vector<std::string>{dir.file("Ace.dg4"), dir.file("Bee.dg4"), dir.file("Cid.dg4")}));

    const struct {
        const char *file, *name, *sex, *colour;
    } kPups[] = {{"Ace.dg4", "Ace", "M", "Tricolour"}, {"Bee.dg4", "Bee", "F", ""}, {"Cid.dg4", "Cid", "M", "Lemon"}};
    for (const auto &expected : kPups) {
        const RecordLoad pup = readRecordFile(dir.file(expected.file));
        ASSERT_EQ(pup.outcome, LoadOutcome::Loaded) << expected.file;
        EXPECT_TRUE(pup.errors.empty());
        // The whole record is compared, so any extra field set on a pup would fail here, as would
        // a missing one.
        DogRecord want;
        want.Name = expected.name;
        want.Gender = expected.sex;
        want.Color = expected.colour;
        want.Breed = "Beagle";
        want.DateBorn = "03/07/2024";
        want.SireName = "Max";
        want.SireRegistration = "M-1";
        want.DamName = "Bella";
        want.DamRegistration = "F-1";
        EXPECT_EQ(pup.record, want) << expected.file;
    }

    // The row goes onto the dam's record as her file holds it: earlier rows, medical rows and notes stay.
    const RecordLoad dam = readRecordFile(dir.file("dog1.dg4"));
    // Two rows means the new one was appended to the dam's record as read from her file, not
    // written over her earlier row.
    ASSERT_EQ(dam.record.Breeding.size(), 2u);
    EXPECT_EQ(dam.record.Breeding[0], (BreedingRow{"01/02/2020", "Rex", "03/04/2020", "L-7", "5"}));
    // The litter's row holds the sire's name, the date in the program's form and the count "3",
    // with the first and fourth fields left empty.
    EXPECT_EQ(dam.record.Breeding[1], (BreedingRow{"", "Max", "03/07/2024", "", "3"}));
    EXPECT_EQ(dam.record.Medical.size(), 1u);
    EXPECT_EQ(dam.record.Notes, "Calm mother.");
    // The backup holds her bytes from before the write, taken in the test before planning began.
    EXPECT_EQ(readFile(dir.file("dog1.dg4.bak")), damBefore);

    // The report names the files by their base names, while result.written holds full paths.
    EXPECT_EQ(litterReport(plan, result), "3 pups written: Ace.dg4, Bee.dg4, Cid.dg4. The litter's breeding row was "
                                          "added to the dam's record \"dog1.dg4\".");
}

TEST(Litter, RefusesBeforeWritingAnythingAndSaysWhy)
{
    // prepare may be empty; refusals is compared as a whole vector, so both the order and the
    // wording of each message matter.
    struct Case {
        const char *what;
        std::function<void(const TempFolder &)> prepare;
        const char *sire, *dam, *born;
        std::vector<LitterPup> pups;
        std::vector<std::string> refusals;
    };
    const std::vector<Case> cases = {
        {"existing file", [](const TempFolder &d) { writeFile(d.file("Ace.dg4"), "mine"); }, "Max", "Bella",
         "03/07/2024", threePups(),
         {"Pup 1 (\"Ace\"): \"Ace.dg4\" already exists in the kennel folder; give the pup another name"}},
        {"existing file in another case", [](const TempFolder &d) { writeFile(d.file("ACE.DG4"), "mine"); }, "Max",
         "Bella", "03/07/2024", threePups(),
         {"Pup 1 (\"Ace\"): \"ACE.DG4\" already exists in the kennel folder; give the pup another name"}},
        {"a folder at the name", [](const TempFolder &d) { fs::create_directory(d.file("Bee.dg4")); }, "Max", "Bella",
         "03/07/2024", threePups(),
         {"Pup 2 (\"Bee\"): \"Bee.dg4\" already exists in the kennel folder; give the pup another name"}},
        {"two pups of one name", {}, "Max", "Bella", "03/07/2024", {{"Ace", "M", ""}, {"ace ", "F", ""}},
         {"Pup 2 (\"ace\"): Pup 1 (\"Ace\") has this name already; each pup needs a name of its own"}},
        {"pups named as dogs of the kennel", {}, "Max", "Bella", "03/07/2024",
         {{"bella", "F", ""}, {" MAX ", "M", ""}, {"Spot", "M", ""}, {"Dot", "F", ""}},
         {"Pup 1 (\"bella\"): a dog of the kennel has this name already (dog1.dg4); give the pup another name",
          "Pup 2 (\"MAX\"): a dog of the kennel has this name already (dog0.dg4); give the pup another name",
          "Pup 3 (\"Spot\"): a dog of the kennel has this name already (dog4.dg4, dog5.dg4); give the pup another "
          "name"}},
        {"bad date", {}, "Max", "Bella", "02/30/2024", threePups(),
         {"The date born \"02/30/2024\" is not a day of the calendar; give it as MM/DD/YYYY"}},
        {"bad sex", {}, "Max", "Bella", "03/07/2024", {{"Ace", "X", ""}, {"Bee", "", ""}},
         {"Pup 1 (\"Ace\"): the sex must be M or F, not \"X\"", "Pup 2 (\"Bee\"): the sex must be M or F, not \"\""}},
        {"unsafe names", {}, "Max", "Bella", "03/07/2024",
         {{"../Ace", "M", ""}, {"..", "M", ""}, {"Bee\tTwo", "F", ""}, {"  ", "F", ""}, {"C\\D", "M", ""},
          {std::string(252, 'x'), "M", ""}, {"\xff", "M", ""}},
         {"Pup 1 (\"../Ace\"): the name holds a path separator (/ or \\), which a file name cannot",
          "Pup 2 (\"..\"): the name starts with a dot, which would make a hidden file",
          "Pup 3 (\"Bee\tTwo\"): the name holds a control character", "Pup 4: the name is empty",
          "Pup 5 (\"C\\D\"): the name holds a path separator (/ or \\), which a file name cannot",
          "Pup 6 (\"" + std::string(252, 'x') + "\"): the name is too long for a file name",
          "Pup 7 (\"\xff\"): the name is not valid UTF-8 text"}},
        {"no pups", {}, "Max", "Bella", "03/07/2024", {}, {"A litter needs at least one pup"}},
        {"one dog as both", {}, "Bella", "Bella", "03/07/2024", threePups(),
         {"A dog cannot be mated with itself: \"Bella\" was chosen as both sire and dam"}},
        {"female sire", {}, "Bella", "S-2", "03/07/2024", threePups(),
         {"The sire chosen, \"Bella\", is female by its record"}},
        {"male dam", {}, "Max", "Twin A", "03/07/2024", threePups(), {"The dam chosen, \"Twin A\", is male by its record"}},
        {"dam with values that could not be read",
         [](const TempFolder &d) {
             // Breaks one stored value so that the dam's file loads with errors. The test depends
             // on the saved text holding exactly "<FontSize>8</FontSize>": if find returns npos,
             // std::string::replace throws out_of_range.
             std::string text = readFile(d.file("dog1.dg4"));
             // 22 is the length of "<FontSize>8</FontSize>": 10 for the opening tag, 1 for the
             // digit and 11 for the closing tag.
             text.replace(text.find("<FontSize>8</FontSize>"), 22, "<FontSize>big</FontSize>");
             writeFile(d.file("dog1.dg4"), text);
         },
         "Max", "Bella", "03/07/2024", threePups(),
         {"The dam's record \"dog1.dg4\" has values that could not be read; open and save it in Velmaro first, so "
          "that adding the litter's breeding row loses nothing"}},
    };
    // Every case starts from a fresh folder, so no case sees another case's files.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        writeKennel(dir);
        // A default-constructed std::function tests false, so cases written with {} skip the
        // preparation.
        if (c.prepare)
            c.prepare(dir);
        // The state is taken after preparing, so the file or folder a case adds counts as part of
        // what must stay.
        const auto before = folderState(dir);
        // The scan comes after preparing, so the kennel sees the broken dam record and the extra
        // files.
        const Kennel kennel = scanned(dir);
        // The parents go through findKennelDog rather than findByName, so "S-2" resolves by
        // registration to the female Spot. In the "one dog as both" case, sire and dam resolve to
        // the same index.
        const int sire = findKennelDog(kennel, dir.file(""), c.sire).dog;
        const int dam = findKennelDog(kennel, dir.file(""), c.dam).dog;
        const LitterPlan plan = planLitter(kennel, dir.file(""), sire, dam, c.born, c.pups);
        EXPECT_EQ(plan.refusals, c.refusals);
        // A refused plan is still handed to writeLitter, which must then write no pup and leave
        // the dam alone.
        const LitterResult result = writeLitter(plan);
        EXPECT_TRUE(result.written.empty());
        EXPECT_FALSE(result.damUpdated);
        // A byte-for-byte comparison of every entry in the folder: nothing added, removed or
        // changed.
        EXPECT_EQ(folderState(dir), before);
    }
}

TEST(Litter, FindsAParentByFileRegistrationOrNameAndRefusesTheAmbiguous)
{
    TempFolder dir;
    writeKennel(dir);
    const Kennel kennel = scanned(dir);
    const std::string folder = dir.file("");
    // problem is empty when exactly one dog is found. The cases show that a file can be given
    // bare, as "./" plus the name, or as a full path; that a registration is matched ignoring case
    // and surrounding spaces; and that a name is matched ignoring case.
    const struct {
        std::string word;
        std::string name; // of the dog found, "" for none
        std::string problem;
    } kCases[] = {
        {"dog0.dg4", "Max", ""},
        {"./dog0.dg4", "Max", ""},
        {dir.file("dog1.dg4"), "Bella", ""},
        {"m-1", "Max", ""},
        {" F-1 ", "Bella", ""},
        {"bella", "Bella", ""},
        {"T-1", "", "\"T-1\": more than one dog has this registration (dog2.dg4, dog3.dg4); name the file instead"},
        {"Spot", "", "\"Spot\": more than one dog has this name (dog4.dg4, dog5.dg4); give the registration or the file instead"},
        {"S-2", "Spot", ""},
        {"Rex", "", "\"Rex\": no readable dog of the kennel has this file, registration or name"},
        {"", "", "\"\": no readable dog of the kennel has this file, registration or name"},
    };
    // A word that matches nothing, the empty word included, gives kNoDog with the same wording.
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.word);
        const DogLookup found = findKennelDog(kennel, folder, c.word);
        EXPECT_EQ(found.problem, c.problem);
        // kNoDog is mapped to an empty name, so a failed lookup is checked with the same
        // comparison as a found one.
        EXPECT_EQ(found.dog == kNoDog ? std::string() : kennel.dog(found.dog).record.Name, c.name);
    }
}

TEST(Litter, DatesAreDaysOfTheCalendarWrittenAsTheProgramWritesThem)
{
    // written is the date in the program's MM/DD/YYYY form, or "" when litterDate rejects the
    // text.
    const struct {
        const char *text, *written;
    } kCases[] = {
        {"03/07/2024", "03/07/2024"}, {"3/7/2024", "03/07/2024"},  {" 12/31/1999 ", "12/31/1999"},
        {"2024-03-07", "03/07/2024"}, {"07.03.2024", "03/07/2024"}, {"02/29/2024", "02/29/2024"},
        {"02/29/2023", ""},           {"02/29/1900", ""},           {"02/29/2000", "02/29/2000"},
        {"13/01/2024", ""},           {"00/10/2024", ""},           {"01/00/2024", ""},
        {"1/2/24", ""},               {"2024/03/07", ""},           {"03-07-2024", ""},
        {"03/07/2024x", ""},          {"", ""},                     {"today", ""},
        {"+3/7/2024", ""},            {"03/07/0999", ""},           {"03//2024", ""},
    };
    // The accepted forms are MM/DD/YYYY with or without zero padding, YYYY-MM-DD and DD.MM.YYYY,
    // with outer spaces trimmed. 02/29/1900 is refused because 1900 is divisible by 100 but not by
    // 400, while 2000 is divisible by 400. A two-digit year and a year before 1000 are refused.
    for (const auto &c : kCases)
        EXPECT_EQ(litterDate(c.text), c.written) << c.text;
}

TEST(Litter, AWriteThatFailsPartWaySaysExactlyWhatLanded)
{
    TempFolder dir;
    writeKennel(dir);
    const Kennel kennel = scanned(dir);
    const std::string damBefore = readFile(dir.file("dog1.dg4"));
    const LitterPlan plan =
        planLitter(kennel, dir.file(""), kennel.findByName("Max"), kennel.findByName("Bella"), "03/07/2024", threePups());
    ASSERT_TRUE(plan.ok());

    // The disk fills while the second pup is written.
    int files = 0;
    // Default options, except for the write hook that the file saves go through.
    LitterWriteOptions options;
    // The test counts on each pup's save making one write call, so call 2 is Bee's. Every other
    // call, the dam's save included, goes to the real ::write.
    options.write = [&files](int fd, const char *data, std::size_t size) -> long {
        if (++files == 2) {
            errno = ENOSPC;
            return -1;
        }
        return ::write(fd, data, size);
    };
    const LitterResult result = writeLitter(plan, options);
    EXPECT_FALSE(result.ok());
    // Writing stops at the first failure, so Cid is never attempted and only Ace is listed.
    EXPECT_EQ(result.written, std::vector<std::string>{dir.file("Ace.dg4")});
    EXPECT_EQ(result.failedFile, dir.file("Bee.dg4"));
    EXPECT_TRUE(fs::exists(dir.file("Ace.dg4")));
    // The failed save leaves no partial Bee.dg4 behind.
    EXPECT_FALSE(fs::exists(dir.file("Bee.dg4")));
    EXPECT_FALSE(fs::exists(dir.file("Cid.dg4")));
    // A pup is on disk, so the litter is the dam's: her row, with the litter's whole count, is
    // added at once rather than left to an attempt that may never come.
    EXPECT_TRUE(result.damUpdated);
    // The dam's save made its backup even though the pups' writes failed.
    EXPECT_EQ(readFile(dir.file("dog1.dg4.bak")), damBefore);
    const RecordLoad dam = readRecordFile(dir.file("dog1.dg4"));
    ASSERT_EQ(dam.record.Breeding.size(), 2u);
    EXPECT_EQ(dam.record.Breeding[1], (BreedingRow{"", "Max", "03/07/2024", "", "3"}));
    // The reason is the system's text for ENOSPC, followed by the files written and the files not
    // written, in pup order.
    EXPECT_EQ(litterReport(plan, result),
              "\"Bee.dg4\" could not be written: No space left on device. Written: Ace.dg4. Not written: Bee.dg4, "
              "Cid.dg4. The litter's breeding row was added to the dam's record \"dog1.dg4\".");
}

TEST(Litter, ALitterWrittenInSeveralAttemptsGetsOneRow)
{
    struct Case {
        const char *name;
        // A negative value also makes every call after the second fail, so that the dam's save
        // fails as well as Bee's.
        int failingWrite; // the write call that fails in the first attempt (counted from 1)
        bool rowAfterFirst; // the dam's row is in after the first attempt
    } const kCases[] = {
        {"the second pup fails, the dam's row lands", 2, true},
        {"the second pup fails and so does the dam's record", -2, false},
        {"the first pup fails: nothing is the dam's yet", 1, false},
    };
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        writeKennel(dir);
        const Kennel kennel = scanned(dir);
        std::vector<LitterPup> pups = threePups();
        const LitterPlan plan =
            planLitter(kennel, dir.file(""), kennel.findByName("Max"), kennel.findByName("Bella"), "03/07/2024", pups);
        ASSERT_TRUE(plan.ok());
        int calls = 0;
        LitterWriteOptions failing;
        // With 2, only Bee's write fails. With -2, Bee's write and every later call fail. With 1,
        // Ace's write fails and writing stops, so no pup is on disk.
        failing.write = [&calls, &c](int fd, const char *data, std::size_t size) -> long {
            ++calls;
            if (calls == std::abs(c.failingWrite) || (c.failingWrite < 0 && calls > 2)) {
                errno = ENOSPC;
                return -1;
            }
            return ::write(fd, data, size);
        };
        // The first attempt always fails in one of these three ways.
        const LitterResult first = writeLitter(plan, failing);
        ASSERT_FALSE(first.ok());
        EXPECT_EQ(first.damUpdated, c.rowAfterFirst);
        // damFailed is true only when the dam's save was tried and failed. When no pup landed, her
        // save is not tried at all.
        EXPECT_EQ(first.damFailed(), c.failingWrite < 0);
        // Ace's bytes are kept, when Ace was written, to prove that the second attempt leaves the
        // file alone.
        const std::string aceBytes = fs::exists(dir.file("Ace.dg4")) ? readFile(dir.file("Ace.dg4")) : "";

        // The second attempt marks what landed; the others are checked and written, Ace never again.
        for (std::size_t i = 0; i < pups.size(); ++i)
            pups[i].written = std::find(first.written.begin(), first.written.end(), plan.pups[i].path)
                              != first.written.end();
        // Pups marked as written are not refused for their existing files, and they still count in
        // the litter's row.
        const LitterPlan rest =
            planLitter(kennel, dir.file(""), kennel.findByName("Max"), kennel.findByName("Bella"), "03/07/2024", pups);
        ASSERT_TRUE(rest.ok()) << rest.refusals.front();
        const LitterResult second = writeLitter(rest);
        EXPECT_TRUE(second.ok()) << litterReport(rest, second);
        // The second attempt writes only the pups that the first left out.
        EXPECT_EQ(second.written.size(), 3 - first.written.size());
        // Exactly one of the two attempts adds the row. damHadRow reports that the second attempt
        // found the row already in place.
        EXPECT_EQ(second.damUpdated, !c.rowAfterFirst);
        EXPECT_EQ(second.damHadRow, c.rowAfterFirst);
        if (!aceBytes.empty()) {
            EXPECT_EQ(readFile(dir.file("Ace.dg4")), aceBytes);
        }
        const RecordLoad dam = readRecordFile(dir.file("dog1.dg4"));
        // Whichever attempt added it, the dam ends up with her earlier row plus one row for the
        // litter.
        ASSERT_EQ(dam.record.Breeding.size(), 2u) << "one row for the litter, beside the earlier one";
        EXPECT_EQ(dam.record.Breeding[1], (BreedingRow{"", "Max", "03/07/2024", "", "3"}));
        for (const char *pup : {"Ace.dg4", "Bee.dg4", "Cid.dg4"})
            EXPECT_EQ(readRecordFile(dir.file(pup)).record.DamName, "Bella") << pup;
    }
}

// The command line run again names only the pups a full disk left out: the pups written the first
// time are in the kennel with these parents and this day, and the row counts them too. A pup of
// another day is of another litter.
TEST(Litter, PupsOfTheLitterAlreadyInTheKennelCountInTheRow)
{
    TempFolder dir;
    writeKennel(dir);
    // Ace is saved before the scan, with the same parents and day, so the kennel holds him as an
    // earlier pup of this litter.
    DogRecord earlier = dog("Ace", "", "M");
    earlier.DateBorn = "03/07/2024";
    earlier.DamName = "Bella";
    earlier.DamRegistration = "F-1";
    earlier.SireName = "Max";
    earlier.SireRegistration = "M-1";
    ASSERT_TRUE(saveRecordFile(dir.file("Ace.dg4"), earlier).ok());
    DogRecord older = earlier;
    older.Name = "Old";
    // Old has the same parents but another day, so it belongs to another litter and must not be
    // counted.
    older.DateBorn = "2023-01-01";
    ASSERT_TRUE(saveRecordFile(dir.file("Old.dg4"), older).ok());
    const Kennel kennel = scanned(dir);
    const std::vector<LitterPup> rest = {{"Bee", "F", ""}, {"Cid", "M", ""}};
    const LitterPlan plan =
        planLitter(kennel, dir.file(""), kennel.findByName("Max"), kennel.findByName("Bella"), "2024-03-07", rest);
    ASSERT_TRUE(plan.ok()) << plan.refusals.front();
    // Two new pups plus Ace, who is already in the kennel, make 3. Old is not counted.
    EXPECT_EQ(plan.damRow.Puppies, "3");

    // The dialog's second attempt names the pup written before itself: it is not counted twice.
    std::vector<LitterPup> all = {{"Ace", "M", "", true}, {"Bee", "F", ""}, {"Cid", "M", ""}};
    // Here Ace is both named and marked as written. The planner must not refuse his existing file,
    // nor count him a second time.
    const LitterPlan again =
        planLitter(kennel, dir.file(""), kennel.findByName("Max"), kennel.findByName("Bella"), "03/07/2024", all);
    ASSERT_TRUE(again.ok()) << again.refusals.front();
    EXPECT_EQ(again.damRow.Puppies, "3");
}

TEST(Litter, AFileMadeAfterTheChecksIsNeverReplaced)
{
    TempFolder dir;
    writeKennel(dir);
    const Kennel kennel = scanned(dir);
    const LitterPlan plan =
        planLitter(kennel, dir.file(""), kennel.findByName("Max"), kennel.findByName("Bella"), "03/07/2024", threePups());
    ASSERT_TRUE(plan.ok());
    // This file appears after the checks, and the kennel snapshot does not see it.
    writeFile(dir.file("Bee.dg4"), "someone else's record");
    const LitterResult result = writeLitter(plan);
    // Ace lands, Bee's save finds its file taken and stops, and Cid is not attempted.
    EXPECT_EQ(result.written, std::vector<std::string>{dir.file("Ace.dg4")});
    EXPECT_EQ(result.failedFile, dir.file("Bee.dg4"));
    EXPECT_EQ(result.failure.detail, kFileExistsReason);
    EXPECT_EQ(readFile(dir.file("Bee.dg4")), "someone else's record");
    // Having one pup on disk is enough for the dam's row to be added.
    EXPECT_TRUE(result.damUpdated) << "Ace is on disk, so the dam has the litter's row";
    // Nothing of the failed save is left beside it (the dam's ".bak" is her save's).
    std::set<std::string> names;
    // The directory listing shows that no extra file is left beside Bee.dg4, and that Cid.dg4 was
    // never made.
    for (const auto &entry : fs::directory_iterator(dir.file("")))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Ace.dg4", "Bee.dg4", "dog0.dg4", "dog1.dg4", "dog1.dg4.bak", "dog2.dg4",
                                            "dog3.dg4", "dog4.dg4", "dog5.dg4"}));
}

TEST(Litter, TheDamsRecordFailingAfterThePupsIsReported)
{
    TempFolder dir;
    writeKennel(dir);
    const Kennel kennel = scanned(dir);
    const std::string damBefore = readFile(dir.file("dog1.dg4"));
    const LitterPlan plan =
        planLitter(kennel, dir.file(""), kennel.findByName("Max"), kennel.findByName("Bella"), "03/07/2024", threePups());
    ASSERT_TRUE(plan.ok());
    // A folder at the backup's path stops the dam's save, which only comes after all the pups are
    // written.
    fs::create_directory(dir.file("dog1.dg4.bak")); // the backup cannot be kept
    const LitterResult result = writeLitter(plan);
    EXPECT_EQ(result.written.size(), 3u);
    // The failure is reported through failedFile while damUpdated stays false, even though every
    // pup landed.
    EXPECT_FALSE(result.damUpdated);
    EXPECT_EQ(result.failedFile, dir.file("dog1.dg4"));
    // A failed save leaves the dam's file as it was.
    EXPECT_EQ(readFile(dir.file("dog1.dg4")), damBefore);
    EXPECT_EQ(litterReport(plan, result),
              "Every pup was written (Ace.dg4, Bee.dg4, Cid.dg4), but the dam's record \"dog1.dg4\" could not be "
              "saved: a folder stands where the backup file belongs. Add the litter's breeding row to it by hand.");
}

TEST(Litter, TheDamsRecordCanBeLeftToTheCaller)
{
    TempFolder dir;
    writeKennel(dir);
    const Kennel kennel = scanned(dir);
    const std::string damBefore = readFile(dir.file("dog1.dg4"));
    const LitterPlan plan =
        planLitter(kennel, dir.file(""), kennel.findByName("Max"), kennel.findByName("Bella"), "03/07/2024", {{"Ace", "M", ""}});
    LitterWriteOptions options;
    // With addDamRow false, writeLitter touches only the pups' files.
    options.addDamRow = false;
    const LitterResult result = writeLitter(plan, options);
    EXPECT_TRUE(result.ok());
    EXPECT_FALSE(result.damUpdated);
    EXPECT_EQ(readFile(dir.file("dog1.dg4")), damBefore);
    // No backup is made either, since the dam's save is never started.
    EXPECT_FALSE(fs::exists(dir.file("dog1.dg4.bak")));
    // The plan still carries the row, counting the single pup as "1", for the caller to add
    // itself.
    EXPECT_EQ(plan.damRow, (BreedingRow{"", "Max", "03/07/2024", "", "1"}));
    // The report only mentions what was done, so the dam is not named.
    EXPECT_EQ(litterReport(plan, result), "1 pup written: Ace.dg4.");
}
