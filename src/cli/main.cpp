// velmaro-cli: records from the command line, for people who script their kennel records.
#include "cli/Commands.h"
#include "platform/BuildInfo.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <new>

namespace {

// Printed on stdout for help, and on stderr when the command is missing or unknown.
constexpr const char *kUsage =
    "usage: velmaro-cli show FILE.dg4 [--json]\n"
    "       velmaro-cli write OUT.dg4 < record.json\n"
    "       velmaro-cli convert [--force] SOURCE.dg2 [DEST.dg4]\n"
    "       velmaro-cli convert [--force] --out-dir DIR FILE.dg2...\n"
    "       velmaro-cli export RECORD.dg4 PAGE.html [--style STYLE.xml]\n"
    "       velmaro-cli kennel DIR [--json | --csv] [--generations N] [--cache CACHEDIR]\n"
    "       velmaro-cli pedigree DIR DOG [--generations N] [--json] [--html OUT.html] [--cache CACHEDIR]\n"
    "       velmaro-cli mating DIR SIRE DAM [--generations N] [--json] [--cache CACHEDIR]\n"
    "       velmaro-cli litter DIR SIRE DAM --born DATE --pup NAME:SEX[:COLOR]... [--cache CACHEDIR]\n"
    "       velmaro-cli --help | --version\n";

// Dispatches on the exact command word and returns the command's own exit code. The help and
// version words are matched only after the subcommands.
int run(const std::string &command, const velmaro::cli::Arguments &args)
{
    using namespace velmaro::cli;
    if (command == "show")
        return runShow(args);
    if (command == "write")
        return runWrite(args);
    if (command == "convert")
        return runConvert(args);
    if (command == "export")
        return runExport(args);
    if (command == "kennel")
        return runKennel(args);
    if (command == "pedigree")
        return runPedigree(args);
    if (command == "mating")
        return runMating(args);
    if (command == "litter")
        return runLitter(args);
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return kExitOk;
    }
    if (command == "--version" || command == "-v") {
        std::cout << "velmaro-cli " << velmaro::kProgramVersion << "\n";
        return kExitOk;
    }
    std::cerr << "velmaro-cli: unknown command '" << command << "'\n" << kUsage;
    return kExitUsage;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace velmaro::cli;
    // With no command word at all, usage goes to stderr and the exit code is kExitUsage.
    if (argc < 2) {
        std::cerr << kUsage;
        return kExitUsage;
    }
    const std::string command = argv[1];
    // A command that runs out of memory (a huge kennel under a tight limit) ends with a word and a
    // failure, as any other that cannot finish, instead of an abort.
    try {
        // The arguments are built inside the try block, so an allocation failure while copying
        // them is caught as well.
        const Arguments args(argv + 2, argv + argc);
        return run(command, args);
    } catch (const std::bad_alloc &) {
        // Output already written to stdout is flushed before the error message, so it is not lost
        // or mixed into the message.
        std::cout.flush();
        std::cerr << "velmaro-cli " << command << ": out of memory\n";
    } catch (const std::exception &error) {
        std::cout.flush();
        std::cerr << "velmaro-cli " << command << ": " << error.what() << '\n';
    }
    // Reached only after a caught exception; any such exception ends with kExitFailed.
    return kExitFailed;
}
