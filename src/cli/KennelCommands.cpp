// velmaro-cli kennel, pedigree and mating: every dog of a folder at once.
#include "cli/Commands.h"
#include "cli/RecordJson.h"

#include "kennel/KennelCsv.h"
#include "kennel/KennelFigures.h"
#include "kennel/KennelFilter.h"
#include "kennel/KennelScan.h"
#include "kennel/Litter.h"
#include "kennel/Pedigree.h"
#include "kennel/PedigreeHtml.h"
#include "platform/AtomicFile.h"
#include "platform/TextEncoding.h"
#include "platform/XmlFile.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <future>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_set>

using nlohmann::json;
namespace fs = std::filesystem;

namespace velmaro::cli {

namespace {

// Usage text printed to standard error, after any parse error, whenever the kennel command's
// arguments are refused.
constexpr const char *kKennelUsage =
    "usage: velmaro-cli kennel DIR [--json | --csv] [--generations N] [--cache CACHEDIR]\n"
    "  Every dog's COI looks back N generations (10 without --generations, at most 40).\n";
// The tree and the COI read one --generations value but take different defaults and caps;
// runPedigree applies them.
constexpr const char *kPedigreeUsage =
    "usage: velmaro-cli pedigree DIR DOG [--generations N] [--json] [--html OUT.html] [--cache CACHEDIR]\n"
    "  The COI looks back N generations (10 without --generations, at most 40); the tree printed,\n"
    "  in --json and in --html shows N generations, 5 without --generations and at most 8.\n";
constexpr const char *kMatingUsage =
    "usage: velmaro-cli mating DIR SIRE DAM [--generations N] [--json] [--cache CACHEDIR]\n"
    "  SIRE and DAM are record files, registrations or names of dogs of DIR.\n";

// The words of a kennel command: the plain words in order, and the options.
struct KennelArguments {
    // Arguments that do not start with '-' (and a lone "-"), in the order given; each command
    // checks how many it got.
    std::vector<std::string> words;
    bool json = false;
    bool csv = false;
    // Empty when --generations was not given, so that each command can pick its own default; a
    // second --generations is refused rather than overriding the first.
    std::optional<int> generations;
    // Output page of the pedigree command; left empty when --html is not given, and then no page
    // is written.
    std::string html;
    // Handed both to the kennel scan and to the cached COI figures; options can appear before,
    // between or after the words.
    std::string cache;
};

// An option that the command does not allow (--csv outside kennel, --html outside pedigree) is not
// matched by its branch and falls through to "unexpected argument". On false, error is set.
// Callers also refuse a wrong word count, and then error stays empty and only the usage is shown.
bool parseArguments(const Arguments &args, bool allowCsv, bool allowHtml, bool allowGenerations,
                    KennelArguments &out, std::string &error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // Takes the following argument as the value, whatever it looks like, so "--cache --json"
        // sets the cache to "--json". At the end of the list it reports the missing value.
        const auto value = [&](std::string &target) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            target = args[++i];
            return true;
        };
        if (arg == "--json") {
            out.json = true;
        } else if (arg == "--csv" && allowCsv) {
            out.csv = true;
        } else if (arg == "--html" && allowHtml) {
            if (!value(out.html))
                return false;
        } else if (arg == "--cache") {
            if (!value(out.cache))
                return false;
        } else if (arg == "--generations" && allowGenerations) {
            std::string text;
            if (!value(text))
                return false;
            // Checked after the value is consumed, so a repeated --generations is refused even
            // when both values are equal.
            if (out.generations) {
                error = "--generations is given more than once";
                return false;
            }
            // Plain digits only: "+3", " 3" and "3 " are mistakes, not 3.
            int32_t n = 0;
            // The digit check rejects signs and blanks, which integer parsing could otherwise
            // accept. parseInt32 rejects numbers too large for 32 bits, and the range check
            // refuses 0 and anything above kMaxGenerations.
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || !parseInt32(text, n)
                || n < 1 || n > kMaxGenerations) {
                error = "--generations must be a whole number from 1 to " + std::to_string(kMaxGenerations);
                return false;
            }
            out.generations = n;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unexpected argument '" + arg + "'";
            return false;
        } else {
            out.words.push_back(arg);
        }
    }
    // Checked only after every argument has been read, so the order of --json and --csv does not
    // matter.
    if (out.json && out.csv) {
        error = "--json and --csv cannot be given together";
        return false;
    }
    return true;
}

