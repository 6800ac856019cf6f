// Pedigree trees and the coefficient of inbreeding, computed through kinship coefficients.
//
// The generations are counted along each line: every ancestor is tagged with the number of
// generations still known above it on the line that reaches it (r), and its parents are known only
// while r > 0. A tag is never more than the animal's own depth, so every tag that sees the whole
// pedigree above an animal is one and the same. On these tagged animals the kinship follows the
// usual recursion: for a younger than b, f(a, b) = (f(sire a, b) + f(dam a, b)) / 2, and two tags
// of one animal are that animal, f = (1 + F) / 2 with F over the smaller tag (its deeper place).
// That kinship is computed as L W L' on the tagged animals by Colleau's indirect method
// (TaggedColleau), or where the animals have many tags each (a kennel bred close generation after
// generation) by the recursion itself, memoised by pairs of tagged animals in a table of fixed size
// (TaggedPairs); for one pedigree up to PlaceCoi::kMostGenerations the same figure is Wright's sum
// over the places of the pedigree, which gives the common ancestors' parts directly; over every
// generation, Colleau's indirect method on the animals gives every animal's F at once.
#include "kennel/Pedigree.h"
#include "platform/ThreadParts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <thread>
#include <unordered_map>

namespace velmaro {

namespace {

int clampGenerations(int generations) { return std::clamp(generations, 1, kMaxGenerations); }

// The threads a computation over the whole kennel spreads over: the cores, at most 8.
int workerThreads() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u)); }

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
    node->ambiguous = kennel.isAmbiguousParent(registration, name);
    return node;
}

// A table from 64-bit keys (never all ones) to values: open addressing, grown at half full. Much
// quicker than a node-based map for the many small look-ups of a pedigree's places.
template <typename Value>
class FlatTable {
public:
    const Value *find(uint64_t key) const
    {
        if (m_keys.empty())
            return nullptr;
        for (std::size_t slot = home(key);; slot = (slot + 1) & m_mask) {
            if (m_keys[slot] == key)
                return &m_values[slot];
            if (m_keys[slot] == kEmpty)
                return nullptr;
        }
    }

    // The value kept for key, or value kept for it now (added tells which).
    Value &emplace(uint64_t key, Value value, bool &added)
    {
        if (2 * (m_size + 1) > m_keys.size())
            grow();
        std::size_t slot = home(key);
        while (m_keys[slot] != kEmpty && m_keys[slot] != key)
            slot = (slot + 1) & m_mask;
        added = m_keys[slot] == kEmpty;
        if (added) {
            ++m_size;
            m_keys[slot] = key;
            m_values[slot] = value;
        }
        return m_values[slot];
    }

private:
    static constexpr uint64_t kEmpty = ~uint64_t{0};

    std::size_t home(uint64_t key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> m_shift); }

    void grow()
    {
        std::vector<uint64_t> keys = std::move(m_keys);
        std::vector<Value> values = std::move(m_values);
        const std::size_t capacity = keys.empty() ? 1024 : 2 * keys.size();
        m_keys.assign(capacity, kEmpty);
        m_values.assign(capacity, Value{});
        m_mask = capacity - 1;
        m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(capacity));
        m_size = 0;
        bool added = false;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty)
                emplace(keys[i], values[i], added);
    }

    std::vector<uint64_t> m_keys;
    std::vector<Value> m_values;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_size = 0;
};

// The places of the pedigrees of the given roots (one litter's, or many at once): each animal with
// the generations still known above it (never more than its own depth), numbered parents first, the
// tags of one animal side by side.
class TaggedPedigree {
public:
    TaggedPedigree(const Kennel &kennel, const std::vector<std::pair<int, int>> &roots)
    {
        FlatTable<int> index;
        const auto add = [&](int animal, int remaining) {
            remaining = std::min(remaining, kennel.animalDepth(animal));
            bool added = false;
            const int node = index.emplace(key(animal, remaining), static_cast<int>(m_nodes.size()), added);
            if (added)
                m_nodes.push_back({animal, remaining, -1, -1});
            return node;
        };
        for (const auto &[animal, remaining] : roots)
            if (animal != kNoDog)
                m_roots.push_back(add(animal, std::max(remaining, 0)));
            else
                m_roots.push_back(-1);
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            if (m_nodes[i].remaining == 0)
                continue;
            const int animal = m_nodes[i].animal;
            const int next = m_nodes[i].remaining - 1;
            const int damAnimal = kennel.animalDam(animal);
            const int sireAnimal = kennel.animalSire(animal);
            const int damNode = damAnimal == kNoDog ? -1 : add(damAnimal, next);
            const int sireNode = sireAnimal == kNoDog ? -1 : add(sireAnimal, next);
            m_nodes[i].dam = damNode;
            m_nodes[i].sire = sireNode;
        }
        // Parents first; the tags of one animal side by side, the smallest first.
        std::vector<int> order(m_nodes.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<int>(i);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            const Node &x = m_nodes[static_cast<std::size_t>(a)];
            const Node &y = m_nodes[static_cast<std::size_t>(b)];
            const int rx = kennel.animalRank(x.animal);
            const int ry = kennel.animalRank(y.animal);
            return rx != ry ? rx < ry : x.remaining < y.remaining;
        });
        std::vector<int> place(m_nodes.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            place[static_cast<std::size_t>(order[i])] = static_cast<int>(i);
        std::vector<Node> sorted(m_nodes.size());
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            Node node = m_nodes[i];
            node.dam = node.dam < 0 ? -1 : place[static_cast<std::size_t>(node.dam)];
            node.sire = node.sire < 0 ? -1 : place[static_cast<std::size_t>(node.sire)];
            sorted[static_cast<std::size_t>(place[i])] = node;
        }
        m_nodes = std::move(sorted);
        for (int &root : m_roots)
            root = root < 0 ? -1 : place[static_cast<std::size_t>(root)];
    }

    int root(std::size_t i) const { return m_roots[i]; }
    int count() const { return static_cast<int>(m_nodes.size()); }
    int animal(int node) const { return m_nodes[static_cast<std::size_t>(node)].animal; }
    int remaining(int node) const { return m_nodes[static_cast<std::size_t>(node)].remaining; }
    int dam(int node) const { return m_nodes[static_cast<std::size_t>(node)].dam; }
    int sire(int node) const { return m_nodes[static_cast<std::size_t>(node)].sire; }

private:
    struct Node {
        int animal;
        int remaining;
        int dam;
        int sire;
    };
    static uint64_t key(int animal, int remaining)
    {
        return (static_cast<uint64_t>(static_cast<uint32_t>(animal)) << 32) | static_cast<uint32_t>(remaining);
    }
    std::vector<Node> m_nodes;
    std::vector<int> m_roots;
};

// A bit for each place still to be taken on a walk up the places, and how many there are, so that
// the walk ends as soon as none is left instead of going on to the oldest place of the pedigree.
// Parents are numbered before their offspring: the next place to take is the highest one pending,
// and each is taken after every place below it that leads to it.
class PendingPlaces {
public:
    explicit PendingPlaces(std::size_t places) : m_words(places / 64 + 1, 0) {}

    void add(int place)
    {
        uint64_t &word = m_words[static_cast<std::size_t>(place) / 64];
        const uint64_t bit = uint64_t{1} << (static_cast<std::size_t>(place) % 64);
        if ((word & bit) == 0) {
            word |= bit;
            ++m_count;
        }
    }

    // Takes the pending places, highest first, none above top; visit may add places below the one
    // it is given.
    template <typename Visit>
    void take(int top, Visit visit)
    {
        for (std::size_t word = static_cast<std::size_t>(top) / 64 + 1; m_count > 0 && word-- > 0;)
            while (m_words[word] != 0) {
                const int bit = 63 - __builtin_clzll(m_words[word]);
                m_words[word] &= ~(uint64_t{1} << bit);
                --m_count;
                visit(static_cast<int>(word * 64) + bit);
            }
    }

private:
    std::vector<uint64_t> m_words;
    std::size_t m_count = 0;
};

