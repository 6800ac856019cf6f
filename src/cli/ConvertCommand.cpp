// velmaro-cli convert: old ".dg2" records into ".dg4" records, one file or a whole folder at once.
// An existing ".dg4" is never replaced unless asked for, since it may hold later edits.
#include "cli/Commands.h"

#include "convert/ConvertV3Record.h"
#include "platform/FileSystem.h"

#include <filesystem>
#include <iostream>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace velmaro::cli {

namespace {

constexpr const char *kConvertUsage =
    "usage: velmaro-cli convert [--force] SOURCE.dg2 [DEST.dg4]\n"
    "       velmaro-cli convert [--force] --out-dir DIR FILE.dg2...\n";

// Every word that is not an option goes into paths, in order; without outDir, a second path is the
// destination.
struct ConvertOptions {
    bool force = false;
    std::string outDir;
    std::vector<std::string> paths;
};

int usageError(const std::string &message)
{
    std::cerr << "velmaro-cli convert: " << message << '\n' << kConvertUsage;
    return kExitUsage;
}

// symlink_status counts a dangling link at the destination as taken; with the error code, a path
// that cannot be looked at reads as nothing there instead of throwing.
bool somethingAt(const std::string &path)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(fs::u8path(path), ec));
}

std::string failureReason(const std::string &source, const ConvertResult &result)
{
    // The converter's own detail is replaced only when it could not read the source and nothing is
    // at that path.
    if (result.outcome == ConvertOutcome::SourceUnreadable && !fileExists(source))
        return "there is no file at this path";
    return result.detail;
}

} // namespace

int runConvert(const Arguments &args)
{
    ConvertOptions options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Empty words and a lone "-" are paths, and so is every word after "--".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.paths.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--out-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return usageError("--out-dir needs a folder");
            options.outDir = args[++i];
        } else if (arg.rfind("--out-dir=", 0) == 0 && arg.size() > 10) {
            options.outDir = arg.substr(10);
        } else {
            return usageError("unknown option '" + arg + "'");
        }
    }
    if (options.paths.empty())
        return usageError("no source file given");
    // Without --out-dir, at most two paths are taken: the source and its destination.
    if (options.outDir.empty() && options.paths.size() > 2)
        return usageError("more than one source needs --out-dir");

    // Each source with the destination it goes to.
    std::vector<std::pair<std::string, std::string>> jobs;
    if (options.outDir.empty()) {
        const std::string &source = options.paths[0];
        // A lone source goes beside itself, its extension changed to ".dg4".
        jobs.emplace_back(source, options.paths.size() == 2 ? options.paths[1] : changeFileExtension(source, ".dg4"));
    } else {
        if (!folderExists(options.outDir)) {
            std::cerr << "velmaro-cli convert: " << options.outDir << ": there is no such folder\n";
            return kExitFailed;
        }
        std::string folder = options.outDir;
        // A trailing separator is added when missing, so "out" and "out/" give the same
        // destinations.
        if (folder.back() != kPathSeparator)
            folder += kPathSeparator;
        for (const std::string &source : options.paths)
            jobs.emplace_back(source, folder + changeFileExtension(fileNamePart(source), ".dg4"));
    }

    std::size_t converted = 0;
    std::vector<std::pair<std::string, std::string>> failures;
    std::set<std::string> written;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const auto &[source, destination] = jobs[i];
        // Flushed so the job's prefix shows before a slow conversion, with its result on the same
        // line.
        std::cout << '[' << i + 1 << '/' << jobs.size() << "] " << source << " -> " << destination << ": "
                  << std::flush;
        std::string reason;
        // A destination written earlier in this run is refused even with --force, so one source
        // cannot overwrite another's result.
        if (written.count(destination)) {
            reason = "an earlier file of this run was converted to the same destination";
        } else if (!options.force && somethingAt(destination) && !sameFile(source, destination)) {
            // The source as its own destination is refused below whatever the options; --force
            // would not help there, so it is not suggested.
            reason = "the destination " + destination + " already exists (use --force to replace it)";
        } else {
            const ConvertResult result = ConvertV3Record(source, destination);
            if (result.ok()) {
                written.insert(destination);
                ++converted;
                std::cout << "converted\n";
                continue;
            }
            reason = failureReason(source, result);
        }
        std::cout << "failed\n";
        failures.emplace_back(source, reason);
    }

    // Reasons go to standard error only after every job has run; a single failure makes the exit
    // code 1.
    for (const auto &[source, reason] : failures)
        std::cerr << "velmaro-cli convert: " << source << ": " << reason << '\n';
    std::cout << converted << " converted, " << failures.size() << " failed\n";
    return failures.empty() ? kExitOk : kExitFailed;
}

} // namespace velmaro::cli
