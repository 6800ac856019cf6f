// Converting ".dg2" records: the text against golden files, the records it loads as, and refusals.
#include "convert/ConvertV3Record.h"

#include "record/RecordFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace velmaro {
namespace {

namespace fs = std::filesystem;
using test::dataFile;
using test::readFile;
using test::sameBytes;
using test::TempFolder;
using test::writeFile;

// Builds one source line: every field in double quotes, separated by commas, ending with CRLF. For
// example, {"a","b"} gives "a","b" followed by CRLF, and an empty vector gives a single empty
// quoted field.
std::string quoted(const std::vector<std::string> &fields)
{
    std::string line = "\"";
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\",\"" : "") + fields[i];
    return line + "\"\r\n";
}

// The four kinds of line differ in the sixth field: 0 for general, 1 for breeding, 2 for medical
// and 3 for notes.
const std::string kGeneral = quoted({"Rex", "Beagle", "Tri", "M", "2001", "0", "R1", "", "", "Dam", "DR", "Sire",
                                     "SR", "Joe", "Sold", "2005", "Ann"});
const std::string kBreeding = quoted({"b1", "b2", "b3", "b4", "b5", "1", ""});
const std::string kMedical = quoted({"m1", "m2", "m3", "m4", "m5", "2", ""});
const std::string kNotes = quoted({"notes", "", "", "", "", "3", ""});

class ContainerCase : public ::testing::TestWithParam<const char *> {};

