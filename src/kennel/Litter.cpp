// Whelping a litter: the checks, the pups' records and the dam's row, and writing them in turn.
#include "kennel/Litter.h"

#include "kennel/KennelFilter.h"
#include "kennel/Pedigree.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"
#include "record/RecordFile.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

namespace fs = std::filesystem;

namespace velmaro {

namespace {

constexpr const char *kRecordExtension = ".dg4";
// The longest file name most file systems take, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;

// Strips only spaces and tabs from both ends, so "  Rex\t" gives "Rex"; an empty text, or one of
// blanks alone, gives "".
std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // find_last_not_of cannot fail here because a non-blank was found, so the length runs from the
    // first to the last non-blank inclusive.
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string quoted(const std::string &text)
{
    return "\"" + text + "\"";
}

// True only when all count characters starting at from are ASCII digits. A range running past the
// end is false, but count 0 is true, so splitDate checks for empty parts itself.
bool isDigits(const std::string &text, std::size_t from, std::size_t count)
{
    if (from + count > text.size())
        return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// The numbers of "a<sep>b<sep>c" where a and b have one or two digits and c four, or of "c-a-b".
bool splitDate(const std::string &text, char separator, bool yearFirst, int &first, int &second, int &year)
{
    // Exactly two separators are required. "12/31/2020" splits at 2 and 5 into "12", "31" and
    // "2020", while "1/2" and "1/2/3/4" are refused.
    const std::size_t one = text.find(separator);
    const std::size_t two = one == std::string::npos ? one : text.find(separator, one + 1);
    if (two == std::string::npos || text.find(separator, two + 1) != std::string::npos)
        return false;
    const std::string a = text.substr(0, one);
    const std::string b = text.substr(one + 1, two - one - 1);
    const std::string c = text.substr(two + 1);
    // With yearFirst the parts are year, first and second, so "2020-12-31" gives year 2020, first
    // 12 and second 31; otherwise the year is the last part. The caller decides which of first and
    // second is the month.
    const std::string &y = yearFirst ? a : c;
    const std::string &p = yearFirst ? b : a;
    const std::string &q = yearFirst ? c : b;
    // The year must be exactly four digits and the other parts one or two, so stoi sees at most
    // four digits and cannot throw or overflow.
    if (y.size() != 4 || !isDigits(y, 0, 4) || p.empty() || p.size() > 2 || !isDigits(p, 0, p.size()) || q.empty()
        || q.size() > 2 || !isDigits(q, 0, q.size()))
        return false;
    year = std::stoi(y);
    first = std::stoi(p);
    second = std::stoi(q);
    return true;
}

// month must be 1 to 12 because it indexes kDays, and litterDate checks it before calling. Leap
// years follow the Gregorian rule: 2000 and 2024 give February 29 days, 1900 gives 28.
int daysInMonth(int month, int year)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Pads a one-digit number to two, so 7 gives "07"; litterDate calls it only with months and days
// it has already checked.
std::string twoDigits(int n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The files already in the folder, by their names with the case folded, so that "rex" is refused
// beside "Rex.dg4" also where the file system would keep both.
std::unordered_map<std::string, std::string> folderEntries(const std::string &folder)
{
    std::unordered_map<std::string, std::string> entries;
    std::error_code ec;
    // A folder that cannot be read, or an error part way through, ends the loop quietly with what
    // was gathered, so the name checks then see fewer files. emplace keeps the first name when two
    // differ only in case.
    for (fs::directory_iterator it(fs::u8path(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        entries.emplace(foldCase(name), name);
    }
    return entries;
}

// Numbers pups from one for the messages: index 1 with "Rex" gives Pup 2 ("Rex"), and an empty
// name leaves the parentheses out.
std::string pupLabel(std::size_t index, const std::string &name)
{
    std::string label = "Pup " + std::to_string(index + 1);
    if (!name.empty())
        label += " (" + quoted(name) + ")";
    return label;
}

// Joins the paths relative to folder with ", "; an empty list gives "".
std::string fileList(const std::vector<std::string> &files, const std::string &folder)
{
    std::string list;
    for (const std::string &file : files)
        list += (list.empty() ? "" : ", ") + relativeFilePath(file, folder);
    return list;
}

} // namespace

// Resolves word to one dog, trying it as a file path (as given, then below folder), then as a
// registration, then as a name. An ambiguous registration or name is refused with the files that
// share it rather than picking one, and every refusal returns kNoDog with a message.
DogLookup findKennelDog(const Kennel &kennel, const std::string &folder, const std::string &word)
{
    std::error_code ec;
    for (const fs::path &candidate : {fs::path(word), fs::path(folder) / word}) {
        // Only a candidate that is an existing regular file is tried; a word that names no file
        // falls through to the registration and name lookups.
        if (word.empty() || !fs::is_regular_file(candidate, ec))
            continue;
        // The file as the scan spelled it is found at once; another spelling of it (a link, "./")
        // is looked for file by file.
        int found = kennel.findByFile(candidate.lexically_normal().string());
        for (int i = 0; i < kennel.size() && found == kNoDog; ++i)
            if (sameFile(kennel.dog(i).file, candidate.string()))
                found = i;
        // A file that exists but is none of the kennel's dogs is no answer, so the next candidate,
        // then the registration and name, are tried.
        if (found == kNoDog)
            continue;
        // A dog found by its file but unreadable is refused here, not matched later by a
        // registration or name.
        if (!kennel.dog(found).readable())
            return {kNoDog, quoted(word) + ": the record cannot be read"};
        return {found, {}};
    }
    // Lists the files of readable dogs whose field, compared through linkKey, equals the word's;
    // valueOf picks the field, so one lambda serves registrations and names.
    const auto sharedBy = [&](auto valueOf) {
        std::vector<std::string> files;
        const std::string key = linkKey(word);
        for (const KennelDog &dog : kennel.dogs())
            if (!key.empty() && dog.readable() && linkKey(valueOf(dog.record)) == key)
                files.push_back(dog.file);
        return fileList(files, folder);
    };
    // The registration is tried before the name, so a word that is one dog's registration and
    // another's name picks the first dog.
    if (const int dog = kennel.findByRegistration(word); dog != kNoDog)
        return {dog, {}};
    if (kennel.isAmbiguousParent(word, {}))
        return {kNoDog, quoted(word) + ": more than one dog has this registration ("
                            + sharedBy([](const DogRecord &r) { return r.Registration; }) + "); name the file instead"};
    if (const int dog = kennel.findByName(word); dog != kNoDog)
        return {dog, {}};
    if (kennel.isAmbiguousParent({}, word))
        return {kNoDog, quoted(word) + ": more than one dog has this name ("
                            + sharedBy([](const DogRecord &r) { return r.Name; })
                            + "); give the registration or the file instead"};
    return {kNoDog, quoted(word) + ": no readable dog of the kennel has this file, registration or name"};
}

// Accepts MM/DD/YYYY, YYYY-MM-DD and DD.MM.YYYY after trimming and returns MM/DD/YYYY, or "" for
// anything else. " 3.7.2021" gives "07/03/2021", and "2023-2-29" gives "" because 2023 has no
// February 29.
std::string litterDate(const std::string &text)
{
    const std::string date = trimmed(text);
    int month = 0;
    int day = 0;
    int year = 0;
    // The '.' form passes day before month, because its first part is the day.
    if (!splitDate(date, '/', false, month, day, year) && !splitDate(date, '-', true, month, day, year)
        && !splitDate(date, '.', false, day, month, year))
        return {};
    // The month is checked before daysInMonth is called, since that indexes a table by it; a year
    // below 1000 is refused even with four digits, as in "0999".
    if (year < 1000 || month < 1 || month > 12 || day < 1 || day > daysInMonth(month, year))
        return {};
    return twoDigits(month) + "/" + twoDigits(day) + "/" + std::to_string(year);
}

// The trimmed name plus the extension, so " Rex " becomes "Rex.dg4".
std::string pupFileName(const std::string &name)
{
    return trimmed(name) + kRecordExtension;
}

// Gives "" when the name can become a pup's file name, otherwise the first reason it cannot, in
// the order checked.
std::string pupNameProblem(const std::string &name)
{
    const std::string plain = trimmed(name);
    if (plain.empty())
        return "the name is empty";
    if (!isValidUtf8(plain))
        return "the name is not valid UTF-8 text";
    if (plain.find('/') != std::string::npos || plain.find('\\') != std::string::npos)
        return "the name holds a path separator (/ or \\), which a file name cannot";
    for (std::size_t i = 0; i < plain.size(); ++i) {
        const auto c = static_cast<unsigned char>(plain[i]);
        // In UTF-8 the C1 controls U+0080 to U+009F are the byte 0xC2 followed by 0x80 to 0x9F;
        // these are refused along with the ASCII controls and DEL.
        const bool c1 = c == 0xC2 && i + 1 < plain.size() && static_cast<unsigned char>(plain[i + 1]) >= 0x80
                        && static_cast<unsigned char>(plain[i + 1]) <= 0x9F;
        if (c < 0x20 || c == 0x7F || c1)
            return "the name holds a control character";
    }
    if (plain.front() == '.')
        return "the name starts with a dot, which would make a hidden file";
    // The limit counts the four bytes of the extension, so the trimmed name may have at most 251
    // bytes.
    if (pupFileName(plain).size() > kMaxFileNameBytes)
        return "the name is too long for a file name";
    return {};
}

// Gathers every refusal rather than stopping at the first, so one report can name all problems,
// and plans a record for each pup even when it is refused. sire and dam are kennel indexes; an
// index out of range only adds a refusal.
LitterPlan planLitter(const Kennel &kennel, const std::string &folder, int sire, int dam, const std::string &born,
                      const std::vector<LitterPup> &pups)
{
    LitterPlan plan;
    plan.folder = folder;
    auto &refusals = plan.refusals;
    // Each parent check runs only when the ones before it passed, so a bad index never reaches
    // matingRefusal or kennel.dog.
    const bool parentsKnown = sire >= 0 && sire < kennel.size() && dam >= 0 && dam < kennel.size();
    if (!parentsKnown) {
        refusals.push_back("Choose the sire and the dam of the litter");
    } else if (const std::string refusal = matingRefusal(kennel, sire, dam); !refusal.empty()) {
        refusals.push_back(refusal);
    } else if (!kennel.dog(sire).readable() || !kennel.dog(dam).readable()) {
        refusals.push_back("The sire's and the dam's records must both be readable");
    }

    plan.born = litterDate(born);
    if (plan.born.empty())
        refusals.push_back("The date born " + quoted(born) + " is not a day of the calendar; give it as MM/DD/YYYY");
    if (pups.empty())
        refusals.push_back("A litter needs at least one pup");

    const auto existing = folderEntries(folder);
    // The kennel's dogs that bear a pup's name (as links compare names), in kennel order: a pup may
    // not take one, or a mating by that name could no longer tell the two apart.
    std::unordered_map<std::string, std::vector<std::string>> namedInKennel;
    // Pups already written are left out, since such a pup is in the kennel under its own name and
    // would otherwise clash with itself.
    for (const LitterPup &pup : pups)
        if (const std::string key = linkKey(pup.name); !key.empty() && !pup.written)
            namedInKennel.emplace(key, std::vector<std::string>{});
    if (!namedInKennel.empty())
        for (const KennelDog &dog : kennel.dogs())
            if (dog.readable())
                if (const auto it = namedInKennel.find(linkKey(dog.record.Name)); it != namedInKennel.end())
                    it->second.push_back(dog.file);
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t i = 0; i < pups.size(); ++i) {
        const LitterPup &pup = pups[i];
        const std::string name = trimmed(pup.name);
        const std::string label = pupLabel(i, name);
        if (const std::string problem = pupNameProblem(name); !problem.empty()) {
            refusals.push_back(label + ": " + problem);
        } else {
            const std::string key = foldCase(name);
            // Names are compared with case folded, so "Rex" and "rex" clash, and the message names
            // the earlier pup that holds the name. Only one name problem is reported per pup: a
            // duplicate, then an existing file in any letter case (skipped for a written pup,
            // whose own file is there), then a readable kennel dog of that name.
            const auto [same, fresh] = byName.emplace(key, i);
            if (!fresh)
                refusals.push_back(label + ": " + pupLabel(same->second, trimmed(pups[same->second].name))
                                   + " has this name already; each pup needs a name of its own");
            else if (const auto file = existing.find(foldCase(pupFileName(name)));
                     !pup.written && file != existing.end())
                refusals.push_back(label + ": " + quoted(file->second)
                                   + " already exists in the kennel folder; give the pup another name");
            else if (const auto dogs = namedInKennel.find(linkKey(name));
                     dogs != namedInKennel.end() && !dogs->second.empty())
                refusals.push_back(label + ": a dog of the kennel has this name already ("
                                   + fileList(dogs->second, folder) + "); give the pup another name");
        }
        std::string sex = pup.sex;
        // A lower-case m or f is taken as M or F; any other text, such as "" or "male", is
        // refused.
        if (sex == "m" || sex == "f")
            sex[0] = static_cast<char>(sex[0] - 'a' + 'A');
        if (sex != "M" && sex != "F")
            refusals.push_back(label + ": the sex must be M or F, not " + quoted(pup.sex));

        LitterPlan::Pup planned;
        planned.written = pup.written;
        planned.path = (fs::u8path(folder) / fs::u8path(pupFileName(name))).string();
        DogRecord &r = planned.record;
        r.Name = name;
        r.Gender = sex;
        r.Color = pup.colour;
        r.DateBorn = plan.born;
        if (parentsKnown) {
            const DogRecord &s = kennel.dog(sire).record;
            const DogRecord &d = kennel.dog(dam).record;
            // The breed comes from the dam. Each parent is named by both name and registration, so
            // the pup links back to both.
            r.Breed = d.Breed;
            r.SireName = s.Name;
            r.SireRegistration = s.Registration;
            r.DamName = d.Name;
            r.DamRegistration = d.Registration;
        }
        plan.pups.push_back(std::move(planned));
    }

    if (parentsKnown) {
        plan.damFile = kennel.dog(dam).file;
        plan.damRow.WithWhom = kennel.dog(sire).record.Name;
        plan.damRow.BornDate = plan.born;
        // Pups of this litter that an earlier run wrote and this one does not name (the command line
        // run again with the pups a full disk left out) are in the kennel with these parents and this
        // day: they count in the litter too.
        std::size_t litterSize = pups.size();
        // For example, an earlier run wrote A and B, and this run names B (marked written) and C,
        // so litterSize starts at 2. A counts and B does not, since B shares a planned path, which
        // gives 3. Dates pass through litterDate, so "7/3/2021" matches "07/03/2021".
        for (int i = 0; i < kennel.size(); ++i)
            if (kennel.dam(i) == dam && kennel.sire(i) == sire && litterDate(kennel.dog(i).record.DateBorn) == plan.born
                && std::none_of(plan.pups.begin(), plan.pups.end(),
                                [&](const LitterPlan::Pup &pup) { return sameFile(pup.path, kennel.dog(i).file); }))
                ++litterSize;
        plan.damRow.Puppies = std::to_string(litterSize);
        // A record with values that could not be read would lose them when saved with the row.
        const RecordLoad load = readRecordFile(plan.damFile);
        if (load.outcome != LoadOutcome::Loaded)
            refusals.push_back("The dam's record " + quoted(relativeFilePath(plan.damFile, folder))
                               + " cannot be read, so the litter's breeding row cannot be added to it");
        else if (!load.errors.empty())
            refusals.push_back("The dam's record " + quoted(relativeFilePath(plan.damFile, folder))
                               + " has values that could not be read; open and save it in Velmaro first, so that "
                                 "adding the litter's breeding row loses nothing");
    }
    return plan;
}

// A row is the litter's when WithWhom and BornDate match; Puppies is not compared, so a row with
// another count still counts as held.
bool holdsLitterRow(const std::vector<BreedingRow> &rows, const BreedingRow &litterRow)
{
    return std::any_of(rows.begin(), rows.end(), [&litterRow](const BreedingRow &row) {
        return row.WithWhom == litterRow.WithWhom && row.BornDate == litterRow.BornDate;
    });
}

// Writes the pups in plan order and stops at the first failure, then adds the dam's row. When
// plan.ok() is false, nothing is written and the result is left empty.
LitterResult writeLitter(const LitterPlan &plan, const LitterWriteOptions &options)
{
    LitterResult result;
    if (!plan.ok())
        return result;
    AtomicWriteOptions pupOptions;
    // createOnly keeps a pup from overwriting a file that appeared since planning, whereas the
    // dam's record is replaced with a backup kept.
    pupOptions.createOnly = true;
    pupOptions.lockWaitMilliseconds = options.lockWaitMilliseconds;
    pupOptions.cancelled = options.cancelled;
    pupOptions.write = options.write;
    bool anyOnDisk = false;
    for (const LitterPlan::Pup &pup : plan.pups) {
        // Pups written by an earlier run are not written again, but their being on disk is enough
        // for the dam to get her row.
        if (pup.written) {
            anyOnDisk = true;
            continue;
        }
        const SaveResult saved = replaceFileAtomically(pup.path, recordToXml(pup.record), pupOptions);
        if (!saved.ok()) {
            result.failedFile = pup.path;
            result.failure = saved;
            break;
        }
        result.written.push_back(pup.path);
        anyOnDisk = true;
    }
    // A litter none of whose pups is on disk has no row yet; a call-off leaves the dam alone too.
    const bool calledOff = result.failure.outcome == SaveOutcome::Cancelled;
    if (!options.addDamRow || !anyOnDisk || calledOff)
        return result;

    // Records the dam's failure. failedFile names the dam only when no pup failed first, so it
    // holds the first failure and litterReport can tell which kind it was.
    const auto damFailed = [&result, &plan](const SaveResult &saved) {
        result.damFailure = saved;
        if (result.failedFile.empty()) {
            result.failedFile = plan.damFile;
            result.failure = saved;
        }
        return result;
    };
    // Read again now: the row goes onto the record as it is at this moment, not as it was planned.
    RecordLoad dam = readRecordFile(plan.damFile);
    if (dam.outcome != LoadOutcome::Loaded || !dam.errors.empty())
        return damFailed({SaveOutcome::WriteFailed, "the record could no longer be read whole"});
    // A row already present, as after a repeated run, is not added twice; damHadRow reports it
    // instead.
    if (holdsLitterRow(dam.record.Breeding, plan.damRow)) {
        result.damHadRow = true;
        return result;
    }
    dam.record.Breeding.push_back(plan.damRow);
    AtomicWriteOptions damOptions;
    damOptions.keepBackup = true;
    damOptions.lockWaitMilliseconds = options.lockWaitMilliseconds;
    damOptions.cancelled = options.cancelled;
    damOptions.write = options.write;
    const SaveResult saved = replaceFileAtomically(plan.damFile, recordToXml(dam.record), damOptions);
    if (!saved.ok())
        return damFailed(saved);
    result.damUpdated = true;
    return result;
}

// Builds the user's message. A success lists the pups written and the dam's state; a failure names
// the failed file and its reason, which pups are on disk and which are not, and what became of the
// dam.
std::string litterReport(const LitterPlan &plan, const LitterResult &result)
{
    const std::string written = fileList(result.written, plan.folder);
    const std::string count = std::to_string(result.written.size());
    const std::string damFile = quoted(relativeFilePath(plan.damFile, plan.folder));
    std::string damText;
    if (result.damUpdated)
        damText = " The litter's breeding row was added to the dam's record " + damFile + ".";
    else if (result.damHadRow)
        damText = " The dam's record " + damFile + " holds the litter's breeding row already.";
    if (result.ok()) {
        std::string text = count + (result.written.size() == 1 ? " pup" : " pups") + " written: " + written + ".";
        return text + damText;
    }
    const auto reasonOf = [](const SaveResult &saved) {
        return saved.detail.empty() ? std::string("it failed") : saved.detail;
    };
    std::vector<std::string> onDisk;
    std::vector<std::string> missing;
    for (const LitterPlan::Pup &pup : plan.pups) {
        // A pup is on disk when an earlier run or this one wrote it; the failed pup and every pup
        // after it land in missing.
        const bool landed =
            pup.written || std::find(result.written.begin(), result.written.end(), pup.path) != result.written.end();
        (landed ? onDisk : missing).push_back(pup.path);
    }
    // failedFile is the dam only when no pup write failed, since a pup failure sets it first and
    // ends the loop.
    if (result.failedFile == plan.damFile)
        return "Every pup was written (" + fileList(onDisk, plan.folder) + "), but the dam's record " + damFile
               + " could not be saved: " + reasonOf(result.damFailure) + ". Add the litter's breeding row to it by hand.";
    std::string text = quoted(relativeFilePath(result.failedFile, plan.folder)) + " could not be written: "
                       + reasonOf(result.failure) + ". ";
    text += result.written.empty() ? std::string("No pup was written") : "Written: " + written;
    text += ". Not written: " + fileList(missing, plan.folder) + ".";
    // Even after a pup failed, the dam's save may have been tried, because writeLitter goes on to
    // the dam whenever any pup is on disk.
    if (result.damFailed())
        text += " The dam's record " + damFile + " could not be saved either (" + reasonOf(result.damFailure)
                + "), so the litter's breeding row is not in it yet.";
    else if (!damText.empty())
        text += damText;
    else if (onDisk.empty())
        text += " Nothing was added to the dam's record.";
    return text;
}

} // namespace velmaro
