// Pedigree trees and the coefficient of inbreeding, computed through kinship coefficients.
//
// The ancestors taken in are those within the given number of generations of the litter (by their
// nearest path); a parent further back is an unknown founder. Inside that set the kinship f(a, b)
// follows the usual recursion: f(a, a) = (1 + f(sire a, dam a)) / 2, and for a younger than b,
// f(a, b) = (f(sire a, b) + f(dam a, b)) / 2. Memoised by pair, the work grows with the number of
// ancestors in the pedigree, never with the number of paths through it.
#include "kennel/Pedigree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmaro {

namespace {

int clampGenerations(int generations) { return std::clamp(generations, 1, kMaxGenerations); }

std::unique_ptr<PedigreeNode> parentNode(const Kennel &kennel, int linked, const std::string &name,
                                         const std::string &registration, int generationsLeft,
                                         std::vector<int> &line);

std::unique_ptr<PedigreeNode> dogNode(const Kennel &kennel, int dog, int generationsLeft, std::vector<int> &line)
{
    auto node = std::make_unique<PedigreeNode>();
    const DogRecord &r = kennel.dog(dog).record;
    node->name = r.Name;
    node->registration = r.Registration;
    node->dog = dog;
    if (generationsLeft <= 0 || std::find(line.begin(), line.end(), dog) != line.end())
        return node;
    line.push_back(dog);
    node->dam = parentNode(kennel, kennel.dam(dog), r.DamName, r.DamRegistration, generationsLeft - 1, line);
    node->sire = parentNode(kennel, kennel.sire(dog), r.SireName, r.SireRegistration, generationsLeft - 1, line);
    line.pop_back();
    return node;
}

std::unique_ptr<PedigreeNode> parentNode(const Kennel &kennel, int linked, const std::string &name,
                                         const std::string &registration, int generationsLeft,
                                         std::vector<int> &line)
{
    if (linked != kNoDog)
        return dogNode(kennel, linked, generationsLeft, line);
    if (linkKey(name).empty() && linkKey(registration).empty())
        return nullptr;
    auto node = std::make_unique<PedigreeNode>();
    node->name = name;
    node->registration = linkKey(registration).empty() ? std::string() : registration;
    return node;
}

// Kinship values by pair of local numbers: open addressing, since the pairs run into the hundreds
// of thousands for a deep pedigree and a node-based map spends most of its time allocating.
class PairMemo {
public:
    explicit PairMemo(std::size_t expected)
    {
        std::size_t size = 1024;
        while (size < expected * 2)
            size *= 2;
        m_keys.assign(size, kEmpty);
        m_values.resize(size);
    }
    // The slot of key: holding its value when found is true, else where to put it.
    std::size_t slot(uint64_t key, bool &found) const
    {
        std::size_t at = hash(key) & (m_keys.size() - 1);
        while (m_keys[at] != kEmpty && m_keys[at] != key)
            at = (at + 1) & (m_keys.size() - 1);
        found = m_keys[at] == key;
        return at;
    }
    double value(std::size_t at) const { return m_values[at]; }
    void put(uint64_t key, double value)
    {
        if ((m_count + 1) * 2 > m_keys.size())
            grow();
        bool found = false;
        const std::size_t at = slot(key, found);
        if (!found)
            ++m_count;
        m_keys[at] = key;
        m_values[at] = value;
    }

private:
    static constexpr uint64_t kEmpty = ~uint64_t{0};
    static std::size_t hash(uint64_t key)
    {
        key ^= key >> 29;
        key *= 0xbf58476d1ce4e5b9ULL;
        key ^= key >> 32;
        return static_cast<std::size_t>(key);
    }
    void grow()
    {
        std::vector<uint64_t> keys = std::move(m_keys);
        std::vector<double> values = std::move(m_values);
        m_keys.assign(keys.size() * 2, kEmpty);
        m_values.assign(keys.size() * 2, 0.0);
        m_count = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty)
                put(keys[i], values[i]);
    }
    std::vector<uint64_t> m_keys;
    std::vector<double> m_values;
    std::size_t m_count = 0;
};