// The folder without trailing separators, so that the paths below it read cleanly.
std::string plainFolder(std::string folder)
{
    // Keeps at least one character, so "/" stays the root while "k//" becomes "k".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Takes the folder first, like the callers below; relativeFilePath takes the file first.
std::string relativeTo(const std::string &folder, const std::string &file)
{
    return relativeFilePath(file, folder);
}

// The kennel with the folder spelling that was handed to the scan; relativeTo uses that same
// spelling to shorten each dog's file for output.
struct LoadedKennel {
    std::string folder;
    Kennel kennel;
};

// The folder as one spelling, whichever way it was typed ("k", "/abs/k", "/abs/./k/"), so that the
// scan cache of one is the cache of all.
std::string oneSpelling(const std::string &dir)
{
    std::error_code ec;
    // weakly_canonical resolves the part that exists and normalises the rest. If either step
    // fails, the folder is used as typed, less its trailing slashes.
    fs::path path = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    if (ec || path.empty())
        return plainFolder(dir);
    return plainFolder(path.string());
}

// The kennel of the command, or nullptr when the folder cannot be read.
std::unique_ptr<const LoadedKennel> loadKennel(const std::string &command, const std::string &dir,
                                               const std::string &cache)
{
    // Returned as a pointer to const: once scanned, the kennel is only read by the commands.
    auto loaded = std::make_unique<LoadedKennel>();
    loaded->folder = oneSpelling(dir);
    KennelScanOptions options;
    options.cacheFolder = cache;
    KennelScan scan = scanKennel(loaded->folder, options);
    // Only an unreadable top folder stops the command; unreadable subfolders are passed on to the
    // Kennel.
    if (!scan.folderReadable) {
        std::cerr << "velmaro-cli " << command << ": " << dir << ": the folder cannot be read\n";
        return nullptr;
    }
    loaded->kennel = Kennel(std::move(scan.dogs), scan.unreadableFolders);
    return loaded;
}

// DOG on the command line: a record file (as given, or relative to the folder), else a registration.
int findDog(const LoadedKennel &loaded, const std::string &word)
{
    std::error_code ec;
    // The word is tried first as a path from the working directory, then as a path under the
    // kennel folder.
    for (const fs::path &candidate : {fs::path(word), fs::path(loaded.folder) / word}) {
        // The error code keeps a missing or unreachable path from throwing; such a path is simply
        // skipped.
        if (!fs::is_regular_file(candidate, ec))
            continue;
        const fs::path wanted = fs::weakly_canonical(candidate, ec);
        const std::string name = candidate.filename().string();
        for (int i = 0; i < loaded.kennel.size(); ++i) {
            const std::string &file = loaded.kennel.dog(i).file;
            // The file names are compared first, so that only dogs with the same name have their
            // path canonicalised. A matching file that is unreadable gives kNoDog and is not
            // retried as a registration.
            if (fs::path(file).filename() == name && fs::weakly_canonical(file, ec) == wanted)
                return loaded.kennel.dog(i).readable() ? i : kNoDog;
        }
    }
    // Reached only when neither path names a dog file of the kennel.
    return loaded.kennel.findByRegistration(word);
}

// Why findDog found nothing: several dogs share the registration (each file named), or none has it.
void reportDogNotFound(const char *command, const LoadedKennel &loaded, const std::string &word)
{
    std::string files;
    int count = 0;
    // Registrations are compared through linkKey. A word whose key is empty matches no dog, so it
    // always gets the plain "not found" message.
    const std::string key = linkKey(word);
    for (const KennelDog &dog : loaded.kennel.dogs())
        if (!key.empty() && dog.readable() && linkKey(dog.record.Registration) == key) {
            // Lists each readable dog with that registration, separated by commas, by its path
            // under the folder; the message names them only when there are two or more.
            files += (count++ ? ", " : "") + relativeTo(loaded.folder, dog.file);
        }
    std::cerr << "velmaro-cli " << command << ": " << word << ": ";
    if (count > 1)
        std::cerr << "more than one dog has this registration (" << files << "); name the file instead\n";
    else
        std::cerr << "no readable dog of the kennel has this file or registration\n";
}

// The problem's files are given relative to the kennel folder, as in the other JSON output.
json problemJson(const LoadedKennel &loaded, const KennelProblem &problem)
{
    json files = json::array();
    for (const std::string &file : problem.files)
        files.push_back(relativeTo(loaded.folder, file));
    return {{"kind", problemKindName(problem.kind)}, {"files", files}, {"message", problem.message}};
}

// Declared ahead of its definition in the anonymous namespace further down, which is the same
// namespace, because dogJson and addFile need it here.
std::string latin1Bytes(const std::string &name);

// Output passes through dump, which replaces bad UTF-8. "fileBytes" keeps the file name's exact
// bytes in a form that is always valid UTF-8.
json dogJson(const LoadedKennel &loaded, int dog)
{
    const KennelDog &d = loaded.kennel.dog(dog);
    const std::string file = relativeTo(loaded.folder, d.file);
    json out{{"file", file}, {"name", d.record.Name}, {"registration", d.record.Registration}};
    if (!isValidUtf8(file))
        out["fileBytes"] = latin1Bytes(file);
    return out;
}

// "file" of a dog (null for an animal without a record), and "fileBytes" beside it when the file
// name is not valid UTF-8, as in the kennel listing.
void addFile(const LoadedKennel &loaded, int dog, json &out)
{
    // A pedigree animal with no record of its own has no file and never gets "fileBytes".
    if (dog == kNoDog) {
        out["file"] = nullptr;
        return;
    }
    const std::string file = relativeTo(loaded.folder, loaded.kennel.dog(dog).file);
    if (!isValidUtf8(file))
        out["fileBytes"] = latin1Bytes(file);
    out["file"] = file;
}

// Recursive. A missing parent becomes JSON null, so each level always has both "dam" and "sire"
// keys. The key order written in the source does not matter, because nlohmann's default object
// sorts its keys.
json treeJson(const LoadedKennel &loaded, const PedigreeNode *node)
{
    if (!node)
        return nullptr;
    json out{{"name", node->name},
             {"registration", node->registration},
             {"dam", treeJson(loaded, node->dam.get())},
             {"sire", treeJson(loaded, node->sire.get())}};
    addFile(loaded, node->dog, out);
    if (node->ambiguous)
        out["ambiguous"] = true;
    return out;
}

// One entry per common ancestor, with its share of the COI, in the order the inbreeding figures
// list them.
json ancestorsJson(const LoadedKennel &loaded, const Inbreeding &inbreeding)
{
    json ancestors = json::array();
    for (const CommonAncestor &a : inbreeding.commonAncestors) {
        json entry{{"name", a.name}, {"registration", a.registration}};
        addFile(loaded, a.dog, entry);
        entry["contribution"] = a.contribution;
        ancestors.push_back(entry);
    }
    return ancestors;
}

// The kennel's problems about one of the given dogs or their ancestors within the generations
// (a problem that only names one of them, as the dam of another dog, is not theirs): what a
// breeder should check before trusting the pedigree.
std::vector<const KennelProblem *> problemsAround(const Kennel &kennel, const std::vector<int> &dogs, int generations)
{
    // The files of the given dogs and of their ancestors up to the given number of generations.
    std::unordered_set<std::string> files;
    for (int dog : ancestorsWithin(kennel, dogs, generations))
        files.insert(kennel.dog(dog).file);
    std::vector<const KennelProblem *> found;
    // A problem counts if one of its files is in the set and the problem is about that file. The
    // break adds the problem once, even when several of its files match.
    for (const KennelProblem &problem : kennel.problems())
        for (const std::string &file : problem.files)
            if (files.count(file) && problem.isAbout(file)) {
                found.push_back(&problem);
                break;
            }
    return found;
}

std::string completenessText(double completeness5)
{
    // Rounds the fraction to the nearest whole percent, e.g. 0.806 gives 80.6 + 0.5, truncated to
    // "81%".
    return std::to_string(static_cast<int>(completeness5 * 100.0 + 0.5)) + "%";
}

// "COI (10 generations): 12.50%, pedigree 81% complete (5 generations)"
std::string coiLine(const std::string &what, int generations, const Inbreeding &inbreeding)
{
    // coiPercent formats the COI itself, and the completeness always covers 5 generations,
    // whatever the COI depth.
    return what + " (" + std::to_string(generations) + " generations): " + coiPercent(inbreeding.coi) + ", pedigree "
        + completenessText(inbreeding.completeness5) + " complete (5 generations), "
        + std::to_string(inbreeding.unknownAncestors) + " unknown ancestor(s) within " + std::to_string(generations);
}

// Prints the sire before the dam. The dam is always the last branch, and the sire is the last only
// when there is no dam. Under a last branch the prefix grows by blanks, and under any other by "|
// ", so the vertical line runs down to the dam. For example, the sire's parents are drawn under "|
// " when a dam follows. The root is printed bare, and its parents get an empty prefix.
void printTree(const PedigreeNode *node, const std::string &label, const std::string &prefix, bool last, bool root)
{
    if (!node)
        return;
    if (root)
        std::cout << node->name;
    else
        std::cout << prefix << (last ? "`- " : "+- ") << label << ": " << node->name;
    if (!node->registration.empty())
        std::cout << " (" << node->registration << ")";
    // An ambiguous match takes precedence over "not in the kennel". The note names the
    // registration or the name, whichever the node was linked by.
    if (node->ambiguous)
        std::cout << (node->registration.empty() ? " [name shared by several dogs]"
                                                 : " [registration shared by several dogs]");
    else if (node->dog == kNoDog)
        std::cout << " [not in the kennel]";
    std::cout << '\n';
    const std::string inner = root ? std::string() : prefix + (last ? "   " : "|  ");
    const bool hasDam = node->dam != nullptr;
    printTree(node->sire.get(), "Sire", inner, !hasDam, false);
    printTree(node->dam.get(), "Dam", inner, true, false);
}

void printAncestors(const Inbreeding &inbreeding)
{
    // With no common ancestors, a single "none" line is printed.
    if (inbreeding.commonAncestors.empty()) {
        std::cout << "Common ancestors: none\n";
        return;
    }
    std::cout << "Common ancestors:\n";
    for (const CommonAncestor &a : inbreeding.commonAncestors) {
        std::cout << "  " << a.name;
        if (!a.registration.empty())
            std::cout << " (" << a.registration << ")";
        if (a.dog == kNoDog)
            std::cout << " [not in the kennel]";
        std::cout << ": " << coiPercent(a.contribution) << '\n';
    }
}

void printProblems(const std::vector<const KennelProblem *> &problems)
{
    for (const KennelProblem *problem : problems)
        std::cout << "Problem (" << problemKindName(problem->kind) << "): " << problem->message << '\n';
}

// Indent 2, with ensure_ascii off so non-ASCII text stays as UTF-8. Invalid UTF-8 is replaced
// instead of making dump throw.
std::string dump(const json &out) { return out.dump(2, ' ', false, json::error_handler_t::replace); }

} // namespace

