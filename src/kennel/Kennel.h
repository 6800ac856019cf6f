// The dogs of one folder taken together: each record file as read, the links from a dog to its dam
// and sire among them, and the problems found while linking.
#pragma once

#include "record/RecordFile.h"

#include <cstdint>
#include <string>
#include <utility>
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

enum class KennelProblemKind {
    DuplicateRegistration,
    DamIsMale,
    SireIsFemale,
    OwnAncestor,
    Unreadable,
    UnknownParent,
    AmbiguousParent
};

struct KennelProblem {
    KennelProblemKind kind;
    std::vector<std::string> files; // full paths, in kennel order
    std::string message;
    // The first this many files are the dogs the problem is about (the dog whose parent is wrong or
    // unknown; the dogs sharing a registration and the dogs that name it as a parent, whose parent
    // is therefore unknown); the rest are only named in it (the parent, the candidates).
    std::size_t subjects = static_cast<std::size_t>(-1);

    bool isAbout(const std::string &file) const;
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

// Link keys to the dog that has each: a table open at every slot's hash, so that a look-up among a
// hundred thousand keys mostly waits on memory once (a node-based map waits three times).
class LinkIndex {
public:
    using Entry = std::pair<std::string, int>;
    void reserve(std::size_t count);
    // Adds key for value unless the key is there already; either way, the key's entry.
    std::pair<Entry *, bool> emplace(std::string key, int value);
    // The key's entry, or nullptr.
    const Entry *find(const std::string &key) const;
    const std::vector<Entry> &entries() const { return m_entries; }

private:
    void grow(std::size_t slots);
    std::vector<Entry> m_entries;
    // Per slot: the hash's upper half and the entry's place plus one (0: empty).
    std::vector<uint64_t> m_slots;
};

// The readable dogs that alone hold a registration (or a name), by the length of its key.
struct KennelNearIndex {
    std::unordered_map<std::size_t, std::vector<int>> registrations;
    std::unordered_map<std::size_t, std::vector<int>> names;
};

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
    // A parent given this way links no dog because several dogs have the registration (or, without
    // one, the name).
    bool isAmbiguousParent(const std::string &registration, const std::string &name) const;
    // The dogs a parent given this way may have been meant to be, the nearest first: the readable
    // dogs whose registration is fewest edits (at most two) from it, then the dog of that name (or,
    // when no registration came near and no dog has the name, those whose name is nearest). The
    // same search offers the candidates of an unknown parent.
    std::vector<int> closestDogs(const std::string &registration, const std::string &name) const;
    // The same search with the dogs' keys sorted by length once (nearIndex), for a search made again
    // and again, as a parent is typed, without walking every dog each time.
    std::vector<int> closestDogs(const std::string &registration, const std::string &name,
                                 const KennelNearIndex &index) const;
    KennelNearIndex nearIndex() const;
    // The dog read from this file (full path as scanned), or kNoDog.
    int findByFile(const std::string &file) const;

    // The problems that name the given dog's file.
    std::vector<const KennelProblem *> problemsOf(int index) const;

    // The animals the COI is computed over: the dogs (0 to size() - 1), then the parents named by a
    // registration (or, without one, a name) that no dog has, each once however many offspring
    // name it. Their links leave out what cannot count: a dog given as its own parent, and the one
    // link of a loop of dogs that are their own ancestors by which the walk came round again.
    int animalCount() const { return static_cast<int>(m_animalDam.size()); }
    int animalDam(int animal) const { return m_animalDam[static_cast<std::size_t>(animal)]; }
    int animalSire(int animal) const { return m_animalSire[static_cast<std::size_t>(animal)]; }
    bool isDog(int animal) const { return animal >= 0 && animal < size(); }
    const std::string &animalName(int animal) const;
    const std::string &animalRegistration(int animal) const;
    // Parents come before their offspring in this order (0 for the oldest).
    int animalRank(int animal) const { return m_rank[static_cast<std::size_t>(animal)]; }
    // The animals from the oldest to the youngest.
    const std::vector<int> &animalsOldestFirst() const { return m_oldestFirst; }
    // The generations of known ancestors above an animal along its longest line (0: no parent known).
    int animalDepth(int animal) const { return m_depth[static_cast<std::size_t>(animal)]; }

private:
    int linkParent(const std::string &registration, const std::string &name) const;
    void findOwnAncestors();
    void linkAnimals();
    void findUnknownParents();

    std::vector<KennelDog> m_dogs;
    std::vector<int> m_dam;
    std::vector<int> m_sire;
    std::vector<KennelProblem> m_problems;
    // Link key to the dog that has it, or kAmbiguous when several have it.
    LinkIndex m_byRegistration;
    LinkIndex m_byName;
    // Parents without a record of their own, from animal size().
    struct OutsideParent {
        std::string name;
        std::string registration;
    };
    std::vector<OutsideParent> m_outside;
    std::vector<int> m_animalDam;
    std::vector<int> m_animalSire;
    std::vector<int> m_rank;
    std::vector<int> m_oldestFirst;
    std::vector<int> m_depth;
};

} // namespace velmaro
