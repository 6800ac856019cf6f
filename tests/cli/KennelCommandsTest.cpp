// velmaro-cli kennel, pedigree and mating, run as a user would run them on a folder of records.
#include "kennel/KennelFigures.h"
#include "kennel/KennelScan.h"
#include "record/RecordFile.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmaro;
using namespace velmaro::test;
using nlohmann::json;

namespace {

// Builds a record carrying only a name, registration, sex and parent registrations; an empty
// parent registration leaves that parent unnamed.
DogRecord dogRecord(const std::string &name, const std::string &registration, const std::string &sex,
                    const std::string &sireRegistration = "", const std::string &damRegistration = "")
{
    DogRecord r;
    r.Name = name;
    r.Registration = registration;
    r.Gender = sex;
    r.SireRegistration = sireRegistration;
    r.DamRegistration = damRegistration;
    return r;
}

// A full-sibling mating: Pup's sire and dam are both children of Max and Molly.
void writeKennel(const TempFolder &dir)
{
    // create_directories also makes k itself.
    std::filesystem::create_directories(dir.file("k/litter"));
    // Max and Molly have no parents given; Brother and Sister are both their offspring.
    const DogRecord dogs[] = {
        dogRecord("Max", "M-1", "M"),
        dogRecord("Molly", "F-1", "F"),
        dogRecord("Brother", "M-2", "M", "M-1", "F-1"),
        dogRecord("Sister", "F-2", "F", "M-1", "F-1"),
    };
    for (const DogRecord &dog : dogs)
        ASSERT_TRUE(saveRecordFile(dir.file("k/" + dog.Name + ".dg4"), dog).ok());
    // The pup's name holds a comma, quotes and angle brackets, so CSV quoting and JSON and HTML
    // escaping all get exercised; its file sits in a subfolder, so the scan must go into
    // subfolders and report paths relative to the kennel folder.
    DogRecord pup = dogRecord("Pup, \"the <best>\"", "P-1", "F", "M-2", "F-2");
    pup.Breeding.push_back({"a", "b", "c", "d", "e"});
    pup.ToWhom = "Smith, Jo";
    ASSERT_TRUE(saveRecordFile(dir.file("k/litter/Pup.dg4"), pup).ok());
}

} // namespace

TEST(CliKennel, JsonListsEveryDogWithTheShowGroups)
{
    TempFolder dir;
    writeKennel(dir);
    // A file that is not XML; it must be listed as a dog with outcome "unreadable" and also appear
    // as one problem.
    writeFile(dir.file("k/broken.dg4"), "<nope");
    const ProgramRun run = runCli({"kennel", dir.file("k"), "--json"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    EXPECT_EQ(out["folder"], dir.file("k"));
    // Five records plus the broken file; the order shown puts names beginning with capitals first,
    // then broken.dg4, then litter/Pup.dg4, as byte order of the relative paths does.
    ASSERT_EQ(out["dogs"].size(), 6u);
    EXPECT_EQ(out["dogs"][0]["file"], "Brother.dg4");
    const json &pup = out["dogs"][5];
    EXPECT_EQ(pup["file"], "litter/Pup.dg4");
    EXPECT_EQ(pup["outcome"], "loaded");
    EXPECT_EQ(pup["breedingRows"], 1);
    EXPECT_EQ(pup["medicalRows"], 0);

    // The groups are exactly those of show --json.
    const ProgramRun show = runCli({"show", dir.file("k/litter/Pup.dg4"), "--json"}, dir);
    const json record = json::parse(show.out)["record"];
    // Each of these group objects must equal the one that show --json gives for the same file.
    for (const char *group : {"General", "Parents", "Additional"})
        EXPECT_EQ(pup[group], record[group]) << group;

    const json &broken = out["dogs"][4];
    EXPECT_EQ(broken["file"], "broken.dg4");
    EXPECT_EQ(broken["outcome"], "unreadable");
    ASSERT_EQ(out["problems"].size(), 1u);
    EXPECT_EQ(out["problems"][0]["kind"], "unreadable");
    EXPECT_EQ(out["problems"][0]["files"], json::array({"broken.dg4"}));
}

TEST(CliKennel, CsvAndTextAndAFolderThatCannotBeRead)
{
    TempFolder dir;
    writeKennel(dir);
    // CSV starts with a CRLF-ended header whose last two columns are the COI and the pedigree
    // completeness.
    const ProgramRun csv = runCli({"kennel", dir.file("k"), "--csv"}, dir);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const std::string header = "file,outcome,Name,Breed,Color,Gender,DateBorn,Registration,DateOfNorS,DamName,SireName,"
                               "DamRegistration,SireRegistration,ObtainedFrom,FinalDisposition,Date,ToWhom,"
                               "breedingRows,medicalRows,COI,Pedigree complete\r\n";
    EXPECT_EQ(csv.out.substr(0, header.size()), header);
    // A field with a comma or quote is wrapped in quotes with inner quotes doubled; the last two
    // values are worked out as COI 2 × (1/2)^3 = 25% and completeness 6 named ancestors of 62
    // slots in five generations (2 + 4 + 8 + 16 + 32) = 9.68%.
    EXPECT_NE(csv.out.find("\r\nlitter/Pup.dg4,loaded,\"Pup, \"\"the <best>\"\"\",,,F,,P-1,,,,F-2,M-2,,,,\"Smith, Jo\",1,0,25.00%,9.68%\r\n"),
              std::string::npos)
        << csv.out;

    // A trailing slash on the folder is accepted; text output gives one tab-separated line per dog
    // and ends with a count.
    const ProgramRun text = runCli({"kennel", dir.file("k") + "/"}, dir);
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("Sister.dg4\tSister\tF-2\tF\t"), std::string::npos) << text.out;
    // Five here, as no broken file was written in this test.
    EXPECT_NE(text.out.find("5 dog(s)\n"), std::string::npos);

    // A folder that does not exist exits 1 even with --json; asking for --json and --csv together,
    // or giving no DIR, is a usage error.
    const ProgramRun missing = runCli({"kennel", dir.file("nothing-here"), "--json"}, dir);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("the folder cannot be read"), std::string::npos);
    EXPECT_EQ(runCli({"kennel", dir.file("k"), "--json", "--csv"}, dir).exitCode, 2);
    EXPECT_EQ(runCli({"kennel"}, dir).exitCode, 2);
}