namespace {

// JSON text appended to a string, shaped (and indented) as nlohmann's dump(2) would write it.
class JsonText {
public:
    // Holds only a reference, so the target string must outlive the JsonText.
    explicit JsonText(std::string &out) : m_out(out) {}
    void raw(std::string_view text) { m_out.append(text.data(), text.size()); }
    void string(std::string_view text)
    {
        // Text that is not valid UTF-8 is written with its bad bytes replaced; the check is made
        // only for text with a byte past ASCII, and the text written again only when it fails.
        const std::size_t mark = m_out.size();
        // The validity check runs only when escaped saw a byte of 0x80 or above; plain ASCII is
        // written in one pass.
        if (escaped(text) && !isValidUtf8(text)) {
            // Drops everything written by the first attempt, opening quote included, before the
            // repaired text is escaped again.
            m_out.resize(mark);
            escaped(withValidUtf8(std::string(text)));
        }
    }
    void number(double value)
    {
        char text[32];
        // to_chars without a format writes the shortest text that reads back as the same double,
        // e.g. 0.125 as "0.125". 32 bytes is enough for that form.
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        m_out.append(text, end);
        // A value such as 1.0 comes out as "1" and gets ".0" added. "1e-05" already holds an 'e'
        // and is left as it is.
        if (std::string_view(text, static_cast<std::size_t>(end - text)).find_first_of(".e") == std::string_view::npos)
            m_out += ".0"; // as a JSON number that is a double, never an integer
    }
    void number(uint64_t value)
    {
        char text[24];
        // 24 bytes holds the 20 digits of the largest uint64_t.
        m_out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
    }

private:
    // Appends value in quotes with JSON's escapes; tells whether it has a byte past ASCII.
    bool escaped(std::string_view value)
    {
        // Unescaped characters are not appended one by one: plain marks where the pending run
        // starts, and a run is copied only when an escape or the end interrupts it.
        m_out += '"';
        bool high = false;
        // Runs of characters that need no escape are copied whole.
        std::size_t plain = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const auto byte = static_cast<unsigned char>(value[i]);
            // Bytes from 0x20 up, except the quote and the backslash, need no escape; that
            // includes DEL and every byte of a multibyte sequence.
            if (byte >= 0x20 && byte != '"' && byte != '\\') {
                high = high || byte >= 0x80;
                continue;
            }
            // Copies the run before this byte and starts the next run just after it.
            m_out.append(value.data() + plain, i - plain);
            plain = i + 1;
            switch (value[i]) {
            case '"': m_out += "\\\""; break;
            case '\\': m_out += "\\\\"; break;
            case '\b': m_out += "\\b"; break;
            case '\f': m_out += "\\f"; break;
            case '\n': m_out += "\\n"; break;
            case '\r': m_out += "\\r"; break;
            case '\t': m_out += "\\t"; break;
            default: {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(byte));
                m_out += escape;
            }
            }
        }
        // Copies the run left after the last escape, or the whole value when nothing needed
        // escaping.
        m_out.append(value.data() + plain, value.size() - plain);
        m_out += '"';
        return high;
    }

    std::string &m_out;
};

