// velmaro-cli litter, run as a breeder would run it on a folder of records.
#include "record/RecordFile.h"
#include "support/FaultInjection.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>

using namespace velmaro;
using namespace velmaro::test;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Builds the kennel every test starts from: sire Max in the top folder and dam Bella one folder
// down, so lookups and reported file names must handle subfolders. Only Bella has a breed, which
// lets the first test see where a pup's breed comes from. An ASSERT_TRUE failing here returns from
// this helper only, not from the calling test.
void writeKennel(const TempFolder &dir)
{
    fs::create_directories(dir.file("k/girls"));
    DogRecord max;
    max.Name = "Max";
    max.Registration = "M-1";
    max.Gender = "M";
    DogRecord bella;
    bella.Name = "Bella";
    bella.Registration = "F-1";
    bella.Gender = "F";
    bella.Breed = "Beagle";
    ASSERT_TRUE(saveRecordFile(dir.file("k/Max.dg4"), max).ok());
    ASSERT_TRUE(saveRecordFile(dir.file("k/girls/Bella.dg4"), bella).ok());
}

// Snapshots everything under the kennel folder as path to file contents, with "<dir>" for folders,
// so a stray backup or half-written pup shows up as a difference. The std::map sorts by path, so
// two snapshots compare equal whatever order the directory iterator visits entries in.
std::map<std::string, std::string> treeState(const TempFolder &dir)
{
    std::map<std::string, std::string> state;
    for (const auto &entry : fs::recursive_directory_iterator(dir.file("k")))
        state[entry.path().string()] = entry.is_regular_file() ? readFile(entry.path().string()) : "<dir>";
    return state;
}

} // namespace

