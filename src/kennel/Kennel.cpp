// Linking the dogs of a kennel to their dams and sires, and the problems found on the way.
#include "kennel/Kennel.h"

#include "record/RecordFields.h"

#include <algorithm>
#include <functional>
#include <future>
#include <iterator>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

namespace velmaro {

namespace {

// Stored for a key that more than one dog holds; every look-up turns it into kNoDog, so a shared
// key never links a parent.
constexpr int kAmbiguous = -2;
// From this many dogs the links are made on two threads.
constexpr int kLinkOnTwoThreadsFrom = 20000;

// work started on a thread of its own, or nothing (an empty future) when no thread can be started,
// so that the caller does it itself.
template <typename Work>
auto onAnotherThread(Work work) -> std::future<decltype(work())>
{
    try {
        // std::async with launch::async throws std::system_error when no thread can be started;
        // the returned empty future has valid() false, which each caller tests before doing the
        // work itself.
        return std::async(std::launch::async, std::move(work));
    } catch (const std::system_error &) {
        return {};
    }
}

// Only these four ASCII characters count here; blankAt adds the no-break space.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of the blank that starts (or, with atEnd, ends) text at the given end, 0 when none:
// the ASCII blanks and the no-break space U+00A0 that word processors put into copied numbers.
std::size_t blankAt(const std::string &text, std::size_t from, std::size_t to, bool atEnd)
{
    // An empty range has no blank, which ends the trimming loops of linkKey.
    if (from >= to)
        return 0;
    const std::size_t last = to - 1;
    if (isBlank(text[atEnd ? last : from]))
        return 1;
    // The two-byte check needs two bytes in the range; with atEnd it reads last-1 and last, so
    // "12\xC2\xA0" (from 0, to 4) yields 2 and trims to "12".
    if (to - from >= 2) {
        const std::size_t lead = atEnd ? last - 1 : from;
        if (text[lead] == '\xC2' && text[lead + 1] == '\xA0')
            return 2;
    }
    return 0;
}

// A dog without a name is named by its file, so every message can point to the dog.
std::string describeDog(const KennelDog &dog)
{
    const std::string &name = dog.record.Name;
    if (!name.empty())
        return "\"" + name + "\"";
    return "the dog of " + dog.file;
}

// Loaded is not an unreadable outcome and gets no text.
const char *unreadableReason(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::NoFile: return "the file is gone";
    case LoadOutcome::Unreadable: return "the file cannot be read or is not well-formed XML";
    case LoadOutcome::NoElement: return "the file holds no XML element";
    case LoadOutcome::IncompatibleVersion: return "the file is of an incompatible dog record format version";
    case LoadOutcome::Loaded: break;
    }
    return "";
}

// Empty keys are never indexed. A second dog with the same key turns the entry into kAmbiguous,
// and a third leaves it that way, so the first holder is not remembered.
void addToIndex(LinkIndex &index, const std::string &key, int dog)
{
    if (key.empty())
        return;
    const auto [it, inserted] = index.emplace(key, dog);
    if (!inserted)
        it->second = kAmbiguous;
}

} // namespace

namespace {

// The upper 32 bits of a key's hash sit in its slot beside the entry number plus one. Most keys
// that differ are rejected without a string compare, and a slot of 0 means empty.
constexpr uint64_t kTagBits = 0xFFFFFFFF00000000ULL;

// Slots are chosen by hash & mask, so the table size must stay a power of two.
uint64_t linkHash(const std::string &key) { return std::hash<std::string>{}(key); }

} // namespace

// Slots are a power of two, at least 16 and at least twice count; count 20000 gives 65536, because
// 32768 < 40000. The table only grows here, never shrinks.
void LinkIndex::reserve(std::size_t count)
{
    m_entries.reserve(count);
    std::size_t slots = 16;
    while (slots < count * 2)
        slots *= 2;
    if (slots > m_slots.size())
        grow(slots);
}

// Rebuilds every slot from m_entries with linear probing that wraps through mask. Entries keep
// their positions, so the numbers stored in the slots stay valid.
void LinkIndex::grow(std::size_t slots)
{
    m_slots.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        const uint64_t hash = linkHash(m_entries[e].first);
        std::size_t at = hash & mask;
        while (m_slots[at] != 0)
            at = (at + 1) & mask;
        m_slots[at] = (hash & kTagBits) | (e + 1);
    }
}