// The kennel's JSON written as it goes, so that 100,000 dogs never stand in memory as one JSON tree.
class JsonStream : public JsonText {
public:
    JsonStream() : JsonText(m_buffer) {}
    // Writes out whatever the last raw and string calls left, so the closing brackets of
    // writeKennelJson reach standard output when the stream goes out of scope.
    ~JsonStream() { flush(); }
    std::size_t size() const { return m_buffer.size(); }
    void flush()
    {
        // Writes straight to std::cout. Anything written to std::cout directly in between must
        // come after a flush, or the output would be out of order.
        std::cout.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }

private:
    std::string m_buffer;
};

// A file name that is not valid UTF-8, byte for byte as the characters U+0000 to U+00FF (as a
// script reads it back with .encode("latin-1")).
std::string latin1Bytes(const std::string &name)
{
    // Each byte below 0x80 is kept as it is. Each other byte becomes the two-byte UTF-8 form of
    // U+0080 to U+00FF, e.g. 0xE9 gives C3 A9, so the result is always valid UTF-8.
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (byte >> 6));
            out += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return out;
}

// The record's groups and their fields in the order of the keys, as a JSON object keeps them.
using JsonGroups = std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string DogRecord::*>>>>;

JsonGroups jsonGroups()
{
    JsonGroups groups;
    for (const RecordTextGroup &group : recordTextGroups()) {
        std::vector<std::pair<std::string, std::string DogRecord::*>> fields;
        for (const auto &field : group.fields)
            fields.emplace_back(field.first, field.second);
        // Fields are sorted by key within each group, and the groups by name below, so that the
        // streamed text has the key order of a sorted JSON object.
        std::sort(fields.begin(), fields.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        groups.emplace_back(group.name, std::move(fields));
    }
    std::sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return groups;
}

// The dogs from first to end (not included) as they stand in the "dogs" list.
std::string dogsJson(const LoadedKennel &loaded, const JsonGroups &groups, const std::vector<DogCoi> &figures,
                     int first, int end)
{
    std::string text;
    JsonText out(text);
    for (int i = first; i < end; ++i) {
        const KennelDog &dog = loaded.kennel.dog(i);
        const DogCoi &figure = figures[static_cast<std::size_t>(i)];
        // Only the kennel's very first dog goes without a leading comma, so blocks built
        // separately can simply be written one after another.
        out.raw(i == 0 ? "\n    {" : ",\n    {");
        for (const auto &[name, fields] : groups) {
            out.raw("\n      ");
            out.string(name);
            out.raw(": {");
            for (std::size_t f = 0; f < fields.size(); ++f) {
                out.raw(f == 0 ? "\n        " : ",\n        ");
                out.string(fields[f].first);
                out.raw(": ");
                out.string(dog.record.*fields[f].second);
            }
            // An empty group comes out as "{}". Every group is followed by a comma because
            // "breedingRows" always comes next.
            out.raw(fields.empty() ? "}," : "\n      },");
        }
        out.raw("\n      \"breedingRows\": ");
        // The fixed keys that follow are written in alphabetical order: breedingRows, coi,
        // completeness5, file, fileBytes, medicalRows, outcome, unknownAncestors.
        out.number(static_cast<uint64_t>(dog.breedingRows));
        out.raw(",\n      \"coi\": ");
        out.number(figure.coi);
        out.raw(",\n      \"completeness5\": ");
        out.number(figure.completeness5);
        const std::string file = relativeTo(loaded.folder, dog.file);
        out.raw(",\n      \"file\": ");
        out.string(file);
        // "fileBytes" appears only for a name that is not valid UTF-8; "file" itself is then
        // written with the bad bytes replaced.
        if (!isValidUtf8(file)) {
            out.raw(",\n      \"fileBytes\": ");
            out.string(latin1Bytes(file));
        }
        out.raw(",\n      \"medicalRows\": ");
        out.number(static_cast<uint64_t>(dog.medicalRows));
        out.raw(",\n      \"outcome\": ");
        out.string(outcomeName(dog.outcome));
        out.raw(",\n      \"unknownAncestors\": ");
        out.number(figure.unknownAncestors);
        out.raw("\n    }");
    }
    return text;
}

// The dogs are written a block at a time; on a big kennel each block is made beside the next, on
// another thread, and written in order.
constexpr int kJsonBlock = 2048;

void writeKennelJson(const LoadedKennel &loaded, const std::string &folderAsTyped, const std::vector<DogCoi> &figures)
{
    const Kennel &kennel = loaded.kennel;
    const JsonGroups groups = jsonGroups();
    // hardware_concurrency returns 0 when it cannot tell, and that case counts as a single thread.
    const bool twoThreads = std::thread::hardware_concurrency() > 1;
    JsonStream out;
    out.raw("{\n  \"dogs\": [");
    // The opening must be on standard output before the blocks, which are written to std::cout
    // directly, bypassing the stream's buffer.
    out.flush();
    // Each turn covers two blocks: [first, middle) is built here and [middle, end) possibly on
    // another thread. For example, 5000 dogs give the turns 0–2048–4096, then 4096–5000–5000; in
    // the second turn the second range is empty and builds an empty string.
    for (int first = 0; first < kennel.size(); first += 2 * kJsonBlock) {
        const int middle = std::min(first + kJsonBlock, kennel.size());
        const int end = std::min(first + 2 * kJsonBlock, kennel.size());
        std::future<std::string> second;
        if (twoThreads && middle < end) {
            try {
                // The std::cref arguments are not copied. That is sound here because get() is
                // called before this turn of the loop ends, while loaded, groups and figures are
                // still alive.
                second = std::async(std::launch::async, dogsJson, std::cref(loaded), std::cref(groups),
                                    std::cref(figures), middle, end);
            } catch (const std::system_error &) {
                // No thread to be had: this one makes the block too.
            }
        }
        const std::string firstBlock = dogsJson(loaded, groups, figures, first, middle);
        std::cout.write(firstBlock.data(), static_cast<std::streamsize>(firstBlock.size()));
        // get() waits for the other thread, and it rethrows anything dogsJson threw there. Without
        // a future, the second block is built here, after the first has been written.
        const std::string secondBlock = second.valid() ? second.get() : dogsJson(loaded, groups, figures, middle, end);
        std::cout.write(secondBlock.data(), static_cast<std::streamsize>(secondBlock.size()));
    }
    // An empty kennel gives "[]" on one line instead of an opened and closed list.
    out.raw(kennel.size() == 0 ? "],\n  \"folder\": " : "\n  ],\n  \"folder\": ");
    // The folder is reported as typed on the command line, not in the canonical form used for the
    // scan.
    out.string(folderAsTyped);
    out.raw(",\n  \"problems\": [");
    bool first = true;
    for (const KennelProblem &problem : kennel.problems()) {
        out.raw(first ? "\n    {\n      \"files\": [" : ",\n    {\n      \"files\": [");
        first = false;
        for (std::size_t f = 0; f < problem.files.size(); ++f) {
            out.raw(f == 0 ? "\n        " : ",\n        ");
            out.string(relativeTo(loaded.folder, problem.files[f]));
        }
        out.raw(problem.files.empty() ? "],\n      \"kind\": " : "\n      ],\n      \"kind\": ");
        out.string(problemKindName(problem.kind));
        out.raw(",\n      \"message\": ");
        out.string(problem.message);
        out.raw("\n    }");
        // Flushes once more than 64 KiB (1 << 16 bytes) is buffered, so a kennel with many
        // problems does not build one huge string.
        if (out.size() > (1u << 16))
            out.flush();
    }
    // Left in the buffer; the JsonStream destructor writes it out.
    out.raw(first ? "]\n}\n" : "\n  ]\n}\n");
}

} // namespace

