// velmaro-cli show and write, run as a user would run them.
#include "record/RecordFile.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace velmaro;
using namespace velmaro::test;
using nlohmann::json;

// Runs show with --json on the full sample record and checks that values holding markup
// characters, non-ASCII letters and a CRLF come back as plain JSON strings, not as escaped
// entities. Breeding is a JSON array, and the NotesStyle fields are JSON numbers, so BackColor
// stays the stored kClWindow value itself.
TEST(CliShow, JsonOfALoadedRecord)
{
    TempFolder dir;
    const ProgramRun run = runCli({"show", dataFile("record/full.dg4"), "--json"}, dir);
    // ASSERT stops the test before json::parse, which would throw on the output of a failed run;
    // streaming err shows the program's own message.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json out = json::parse(run.out);
    EXPECT_EQ(out["outcome"], "loaded");
    EXPECT_EQ(out["errors"], json::array());
    const json &record = out["record"];
    EXPECT_EQ(record["General"]["Name"], "Rex & Son <II>");
    EXPECT_EQ(record["General"]["Gender"], "F");
    EXPECT_EQ(record["Parents"]["DamName"], "Zo\u00eb");
    EXPECT_EQ(record["Breeding"].size(), 2u);
    EXPECT_EQ(record["Breeding"][0]["OwnedByOrLitterNumber"], "L-7");
    EXPECT_EQ(record["Medical"][0]["Deworming"], "<none>");
    EXPECT_EQ(record["Notes"], "Line one\r\nLine two");
    EXPECT_EQ(record["NotesStyle"]["FontStyle"], 5);
    EXPECT_EQ(record["NotesStyle"]["BackColor"], kClWindow);
}

TEST(CliShow, TextListsTheValuesInThePagesOrderUnderTheirLabels)
{
    TempFolder dir;
    const ProgramRun run = runCli({"show", dataFile("record/full.dg4")}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Text output prints each value raw after its label: the literal "&#x41;", the quotes and the
    // tab stay as they are, and an empty value leaves "Label: " with its trailing space. The date
    // label reads "Date Spayed" because this record's Gender is F.
    const std::string expected = "Outcome: loaded\n"
                                 "Name: Rex & Son <II>\n"
                                 "Breed: Border Collie\n"
                                 "Color: \"Blue\" 'merle'\n"
                                 "Sex: F\n"
                                 "Born: 2019-03-01\n"
                                 "Registration #: &#x41;\n"
                                 "Date Spayed: \n"
                                 "Dam: Zo\u00eb\n"
                                 "Dam Registration #: R-1\n"
                                 "Sire: M\u00fcller\n"
                                 "Sire Registration #: two blanks\n"
                                 "Obtained From: Tab\there\n"
                                 "Final Disposition: 100%\n"
                                 "Date: \n"
                                 "To Whom: Ann\n"
                                 "Breeding rows: 2\n";
    // Only the prefix is compared, because more lines follow "Breeding rows: 2".
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);

    // A male's date is the date neutered.
    writeFile(dir.file("male.dg4"), recordToXml(DogRecord()));
    // A default DogRecord is male. The search text includes the neighbouring newline and "Dam: ",
    // so it checks that "Date Neutered" sits in the same place that "Date Spayed" had, with an
    // empty value.
    EXPECT_NE(runCli({"show", dir.file("male.dg4")}, dir).out.find("\nDate Neutered: \nDam: "), std::string::npos);
}

TEST(CliShow, OutcomesAndExitCodes)
{
    TempFolder dir;
    writeFile(dir.file("v2.dg4"), "<VelmaroFile><FileFormatVersion>2</FileFormatVersion></VelmaroFile>");
    writeFile(dir.file("junk.dg4"), "not xml at all <");
    // A version 1 file with no record elements still counts as loaded and exits 0, but the text
    // output lists each element it lacked as "Not loaded: Section:Element".
    writeFile(dir.file("partial.dg4"), "<VelmaroFile><FileFormatVersion>1</FileFormatVersion></VelmaroFile>");
    struct Case {
        std::string file;
        const char *outcome;
        int exitCode;
    };
    const Case cases[] = {
        {dir.file("none.dg4"), "no-file", 1},
        {dir.file("junk.dg4"), "unreadable", 1},
        {dir.file("v2.dg4"), "incompatible-version", 1},
        {dir.file("partial.dg4"), "loaded", 0},
    };
    for (const Case &c : cases) {
        const ProgramRun run = runCli({"show", c.file, "--json"}, dir);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file;
        const json out = json::parse(run.out);
        EXPECT_EQ(out["outcome"], c.outcome) << c.file;
        // Every case prints a record, failures included; it is the empty record, whose Gender is
        // M.
        EXPECT_EQ(out["record"]["General"]["Gender"], "M") << c.file;
        if (c.exitCode != 0) {
            EXPECT_NE(run.err.find(c.file), std::string::npos) << "the message names the file";
        }
    }
    const ProgramRun partial = runCli({"show", dir.file("partial.dg4")}, dir);
    EXPECT_NE(partial.out.find("Not loaded: General:Name"), std::string::npos);
    // Usage errors exit 2: a missing path, an extra path, or an unknown command. This keeps them
    // apart from file outcomes, which exit 1.
    EXPECT_EQ(runCli({"show"}, dir).exitCode, 2);
    EXPECT_EQ(runCli({"show", "a.dg4", "b.dg4"}, dir).exitCode, 2);
    EXPECT_EQ(runCli({"frobnicate"}, dir).exitCode, 2);
}