// Returns the existing entry with false for a key already present, leaving its value alone;
// addToIndex and the registration index rely on that to mark ambiguity.
std::pair<LinkIndex::Entry *, bool> LinkIndex::emplace(std::string key, int value)
{
    // At most half of the slots are taken, so that a look-up meets few others on its way.
    if ((m_entries.size() + 1) * 2 > m_slots.size())
        grow(std::max<std::size_t>(16, m_slots.size() * 2));
    // Growing first keeps at least half the slots empty, which also ensures that the probe loop
    // below always reaches an empty slot.
    const uint64_t hash = linkHash(key);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const uint64_t slot = m_slots[at];
        if (slot == 0) {
            m_entries.emplace_back(std::move(key), value);
            // After emplace_back, size() is the new entry's position plus one, the form the slots
            // store.
            m_slots[at] = (hash & kTagBits) | m_entries.size();
            return {&m_entries.back(), true};
        }
        if ((slot & kTagBits) == (hash & kTagBits)) {
            // Masking off the tag and subtracting one recovers the entry's position in m_entries.
            Entry &entry = m_entries[(slot & ~kTagBits) - 1];
            if (entry.first == key)
                return {&entry, false};
        }
    }
}

// Returns nullptr when nothing was ever inserted or when probing meets an empty slot before the
// key; an empty key is never found, since none is indexed.
const LinkIndex::Entry *LinkIndex::find(const std::string &key) const
{
    if (m_slots.empty())
        return nullptr;
    const uint64_t hash = linkHash(key);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const uint64_t slot = m_slots[at];
        if (slot == 0)
            return nullptr;
        if ((slot & kTagBits) == (hash & kTagBits)) {
            const Entry &entry = m_entries[(slot & ~kTagBits) - 1];
            if (entry.first == key)
                return &entry;
        }
    }
}

// dog.record starts default-built, so only the listed text fields are filled; the breeding and
// medical lists stay empty and only their sizes are kept.
KennelDog kennelDogFrom(std::string file, const RecordLoad &load)
{
    KennelDog dog;
    dog.file = std::move(file);
    dog.outcome = load.outcome;
    const DogRecord &r = load.record;
    DogRecord &k = dog.record;
    // Every text value of the record, as the field table lists them; rows and notes are only counted.
    for (const RecordTextField &field : kRecordTextFields)
        k.*field.member = r.*field.member;
    // Cleared after the copy, so no kennel dog keeps a font name even if the field table carries
    // it.
    k.Style.FontName.clear();
    dog.breedingRows = static_cast<uint32_t>(r.Breeding.size());
    dog.medicalRows = static_cast<uint32_t>(r.Medical.size());
    return dog;
}

// Gives each problem kind a fixed hyphenated name; a value outside the enum gets "".
const char *problemKindName(KennelProblemKind kind)
{
    switch (kind) {
    case KennelProblemKind::DuplicateRegistration: return "duplicate-registration";
    case KennelProblemKind::DamIsMale: return "dam-is-male";
    case KennelProblemKind::SireIsFemale: return "sire-is-female";
    case KennelProblemKind::OwnAncestor: return "own-ancestor";
    case KennelProblemKind::Unreadable: return "unreadable";
    case KennelProblemKind::UnknownParent: return "unknown-parent";
    case KennelProblemKind::AmbiguousParent: return "ambiguous-parent";
    }
    return "";
}

// Lowers ASCII A-Z and the two-byte UTF-8 capitals C3 80 to C3 9E by adding 0x20 to the second
// byte, so "É" (C3 89) becomes "é" (C3 A9). Other bytes stay as they are, so other letters keep
// their case.
std::string foldCase(const std::string &text)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00C0 to U+00DE, the capitals of Latin-1 (but U+00D7, the multiplication sign).
            const auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                out[i + 1] = static_cast<char>(next + 0x20);
            // Skips the second byte of each C3 pair, so it is never read as the start of another
            // character.
            ++i;
        }
    }
    return out;
}

// Trims ASCII blanks and no-break spaces at both ends, then folds case; " Ch. Rex\xC2\xA0" gives
// "ch. rex". "NA" in any case gives "", which every caller treats as no value.
std::string linkKey(const std::string &value)
{
    std::size_t from = 0;
    std::size_t to = value.size();
    while (std::size_t n = blankAt(value, from, to, false))
        from += n;
    while (std::size_t n = blankAt(value, from, to, true))
        to -= n;
    std::string key = foldCase(value.substr(from, to - from));
    if (key == "na")
        key.clear();
    return key;
}

