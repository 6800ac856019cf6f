// velmaro-cli litter: the pups of a sire and a dam written into the kennel folder, and the
// litter's breeding row added to the dam's record.
#include "cli/Commands.h"

#include "kennel/KennelFilter.h"
#include "kennel/KennelScan.h"
#include "kennel/Litter.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <nlohmann/json.hpp>

using nlohmann::json;
namespace fs = std::filesystem;

namespace velmaro::cli {

namespace {

// Printed on stderr after every argument error, below the line that names the error.
constexpr const char *kLitterUsage =
    "usage: velmaro-cli litter DIR SIRE DAM --born DATE --pup NAME:SEX[:COLOR]... [--cache CACHEDIR]\n"
    "  SIRE and DAM are record files, registrations or names of dogs of DIR. DATE is MM/DD/YYYY\n"
    "  (or YYYY-MM-DD, DD.MM.YYYY); give --pup once per pup, SEX M or F. Each pup's record is\n"
    "  written as NAME.dg4 into DIR, never over a file, and the dam's record gets the breeding row.\n";

// Printed after any refusal that comes before writeLitter, so the user knows no pup file and no
// dam record was touched.
constexpr const char *kNothingWritten = "velmaro-cli litter: nothing was written\n";

// The parsed command line: words holds the positional folder, sire and dam in the order typed;
// born is optional so that a second --born can be told from the first; pups keep the order of
// their --pup options; cache stays empty when --cache is not given.
struct LitterArguments {
    std::vector<std::string> words;
    std::optional<std::string> born;
    std::vector<LitterPup> pups;
    std::string cache;
};

// Stops at the first problem with error set and returns false, leaving out partly filled. An
// option always consumes the next argument as its value, so "--pup --born" makes "--born" the pup
// text. A lone "-" counts as a word, not an option. A repeated --cache keeps the last value.
bool parseLitterArguments(const Arguments &args, LitterArguments &out, std::string &error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--born" || arg == "--pup" || arg == "--cache") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            const std::string &value = args[++i];
            if (arg == "--cache") {
                out.cache = value;
            } else if (arg == "--born") {
                if (out.born) {
                    error = "--born is given more than once";
                    return false;
                }
                out.born = value;
            } else {
                // NAME:SEX or NAME:SEX:COLOR; the colour may hold colons of its own.
                const std::size_t one = value.find(':');
                if (one == std::string::npos) {
                    error = "--pup " + value + ": give it as NAME:SEX or NAME:SEX:COLOR";
                    return false;
                }
                const std::size_t two = value.find(':', one + 1);
                LitterPup pup;
                pup.name = value.substr(0, one);
                // The sex runs up to the second colon and the colour is everything after it.
                // Example: "Rex:M:black:tan" gives one=3, two=5, name "Rex", sex "M", colour
                // "black:tan"; "Rex:M" gives two=npos, sex "M" and no colour.
                pup.sex = value.substr(one + 1, two == std::string::npos ? std::string::npos : two - one - 1);
                if (two != std::string::npos)
                    pup.colour = value.substr(two + 1);
                out.pups.push_back(std::move(pup));
            }
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unexpected argument '" + arg + "'";
            return false;
        } else {
            out.words.push_back(arg);
        }
    }
    // The checks run in this order, so a wrong word count is reported before a missing --born or
    // missing pups.
    if (out.words.size() != 3) {
        error = "give the folder, the sire and the dam";
        return false;
    }
    if (!out.born) {
        error = "--born is missing";
        return false;
    }
    if (out.pups.empty()) {
        error = "give each pup with --pup";
        return false;
    }
    return true;
}

// The folder as one spelling, whichever way it was typed, so that the scan cache of one is the
// cache of all.
std::string oneSpelling(const std::string &dir)
{
    // One error code serves both calls. On any error, or an empty result, the folder is kept
    // exactly as typed.
    std::error_code ec;
    std::string path = fs::weakly_canonical(fs::absolute(dir, ec), ec).string();
    if (ec || path.empty())
        path = dir;
    // Trailing slashes are stripped but a lone "/" is kept; "/kennel//" becomes "/kennel".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// A parent's summary for the JSON output, with its file given relative to the folder.
json dogJson(const Kennel &kennel, const std::string &folder, int dog)
{
    const KennelDog &d = kennel.dog(dog);
    return {{"file", relativeFilePath(d.file, folder)}, {"name", d.record.Name}, {"registration", d.record.Registration}};
}

} // namespace