// The kinship of tagged animals in the form L W L' (Henderson's decomposition of the relationship
// matrix, on the tagged animals). The kinship of x at tag a and y at tag b is the sum, over every
// animal j above both (themselves included) and over every pair of lines up to j, one from each and
// any two (not only lines that first meet in j), of (1/2)^(n1 + n2) W_j(t1, t2), where t1 and t2 are
// the tags j has at the ends of the two lines. W_j is what j adds of its own; with m = min(t1, t2):
//   W_j = 1/2 - (1 + F_sire(m - 1)) / 8 - (1 + F_dam(m - 1)) / 8                  when t1 = t2,
//   W_j = (1 + F_j(m)) / 2 - (1 + F_sire(m - 1)) / 8 - (1 + F_dam(m - 1)) / 8
//         - (f(sire at t1 - 1, dam at t2 - 1) + f(sire at t2 - 1, dam at t1 - 1)) / 4  otherwise,
// and 1/2 where m = 0 (a place with no parents). With equal tags this is the usual Mendelian sampling
// term. Splitting every pair of lines at the first animal they share shows the sum is the kinship of
// the recursion as long as the pairs of lines leaving two tags of j give back (1 + F_j(m)) / 2, the
// kinship of two tags of one animal; W_j is exactly what makes them do so, and only two different
// tags of one animal need the cross terms.
// It is computed by Colleau's indirect method on the places of a pedigree (each animal with a tag):
// one column K e of the kinships of a place
// costs a pass up from it (L' e), the blocks of W of the animals it reaches, and a pass down through
// the places (L). The places that are a sire are taken oldest first; the column of each gives the
// kinship of that sire place with the dam place of each of its offspring's places and with the dam
// places of the other tags of those offspring, which are all that W of the offspring asks for
// (their F, and the cross terms of two tags of one animal). Work: (sire places) x (places).
class TaggedColleau {
public:
    explicit TaggedColleau(const TaggedPedigree &table) : m_table(table), m_n(table.count())
    {
        const auto n = static_cast<std::size_t>(m_n);
        m_groupBegin.resize(n);
        m_groupEnd.resize(n);
        m_crossAt.resize(n);
        std::size_t cross = 0;
        for (int i = 0; i < m_n; ++i) {
            m_groupBegin[at(i)] = i > 0 && table.animal(i - 1) == table.animal(i) ? m_groupBegin[at(i - 1)] : i;
            if (i + 1 == m_n || table.animal(i + 1) != table.animal(i)) {
                const int begin = m_groupBegin[at(i)];
                const auto size = static_cast<std::size_t>(i + 1 - begin);
                for (int j = begin; j <= i; ++j) {
                    m_groupEnd[at(j)] = i + 1;
                    m_crossAt[at(j)] = cross;
                }
                cross += size * size;
            }
        }
        m_cross.assign(cross, 0.0);
        m_within.assign(cross, 0.0);
        m_withinKept.assign(n, 0);
        m_f.assign(n, 0.0);
        // The offspring places of each sire place whose dam is known.
        m_firstChild.assign(n, -1);
        m_nextChild.assign(n, -1);
        for (int i = m_n - 1; i >= 0; --i) {
            const int sire = table.sire(i);
            if (sire < 0 || table.dam(i) < 0)
                continue;
            m_nextChild[at(i)] = m_firstChild[at(sire)];
            m_firstChild[at(sire)] = i;
        }
        // The sire places, those of one animal side by side (smallest tag first), and where each
        // animal's begin.
        std::vector<int> sires;
        std::vector<std::size_t> animalsAt;
        for (int sigma = 0; sigma < m_n; ++sigma)
            if (m_firstChild[at(sigma)] >= 0) {
                if (sires.empty() || m_groupBegin[at(sires.back())] != m_groupBegin[at(sigma)])
                    animalsAt.push_back(sires.size());
                sires.push_back(sigma);
            }
        animalsAt.push_back(sires.size());
        // Oldest first: each animal's columns read only what the columns of older sire places wrote.
        // (Spread over threads, the columns waited on each other so often that they took longer than
        // on one.)
        Scratch scratch(n);
        for (std::size_t a = 0; a + 1 < animalsAt.size(); ++a)
            takeSireAnimal(scratch, &sires[animalsAt[a]], &sires[0] + animalsAt[a + 1]);
        m_firstChild = {};
        m_nextChild = {};
    }

    // F of the animal at a place (the kinship of its sire and dam places).
    double inbreeding(int place) const { return m_f[at(place)]; }

    // The kinship of two places.
    double kinship(int a, int b)
    {
        if (a < 0 || b < 0)
            return 0.0;
        if (!m_scratch)
            m_scratch = std::make_unique<Scratch>(at(m_n));
        column(*m_scratch, a, {b});
        return m_scratch->down[at(b)];
    }

private:
    static std::size_t at(int place) { return static_cast<std::size_t>(place); }

    // What one column works in: a thread's own.
    struct Scratch {
        explicit Scratch(std::size_t places)
            : up(places, 0.0), own(places, 0.0), down(places, 0.0), pending(places), positionOf(places, -1)
        {
        }
        std::vector<double> up;
        std::vector<double> own;
        std::vector<double> down;
        PendingPlaces pending;
        std::vector<int> upList;
        std::vector<int> ownList;
        std::vector<int> downList;
        std::vector<int> targets;
        // For the walk of downList: the positions in it of each entry's sire and dam place (the
        // entry one past the end, always 0, for none or one below the walk's floor), and the
        // column's values by position.
        std::vector<int> sireAt;
        std::vector<int> damAt;
        std::vector<double> downAt;
        std::vector<int> positionOf;
    };

    // The dam places of the offspring places of a sire place and of the other tags of those
    // offspring: where its column is wanted.
    void addTargets(int sigma, std::vector<int> &targets) const
    {
        for (int i = m_firstChild[at(sigma)]; i >= 0; i = m_nextChild[at(i)])
            for (int j = m_groupBegin[at(i)]; j < m_groupEnd[at(i)]; ++j)
                if (m_table.dam(j) >= 0)
                    targets.push_back(m_table.dam(j));
    }

    // What the column of a sire place gives its offspring places: their F and the cross terms of
    // their tags.
    void writeOffspring(const Scratch &scratch, int sigma)
    {
        for (int i = m_firstChild[at(sigma)]; i >= 0; i = m_nextChild[at(i)]) {
            const int begin = m_groupBegin[at(i)];
            const int size = m_groupEnd[at(i)] - begin;
            for (int j = begin; j < m_groupEnd[at(i)]; ++j)
                if (m_table.dam(j) >= 0)
                    m_cross[m_crossAt[at(i)] + static_cast<std::size_t>((i - begin) * size + (j - begin))] =
                        scratch.down[at(m_table.dam(j))];
            m_f[at(i)] = scratch.down[at(m_table.dam(i))];
        }
    }

    // The columns of the sire places of one animal (first to last, smallest tag first), sharing one
    // walk from all their targets: the walk stops below the oldest place W gives a part to in the
    // column of the largest tag, which reaches every animal the others reach. Each column's values are
    // then the same as on a walk of its own: a place below its own oldest such place comes out 0.
    void takeSireAnimal(Scratch &s, const int *first, const int *last)
    {
        s.targets.clear();
        for (const int *sigma = first; sigma != last; ++sigma)
            addTargets(*sigma, s.targets);
        int floor = -1;
        for (const int *sigma = last; sigma-- != first;) {
            const int oldest = ownFrom(s, *sigma);
            if (floor < 0 || oldest < floor) {
                // The first column, or (never seen) one reaching further than the largest tag's: the
                // walk is taken again for it.
                floor = oldest;
                walkFrom(s, s.targets, floor);
            }
            downOver(s);
            clearOwn(s);
            writeOffspring(s, *sigma);
        }
    }