// The steps depend on their order: the indexes before any linking, the duplicate problems before
// findUnknownParents (which adds children to them), m_dam and m_sire before findOwnAncestors, and
// m_animalDam and m_animalSire from findUnknownParents before linkAnimals.
Kennel::Kennel(std::vector<KennelDog> dogs, const std::vector<std::string> &unreadableFolders) : m_dogs(std::move(dogs))
{
    for (const std::string &folder : unreadableFolders)
        m_problems.push_back({KennelProblemKind::Unreadable, {folder}, "Not read: " + folder + ": the folder cannot be read"});
    // Every dog starts with no dam and no sire; an unreadable dog keeps kNoDog for both.
    const int count = size();
    m_dam.assign(m_dogs.size(), kNoDog);
    m_sire.assign(m_dogs.size(), kNoDog);

    // The two indexes are built side by side on a big kennel: each is a hundred thousand look-ups
    // that mostly wait on memory.
    const bool twoThreads = count >= kLinkOnTwoThreadsFrom && std::thread::hardware_concurrency() > 1;
    // Builds the registration index like addToIndex but also reports whether any key was shared,
    // so the duplicate pass below runs only when needed. Unreadable dogs and blank registrations
    // never enter it.
    const auto indexRegistrations = [this, count] {
        bool duplicate = false;
        m_byRegistration.reserve(m_dogs.size());
        for (int i = 0; i < count; ++i) {
            const KennelDog &d = dog(i);
            if (!d.readable())
                continue;
            std::string registration = linkKey(d.record.Registration);
            if (registration.empty())
                continue;
            const auto [it, inserted] = m_byRegistration.emplace(std::move(registration), i);
            if (!inserted) {
                it->second = kAmbiguous;
                duplicate = true;
            }
        }
        return duplicate;
    };
    // While another thread builds the registration index, this thread builds m_byName and adds the
    // unreadable-dog problems; the two write to different members.
    std::future<bool> registrations;
    if (twoThreads)
        registrations = onAnotherThread(indexRegistrations);
    m_byName.reserve(m_dogs.size());
    for (int i = 0; i < count; ++i) {
        const KennelDog &d = dog(i);
        if (!d.readable()) {
            m_problems.push_back({KennelProblemKind::Unreadable, {d.file},
                                  "Not read: " + d.file + ": "
                                      + (d.problem.empty() ? std::string(unreadableReason(d.outcome)) : d.problem)});
            continue;
        }
        addToIndex(m_byName, linkKey(d.record.Name), i);
    }
    // get() waits for the other thread and rethrows any exception it raised; without a thread, the
    // registration index is built here, after the names.
    const bool anyDuplicate = registrations.valid() ? registrations.get() : indexRegistrations();

    // Duplicates in the order of their first file, so the list reads the same every time. Only the
    // dogs whose registration more than one has are gathered, so a kennel without any costs nothing.
    std::vector<std::vector<int>> duplicates;
    // Each group lists its dogs in rising order because i rises; sorting the groups then orders
    // them by their first dog.
    if (anyDuplicate) {
        std::unordered_map<std::string, std::vector<int>> sameRegistration;
        for (int i = 0; i < count; ++i) {
            if (!dog(i).readable())
                continue;
            std::string registration = linkKey(dog(i).record.Registration);
            const LinkIndex::Entry *it = registration.empty() ? nullptr : m_byRegistration.find(registration);
            if (it && it->second == kAmbiguous)
                sameRegistration[std::move(registration)].push_back(i);
        }
        for (auto &[key, members] : sameRegistration)
            duplicates.push_back(std::move(members));
        std::sort(duplicates.begin(), duplicates.end());
    }
    for (const std::vector<int> &members : duplicates) {
        KennelProblem problem{KennelProblemKind::DuplicateRegistration, {}, {}};
        for (int member : members)
            problem.files.push_back(dog(member).file);
        // The message shows the first member's registration as its file writes it, not the folded
        // key.
        problem.message = std::to_string(members.size()) + " dogs have the registration \""
            + dog(members.front()).record.Registration + "\", so none of them is linked as a parent by it";
        m_problems.push_back(std::move(problem));
    }

    // Each dog's dam and sire, the first half of the dogs beside the second on a big kennel; the
    // problems of each half are put together in the order of the dogs.
    const auto linkDogs = [this](int from, int to, std::vector<KennelProblem> &problems) {
        for (int i = from; i < to; ++i) {
            const KennelDog &d = dog(i);
            if (!d.readable())
                continue;
            const int damIndex = linkParent(d.record.DamRegistration, d.record.DamName);
            const int sireIndex = linkParent(d.record.SireRegistration, d.record.SireName);
            m_dam[static_cast<std::size_t>(i)] = damIndex;
            m_sire[static_cast<std::size_t>(i)] = sireIndex;
            // The gender is compared exactly with "M" or "F"; any other value raises no problem.
            if (damIndex != kNoDog && dog(damIndex).record.Gender == "M")
                problems.push_back({KennelProblemKind::DamIsMale, {d.file, dog(damIndex).file},
                                    "The dam of " + describeDog(d) + " is " + describeDog(dog(damIndex))
                                        + ", whose record says male",
                                    1});
            if (sireIndex != kNoDog && dog(sireIndex).record.Gender == "F")
                problems.push_back({KennelProblemKind::SireIsFemale, {d.file, dog(sireIndex).file},
                                    "The sire of " + describeDog(d) + " is " + describeDog(dog(sireIndex))
                                        + ", whose record says female",
                                    1});
        }
    };
    // With 30001 dogs on two threads, this thread links dogs 0 to 14999 and the other links 15000
    // to 30000; its problems are appended afterwards, keeping the dogs' order.
    const int half = twoThreads ? count / 2 : count;
    std::vector<KennelProblem> secondHalf;
    std::future<void> second;
    if (half < count)
        second = onAnotherThread([&] { linkDogs(half, count, secondHalf); });
    // If no thread could be started, this thread links every dog itself.
    linkDogs(0, second.valid() ? half : count, m_problems);
    if (second.valid()) {
        // Waits for the second half before its problems are read.
        second.get();
        std::move(secondHalf.begin(), secondHalf.end(), std::back_inserter(m_problems));
    }
    findOwnAncestors();
    findUnknownParents();
    linkAnimals();
}

