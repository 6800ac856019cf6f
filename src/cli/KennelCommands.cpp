// velmaro-cli kennel, pedigree and mating: every dog of a folder at once.
#include "cli/Commands.h"
#include "cli/RecordJson.h"

#include "kennel/KennelCsv.h"
#include "kennel/KennelFilter.h"
#include "kennel/KennelScan.h"
#include "kennel/Pedigree.h"
#include "kennel/PedigreeHtml.h"
#include "platform/AtomicFile.h"
#include "platform/XmlFile.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

using nlohmann::json;
namespace fs = std::filesystem;

namespace velmaro::cli {

namespace {

constexpr const char *kKennelUsage = "usage: velmaro-cli kennel DIR [--json | --csv] [--cache CACHEDIR]\n";
constexpr const char *kPedigreeUsage =
    "usage: velmaro-cli pedigree DIR DOG [--generations N] [--json] [--html OUT.html] [--cache CACHEDIR]\n";
constexpr const char *kMatingUsage =
    "usage: velmaro-cli mating DIR SIRE DAM [--generations N] [--json] [--cache CACHEDIR]\n";

// The words of a kennel command: the plain words in order, and the options.
struct KennelArguments {
    std::vector<std::string> words;
    bool json = false;
    bool csv = false;
    std::optional<int> generations;
    std::string html;
    std::string cache;
};

bool parseArguments(const Arguments &args, bool allowCsv, bool allowHtml, bool allowGenerations,
                    KennelArguments &out, std::string &error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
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
            int32_t n = 0;
            if (!parseInt32(text, n) || n < 1 || n > kMaxGenerations) {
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
    if (out.json && out.csv) {
        error = "--json and --csv cannot be given together";
        return false;
    }
    return true;
}

// The folder without trailing separators, so that the paths below it read cleanly.
std::string plainFolder(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string relativeTo(const std::string &folder, const std::string &file)
{
    return relativeFilePath(file, folder);
}

struct LoadedKennel {
    std::string folder;
    Kennel kennel;
};

std::optional<LoadedKennel> loadKennel(const std::string &command, const std::string &dir, const std::string &cache)
{
    LoadedKennel loaded;
    loaded.folder = plainFolder(dir);
    KennelScanOptions options;
    options.cacheFolder = cache;
    KennelScan scan = scanKennel(loaded.folder, options);
    if (!scan.folderReadable) {
        std::cerr << "velmaro-cli " << command << ": " << dir << ": the folder cannot be read\n";
        return std::nullopt;
    }
    loaded.kennel = Kennel(std::move(scan.dogs));
    return loaded;
}

// DOG on the command line: a record file (as given, or relative to the folder), else a registration.
int findDog(const LoadedKennel &loaded, const std::string &word)
{
    std::error_code ec;
    for (const fs::path &candidate : {fs::path(word), fs::path(loaded.folder) / word}) {
        if (!fs::is_regular_file(candidate, ec))
            continue;
        const fs::path wanted = fs::weakly_canonical(candidate, ec);
        const std::string name = candidate.filename().string();
        for (int i = 0; i < loaded.kennel.size(); ++i) {
            const std::string &file = loaded.kennel.dog(i).file;
            if (fs::path(file).filename() == name && fs::weakly_canonical(file, ec) == wanted)
                return loaded.kennel.dog(i).readable() ? i : kNoDog;
        }
    }
    return loaded.kennel.findByRegistration(word);
}

json problemJson(const LoadedKennel &loaded, const KennelProblem &problem)
{
    json files = json::array();
    for (const std::string &file : problem.files)
        files.push_back(relativeTo(loaded.folder, file));
    return {{"kind", problemKindName(problem.kind)}, {"files", files}, {"message", problem.message}};
}

json dogJson(const LoadedKennel &loaded, int dog)
{
    const KennelDog &d = loaded.kennel.dog(dog);
    return {{"file", relativeTo(loaded.folder, d.file)}, {"name", d.record.Name}, {"registration", d.record.Registration}};
}

json treeJson(const LoadedKennel &loaded, const PedigreeNode *node)
{
    if (!node)
        return nullptr;
    return {{"name", node->name},
            {"registration", node->registration},
            {"file", node->dog == kNoDog ? json(nullptr) : json(relativeTo(loaded.folder, loaded.kennel.dog(node->dog).file))},
            {"dam", treeJson(loaded, node->dam.get())},
            {"sire", treeJson(loaded, node->sire.get())}};
}

json ancestorsJson(const LoadedKennel &loaded, const Inbreeding &inbreeding)
{
    json ancestors = json::array();
    for (const CommonAncestor &a : inbreeding.commonAncestors) {
        json entry = dogJson(loaded, a.dog);
        entry["contribution"] = a.contribution;
        ancestors.push_back(entry);
    }
    return ancestors;
}

// The kennel's problems that name one of the dogs in the trees: what a breeder should check before
// trusting the pedigree.
std::vector<const KennelProblem *> problemsInTrees(const Kennel &kennel, const std::vector<const PedigreeNode *> &trees)
{
    std::vector<std::string> files;
    std::vector<const PedigreeNode *> todo(trees.begin(), trees.end());
    while (!todo.empty()) {
        const PedigreeNode *node = todo.back();
        todo.pop_back();
        if (!node)
            continue;
        if (node->dog != kNoDog)
            files.push_back(kennel.dog(node->dog).file);
        todo.push_back(node->dam.get());
        todo.push_back(node->sire.get());
    }
    std::vector<const KennelProblem *> found;
    for (const KennelProblem &problem : kennel.problems())
        for (const std::string &file : problem.files)
            if (std::find(files.begin(), files.end(), file) != files.end()) {
                found.push_back(&problem);
                break;
            }
    return found;
}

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
    if (node->dog == kNoDog)
        std::cout << " [not in the kennel]";
    std::cout << '\n';
    const std::string inner = root ? std::string() : prefix + (last ? "   " : "|  ");
    const bool hasDam = node->dam != nullptr;
    printTree(node->sire.get(), "Sire", inner, !hasDam, false);
    printTree(node->dam.get(), "Dam", inner, true, false);
}

void printAncestors(const Kennel &kennel, const Inbreeding &inbreeding)
{
    if (inbreeding.commonAncestors.empty()) {
        std::cout << "Common ancestors: none\n";
        return;
    }
    std::cout << "Common ancestors:\n";
    for (const CommonAncestor &a : inbreeding.commonAncestors) {
        const DogRecord &r = kennel.dog(a.dog).record;
        std::cout << "  " << r.Name;
        if (!r.Registration.empty())
            std::cout << " (" << r.Registration << ")";
        std::cout << ": " << coiPercent(a.contribution) << '\n';
    }
}

void printProblems(const std::vector<const KennelProblem *> &problems)
{
    for (const KennelProblem *problem : problems)
        std::cout << "Problem (" << problemKindName(problem->kind) << "): " << problem->message << '\n';
}

std::string dump(const json &out) { return out.dump(2, ' ', false, json::error_handler_t::replace); }

} // namespace

int runKennel(const Arguments &args)
{
    KennelArguments a;
    std::string error;
    if (!parseArguments(args, true, false, false, a, error) || a.words.size() != 1) {
        if (!error.empty())
            std::cerr << "velmaro-cli kennel: " << error << '\n';
        std::cerr << kKennelUsage;
        return kExitUsage;
    }
    const std::optional<LoadedKennel> loaded = loadKennel("kennel", a.words[0], a.cache);
    if (!loaded)
        return kExitFailed;
    const Kennel &kennel = loaded->kennel;
    const auto &groups = recordTextGroups();

    if (a.json) {
        json dogs = json::array();
        for (const KennelDog &dog : kennel.dogs()) {
            json entry{{"file", relativeTo(loaded->folder, dog.file)}, {"outcome", outcomeName(dog.outcome)}};
            for (const RecordTextGroup &group : groups)
                entry[group.name] = textGroupToJson(dog.record, group);
            entry["breedingRows"] = dog.breedingRows;
            entry["medicalRows"] = dog.medicalRows;
            dogs.push_back(std::move(entry));
        }
        json problems = json::array();
        for (const KennelProblem &problem : kennel.problems())
            problems.push_back(problemJson(*loaded, problem));
        std::cout << dump({{"folder", a.words[0]}, {"dogs", dogs}, {"problems", problems}}) << '\n';
        return kExitOk;
    }

    if (a.csv) {
        const std::string out = kennelCsv(kennel.dogs(), loaded->folder);
        std::cout << out;
        for (const KennelProblem &problem : kennel.problems())
            std::cerr << "velmaro-cli kennel: " << problemKindName(problem.kind) << ": " << problem.message << '\n';
        return kExitOk;
    }

    for (const KennelDog &dog : kennel.dogs()) {
        const DogRecord &r = dog.record;
        std::cout << relativeTo(loaded->folder, dog.file);
        if (!dog.readable()) {
            std::cout << "\t(" << outcomeName(dog.outcome) << ")\n";
            continue;
        }
        std::cout << '\t' << r.Name << '\t' << r.Registration << '\t' << r.Gender << '\t' << r.DateBorn << '\t'
                  << r.Breed << "\tdam: " << r.DamName << "\tsire: " << r.SireName << '\n';
    }
    std::cout << kennel.size() << " dog(s)\n";
    for (const KennelProblem &problem : kennel.problems())
        std::cout << "Problem (" << problemKindName(problem.kind) << "): " << problem.message << '\n';
    return kExitOk;
}

int runPedigree(const Arguments &args)
{
    KennelArguments a;
    std::string error;
    if (!parseArguments(args, false, true, true, a, error) || a.words.size() != 2) {
        if (!error.empty())
            std::cerr << "velmaro-cli pedigree: " << error << '\n';
        std::cerr << kPedigreeUsage;
        return kExitUsage;
    }
    const std::optional<LoadedKennel> loaded = loadKennel("pedigree", a.words[0], a.cache);
    if (!loaded)
        return kExitFailed;
    const int dog = findDog(*loaded, a.words[1]);
    if (dog == kNoDog) {
        std::cerr << "velmaro-cli pedigree: " << a.words[1] << ": no readable dog of the kennel has this file or registration\n";
        return kExitFailed;
    }
    // Without --generations the tree shows five generations and the COI looks back ten.
    const int treeGenerations = a.generations.value_or(kDefaultPedigreeGenerations);
    const int coiGenerations = a.generations.value_or(kDefaultCoiGenerations);
    const Kennel &kennel = loaded->kennel;
    const auto tree = pedigreeOf(kennel, dog, treeGenerations);
    const Inbreeding inbreeding = inbreedingOf(kennel, dog, coiGenerations);
    const auto problems = problemsInTrees(kennel, {tree.get()});

    if (!a.html.empty()) {
        const std::string html = pedigreeHtml({&kennel, dog, tree.get(), treeGenerations, &inbreeding, coiGenerations});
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
        std::cout << dump({{"dog", dogJson(*loaded, dog)},
                           {"generations", coiGenerations},
                           {"coi", inbreeding.coi},
                           {"commonAncestors", ancestorsJson(*loaded, inbreeding)},
                           {"tree", treeJson(*loaded, tree.get())},
                           {"problems", problemList}})
                  << '\n';
        return kExitOk;
    }
    printTree(tree.get(), "", "", true, true);
    std::cout << "COI (" << coiGenerations << " generations): " << coiPercent(inbreeding.coi) << '\n';
    printAncestors(kennel, inbreeding);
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
    const std::optional<LoadedKennel> loaded = loadKennel("mating", a.words[0], a.cache);
    if (!loaded)
        return kExitFailed;
    const int sire = findDog(*loaded, a.words[1]);
    const int dam = findDog(*loaded, a.words[2]);
    for (const auto &[index, word] : {std::pair<int, std::string>{sire, a.words[1]}, {dam, a.words[2]}})
        if (index == kNoDog) {
            std::cerr << "velmaro-cli mating: " << word << ": no readable dog of the kennel has this file or registration\n";
            return kExitFailed;
        }
    const Kennel &kennel = loaded->kennel;
    const int generations = a.generations.value_or(kDefaultCoiGenerations);
    const Inbreeding inbreeding = testMating(kennel, sire, dam, generations);
    const std::vector<KennelProblem> matingProblems = velmaro::matingProblems(kennel, sire, dam);
    const auto sireTree = pedigreeOf(kennel, sire, generations - 1);
    const auto damTree = pedigreeOf(kennel, dam, generations - 1);
    const auto problems = problemsInTrees(kennel, {sireTree.get(), damTree.get()});

    if (a.json) {
        json problemList = json::array();
        for (const KennelProblem &problem : matingProblems)
            problemList.push_back(problemJson(*loaded, problem));
        for (const KennelProblem *problem : problems)
            problemList.push_back(problemJson(*loaded, *problem));
        std::cout << dump({{"sire", dogJson(*loaded, sire)},
                           {"dam", dogJson(*loaded, dam)},
                           {"generations", generations},
                           {"coi", inbreeding.coi},
                           {"commonAncestors", ancestorsJson(*loaded, inbreeding)},
                           {"problems", problemList}})
                  << '\n';
        return kExitOk;
    }
    const DogRecord &s = kennel.dog(sire).record;
    const DogRecord &d = kennel.dog(dam).record;
    std::cout << "Sire: " << s.Name << " (" << s.Registration << ")\nDam: " << d.Name << " (" << d.Registration << ")\n"
              << "COI of the litter (" << generations << " generations): " << coiPercent(inbreeding.coi) << '\n';
    printAncestors(kennel, inbreeding);
    for (const KennelProblem &problem : matingProblems)
        std::cout << "Problem (" << problemKindName(problem.kind) << "): " << problem.message << '\n';
    printProblems(problems);
    return kExitOk;
}

} // namespace velmaro::cli