    double cross(int i1, int i2) const
    {
        const int begin = m_groupBegin[at(i1)];
        const int size = m_groupEnd[at(i1)] - begin;
        return m_cross[m_crossAt[at(i1)] + static_cast<std::size_t>((i1 - begin) * size + (i2 - begin))];
    }

    // W of every pair of places of the animal whose places begin at begin, worked out once: by the
    // time a column reaches a place its animal's W is whole (the F it reads are of its places and
    // their parents, all written by columns of older sire places) and stays so.
    const double *withinBlock(int begin, int size) const
    {
        double *const block = &m_within[m_crossAt[at(begin)]];
        if (!m_withinKept[at(begin)]) {
            for (int j = 0; j < size; ++j)
                for (int i = 0; i < size; ++i)
                    block[j * size + i] = within(begin + j, begin + i);
            m_withinKept[at(begin)] = 1;
        }
        return block;
    }

    // W of two places of one animal.
    double within(int i1, int i2) const
    {
        const int t1 = m_table.remaining(i1);
        const int t2 = m_table.remaining(i2);
        const int deeper = t1 <= t2 ? i1 : i2;
        if (std::min(t1, t2) <= 0)
            return 0.5;
        const int sire = m_table.sire(deeper);
        const int dam = m_table.dam(deeper);
        double value = 0.5;
        if (sire >= 0)
            value -= 0.125 * (1.0 + m_f[at(sire)]);
        if (dam >= 0)
            value -= 0.125 * (1.0 + m_f[at(dam)]);
        if (t1 != t2 && sire >= 0 && dam >= 0)
            value += 0.5 * m_f[at(deeper)] - 0.25 * (cross(i1, i2) + cross(i2, i1));
        return value;
    }

    // The places reached up from the given ones, each once, highest first (parents are numbered
    // before their offspring, so each comes after every place below it that leads to it); the
    // parents before floor are not followed.
    template <typename Visit>
    void upFrom(PendingPlaces &pending, const std::vector<int> &starts, Visit visit, int floor = 0) const
    {
        int top = -1;
        for (int start : starts) {
            pending.add(start);
            top = std::max(top, start);
        }
        if (top < 0)
            return;
        pending.take(top, [&](int place) {
            visit(place);
            for (int parent : {m_table.sire(place), m_table.dam(place)})
                if (parent >= floor)
                    pending.add(parent);
        });
    }

    // The column of place sigma at the target places (down), through the places above sigma
    // (L' e), the blocks of W of their animals, and the places above the targets (L).
    void column(Scratch &s, int sigma, const std::vector<int> &targets) const
    {
        const int floor = ownFrom(s, sigma);
        walkFrom(s, targets, floor);
        downOver(s);
        clearOwn(s);
    }

    // The places above sigma with their share of it (L' e) and W of their animals (own); gives the
    // oldest place with a part of W, below which nothing of the column can be.
    int ownFrom(Scratch &s, int sigma) const
    {
        s.upList.clear();
        s.up[at(sigma)] = 1.0;
        upFrom(s.pending, {sigma}, [&](int place) {
            s.upList.push_back(place);
            const double share = s.up[at(place)];
            for (int parent : {m_table.sire(place), m_table.dam(place)})
                if (parent >= 0)
                    s.up[at(parent)] += 0.5 * share;
        });
        s.ownList.clear();
        int oldestOwn = m_n;
        for (int i : s.upList) {
            const double share = s.up[at(i)];
            s.up[at(i)] = 0.0;
            const int begin = m_groupBegin[at(i)];
            const int size = m_groupEnd[at(i)] - begin;
            oldestOwn = std::min(oldestOwn, begin);
            const double *const block = withinBlock(begin, size);
            for (int j = begin; j < begin + size; ++j) {
                if (s.own[at(j)] == 0.0)
                    s.ownList.push_back(j);
                s.own[at(j)] += block[(j - begin) * size + (i - begin)] * share;
            }
        }
        return oldestOwn;
    }

    // The places above the targets (the targets themselves always), not below floor, into downList,
    // with the positions of their parents in it.
    void walkFrom(Scratch &s, const std::vector<int> &targets, int floor) const
    {
        s.downList.clear();
        upFrom(s.pending, targets, [&](int place) { s.downList.push_back(place); }, floor);
        const auto count = static_cast<int>(s.downList.size());
        for (int k = 0; k < count; ++k)
            s.positionOf[at(s.downList[at(k)])] = k;
        s.sireAt.resize(at(count));
        s.damAt.resize(at(count));
        for (int k = 0; k < count; ++k) {
            const int i = s.downList[at(k)];
            const int sire = m_table.sire(i);
            const int dam = m_table.dam(i);
            s.sireAt[at(k)] = sire >= floor ? s.positionOf[at(sire)] : count;
            s.damAt[at(k)] = dam >= floor ? s.positionOf[at(dam)] : count;
        }
        for (int place : s.downList)
            s.positionOf[at(place)] = -1;
        s.downAt.assign(at(count) + 1, 0.0);
    }

    // The column's values on downList (L), parents first (later in the list); a parent below the
    // walk's floor adds nothing (its value there is 0).
    void downOver(Scratch &s) const
    {
        for (std::size_t k = s.downList.size(); k-- > 0;) {
            const int i = s.downList[k];
            const double value = s.own[at(i)] + 0.5 * s.downAt[at(s.sireAt[k])] + 0.5 * s.downAt[at(s.damAt[k])];
            s.downAt[k] = value;
            s.down[at(i)] = value;
        }
    }

    static void clearOwn(Scratch &s)
    {
        for (int j : s.ownList)
            s.own[at(j)] = 0.0;
    }

    const TaggedPedigree &m_table;
    int m_n;
    std::vector<int> m_groupBegin;
    std::vector<int> m_groupEnd;
    std::vector<std::size_t> m_crossAt;
    std::vector<double> m_cross; // the kinship of the sire place of one tag and the dam place of another
    std::vector<double> m_f;
    mutable std::vector<double> m_within; // W of the pairs of places of one animal, laid out as m_cross
    mutable std::vector<char> m_withinKept; // whether an animal's W is in m_within, at its first place
    std::vector<int> m_firstChild;
    std::vector<int> m_nextChild;
    std::unique_ptr<Scratch> m_scratch; // for kinship()
};

// Whole numbers wide enough for the weight of pairs of lines over kMaxGenerations, exactly.
__extension__ typedef unsigned __int128 LineWeight;