// Only the first subjects files count; the files after them are candidates or the children that
// name a shared registration. An unknown-parent problem with files [child, candidate] is about the
// child only. min keeps a too-large subjects within files.
bool KennelProblem::isAbout(const std::string &file) const
{
    const std::size_t count = std::min(subjects, files.size());
    return std::find(files.begin(), files.begin() + static_cast<std::ptrdiff_t>(count), file)
        != files.begin() + static_cast<std::ptrdiff_t>(count);
}

// Numbers from size() up are outside animals, so animal size()+2 is m_outside[2].
const std::string &Kennel::animalName(int animal) const
{
    if (isDog(animal))
        return dog(animal).record.Name;
    return m_outside[static_cast<std::size_t>(animal - size())].name;
}

const std::string &Kennel::animalRegistration(int animal) const
{
    if (isDog(animal))
        return dog(animal).record.Registration;
    return m_outside[static_cast<std::size_t>(animal - size())].registration;
}

// A registration, when given, decides alone: if it finds no dog or a shared one, the name is not
// consulted.
int Kennel::linkParent(const std::string &registration, const std::string &name) const
{
    const std::string byRegistration = linkKey(registration);
    if (!byRegistration.empty()) {
        const LinkIndex::Entry *it = m_byRegistration.find(byRegistration);
        return !it || it->second == kAmbiguous ? kNoDog : it->second;
    }
    const std::string byName = linkKey(name);
    if (byName.empty())
        return kNoDog;
    const LinkIndex::Entry *it = m_byName.find(byName);
    return !it || it->second == kAmbiguous ? kNoDog : it->second;
}

// Chooses its key the same way linkParent does, so it is true exactly when linkParent returned
// kNoDog because of a shared key.
bool Kennel::isAmbiguousParent(const std::string &registration, const std::string &name) const
{
    const std::string byRegistration = linkKey(registration);
    if (!byRegistration.empty()) {
        const LinkIndex::Entry *it = m_byRegistration.find(byRegistration);
        return it && it->second == kAmbiguous;
    }
    const std::string byName = linkKey(name);
    if (byName.empty())
        return false;
    const LinkIndex::Entry *it = m_byName.find(byName);
    return it && it->second == kAmbiguous;
}

int Kennel::findByRegistration(const std::string &registration) const
{
    const std::string key = linkKey(registration);
    if (key.empty())
        return kNoDog;
    const LinkIndex::Entry *it = m_byRegistration.find(key);
    return !it || it->second == kAmbiguous ? kNoDog : it->second;
}

int Kennel::findByName(const std::string &name) const
{
    const std::string key = linkKey(name);
    if (key.empty())
        return kNoDog;
    const LinkIndex::Entry *it = m_byName.find(key);
    return !it || it->second == kAmbiguous ? kNoDog : it->second;
}

// A linear scan comparing file strings exactly; the first match wins.
int Kennel::findByFile(const std::string &file) const
{
    for (int i = 0; i < size(); ++i)
        if (dog(i).file == file)
            return i;
    return kNoDog;
}

// Unlike isAbout, any file of the problem counts, including candidates and the children added to a
// duplicate problem.
std::vector<const KennelProblem *> Kennel::problemsOf(int index) const
{
    std::vector<const KennelProblem *> found;
    const std::string &file = dog(index).file;
    for (const KennelProblem &problem : m_problems)
        if (std::find(problem.files.begin(), problem.files.end(), file) != problem.files.end())
            found.push_back(&problem);
    return found;
}

