// velmaro-cli export, run as a user would run it.
#include "platform/BuildInfo.h"
#include "record/RecordFile.h"
#include "support/SampleRecords.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmaro;
using namespace velmaro::test;
namespace fs = std::filesystem;

namespace {

// 14:05 UTC on 11 December 2024.
constexpr const char *kEpoch = "SOURCE_DATE_EPOCH=1733925900";

// The program is started through /usr/bin/env so that TZ=UTC and the given SOURCE_DATE_EPOCH are
// set for that run alone; passing "SOURCE_DATE_EPOCH=" sets it to an empty value.
ProgramRun runExport(const std::vector<std::string> &args, const TempFolder &dir, const char *epoch = kEpoch)
{
    std::vector<std::string> command = {"TZ=UTC", epoch, VELMARO_CLI_PATH, "export"};
    command.insert(command.end(), args.begin(), args.end());
    return runProgram("/usr/bin/env", command, {}, dir);
}

} // namespace

// The page made from the saved sample record must equal the golden HTML file byte for byte once
// two expected differences are patched into the golden text.
TEST(CliExport, SavedRecordGivesTheGoldenPage)
{
    TempFolder dir;
    ASSERT_TRUE(saveRecordFile(dir.file("Bella.dg4"), velmaro::test::exportedPageRecord()).ok());
    const ProgramRun run = runExport({dir.file("Bella.dg4"), dir.file("Bella.html")}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Loading condenses white space, so the one-blank cell comes back empty; the address is the
    // one this build was configured with.
    std::string expected = readFile(dataFile("export/full_record.html"));
    // find must succeed for both patched strings; replace with npos as position would throw
    // std::out_of_range and end the test.
    const std::string blankCell = "<TD WIDTH=\"20%\"> </TD>";
    expected.replace(expected.find(blankCell), blankCell.size(), "<TD WIDTH=\"20%\">&nbsp;</TD>");
    const std::string address = "https://velmaro.example.org/";
    // kWebsiteAddress comes from the build configuration, so the golden file's address is swapped
    // for it.
    expected.replace(expected.find(address), address.size(), kWebsiteAddress);
    EXPECT_TRUE(sameBytes(expected, readFile(dir.file("Bella.html"))));
}

// A record with only a name and one breeding row of five cells, given a style file; the page must
// carry the fixed creation time, the style's BODY rule and the "Owned By" and "DATE NEUTERED"
// sections.
TEST(CliExport, MaleRecordAndStyleFile)
{
    TempFolder dir;
    DogRecord record;
    record.Name = "Rex";
    record.Breeding = {{"1", "2", "3", "4", "5"}};
    ASSERT_TRUE(saveRecordFile(dir.file("Rex.dg4"), record).ok());
    // A style document with FileFormatVersion 1 and a BODY rule in its STYLE block; the page shows
    // that rule as "BODY {COLOR:red;}".
    writeFile(dir.file("style.xml"), "<S><FileFormatVersion>1</FileFormatVersion><STYLE><BODY>COLOR:red;</BODY></STYLE></S>");
    const ProgramRun run = runExport({dir.file("Rex.dg4"), dir.file("Rex.html"), "--style", dir.file("style.xml")}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string page = readFile(dir.file("Rex.html"));
    // The creation time comes from SOURCE_DATE_EPOCH read in UTC and is shown on a 12-hour clock,
    // in a CRLF-ended HTML comment.
    EXPECT_NE(page.find("<!-- Record Creation Date: December 11, 2024 | 02:05 PM -->\r\n"), std::string::npos);
    EXPECT_NE(page.find("\r\n    BODY {COLOR:red;}\r\n"), std::string::npos);
    EXPECT_NE(page.find("<DIV CLASS=\"SUB_SECTION\">Owned By</DIV>"), std::string::npos);
    EXPECT_NE(page.find("<DIV CLASS=\"SUB_SECTION\">DATE NEUTERED</DIV>"), std::string::npos);

    // A style file that is not there leaves the built-in look, with a warning.
    const ProgramRun missing = runExport({dir.file("Rex.dg4"), dir.file("Rex.html"), "--style", dir.file("gone.xml")}, dir);
    // A missing style file is only a warning: exit 0, and the page keeps the built-in BODY rule.
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_NE(missing.err.find("the built-in look is used"), std::string::npos);
    EXPECT_NE(readFile(dir.file("Rex.html")).find("\r\n    BODY {BACKGROUND-COLOR:#FFFFFF;"), std::string::npos);
}

// For each record that cannot be loaded: exit 1, the message "path: reason; no page was written",
// and the page already at the destination left as it was.
TEST(CliExport, ARecordThatDoesNotLoadWritesNoPage)
{
    TempFolder dir;
    // Well-formed XML whose format version is 2, refused with the version message.
    writeFile(dir.file("v2.dg4"), "<VelmaroFile><FileFormatVersion>2</FileFormatVersion></VelmaroFile>");
    writeFile(dir.file("junk.dg4"), "not xml <");
    writeFile(dir.file("page.html"), "earlier page");
    struct Case {
        const char *file;
        const char *reason;
    };
    for (const Case &c : {Case{"none.dg4", "there is no file at this path"},
                          Case{"junk.dg4", "the file cannot be read or is not well-formed XML"},
                          Case{"v2.dg4", "Incompatible dog record format version!"}}) {
        const ProgramRun run = runExport({dir.file(c.file), dir.file("page.html")}, dir);
        EXPECT_EQ(run.exitCode, 1) << c.file;
        EXPECT_NE(run.err.find(dir.file(c.file) + ": " + c.reason + "; no page was written"), std::string::npos)
            << run.err;
        EXPECT_EQ(readFile(dir.file("page.html")), "earlier page");
    }
}

// Also checks that the refused runs touch neither the record nor the destination.
TEST(CliExport, FailuresAndBadUsage)
{
    TempFolder dir;
    ASSERT_TRUE(saveRecordFile(dir.file("Rex.dg4"), DogRecord{}).ok());
    const std::string record = readFile(dir.file("Rex.dg4"));

    // The parent folder of the page does not exist; the message ends with the system's text for
    // that error.
    const ProgramRun unwritable = runExport({dir.file("Rex.dg4"), dir.file("none/Rex.html")}, dir);
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find(dir.file("none/Rex.html") + ": the page could not be written: No such file or directory\n"),
              std::string::npos) << unwritable.err;

    // Each must exit 2: no arguments, a record alone, three paths, --style without a value, an
    // unknown option, and a page path that is the record itself spelt through "./".
    const std::vector<std::vector<std::string>> usage = {
        {},
        {dir.file("Rex.dg4")},
        {dir.file("Rex.dg4"), dir.file("a.html"), dir.file("b.html")},
        {dir.file("Rex.dg4"), dir.file("a.html"), "--style"},
        {dir.file("Rex.dg4"), dir.file("a.html"), "--landscape"},
        {dir.file("Rex.dg4"), dir.folder() + "./Rex.dg4"},
    };
    for (const auto &args : usage)
        EXPECT_EQ(runExport(args, dir).exitCode, 2) << (args.empty() ? "" : args.back());
    // A SOURCE_DATE_EPOCH that is not a number is a usage error as well.
    EXPECT_EQ(runExport({dir.file("Rex.dg4"), dir.file("a.html")}, dir, "SOURCE_DATE_EPOCH=soon").exitCode, 2);
    // None of the refused runs changed the record or created a.html.
    EXPECT_EQ(readFile(dir.file("Rex.dg4")), record);
    EXPECT_FALSE(fs::exists(dir.file("a.html")));

    // Without SOURCE_DATE_EPOCH the page carries the time of the run.
    const ProgramRun now = runExport({dir.file("Rex.dg4"), dir.file("now.html")}, dir, "SOURCE_DATE_EPOCH=");
    EXPECT_EQ(now.exitCode, 0) << now.err;
    // With the epoch empty the clock is used, so the fixed date is not expected in the page.
    EXPECT_EQ(readFile(dir.file("now.html")).find("December 11, 2024 | 02:05 PM"), std::string::npos);
}
