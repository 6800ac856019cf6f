// Linking the dogs of a kennel to their dams and sires, and the problems found on the way.
#include "kennel/Kennel.h"

#include "record/RecordFields.h"

#include <algorithm>
#include <utility>

namespace velmaro {

namespace {

constexpr int kAmbiguous = -2;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The length of the blank that starts (or, with atEnd, ends) text at the given end, 0 when none:
// the ASCII blanks and the no-break space U+00A0 that word processors put into copied numbers.
std::size_t blankAt(const std::string &text, std::size_t from, std::size_t to, bool atEnd)
{
    if (from >= to)
        return 0;
    const std::size_t last = to - 1;
    if (isBlank(text[atEnd ? last : from]))
        return 1;
    if (to - from >= 2) {
        const std::size_t lead = atEnd ? last - 1 : from;
        if (text[lead] == '\xC2' && text[lead + 1] == '\xA0')
            return 2;
    }
    return 0;
}

std::string describeDog(const KennelDog &dog)
{
    const std::string &name = dog.record.Name;
    if (!name.empty())
        return "\"" + name + "\"";
    return "the dog of " + dog.file;
}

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

void addToIndex(std::unordered_map<std::string, int> &index, const std::string &key, int dog)
{
    if (key.empty())
        return;
    const auto [it, inserted] = index.emplace(key, dog);
    if (!inserted)
        it->second = kAmbiguous;
}

} // namespace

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
    k.Style.FontName.clear();
    dog.breedingRows = static_cast<uint32_t>(r.Breeding.size());
    dog.medicalRows = static_cast<uint32_t>(r.Medical.size());
    return dog;
}

const char *problemKindName(KennelProblemKind kind)
{
    switch (kind) {
    case KennelProblemKind::DuplicateRegistration: return "duplicate-registration";
    case KennelProblemKind::DamIsMale: return "dam-is-male";
    case KennelProblemKind::SireIsFemale: return "sire-is-female";
    case KennelProblemKind::OwnAncestor: return "own-ancestor";
    case KennelProblemKind::Unreadable: return "unreadable";
    }
    return "";
}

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
            ++i;
        }
    }
    return out;
}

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

Kennel::Kennel(std::vector<KennelDog> dogs, const std::vector<std::string> &unreadableFolders) : m_dogs(std::move(dogs))
{
    for (const std::string &folder : unreadableFolders)
        m_problems.push_back({KennelProblemKind::Unreadable, {folder}, "Not read: " + folder + ": the folder cannot be read"});
    const int count = size();
    m_dam.assign(m_dogs.size(), kNoDog);
    m_sire.assign(m_dogs.size(), kNoDog);

    std::unordered_map<std::string, std::vector<int>> sameRegistration;
    for (int i = 0; i < count; ++i) {
        const KennelDog &d = dog(i);
        if (!d.readable()) {
            m_problems.push_back({KennelProblemKind::Unreadable, {d.file},
                                  "Not read: " + d.file + ": " + unreadableReason(d.outcome)});
            continue;
        }
        const std::string registration = linkKey(d.record.Registration);
        addToIndex(m_byRegistration, registration, i);
        addToIndex(m_byName, linkKey(d.record.Name), i);
        if (!registration.empty())
            sameRegistration[registration].push_back(i);
    }

    // Duplicates in the order of their first file, so the list reads the same every time.
    std::vector<std::vector<int>> duplicates;
    for (auto &[key, members] : sameRegistration)
        if (members.size() > 1)
            duplicates.push_back(std::move(members));
    std::sort(duplicates.begin(), duplicates.end());
    for (const std::vector<int> &members : duplicates) {
        KennelProblem problem{KennelProblemKind::DuplicateRegistration, {}, {}};
        for (int member : members)
            problem.files.push_back(dog(member).file);
        problem.message = std::to_string(members.size()) + " dogs have the registration \""
            + dog(members.front()).record.Registration + "\", so none of them is linked as a parent by it";
        m_problems.push_back(std::move(problem));
    }

    for (int i = 0; i < count; ++i) {
        const KennelDog &d = dog(i);
        if (!d.readable())
            continue;
        const int damIndex = linkParent(d.record.DamRegistration, d.record.DamName);
        const int sireIndex = linkParent(d.record.SireRegistration, d.record.SireName);
        m_dam[static_cast<std::size_t>(i)] = damIndex;
        m_sire[static_cast<std::size_t>(i)] = sireIndex;
        if (damIndex != kNoDog && dog(damIndex).record.Gender == "M")
            m_problems.push_back({KennelProblemKind::DamIsMale, {d.file, dog(damIndex).file},
                                  "The dam of " + describeDog(d) + " is " + describeDog(dog(damIndex))
                                      + ", whose record says male"});
        if (sireIndex != kNoDog && dog(sireIndex).record.Gender == "F")
            m_problems.push_back({KennelProblemKind::SireIsFemale, {d.file, dog(sireIndex).file},
                                  "The sire of " + describeDog(d) + " is " + describeDog(dog(sireIndex))
                                      + ", whose record says female"});
    }
    findOwnAncestors();
}

int Kennel::linkParent(const std::string &registration, const std::string &name) const
{
    const std::string byRegistration = linkKey(registration);
    if (!byRegistration.empty()) {
        const auto it = m_byRegistration.find(byRegistration);
        return it == m_byRegistration.end() || it->second == kAmbiguous ? kNoDog : it->second;
    }
    const std::string byName = linkKey(name);
    if (byName.empty())
        return kNoDog;
    const auto it = m_byName.find(byName);
    return it == m_byName.end() || it->second == kAmbiguous ? kNoDog : it->second;
}

int Kennel::findByRegistration(const std::string &registration) const
{
    const std::string key = linkKey(registration);
    if (key.empty())
        return kNoDog;
    const auto it = m_byRegistration.find(key);
    return it == m_byRegistration.end() || it->second == kAmbiguous ? kNoDog : it->second;
}

int Kennel::findByName(const std::string &name) const
{
    const std::string key = linkKey(name);
    if (key.empty())
        return kNoDog;
    const auto it = m_byName.find(key);
    return it == m_byName.end() || it->second == kAmbiguous ? kNoDog : it->second;
}

int Kennel::findByFile(const std::string &file) const
{
    for (int i = 0; i < size(); ++i)
        if (dog(i).file == file)
            return i;
    return kNoDog;
}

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
            if (frame.edge == 0 && index[v] < 0) {
                index[v] = low[v] = next++;
                stack.push_back(frame.dog);
                onStack[v] = 1;
            }
            if (frame.edge < 2) {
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
            if (low[v] == index[v]) {
                std::vector<int> group;
                int w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[static_cast<std::size_t>(w)] = 0;
                    group.push_back(w);
                } while (w != frame.dog);
                const bool selfParent = dam(frame.dog) == frame.dog || sire(frame.dog) == frame.dog;
                if (group.size() > 1 || selfParent)
                    groups.push_back(std::move(group));
            }
            const int finished = frame.dog;
            frames.pop_back();
            if (!frames.empty()) {
                const auto parent = static_cast<std::size_t>(frames.back().dog);
                low[parent] = std::min(low[parent], low[static_cast<std::size_t>(finished)]);
            }
        }
    }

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

} // namespace velmaro