// Dogs that are their own ancestors are the strongly connected groups of the parent links (Tarjan's
// algorithm, without recursion so that a long line of descent cannot exhaust the stack). The links
// stay as the files give them; pedigrees and COI stop where a dog comes round again.
void Kennel::findOwnAncestors()
{
    const int count = size();
    std::vector<int> index(m_dogs.size(), -1);
    std::vector<int> low(m_dogs.size(), 0);
    std::vector<char> onStack(m_dogs.size(), 0);
    std::vector<int> stack;
    std::vector<std::vector<int>> groups;
    int next = 0;
    struct Frame {
        int dog;
        int edge; // 0 dam, 1 sire, 2 done
    };
    std::vector<Frame> frames;
    const auto parentOf = [this](int d, int edge) { return edge == 0 ? dam(d) : sire(d); };

    for (int start = 0; start < count; ++start) {
        if (index[static_cast<std::size_t>(start)] >= 0)
            continue;
        frames.push_back({start, 0});
        while (!frames.empty()) {
            Frame &frame = frames.back();
            const auto v = static_cast<std::size_t>(frame.dog);
            // A frame is numbered on its first visit only; when a parent's frame returns, this
            // dog's index is already set and the visit goes on to the next edge.
            if (frame.edge == 0 && index[v] < 0) {
                index[v] = low[v] = next++;
                stack.push_back(frame.dog);
                onStack[v] = 1;
            }
            if (frame.edge < 2) {
                // edge moves on before the parent frame may be pushed; frame is not used after
                // push_back, which may move the frames vector.
                const int w = parentOf(frame.dog, frame.edge++);
                if (w == kNoDog)
                    continue;
                const auto wi = static_cast<std::size_t>(w);
                if (index[wi] < 0)
                    frames.push_back({w, 0});
                else if (onStack[wi])
                    low[v] = std::min(low[v], index[wi]);
                continue;
            }
            // This dog is the first of its group reached: the group is every dog on the stack down
            // to it.
            if (low[v] == index[v]) {
                std::vector<int> group;
                int w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[static_cast<std::size_t>(w)] = 0;
                    group.push_back(w);
                } while (w != frame.dog);
                // A group of one dog is a loop only when that dog is its own dam or sire.
                const bool selfParent = dam(frame.dog) == frame.dog || sire(frame.dog) == frame.dog;
                if (group.size() > 1 || selfParent)
                    groups.push_back(std::move(group));
            }
            const int finished = frame.dog;
            frames.pop_back();
            // The frame below belongs to the dog whose dam or sire just finished; it takes the
            // finished dog's low.
            if (!frames.empty()) {
                const auto parent = static_cast<std::size_t>(frames.back().dog);
                low[parent] = std::min(low[parent], low[static_cast<std::size_t>(finished)]);
            }
        }
    }

    // Sorting members and groups makes the problem list follow dog order, not the order of the
    // walk.
    for (std::vector<int> &group : groups)
        std::sort(group.begin(), group.end());
    std::sort(groups.begin(), groups.end());
    for (const std::vector<int> &group : groups) {
        KennelProblem problem{KennelProblemKind::OwnAncestor, {}, {}};
        std::string names;
        for (int member : group) {
            problem.files.push_back(dog(member).file);
            names += (names.empty() ? "" : ", ") + describeDog(dog(member));
        }
        problem.message = group.size() == 1 ? describeDog(dog(group.front())) + " is its own parent"
                                            : "These dogs are their own ancestors: " + names;
        m_problems.push_back(std::move(problem));
    }
}

namespace {

// The Levenshtein distance of a and b when it is at most limit, else limit + 1.
std::size_t editDistanceWithin(const std::string &a, const std::string &b, std::size_t limit)
{
    // Two strings whose lengths differ by more than limit need more than limit edits, so no table
    // is filled.
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    if ((n > m ? n - m : m - n) > limit)
        return limit + 1;
    // One row of the edit table; diagonal holds the previous row's value at j-1.
    std::vector<std::size_t> row(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t best = row[0];
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
            best = std::min(best, row[j]);
        }
        // No later row can go below this row's smallest value, so the comparison stops early:
        // "abc" against "xyz" with limit 2 has row minimums 1, 2, 3 and returns 3 after the third
        // row.
        if (best > limit)
            return limit + 1;
    }
    return row[m];
}