// Each common ancestor's part of a litter's COI: the pairs of lines from the sire and the dam that
// meet first in it. Every pair of lines to an animal A splits at the first animal B it shares, into a
// pair that meets first in B and any pair of lines from B on to A; so the weight of the pairs meeting
// first in A is all pairs to A (the product of the lines from each side) less, for every such B below
// A, B's weight of first meetings times the pairs of lines from B to A. The animals are taken
// youngest first, so B's weight is whole before it is passed up. The weights are whole numbers
// (a line of length n to a place with tag t weighs 2^(top - t - n)), so that an ancestor whose every
// pair of lines meets earlier comes out exactly 0 and is not listed. Work: every common ancestor's
// ancestors within the pedigree.
std::vector<std::pair<int, double>> firstMeetingParts(const TaggedPedigree &table, int top, const TaggedColleau &kinship)
{
    const int n = table.count();
    const auto at = [](int node) { return static_cast<std::size_t>(node); };
    const auto lift = [&table](int from, int to) { return table.remaining(from) - table.remaining(to) - 1; };
    std::vector<LineWeight> fromSire(at(n), 0), fromDam(at(n), 0);
    for (auto [root, weights] : {std::pair<int, std::vector<LineWeight> *>{table.root(0), &fromSire},
                                 std::pair<int, std::vector<LineWeight> *>{table.root(1), &fromDam}}) {
        std::vector<LineWeight> &w = *weights;
        w[at(root)] = LineWeight{1} << (top - table.remaining(root));
        for (int i = root; i >= 0; --i)
            if (w[at(i)] != 0)
                for (int parent : {table.sire(i), table.dam(i)})
                    if (parent >= 0)
                        w[at(parent)] += w[at(i)] << lift(i, parent);
    }
    // The places of one animal lie side by side; the pairs (sire side, dam side) of its places.
    std::vector<int> groupBegin(at(n));
    std::vector<int> groupEnd(at(n));
    std::vector<std::size_t> pairsAt(at(n));
    std::size_t pairs = 0;
    for (int i = 0; i < n; ++i) {
        groupBegin[at(i)] = i > 0 && table.animal(i - 1) == table.animal(i) ? groupBegin[at(i - 1)] : i;
        pairsAt[at(i)] = pairs;
        if (i + 1 == n || table.animal(i + 1) != table.animal(i)) {
            const auto size = static_cast<std::size_t>(i + 1 - groupBegin[at(i)]);
            pairs += size * size;
            for (int j = groupBegin[at(i)]; j <= i; ++j)
                groupEnd[at(j)] = i + 1;
        }
    }
    std::vector<LineWeight> below(pairs, 0); // pairs of lines through an earlier first meeting
    std::vector<std::vector<uint64_t>> up;    // lines from a place of B to each place above it
    std::vector<std::vector<int>> reached;
    PendingPlaces pending(at(n));
    std::vector<LineWeight> meets;
    std::vector<LineWeight> throughB(at(n), 0); // B's first meetings carried on to a place above
    std::vector<char> onTouched(at(n), 0);
    std::vector<int> touched;
    std::vector<std::pair<int, double>> parts;
    for (int end = n; end > 0;) {
        const int begin = groupBegin[at(end - 1)];
        const int size = end - begin;
        const std::size_t base = pairsAt[at(begin)];
        meets.assign(static_cast<std::size_t>(size * size), 0);
        bool any = false;
        for (int i = 0; i < size; ++i)
            for (int k = 0; k < size; ++k) {
                const std::size_t ik = static_cast<std::size_t>(i * size + k);
                meets[ik] = fromSire[at(begin + i)] * fromDam[at(begin + k)] - below[base + ik];
                any = any || meets[ik] != 0;
            }
        if (!any) {
            end = begin;
            continue;
        }
        const int animal = table.animal(begin);
        double part = 0.0;
        for (int i = 0; i < size; ++i)
            for (int k = 0; k < size; ++k) {
                const LineWeight m = meets[static_cast<std::size_t>(i * size + k)];
                if (m == 0)
                    continue;
                const int ti = table.remaining(begin + i);
                const int tk = table.remaining(begin + k);
                const double f = kinship.inbreeding(ti <= tk ? begin + i : begin + k);
                part += std::ldexp(static_cast<double>(m), -(2 * top - ti - tk)) * (1.0 + f);
            }
        parts.emplace_back(animal, 0.5 * part);
        // The lines from each place of B to every place above it, youngest first.
        if (up.size() < static_cast<std::size_t>(size)) {
            up.resize(static_cast<std::size_t>(size), std::vector<uint64_t>(at(n), 0));
            reached.resize(static_cast<std::size_t>(size));
        }
        for (int i = 0; i < size; ++i) {
            std::vector<int> &list = reached[static_cast<std::size_t>(i)];
            std::vector<uint64_t> &q = up[static_cast<std::size_t>(i)];
            list.clear();
            q[at(begin + i)] = 1;
            pending.add(begin + i);
            pending.take(begin + i, [&](int v) {
                list.push_back(v);
                for (int parent : {table.sire(v), table.dam(v)})
                    if (parent >= 0) {
                        q[at(parent)] += q[at(v)] << lift(v, parent);
                        pending.add(parent);
                    }
            });
        }
        // For each place k of B, the first meetings in B's places (i, k) times the lines from each
        // place i on to a place v above are summed over i first, then paired with the lines from k
        // to every place w of v's animal: the same whole numbers as pair by pair, a factor of B's
        // places quicker.
        for (int k = 0; k < size; ++k) {
            touched.clear();
            for (int i = 0; i < size; ++i) {
                const LineWeight m = meets[static_cast<std::size_t>(i * size + k)];
                if (m == 0)
                    continue;
                const std::vector<uint64_t> &qi = up[static_cast<std::size_t>(i)];
                for (int v : reached[static_cast<std::size_t>(i)]) {
                    if (v >= begin || fromSire[at(v)] == 0)
                        continue;
                    if (!onTouched[at(v)]) {
                        onTouched[at(v)] = 1;
                        touched.push_back(v);
                    }
                    throughB[at(v)] += m * qi[at(v)];
                }
            }
            const std::vector<uint64_t> &qk = up[static_cast<std::size_t>(k)];
            for (int v : touched) {
                const LineWeight mv = throughB[at(v)];
                throughB[at(v)] = 0;
                onTouched[at(v)] = 0;
                const int a = groupBegin[at(v)];
                const int b = groupEnd[at(v)];
                for (int w = a; w < b; ++w)
                    if (qk[at(w)] != 0 && fromDam[at(w)] != 0)
                        below[pairsAt[at(a)] + static_cast<std::size_t>((v - a) * (b - a) + (w - a))] += mv * qk[at(w)];
            }
        }
        for (int i = 0; i < size; ++i)
            for (int v : reached[static_cast<std::size_t>(i)])
                up[static_cast<std::size_t>(i)][at(v)] = 0;
        end = begin;
    }
    return parts;
}

// Wright's sum itself, for the generations a pedigree's places can be listed in: every line up
// from the sire and from the dam within the generations is a place (at most 2^generations a side),
// and each pair of places of one animal, one on each side, whose lines share no other animal adds
// (1/2)^(g1 + g2 - 1) (1 + F), F over the generations left above the deeper place. With animals
// repeating little within a few generations, the pairs are few; the F of the common ancestors are
// memoised by animal and generations, and over every generation taken from full when given.
class PlaceCoi {
public:
    static constexpr int kMostGenerations = 12;
    // Where animals come back many times within a few generations (a line bred parent to offspring
    // again and again), the pairs of places grow as 4^generations: past this many pairs looked at
    // for one litter the sum gives up, and the caller takes the kinship on the places instead.
    static constexpr std::size_t kMostPairs = std::size_t{1} << 15;

    PlaceCoi(const Kennel &kennel, const std::vector<double> *full) : m_kennel(kennel), m_full(full) {}

    // The COI of a litter of sire and dam over the generations (at most kMostGenerations), with the
    // parts by common ancestor added to parts when given; nothing when the pairs of places passed
    // kMostPairs (parts are then incomplete).
    std::optional<double> litterCoi(int sire, int dam, int generations, std::unordered_map<int, double> *parts = nullptr,
                                    std::size_t mostPairs = kMostPairs)
    {
        m_pairsLeft = mostPairs;
        m_gaveUp = false;
        const double value = coi(sire, dam, generations, parts);
        if (m_gaveUp)
            return std::nullopt;
        return value;
    }

private:
    double coi(int sire, int dam, int generations, std::unordered_map<int, double> *parts = nullptr)
    {
        if (sire == kNoDog || dam == kNoDog || generations < 1)
            return 0.0;
        // Each level of the recursion into the common ancestors' F keeps its places and arrays of
        // the whole kennel from one litter to the next (an epoch marks what is current).
        if (m_levels.size() <= m_level)
            m_levels.emplace_back(static_cast<std::size_t>(m_kennel.animalCount()));
        Level &level = m_levels[m_level++];
        std::vector<Place> &places = level.places;
        places.clear();
        const std::size_t sireSide = listPlaces(sire, generations, places);
        listPlaces(dam, generations, places);
        // The sire's places of each animal as a list.
        ++level.epoch;
        std::vector<int> &next = level.next;
        next.assign(sireSide, -1);
        for (std::size_t i = 0; i < sireSide; ++i) {
            const auto animal = static_cast<std::size_t>(places[i].animal);
            if (level.epoch != level.stamp[animal]) {
                level.stamp[animal] = level.epoch;
                level.first[animal] = -1;
            }
            next[i] = level.first[animal];
            level.first[animal] = static_cast<int>(i);
        }
        double total = 0.0;
        for (std::size_t j = sireSide; j < places.size() && !m_gaveUp; ++j) {
            const Place q = places[j];
            const auto animal = static_cast<std::size_t>(q.animal);
            if (level.stamp[animal] != level.epoch)
                continue;
            double part = 0.0;
            bool lineMarked = false;
            for (int i = level.first[animal]; i >= 0 && !m_gaveUp; i = next[static_cast<std::size_t>(i)]) {
                if (m_pairsLeft == 0) {
                    m_gaveUp = true;
                    break;
                }
                --m_pairsLeft;
                const Place &p = places[static_cast<std::size_t>(i)];
                if (!apart(level, p.up, q.up, lineMarked))
                    continue;
                const int deeper = std::max(p.generation, q.generation);
                part += std::ldexp(1.0 + inbreeding(q.animal, generations - deeper), -(p.generation + q.generation - 1));
            }
            if (part > 0.0) {
                total += part;
                if (parts)
                    (*parts)[q.animal] += part;
            }
        }
        --m_level;
        return total;
    }

