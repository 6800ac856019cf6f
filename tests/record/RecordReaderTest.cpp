// Forgiving loading of ".dg4" files: outcomes, error lines and reading rules.
#include "record/RecordFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace velmaro;
using velmaro::test::dataFile;
using velmaro::test::TempFolder;
using velmaro::test::writeFile;

namespace {

// Lines end in CR LF and the version is 1. It must be exactly 1 after trimming: the cases below
// refuse 2, a missing version and "1.0".
const std::string kHeader = "<?xml version=\"1.0\" ?>\r\n<VelmaroFile>\r\n<FileFormatVersion>1</FileFormatVersion>\r\n";
const std::string kFooter = "</VelmaroFile>\r\n";

// A complete, valid record body with one part replaced by the caller.
std::string recordWith(const std::string &general, const std::string &rest)
{
    // Parents and Additional are always present and empty, so a case varies only General and what
    // follows them, usually the notes and their style.
    return kHeader + general
        + "<Parents><DamName/><SireName/><DamRegistration/><SireRegistration/></Parents>"
          "<Additional><ObtainedFrom/><FinalDisposition/><Date/><ToWhom/></Additional>"
        + rest + kFooter;
}

const std::string kGeneral = "<General><Name>Rex</Name><Breed/><Color/><Gender>M</Gender><DateBorn/>"
                             "<Registration/><DateOfNorS/></General>";
// kNotes.substr(8) drops the leading eight-character "<Notes/>", so a case can put its own Notes
// element before this style.
const std::string kNotes = "<Notes/><NotesStyle><FontName>Tahoma</FontName><FontColor>-16777208</FontColor>"
                           "<FontSize>8</FontSize><FontStyle>0</FontStyle><BackColor>-16777211</BackColor></NotesStyle>";

// The text goes through a real file in a fresh temporary folder, so readRecordFile reads and
// decodes its bytes as it would any record.
RecordLoad load(const std::string &text)
{
    TempFolder dir;
    writeFile(dir.file("r.dg4"), text);
    return readRecordFile(dir.file("r.dg4"));
}

} // namespace

TEST(RecordReader, FilesThatDoNotLoadGiveTheEmptyRecord)
{
    // Every case here ends in an outcome other than Loaded. Such a load keeps the default record
    // and gives no error lines, since lines are given only for a file that loaded.
    struct Case {
        const char *what;
        std::string bytes;
        LoadOutcome outcome;
    };
    const Case cases[] = {
        {"empty file", "", LoadOutcome::Unreadable},
        {"binary junk", std::string("\x00\x01\xff\xfe garbage <<>>", 18), LoadOutcome::Unreadable},
        {"truncated XML", kHeader + "<General><Name>Rex", LoadOutcome::Unreadable},
        {"declaration only", "<?xml version=\"1.0\" ?>\r\n<!-- nothing -->\r\n", LoadOutcome::NoElement},
        {"version 2", "<VelmaroFile><FileFormatVersion>2</FileFormatVersion></VelmaroFile>", LoadOutcome::IncompatibleVersion},
        {"no version", "<VelmaroFile><General/></VelmaroFile>", LoadOutcome::IncompatibleVersion},
        {"version 1.0", "<VelmaroFile><FileFormatVersion>1.0</FileFormatVersion></VelmaroFile>", LoadOutcome::IncompatibleVersion},
    };
    for (const Case &c : cases) {
        const RecordLoad result = load(c.bytes);
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.record, DogRecord()) << c.what;
        EXPECT_TRUE(result.errors.empty()) << c.what;
    }
}

TEST(RecordReader, MissingFileAndFolderAreTold)
{
    TempFolder dir;
    // A missing path is NoFile, but a folder at the path is Unreadable, as it is not a regular
    // file.
    EXPECT_EQ(readRecordFile(dir.file("none.dg4")).outcome, LoadOutcome::NoFile);
    EXPECT_EQ(readRecordFile(dir.folder()).outcome, LoadOutcome::Unreadable);
}