// Comparing every unknown registration with every registration of the kennel is kept within this
// many comparisons; past it only the same-name candidates are offered.
constexpr std::size_t kNearRegistrationBudget = 20'000'000;
// No more than this many candidates are offered for one parent.
constexpr std::size_t kMostCandidates = 3;

using HoldersByLength = std::unordered_map<std::size_t, std::vector<int>>;

// The link keys of the index that have one holder, by their length, each length's holders in
// kennel order.
HoldersByLength holdersByLength(const LinkIndex &index, std::size_t *held = nullptr)
{
    // Keys that several dogs hold are left out, and held counts the holders kept. Buckets by
    // length let nearestHolders skip any key more than two characters longer or shorter.
    HoldersByLength byLength;
    for (const auto &[known, holder] : index.entries())
        if (holder != kAmbiguous) {
            byLength[known.size()].push_back(holder);
            if (held)
                ++*held;
        }
    for (auto &[length, holders] : byLength)
        std::sort(holders.begin(), holders.end());
    return byLength;
}

// The holders whose key (keyOf) is nearest to key, at most two edits away; only those at the
// nearest distance, as a key one edit away says more than any two edits away.
template <typename KeyOf>
std::vector<int> nearestHolders(const std::string &key, const HoldersByLength &byLength, KeyOf keyOf,
                                std::size_t &comparisons)
{
    std::vector<std::pair<std::size_t, int>> scored;
    // Only lengths within two of the key's can be two edits away; a key of length 1 looks at
    // lengths 0 to 3.
    for (std::size_t length = key.size() > 2 ? key.size() - 2 : 0; length <= key.size() + 2; ++length) {
        const auto bucket = byLength.find(length);
        if (bucket == byLength.end())
            continue;
        for (int holder : bucket->second) {
            ++comparisons;
            const std::size_t distance = editDistanceWithin(key, keyOf(holder), 2);
            if (distance <= 2)
                scored.emplace_back(distance, holder);
        }
    }
    std::sort(scored.begin(), scored.end());
    std::vector<int> found;
    // Only the candidates at the best distance are taken: scored (1,7), (1,12), (2,3) gives [7,
    // 12].
    for (std::size_t i = 0; i < scored.size() && i < kMostCandidates && scored[i].first == scored[0].first; ++i)
        found.push_back(scored[i].second);
    return found;
}

} // namespace

// Builds only the buckets the three-argument overload will read: registrations when a registration
// is given, and names only when no single dog holds the name.
std::vector<int> Kennel::closestDogs(const std::string &registration, const std::string &name) const
{
    KennelNearIndex index;
    if (!linkKey(registration).empty())
        index.registrations = holdersByLength(m_byRegistration);
    const LinkIndex::Entry *named = m_byName.find(linkKey(name));
    if (!linkKey(name).empty() && (!named || named->second == kAmbiguous))
        index.names = holdersByLength(m_byName);
    return closestDogs(registration, name, index);
}

// Builds both buckets at once for callers that ask about many parents with the same index.
KennelNearIndex Kennel::nearIndex() const
{
    return {holdersByLength(m_byRegistration), holdersByLength(m_byName)};
}

// Near registrations come first; a dog that alone holds the name is added when not already among
// them. Near names are searched only when the name finds no single dog and the registration
// offered nothing.
std::vector<int> Kennel::closestDogs(const std::string &registration, const std::string &name,
                                     const KennelNearIndex &index) const
{
    std::vector<int> found;
    std::size_t comparisons = 0;
    const std::string registrationKey = linkKey(registration);
    const std::string nameKey = linkKey(name);
    if (!registrationKey.empty())
        found = nearestHolders(registrationKey, index.registrations,
                               [this](int holder) { return linkKey(dog(holder).record.Registration); }, comparisons);
    if (!nameKey.empty()) {
        const LinkIndex::Entry *named = m_byName.find(nameKey);
        if (named && named->second != kAmbiguous) {
            if (std::find(found.begin(), found.end(), named->second) == found.end())
                found.push_back(named->second);
        } else if (found.empty()) {
            found = nearestHolders(nameKey, index.names,
                                   [this](int holder) { return linkKey(dog(holder).record.Name); }, comparisons);
        }
    }
    return found;
}