// Each case's container elements are where the old record's lines put them, the file loads
// without a single error, and it is byte for byte what the record writer makes of that record.
TEST_P(ContainerCase, MatchesGoldenAndLoadsCleanly)
{
    TempFolder temp;
    const std::string name = GetParam();
    const std::string destination = temp.file(name + ".dg4");
    const ConvertResult result = ConvertV3Record(dataFile("convert/" + name + ".dg2"), destination);
    ASSERT_TRUE(result.ok()) << result.detail;
    const std::string written = readFile(destination);
    EXPECT_TRUE(sameBytes(readFile(dataFile("convert/" + name + ".expected.dg4")), written));

    const RecordLoad load = readRecordFile(destination);
    ASSERT_EQ(load.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(load.errors.empty());
    EXPECT_EQ(load.record.Name, "Bella of Glenmoor");
    EXPECT_EQ(load.record.Notes, "Calm with children. Loves the water.");
    // A source with no style gives the notes defaults: Tahoma, the window-text colour, size 8, no
    // style bits and a white background.
    EXPECT_EQ(load.record.Style, (NotesStyle{"Tahoma", kClWindowText, 8, 0, kClWhite}));
    // The converted file must equal what recordToXml writes for the loaded record, so a later save
    // does not change its bytes.
    EXPECT_TRUE(sameBytes(recordToXml(load.record), written));

    EXPECT_FALSE(fs::exists(destination + ".bak"));
    EXPECT_FALSE(fs::exists(destination + ".tmp"));
}

INSTANTIATE_TEST_SUITE_P(ConvertV3Record, ContainerCase,
                         ::testing::Values("general_notes_only", "breeding_only", "medical_only", "breeding_and_medical"));

TEST(ConvertV3Record, ValuesAreEscapedSoTheFileLoads)
{
    TempFolder temp;
    const std::vector<std::string> values = {"Bonnie & Clyde", "<II>", "a > b", "''Duke''", "it's", "tab\there"};
    // General fields map by position: 0 Name, 1 Breed, 2 Color, 3 Gender, 4 DateBorn, 6
    // Registration and 7 DateOfNorS.
    writeFile(temp.file("r.dg2"),
              quoted({values[0], values[1], values[2], "M", values[3], "0", values[4], values[5]})
                  + quoted({"&", "<", ">", "''", "'", "1", ""}) + quoted({"x & y", "", "", "", "", "3", ""}));
    const ConvertResult result = ConvertV3Record(temp.file("r.dg2"), temp.file("r.dg4"));
    ASSERT_TRUE(result.ok()) << result.detail;
    // & is written as &amp; and each element line ends with CRLF.
    EXPECT_NE(readFile(temp.file("r.dg4")).find("<Name>Bonnie &amp; Clyde</Name>\r\n"), std::string::npos);

    const RecordLoad load = readRecordFile(temp.file("r.dg4"));
    ASSERT_EQ(load.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(load.errors.empty());
    const DogRecord &r = load.record;
    EXPECT_EQ(r.Name, "Bonnie & Clyde");
    EXPECT_EQ(r.Breed, "<II>");
    EXPECT_EQ(r.Color, "a > b");
    // Two single quotes in the source become one double quote, so "''Duke''" loads as "\"Duke\"",
    // while a lone quote as in "it's" stays as it is.
    EXPECT_EQ(r.DateBorn, "\"Duke\"");
    EXPECT_EQ(r.Registration, "it's");
    EXPECT_EQ(r.DateOfNorS, "tab\there");
    ASSERT_EQ(r.Breeding.size(), 1u);
    EXPECT_EQ(r.Breeding[0], (BreedingRow{"&", "<", ">", "\"", "'"}));
    EXPECT_EQ(r.Notes, "x & y");
}

TEST(ConvertV3Record, AWindows1252SourceBecomesUtf8)
{
    TempFolder temp;
    // 0xEB is one Windows-1252 byte; it must come out as the two UTF-8 bytes C3 AB.
    writeFile(temp.file("r.dg2"), quoted({"Zo\xEB", "", "", "F", "", "0", ""}) + kNotes);
    ASSERT_TRUE(ConvertV3Record(temp.file("r.dg2"), temp.file("r.dg4")).ok());
    EXPECT_EQ(readRecordFile(temp.file("r.dg4")).record.Name, "Zo\xC3\xAB");
}

TEST(ConvertV3Record, LinesMissingOrOutOfOrderAreRefused)
{
    struct Case {
        const char *what;
        std::string text;
    };
    // The accepted order is one general line first, then any breeding lines, then any medical
    // lines, then exactly one notes line last. Every case breaks that order, must leave no new
    // file, and must leave an existing destination untouched.
    const Case cases[] = {
        {"empty file", ""},
        {"no general line", kBreeding + kNotes},
        {"notes only", kNotes},
        {"no notes line", kGeneral + kBreeding + kMedical},
        {"general line only", kGeneral},
        {"breeding after medical", kGeneral + kMedical + kBreeding + kNotes},
        {"line after the notes", kGeneral + kNotes + kMedical},
        {"second notes line", kGeneral + kNotes + kNotes},
        {"second general line", kGeneral + kBreeding + kGeneral + kNotes},
        {"general line not first", kBreeding + kGeneral + kNotes},
    };
    for (const Case &c : cases) {
        TempFolder temp;
        writeFile(temp.file("r.dg2"), c.text);
        const ConvertResult fresh = ConvertV3Record(temp.file("r.dg2"), temp.file("new.dg4"));
        EXPECT_EQ(fresh.outcome, ConvertOutcome::BadOrder) << c.what;
        EXPECT_FALSE(fresh.detail.empty()) << c.what;
        EXPECT_FALSE(fs::exists(temp.file("new.dg4"))) << c.what;

        writeFile(temp.file("old.dg4"), "earlier record");
        EXPECT_EQ(ConvertV3Record(temp.file("r.dg2"), temp.file("old.dg4")).outcome, ConvertOutcome::BadOrder);
        EXPECT_EQ(readFile(temp.file("old.dg4")), "earlier record") << c.what;
    }
}

TEST(ConvertV3Record, TheBadLineIsNamed)
{
    TempFolder temp;
    writeFile(temp.file("r.dg2"), kGeneral + kMedical + "\r\n" + kBreeding + kNotes);
    EXPECT_EQ(ConvertV3Record(temp.file("r.dg2"), temp.file("r.dg4")).detail,
              "line 4: a breeding line follows the medical lines");
}

TEST(ConvertV3Record, TheSourceItselfIsNeverTheDestination)
{
    TempFolder temp;
    fs::create_directory(temp.file("sub"));
    const std::string source = temp.file("Rex.dg2");
    const std::string text = kGeneral + kNotes;
    writeFile(source, text);
    fs::create_hard_link(source, temp.file("link.dg4"));
    for (const std::string &destination :
         {source, temp.folder() + "./Rex.dg2", temp.folder() + "sub/../Rex.dg2", temp.file("link.dg4")}) {
        const ConvertResult result = ConvertV3Record(source, destination);
        EXPECT_EQ(result.outcome, ConvertOutcome::SameFile) << destination;
        EXPECT_EQ(readFile(source), text) << destination;
    }
    // Nor may one of the destination's temporary files, which a save removes as left from a crash.
    for (const char *name : {"Rex.dg4.tmp", "Rex.dg4.tmp.k1ll3d"}) {
        writeFile(temp.file(name), text);
        // A source named like the destination's temporary file is refused as well, and no Rex.dg4
        // is created.
        EXPECT_EQ(ConvertV3Record(temp.file(name), temp.file("Rex.dg4")).outcome, ConvertOutcome::SameFile) << name;
        EXPECT_EQ(readFile(temp.file(name)), text) << name;
        EXPECT_FALSE(fs::exists(temp.file("Rex.dg4"))) << name;
    }
}

TEST(ConvertV3Record, AnUnreadableSourceTouchesNothing)
{
    TempFolder temp;
    writeFile(temp.file("old.dg4"), "earlier record");
    EXPECT_EQ(ConvertV3Record(temp.file("missing.dg2"), temp.file("old.dg4")).outcome, ConvertOutcome::SourceUnreadable);
    // A folder given as the source counts as unreadable.
    EXPECT_EQ(ConvertV3Record(temp.folder(), temp.file("old.dg4")).outcome, ConvertOutcome::SourceUnreadable);
    EXPECT_EQ(readFile(temp.file("old.dg4")), "earlier record");
}

TEST(ConvertV3Record, AFailedWriteLeavesAnExistingDestinationAsItWas)
{
    TempFolder temp;
    writeFile(temp.file("r.dg2"), kGeneral + kNotes);

    // A folder where the temporary file belongs stops the write before the rename.
    writeFile(temp.file("old.dg4"), "earlier record");
    // A folder at old.dg4.tmp makes the temporary write fail, so old.dg4 keeps its contents.
    fs::create_directory(temp.file("old.dg4.tmp"));
    const ConvertResult blocked = ConvertV3Record(temp.file("r.dg2"), temp.file("old.dg4"));
    EXPECT_EQ(blocked.outcome, ConvertOutcome::DestinationFailed);
    EXPECT_FALSE(blocked.detail.empty());
    EXPECT_EQ(readFile(temp.file("old.dg4")), "earlier record");

    // A missing parent folder is a destination failure, and the folder is not created.
    EXPECT_EQ(ConvertV3Record(temp.file("r.dg2"), temp.file("no-folder/r.dg4")).outcome,
              ConvertOutcome::DestinationFailed);
    EXPECT_FALSE(fs::exists(temp.file("no-folder")));
}

TEST(ConvertV3Record, AnExistingDestinationIsReplacedWithoutABackup)
{
    TempFolder temp;
    writeFile(temp.file("r.dg2"), kGeneral + kBreeding + kNotes);
    writeFile(temp.file("r.dg4"), "earlier record");
    ASSERT_TRUE(ConvertV3Record(temp.file("r.dg2"), temp.file("r.dg4")).ok());
    EXPECT_EQ(readRecordFile(temp.file("r.dg4")).record.Breeding.size(), 1u);
    // Unlike the command line's write, which keeps a .bak, the converter replaces an existing
    // destination and leaves neither a .bak nor a .tmp behind.
    EXPECT_FALSE(fs::exists(temp.file("r.dg4.bak")));
    EXPECT_FALSE(fs::exists(temp.file("r.dg4.tmp")));
}

} // namespace
} // namespace velmaro