// The ancestors of one litter within the generations, numbered so that a parent always comes
// before its offspring, with the kinship of any two of them.
class KinshipTable {
public:
    KinshipTable(const Kennel &kennel, int sire, int dam, int generations) : m_memo(1024)
    {
        const auto at = [](int dog) { return static_cast<std::size_t>(dog); };
        // Nearest generation of every ancestor, breadth first from the litter's parents.
        std::vector<int> generation(at(kennel.size()), 0);
        std::vector<int> queue;
        for (int parent : {sire, dam})
            if (parent != kNoDog && generation[at(parent)] == 0) {
                generation[at(parent)] = 1;
                queue.push_back(parent);
            }
        for (std::size_t i = 0; i < queue.size(); ++i) {
            const int d = queue[i];
            const int g = generation[at(d)];
            if (g >= generations)
                continue;
            for (int parent : {kennel.dam(d), kennel.sire(d)})
                if (parent != kNoDog && generation[at(parent)] == 0) {
                    generation[at(parent)] = g + 1;
                    queue.push_back(parent);
                }
        }

        // Parents before offspring: the order in which a depth-first walk up the links finishes
        // with each dog. A link back to a dog still on the walk (a dog that is its own ancestor) is
        // left out, so the pedigree stops there.
        enum : char { kNew, kOnWalk, kDone };
        std::vector<char> state(at(kennel.size()), kNew);
        m_local.assign(at(kennel.size()), -1);
        struct Frame {
            int dog;
            int edge;
        };
        std::vector<Frame> frames;
        std::vector<std::pair<int, int>> kept(at(kennel.size()), {kNoDog, kNoDog}); // (dam, sire) walked
        for (int root : queue) {
            if (state[at(root)] != kNew)
                continue;
            frames.push_back({root, 0});
            state[at(root)] = kOnWalk;
            while (!frames.empty()) {
                Frame &frame = frames.back();
                const bool expands = generation[at(frame.dog)] < generations;
                if (expands && frame.edge < 2) {
                    const int edge = frame.edge++;
                    const int parent = edge == 0 ? kennel.dam(frame.dog) : kennel.sire(frame.dog);
                    if (parent == kNoDog || state[at(parent)] == kOnWalk)
                        continue;
                    (edge == 0 ? kept[at(frame.dog)].first : kept[at(frame.dog)].second) = parent;
                    if (state[at(parent)] == kNew) {
                        state[at(parent)] = kOnWalk;
                        frames.push_back({parent, 0});
                    }
                    continue;
                }
                state[at(frame.dog)] = kDone;
                m_local[at(frame.dog)] = static_cast<int>(m_dogs.size());
                m_dogs.push_back(frame.dog);
                frames.pop_back();
            }
        }
        m_dam.resize(m_dogs.size());
        m_sire.resize(m_dogs.size());
        for (std::size_t i = 0; i < m_dogs.size(); ++i) {
            const auto &[damOf, sireOf] = kept[at(m_dogs[i])];
            m_dam[i] = damOf == kNoDog ? -1 : m_local[at(damOf)];
            m_sire[i] = sireOf == kNoDog ? -1 : m_local[at(sireOf)];
        }
        m_self.assign(m_dogs.size(), -1.0);
        m_memo = PairMemo(m_dogs.size() * 16);
    }

    int local(int dog) const { return m_local[static_cast<std::size_t>(dog)]; }
    int kennelDog(int localIndex) const { return m_dogs[static_cast<std::size_t>(localIndex)]; }
    int localDam(int i) const { return m_dam[static_cast<std::size_t>(i)]; }
    int localSire(int i) const { return m_sire[static_cast<std::size_t>(i)]; }
    int count() const { return static_cast<int>(m_dogs.size()); }

    double kinship(int a, int b)
    {
        if (a < 0 || b < 0)
            return 0.0;
        if (a == b) {
            double &self = m_self[static_cast<std::size_t>(a)];
            if (self < 0.0)
                self = 0.5 * (1.0 + kinship(localSire(a), localDam(a)));
            return self;
        }
        if (a < b)
            std::swap(a, b);
        const uint64_t key = (static_cast<uint64_t>(a) << 32) | static_cast<uint32_t>(b);
        bool found = false;
        const std::size_t at = m_memo.slot(key, found);
        if (found)
            return m_memo.value(at);
        // a is never an ancestor of b here, since parents are numbered before their offspring.
        const double value = 0.5 * (kinship(localSire(a), b) + kinship(localDam(a), b));
        m_memo.put(key, value);
        return value;
    }