TEST(CliKennel, AHugeSparseRecordIsListedUnreadableWithItsReason)
{
    TempFolder dir;
    writeKennel(dir);
    const std::string big = dir.file("k/big.dg4");
    // An empty file is created, then grown to 100 GiB (100 << 30 bytes) by truncate.
    std::ofstream(big).close();
    ASSERT_EQ(::truncate(big.c_str(), off_t(100) << 30), 0); // no room taken on the disk
    const ProgramRun run = runCli({"kennel", dir.file("k")}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The file is still listed and counted (6 dogs) as unreadable, with a problem giving the size
    // limit, and the listing still exits 0.
    EXPECT_NE(run.out.find("big.dg4\t(unreadable)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Problem (unreadable): Not read: " + big
                           + ": the file is larger than 64 MiB, the most the program reads\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("6 dog(s)\n"), std::string::npos);
}

TEST(CliKennel, ACacheInAFolderOthersCanWriteIsNeverBelieved)
{
    TempFolder dir;
    writeKennel(dir);
    const std::string shared = dir.file("shared");
    std::filesystem::create_directory(shared);
    // Mode 01777 lets every user write into the folder, with the sticky bit set.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0); // as /tmp is
    // kennelCachePath gives where the cache for this kennel folder would sit inside the given
    // cache folder.
    const std::string cachePath = kennelCachePath(shared, dir.file("k"));

    ASSERT_EQ(runCli({"kennel", dir.file("k"), "--cache", shared}, dir).exitCode, 0);
    // The listing succeeds but no cache is written into the shared folder.
    EXPECT_FALSE(std::filesystem::exists(cachePath)) << "no cache is kept where others can write";

    // Another user's cache, crafted from what the listing shows: it claims the files as they are.
    const ProgramRun real = runCli({"kennel", dir.file("k"), "--cache", dir.file("own")}, dir);
    ASSERT_EQ(real.exitCode, 0);
    std::ifstream in(kennelCachePath(dir.file("own"), dir.file("k")), std::ios::binary);
    std::vector<KennelDog> dogs;
    ASSERT_TRUE(parseKennelCache(std::string(std::istreambuf_iterator<char>(in), {}), dogs));
    dogs[0].record.Name = "Champion Fake";
    std::ofstream(cachePath, std::ios::binary) << kennelCacheBytes(dogs);
    ::chmod(cachePath.c_str(), 0644);

    const ProgramRun run = runCli({"kennel", dir.file("k"), "--cache", shared}, dir);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.find("Champion Fake"), std::string::npos) << run.out;
    // Output identical to the honest listing shows the planted cache was not used.
    EXPECT_EQ(run.out, real.out);
}

TEST(CliPedigree, JsonTreeCoiAndCommonAncestors)
{
    TempFolder dir;
    writeKennel(dir);
    // DOG as a registration, as a path relative to DIR, and as a path of its own.
    for (const std::string &dog : {std::string("p-1 "), std::string("litter/Pup.dg4"), dir.file("k/litter/Pup.dg4")}) {
        const ProgramRun run = runCli({"pedigree", dir.file("k"), dog, "--json"}, dir);
        ASSERT_EQ(run.exitCode, 0) << dog << ": " << run.err;
        const json out = json::parse(run.out);
        EXPECT_EQ(out["dog"]["file"], "litter/Pup.dg4") << dog;
        EXPECT_EQ(out["generations"], 10);
        // Brother and Sister are full siblings; Max and Molly each give (1/2)^3 = 0.125 through
        // one path of three dogs, so the COI is 0.25.
        EXPECT_DOUBLE_EQ(out["coi"].get<double>(), 0.25);
        ASSERT_EQ(out["commonAncestors"].size(), 2u);
        EXPECT_DOUBLE_EQ(out["commonAncestors"][0]["contribution"].get<double>(), 0.125);
        EXPECT_EQ(out["tree"]["sire"]["name"], "Brother");
        EXPECT_EQ(out["tree"]["sire"]["dam"]["file"], "Molly.dg4");
        // Molly has no dam given, so that node is null.
        EXPECT_EQ(out["tree"]["sire"]["dam"]["dam"], nullptr);
        EXPECT_EQ(out["problems"], json::array());
    }
    // With one generation only the parents are in reach, so there is no common ancestor, the COI
    // is 0 and the tree has no grandparents.
    const ProgramRun one = runCli({"pedigree", dir.file("k"), "P-1", "--json", "--generations", "1"}, dir);
    const json cut = json::parse(one.out);
    EXPECT_EQ(cut["generations"], 1);
    EXPECT_DOUBLE_EQ(cut["coi"].get<double>(), 0.0);
    EXPECT_EQ(cut["tree"]["sire"]["sire"], nullptr);

    const ProgramRun text = runCli({"pedigree", dir.file("k"), "P-1"}, dir);
    EXPECT_NE(text.out.find("COI (10 generations): 25.00%"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("+- Sire: Brother (M-2)"), std::string::npos) << text.out;

    // An unknown registration fails with exit 1; zero generations is a usage error.
    EXPECT_EQ(runCli({"pedigree", dir.file("k"), "NOPE-1"}, dir).exitCode, 1);
    EXPECT_EQ(runCli({"pedigree", dir.file("k"), "P-1", "--generations", "0"}, dir).exitCode, 2);
}

TEST(CliPedigree, HtmlPageEscapesEveryValue)
{
    TempFolder dir;
    writeKennel(dir);
    const ProgramRun run = runCli({"pedigree", dir.file("k"), "P-1", "--html", dir.file("pup.html")}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string html = readFile(dir.file("pup.html"));
    // The quotes and angle brackets of the name are escaped as HTML entities, and the raw "<best>"
    // appears nowhere in the page.
    EXPECT_NE(html.find("<title>Pedigree of Pup, &quot;the &lt;best&gt;&quot;</title>"), std::string::npos) << html;
    EXPECT_EQ(html.find("<best>"), std::string::npos);
    EXPECT_NE(html.find("COI over 10 generations: <b>25.00%</b>"), std::string::npos);
    // Max, a common ancestor of both parents, gets a box with the class "common".
    EXPECT_NE(html.find("class=\"box common\">Sire: <b>Max</b>"), std::string::npos) << html;
    // A page path in a folder that does not exist fails with exit 1.
    EXPECT_EQ(runCli({"pedigree", dir.file("k"), "P-1", "--html", dir.file("no/such/folder/p.html")}, dir).exitCode, 1);
}

TEST(CliMating, TestMatingAndWronglySexedChoice)
{
    TempFolder dir;
    writeKennel(dir);
    // The sire is given by registration and the dam by file name.
    const ProgramRun run = runCli({"mating", dir.file("k"), "M-2", "Sister.dg4", "--json"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    EXPECT_EQ(out["sire"]["name"], "Brother");
    EXPECT_EQ(out["dam"]["registration"], "F-2");
    // These are Pup's parents, so the litter's COI is the same 0.25.
    EXPECT_DOUBLE_EQ(out["coi"].get<double>(), 0.25);
    EXPECT_EQ(out["commonAncestors"].size(), 2u);
    EXPECT_EQ(out["problems"], json::array());

    // Refused: a sire that is female, a dam that is male, a dog with itself.
    struct Refused {
        std::vector<std::string> args;
        std::string message;
    };
    // Each refusal must give exactly this stderr text, nothing on stdout and exit 1.
    const Refused refused[] = {
        {{"F-1", "F-2"}, "velmaro-cli mating: The sire chosen, \"Molly\", is female by its record\n"},
        {{"M-1", "M-2", "--json"}, "velmaro-cli mating: The dam chosen, \"Brother\", is male by its record\n"},
        {{"M-2", "Brother.dg4"},
         "velmaro-cli mating: A dog cannot be mated with itself: \"Brother\" was chosen as both sire and dam\n"},
    };
    for (const Refused &r : refused) {
        std::vector<std::string> args{"mating", dir.file("k")};
        args.insert(args.end(), r.args.begin(), r.args.end());
        const ProgramRun refusedRun = runCli(args, dir);
        EXPECT_EQ(refusedRun.exitCode, 1) << r.message;
        EXPECT_EQ(refusedRun.err, r.message);
        EXPECT_EQ(refusedRun.out, "");
    }

    // Text output names the generation count beside the litter's COI.
    const ProgramRun text = runCli({"mating", dir.file("k"), "M-2", "F-2"}, dir);
    EXPECT_NE(text.out.find("COI of the litter (10 generations): 25.00%"), std::string::npos) << text.out;
    // An unknown dam fails with exit 1; a missing dam argument is a usage error.
    EXPECT_EQ(runCli({"mating", dir.file("k"), "M-2", "XX"}, dir).exitCode, 1);
    EXPECT_EQ(runCli({"mating", dir.file("k"), "M-2"}, dir).exitCode, 2);
}

TEST(CliMating, ParentsAreNamedAsTheLitterCommandNamesThem)
{
    TempFolder dir;
    writeKennel(dir);
    // Two male dogs share the name Spot, so Spot as a name matches more than one dog.
    ASSERT_TRUE(saveRecordFile(dir.file("k/Spot1.dg4"), dogRecord("Spot", "S-1", "M")).ok());
    ASSERT_TRUE(saveRecordFile(dir.file("k/Spot2.dg4"), dogRecord("Spot", "S-2", "M")).ok());
    const struct {
        std::string sire, dam;
        std::string refusal; // after "velmaro-cli mating: "; "" when the mating is shown
    } kCases[] = {
        {"Brother", "Sister", ""},
        {"brother", "Sister.dg4", ""}, // a name in another letter case, a file
        {"M-2", "sister", ""},
        {"Brother", "Nobody", "dam \"Nobody\": no readable dog of the kennel has this file, registration or name"},
        {"Spot", "Sister", "sire \"Spot\": more than one dog has this name (Spot1.dg4, Spot2.dg4); give the registration "
                           "or the file instead"},
        {"Bro\x1b[2Jther", "Sister", "sire \"Bro\\x1B[2Jther\": no readable dog of the kennel has this file, "
                                    "registration or name"},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.sire + " x " + c.dam);
        const ProgramRun run = runCli({"mating", dir.file("k"), c.sire, c.dam, "--json"}, dir);
        if (c.refusal.empty()) {
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const json out = json::parse(run.out);
            EXPECT_EQ(out["sire"]["name"], "Brother");
            EXPECT_EQ(out["dam"]["name"], "Sister");
            EXPECT_DOUBLE_EQ(out["coi"].get<double>(), 0.25);
            continue;
        }
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "velmaro-cli mating: " + c.refusal + "\n");
        // The litter command refuses the same words with the same reason.
        const ProgramRun litter =
            runCli({"litter", dir.file("k"), c.sire, c.dam, "--born", "03/07/2024", "--pup", "Ace:M"}, dir);
        EXPECT_EQ(litter.exitCode, 1);
        EXPECT_EQ(litter.err.substr(0, litter.err.find('\n')), "velmaro-cli litter: " + c.refusal);
    }
    // Giving only one of SIRE and DAM is a usage error whose text says what the two may be.
    const ProgramRun usage = runCli({"mating", dir.file("k"), "Brother"}, dir);
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("SIRE and DAM are record files, registrations or names"), std::string::npos) << usage.err;
}

namespace {

// Counts the levels of a JSON pedigree tree: a null node is 0, any other is 1 plus the deeper of
// its sire and dam subtrees.
int treeDepth(const json &node)
{
    if (node.is_null())
        return 0;
    return 1 + std::max(treeDepth(node["sire"]), treeDepth(node["dam"]));
}

} // namespace

// Three hundred generations of full-sibling matings: every dog has 2^g paths to the founders, so
// anything that follows the paths instead of the dogs never finishes at 40 generations.
TEST(CliPedigree, DeepFullSiblingChainStaysLinear)
{
    TempFolder dir;
    std::filesystem::create_directories(dir.file("k"));
    // Generation 0 has no parents; S-g and D-g are both children of S-(g-1) and D-(g-1), so each
    // generation is a full-sibling pair of the one before.
    constexpr int kTop = 300;
    for (int g = 0; g <= kTop; ++g) {
        const std::string sire = g ? "S-" + std::to_string(g - 1) : "";
        const std::string dam = g ? "D-" + std::to_string(g - 1) : "";
        const std::string n = std::to_string(g);
        // A dam recorded as male 31 generations behind the pup: far beyond the tree drawn, well
        // within the COI's reach, so its problem must still be reported.
        ASSERT_TRUE(saveRecordFile(dir.file("k/S" + n + ".dg4"), dogRecord("S" + n, "S-" + n, "M", sire, dam)).ok());
        ASSERT_TRUE(saveRecordFile(dir.file("k/D" + n + ".dg4"),
                                   dogRecord("D" + n, "D-" + n, g == kTop - 30 ? "M" : "F", sire, dam))
                        .ok());
    }
    const std::string top = std::to_string(kTop);
    // The pup is a child of S-300 and D-300.
    ASSERT_TRUE(saveRecordFile(dir.file("k/Pup.dg4"), dogRecord("Pup", "P-1", "F", "S-" + top, "D-" + top)).ok());

    struct Case {
        std::vector<std::string> args;
        int treeDepth; // 0: no tree in the output
    };
    // With --generations 40 the tree has 9 levels (the pup and eight generations back); with the
    // default 10 generations it has 6; mating output has no tree.
    const Case cases[] = {
        {{"pedigree", dir.file("k"), "P-1", "--json", "--generations", "40"}, 9},
        {{"pedigree", dir.file("k"), "P-1", "--json", "--generations", "40", "--html", dir.file("p.html")}, 9},
        {{"pedigree", dir.file("k"), "P-1", "--json"}, 6},
        {{"mating", dir.file("k"), "S-" + top, "D-" + top, "--json", "--generations", "40"}, 0},
    };
    for (const Case &c : cases) {
        const ProgramRun run = runCli(c.args, dir);
        ASSERT_EQ(run.exitCode, 0) << c.args[0] << ": " << run.err;
        const json out = json::parse(run.out);
        // Forty generations of full-sibling matings leave next to no heterozygosity.
        EXPECT_GT(out["coi"].get<double>(), c.args.size() > 4 ? 0.99 : 0.5) << c.args.size();
        EXPECT_LT(out["coi"].get<double>(), 1.0);
        if (c.treeDepth) {
            EXPECT_EQ(treeDepth(out["tree"]), c.treeDepth) << c.args.size();
            EXPECT_EQ(out["tree"]["name"], "Pup");
        }
        // The male dam is 31 generations behind the pup, so a dam-is-male problem must be reported
        // with 40 generations and not with the default 10.
        const bool deep = c.args.size() > 4;
        bool damIsMale = false;
        for (const json &problem : out["problems"])
            damIsMale = damIsMale || problem["kind"] == "dam-is-male";
        EXPECT_EQ(damIsMale, deep) << c.args[0] << " " << c.args.size();
    }
    std::ifstream page(dir.file("p.html"));
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    // Eight generations of boxes: 2^9 - 1 at most, each a few hundred bytes.
    EXPECT_NE(html.find("S" + std::to_string(kTop - 7)), std::string::npos);
    // The page must stay under a million bytes however many generations the COI covered.
    EXPECT_LT(html.size(), 1000000u);

    // Usage text states the tree's limit of 8 generations.
    const ProgramRun help = runCli({"pedigree"}, dir);
    EXPECT_NE(help.err.find("at most 8"), std::string::npos) << help.err;
}

TEST(CliKennel, TextIsOneLinePerDogAndASharedRegistrationIsNamed)
{
    TempFolder dir;
    writeKennel(dir);
    // CR, LF and tab in the name each become a space in the text listing, giving "Two  Lines and a
    // tab" with two spaces.
    ASSERT_TRUE(saveRecordFile(dir.file("k/Split.dg4"), dogRecord("Two\r\nLines\tand a tab", "S-1", "M")).ok());
    ASSERT_TRUE(saveRecordFile(dir.file("k/Twin1.dg4"), dogRecord("Twin", "DD-9", "M")).ok());
    // DD-9 and dd-9 count as the same registration, so the two twins share it.
    ASSERT_TRUE(saveRecordFile(dir.file("k/Twin2.dg4"), dogRecord("Twin", "dd-9", "M")).ok());

    const ProgramRun text = runCli({"kennel", dir.file("k")}, dir);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("Split.dg4\tTwo  Lines and a tab\tS-1\tM\t"), std::string::npos) << text.out;
    EXPECT_EQ(text.out.find('\r'), std::string::npos);
    // JSON keeps the value as it is.
    const json listed = json::parse(runCli({"kennel", dir.file("k"), "--json"}, dir).out);
    bool kept = false;
    for (const json &dog : listed["dogs"])
        kept = kept || dog["General"]["Name"] == "Two\r\nLines\tand a tab";
    EXPECT_TRUE(kept);

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // A shared registration fails the pedigree and the mating, naming both files; pedigree's
    // not-found text speaks of file or registration only.
    const Case cases[] = {
        {{"pedigree", dir.file("k"), "DD-9"}, "velmaro-cli pedigree: DD-9: more than one dog has this registration (Twin1.dg4, Twin2.dg4)"},
        {{"mating", dir.file("k"), "DD-9", "F-2"}, "velmaro-cli mating: sire \"DD-9\": more than one dog has this registration (Twin1.dg4, Twin2.dg4)"},
        {{"pedigree", dir.file("k"), "ZZ-1"}, "velmaro-cli pedigree: ZZ-1: no readable dog of the kennel has this file or registration"},
    };
    for (const Case &c : cases) {
        const ProgramRun run = runCli(c.args, dir);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Named by its file, either twin still has its pedigree.
    EXPECT_EQ(runCli({"pedigree", dir.file("k"), "Twin2.dg4"}, dir).exitCode, 0);
}

TEST(CliKennel, SubFolderThatCannotBeReadIsAProblem)
{
    // Root can read a folder without permissions, so the test cannot make its point there.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    TempFolder dir;
    writeKennel(dir);
    std::filesystem::create_directories(dir.file("k/locked"));
    ASSERT_TRUE(saveRecordFile(dir.file("k/locked/Hidden.dg4"), dogRecord("Hidden", "H-1", "M")).ok());
    // Permissions are restored right after the run, before any ASSERT can end the test early, so
    // the folder can still be removed.
    std::filesystem::permissions(dir.file("k/locked"), std::filesystem::perms::none);
    const ProgramRun run = runCli({"kennel", dir.file("k"), "--json"}, dir);
    std::filesystem::permissions(dir.file("k/locked"), std::filesystem::perms::owner_all);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    bool reported = false;
    for (const json &problem : out["problems"])
        reported = reported || (problem["kind"] == "unreadable" && problem["files"] == json::array({"locked"}));
    EXPECT_TRUE(reported) << out["problems"].dump();
}

namespace {

// A kennel with the faults of real ones: an outside stud dog without a record who sired two
// half-siblings, a typo in a sire's registration, and a dam's name that two dogs share.
void writeRealKennel(const TempFolder &dir)
{
    std::filesystem::create_directories(dir.file("r"));
    const DogRecord dogs[] = {
        dogRecord("Dam One", "DB-2001", "F"),
        dogRecord("Dam Two", "DB-2002", "F"),
        dogRecord("Half Brother", "HB-1001", "M", "STUD-9", "DB-2001"),
        dogRecord("Half Sister", "HB-1002", "F", "stud-9", "DB-2002"),
        dogRecord("Pup", "PB-3001", "F", "HB-1001", "HB-1002"),
        dogRecord("Typo Pup", "PB-3002", "M", "HB-l001", "HB-1002"),
        dogRecord("Bella", "BB-4001", "F"),
        dogRecord("Bella", "BB-4002", "F"),
    };
    for (const DogRecord &dog : dogs)
        ASSERT_TRUE(saveRecordFile(dir.file("r/" + dog.Registration + ".dg4"), dog).ok());
    // This dog names its dam only by the name Bella, which two dogs carry.
    DogRecord byName = dogRecord("Of Bella", "PB-3003", "M", "HB-1001");
    byName.DamName = "Bella";
    ASSERT_TRUE(saveRecordFile(dir.file("r/PB-3003.dg4"), byName).ok());
}

// Returns the listing entry for that file, or a static null json when none matches, so the
// returned reference stays valid.
const json &dogByFile(const json &listing, const std::string &file)
{
    for (const json &dog : listing["dogs"])
        if (dog["file"] == file)
            return dog;
    static const json none;
    return none;
}

} // namespace

TEST(CliKennel, EveryDogsCoiAndWhatIsNotKnown)
{
    TempFolder dir;
    writeRealKennel(dir);
    const ProgramRun run = runCli({"kennel", dir.file("r"), "--json"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    // The half-siblings share the stud dog, so their pup is 12.5% inbred.
    EXPECT_DOUBLE_EQ(dogByFile(out, "PB-3001.dg4")["coi"].get<double>(), 0.125);
    // Six of 62 slots in five generations are named: the two parents and four grandparents, even
    // though the stud has no record.
    EXPECT_DOUBLE_EQ(dogByFile(out, "PB-3001.dg4")["completeness5"].get<double>(), 6.0 / 62.0);
    // The four grandparents have no parents given, leaving 4 × 2 empty parent slots.
    EXPECT_EQ(dogByFile(out, "PB-3001.dg4")["unknownAncestors"], 4 * 2 + 0) << "stud and dams have no parents known";
    // Typo Pup's sire HB-l001 matches no dog, so no common ancestor is found and its COI is 0.
    EXPECT_DOUBLE_EQ(dogByFile(out, "PB-3002.dg4")["coi"].get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(dogByFile(out, "DB-2001.dg4")["completeness5"].get<double>(), 0.0);
    EXPECT_EQ(dogByFile(out, "DB-2001.dg4")["unknownAncestors"], 2);

    std::vector<std::pair<std::string, json>> problems;
    for (const json &problem : out["problems"])
        problems.emplace_back(problem["kind"].get<std::string>(), problem["files"]);
    // The stud appears as an unknown parent once for each half-sibling; the typo is reported with
    // HB-1001 as a candidate; the dam name Bella is ambiguous between both Bella files.
    const std::vector<std::pair<std::string, json>> expected{
        {"unknown-parent", json::array({"HB-1001.dg4"})},
        {"unknown-parent", json::array({"HB-1002.dg4"})},
        {"unknown-parent", json::array({"PB-3002.dg4", "HB-1001.dg4"})},
        {"ambiguous-parent", json::array({"PB-3003.dg4", "BB-4001.dg4", "BB-4002.dg4"})},
    };
    EXPECT_EQ(problems, expected) << out["problems"].dump(2);

    // Ten generations by default; only 1 to 40 are taken.
    const ProgramRun one = runCli({"kennel", dir.file("r"), "--json", "--generations", "1"}, dir);
    ASSERT_EQ(one.exitCode, 0) << one.err;
    EXPECT_DOUBLE_EQ(dogByFile(json::parse(one.out), "PB-3001.dg4")["coi"].get<double>(), 0.0);
    // Each must be refused: out of range, signs, surrounding spaces, hex, a fraction and an empty
    // value.
    for (const char *bad : {"0", "41", "-1", "ten", "1.5", "", "+3", " 3", "3 ", "0x3"}) {
        const ProgramRun refused = runCli({"kennel", dir.file("r"), "--generations", bad}, dir);
        EXPECT_EQ(refused.exitCode, 2) << bad;
        EXPECT_NE(refused.err.find("--generations must be a whole number from 1 to 40"), std::string::npos) << bad;
    }

    const ProgramRun text = runCli({"kennel", dir.file("r")}, dir);
    // The dam and sire name fields are empty because only registrations were given; the 9.68%
    // completeness is shown rounded to 10%.
    EXPECT_NE(text.out.find("PB-3001.dg4\tPup\tPB-3001\tF\t\t\tdam: \tsire: \tCOI: 12.50%\tpedigree: 10%\n"), std::string::npos)
        << text.out;
    const ProgramRun csv = runCli({"kennel", dir.file("r"), "--csv"}, dir);
    // The CSV row ends with the dam and sire registrations, four empty columns, no breeding or
    // medical rows, then the COI and the completeness to two places.
    EXPECT_NE(csv.out.find(",HB-1002,HB-1001,,,,,0,0,12.50%,9.68%\r\n"), std::string::npos) << csv.out;
}

TEST(CliKennel, GenerationsIsGivenOnceAndTheUsageShowsIt)
{
    TempFolder dir;
    writeKennel(dir);
    const std::vector<std::vector<std::string>> commands{
        {"kennel", dir.file("k")},
        {"pedigree", dir.file("k"), "P-1"},
        {"mating", dir.file("k"), "M-2", "F-2"},
    };
    // Each command is given --generations 3 and then --generations 4, which must be refused as a
    // usage error with nothing on stdout.
    for (std::vector<std::string> command : commands) {
        for (const char *option : {"--generations", "3", "--generations", "4"})
            command.push_back(option);
        const ProgramRun twice = runCli(command, dir);
        EXPECT_EQ(twice.exitCode, 2) << command[0];
        EXPECT_NE(twice.err.find("--generations is given more than once"), std::string::npos) << twice.err;
        EXPECT_TRUE(twice.out.empty()) << command[0];
    }
    // --help exits 0 and shows the kennel usage line with --generations.
    const ProgramRun help = runCli({"--help"}, dir);
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("velmaro-cli kennel DIR [--json | --csv] [--generations N]"), std::string::npos) << help.out;
}

// FX, a female, is given as the sire of T4 and as the dam of T6; DM, a male, as the dam of FX.
TEST(CliPedigree, AProblemOfAnotherOffspringOfAnAncestorIsNotListed)
{
    TempFolder dir;
    std::filesystem::create_directories(dir.file("k"));
    DogRecord fx = dogRecord("FX", "FX", "F");
    fx.DamRegistration = "DM";
    for (const DogRecord &dog : {fx, dogRecord("DM", "DM", "M"), dogRecord("T4", "T4", "M", "FX"),
                                 dogRecord("T6", "T6", "F", "", "FX")})
        ASSERT_TRUE(saveRecordFile(dir.file("k/" + dog.Name + ".dg4"), dog).ok());
    // T6's pedigree holds FX and, through FX, DM, but not T4.
    const ProgramRun run = runCli({"pedigree", dir.file("k"), "T6", "--json"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json problems = json::parse(run.out)["problems"];
    // FX's own wrongly sexed dam is about this pedigree; T4's wrongly sexed sire is not.
    ASSERT_EQ(problems.size(), 1u) << problems.dump(2);
    EXPECT_EQ(problems[0]["kind"], "dam-is-male");
    // A problem lists the child's file first, then the parent's.
    EXPECT_EQ(problems[0]["files"], json::array({"FX.dg4", "DM.dg4"}));
    const ProgramRun text = runCli({"pedigree", dir.file("k"), "T6"}, dir);
    EXPECT_EQ(text.out.find("sire-is-female"), std::string::npos) << text.out;
    // T4's own pedigree does list it.
    const json t4 = json::parse(runCli({"pedigree", dir.file("k"), "T4", "--json"}, dir).out)["problems"];
    // T4's pedigree holds FX as its sire and DM behind it, so both wrongly sexed parents are
    // listed, dam-is-male first.
    ASSERT_EQ(t4.size(), 2u) << t4.dump(2);
    EXPECT_EQ(t4[0]["kind"], "dam-is-male");
    EXPECT_EQ(t4[1]["kind"], "sire-is-female");
}

// Two dogs share the registration DUP; PD names DUP as its sire and X-9, which no dog has, as its dam.
TEST(CliPedigree, AParentByASharedRegistrationIsShownAsAmbiguous)
{
    TempFolder dir;
    std::filesystem::create_directories(dir.file("k"));
    for (const DogRecord &dog : {dogRecord("dup1", "DUP", "M"), dogRecord("dup2", "DUP", "M"),
                                 dogRecord("PD", "PD", "F", "DUP", "X-9")})
        ASSERT_TRUE(saveRecordFile(dir.file("k/" + dog.Name + ".dg4"), dog).ok());
    const ProgramRun text = runCli({"pedigree", dir.file("k"), "PD"}, dir);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    // The sire's name is empty, leaving two spaces before the registration, with a note saying the
    // registration is shared; X-9 is noted as not in the kennel.
    EXPECT_NE(text.out.find("Sire:  (DUP) [registration shared by several dogs]\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Dam:  (X-9) [not in the kennel]\n"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Problem (duplicate-registration)"), std::string::npos) << text.out;

    const json out = json::parse(runCli({"pedigree", dir.file("k"), "PD", "--json"}, dir).out);
    // The ambiguous sire has no file; the unknown dam is not marked ambiguous.
    EXPECT_EQ(out["tree"]["sire"]["ambiguous"], true);
    EXPECT_EQ(out["tree"]["sire"]["file"], nullptr);
    EXPECT_FALSE(out["tree"]["dam"].contains("ambiguous"));
    // Neither parent resolves to a dog, so there is no common ancestor and the COI is 0.
    EXPECT_DOUBLE_EQ(out["coi"].get<double>(), 0.0);
    std::vector<std::pair<std::string, json>> problems;
    for (const json &problem : out["problems"])
        problems.emplace_back(problem["kind"].get<std::string>(), problem["files"]);
    // The shared registration lists both holders and then PD, the dog that names it.
    const std::vector<std::pair<std::string, json>> expected{
        {"duplicate-registration", json::array({"dup1.dg4", "dup2.dg4", "PD.dg4"})},
        {"unknown-parent", json::array({"PD.dg4"})},
    };
    EXPECT_EQ(problems, expected) << out["problems"].dump(2);
}

TEST(CliPedigree, ListsOnlyTheProblemsOfItsDogsAndHowCompleteItIs)
{
    TempFolder dir;
    writeRealKennel(dir);
    const ProgramRun run = runCli({"pedigree", dir.file("r"), "PB-3001", "--json"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    EXPECT_DOUBLE_EQ(out["coi"].get<double>(), 0.125);
    EXPECT_DOUBLE_EQ(out["completeness5"].get<double>(), 6.0 / 62.0);
    // Eight empty parent slots: two for each of the four grandparents.
    EXPECT_EQ(out["unknownAncestors"], 8);
    ASSERT_EQ(out["commonAncestors"].size(), 1u);
    // The stud has no record, so it is shown by registration with a null file.
    EXPECT_EQ(out["commonAncestors"][0]["file"], nullptr);
    EXPECT_EQ(out["commonAncestors"][0]["registration"], "STUD-9");
    // The stud dog's two unknown-parent problems are about H-1 and H-2; the typo of P-2 (which only
    // names H-1 as a candidate) is not about this pedigree.
    ASSERT_EQ(out["problems"].size(), 2u) << out["problems"].dump(2);
    EXPECT_EQ(out["problems"][0]["files"], json::array({"HB-1001.dg4"}));
    EXPECT_EQ(out["problems"][1]["files"], json::array({"HB-1002.dg4"}));

    const ProgramRun text = runCli({"pedigree", dir.file("r"), "PB-3001"}, dir);
    // Text gives the COI, the completeness rounded to a whole percent with its five generations,
    // and the unknown ancestors within the generation count.
    EXPECT_NE(text.out.find("COI (10 generations): 12.50%, pedigree 10% complete (5 generations), 8 unknown ancestor(s) "
                            "within 10\n"),
              std::string::npos)
        << text.out;
    // The stud's line has an empty name, its registration, the not-in-kennel note and its share of
    // the COI.
    EXPECT_NE(text.out.find("  (STUD-9) [not in the kennel]: 12.50%\n"), std::string::npos) << text.out;
}

TEST(CliKennel, OneCacheForEverySpellingOfTheFolder)
{
    TempFolder dir;
    writeKennel(dir);
    const std::string cache = dir.file("cache");
    // The folder typed as the user would from inside dir: "k", "./k//", and in full.
    struct InFolder {
        std::filesystem::path previous = std::filesystem::current_path();
        explicit InFolder(const std::string &folder) { std::filesystem::current_path(folder); }
        ~InFolder() { std::filesystem::current_path(previous); }
    } inDir(dir.file("."));
    // The first run scans the folder and writes the cache.
    ASSERT_EQ(runCli({"kennel", "k", "--cache", cache}, dir).exitCode, 0);
    // A look that finds its cache and nothing changed leaves the cache as it is; a spelling keyed
    // to a cache of its own would read every file and write a second one.
    const std::string cachePath = kennelCachePath(cache, dir.file("k"));
    // The cache's inode is recorded; an unchanged inode after each later run is taken as proof
    // that the cache was not written again.
    struct stat before {};
    ASSERT_EQ(::stat(cachePath.c_str(), &before), 0);
    for (const std::string &spelling : {std::string("k"), dir.file("k"), dir.file(".") + "/./k/", std::string("./k//")}) {
        const ProgramRun run = runCli({"kennel", spelling, "--cache", cache, "--json"}, dir);
        ASSERT_EQ(run.exitCode, 0) << spelling << ": " << run.err;
        EXPECT_EQ(dogByFile(json::parse(run.out), "Max.dg4")["General"]["Name"], "Max") << spelling;
        struct stat after {};
        ASSERT_EQ(::stat(cachePath.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << spelling << " wrote the cache again";
    }
    // One scan cache (and the figures beside it) for every spelling.
    std::size_t scanCaches = 0;
    // Only files ending in .cache are counted; one must exist for all four spellings.
    for (const auto &entry : std::filesystem::directory_iterator(cache))
        scanCaches += entry.path().extension() == ".cache";
    EXPECT_EQ(scanCaches, 1u);
}

namespace {

// Every dog's figures in the listing, by file.
std::map<std::string, std::tuple<double, double, uint64_t>> figuresOf(const ProgramRun &run)
{
    // Maps each listed file to its COI, five-generation completeness and unknown-ancestor count.
    std::map<std::string, std::tuple<double, double, uint64_t>> out;
    const json listing = json::parse(run.out);
    for (const json &dog : listing["dogs"])
        out[dog["file"].get<std::string>()] = {dog["coi"].get<double>(), dog["completeness5"].get<double>(),
                                               dog["unknownAncestors"].get<uint64_t>()};
    return out;
}

double coiOf(const ProgramRun &run, const std::string &file)
{
    // at() throws if the file is not in the listing, which fails the test.
    return std::get<0>(figuresOf(run).at(file));
}

} // namespace

TEST(CliKennel, EveryDogsFiguresAreKeptUntilALinkChanges)
{
    TempFolder dir;
    writeRealKennel(dir);
    const std::string cache = dir.file("cache");
    struct Case {
        std::vector<std::string> extra;
        int generations;
    };
    // For the default, 1 and 40 generations, a listing without cache, a first cached run and a
    // second cached run must give the same figures, and a figures file for that generation count
    // must exist.
    for (const Case &c : {Case{{}, 10}, Case{{"--generations", "1"}, 1}, Case{{"--generations", "40"}, 40}}) {
        std::vector<std::string> cold{"kennel", dir.file("r"), "--json"};
        cold.insert(cold.end(), c.extra.begin(), c.extra.end());
        std::vector<std::string> cached = cold;
        cached.insert(cached.end(), {"--cache", cache});
        const ProgramRun coldRun = runCli(cold, dir);
        ASSERT_EQ(coldRun.exitCode, 0) << coldRun.err;
        const ProgramRun first = runCli(cached, dir);
        const ProgramRun again = runCli(cached, dir);
        ASSERT_EQ(again.exitCode, 0) << again.err;
        EXPECT_EQ(figuresOf(first), figuresOf(coldRun)) << c.generations;
        EXPECT_EQ(figuresOf(again), figuresOf(coldRun)) << c.generations;
        EXPECT_TRUE(std::filesystem::exists(kennelFiguresPath(cache, dir.file("r"), c.generations))) << c.generations;
    }

    // Figures kept for these very links are shown without a sum being done again: make every COI
    // in the kept figures one half, as no sum would give.
    KennelScan scan = scanKennel(dir.file("r"));
    const Kennel kennel(std::move(scan.dogs));
    // One DogCoi per dog of the kennel as scanned now, with every COI set to 0.5.
    std::vector<DogCoi> kept(static_cast<std::size_t>(kennel.size()));
    for (DogCoi &figure : kept)
        figure.coi = 0.5;
    const std::string keptPath = kennelFiguresPath(cache, dir.file("r"), 10);
    writeFile(keptPath, kennelFiguresBytes(kennel, 10, kept));
    // Mode 0600 keeps the file writable by its owner only.
    ASSERT_EQ(::chmod(keptPath.c_str(), 0600), 0);
    const std::vector<std::string> listing{"kennel", dir.file("r"), "--json", "--cache", cache};
    // 0.5 can only come from the kept figures, so seeing it proves they were used as they stand.
    EXPECT_DOUBLE_EQ(coiOf(runCli(listing, dir), "PB-3001.dg4"), 0.5);

    // A change that leaves every link as it was (a breed, a dam's name as given) keeps them.
    DogRecord breed = dogRecord("Dam One", "DB-2001", "F");
    // A new breed changes the file but no parent link, so the kept figures still apply.
    breed.Breed = "Saluki";
    ASSERT_TRUE(saveRecordFile(dir.file("r/DB-2001.dg4"), breed).ok());
    EXPECT_DOUBLE_EQ(coiOf(runCli(listing, dir), "PB-3001.dg4"), 0.5);

    // One parent link changed (the pup's sire is now an outside dog): every figure is summed again
    // and is what a listing made without any cache gives.
    ASSERT_TRUE(saveRecordFile(dir.file("r/PB-3001.dg4"), dogRecord("Pup", "PB-3001", "F", "OUT-7", "HB-1002")).ok());
    const ProgramRun changed = runCli(listing, dir);
    ASSERT_EQ(changed.exitCode, 0) << changed.err;
    const ProgramRun changedCold = runCli({"kennel", dir.file("r"), "--json"}, dir);
    EXPECT_EQ(figuresOf(changed), figuresOf(changedCold));
    EXPECT_DOUBLE_EQ(coiOf(changed, "PB-3001.dg4"), 0.0);
    // HB-1001 is back to its true 0 instead of the planted 0.5.
    EXPECT_DOUBLE_EQ(coiOf(changed, "HB-1001.dg4"), 0.0) << "the kept figures were thrown away";
}

TEST(CliKennel, FileNameThatIsNotUtf8KeepsItsBytes)
{
    TempFolder dir;
    std::filesystem::create_directories(dir.file("k"));
    // The name holds the byte E9 alone, which is not valid UTF-8.
    const std::string latin1Name = "Ren\xe9.dg4";
    ASSERT_TRUE(saveRecordFile(dir.file("k/" + latin1Name), dogRecord("Rene", "R-1", "M")).ok());
    ASSERT_TRUE(saveRecordFile(dir.file("k/Plain.dg4"), dogRecord("Plain", "R-2", "F", "R-1")).ok());
    const ProgramRun run = runCli({"kennel", dir.file("k"), "--json"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    ASSERT_EQ(out["dogs"].size(), 2u);
    // Plain.dg4 sorts first, so the Latin-1 file is second.
    const json &rene = out["dogs"][1];
    // file carries the replacement character U+FFFD in place of the bad byte; fileBytes keeps each
    // byte as the code point of the same value.
    EXPECT_EQ(rene["file"], "Ren\xef\xbf\xbd.dg4");
    EXPECT_EQ(rene["fileBytes"], "Ren\xc3\xa9.dg4") << "U+00E9 for the byte E9";
    EXPECT_FALSE(out["dogs"][0].contains("fileBytes"));
    // The pedigree names it the same way.
    const json pedigree = json::parse(runCli({"pedigree", dir.file("k"), "R-1", "--json"}, dir).out);
    EXPECT_EQ(pedigree["dog"]["fileBytes"], "Ren\xc3\xa9.dg4");
    EXPECT_EQ(pedigree["tree"]["fileBytes"], "Ren\xc3\xa9.dg4");

    // And wherever it is an ancestor: a pup of two of its offspring.
    ASSERT_TRUE(saveRecordFile(dir.file("k/Other.dg4"), dogRecord("Other", "R-3", "M", "R-1")).ok());
    ASSERT_TRUE(saveRecordFile(dir.file("k/Pup.dg4"), dogRecord("Pup", "R-4", "F", "R-3", "R-2")).ok());
    const ProgramRun pupRun = runCli({"pedigree", dir.file("k"), "R-4", "--json"}, dir);
    ASSERT_EQ(pupRun.exitCode, 0) << pupRun.err;
    const json pup = json::parse(pupRun.out);
    // Rene sired both the pup's sire and its dam, so both nodes, and the one common ancestor,
    // carry fileBytes.
    EXPECT_EQ(pup["tree"]["sire"]["sire"]["fileBytes"], "Ren\xc3\xa9.dg4") << pup["tree"].dump(2);
    EXPECT_EQ(pup["tree"]["dam"]["sire"]["fileBytes"], "Ren\xc3\xa9.dg4");
    EXPECT_FALSE(pup["tree"]["dam"].contains("fileBytes"));
    ASSERT_EQ(pup["commonAncestors"].size(), 1u);
    EXPECT_EQ(pup["commonAncestors"][0]["fileBytes"], "Ren\xc3\xa9.dg4");
    // R-3 and R-2 are the pup's parents, so the mating finds the same common ancestor.
    const json mating = json::parse(runCli({"mating", dir.file("k"), "R-3", "R-2", "--json"}, dir).out);
    ASSERT_EQ(mating["commonAncestors"].size(), 1u) << mating.dump(2);
    EXPECT_EQ(mating["commonAncestors"][0]["fileBytes"], "Ren\xc3\xa9.dg4");
}

// A kennel bred over many generations with each parent from one to three generations back, so that an
// ancestor stands at many different distances: the COI of every dog from `kennel` and of single dogs
// from `pedigree` and `mating` agree with the recursion on tagged animals written here, cut at
// 13 generations along each line, and the common ancestors' shares add up to the COI.
TEST(CliKennel, DeepKennelCutAlongEachLineAgreesWithTheTaggedRecursion)
{
    TempFolder dir;
    std::filesystem::create_directories(dir.file("d"));
    constexpr int kPerGeneration = 4;
    // 18 generations of 4 dogs each, 72 dogs in all.
    constexpr int kDogs = 18 * kPerGeneration;
    constexpr int kGenerations = 13;
    std::vector<int> sireOf(kDogs, -1), damOf(kDogs, -1);
    unsigned seed = 7;
    // A linear congruential generator with a fixed seed, so the kennel is the same on every run;
    // the shift drops the low 16 bits.
    const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < kDogs; ++i) {
        const int generation = i / kPerGeneration;
        if (generation > 0) {
            // A parent is 1 to 3 generations back, but never before generation 0.
            const auto back = [&] { return std::min(generation, 1 + static_cast<int>(next() % 3)); };
            // Sires take offset 0 or 2 and dams 1 or 3 in their generation, so sires have even
            // indices and are male, dams odd and female; from generation 5 with back = 2 a sire is
            // dog 12 or 14.
            sireOf[i] = (generation - back()) * kPerGeneration + 2 * static_cast<int>(next() % 2);
            damOf[i] = (generation - back()) * kPerGeneration + 2 * static_cast<int>(next() % 2) + 1;
        }
        // reg(-1) is empty, so generation 0 has no parents.
        const auto reg = [](int dog) { return dog < 0 ? std::string() : "R-" + std::to_string(dog); };
        ASSERT_TRUE(saveRecordFile(dir.file("d/dog" + std::to_string(i) + ".dg4"),
                                   dogRecord("Dog " + std::to_string(i), reg(i), i % 2 ? "F" : "M", reg(sireOf[i]), reg(damOf[i])))
                        .ok());
    }
    // f(a at ta, b at tb): for a younger than b, the mean over a's parents one tag lower (0 at tag 0);
    // one animal at two tags is itself, (1 + F) / 2 with F over the smaller tag.
    std::map<std::tuple<int, int, int, int>, double> memo;
    // Tags count the generations still allowed along each line; parents always have lower indices,
    // so a swap makes a the younger dog and the recursion climbs through its parents, memoised on
    // all four values.
    std::function<double(int, int, int, int)> kinship = [&](int a, int ta, int b, int tb) -> double {
        if (a < 0 || b < 0)
            return 0.0;
        if (a == b) {
            const int t = std::min(ta, tb);
            // The same animal reached at two tags: (1 + F) / 2, with its own F taken from the
            // smaller tag, and F 0 at tag 0.
            return 0.5 * (1.0 + (t > 0 ? kinship(sireOf[a], t - 1, damOf[a], t - 1) : 0.0));
        }
        if (a < b) {
            std::swap(a, b);
            std::swap(ta, tb);
        }
        if (ta == 0)
            return 0.0;
        const auto key = std::make_tuple(a, ta, b, tb);
        if (const auto it = memo.find(key); it != memo.end())
            return it->second;
        return memo[key] = 0.5 * (kinship(sireOf[a], ta - 1, b, tb) + kinship(damOf[a], ta - 1, b, tb));
    };
    // A pup's COI is the kinship of its parents, each already one generation along, so each starts
    // at tag 12.
    const auto expected = [&](int sire, int dam) { return kinship(sire, kGenerations - 1, dam, kGenerations - 1); };

    const std::string generations = std::to_string(kGenerations);
    const ProgramRun every = runCli({"kennel", dir.file("d"), "--json", "--generations", generations}, dir);
    ASSERT_EQ(every.exitCode, 0) << every.err;
    const json listing = json::parse(every.out);
    double deepest = 0.0;
    for (int i = 0; i < kDogs; ++i) {
        const double coi = dogByFile(listing, "dog" + std::to_string(i) + ".dg4")["coi"].get<double>();
        // Dogs of generation 0 have no parents, so both sides give 0 for them.
        EXPECT_NEAR(coi, expected(sireOf[i], damOf[i]), 1e-12) << "dog " << i;
        deepest = std::max(deepest, coi);
    }
    // The highest COI must pass 0.25, so a wrong reading of the cut would show.
    EXPECT_GT(deepest, 0.25) << "a kennel inbred enough to tell the readings apart";

    // Every common ancestor's share must be positive and the shares must add up to the COI.
    const auto checkShares = [](const json &out, const std::string &what) {
        double sum = 0.0;
        for (const json &ancestor : out["commonAncestors"]) {
            EXPECT_GT(ancestor["contribution"].get<double>(), 0.0) << what;
            sum += ancestor["contribution"].get<double>();
        }
        EXPECT_NEAR(sum, out["coi"].get<double>(), 1e-12) << what << ": the shares add up to the COI";
    };
    // Dogs 71, 70 and 65, all of late generations.
    for (int i : {kDogs - 1, kDogs - 2, kDogs - 7}) {
        const ProgramRun one = runCli({"pedigree", dir.file("d"), "R-" + std::to_string(i), "--json", "--generations", generations}, dir);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        const json out = json::parse(one.out);
        EXPECT_NEAR(out["coi"].get<double>(), expected(sireOf[i], damOf[i]), 1e-12) << "pedigree of dog " << i;
        checkShares(out, "pedigree of dog " + std::to_string(i));
    }
    // Dog 68 is male and dog 67 female, by the parity of their indices.
    const int sire = kDogs - 4;
    const int dam = kDogs - 5;
    const ProgramRun litter = runCli({"mating", dir.file("d"), "R-" + std::to_string(sire), "R-" + std::to_string(dam), "--json",
                                      "--generations", generations},
                                     dir);
    ASSERT_EQ(litter.exitCode, 0) << litter.err;
    const json out = json::parse(litter.out);
    EXPECT_NEAR(out["coi"].get<double>(), expected(sire, dam), 1e-12) << "mating";
    checkShares(out, "mating");
}

// The JSON of a kennel larger than the blocks it is written in (on two threads) is one document,
// every dog once and in order, written exactly as the whole document would be, whatever its texts
// hold: quotes, control characters and bytes that are not UTF-8 on either side of a block's edge.
TEST(CliKennel, JsonOfABigKennelIsWrittenAsOneDocument)
{
    TempFolder dir;
    // 4200 dogs, past two of the writer's blocks.
    constexpr int kDogs = 4200; // past two blocks of the writer
    const std::string odd[] = {"Quote \" and \\ back", "Tab\there", std::string("Bell\x07", 5), "Caf\xe9",
                               "\xc3\xa5sa"};
    std::filesystem::create_directories(dir.file("k"));
    for (int i = 0; i < kDogs; ++i) {
        char file[32];
        // Five zero-padded digits make byte order of the names match numeric order.
        std::snprintf(file, sizeof file, "k/d%05d.dg4", i);
        // Odd names go to every 97th dog, dogs 2046 to 2050 and every dog from 4094 on; any other
        // dog is named "Dog".
        const std::string name = (i % 97 == 0 || (i >= 2046 && i <= 2050) || i >= 4094) ? odd[i % 5] : "Dog";
        std::string text = "<?xml version=\"1.0\"?>\n<Dog><General><Name>";
        // Only & and < are escaped, which is enough for element text.
        for (const char c : name)
            text += c == '&' ? std::string("&amp;") : c == '<' ? std::string("&lt;") : std::string(1, c);
        text += " " + std::to_string(i) + "</Name><Registration>R-" + std::to_string(i)
            + "</Registration></General></Dog>\n";
        writeFile(dir.file(file), text);
    }
    const ProgramRun run = runCli({"kennel", dir.file("k"), "--json"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    // Every dog must be listed once, in file order.
    ASSERT_EQ(out["dogs"].size(), static_cast<std::size_t>(kDogs));
    for (int i = 0; i < kDogs; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "d%05d.dg4", i);
        ASSERT_EQ(out["dogs"][static_cast<std::size_t>(i)]["file"], file);
    }
    // The output must be byte-identical to nlohmann's dump with an indent of 2 plus a final
    // newline.
    EXPECT_EQ(run.out, out.dump(2) + "\n");
}
