// velmaro-cli kennel, pedigree and mating, run as a user would run them on a folder of records.
#include "record/RecordFile.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

using namespace velmaro;
using namespace velmaro::test;
using nlohmann::json;

namespace {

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
    std::filesystem::create_directories(dir.file("k/litter"));
    const DogRecord dogs[] = {
        dogRecord("Max", "M-1", "M"),
        dogRecord("Molly", "F-1", "F"),
        dogRecord("Brother", "M-2", "M", "M-1", "F-1"),
        dogRecord("Sister", "F-2", "F", "M-1", "F-1"),
    };
    for (const DogRecord &dog : dogs)
        ASSERT_TRUE(saveRecordFile(dir.file("k/" + dog.Name + ".dg4"), dog).ok());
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
    writeFile(dir.file("k/broken.dg4"), "<nope");
    const ProgramRun run = runCli({"kennel", dir.file("k"), "--json"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    EXPECT_EQ(out["folder"], dir.file("k"));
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
    const ProgramRun csv = runCli({"kennel", dir.file("k"), "--csv"}, dir);
    ASSERT_EQ(csv.exitCode, 0) << csv.err;
    const std::string header = "file,outcome,Name,Breed,Color,Gender,DateBorn,Registration,DateOfNorS,DamName,SireName,"
                               "DamRegistration,SireRegistration,ObtainedFrom,FinalDisposition,Date,ToWhom,"
                               "breedingRows,medicalRows\r\n";
    EXPECT_EQ(csv.out.substr(0, header.size()), header);
    EXPECT_NE(csv.out.find("\r\nlitter/Pup.dg4,loaded,\"Pup, \"\"the <best>\"\"\",,,F,,P-1,,,,F-2,M-2,,,,\"Smith, Jo\",1,0\r\n"),
              std::string::npos)
        << csv.out;

    const ProgramRun text = runCli({"kennel", dir.file("k") + "/"}, dir);
    ASSERT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("Sister.dg4\tSister\tF-2\tF\t"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("5 dog(s)\n"), std::string::npos);

    const ProgramRun missing = runCli({"kennel", dir.file("nothing-here"), "--json"}, dir);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("the folder cannot be read"), std::string::npos);
    EXPECT_EQ(runCli({"kennel", dir.file("k"), "--json", "--csv"}, dir).exitCode, 2);
    EXPECT_EQ(runCli({"kennel"}, dir).exitCode, 2);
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
        EXPECT_DOUBLE_EQ(out["coi"].get<double>(), 0.25);
        ASSERT_EQ(out["commonAncestors"].size(), 2u);
        EXPECT_DOUBLE_EQ(out["commonAncestors"][0]["contribution"].get<double>(), 0.125);
        EXPECT_EQ(out["tree"]["sire"]["name"], "Brother");
        EXPECT_EQ(out["tree"]["sire"]["dam"]["file"], "Molly.dg4");
        EXPECT_EQ(out["tree"]["sire"]["dam"]["dam"], nullptr);
        EXPECT_EQ(out["problems"], json::array());
    }
    const ProgramRun one = runCli({"pedigree", dir.file("k"), "P-1", "--json", "--generations", "1"}, dir);
    const json cut = json::parse(one.out);
    EXPECT_EQ(cut["generations"], 1);
    EXPECT_DOUBLE_EQ(cut["coi"].get<double>(), 0.0);
    EXPECT_EQ(cut["tree"]["sire"]["sire"], nullptr);

    const ProgramRun text = runCli({"pedigree", dir.file("k"), "P-1"}, dir);
    EXPECT_NE(text.out.find("COI (10 generations): 25.00%"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("+- Sire: Brother (M-2)"), std::string::npos) << text.out;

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
    EXPECT_NE(html.find("<title>Pedigree of Pup, &quot;the &lt;best&gt;&quot;</title>"), std::string::npos) << html;
    EXPECT_EQ(html.find("<best>"), std::string::npos);
    EXPECT_NE(html.find("COI over 10 generations: <b>25.00%</b>"), std::string::npos);
    EXPECT_NE(html.find("class=\"box common\">Sire: <b>Max</b>"), std::string::npos) << html;
    EXPECT_EQ(runCli({"pedigree", dir.file("k"), "P-1", "--html", dir.file("no/such/folder/p.html")}, dir).exitCode, 1);
}

TEST(CliMating, TestMatingAndWronglySexedChoice)
{
    TempFolder dir;
    writeKennel(dir);
    const ProgramRun run = runCli({"mating", dir.file("k"), "M-2", "Sister.dg4", "--json"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    EXPECT_EQ(out["sire"]["name"], "Brother");
    EXPECT_EQ(out["dam"]["registration"], "F-2");
    EXPECT_DOUBLE_EQ(out["coi"].get<double>(), 0.25);
    EXPECT_EQ(out["commonAncestors"].size(), 2u);
    EXPECT_EQ(out["problems"], json::array());

    // Parent and offspring, chosen the wrong way round.
    const ProgramRun wrong = runCli({"mating", dir.file("k"), "F-1", "M-2", "--json"}, dir);
    ASSERT_EQ(wrong.exitCode, 0) << wrong.err;
    const json w = json::parse(wrong.out);
    EXPECT_DOUBLE_EQ(w["coi"].get<double>(), 0.25);
    ASSERT_EQ(w["problems"].size(), 2u);
    EXPECT_EQ(w["problems"][0]["kind"], "sire-is-female");
    EXPECT_EQ(w["problems"][0]["files"], json::array({"Molly.dg4"}));
    EXPECT_EQ(w["problems"][1]["kind"], "dam-is-male");

    const ProgramRun text = runCli({"mating", dir.file("k"), "M-2", "F-2"}, dir);
    EXPECT_NE(text.out.find("COI of the litter (10 generations): 25.00%"), std::string::npos) << text.out;
    EXPECT_EQ(runCli({"mating", dir.file("k"), "M-2", "XX"}, dir).exitCode, 1);
    EXPECT_EQ(runCli({"mating", dir.file("k"), "M-2"}, dir).exitCode, 2);
}
