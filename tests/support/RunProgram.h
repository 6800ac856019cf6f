// Runs a program for a test and collects its exit code, output and error output.
#pragma once

#include "support/TestFiles.h"

#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace velmaro::test {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string shellQuote(const std::string &word)
{
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs program with the arguments, feeding input on standard input; scratch files go to folder.
inline ProgramRun runProgram(const std::string &program, const std::vector<std::string> &args,
                             const std::string &input, const TempFolder &folder)
{
    writeFile(folder.file("stdin.txt"), input);
    std::string command = shellQuote(program);
    for (const std::string &arg : args)
        command += " " + shellQuote(arg);
    command += " < " + shellQuote(folder.file("stdin.txt")) + " > " + shellQuote(folder.file("stdout.txt")) + " 2> "
        + shellQuote(folder.file("stderr.txt"));
    const int status = std::system(command.c_str());
    ProgramRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readFile(folder.file("stdout.txt"));
    run.err = readFile(folder.file("stderr.txt"));
    return run;
}

inline ProgramRun runCli(const std::vector<std::string> &args, const TempFolder &folder, const std::string &input = {})
{
    return runProgram(VELMARO_CLI_PATH, args, input, folder);
}

} // namespace velmaro::test