// The full success path: one command writes every pup and adds a breeding row to the dam, then
// prints one JSON report.
TEST(CliLitter, WritesThePupsAndTheDamsRowAndReportsThemAsJson)
{
    TempFolder dir;
    writeKennel(dir);
    // The sire is named by registration and the dam by name. Bee's sex is given in lower case and
    // without a colour, to check how these are written out.
    const ProgramRun run = runCli({"litter", dir.file("k"), "M-1", "Bella", "--born", "2024-03-07", "--pup",
                                   "Ace:M:Black:Tan", "--pup", "Bee:f"},
                                  dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json out = json::parse(run.out);
    EXPECT_EQ(out["folder"], dir.file("k"));
    // The born date was given year first but is reported as MM/DD/YYYY, the same form the dam's
    // breeding row stores.
    EXPECT_EQ(out["born"], "03/07/2024");
    // Parent file names are relative to the kennel folder, while pup entries also carry the full
    // path.
    EXPECT_EQ(out["sire"], (json{{"file", "Max.dg4"}, {"name", "Max"}, {"registration", "M-1"}}));
    EXPECT_EQ(out["dam"]["file"], "girls/Bella.dg4");
    // The lower-case "f" comes back as "F", and a pup given without a colour gets an empty string
    // rather than no key.
    EXPECT_EQ(out["pups"], (json::array({{{"file", "Ace.dg4"}, {"path", dir.file("k/Ace.dg4")}, {"name", "Ace"},
                                          {"sex", "M"}, {"color", "Black:Tan"}, {"written", true}},
                                         {{"file", "Bee.dg4"}, {"path", dir.file("k/Bee.dg4")}, {"name", "Bee"},
                                          {"sex", "F"}, {"color", ""}, {"written", true}}})));
    EXPECT_EQ(out["damRecord"],
              (json{{"file", "girls/Bella.dg4"}, {"path", dir.file("k/girls/Bella.dg4")}, {"updated", true}}));
    EXPECT_EQ(out["complete"], true);
    EXPECT_FALSE(out.contains("failure"));

    const RecordLoad ace = readRecordFile(dir.file("k/Ace.dg4"));
    // Max has no breed, so "Beagle" can only have come from Bella's record.
    EXPECT_EQ(ace.record.Breed, "Beagle");
    EXPECT_EQ(ace.record.Color, "Black:Tan");
    EXPECT_EQ(ace.record.SireRegistration, "M-1");
    EXPECT_EQ(ace.record.DamRegistration, "F-1");
    const RecordLoad bella = readRecordFile(dir.file("k/girls/Bella.dg4"));
    ASSERT_EQ(bella.record.Breeding.size(), 1u);
    // The last field matches the number of pups given, 2 here; the second field holds the sire's
    // name, not his registration.
    EXPECT_EQ(bella.record.Breeding[0], (BreedingRow{"", "Max", "03/07/2024", "", "2"}));
    // The dam's old record is kept beside it as a .bak file before her record is rewritten.
    EXPECT_TRUE(fs::exists(dir.file("k/girls/Bella.dg4.bak")));

    // The pups are dogs of the kennel now, linked to their parents.
    const ProgramRun pedigree = runCli({"pedigree", dir.file("k"), "Ace.dg4", "--json"}, dir);
    ASSERT_EQ(pedigree.exitCode, 0) << pedigree.err;
    // The pedigree command follows Ace's dam registration to Bella's file in the subfolder, so the
    // written links resolve.
    EXPECT_EQ(json::parse(pedigree.out)["tree"]["dam"]["file"], "girls/Bella.dg4");
}

// Each case runs against a fresh kennel. Exit code 2 means bad usage and exit code 1 means a
// refusal, and in both the kennel folder must be unchanged byte for byte.
TEST(CliLitter, BadUsageAndRefusalsWriteNothing)
{
    const struct {
        std::vector<std::string> args; // after the folder
        int exitCode;
        // An empty string marks a case that must succeed instead; it is skipped before the
        // unchanged-folder check, because it writes.
        std::string err; // the first line of the error output
    } kCases[] = {
        {{"Max", "Bella", "--pup", "Ace:M"}, 2, "velmaro-cli litter: --born is missing"},
        {{"Max", "Bella", "--born", "03/07/2024"}, 2, "velmaro-cli litter: give each pup with --pup"},
        {{"Max", "Bella", "--born", "03/07/2024", "--pup", "Ace"}, 2,
         "velmaro-cli litter: --pup Ace: give it as NAME:SEX or NAME:SEX:COLOR"},
        {{"Max", "--born", "03/07/2024", "--pup", "Ace:M"}, 2, "velmaro-cli litter: give the folder, the sire and the dam"},
        {{"Max", "Bella", "--born", "03/07/2024", "--born", "03/08/2024", "--pup", "Ace:M"}, 2,
         "velmaro-cli litter: --born is given more than once"},
        {{"Max", "Bella", "--born", "03/07/2024", "--pup", "Ace:M", "--json"}, 2,
         "velmaro-cli litter: unexpected argument '--json'"},
        {{"Max", "Bella", "--born", "03/07/2024", "--pup"}, 2, "velmaro-cli litter: --pup needs a value"},
        {{"Rex", "Bella", "--born", "03/07/2024", "--pup", "Ace:M"}, 1,
         "velmaro-cli litter: sire \"Rex\": no readable dog of the kennel has this file, registration or name"},
        {{"Max", "Max", "--born", "03/07/2024", "--pup", "Ace:M"}, 1,
         "velmaro-cli litter: A dog cannot be mated with itself: \"Max\" was chosen as both sire and dam"},
        {{"Bella", "Max", "--born", "03/07/2024", "--pup", "Ace:M"}, 1,
         "velmaro-cli litter: The sire chosen, \"Bella\", is female by its record"},
        {{"Max", "Bella", "--born", "31/12/2024", "--pup", "Ace:M"}, 1,
         "velmaro-cli litter: The date born \"31/12/2024\" is not a day of the calendar; give it as MM/DD/YYYY"},
        {{"Max", "Bella", "--born", "03/07/2024", "--pup", "Ace:M", "--pup", "Bee:X"}, 1,
         "velmaro-cli litter: Pup 2 (\"Bee\"): the sex must be M or F, not \"X\""},
        {{"Max", "Bella", "--born", "03/07/2024", "--pup", "max:M"}, 1,
         "velmaro-cli litter: Pup 1 (\"max\"): \"Max.dg4\" already exists in the kennel folder; give the pup another "
         "name"},
        // The dam's own name, in another case, though her file is in a subfolder: the kennel would hold two Bellas.
        {{"Max", "Bella", "--born", "03/07/2024", "--pup", "Ace:M", "--pup", "BELLA:F"}, 1,
         "velmaro-cli litter: Pup 2 (\"BELLA\"): a dog of the kennel has this name already (girls/Bella.dg4); give "
         "the pup another name"},
        {{"Max", "Bella", "--born", "03/07/2024", "--pup", "girls:F"}, 1, ""}, // a folder without the extension is no clash
        // A name that would retitle or recolour the terminal is refused and shown harmless.
        {{"Max", "Bella", "--born", "03/07/2024", "--pup", "\x1b]0;owned\x07X:M"}, 1,
         "velmaro-cli litter: Pup 1 (\"\\x1B]0;owned\\x07X\"): the name holds a control character"},
    };
    // Builds a new TempFolder and kennel per case, so a case that writes cannot affect the next
    // one.
    for (const auto &c : kCases) {
        TempFolder dir;
        writeKennel(dir);
        std::vector<std::string> args{"litter", dir.file("k")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Every case has at least two arguments after the folder, so args[3] exists; the trace
        // labels a failure with the sire and the argument after it.
        SCOPED_TRACE(args[2] + " " + args[3]);
        const auto before = treeState(dir);
        const ProgramRun run = runCli(args, dir);
        if (c.err.empty()) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, c.exitCode);
        // Only the first line of the error output is compared, because the usage text or "nothing
        // was written" line follows it.
        EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.err);
        EXPECT_EQ(run.out, "");
        // A refusal must also say that nothing was written, while a usage error must print the
        // usage line.
        if (c.exitCode == 1)
            EXPECT_NE(run.err.find("velmaro-cli litter: nothing was written\n"), std::string::npos)
                << "a refusal says so";
        else
            EXPECT_NE(run.err.find("usage: velmaro-cli litter DIR SIRE DAM"), std::string::npos);
        EXPECT_EQ(treeState(dir), before);
    }
}

