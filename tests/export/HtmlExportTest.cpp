// The exported page: whole pages against golden files, escaping, the creation date and writing.
#include "export/HtmlExport.h"

#include "platform/BuildInfo.h"
#include "support/FaultInjection.h"
#include "support/SampleRecords.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace velmaro {
namespace {

using test::dataFile;
using test::readFile;
using test::sameBytes;
using test::TempFolder;

// A constant creation date goes in place of the clock, so each built page is the same byte for
// byte on every run and can be compared with the stored golden pages.
constexpr const char *kFixedDate = "December 11, 2024 | 02:05 PM";

// The golden pages name the default website address; a build may be configured with another.
std::string goldenPage(const std::string &name)
{
    std::string page = readFile(dataFile("export/" + name));
    const std::string address = "https://velmaro.example.org/";
    // Only the first occurrence of the address is swapped. If the golden page does not name it,
    // find returns npos and the page is returned as read.
    const auto at = page.find(address);
    if (at != std::string::npos)
        page.replace(at, address.size(), kWebsiteAddress);
    return page;
}


TEST(HtmlExport, EmptyRecordPageMatchesGolden)
{
    // A default-constructed record has every field empty, so this golden page shows how the
    // exporter renders blanks.
    const DogRecord record;
    // The braces fill HtmlExportInput in this order: the record, the heading of the fourth
    // breeding column, an empty string, then the creation date. Every test below uses the same
    // order.
    const std::string page = buildRecordHtml({record, "Owned By", "", kFixedDate});
    EXPECT_TRUE(sameBytes(goldenPage("empty_record.html"), page));
}

TEST(HtmlExport, FullRecordPageMatchesGolden)
{
    const DogRecord record = velmaro::test::exportedPageRecord();
    const std::string page = buildRecordHtml({record, "Litter Number", "", kFixedDate});
    EXPECT_TRUE(sameBytes(goldenPage("full_record.html"), page));
    // The sample record is expected to hold this marker in a field the page leaves out. The page
    // must carry no trace of it.
    EXPECT_EQ(page.find("NOTES-NEVER-EXPORTED"), std::string::npos);
}

TEST(HtmlExport, HeadingOfTheNeuteredOrSpayedDateFollowsTheSex)
{
    struct Case {
        const char *gender;
        const char *heading;
    };
    // The comparison is case-sensitive. Only a capital "M" gets the neutered heading, and anything
    // else, including "m", gets the spayed heading.
    for (const Case &c : {Case{"M", "DATE NEUTERED"}, Case{"F", "DATE SPAYED"}, Case{"m", "DATE SPAYED"}}) {
        DogRecord record;
        record.Gender = c.gender;
        const std::string page = buildRecordHtml({record, "Owned By", "", kFixedDate});
        // The heading is searched together with its DIV wrapper and the CRLF line end, so the same
        // words elsewhere in the page do not count.
        EXPECT_NE(page.find(std::string("<DIV CLASS=\"SUB_SECTION\">") + c.heading + "</DIV>\r\n"), std::string::npos)
            << c.gender;
    }
}

TEST(HtmlExport, ValuesAndTheFourthHeadingAreEscaped)
{
    DogRecord record;
    record.Name = "Rex & Son <II>";
    record.Breed = "<script>alert(\"x\")</script>";
    // The five breeding cells land in columns of widths 15, 30, 15, 20 and 20 percent. The empty
    // third cell checks what a blank cell becomes.
    record.Breeding = {{"a&b", "\"Duke\"", "", "<i>", "'ok'"}};
    record.Medical = {{"", "", "", "", "x > y"}};
    const std::string page = buildRecordHtml({record, "Owned <b>By</b>", "", kFixedDate});

    // The dog's name is escaped in both places it appears: the TITLE element and the body line
    // indented by 32 spaces.
    EXPECT_NE(page.find("<TITLE>Record for: Rex &amp; Son &lt;II&gt;</TITLE>\r\n"), std::string::npos);
    EXPECT_NE(page.find(std::string(32, ' ') + "Rex &amp; Son &lt;II&gt;\r\n"), std::string::npos);
    EXPECT_NE(page.find(std::string(32, ' ') + "&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;\r\n"),
              std::string::npos);
    EXPECT_NE(page.find("<TH WIDTH=\"20%\"><DIV CLASS=\"SUB_SECTION\">Owned &lt;b&gt;By&lt;/b&gt;</DIV></TH>\r\n"),
              std::string::npos);
    // The ampersand, angle brackets and double quote are replaced, but the single quote in 'ok' is
    // left as is. An empty cell becomes &nbsp; rather than an empty TD.
    for (const char *cell : {"<TD WIDTH=\"15%\">a&amp;b</TD>", "<TD WIDTH=\"30%\">&quot;Duke&quot;</TD>",
                             "<TD WIDTH=\"15%\">&nbsp;</TD>", "<TD WIDTH=\"20%\">&lt;i&gt;</TD>",
                             "<TD WIDTH=\"20%\">'ok'</TD>", "<TD WIDTH=\"30%\">x &gt; y</TD>"})
        EXPECT_NE(page.find(cell), std::string::npos) << cell;
    // These negative checks prove that no raw tag from the input survives anywhere in the page,
    // not just in the cells found above.
    EXPECT_EQ(page.find("<II>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
}

TEST(HtmlExport, CreationDateFormat)
{
    struct Case {
        int year, month, day, hour, minute;
        const char *expected;
    };
    // The cases cover midnight (0:07 gives 12:07 AM), noon (12:00 gives 12:00 PM), 11:59 against
    // 23:59, a zero-padded day and a three-digit year padded to four digits.
    const Case cases[] = {
        {2024, 12, 11, 14, 5, "December 11, 2024 | 02:05 PM"},
        {2025, 1, 3, 0, 7, "January 03, 2025 | 12:07 AM"},
        {2025, 6, 30, 12, 0, "June 30, 2025 | 12:00 PM"},
        {2025, 9, 1, 11, 59, "September 01, 2025 | 11:59 AM"},
        {2025, 9, 1, 23, 59, "September 01, 2025 | 11:59 PM"},
        {999, 5, 9, 1, 0, "May 09, 0999 | 01:00 AM"},
    };
    for (const Case &c : cases) {
        std::tm time{};
        // std::tm counts years from 1900 and months from 0. For example, December 2024 becomes
        // tm_year 124 and tm_mon 11. Fields not set stay zero from the value-initialisation.
        time.tm_year = c.year - 1900;
        time.tm_mon = c.month - 1;
        time.tm_mday = c.day;
        time.tm_hour = c.hour;
        time.tm_min = c.minute;
        EXPECT_EQ(formatCreationDate(time, kEnglishMonthNames, kEnglishAmDesignator, kEnglishPmDesignator),
                  c.expected);
    }
}

TEST(HtmlExport, CreationDateTakesTheCallersNamesAndDesignators)
{
    // Month names M1 to M12 show which entry is picked. tm_mon 2 selects months[2], the third
    // name, which is then replaced by a multi-byte UTF-8 name to check it passes through
    // unchanged.
    std::array<std::string, 12> months;
    for (std::size_t i = 0; i < months.size(); ++i)
        months[i] = "M" + std::to_string(i + 1);
    months[2] = "M\xC3\xA4rz";
    std::tm time{};
    time.tm_year = 2024 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 7;
    time.tm_hour = 17;
    time.tm_min = 30;
    // Hour 17 becomes 05 on the 12-hour clock, and the caller's afternoon designator is appended
    // as given.
    EXPECT_EQ(formatCreationDate(time, months, "vorm.", "nachm."), "M\xC3\xA4rz 07, 2024 | 05:30 nachm.");
    time.tm_hour = 9;
    // With empty designators the output still ends in a space, so the separator before the
    // designator is written in every case.
    EXPECT_EQ(formatCreationDate(time, months, "", ""), "M\xC3\xA4rz 07, 2024 | 09:30 ");
}

TEST(HtmlExport, WritesThePageAndReplacesALongerFile)
{
    TempFolder temp;
    const std::string path = temp.file("Bella.html");
    // The existing file holds 200000 bytes, far more than the page. The exact comparison
    // afterwards proves none of the old tail remains.
    test::writeFile(path, std::string(200000, 'x'));
    const DogRecord record = velmaro::test::exportedPageRecord();
    const HtmlExportInput input{record, "Litter Number", "", kFixedDate};
    // exportRecordHtml reports success as 1 and failure as -1, which the following tests rely on.
    ASSERT_EQ(exportRecordHtml(path, input), 1);
    EXPECT_TRUE(sameBytes(buildRecordHtml(input), readFile(path)));
}

TEST(HtmlExport, ATargetThatCannotBeWrittenGivesMinusOne)
{
    TempFolder temp;
    const DogRecord record;
    const HtmlExportInput input{record, "Owned By", "", kFixedDate};
    // A missing parent folder and a folder standing at the target path both come back as -1 rather
    // than an exception.
    EXPECT_EQ(exportRecordHtml(temp.file("no-such-folder/page.html"), input), -1);
    std::filesystem::create_directory(temp.file("folder.html"));
    EXPECT_EQ(exportRecordHtml(temp.file("folder.html"), input), -1);
}

TEST(HtmlExport, AReadOnlyTargetGivesMinusOneAndStaysAsItWas)
{
    // The superuser can write a file whose mode is 0444, so the expected failure would not happen
    // and the test is skipped.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    TempFolder temp;
    const std::string path = temp.file("old.html");
    test::writeFile(path, "old page");
    ::chmod(path.c_str(), 0444);
    const DogRecord record;
    EXPECT_EQ(exportRecordHtml(path, {record, "Owned By", "", kFixedDate}), -1);
    // After the failed export, the old contents are still all there.
    EXPECT_EQ(readFile(path), "old page");
}

TEST(HtmlExport, AnExportOntoAFullDeviceKeepsTheOldPage)
{
    TempFolder temp;
    const std::string path = temp.file("Bella.html");
    test::writeFile(path, "old page");
    const DogRecord record = velmaro::test::exportedPageRecord();
    {
        // The limit is scoped to this block, so reading the old page back afterwards is not
        // constrained by it.
        test::FileSizeLimit limit(1000); // the page is several times larger
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(exportRecordHtml(path, {record, "Owned By", "", kFixedDate}), -1);
    }
    EXPECT_EQ(readFile(path), "old page");
    // The folder holds exactly one entry, the old page. No partly written file is left behind by
    // the failed export.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.folder()), std::filesystem::directory_iterator()), 1);
}

// A link planted at the page's name could point the export at any file of the user's: the page
// takes the link's place and the file it named stays as it was.
TEST(HtmlExport, AnExportOntoALinkReplacesTheLinkNotTheFileItNames)
{
    TempFolder temp;
    test::writeFile(temp.file("real.html"), "old page");
    // The link target is relative, so it names real.html in the same folder.
    std::filesystem::create_symlink("real.html", temp.file("Bella.html"));
    const DogRecord record = velmaro::test::exportedPageRecord();
    const HtmlExportInput input{record, "Owned By", "", kFixedDate};
    ASSERT_EQ(exportRecordHtml(temp.file("Bella.html"), input), 1);
    // After the export, Bella.html is a regular file holding the page instead of the link.
    EXPECT_FALSE(std::filesystem::is_symlink(temp.file("Bella.html")));
    EXPECT_TRUE(sameBytes(buildRecordHtml(input), readFile(temp.file("Bella.html"))));
    EXPECT_EQ(readFile(temp.file("real.html")), "old page");

    // Nor is a device swapped for a file.
    EXPECT_EQ(exportRecordHtml("/dev/null", input), -1);
    struct stat info {};
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

} // namespace
} // namespace velmaro