int runKennel(const Arguments &args)
{
    KennelArguments a;
    std::string error;
    // Only the kennel command allows --csv. It takes exactly one word, the folder.
    if (!parseArguments(args, true, false, true, a, error) || a.words.size() != 1) {
        if (!error.empty())
            std::cerr << "velmaro-cli kennel: " << error << '\n';
        std::cerr << kKennelUsage;
        return kExitUsage;
    }
    const std::unique_ptr<const LoadedKennel> loaded = loadKennel("kennel", a.words[0], a.cache);
    if (!loaded)
        return kExitFailed;
    const Kennel &kennel = loaded->kennel;
    const int generations = a.generations.value_or(kDefaultCoiGenerations);
    // The figures are indexed like the kennel's dogs, so figures[i] belongs to kennel.dog(i).
    const std::vector<DogCoi> figures = coiOfEveryDogCached(kennel, generations, a.cache, loaded->folder);

    if (a.json) {
        // Writes only the JSON to standard output; the problems are part of the JSON itself.
        writeKennelJson(*loaded, a.words[0], figures);
        return kExitOk;
    }

    if (a.csv) {
        const std::string out = kennelCsv(kennel.dogs(), loaded->folder, &figures);
        std::cout << out;
        // Problems go to standard error, so that standard output holds nothing but the CSV.
        for (const KennelProblem &problem : kennel.problems())
            std::cerr << "velmaro-cli kennel: " << problemKindName(problem.kind) << ": " << problem.message << '\n';
        return kExitOk;
    }

    // One line per dog and one column per value: line breaks and tabs inside a value show as blanks.
    const auto cell = [](std::string value) {
        // Carriage returns, line feeds and tabs become spaces, so that each dog stays on a single
        // line of tab-separated columns.
        std::replace_if(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
        return value;
    };
    std::string out;
    for (int i = 0; i < kennel.size(); ++i) {
        const KennelDog &dog = kennel.dog(i);
        const DogRecord &r = dog.record;
        out += cell(relativeTo(loaded->folder, dog.file));
        if (!dog.readable()) {
            // An unreadable dog gets only its file and the outcome name, with no COI.
            out += "\t(" + std::string(outcomeName(dog.outcome)) + ")\n";
            continue;
        }
        const DogCoi &figure = figures[static_cast<std::size_t>(i)];
        out += '\t' + cell(r.Name) + '\t' + cell(r.Registration) + '\t' + cell(r.Gender) + '\t' + cell(r.DateBorn) + '\t'
            + cell(r.Breed) + "\tdam: " + cell(r.DamName) + "\tsire: " + cell(r.SireName) + "\tCOI: " + coiPercent(figure.coi)
            + "\tpedigree: " + completenessText(figure.completeness5) + '\n';
        // Writes the output every 64 KiB rather than holding the whole listing in one string.
        if (out.size() > (1u << 16)) {
            std::cout << out;
            out.clear();
        }
    }
    std::cout << out << kennel.size() << " dog(s)\n";
    // 62 is 2 + 4 + 8 + 16 + 32, the number of parents, grandparents and so on up to five
    // generations back.
    std::cout << "COI over " << generations << " generations; pedigree: the share of the 62 ancestors within 5 generations that are known\n";
    for (const KennelProblem &problem : kennel.problems())
        std::cout << "Problem (" << problemKindName(problem.kind) << "): " << problem.message << '\n';
    return kExitOk;
}

int runPedigree(const Arguments &args)
{
    KennelArguments a;
    std::string error;
    // Allows --html but not --csv. It takes exactly two words: the folder and the dog.
    if (!parseArguments(args, false, true, true, a, error) || a.words.size() != 2) {
        if (!error.empty())
            std::cerr << "velmaro-cli pedigree: " << error << '\n';
        std::cerr << kPedigreeUsage;
        return kExitUsage;
    }
    const std::unique_ptr<const LoadedKennel> loaded = loadKennel("pedigree", a.words[0], a.cache);
    if (!loaded)
        return kExitFailed;
    const int dog = findDog(*loaded, a.words[1]);
    if (dog == kNoDog) {
        reportDogNotFound("pedigree", *loaded, a.words[1]);
        return kExitFailed;
    }
    // Without --generations the tree shows five generations and the COI looks back ten. The tree
    // drawn stops at kMaxTreeGenerations; the COI and the problems look back the whole way.
    const int wanted = a.generations.value_or(kDefaultPedigreeGenerations);
    const int treeGenerations = std::min(wanted, kMaxTreeGenerations);
    const int coiGenerations = a.generations.value_or(kDefaultCoiGenerations);
    const Kennel &kennel = loaded->kennel;
    const auto tree = pedigreeOf(kennel, dog, treeGenerations);
    const Inbreeding inbreeding = inbreedingOf(kennel, dog, coiGenerations);
    // Problems cover the dog and its ancestors up to the uncapped depth.
    const auto problems = problemsAround(kennel, {dog}, wanted);

    if (!a.html.empty()) {
        const std::string html = pedigreeHtml({&kennel, dog, tree.get(), treeGenerations, &inbreeding, coiGenerations});
        // The page is replaced atomically. If it cannot be written, the command fails before
        // anything is printed on standard output.
        const SaveResult saved = replaceFileAtomically(a.html, html);
        if (!saved.ok()) {
            std::cerr << "velmaro-cli pedigree: " << a.html << ": the page could not be written: " << saved.detail << '\n';
            return kExitFailed;
        }
    }
    if (a.json) {
        json problemList = json::array();
        for (const KennelProblem *problem : problems)
            problemList.push_back(problemJson(*loaded, *problem));
        // "generations" reports the depth of the COI, not of the tree.
        std::cout << dump({{"dog", dogJson(*loaded, dog)},
                           {"generations", coiGenerations},
                           {"coi", inbreeding.coi},
                           {"completeness5", inbreeding.completeness5},
                           {"unknownAncestors", inbreeding.unknownAncestors},
                           {"commonAncestors", ancestorsJson(*loaded, inbreeding)},
                           {"tree", treeJson(*loaded, tree.get())},
                           {"problems", problemList}})
                  << '\n';
        return kExitOk;
    }
    printTree(tree.get(), "", "", true, true);
    std::cout << coiLine("COI", coiGenerations, inbreeding) << '\n';
    printAncestors(inbreeding);
    printProblems(problems);
    return kExitOk;
}

int runMating(const Arguments &args)
{
    KennelArguments a;
    std::string error;
    if (!parseArguments(args, false, false, true, a, error) || a.words.size() != 3) {
        if (!error.empty())
            std::cerr << "velmaro-cli mating: " << error << '\n';
        std::cerr << kMatingUsage;
        return kExitUsage;
    }
    const std::unique_ptr<const LoadedKennel> loaded = loadKennel("mating", a.words[0], a.cache);
    if (!loaded)
        return kExitFailed;
    // The parents are found as the litter command finds them: by file, registration or name.
    const Kennel &kennel = loaded->kennel;
    // Each lookup carries a problem text that explains the failure when no dog is found.
    const DogLookup sireFound = findKennelDog(kennel, loaded->folder, a.words[1]);
    const DogLookup damFound = findKennelDog(kennel, loaded->folder, a.words[2]);
    // The sire is checked first; only the first parent that cannot be found is reported.
    for (const DogLookup *parent : {&sireFound, &damFound})
        if (parent->dog == kNoDog) {
            std::cerr << "velmaro-cli mating: " << (parent == &sireFound ? "sire " : "dam ")
                      << forTerminal(parent->problem) << '\n';
            return kExitFailed;
        }
    const int sire = sireFound.dog;
    const int dam = damFound.dog;
    // A non-empty text means the pair is refused, and no COI is worked out.
    const std::string refusal = matingRefusal(kennel, sire, dam);
    if (!refusal.empty()) {
        std::cerr << "velmaro-cli mating: " << refusal << '\n';
        return kExitFailed;
    }
    const int generations = a.generations.value_or(kDefaultCoiGenerations);
    const Inbreeding inbreeding = testMating(kennel, sire, dam, generations);
    // The parents are one generation above the litter, so their ancestors up to generations - 1
    // are the litter's up to generations. For example, 10 generations for the litter means 9 for
    // the parents.
    const auto problems = problemsAround(kennel, {sire, dam}, generations - 1);

    if (a.json) {
        json problemList = json::array();
        for (const KennelProblem *problem : problems)
            problemList.push_back(problemJson(*loaded, *problem));
        std::cout << dump({{"sire", dogJson(*loaded, sire)},
                           {"dam", dogJson(*loaded, dam)},
                           {"generations", generations},
                           {"coi", inbreeding.coi},
                           {"completeness5", inbreeding.completeness5},
                           {"unknownAncestors", inbreeding.unknownAncestors},
                           {"commonAncestors", ancestorsJson(*loaded, inbreeding)},
                           {"problems", problemList}})
                  << '\n';
        return kExitOk;
    }
    const DogRecord &s = kennel.dog(sire).record;
    const DogRecord &d = kennel.dog(dam).record;
    // Printed in plain text; the JSON form above gives the same figures.
    std::cout << "Sire: " << s.Name << " (" << s.Registration << ")\nDam: " << d.Name << " (" << d.Registration << ")\n"
              << coiLine("COI of the litter", generations, inbreeding) << '\n';
    printAncestors(inbreeding);
    printProblems(problems);
    return kExitOk;
}

} // namespace velmaro::cli