// A folder placed at Bella's backup path makes saving her record fail after the pups are written.
// This checks that the report still lists what was done, with exit code 1 and the JSON on standard
// output.
TEST(CliLitter, ADamsRecordThatCannotBeSavedIsReportedWithWhatWasWritten)
{
    TempFolder dir;
    writeKennel(dir);
    fs::create_directory(dir.file("k/girls/Bella.dg4.bak"));
    // The dam is picked by registration here, F-1, which resolves to the same subfolder file as
    // her name does.
    const ProgramRun run =
        runCli({"litter", dir.file("k"), "Max", "F-1", "--born", "03/07/2024", "--pup", "Ace:M", "--pup", "Bee:F"}, dir);
    EXPECT_EQ(run.exitCode, 1);
    const json out = json::parse(run.out);
    EXPECT_EQ(out["complete"], false);
    EXPECT_EQ(out["pups"][0]["written"], true);
    EXPECT_EQ(out["pups"][1]["written"], true);
    EXPECT_EQ(out["damRecord"]["updated"], false);
    EXPECT_EQ(out["failure"],
              (json{{"file", "girls/Bella.dg4"}, {"reason", "a folder stands where the backup file belongs"}}));
    // The message names the written pups and tells the breeder to add the breeding row by hand,
    // since the pup files stay on disk.
    EXPECT_EQ(run.err, "velmaro-cli litter: Every pup was written (Ace.dg4, Bee.dg4), but the dam's record "
                       "\"girls/Bella.dg4\" could not be saved: a folder stands where the backup file belongs. Add the "
                       "litter's breeding row to it by hand.\n");
    EXPECT_TRUE(fs::exists(dir.file("k/Ace.dg4")));
}