    // F of an animal over the given generations above it.
    double inbreeding(int animal, int generations)
    {
        generations = std::min(generations, m_kennel.animalDepth(animal));
        if (generations <= 0)
            return 0.0;
        if (m_full && generations == m_kennel.animalDepth(animal))
            return (*m_full)[static_cast<std::size_t>(animal)];
        const uint64_t key = (static_cast<uint64_t>(animal) << 8) | static_cast<uint64_t>(generations);
        if (const double *kept = m_memo.find(key))
            return *kept;
        const double value = coi(m_kennel.animalSire(animal), m_kennel.animalDam(animal), generations);
        // A sum cut short is no figure to keep.
        bool added = false;
        if (!m_gaveUp)
            m_memo.emplace(key, value, added);
        return value;
    }

    struct Place {
        int animal;
        int generation; // 1 for the sire or dam
        int up;         // the place below it on its line (towards the litter), -1 for the sire or dam
        uint64_t line;  // a bit for each animal on the line up to here, the animal itself included
    };

    static uint64_t bitOf(int animal) { return uint64_t{1} << ((static_cast<uint64_t>(animal) * 0x9E3779B97F4A7C15ULL) >> 58); }

    std::size_t listPlaces(int root, int generations, std::vector<Place> &places) const
    {
        const std::size_t first = places.size();
        places.push_back({root, 1, -1, bitOf(root)});
        for (std::size_t i = first; i < places.size(); ++i) {
            const Place place = places[i];
            if (place.generation >= generations)
                continue;
            for (int parent : {m_kennel.animalSire(place.animal), m_kennel.animalDam(place.animal)})
                if (parent != kNoDog)
                    places.push_back({parent, place.generation + 1, static_cast<int>(i), place.line | bitOf(parent)});
        }
        return places.size();
    }

    struct Level {
        explicit Level(std::size_t animals) : stamp(animals, 0), first(animals, -1), onLine(animals, 0) {}
        uint32_t epoch = 0;
        std::vector<uint32_t> stamp;
        std::vector<int> first;
        std::vector<Place> places;
        std::vector<int> next;
        // The animals of one line marked with lineEpoch, to compare other lines with it.
        std::vector<uint32_t> onLine;
        uint32_t lineEpoch = 0;
    };

    // Whether the lines below two places of a level (the places up and down from them) share no
    // animal. q's line is marked on the level when first needed (marked tells whether it is), so
    // that the places of one animal on the other side are each compared with it in one walk.
    static bool apart(Level &level, int p, int q, bool &marked)
    {
        const std::vector<Place> &places = level.places;
        if (p < 0 || q < 0)
            return true;
        if ((places[static_cast<std::size_t>(p)].line & places[static_cast<std::size_t>(q)].line) == 0)
            return true;
        if (!marked) {
            if (++level.lineEpoch == 0) {
                std::fill(level.onLine.begin(), level.onLine.end(), 0);
                level.lineEpoch = 1;
            }
            for (int b = q; b >= 0; b = places[static_cast<std::size_t>(b)].up)
                level.onLine[static_cast<std::size_t>(places[static_cast<std::size_t>(b)].animal)] = level.lineEpoch;
            marked = true;
        }
        for (int a = p; a >= 0; a = places[static_cast<std::size_t>(a)].up)
            if (level.onLine[static_cast<std::size_t>(places[static_cast<std::size_t>(a)].animal)] == level.lineEpoch)
                return false;
        return true;
    }


    const Kennel &m_kennel;
    const std::vector<double> *m_full;
    FlatTable<double> m_memo;
    std::deque<Level> m_levels; // a deque, so that a level stays where it is while deeper ones are added
    std::size_t m_level = 0;
    std::size_t m_pairsLeft = 0;
    bool m_gaveUp = false;
};

// The kinship of tagged animals by its recursion, memoised by the pair of tagged animals: for a
// younger than b, f(a, b) = (f(sire a one tag lower, b) + f(dam a one tag lower, b)) / 2, 0 when a's
// tag is 0, and two tags of one animal are that animal, (1 + F over the smaller tag) / 2. Where an
// animal has many tags (a line bred parent to offspring again and again, where every ancestor is met
// at every generation), the pairs a pedigree asks for are few for each of its places, while the
// places' L W L' pays for every pair of tags of one animal on every column; in a wide kennel it is
// the other way round, and the pairs grow as the square of the ancestors. So the memo is one table
// of fixed size, emptied when full (what is being computed stays in the recursion's own frames),
// and a litter that fills it twice over is given up (the caller takes the places instead).
class TaggedPairs {
public:
    // Animals are keyed by rank in 26 bits, tags in 6.
    static bool fits(const Kennel &kennel) { return kennel.animalCount() < (1 << 26) - 1; }

    TaggedPairs(const Kennel &kennel, std::size_t slots)
        : m_kennel(kennel)
    {
        while ((std::size_t{1} << m_bits) < slots)
            ++m_bits;
        m_mask = (std::size_t{1} << m_bits) - 1;
        m_keys.assign(m_mask + 1, kEmpty);
        m_values.assign(m_mask + 1, 0.0);
    }

    // The kinship of sire and dam, each with the given generations known above it; nothing when the
    // litter asked for more pairs than the table holds twice over.
    std::optional<double> litterKinship(int sire, int dam, int generations)
    {
        m_litterLeft = 2 * mostEntries();
        m_gaveUp = false;
        const double value = kinship(sire, generations, dam, generations);
        if (m_gaveUp)
            return std::nullopt;
        return value;
    }

    // Pairs computed so far, over every litter.
    std::size_t computed() const { return m_computed; }

private:
    static constexpr uint64_t kEmpty = ~uint64_t{0};

    std::size_t mostEntries() const { return (m_mask + 1) / 4 * 3; }

