// velmaro-cli export: a record's HTML page, made as the window's Export As HTML makes it.
#include "cli/Commands.h"

#include "export/HtmlExport.h"
#include "platform/FileSystem.h"
#include "record/RecordFile.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace velmaro::cli {

namespace {

constexpr const char *kExportUsage = "usage: velmaro-cli export RECORD.dg4 PAGE.html [--style STYLE.xml]\n";

int usageError(const std::string &message)
{
    std::cerr << "velmaro-cli export: " << message << '\n' << kExportUsage;
    return kExitUsage;
}

// Gives the message for a failed load; Loaded has no message, and runExport only asks after a
// failure.
const char *loadFailure(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::Loaded: break;
    case LoadOutcome::NoFile: return "there is no file at this path";
    case LoadOutcome::Unreadable: return "the file cannot be read or is not well-formed XML";
    case LoadOutcome::NoElement: return "the file holds no XML element";
    case LoadOutcome::IncompatibleVersion: return kIncompatibleVersionText;
    }
    return "";
}

// SOURCE_DATE_EPOCH fixes the creation date, so that the same record gives the same page.
bool creationTime(std::time_t &when)
{
    // Unset or empty, the current time is used.
    const char *epoch = std::getenv("SOURCE_DATE_EPOCH");
    if (!epoch || !*epoch) {
        when = std::time(nullptr);
        return true;
    }
    // Only digits are accepted, so "-5", "+5" or " 5" are refused, and strtoll can then fail only
    // by overflowing.
    for (const char *p = epoch; *p; ++p)
        if (*p < '0' || *p > '9')
            return false;
    errno = 0;
    char *end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (errno == ERANGE)
        return false;
    when = static_cast<std::time_t>(seconds);
    return true;
}

} // namespace

int runExport(const Arguments &args)
{
    std::vector<std::string> paths;
    std::string stylePath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "--style") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return usageError("--style needs a style file");
            stylePath = args[++i];
        } else if (arg.rfind("--style=", 0) == 0 && arg.size() > 8) {
            stylePath = arg.substr(8);
        } else if (!arg.empty() && arg[0] == '-' && arg != "-") {
            return usageError("unknown option '" + arg + "'");
        } else {
            paths.push_back(arg);
        }
    }
    // Exactly two paths are needed, the record first and the page second, neither empty.
    if (paths.size() != 2 || paths[0].empty() || paths[1].empty())
        return usageError("a record and a page are needed");
    const std::string &recordPath = paths[0];
    const std::string &pagePath = paths[1];
    // The page is refused when it is the same file as the record or the style, since writing it
    // would replace that file.
    if (sameFile(recordPath, pagePath) || (!stylePath.empty() && sameFile(stylePath, pagePath)))
        return usageError("the page would replace the record or the style file");

    std::time_t when = 0;
    if (!creationTime(when))
        return usageError("SOURCE_DATE_EPOCH is not a whole number of seconds");
    std::tm local{};
    // A number of seconds that fits a long long can still lie beyond the years localtime_r can
    // give, which is reported as out of range.
    if (!localtime_r(&when, &local))
        return usageError("SOURCE_DATE_EPOCH is out of range");

    const RecordLoad load = readRecordFile(recordPath);
    if (load.outcome != LoadOutcome::Loaded) {
        // Only an unreadable file gets the file system's reason added after the message.
        const std::string why = load.outcome == LoadOutcome::Unreadable ? fileReadProblem(recordPath) : std::string();
        std::cerr << "velmaro-cli export: " << recordPath << ": " << loadFailure(load.outcome) << (why.empty() ? "" : ": ")
                  << why << "; no page was written\n";
        return kExitFailed;
    }
    // A record that loaded with bad values is still exported, with a warning counting them.
    if (!load.errors.empty())
        std::cerr << "velmaro-cli export: " << recordPath << ": " << load.errors.size()
                  << " value(s) could not be loaded and are exported empty\n";
    // A missing style file only warns; the page is still written with the built-in look.
    if (!stylePath.empty() && !fileExists(stylePath))
        std::cerr << "velmaro-cli export: " << stylePath << ": there is no style file; the built-in look is used\n";

    const SexRules *rules = sexRulesFor(load.record.Gender);
    // When the record's Gender has no rules, the caption of the "M" rules is used.
    const HtmlExportInput input{load.record, rules ? rules->ownedByColumnCaption : sexRulesFor("M")->ownedByColumnCaption,
                                stylePath,
                                formatCreationDate(local, kEnglishMonthNames, kEnglishAmDesignator, kEnglishPmDesignator)};
    std::string reason;
    // Only a result of 1 counts as written; any other value is reported with the reason, when one
    // is given.
    if (exportRecordHtml(pagePath, input, &reason) != 1) {
        std::cerr << "velmaro-cli export: " << pagePath << ": the page could not be written"
                  << (reason.empty() ? "" : ": ") << reason << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace velmaro::cli
