// The dogs of one folder taken together: each record file as read, the links from a dog to its dam
// and sire among them, and the problems found while linking.
#pragma once

#include "record/RecordFile.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmaro {

// One record file of the kennel. Only what the kennel shows is kept: the General, Parents and
// Additional values and the row counts; the rows, notes and notes style are left empty.
struct KennelDog {
    std::string file; // the full path
    LoadOutcome outcome = LoadOutcome::NoFile;
    DogRecord record;
    uint32_t breedingRows = 0;
    uint32_t medicalRows = 0;
    // Why an unreadable file was not read, when more is known than the outcome tells ("" otherwise).
    std::string problem;
    // What the file was when it was read, for the scan cache: a change that keeps the size and the
    // modification time still gives the file a new change time, and a file put in its place a new
    // inode.
    uint64_t fileSize = 0;
    int64_t modified = 0; // nanoseconds of the file's modification time
    int64_t changed = 0;  // nanoseconds of the file's status change time
    uint64_t inode = 0;

    bool readable() const { return outcome == LoadOutcome::Loaded; }
};

// Keeps of a loaded record only what the kennel holds.
KennelDog kennelDogFrom(std::string file, const RecordLoad &load);

enum class KennelProblemKind { DuplicateRegistration, DamIsMale, SireIsFemale, OwnAncestor, Unreadable };

struct KennelProblem {
    KennelProblemKind kind;
    std::vector<std::string> files; // full paths, in kennel order
    std::string message;
};

// "duplicate-registration", "dam-is-male", ... as the command line writes them.
const char *problemKindName(KennelProblemKind kind);

// Text with its capitals folded to lower case: the ASCII letters and the capitals of Latin-1 (UTF-8).
// The links and the table's filter both compare through it.
std::string foldCase(const std::string &text);

// A registration or name as links compare it: blanks (and no-break spaces) trimmed, case folded.
// "" and "NA" (in any case) are unknown and give "".
std::string linkKey(const std::string &value);

inline constexpr int kNoDog = -1;

class Kennel {
public:
    Kennel() = default;
    // Links the dogs and finds the problems; the dogs keep their order. Each of unreadableFolders
    // (sub-folders the scan could not open) is an "unreadable" problem of its own.
    explicit Kennel(std::vector<KennelDog> dogs, const std::vector<std::string> &unreadableFolders = {});

    const std::vector<KennelDog> &dogs() const { return m_dogs; }
    int size() const { return static_cast<int>(m_dogs.size()); }
    const KennelDog &dog(int index) const { return m_dogs[static_cast<std::size_t>(index)]; }
    int dam(int index) const { return m_dam[static_cast<std::size_t>(index)]; }
    int sire(int index) const { return m_sire[static_cast<std::size_t>(index)]; }
    const std::vector<KennelProblem> &problems() const { return m_problems; }

    // The one readable dog with this registration (or, when none has it, this name), or kNoDog.
    int findByRegistration(const std::string &registration) const;
    int findByName(const std::string &name) const;
    // The dog read from this file (full path as scanned), or kNoDog.
    int findByFile(const std::string &file) const;

    // The problems that name the given dog's file.
    std::vector<const KennelProblem *> problemsOf(int index) const;

private:
    int linkParent(const std::string &registration, const std::string &name) const;
    void findOwnAncestors();

    std::vector<KennelDog> m_dogs;
    std::vector<int> m_dam;
    std::vector<int> m_sire;
    std::vector<KennelProblem> m_problems;
    // Link key to the dog that has it, or kAmbiguous when several have it.
    std::unordered_map<std::string, int> m_byRegistration;
    std::unordered_map<std::string, int> m_byName;
};

} // namespace velmaro