    std::size_t home(uint64_t key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> (64 - m_bits)); }

    int tagOf(int animal, int tag) const { return std::min(tag, m_kennel.animalDepth(animal)); }

    double inbreeding(int animal, int tag)
    {
        if (tag <= 0)
            return 0.0;
        return kinship(m_kennel.animalSire(animal), tag - 1, m_kennel.animalDam(animal), tag - 1);
    }

    double kinship(int a, int ta, int b, int tb)
    {
        if (a == kNoDog || b == kNoDog || m_gaveUp)
            return 0.0;
        ta = tagOf(a, ta);
        tb = tagOf(b, tb);
        if (a == b)
            return 0.5 * (1.0 + inbreeding(a, std::min(ta, tb)));
        int ra = m_kennel.animalRank(a);
        int rb = m_kennel.animalRank(b);
        if (ra < rb) {
            std::swap(a, b);
            std::swap(ta, tb);
            std::swap(ra, rb);
        }
        if (ta <= 0)
            return 0.0;
        const uint64_t key = (static_cast<uint64_t>(ra) << 38) | (static_cast<uint64_t>(ta) << 32) |
                             (static_cast<uint64_t>(rb) << 6) | static_cast<uint64_t>(tb);
        std::size_t slot = home(key);
        for (; m_keys[slot] != kEmpty; slot = (slot + 1) & m_mask)
            if (m_keys[slot] == key)
                return m_values[slot];
        const double value =
            0.5 * (kinship(m_kennel.animalSire(a), ta - 1, b, tb) + kinship(m_kennel.animalDam(a), ta - 1, b, tb));
        if (m_gaveUp)
            return 0.0;
        if (m_litterLeft == 0) {
            m_gaveUp = true;
            return 0.0;
        }
        --m_litterLeft;
        ++m_computed;
        if (m_entries == mostEntries()) {
            std::fill(m_keys.begin(), m_keys.end(), kEmpty);
            m_entries = 0;
        }
        // The recursion may have moved things (or emptied the table): look for the slot again.
        slot = home(key);
        while (m_keys[slot] != kEmpty && m_keys[slot] != key)
            slot = (slot + 1) & m_mask;
        if (m_keys[slot] == kEmpty)
            ++m_entries;
        m_keys[slot] = key;
        m_values[slot] = value;
        return value;
    }

    const Kennel &m_kennel;
    int m_bits = 10;
    std::size_t m_mask = 0;
    std::vector<uint64_t> m_keys;
    std::vector<double> m_values;
    std::size_t m_entries = 0;
    std::size_t m_litterLeft = 0;
    std::size_t m_computed = 0;
    bool m_gaveUp = false;
};

// How many places (tagged animals) the pedigrees of these roots (each with the generations known
// above it) have, and how many animals: a mask of the tags of each animal, passed to its parents
// one lower, youngest first, a tag above a parent's depth folded onto its depth.
struct PlaceCount {
    uint64_t places = 0;
    uint64_t animals = 0;
};

PlaceCount countPlaces(const Kennel &kennel, const std::vector<std::pair<int, int>> &roots)
{
    std::vector<uint64_t> tags(static_cast<std::size_t>(kennel.animalCount()), 0);
    const auto folded = [&kennel](int animal, uint64_t mask) {
        const int depth = kennel.animalDepth(animal);
        if (depth >= 63 || (mask >> (depth + 1)) == 0)
            return mask;
        return (mask & ((uint64_t{1} << (depth + 1)) - 1)) | (uint64_t{1} << depth);
    };
    for (const auto &[animal, remaining] : roots)
        if (animal != kNoDog)
            tags[static_cast<std::size_t>(animal)] |= folded(animal, uint64_t{1} << std::clamp(remaining, 0, 62));
    PlaceCount count;
    const std::vector<int> &oldest = kennel.animalsOldestFirst();
    for (auto it = oldest.rbegin(); it != oldest.rend(); ++it) {
        const uint64_t mask = tags[static_cast<std::size_t>(*it)];
        if (mask == 0)
            continue;
        count.places += static_cast<uint64_t>(__builtin_popcountll(mask));
        ++count.animals;
        for (int parent : {kennel.animalSire(*it), kennel.animalDam(*it)})
            if (parent != kNoDog && (mask >> 1) != 0)
                tags[static_cast<std::size_t>(parent)] |= folded(parent, mask >> 1);
    }
    return count;
}

uint64_t addCapped(uint64_t a, uint64_t b)
{
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}

// Slots of a litter's pedigree, line by line: the known ancestors within five generations, and the
// known ancestors within the generations whose dam or sire is unknown (once per line). The counts
// of every animal at r generations come from those of its parents at r - 1, one pass per generation.
class SlotCounts {
public:
    SlotCounts(const Kennel &kennel, const std::vector<int> &animals, int generations)
    {
        const std::size_t n = animals.size();
        m_local.assign(static_cast<std::size_t>(kennel.animalCount()), -1);
        for (std::size_t i = 0; i < n; ++i)
            m_local[static_cast<std::size_t>(animals[i])] = static_cast<int>(i);
        std::vector<uint64_t> known(n, 0), unknown(n, 0), nextKnown(n), nextUnknown(n);
        // Past the deepest line nothing changes: every line has ended in an unknown parent.
        int deepest = 0;
        for (int animal : animals)
            deepest = std::max(deepest, kennel.animalDepth(animal));
        generations = std::min(generations, deepest + 2);
        const int passes = std::max(generations - 1, kCompletenessGenerations - 1);
        m_known4.assign(n, 0);
        m_unknownBelow.assign(n, 0);
        if (generations - 1 == 0)
            m_unknownBelow = unknown;
        for (int r = 1; r <= passes; ++r) {
            for (std::size_t i = 0; i < n; ++i) {
                uint64_t k = 0;
                uint64_t u = 0;
                for (int parent : {kennel.animalDam(animals[i]), kennel.animalSire(animals[i])}) {
                    const int local = parent == kNoDog ? -1 : m_local[static_cast<std::size_t>(parent)];
                    if (parent == kNoDog) {
                        u = addCapped(u, 1);
                    } else if (local >= 0) {
                        k += 1 + known[static_cast<std::size_t>(local)];
                        u = addCapped(u, unknown[static_cast<std::size_t>(local)]);
                    } else {
                        k += 1; // a parent outside the set is reached only where no generation is left
                    }
                }
                nextKnown[i] = k;
                nextUnknown[i] = u;
            }
            known.swap(nextKnown);
            unknown.swap(nextUnknown);
            if (r == kCompletenessGenerations - 1)
                m_known4 = known;
            if (r == generations - 1)
                m_unknownBelow = unknown;
        }
    }

    // The figures of a litter of these parents (animals of the set, or kNoDog).
    void litter(int sire, int dam, double &completeness5, uint64_t &unknownAncestors) const
    {
        uint64_t known = 0;
        uint64_t unknown = 0;
        for (int parent : {sire, dam}) {
            if (parent == kNoDog) {
                unknown = addCapped(unknown, 1);
                continue;
            }
            const auto local = static_cast<std::size_t>(m_local[static_cast<std::size_t>(parent)]);
            known += 1 + m_known4[local];
            unknown = addCapped(unknown, m_unknownBelow[local]);
        }
        completeness5 = static_cast<double>(known) / kCompletenessSlots;
        unknownAncestors = unknown;
    }

private:
    std::vector<int> m_local;
    std::vector<uint64_t> m_known4;
    std::vector<uint64_t> m_unknownBelow;
};

// The animals within the generations of a litter's parents (these included), each once.
std::vector<int> animalsWithin(const Kennel &kennel, int sire, int dam, int generations)
{
    std::vector<char> seen(static_cast<std::size_t>(kennel.animalCount()), 0);
    std::vector<int> found;
    for (int parent : {sire, dam})
        if (parent != kNoDog && !seen[static_cast<std::size_t>(parent)]) {
            seen[static_cast<std::size_t>(parent)] = 1;
            found.push_back(parent);
        }
    std::size_t begin = 0;
    for (int g = 1; g < generations && begin < found.size(); ++g) {
        const std::size_t end = found.size();
        for (std::size_t i = begin; i < end; ++i)
            for (int parent : {kennel.animalDam(found[i]), kennel.animalSire(found[i])})
                if (parent != kNoDog && !seen[static_cast<std::size_t>(parent)]) {
                    seen[static_cast<std::size_t>(parent)] = 1;
                    found.push_back(parent);
                }
        begin = end;
    }
    return found;
}

int clampAnyGenerations(int generations) { return std::max(generations, 1); }

// The mean number of tags of an animal in the places of every dog's pedigree past which the
// pairs of tagged animals are taken instead of the places.
constexpr uint64_t kTagsPerAnimalForPairs = 8;

} // namespace

std::unique_ptr<PedigreeNode> pedigreeOf(const Kennel &kennel, int dog, int generations)
{
    std::vector<int> line;
    return dogNode(kennel, dog, std::min(clampGenerations(generations), kMaxTreeGenerations), line);
}