    double inbreeding(int a) { return kinship(localSire(a), localDam(a)); }

private:
    std::vector<int> m_dogs;  // local number -> kennel index
    std::vector<int> m_local; // kennel index -> local number, -1 outside the pedigree
    std::vector<int> m_dam;
    std::vector<int> m_sire;
    std::vector<double> m_self;
    PairMemo m_memo;
};

} // namespace

std::unique_ptr<PedigreeNode> pedigreeOf(const Kennel &kennel, int dog, int generations)
{
    std::vector<int> line;
    return dogNode(kennel, dog, clampGenerations(generations), line);
}

Inbreeding testMating(const Kennel &kennel, int sire, int dam, int generations)
{
    Inbreeding result;
    if (sire == kNoDog || dam == kNoDog)
        return result;
    KinshipTable table(kennel, sire, dam, clampGenerations(generations));
    const int s = table.local(sire);
    const int d = table.local(dam);
    result.coi = table.kinship(s, d);

    // Each common ancestor's part: how much of the kinship recursion from (sire, dam) ends in the
    // pair (A, A), times f(A, A) = (1 + F_A) / 2. Pairs are taken youngest first, so every share
    // has arrived before it is passed on to the pairs of the younger dog's parents.
    const int n = table.count();
    std::vector<std::vector<std::pair<int, double>>> pending(static_cast<std::size_t>(n));
    std::vector<double> meets(static_cast<std::size_t>(n), 0.0);
    std::vector<double> merged(static_cast<std::size_t>(n), 0.0);
    std::vector<int> olders;
    pending[static_cast<std::size_t>(std::max(s, d))].push_back({std::min(s, d), 1.0});
    for (int younger = n - 1; younger >= 0; --younger) {
        // The shares that reached this dog's pairs, added up by partner first.
        olders.clear();
        for (const auto &[older, share] : pending[static_cast<std::size_t>(younger)]) {
            if (merged[static_cast<std::size_t>(older)] == 0.0)
                olders.push_back(older);
            merged[static_cast<std::size_t>(older)] += share;
        }
        std::vector<std::pair<int, double>>().swap(pending[static_cast<std::size_t>(younger)]);
        for (int older : olders) {
            const double share = merged[static_cast<std::size_t>(older)];
            merged[static_cast<std::size_t>(older)] = 0.0;
            if (older == younger) {
                meets[static_cast<std::size_t>(younger)] += share;
                continue;
            }
            for (int parent : {table.localSire(younger), table.localDam(younger)}) {
                if (parent < 0)
                    continue;
                pending[static_cast<std::size_t>(std::max(parent, older))].push_back({std::min(parent, older), 0.5 * share});
            }
        }
    }
    for (int a = 0; a < n; ++a) {
        const double share = meets[static_cast<std::size_t>(a)];
        if (share > 0.0)
            result.commonAncestors.push_back({table.kennelDog(a), share * 0.5 * (1.0 + table.inbreeding(a))});
    }
    std::sort(result.commonAncestors.begin(), result.commonAncestors.end(),
                     [](const CommonAncestor &x, const CommonAncestor &y) {
                         return x.contribution != y.contribution ? x.contribution > y.contribution : x.dog < y.dog;
                     });
    return result;
}

std::vector<KennelProblem> matingProblems(const Kennel &kennel, int sire, int dam)
{
    std::vector<KennelProblem> problems;
    const KennelDog &s = kennel.dog(sire);
    const KennelDog &d = kennel.dog(dam);
    if (s.record.Gender == "F")
        problems.push_back({KennelProblemKind::SireIsFemale, {s.file},
                            "The sire chosen, \"" + s.record.Name + "\", is female by its record"});
    if (d.record.Gender == "M")
        problems.push_back({KennelProblemKind::DamIsMale, {d.file},
                            "The dam chosen, \"" + d.record.Name + "\", is male by its record"});
    return problems;
}

Inbreeding inbreedingOf(const Kennel &kennel, int dog, int generations)
{
    return testMating(kennel, kennel.sire(dog), kennel.dam(dog), generations);
}

} // namespace velmaro
