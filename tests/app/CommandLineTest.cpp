// The program's command line: what is a record to open, and --help and --version run as a user
// runs them, on the built program without a display.
#include "app/CommandLine.h"
#include "platform/BuildInfo.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>

using namespace velmaro;
using velmaro::test::runProgram;
using velmaro::test::TempFolder;

TEST(CommandLine, WhatTheWindowIsGiven)
{
    using Action = CommandLine::Action;
    struct Case {
        QStringList arguments;
        Action action;
        QStringList records;
    };
    const Case cases[] = {
        {{}, Action::Run, {}},
        {{"Rex.dg4"}, Action::Run, {"Rex.dg4"}},
        {{"--", "-Rex.dg4"}, Action::Run, {"-Rex.dg4"}},
        {{"--", "--help"}, Action::Run, {"--help"}},
        {{"--", "a.dg4", "b.dg4"}, Action::Run, {"a.dg4", "b.dg4"}}, // two records: the window ignores both
        {{"a.dg4", "b.dg4"}, Action::Run, {"a.dg4", "b.dg4"}},
        // An unknown option stays a record's name, as it always was: the window reports it missing.
        {{"-Rex.dg4"}, Action::Run, {"-Rex.dg4"}},
        {{"--frobnicate"}, Action::Run, {"--frobnicate"}},
        {{""}, Action::Run, {""}},
        {{"--help"}, Action::ShowHelp, {}},
        {{"-h"}, Action::ShowHelp, {}},
        {{"--version"}, Action::ShowVersion, {}},
        {{"-v"}, Action::ShowVersion, {}},
        {{"Rex.dg4", "--version"}, Action::ShowVersion, {"Rex.dg4"}},
    };
    for (const Case &c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(line.action, c.action) << what;
        EXPECT_EQ(line.records, c.records) << what;
    }
}

namespace {

// The program run with no display of any kind, as from a plain terminal or a script.
test::ProgramRun runWithoutDisplay(const std::string &program, const std::string &argument, const TempFolder &folder)
{
    return runProgram("/usr/bin/env",
                      {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", program, argument}, {},
                      folder);
}

} // namespace

TEST(CommandLine, HelpAndVersionAnswerWithoutAWindow)
{
    TempFolder folder;
    for (const char *option : {"--help", "-h"}) {
        const test::ProgramRun run = runWithoutDisplay(VELMARO_PROGRAM_PATH, option, folder);
        EXPECT_EQ(run.exitCode, 0) << option << run.err;
        EXPECT_EQ(run.out.rfind("Usage: velmaro [--] [FILE.dg4]\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos);
        EXPECT_EQ(run.err, "");
    }
    for (const char *option : {"--version", "-v"}) {
        const test::ProgramRun run = runWithoutDisplay(VELMARO_PROGRAM_PATH, option, folder);
        EXPECT_EQ(run.exitCode, 0) << option << run.err;
        EXPECT_EQ(run.out, std::string("velmaro ") + kProgramVersion + "\n");
        EXPECT_EQ(run.err, "");
    }
    const test::ProgramRun cli = runWithoutDisplay(VELMARO_CLI_PATH, "--version", folder);
    EXPECT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_EQ(cli.out, std::string("velmaro-cli ") + kProgramVersion + "\n");
}

TEST(CommandLine, WithoutADisplayTheWindowCannotOpen)
{
    // The options above answered before the window system was asked for; a plain start cannot.
    TempFolder folder;
    const test::ProgramRun run = runWithoutDisplay(VELMARO_PROGRAM_PATH, "Rex.dg4", folder);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
}