// A parent given by a registration or name that no dog has is an animal of its own (an outside
// stud dog named by several litters is one sire to all of them), and a problem for each dog that
// names it, with the dogs it may have been meant to be. A name several dogs share links nothing.
void Kennel::findUnknownParents()
{
    const int count = size();
    // Every dog starts with the parent links from the indexes; outside animals get numbers from
    // count up.
    m_animalDam = m_dam;
    m_animalSire = m_sire;
    std::unordered_map<std::string, int> outsideByKey;
    // The duplicate-registration problems by the registration they share, to list the offspring
    // that name it.
    std::unordered_map<std::string, std::size_t> duplicateByKey;
    std::unordered_map<std::string, std::size_t> duplicateByFile;
    // Each duplicate problem is found by its first file, the lowest-numbered dog holding the
    // shared registration, and then by that dog's registration key.
    for (std::size_t p = 0; p < m_problems.size(); ++p)
        if (m_problems[p].kind == KennelProblemKind::DuplicateRegistration)
            duplicateByFile.emplace(m_problems[p].files.front(), p);
    for (int i = 0; i < count && !duplicateByFile.empty(); ++i) {
        const auto it = duplicateByFile.find(dog(i).file);
        if (it != duplicateByFile.end() && dog(i).readable())
            duplicateByKey[linkKey(dog(i).record.Registration)] = it->second;
    }
    // Sized before any new problem is added, so only the problems already present, among them
    // every duplicate one, can be counted.
    std::vector<std::size_t> namedByChildren(m_problems.size(), 0);

    // Registrations by length, for the near-miss candidates; gathered when the first unknown
    // registration is met, so a kennel whose every parent is found never walks the index.
    HoldersByLength byLength;
    std::size_t registered = 0;
    bool lengthsGathered = false;
    std::unordered_map<std::string, std::vector<int>> nearCache;
    std::size_t comparisons = 0;
    const auto nearRegistrations = [&](const std::string &key) -> const std::vector<int> & {
        const auto cached = nearCache.find(key);
        if (cached != nearCache.end())
            return cached->second;
        if (!lengthsGathered) {
            lengthsGathered = true;
            byLength = holdersByLength(m_byRegistration, &registered);
        }
        // An empty result is cached too, so a key refused by the budget is not tried again.
        std::vector<int> &found = nearCache[key];
        // A search is refused when a full pass over every registration could pass the budget: with
        // 20000 registrations it is refused once comparisons exceed 19,980,000.
        if (comparisons + registered > kNearRegistrationBudget)
            return found;
        found = nearestHolders(key, byLength, [this](int holder) { return linkKey(dog(holder).record.Registration); },
                               comparisons);
        return found;
    };

    for (int i = 0; i < count; ++i) {
        const KennelDog &d = dog(i);
        if (!d.readable())
            continue;
        for (const bool isDam : {true, false}) {
            // A dog given as its own parent stays a problem (own-ancestor) but counts as unknown.
            int &animalLink = isDam ? m_animalDam[static_cast<std::size_t>(i)] : m_animalSire[static_cast<std::size_t>(i)];
            // Because dam(i) or sire(i) still equals i, the check below skips this dog, so no
            // outside animal or unknown-parent problem is made for it.
            if (animalLink == i)
                animalLink = kNoDog;
            if ((isDam ? dam(i) : sire(i)) != kNoDog)
                continue;
            const std::string &registration = isDam ? d.record.DamRegistration : d.record.SireRegistration;
            const std::string &name = isDam ? d.record.DamName : d.record.SireName;
            const std::string registrationKey = linkKey(registration);
            const std::string nameKey = linkKey(name);
            const char *role = isDam ? "dam" : "sire";
            // A registration that several dogs share links no parent; the child joins that
            // duplicate problem's files after its subjects, and the child count is raised.
            if (!registrationKey.empty()) {
                const auto duplicate = duplicateByKey.find(registrationKey);
                if (duplicate != duplicateByKey.end()) {
                    m_problems[duplicate->second].files.push_back(d.file);
                    ++namedByChildren[duplicate->second];
                    continue;
                }
            } else if (nameKey.empty()) {
                continue;
            } else {
                const LinkIndex::Entry *named = m_byName.find(nameKey);
                // A name is used only when no registration is given, so this is the case in which
                // linkParent refused a shared name. The count in the message leaves out the child
                // itself.
                if (named && named->second == kAmbiguous) {
                    KennelProblem problem{KennelProblemKind::AmbiguousParent, {d.file}, {}, 1};
                    for (int j = 0; j < count; ++j)
                        if (dog(j).readable() && linkKey(dog(j).record.Name) == nameKey)
                            problem.files.push_back(dog(j).file);
                    problem.message = "The " + std::string(role) + " of " + describeDog(d) + " is given as \"" + name
                        + "\", the name of " + std::to_string(problem.files.size() - 1)
                        + " dogs, so it is not linked; give its registration";
                    m_problems.push_back(std::move(problem));
                    continue;
                }
            }

            // No dog has it: one outside animal for every dog that names it the same way.
            const std::string outsideKey = registrationKey.empty() ? "n:" + nameKey : "r:" + registrationKey;
            // count plus the outside animals so far is the number the push below gives the new
            // animal.
            const auto [slot, added] = outsideByKey.emplace(outsideKey, static_cast<int>(count + m_outside.size()));
            if (added)
                m_outside.push_back({name, registrationKey.empty() ? std::string() : registration});
            animalLink = slot->second;

            KennelProblem problem{KennelProblemKind::UnknownParent, {d.file}, {}, 1};
            std::vector<int> candidates;
            // A registration that is not found still lets a dog holding the name be offered,
            // beside the near registrations.
            if (!registrationKey.empty())
                candidates = nearRegistrations(registrationKey);
            if (!nameKey.empty()) {
                const LinkIndex::Entry *named = m_byName.find(nameKey);
                if (named && named->second != kAmbiguous
                    && std::find(candidates.begin(), candidates.end(), named->second) == candidates.end())
                    candidates.push_back(named->second);
            }
            problem.message = "The " + std::string(role) + " of " + describeDog(d) + ", "
                + (registrationKey.empty() ? "\"" + name + "\"" : "registration \"" + registration + "\"")
                + ", is not a dog of the kennel";
            std::string offered;
            for (int candidate : candidates) {
                problem.files.push_back(dog(candidate).file);
                offered += (offered.empty() ? "" : " or ") + describeDog(dog(candidate));
                if (!dog(candidate).record.Registration.empty())
                    offered += " (" + dog(candidate).record.Registration + ")";
            }
            if (!offered.empty())
                problem.message += "; did you mean " + offered + "?";
            m_problems.push_back(std::move(problem));
        }
    }
    // Appended after all dogs are seen, for example "; 3 dog(s) name it as a parent".
    for (std::size_t p = 0; p < namedByChildren.size(); ++p)
        if (namedByChildren[p] > 0)
            m_problems[p].message += "; " + std::to_string(namedByChildren[p]) + " dog(s) name it as a parent";
}