std::vector<int> ancestorsWithin(const Kennel &kennel, const std::vector<int> &dogs, int generations)
{
    // Breadth first, so each dog is reached first by its nearest path.
    std::vector<char> seen(static_cast<std::size_t>(kennel.size()), 0);
    std::vector<int> found;
    for (int dog : dogs)
        if (dog != kNoDog && !seen[static_cast<std::size_t>(dog)]) {
            seen[static_cast<std::size_t>(dog)] = 1;
            found.push_back(dog);
        }
    std::size_t begin = 0;
    for (int g = 0; g < generations && begin < found.size(); ++g) {
        const std::size_t end = found.size();
        for (std::size_t i = begin; i < end; ++i)
            for (int parent : {kennel.dam(found[i]), kennel.sire(found[i])})
                if (parent != kNoDog && !seen[static_cast<std::size_t>(parent)]) {
                    seen[static_cast<std::size_t>(parent)] = 1;
                    found.push_back(parent);
                }
        begin = end;
    }
    return found;
}

Inbreeding testMating(const Kennel &kennel, int sire, int dam, int generations)
{
    Inbreeding result;
    generations = clampAnyGenerations(generations);
    const SlotCounts slots(kennel, animalsWithin(kennel, sire, dam, std::max(generations, kCompletenessGenerations)),
                           generations);
    slots.litter(sire, dam, result.completeness5, result.unknownAncestors);
    if (sire == kNoDog || dam == kNoDog)
        return result;
    const auto fillAncestor = [&](int animal, double part) {
        result.commonAncestors.push_back({animal, kennel.isDog(animal) ? animal : kNoDog, kennel.animalName(animal),
                                          kennel.animalRegistration(animal), part});
    };
    const auto sortAncestors = [&result] {
        std::sort(result.commonAncestors.begin(), result.commonAncestors.end(),
                  [](const CommonAncestor &x, const CommonAncestor &y) {
                      return x.contribution != y.contribution ? x.contribution > y.contribution : x.animal < y.animal;
                  });
    };
    if (generations <= PlaceCoi::kMostGenerations) {
        PlaceCoi places(kennel, nullptr);
        std::unordered_map<int, double> parts;
        if (const std::optional<double> coi = places.litterCoi(sire, dam, generations, &parts)) {
            result.coi = *coi;
            for (const auto &[animal, part] : parts)
                fillAncestor(animal, part);
            sortAncestors();
            return result;
        }
    }
    // Past the PlaceCoi's generations (or where its pairs of places grow too many): the kinship
    // in the form L W L', and the parts by first meetings on the places of the pedigree.
    generations = std::min(generations, kMaxGenerations);
    const TaggedPedigree table(kennel, {{sire, generations - 1}, {dam, generations - 1}});
    TaggedColleau kinship(table);
    result.coi = kinship.kinship(table.root(0), table.root(1));
    for (const auto &[animal, part] : firstMeetingParts(table, generations - 1, kinship))
        fillAncestor(animal, part);
    sortAncestors();
    return result;
}

std::string matingRefusal(const Kennel &kennel, int sire, int dam)
{
    const KennelDog &s = kennel.dog(sire);
    const KennelDog &d = kennel.dog(dam);
    if (sire == dam)
        return "A dog cannot be mated with itself: \"" + s.record.Name + "\" was chosen as both sire and dam";
    if (s.record.Gender == "F")
        return "The sire chosen, \"" + s.record.Name + "\", is female by its record";
    if (d.record.Gender == "M")
        return "The dam chosen, \"" + d.record.Name + "\", is male by its record";
    return {};
}

Inbreeding inbreedingOf(const Kennel &kennel, int dog, int generations)
{
    return testMating(kennel, kennel.animalSire(dog), kennel.animalDam(dog), generations);
}