// Steps run in a fixed order: parse, scan, look up both parents, plan, write, report. Every
// refusal before writeLitter returns without writing. Only a failure inside writeLitter can leave
// part of the litter on disk, and the report then says which files were written.
int runLitter(const Arguments &args)
{
    LitterArguments a;
    std::string error;
    if (!parseLitterArguments(args, a, error)) {
        std::cerr << "velmaro-cli litter: " << forTerminal(error) << '\n' << kLitterUsage;
        return kExitUsage;
    }
    const std::string folder = oneSpelling(a.words[0]);
    KennelScanOptions options;
    options.cacheFolder = a.cache;
    KennelScan scan = scanKennel(folder, options);
    if (!scan.folderReadable) {
        // The message names the folder as the user typed it, not its normalised spelling.
        std::cerr << "velmaro-cli litter: " << forTerminal(a.words[0]) << ": the folder cannot be read\n";
        return kExitFailed;
    }
    // The scanned dogs are moved into the kennel, so scan.dogs must not be read after this line.
    const Kennel kennel(std::move(scan.dogs), scan.unreadableFolders);
    const DogLookup sire = findKennelDog(kennel, folder, a.words[1]);
    const DogLookup dam = findKennelDog(kennel, folder, a.words[2]);
    // The sire is checked first, so when both lookups fail only the sire's problem is printed.
    for (const DogLookup *parent : {&sire, &dam})
        if (parent->dog == kNoDog) {
            std::cerr << "velmaro-cli litter: " << (parent == &sire ? "sire " : "dam ") << forTerminal(parent->problem) << '\n'
                      << kNothingWritten;
            return kExitFailed;
        }

    const LitterPlan plan = planLitter(kennel, folder, sire.dog, dam.dog, *a.born, a.pups);
    if (!plan.ok()) {
        // Every refusal of the plan is listed, not just the first one.
        for (const std::string &refusal : plan.refusals)
            std::cerr << "velmaro-cli litter: " << forTerminal(refusal) << '\n';
        std::cerr << kNothingWritten;
        return kExitFailed;
    }
    const LitterResult result = writeLitter(plan);

    json pups = json::array();
    bool allWritten = true;
    for (const LitterPlan::Pup &pup : plan.pups) {
        // A pup counts as written only if its planned path appears in result.written.
        const bool written = std::find(result.written.begin(), result.written.end(), pup.path) != result.written.end();
        allWritten = allWritten && written;
        pups.push_back({{"file", relativeFilePath(pup.path, folder)},
                        {"path", pup.path},
                        {"name", pup.record.Name},
                        {"sex", pup.record.Gender},
                        {"color", pup.record.Color},
                        {"written", written}});
    }
    json out{{"folder", folder},
             {"born", plan.born},
             {"sire", dogJson(kennel, folder, sire.dog)},
             {"dam", dogJson(kennel, folder, dam.dog)},
             {"pups", pups},
             {"damRecord",
              {{"file", relativeFilePath(plan.damFile, folder)}, {"path", plan.damFile}, {"updated", result.damUpdated}}},
             {"complete", result.ok()}};
    // hadRow appears in the output only when it is true.
    if (result.damHadRow)
        out["damRecord"]["hadRow"] = true;
    if (!result.ok())
        out["failure"] = {{"file", relativeFilePath(result.failedFile, folder)}, {"reason", result.failure.detail}};
    // The JSON goes to stdout even when the write failed, so a script can see which pups were
    // written. The replace handler keeps invalid UTF-8 in names from throwing during the dump.
    std::cout << out.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    if (!result.ok()) {
        std::cerr << "velmaro-cli litter: " << forTerminal(litterReport(plan, result)) << '\n';
        // The advice depends on whether the dam's record already carries the litter's row. If it
        // does, a rerun must not add a second row; if it does not, the rerun adds the row.
        if (!allWritten && (result.damUpdated || result.damHadRow))
            std::cerr << "velmaro-cli litter: run it again with the pups not written; the dam's record keeps its one "
                         "row for the litter\n";
        else if (!allWritten)
            std::cerr << "velmaro-cli litter: run it again with the pups not written; that run adds the dam's row, "
                         "counting the pups written now too\n";
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace velmaro::cli
