// Damaged and hostile input through every reader: the inputs that once crashed, hung or broke a
// reader, the inputs known to crash or hang old TinyXML builds, and every fixture, each run
// through the same checks as the fuzz targets.
#include "ReaderChecks.h"
#include "record/RecordFile.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>

namespace fs = std::filesystem;

namespace velmaro {
namespace {

using test::TempFolder;
using Check = std::function<std::string(std::string_view, const std::string &)>;

// The fuzz targets by the names of their folders under tests/data/fuzz-crashes.
const std::map<std::string, Check> &checks()
{
    static const std::map<std::string, Check> all = {
        {"record", fuzz::checkRecordInput},
        {"picklist", fuzz::checkComboListInput},
        {"preferences", fuzz::checkPreferencesInput},
        {"custom_colours", fuzz::checkCustomColoursInput},
        {"locations", fuzz::checkLocationsInput},
        {"style", fuzz::checkStyleInput},
        {"convert", fuzz::checkConvertInput},
        {"window_layout", fuzz::checkWindowLayoutInput},
    };
    return all;
}

std::vector<fs::path> filesUnder(const fs::path &folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

// A reader that hangs would stop the whole run; the alarm ends it with a failure instead.
class HostileInput : public ::testing::Test {
protected:
    void SetUp() override { ::alarm(120); }
    void TearDown() override { ::alarm(0); }

    static void runCheck(const std::string &target, const fs::path &input)
    {
        SCOPED_TRACE(target + " <- " + input.string());
        TempFolder scratch;
        EXPECT_EQ(checks().at(target)(test::readFile(input.string()), scratch.folder()), "");
    }
};

TEST_F(HostileInput, InputsThatOnceFailedAReaderPassItsChecksNow)
{
    const fs::path crashes = test::dataFile("fuzz-crashes");
    std::size_t count = 0;
    for (const auto &[target, check] : checks())
        for (const fs::path &input : filesUnder(crashes / target)) {
            runCheck(target, input);
            ++count;
        }
    EXPECT_GT(count, 0u) << "no inputs found under " << crashes;
}

// Debian patches its TinyXML 2.6 for these; an unpatched copy hangs or aborts on them. The first
// group cannot reach TinyXML as they are, since text that is not UTF-8 is read as Windows-1252
// first; every reader of XML gets them all the same.
TEST_F(HostileInput, TinyXmlCrashAndHangInputsAreHarmless)
{
    const std::string inputs[] = {
        // An infinite loop in the position tracking after a truncated UTF-8 character: the
        // parse ends at the incomplete character while positions are counted.
        "<a>\xEF",
        "<a>\xEF\xBB",
        "<a><b>\xEF\xBF",
        "<\xEF",
        "<?xml version=\"1.0\" ?><VelmaroFile><FileFormatVersion>1</FileFormatVersion>\xEF\xBB",
        // An assertion after white space that runs to the end of the text.
        "<?xml ",
        "<?xml version=\"1.0\" \t\n",
        std::string("<?xml \0version=\"1.0\"?><a/>", 26),
        std::string("<a> \0</a>", 9),
        std::string("<a \0/>", 6),
        "<!-- ",
        "<a b",
        "<a b=\"",
        "<![CDATA[",
    };
    for (const std::string &input : inputs) {
        SCOPED_TRACE(fuzz::shown(input));
        EXPECT_NE(readRecordText(input).outcome, LoadOutcome::Loaded);
        for (const char *target : {"record", "picklist", "preferences", "locations", "style"}) {
            SCOPED_TRACE(target);
            TempFolder scratch;
            EXPECT_EQ(checks().at(target)(input, scratch.folder()), "");
        }
    }
}

// TinyXML takes a UTF-8 lead byte at its word and steps past the end of a text cut short inside a
// character, reading whatever memory follows; text that is not UTF-8 is read as Windows-1252 first,
// as files always were.
TEST_F(HostileInput, TextThatIsNotUtf8IsReadAsWindows1252)
{
    const RecordLoad load = readRecordText("<R><FileFormatVersion>1</FileFormatVersion><General><Name>Caf\xE9 \xEA"
                                           "</Name></General><Notes>Calm\xEA</Notes></R>");
    ASSERT_EQ(load.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(load.record.Name, "Caf\xC3\xA9 \xC3\xAA");
    EXPECT_EQ(load.record.Notes, "Calm\xC3\xAA");
}

TEST_F(HostileInput, EveryFixturePassesTheChecksOfItsReader)
{
    const std::pair<const char *, const char *> fixtures[] = {
        {"record", "record"},         {"record", "convert"},    {"convert", "convert"},
        {"picklist", "picklists"},    {"preferences", "settings"}, {"custom_colours", "settings"},
        {"style", "export"},          {"window_layout", "settings"},
    };
    for (const auto &[target, folder] : fixtures)
        for (const fs::path &input : filesUnder(test::dataFile(folder)))
            runCheck(target, input);
}

} // namespace
} // namespace velmaro
