// Whelping a litter: one new record per pup in the kennel folder, its dam and sire filled in, and
// the litter's breeding row added to the dam's record. Everything is checked before the first file
// is written; a write that fails on the way says exactly what landed.
#pragma once

#include "kennel/Kennel.h"
#include "platform/AtomicFile.h"

#include <functional>
#include <string>
#include <vector>

namespace velmaro {

struct LitterPup {
    std::string name;
    std::string sex; // "M" or "F" (either case)
    std::string colour;
    // Written by an earlier attempt of the same litter: its file is the pup's own, so it is not
    // checked against the folder and never written again, but it counts in the litter.
    bool written = false;
};

// A dog named the way a user names one: its record file (a path, or one relative to the folder),
// its registration, or its name. dog is kNoDog and problem says why when none or several match.
struct DogLookup {
    int dog = kNoDog;
    std::string problem;
};
DogLookup findKennelDog(const Kennel &kennel, const std::string &folder, const std::string &word);

// The date written for the litter, in the program's own form MM/DD/YYYY, from MM/DD/YYYY (M/D/YYYY
// too), YYYY-MM-DD or DD.MM.YYYY; "" when the text names no day of the calendar.
std::string litterDate(const std::string &text);

// The record file of a pup of this name (the name with its outer blanks taken off, then ".dg4"),
// and why the name cannot be one ("" when it can): no path separators, no control characters, no
// leading dot (".", ".." and hidden files), valid UTF-8, and short enough for a file name.
std::string pupFileName(const std::string &name);
std::string pupNameProblem(const std::string &name);

struct LitterPlan {
    std::string folder;  // where the pups go
    std::string damFile; // the dam's record, which gets the breeding row
    std::string born;    // as written
    struct Pup {
        std::string path;
        DogRecord record;
        bool written = false; // by an earlier attempt
    };
    std::vector<Pup> pups;
    BreedingRow damRow; // Puppies: every pup of the litter, written before or not
    // Why the litter cannot be written, each in a sentence; nothing is written while any is left.
    std::vector<std::string> refusals;

    bool ok() const { return refusals.empty(); }
};

// Checks the litter of sire and dam (dogs of kennel, read from folder) and makes its records.
LitterPlan planLitter(const Kennel &kennel, const std::string &folder, int sire, int dam, const std::string &born,
                      const std::vector<LitterPup> &pups);

struct LitterWriteOptions {
    // False leaves the dam's record alone: the caller adds the row elsewhere (the dam's record is
    // open with unsaved changes, which a write behind the user's back would lose or overtake).
    bool addDamRow = true;
    // As in AtomicWriteOptions: how long each file waits for another save of the folder, and the
    // question that calls the wait off.
    int lockWaitMilliseconds = 10000;
    std::function<bool()> cancelled;
    // Writes to each open temporary file; tests put a failing device here.
    std::function<long(int fd, const char *data, std::size_t size)> write;
};

struct LitterResult {
    std::vector<std::string> written; // the pups' files that landed this time, in order
    bool damUpdated = false;          // the row was added to the dam's record this time
    bool damHadRow = false;           // the dam's record holds the litter's row already
    std::string failedFile;           // the first file whose write failed ("" when none did)
    SaveResult failure;
    SaveResult damFailure; // the dam's record, when saving it failed (also after a pup's failure)

    bool ok() const { return failedFile.empty(); }
    bool damFailed() const { return !damFailure.ok(); }
};

// Whether the dam's breeding rows hold this litter's row already: one of the same sire (With Whom)
// and date born, which only one litter can have.
bool holdsLitterRow(const std::vector<BreedingRow> &rows, const BreedingRow &litterRow);

// Writes the pups not written yet one by one, each as a new file that never replaces one; the first
// failure stops them. Then, once any pup of the litter is on disk, the dam's record gets the
// litter's row (keeping its ".bak" as any save does) unless it holds it already, so a litter
// written in several attempts gets its one row at the first attempt that wrote a pup.
LitterResult writeLitter(const LitterPlan &plan, const LitterWriteOptions &options = {});

// What was written and what was not, in sentences for a message or the command line; files named
// relative to the plan's folder.
std::string litterReport(const LitterPlan &plan, const LitterResult &result);

} // namespace velmaro
