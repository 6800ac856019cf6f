// velmaro-cli convert, run as a user would run it on one old record or a folder of them.
#include "record/RecordFile.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace velmaro;
using namespace velmaro::test;
namespace fs = std::filesystem;

namespace {

// Three CRLF-ended lines: a line of quoted fields whose first field is the name Rex, one breeding
// row, and a last line whose first field, "Good dog", the first test expects back as the record's
// notes.
const std::string kGoodRecord =
    "\"Rex\",\"Beagle\",\"Tri\",\"M\",\"2001\",\"0\",\"R1\",\"\",\"\",\"Dam\",\"DR\",\"Sire\",\"SR\",\"Joe\",\"Sold\",\"2005\",\"Ann\"\r\n"
    "\"b1\",\"b2\",\"b3\",\"b4\",\"b5\",\"1\",\"\"\r\n"
    "\"Good dog\",\"\",\"\",\"\",\"\",\"3\",\"\"\r\n";
// Only the first two kinds of line, with no notes line, so converting it must fail with the
// complaint that the record does not end with its notes line.
const std::string kNoNotesLine =
    "\"Max\",\"\",\"\",\"M\",\"\",\"0\",\"\"\r\n\"b1\",\"b2\",\"b3\",\"b4\",\"b5\",\"1\",\"\"\r\n";

} // namespace