TEST(RecordReader, EmptyRecordFileLoadsWithoutErrors)
{
    const RecordLoad result = readRecordFile(dataFile("record/empty.dg4"));
    EXPECT_EQ(result.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(result.record, DogRecord());
}

TEST(RecordReader, EveryMissingValueIsNamedInOrder)
{
    // The root's name is not checked and the version is trimmed, so " 1 " loads. Each missing
    // value adds one group:element line in the table's order. The notes values are reported under
    // ExtraNotes, even though their elements are Notes and NotesStyle.
    const RecordLoad result = load("<Other><FileFormatVersion> 1 </FileFormatVersion></Other>");
    ASSERT_EQ(result.outcome, LoadOutcome::Loaded);
    const std::vector<std::string> expected{
        "General:Name", "General:Breed", "General:Color", "General:Gender", "General:DateBorn",
        "General:Registration", "General:DateOfNorS", "Parents:DamName", "Parents:SireName",
        "Parents:DamRegistration", "Parents:SireRegistration", "Additional:ObtainedFrom",
        "Additional:FinalDisposition", "Additional:Date", "Additional:ToWhom", "ExtraNotes:ExtraNotes",
        "ExtraNotes:FontName", "ExtraNotes:FontColor", "ExtraNotes:FontSize", "ExtraNotes:FontStyle",
        "ExtraNotes:BackColor"};
    EXPECT_EQ(result.errors, expected);
    EXPECT_EQ(result.record, DogRecord());
}

TEST(RecordReader, RootOfAnotherNameLoadsCompletely)
{
    const RecordLoad result = load("<Kennel><FileFormatVersion>1</FileFormatVersion>" + kGeneral
        + "<Parents><DamName>Lady</DamName><SireName/><DamRegistration/><SireRegistration/></Parents>"
          "<Additional><ObtainedFrom/><FinalDisposition/><Date/><ToWhom/></Additional>" + kNotes + "</Kennel>");
    EXPECT_EQ(result.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(result.errors.empty());
    EXPECT_EQ(result.record.Name, "Rex");
    EXPECT_EQ(result.record.DamName, "Lady");
}

TEST(RecordReader, MissingParentsGroupGivesItsFourLinesAndLoadsTheRest)
{
    // A missing group adds one line for each of its values, here four, while the groups that are
    // present still load.
    const RecordLoad result = load(kHeader + kGeneral
        + "<Additional><ObtainedFrom>Shelter</ObtainedFrom><FinalDisposition/><Date/><ToWhom/></Additional>" + kNotes
        + kFooter);
    const std::vector<std::string> expected{"Parents:DamName", "Parents:SireName", "Parents:DamRegistration",
                                            "Parents:SireRegistration"};
    EXPECT_EQ(result.errors, expected);
    EXPECT_EQ(result.record.Name, "Rex");
    EXPECT_EQ(result.record.ObtainedFrom, "Shelter");
}

TEST(RecordReader, BadNumbersKeepTheEmptyRecordValue)
{
    // An empty FontName gives no error and becomes Tahoma. "abc", a size past the range of int and
    // an empty BackColor each add a line and keep the default. FontStyle 257 is accepted as 257 &
    // 0xFF = 1.
    const RecordLoad result = load(recordWith(kGeneral,
        "<Notes/><NotesStyle><FontName></FontName><FontColor>abc</FontColor><FontSize>99999999999</FontSize>"
        "<FontStyle>257</FontStyle><BackColor></BackColor></NotesStyle>"));
    const std::vector<std::string> expected{"ExtraNotes:FontColor", "ExtraNotes:FontSize", "ExtraNotes:BackColor"};
    EXPECT_EQ(result.errors, expected);
    EXPECT_EQ(result.record.Style.FontName, "Tahoma"); // an empty name means the window's font
    EXPECT_EQ(result.record.Style.FontColor, kClWindowText);
    EXPECT_EQ(result.record.Style.FontSize, 8);
    EXPECT_EQ(result.record.Style.FontStyle, 1); // only the low eight bits count
    EXPECT_EQ(result.record.Style.BackColor, kClWindow);
}

TEST(RecordReader, GenderMapsToMOrF)
{
    // Lower case is raised, and any other value, even an empty one, becomes "M" without an error
    // line.
    const std::pair<const char *, const char *> cases[] = {
        {"M", "M"}, {"F", "F"}, {"f", "F"}, {"m", "M"}, {"X", "M"}, {"", "M"}};
    for (const auto &[written, loaded] : cases) {
        const std::string general = "<General><Name/><Breed/><Color/><Gender>" + std::string(written)
            + "</Gender><DateBorn/><Registration/><DateOfNorS/></General>";
        const RecordLoad result = load(recordWith(general, kNotes));
        EXPECT_EQ(result.record.Gender, loaded) << "Gender \"" << written << "\"";
        EXPECT_TRUE(result.errors.empty());
    }
}

TEST(RecordReader, RowsFollowTheFirstRowWhateverTheirNames)
{
    // The first child of Breeding is passed over and each later child is a row whatever its name.
    // The values within a row are found by name, since Litter lists them in reverse order.
    const RecordLoad result = load(recordWith(kGeneral,
        "<Breeding><Skipped/><RowData><BredDate>1</BredDate><WithWhom/><BornDate/><OwnedByOrLitterNumber/><Puppies/></RowData>"
        "<Litter><Puppies>4</Puppies><OwnedByOrLitterNumber/><BornDate/><WithWhom/><BredDate>2</BredDate></Litter></Breeding>"
        + kNotes));
    ASSERT_EQ(result.record.Breeding.size(), 2u);
    EXPECT_EQ(result.record.Breeding[0].BredDate, "1");
    EXPECT_EQ(result.record.Breeding[1].BredDate, "2");
    EXPECT_EQ(result.record.Breeding[1].Puppies, "4");
    EXPECT_TRUE(result.errors.empty());
}

TEST(RecordReader, ReadingStopsAtTheFirstBrokenRow)
{
    const std::string row = "<RowData><DA2PLPLUSP>%1</DA2PLPLUSP><Rabies/><Deworming/><GeneticScreening/><Other/></RowData>";
    const auto numbered = [&row](const char *n) {
        std::string r = row;
        return r.replace(r.find("%1"), 2, n);
    };
    // The third row lacks four of its five values. Reading stops there, so the whole fourth row is
    // lost too, and a single Records:Medical line is given rather than one line per value.
    const RecordLoad result = load(recordWith(kGeneral,
        "<Medical>" + numbered("1") + numbered("2") + "<RowData><DA2PLPLUSP>3</DA2PLPLUSP></RowData>" + numbered("4")
        + "</Medical>" + kNotes));
    ASSERT_EQ(result.record.Medical.size(), 2u);
    EXPECT_EQ(result.record.Medical[1].DA2PLPLUSP, "2");
    EXPECT_EQ(result.errors, std::vector<std::string>{"Records:Medical"});
}

TEST(RecordReader, WhiteSpaceIsCondensedButReferencesStay)
{
    // Runs of spaces and tabs become one space and the ends are trimmed, so a Breed of only spaces
    // is empty. Breaks written as character references are kept inside the text.
    const std::string general = "<General><Name>  Rex   the\tFirst  </Name><Breed>   </Breed><Color/><Gender>M</Gender>"
                                "<DateBorn/><Registration/><DateOfNorS/></General>";
    const RecordLoad result = load(recordWith(general,
        "<Notes>One&#x0D;&#x0A;Two</Notes><NotesStyle><FontName>Tahoma</FontName><FontColor>1</FontColor>"
        "<FontSize>8</FontSize><FontStyle>0</FontStyle><BackColor>1</BackColor></NotesStyle>"));
    EXPECT_EQ(result.record.Name, "Rex the First");
    EXPECT_EQ(result.record.Breed, "");
    EXPECT_EQ(result.record.Notes, "One\r\nTwo");

    // Notes that hold nothing but spaces and a break written as references still end up empty.
    const RecordLoad blank = load(recordWith(kGeneral, "<Notes>  &#x0D;&#x0A;  </Notes>" + kNotes.substr(8)));
    EXPECT_EQ(blank.record.Notes, "");
}

// The limit counts characters, not bytes: 1999 letters and é make 2000 characters, or 2001 bytes,
// so é is kept and "zzz" is cut.
TEST(RecordReader, LongNotesAreCutTo2000Characters)
{
    // 1999 characters, then a two-byte character that is the 2000th, then more.
    const std::string notes = std::string(1999, 'a') + "\u00e9" + "zzz";
    const RecordLoad result = load(recordWith(kGeneral, "<Notes>" + notes + "</Notes>" + kNotes.substr(8)));
    EXPECT_EQ(result.record.Notes, std::string(1999, 'a') + "\u00e9");
}

TEST(RecordReader, NotesLineBreaksBecomeCrLfBeforeTheCut)
{
    // Line breaks as hand-made and foreign files have them; the text read is what the notes box
    // shows and saves: CR LF breaks, at most 2000 characters, never half a break at the end.
    const struct {
        const char *name;
        std::string stored;   // the element's text, as character references
        std::string expected;
    } kCases[] = {
        {"lone LF", "One&#x0A;Two", "One\r\nTwo"},
        {"lone CR", "One&#x0D;Two", "One\r\nTwo"},
        {"CR LF stays", "One&#x0D;&#x0A;Two", "One\r\nTwo"},
        {"LF CR is two breaks", "One&#x0A;&#x0D;Two", "One\r\n\r\nTwo"},
        {"LF lines cut after the breaks count twice", [] {
             std::string s;
             for (int i = 0; i < 200; ++i)
                 s += "abcdefghij&#x0A;";
             return s;
         }(), [] {
             std::string s;
             for (int i = 0; i < 166; ++i)
                 s += "abcdefghij\r\n";
             return s + "abcdefgh";
         }()},
        {"a cut through CR LF drops the CR", std::string(1999, 'a') + "&#x0D;&#x0A;b", std::string(1999, 'a')},
        {"a cut through a lone LF drops the CR", std::string(1999, 'a') + "&#x0A;b", std::string(1999, 'a')},
    };
    for (const auto &c : kCases) {
        const RecordLoad result = load(recordWith(kGeneral, "<Notes>" + c.stored + "</Notes>" + kNotes.substr(8)));
        EXPECT_EQ(result.record.Notes, c.expected) << c.name;
        EXPECT_LE(result.record.Notes.size(), kMaxNotesLength) << c.name;
    }
}

TEST(RecordReader, Windows1252FilesReadAsSuch)
{
    const RecordLoad result = readRecordFile(dataFile("record/windows1252.dg4"));
    ASSERT_EQ(result.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(result.record.Name, "Zo\u00eb");
    EXPECT_EQ(result.record.DamName, "M\u00fcller \u20ac");
}

TEST(RecordReader, HostileInputNeitherCrashesNorHangs)
{
    // Deep nesting, a 5,000,000-character name and empty references must only return. The name has
    // no length limit like the notes, so it loads whole even though the other values of the group
    // are missing.
    const std::string deep(20000, '<');
    std::string nested;
    for (int i = 0; i < 5000; ++i)
        nested += "<a>";
    const std::string huge = recordWith("<General><Name>" + std::string(5'000'000, 'x') + "</Name></General>", kNotes);
    for (const std::string &bytes : {deep, nested, huge, std::string("<VelmaroFile><FileFormatVersion>1</FileFormatVersion><General><Name>&#x;&#;&;</Name>")}) {
        const RecordLoad result = load(bytes);
        (void)result;
    }
    EXPECT_EQ(load(huge).record.Name.size(), 5'000'000u);
}

TEST(RecordReader, ErrorMessageListsTheLines)
{
    // A header, a blank line, one line for each error, then a closing sentence after a second
    // blank line. Every line ends in CR LF.
    EXPECT_EQ(loadErrorsMessage({"General:Name", "Records:Breeding"}),
              "The following error(s) has occurred most likely because\r\n"
              "the dog record file could have invalid data in that part\r\n"
              "or is partially missing some of the data structure:\r\n\r\n"
              "General:Name\r\nRecords:Breeding\r\n"
              "\r\nThe above data could not be loaded, while all other data has been.");
}