TEST(CliWrite, ShowOutputWritesTheSameBytes)
{
    TempFolder dir;
    const ProgramRun shown = runCli({"show", dataFile("record/full.dg4"), "--json"}, dir);
    ASSERT_EQ(shown.exitCode, 0);
    // The third runCli argument is the program's input, so show's JSON is fed straight back into
    // write.
    const ProgramRun written = runCli({"write", dir.file("copy.dg4")}, dir, shown.out);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // White space inside values is condensed on reading, so the one such value differs.
    std::string expected = readFile(dataFile("record/full.dg4"));
    const std::string spaced = "<SireRegistration>  two  blanks  </SireRegistration>";
    // If the spaced element were absent, find would return npos and std::string::replace would
    // throw std::out_of_range, which stops the test.
    expected.replace(expected.find(spaced), spaced.size(), "<SireRegistration>two blanks</SireRegistration>");
    EXPECT_TRUE(sameBytes(expected, readFile(dir.file("copy.dg4"))));
}

TEST(CliWrite, MissingKeysTakeTheEmptyRecordAndSecondWriteKeepsABackup)
{
    TempFolder dir;
    const std::string path = dir.file("new.dg4");
    // "{}" gives exactly the empty record's XML, so every missing key takes its DogRecord default.
    ASSERT_EQ(runCli({"write", path}, dir, "{}").exitCode, 0);
    EXPECT_EQ(readFile(path), recordToXml(DogRecord()));
    ASSERT_EQ(runCli({"write", path}, dir, R"({"General": {"Name": "Rex"}})").exitCode, 0);
    // The second write to the same path leaves the first file's contents in path + ".bak"; the
    // partial input with only General.Name still writes a complete record.
    EXPECT_EQ(readFile(path + ".bak"), recordToXml(DogRecord()));
    EXPECT_EQ(readRecordFile(path).record.Name, "Rex");
}

// Each input must exit 2 and name the offending key path on stderr, written as dotted keys and
// [index] for array items. Unknown keys, wrong JSON types, a Breeding object instead of an array,
// 4294967295 for a colour field, Gender "X" and a top-level array are all refused. No out.dg4 may
// appear afterwards.
TEST(CliWrite, BadInputIsRefusedAndNothingIsWritten)
{
    TempFolder dir;
    const std::pair<const char *, const char *> cases[] = {
        {"{not json", "bad JSON"},
        {R"({"Generl": {}})", "Generl"},
        {R"({"General": {"Nmae": "x"}})", "General.Nmae"},
        {R"({"General": {"Name": 5}})", "General.Name"},
        {R"({"Breeding": [{"Puppies": 3}]})", "Breeding[0].Puppies"},
        {R"({"Breeding": {}})", "Breeding"},
        {R"({"NotesStyle": {"FontSize": "8"}})", "NotesStyle.FontSize"},
        {R"({"NotesStyle": {"FontColor": 4294967295}})", "NotesStyle.FontColor"},
        {R"({"General": {"Gender": "X"}})", "General.Gender"},
        {"[1, 2]", "object"},
    };
    for (const auto &[input, named] : cases) {
        const ProgramRun run = runCli({"write", dir.file("out.dg4")}, dir, input);
        EXPECT_EQ(run.exitCode, 2) << input;
        EXPECT_NE(run.err.find(named), std::string::npos) << input << " -> " << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.dg4"))) << input;
    }
}

// The input is valid here, so the failure is the destination's: the exit code is 1 rather than 2,
// and the message says the file "could not be saved".
TEST(CliWrite, UnwritableDestinationFails)
{
    TempFolder dir;
    const ProgramRun run = runCli({"write", dir.file("missing/out.dg4")}, dir, "{}");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("could not be saved"), std::string::npos);
}