// With one source and no destination, the .dg4 is written beside the source under the same base
// name; a second path given as destination gets the same bytes.
TEST(CliConvert, OneRecordBesideItsSource)
{
    TempFolder dir;
    fs::create_directory(dir.file("old"));
    writeFile(dir.file("old/Rex.dg2"), kGoodRecord);
    // runCli runs the program with dir as its folder; the stderr text is printed when the exit
    // code is not 0.
    const ProgramRun run = runCli({"convert", dir.file("old/Rex.dg2")}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("1 converted, 0 failed\n"), std::string::npos) << run.out;
    // The converted file must load with no errors and keep both the name from the first line and
    // the notes from the last.
    const RecordLoad load = readRecordFile(dir.file("old/Rex.dg4"));
    ASSERT_EQ(load.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(load.errors.empty());
    EXPECT_EQ(load.record.Name, "Rex");
    EXPECT_EQ(load.record.Notes, "Good dog");

    // Named.dg4 does not exist yet, so this run needs no --force even though old/Rex.dg4 is
    // already there.
    const ProgramRun named = runCli({"convert", dir.file("old/Rex.dg2"), dir.file("Named.dg4")}, dir);
    ASSERT_EQ(named.exitCode, 0) << named.err;
    // Comparing the two files proves a named destination gets exactly what the default destination
    // got.
    EXPECT_EQ(readFile(dir.file("Named.dg4")), readFile(dir.file("old/Rex.dg4")));
}

// One batch run into --out-dir converts the good source, fails the broken one and refuses the one
// whose destination exists; one failure is enough for exit code 1, and the other sources are still
// handled.
TEST(CliConvert, AFolderWithAGoodABrokenAndAnAlreadyConvertedRecord)
{
    TempFolder dir;
    fs::create_directory(dir.file("old"));
    fs::create_directory(dir.file("new"));
    writeFile(dir.file("old/good.dg2"), kGoodRecord);
    writeFile(dir.file("old/broken.dg2"), kNoNotesLine);
    writeFile(dir.file("old/done.dg2"), kGoodRecord);
    // A destination that already holds other content; without --force its bytes must be kept.
    writeFile(dir.file("new/done.dg4"), "edited since");
    const std::vector<std::string> sources = {dir.file("old/good.dg2"), dir.file("old/broken.dg2"),
                                              dir.file("old/done.dg2")};

    // Option first, then the three sources in a known order, so the progress lines can be checked
    // by index.
    std::vector<std::string> args = {"convert", "--out-dir", dir.file("new")};
    args.insert(args.end(), sources.begin(), sources.end());
    const ProgramRun run = runCli(args, dir);
    EXPECT_EQ(run.exitCode, 1);
    // Each source gets a progress line "[i/n] source -> destination: outcome", counted from 1.
    EXPECT_NE(run.out.find("[1/3] " + sources[0] + " -> " + dir.file("new/good.dg4") + ": converted\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("[2/3] " + sources[1] + " -> " + dir.file("new/broken.dg4") + ": failed\n"),
              std::string::npos)
        << run.out;
    // The destination that already existed counts as a failure, hence 2 failed beside the 1
    // converted.
    EXPECT_NE(run.out.find("1 converted, 2 failed\n"), std::string::npos) << run.out;
    // Reasons go to stderr, prefixed with the source path; the existing-destination reason also
    // names the destination and points to --force.
    EXPECT_NE(run.err.find(sources[1] + ": the record does not end with its notes line"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(sources[2] + ": the destination " + dir.file("new/done.dg4")
                           + " already exists (use --force to replace it)"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(readRecordFile(dir.file("new/good.dg4")).outcome, LoadOutcome::Loaded);
    // The failed source leaves no destination file behind.
    EXPECT_FALSE(fs::exists(dir.file("new/broken.dg4")));
    EXPECT_EQ(readFile(dir.file("new/done.dg4")), "edited since");

    // --force replaces what is there, and the broken record still fails.
    args.insert(args.begin() + 1, "--force");
    // With --force, done.dg2 replaces the edited file, giving 2 converted; broken.dg2 still fails
    // and keeps the exit code at 1.
    const ProgramRun forced = runCli(args, dir);
    EXPECT_EQ(forced.exitCode, 1);
    EXPECT_NE(forced.out.find("2 converted, 1 failed\n"), std::string::npos) << forced.out;
    // The replaced file now loads as a record converted from kGoodRecord.
    EXPECT_EQ(readRecordFile(dir.file("new/done.dg4")).record.Name, "Rex");
}

// Each case is a single-source run that must fail with exit code 1, the summary "0 converted, 1
// failed" and its own reason on stderr.
TEST(CliConvert, NamedFailures)
{
    TempFolder dir;
    writeFile(dir.file("Rex.dg2"), kGoodRecord);
    // An existing destination that the first case refuses to replace without --force.
    writeFile(dir.file("Rex.dg4"), "earlier");
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    // The third case spells the source a second time through "./", so the check that the
    // destination is the source recognises the same file under another spelling.
    const Case cases[] = {
        {{"convert", dir.file("Rex.dg2")}, "already exists (use --force to replace it)"},
        {{"convert", "--force", dir.file("missing.dg2")}, dir.file("missing.dg2") + ": there is no file at this path"},
        {{"convert", "--force", dir.file("Rex.dg2"), dir.folder() + "./Rex.dg2"}, "the destination is the source file itself"},
        // Without --force the same answer, and no advice to use it: it would be refused as well.
        {{"convert", dir.file("Rex.dg2"), dir.file("Rex.dg2")}, dir.file("Rex.dg2") + ": the destination is the source file itself\n"},
        {{"convert", "--force", dir.file("Rex.dg2"), dir.file("none/Rex.dg4")}, "the destination cannot be written"},
    };
    for (const Case &c : cases) {
        const ProgramRun run = runCli(c.args, dir);
        EXPECT_EQ(run.exitCode, 1) << c.reason;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_NE(run.out.find("0 converted, 1 failed\n"), std::string::npos) << run.out;
    }
    // After every case, including those with --force, the earlier destination and the source are
    // unchanged.
    EXPECT_EQ(readFile(dir.file("Rex.dg4")), "earlier");
    EXPECT_EQ(readFile(dir.file("Rex.dg2")), kGoodRecord);
}

// a/Rex.dg2 and b/Rex.dg2 both map to out/Rex.dg4; even with --force the second is refused instead
// of replacing what the first wrote in the same run.
TEST(CliConvert, TwoSourcesWithOneNameDoNotOverwriteEachOther)
{
    TempFolder dir;
    for (const char *folder : {"a", "b", "out"})
        fs::create_directory(dir.file(folder));
    writeFile(dir.file("a/Rex.dg2"), kGoodRecord);
    writeFile(dir.file("b/Rex.dg2"), kGoodRecord);
    const ProgramRun run =
        runCli({"convert", "--force", "--out-dir", dir.file("out"), dir.file("a/Rex.dg2"), dir.file("b/Rex.dg2")}, dir);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(dir.file("b/Rex.dg2") + ": an earlier file of this run was converted to the same destination"),
              std::string::npos)
        << run.err;
}

// Each case must exit 2 with the usage text: no source, only an option, three paths where at most
// a source and a destination are taken, --out-dir without a value, --out-dir with no source, and
// an unknown option.
TEST(CliConvert, BadUsage)
{
    TempFolder dir;
    const std::vector<std::vector<std::string>> cases = {
        {"convert"},
        {"convert", "--force"},
        {"convert", "a.dg2", "b.dg4", "c.dg4"},
        {"convert", "--out-dir"},
        {"convert", "--out-dir", dir.folder()},
        {"convert", "--quick", "a.dg2"},
    };
    for (const auto &args : cases) {
        const ProgramRun run = runCli(args, dir);
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_NE(run.err.find("usage: velmaro-cli convert"), std::string::npos) << run.err;
    }
    // An --out-dir that names no folder is not a usage error: the run fails with exit code 1 and
    // says so.
    const ProgramRun noFolder = runCli({"convert", "--out-dir", dir.file("none"), "a.dg2"}, dir);
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_NE(noFolder.err.find("there is no such folder"), std::string::npos) << noFolder.err;
}