// Orders the animals parents first by a walk up the links that leaves out a link back to an
// animal still on the walk (so a loop of own ancestors stops there), and finds each one's depth.
void Kennel::linkAnimals()
{
    // Outside animals are added with kNoDog for both parents, so they have no parents and depth 0.
    const int total = size() + static_cast<int>(m_outside.size());
    m_animalDam.resize(static_cast<std::size_t>(total), kNoDog);
    m_animalSire.resize(static_cast<std::size_t>(total), kNoDog);
    m_rank.assign(static_cast<std::size_t>(total), -1);
    m_depth.assign(static_cast<std::size_t>(total), 0);
    m_oldestFirst.clear();
    m_oldestFirst.reserve(static_cast<std::size_t>(total));
    enum : char { kNew, kOnWalk, kDone };
    std::vector<char> state(static_cast<std::size_t>(total), kNew);
    struct Frame {
        int animal;
        int edge;
    };
    std::vector<Frame> frames;
    for (int start = 0; start < total; ++start) {
        if (state[static_cast<std::size_t>(start)] != kNew)
            continue;
        state[static_cast<std::size_t>(start)] = kOnWalk;
        frames.push_back({start, 0});
        while (!frames.empty()) {
            Frame &frame = frames.back();
            const auto at = static_cast<std::size_t>(frame.animal);
            if (frame.edge < 2) {
                // A link to an animal still on the walk is cut in m_animalDam or m_animalSire
                // itself, so later walks up these links stop there as well.
                int &link = frame.edge++ == 0 ? m_animalDam[at] : m_animalSire[at];
                if (link == kNoDog)
                    continue;
                const char parentState = state[static_cast<std::size_t>(link)];
                if (parentState == kOnWalk)
                    link = kNoDog;
                else if (parentState == kNew) {
                    state[static_cast<std::size_t>(link)] = kOnWalk;
                    // frame is not used after this push_back, which may move the frames vector;
                    // the loop picks up the new frame.
                    frames.push_back({link, 0});
                }
                continue;
            }
            // Every parent is done or cut by now, so depth is one more than the deepest parent: a
            // dam at depth 2 and a sire at depth 0 give 3.
            state[at] = kDone;
            int depth = 0;
            for (int parent : {m_animalDam[at], m_animalSire[at]})
                if (parent != kNoDog)
                    depth = std::max(depth, m_depth[static_cast<std::size_t>(parent)] + 1);
            m_depth[at] = depth;
            // The rank is the position in m_oldestFirst, so every parent ranks before its child.
            m_rank[at] = static_cast<int>(m_oldestFirst.size());
            m_oldestFirst.push_back(frame.animal);
            frames.pop_back();
        }
    }
}

} // namespace velmaro