// Colleau's indirect method: the relationship matrix is A = T D T' with T the gene flow from
// ancestors and D the Mendelian sampling variances, so one column A e_s costs two passes over the
// animals (up the links from s, then down through every animal) and gives the relationship of s
// with every dam of its offspring at once; F of an offspring is half of it. Sires are taken oldest
// first, so every F that a D needs is known before it is used. The work is (number of sires) x
// (number of animals), never a pair of ancestors at a time.
std::vector<double> inbreedingOverEveryGeneration(const Kennel &kennel, int deepest)
{
    // The animals no deeper than asked, oldest first: every ancestor of one of them is one of them.
    const std::vector<int> &oldest = kennel.animalsOldestFirst();
    std::vector<int> members;
    std::vector<int> local(static_cast<std::size_t>(kennel.animalCount()), -1);
    for (int animal : oldest)
        if (kennel.animalDepth(animal) <= deepest) {
            local[static_cast<std::size_t>(animal)] = static_cast<int>(members.size());
            members.push_back(animal);
        }
    const int n = static_cast<int>(members.size());
    std::vector<int> damOf(static_cast<std::size_t>(n), -1), sireOf(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const int animal = members[static_cast<std::size_t>(i)];
        const int dam = kennel.animalDam(animal);
        const int sire = kennel.animalSire(animal);
        damOf[static_cast<std::size_t>(i)] = dam == kNoDog ? -1 : local[static_cast<std::size_t>(dam)];
        sireOf[static_cast<std::size_t>(i)] = sire == kNoDog ? -1 : local[static_cast<std::size_t>(sire)];
    }
    // Offspring with both parents known, by sire (in rank).
    std::vector<std::vector<int>> offspring(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        if (damOf[static_cast<std::size_t>(i)] >= 0 && sireOf[static_cast<std::size_t>(i)] >= 0)
            offspring[static_cast<std::size_t>(sireOf[static_cast<std::size_t>(i)])].push_back(i);

    std::vector<double> f(static_cast<std::size_t>(n), 0.0); // by rank
    std::vector<double> up(static_cast<std::size_t>(n), 0.0);
    std::vector<double> down(static_cast<std::size_t>(n), 0.0);
    const auto sampling = [&](int i) {
        const int dam = damOf[static_cast<std::size_t>(i)];
        const int sire = sireOf[static_cast<std::size_t>(i)];
        double value = 1.0;
        for (int parent : {dam, sire})
            if (parent >= 0)
                value -= 0.25 * (1.0 + f[static_cast<std::size_t>(parent)]);
        return value;
    };
    for (int s = 0; s < n; ++s) {
        const std::vector<int> &children = offspring[static_cast<std::size_t>(s)];
        if (children.empty())
            continue;
        int lastDam = 0;
        for (int child : children)
            lastDam = std::max(lastDam, damOf[static_cast<std::size_t>(child)]);
        const int last = std::max(lastDam, s);
        std::fill(up.begin(), up.begin() + s + 1, 0.0);
        up[static_cast<std::size_t>(s)] = 1.0;
        for (int i = s; i >= 0; --i) {
            const double share = up[static_cast<std::size_t>(i)];
            if (share == 0.0)
                continue;
            if (damOf[static_cast<std::size_t>(i)] >= 0)
                up[static_cast<std::size_t>(damOf[static_cast<std::size_t>(i)])] += 0.5 * share;
            if (sireOf[static_cast<std::size_t>(i)] >= 0)
                up[static_cast<std::size_t>(sireOf[static_cast<std::size_t>(i)])] += 0.5 * share;
        }
        for (int i = 0; i <= last; ++i) {
            double value = i <= s && up[static_cast<std::size_t>(i)] != 0.0 ? sampling(i) * up[static_cast<std::size_t>(i)] : 0.0;
            const int dam = damOf[static_cast<std::size_t>(i)];
            const int sire = sireOf[static_cast<std::size_t>(i)];
            if (dam >= 0)
                value += 0.5 * down[static_cast<std::size_t>(dam)];
            if (sire >= 0)
                value += 0.5 * down[static_cast<std::size_t>(sire)];
            down[static_cast<std::size_t>(i)] = value;
        }
        for (int child : children)
            f[static_cast<std::size_t>(child)] = 0.5 * down[static_cast<std::size_t>(damOf[static_cast<std::size_t>(child)])];
    }
    std::vector<double> byAnimal(static_cast<std::size_t>(kennel.animalCount()), 0.0);
    for (int i = 0; i < n; ++i)
        byAnimal[static_cast<std::size_t>(members[static_cast<std::size_t>(i)])] = f[static_cast<std::size_t>(i)];
    return byAnimal;
}

namespace {

// Every dog's COI by the pairs of tagged animals, each litter with its generations, oldest first
// (so that the pairs a litter asks for are mostly those its elders left in the table). A litter
// that asks for too many pairs is left, and so are all once the pairs have cost more than 128 per
// litter (a kennel of few sires bred deep, where the pairs grow as the square of the places), so
// that a wrong guess costs little. Gives the litters left.
std::vector<std::pair<int, int>> coiByPairs(const Kennel &kennel, std::vector<std::pair<int, int>> litters,
                                            std::vector<DogCoi> &result)
{
    std::sort(litters.begin(), litters.end(), [&kennel](const std::pair<int, int> &x, const std::pair<int, int> &y) {
        return kennel.animalRank(x.first) < kennel.animalRank(y.first);
    });
    // 16 bytes a slot, 32 slots (rounded up to a power of two) for each animal of the kennel.
    TaggedPairs pairs(kennel, std::max<std::size_t>(std::size_t{32} * static_cast<std::size_t>(kennel.animalCount()), 1024));
    const std::size_t budget = 128 * litters.size() + (std::size_t{1} << 16);
    std::vector<std::pair<int, int>> left;
    for (const auto &[dog, generations] : litters) {
        std::optional<double> coi;
        if (pairs.computed() < budget)
            coi = pairs.litterKinship(kennel.animalSire(dog), kennel.animalDam(dog), generations - 1);
        if (coi)
            result[static_cast<std::size_t>(dog)].coi = *coi;
        else
            left.emplace_back(dog, generations);
    }
    return left;
}

} // namespace

std::vector<DogCoi> coiOfEveryDog(const Kennel &kennel, int generations)
{
    generations = clampAnyGenerations(generations);
    const int cutAt = std::min(generations, kMaxGenerations);
    std::vector<DogCoi> result(static_cast<std::size_t>(kennel.size()));
    std::vector<int> every(static_cast<std::size_t>(kennel.animalCount()));
    for (int i = 0; i < kennel.animalCount(); ++i)
        every[static_cast<std::size_t>(i)] = i;
    const SlotCounts slots(kennel, every, generations);
    std::vector<int> litters; // the dogs with both parents known
    std::vector<std::pair<int, int>> deeper; // those whose pedigree is deeper than the generations, cut
    for (int dog = 0; dog < kennel.size(); ++dog) {
        DogCoi &out = result[static_cast<std::size_t>(dog)];
        const int sire = kennel.animalSire(dog);
        const int dam = kennel.animalDam(dog);
        slots.litter(sire, dam, out.completeness5, out.unknownAncestors);
        if (sire == kNoDog || dam == kNoDog)
            continue;
        litters.push_back(dog);
        if (kennel.animalDepth(dog) > generations)
            deeper.emplace_back(dog, cutAt);
    }

    // Where the animals of the cut pedigrees have many tags each (a kennel bred close for generation
    // after generation), the pairs of tagged animals are the cheaper: each litter there asks for few
    // pairs its elders have not, while every column of the places pays for all tags of an animal,
    // and Colleau's figures over every generation cost every sire a pass over all its elders. There
    // the pairs take every litter they can: the deeper ones cut, the others over their whole depth
    // (a tag at its depth sees every generation).
    std::vector<char> done(result.size(), 0);
    bool byPairs = false;
    if (!deeper.empty() && TaggedPairs::fits(kennel)) {
        const PlaceCount count = countPlaces(kennel, deeper);
        byPairs = count.places >= kTagsPerAnimalForPairs * count.animals;
    }
    if (byPairs) {
        std::vector<std::pair<int, int>> asked;
        for (int dog : litters) {
            const int depth = kennel.animalDepth(dog);
            if (depth > generations)
                asked.emplace_back(dog, cutAt);
            else if (depth <= kMaxGenerations)
                asked.emplace_back(dog, depth);
        }
        for (const auto &[dog, cut] : asked)
            done[static_cast<std::size_t>(dog)] = 1;
        for (const auto &[dog, cut] : coiByPairs(kennel, asked, result))
            done[static_cast<std::size_t>(dog)] = 0;
    }

    // The dogs whose pedigree is no deeper than the generations: Colleau's figures over every
    // generation, unless the pairs gave every one of them.
    bool fullNeeded = !byPairs;
    for (int dog : litters)
        fullNeeded = fullNeeded || (kennel.animalDepth(dog) <= generations && !done[static_cast<std::size_t>(dog)]);
    std::vector<double> full;
    if (fullNeeded) {
        full = inbreedingOverEveryGeneration(kennel, generations);
        for (int dog : litters)
            if (kennel.animalDepth(dog) <= generations && !done[static_cast<std::size_t>(dog)]) {
                result[static_cast<std::size_t>(dog)].coi = full[static_cast<std::size_t>(dog)];
                done[static_cast<std::size_t>(dog)] = 1;
            }
    }

    // Within a few generations Wright's sum over pairs of places is the quicker where a litter's
    // lines meet seldom (a wide kennel); where they meet often it gives up early, and those litters
    // join the others on the places, whose cost does not grow with the meetings. The sums of
    // different litters share nothing but what is read, so they are spread over the cores.
    // Whether they meet seldom enough is told by a sample of litters spread over the kennel: where
    // fewer than half of them are summed, the sum is left out (in a kennel of few sires it gives up
    // on nearly every litter, and what it tried is lost).
    constexpr std::size_t kMostPairsForEveryDog = 1024;
    bool bySum = generations <= PlaceCoi::kMostGenerations && !byPairs && !deeper.empty();
    const auto sumLitter = [&](PlaceCoi &places, int dog) {
        if (const std::optional<double> coi =
                places.litterCoi(kennel.animalSire(dog), kennel.animalDam(dog), generations, nullptr, kMostPairsForEveryDog)) {
            result[static_cast<std::size_t>(dog)].coi = *coi;
            done[static_cast<std::size_t>(dog)] = 1;
        }
    };
    if (bySum) {
        constexpr std::size_t kSample = 64;
        PlaceCoi places(kennel, &full);
        std::size_t summed = 0;
        const std::size_t step = std::max<std::size_t>(deeper.size() / kSample, 1);
        std::size_t tried = 0;
        for (std::size_t i = 0; i < deeper.size(); i += step, ++tried) {
            sumLitter(places, deeper[i].first);
            summed += done[static_cast<std::size_t>(deeper[i].first)];
        }
        bySum = 2 * summed >= tried;
    }
    if (bySum) {
        const int workers = workerThreads();
        const auto sumPart = [&](int part) {
            PlaceCoi places(kennel, &full);
            for (std::size_t i = static_cast<std::size_t>(part); i < deeper.size(); i += static_cast<std::size_t>(workers))
                if (!done[static_cast<std::size_t>(deeper[i].first)])
                    sumLitter(places, deeper[i].first);
        };
        // Each part its own litters and memo, so that which litters the sum gives up on does not
        // depend on how the threads ran.
        runParts(workers, sumPart);
    }

    std::vector<std::pair<int, int>> cut;
    for (const auto &[dog, generationsCut] : deeper)
        if (!done[static_cast<std::size_t>(dog)])
            cut.emplace_back(dog, generationsCut);
    if (!cut.empty()) {
        const TaggedPedigree table(kennel, cut);
        const TaggedColleau kinship(table);
        for (std::size_t i = 0; i < cut.size(); ++i)
            result[static_cast<std::size_t>(cut[i].first)].coi = kinship.inbreeding(table.root(i));
    }
    return result;
}

} // namespace velmaro