// The disk limit is hit on the second pup. This checks that the dam's row is still added, that the
// unwritten pups are named, and that rerunning with only those pups completes the litter without a
// second row.
TEST(CliLitter, AFullDiskPartWayNamesThePupsNotWrittenAndASecondRunFinishesTheLitter)
{
    TempFolder dir;
    writeKennel(dir);
    // Bee's record is the one that outgrows the disk: each "&" takes five bytes in the record, one
    // in the report on standard output, which is a file under the same limit.
    const std::string longColour(1500, '&');
    {
        // 1500 "&" characters take about 7500 bytes in Bee's record, over the 5000-byte limit, but
        // only 1500 bytes in the report, so the report can still be written.
        FileSizeLimit disk(5000);
        // Stops the test if the limit cannot be put in place, instead of passing without the
        // failure ever happening.
        ASSERT_TRUE(disk.active());
        const ProgramRun run = runCli({"litter", dir.file("k"), "Max", "Bella", "--born", "03/07/2024", "--pup", "Ace:M",
                                       "--pup", "Bee:F:" + longColour, "--pup", "Cid:M"},
                                      dir);
        EXPECT_EQ(run.exitCode, 1);
        const json out = json::parse(run.out);
        EXPECT_EQ(out["complete"], false);
        std::vector<std::pair<std::string, bool>> pups;
        for (const json &pup : out["pups"])
            pups.emplace_back(pup["file"], pup["written"]);
        // Cid comes after the failing pup and is not attempted, so it is reported as not written
        // too.
        EXPECT_EQ(pups, (std::vector<std::pair<std::string, bool>>{{"Ace.dg4", true}, {"Bee.dg4", false}, {"Cid.dg4", false}}));
        EXPECT_EQ(out["failure"]["file"], "Bee.dg4");
        // The dam's row is added even though the litter is incomplete, which is why the second run
        // must not add another.
        EXPECT_EQ(out["damRecord"]["updated"], true);
        EXPECT_EQ(run.err, "velmaro-cli litter: \"Bee.dg4\" could not be written: File too large. Written: Ace.dg4. Not "
                           "written: Bee.dg4, Cid.dg4. The litter's breeding row was added to the dam's record "
                           "\"girls/Bella.dg4\".\n"
                           "velmaro-cli litter: run it again with the pups not written; the dam's record keeps its one "
                           "row for the litter\n");
    }
    EXPECT_TRUE(fs::exists(dir.file("k/Ace.dg4")));
    EXPECT_FALSE(fs::exists(dir.file("k/Bee.dg4")));

    // Ace is refused if given again; the two others are written and the dam keeps one row of three pups.
    const ProgramRun again = runCli({"litter", dir.file("k"), "Max", "Bella", "--born", "03/07/2024", "--pup", "Ace:M",
                                     "--pup", "Bee:F:Black"},
                                    dir);
    // Ace already has a file from the first run, so the whole run is refused and nothing is
    // written, Bee included.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("\"Ace.dg4\" already exists"), std::string::npos) << again.err;
    const ProgramRun rest = runCli(
        {"litter", dir.file("k"), "Max", "Bella", "--born", "03/07/2024", "--pup", "Bee:F:Black", "--pup", "Cid:M"}, dir);
    ASSERT_EQ(rest.exitCode, 0) << rest.err;
    EXPECT_EQ(rest.err, "");
    const json out = json::parse(rest.out);
    // The matching row is found, so the record is not rewritten; its pup count ends at 3, one from
    // the first run plus the two written now.
    EXPECT_EQ(out["damRecord"]["updated"], false);
    EXPECT_EQ(out["damRecord"]["hadRow"], true);
    const RecordLoad bella = readRecordFile(dir.file("k/girls/Bella.dg4"));
    ASSERT_EQ(bella.record.Breeding.size(), 1u);
    EXPECT_EQ(bella.record.Breeding[0], (BreedingRow{"", "Max", "03/07/2024", "", "3"}));
    EXPECT_EQ(readRecordFile(dir.file("k/Bee.dg4")).record.Color, "Black");
}

// The help text must list the litter command with its full argument form.
TEST(CliLitter, HelpListsTheCommand)
{
    TempFolder dir;
    const ProgramRun run = runCli({"--help"}, dir);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("velmaro-cli litter DIR SIRE DAM --born DATE --pup NAME:SEX[:COLOR]..."), std::string::npos);
}
