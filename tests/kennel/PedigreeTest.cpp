// COI on hand-made kennels with textbook values, test matings, pedigree trees and loops.
#include "kennel/KennelSamples.h"
#include "kennel/Pedigree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

using namespace velmaro;
using namespace velmaro::test;

namespace {

struct Textbook {
    const char *what;
    std::vector<KennelDog> dogs; // S and D are the mating; X is their puppy
    double coi;
    std::map<std::string, double> contributions; // by registration
};

std::vector<Textbook> textbookCases()
{
    return {
        {"unrelated",
         {kennelDog("A", "M"), kennelDog("B", "F"), kennelDog("C", "M"), kennelDog("E", "F"),
          kennelDog("S", "M", "A", "B"), kennelDog("D", "F", "C", "E")},
         0.0,
         {}},
        {"full siblings",
         {kennelDog("P", "M"), kennelDog("Q", "F"), kennelDog("S", "M", "P", "Q"), kennelDog("D", "F", "P", "Q")},
         0.25,
         {{"P", 0.125}, {"Q", 0.125}}},
        {"half siblings",
         {kennelDog("P", "M"), kennelDog("Q", "F"), kennelDog("R", "F"), kennelDog("S", "M", "P", "Q"),
          kennelDog("D", "F", "P", "R")},
         0.125,
         {{"P", 0.125}}},
        {"parent and offspring",
         {kennelDog("S", "M"), kennelDog("Q", "F"), kennelDog("D", "F", "S", "Q")},
         0.25,
         {{"S", 0.25}}},
        {"first cousins",
         {kennelDog("G1", "M"), kennelDog("G2", "F"), kennelDog("C1", "M", "G1", "G2"), kennelDog("C2", "F", "G1", "G2"),
          kennelDog("O1", "F"), kennelDog("O2", "M"), kennelDog("S", "M", "C1", "O1"), kennelDog("D", "F", "O2", "C2")},
         0.0625,
         {{"G1", 0.03125}, {"G2", 0.03125}}},
        {"half siblings through an inbred sire (F = 0.25)",
         {kennelDog("P", "M"), kennelDog("Q", "F"), kennelDog("Bro", "M", "P", "Q"), kennelDog("Sis", "F", "P", "Q"),
          kennelDog("Inbred", "M", "Bro", "Sis"), kennelDog("M1", "F"), kennelDog("M2", "F"), kennelDog("S", "M", "Inbred", "M1"),
          kennelDog("D", "F", "Inbred", "M2")},
         0.125 * 1.25,
         {{"Inbred", 0.125 * 1.25}}},
    };
}

} // namespace

TEST(Coi, TextbookMatings)
{
    for (Textbook c : textbookCases()) {
        c.dogs.push_back(kennelDog("X", "F", "S", "D"));
        const Kennel kennel(c.dogs);
        ASSERT_TRUE(kennel.problems().empty()) << c.what << ": " << kennel.problems().front().message;
        const int x = indexOf(kennel, "X");
        const Inbreeding puppy = inbreedingOf(kennel, x, kDefaultCoiGenerations);
        const Inbreeding planned = testMating(kennel, indexOf(kennel, "S"), indexOf(kennel, "D"), kDefaultCoiGenerations);
        EXPECT_DOUBLE_EQ(puppy.coi, c.coi) << c.what;
        EXPECT_DOUBLE_EQ(planned.coi, c.coi) << c.what << " (test mating)";

        std::map<std::string, double> contributions;
        double sum = 0.0;
        for (const CommonAncestor &a : puppy.commonAncestors) {
            contributions[kennel.dog(a.dog).record.Registration] = a.contribution;
            sum += a.contribution;
        }
        ASSERT_EQ(contributions.size(), c.contributions.size()) << c.what;
        for (const auto &[registration, part] : c.contributions)
            EXPECT_DOUBLE_EQ(contributions[registration], part) << c.what << ": " << registration;
        EXPECT_NEAR(sum, puppy.coi, 1e-12) << c.what << ": the parts add up to the COI";
    }
}

TEST(Coi, AncestorsBeyondTheGenerationsAreUnknownFounders)
{
    // The common grandparents of a full-sibling mating are generation 2 of the litter.
    const Kennel kennel({kennelDog("P", "M"), kennelDog("Q", "F"), kennelDog("S", "M", "P", "Q"),
                         kennelDog("D", "F", "P", "Q")});
    const int s = indexOf(kennel, "S");
    const int d = indexOf(kennel, "D");
    EXPECT_DOUBLE_EQ(testMating(kennel, s, d, 1).coi, 0.0);
    EXPECT_TRUE(testMating(kennel, s, d, 1).commonAncestors.empty());
    EXPECT_DOUBLE_EQ(testMating(kennel, s, d, 2).coi, 0.25);
    // A dog mated with itself: kinship (1 + F) / 2, and S is not inbred.
    EXPECT_DOUBLE_EQ(testMating(kennel, s, s, 5).coi, 0.5);
}

TEST(Coi, GenerationsOfFullSiblingMatingsFollowTheRecurrence)
{
    // Forty generations of brother-sister matings: there are 2^40 paths through this pedigree, so
    // only a computation that never walks them one by one finishes. F(t) = (1 + 2F(t-1) + F(t-2)) / 4.
    std::vector<KennelDog> dogs{kennelDog("M0", "M"), kennelDog("F0", "F")};
    constexpr int kGenerations = 40;
    for (int t = 1; t <= kGenerations; ++t) {
        const std::string sire = "M" + std::to_string(t - 1);
        const std::string dam = "F" + std::to_string(t - 1);
        dogs.push_back(kennelDog("M" + std::to_string(t), "M", sire, dam));
        dogs.push_back(kennelDog("F" + std::to_string(t), "F", sire, dam));
    }
    const Kennel kennel(dogs);
    std::vector<double> expected{0.0, 0.0}; // F of generations 0 and 1
    for (int t = 2; t <= kGenerations; ++t)
        expected.push_back((1 + 2 * expected[static_cast<std::size_t>(t - 1)] + expected[static_cast<std::size_t>(t - 2)]) / 4);
    const int last = indexOf(kennel, "M" + std::to_string(kGenerations));
    EXPECT_NEAR(inbreedingOf(kennel, last, kMaxGenerations).coi, expected.back(), 1e-12);
    EXPECT_NEAR(inbreedingOf(kennel, indexOf(kennel, "F3"), kMaxGenerations).coi, 0.375, 1e-12);
    // Cut at three generations back from M10, M7 and F7 are unknown founders: their offspring, as M2 is.
    EXPECT_NEAR(inbreedingOf(kennel, indexOf(kennel, "M10"), 3).coi, expected[3], 1e-12);
}

TEST(Coi, OwnAncestorLoopEndsAndIsFinite)
{
    // A's dam is B, B's dam is A: the walk stops where A comes round again.
    const Kennel kennel({kennelDog("Sire", "M"), kennelDog("A", "F", "Sire", "B"), kennelDog("B", "F", "Sire", "A"),
                         kennelDog("Pup", "M", "Sire", "A")});
    ASSERT_EQ(kennel.problems().size(), 1u);
    EXPECT_EQ(kennel.problems()[0].kind, KennelProblemKind::OwnAncestor);
    const Inbreeding f = inbreedingOf(kennel, indexOf(kennel, "Pup"), kDefaultCoiGenerations);
    EXPECT_GE(f.coi, 0.0);
    EXPECT_LE(f.coi, 1.0);
    const Inbreeding a = inbreedingOf(kennel, indexOf(kennel, "A"), kDefaultCoiGenerations);
    EXPECT_GE(a.coi, 0.0);
    EXPECT_LE(a.coi, 1.0);

    const auto tree = pedigreeOf(kennel, indexOf(kennel, "A"), 5);
    ASSERT_TRUE(tree->dam);
    EXPECT_EQ(tree->dam->name, "B");
    ASSERT_TRUE(tree->dam->dam);
    EXPECT_EQ(tree->dam->dam->name, "A");
    EXPECT_FALSE(tree->dam->dam->dam) << "the pedigree stops where A comes round again";
    EXPECT_FALSE(tree->dam->dam->sire);
}

TEST(Pedigree, TreeOfLinkedAndUnlinkedParents)
{
    KennelDog pup = kennelDog("Pup", "M", "Max");
    pup.record.DamName = "Stray Bella";
    pup.record.DamRegistration = "XY-9"; // not in the kennel
    KennelDog max = kennelDog("Max", "M", "", "NA");
    max.record.SireName = "Old Rex";
    const Kennel kennel({kennelDog("Grandma", "F"), max, pup});
    const auto tree = pedigreeOf(kennel, 2, 5);
    EXPECT_EQ(tree->name, "Pup");
    EXPECT_EQ(tree->dog, 2);
    ASSERT_TRUE(tree->dam);
    EXPECT_EQ(tree->dam->dog, kNoDog);
    EXPECT_EQ(tree->dam->name, "Stray Bella");
    EXPECT_EQ(tree->dam->registration, "XY-9");
    EXPECT_FALSE(tree->dam->dam);
    ASSERT_TRUE(tree->sire);
    EXPECT_EQ(tree->sire->dog, 1);
    EXPECT_FALSE(tree->sire->dam) << "no name and registration NA: no box";
    ASSERT_TRUE(tree->sire->sire);
    EXPECT_EQ(tree->sire->sire->name, "Old Rex");
    EXPECT_EQ(tree->sire->sire->dog, kNoDog);

    const auto one = pedigreeOf(kennel, 2, 1);
    ASSERT_TRUE(one->sire);
    EXPECT_FALSE(one->sire->sire) << "one generation: the parents only";
}

namespace {

// A pedigree for the brute force: each animal's sire and dam by name ("" for unknown).
using Parents = std::map<std::string, std::pair<std::string, std::string>>;

// Every line up from start (start included) with the names along it, at most `steps` steps long.
void linesUp(const Parents &pedigree, std::vector<std::string> &line, int steps, std::vector<std::vector<std::string>> &out)
{
    out.push_back(line);
    if (steps == 0)
        return;
    const auto it = pedigree.find(line.back());
    if (it == pedigree.end())
        return;
    for (const std::string &parent : {it->second.first, it->second.second}) {
        if (parent.empty())
            continue;
        line.push_back(parent);
        linesUp(pedigree, line, steps - 1, out);
        line.pop_back();
    }
}

// Wright's COI by enumerating pairs of lines from the sire and the dam that meet first in a common
// ancestor, both within the generations of the litter, each ancestor's F counted over the generations
// left above its deeper place. Parts by ancestor go to parts when given.
double wrightByPaths(const Parents &pedigree, const std::string &sire, const std::string &dam, int generations,
                     std::map<std::string, double> *parts = nullptr)
{
    if (sire.empty() || dam.empty() || generations < 1)
        return 0.0;
    std::vector<std::vector<std::string>> fromSire, fromDam;
    std::vector<std::string> line{sire};
    linesUp(pedigree, line, generations - 1, fromSire);
    line = {dam};
    linesUp(pedigree, line, generations - 1, fromDam);
    double coi = 0.0;
    for (const auto &a : fromSire)
        for (const auto &b : fromDam) {
            if (a.back() != b.back())
                continue;
            int shared = 0;
            for (const std::string &x : a)
                shared += static_cast<int>(std::count(b.begin(), b.end(), x));
            if (shared != 1)
                continue; // the lines meet before their end
            const int g1 = static_cast<int>(a.size()); // the sire is generation 1
            const int g2 = static_cast<int>(b.size());
            const std::string &ancestor = a.back();
            const auto parents = pedigree.count(ancestor) ? pedigree.at(ancestor) : std::pair<std::string, std::string>();
            const double f = wrightByPaths(pedigree, parents.first, parents.second, generations - std::max(g1, g2));
            const double part = std::pow(0.5, g1 + g2 - 1) * (1.0 + f);
            coi += part;
            if (parts)
                (*parts)[ancestor] += part;
        }
    return coi;
}

std::vector<KennelDog> kennelOf(const Parents &pedigree, const std::vector<std::string> &order)
{
    std::vector<KennelDog> dogs;
    for (const std::string &name : order)
        dogs.push_back(kennelDog(name, "", pedigree.at(name).first, pedigree.at(name).second));
    return dogs;
}

// Random pedigrees of a small closed population, with unknown parents and much inbreeding.
Parents randomPedigree(unsigned seed, std::vector<std::string> &order)
{
    std::srand(seed);
    Parents pedigree;
    order.clear();
    for (int i = 0; i < 22; ++i) {
        const std::string name = "A" + std::to_string(i);
        std::string sire, dam;
        if (i >= 3) {
            if (std::rand() % 6 != 0)
                sire = "A" + std::to_string(std::max(0, i - 1 - std::rand() % 5));
            if (std::rand() % 6 != 0)
                dam = "A" + std::to_string(std::max(0, i - 1 - std::rand() % 6));
        }
        pedigree[name] = {sire, dam};
        order.push_back(name);
    }
    return pedigree;
}

} // namespace

TEST(CutCoi, WorkedExampleCutsEachLineOnItsOwn)
{
    // X is D's sire's sire and also four generations back on the dam's side, through C2.
    const Parents pedigree{{"D", {"S", "M"}},  {"S", {"X", "C2"}}, {"C2", {"X", "W2"}}, {"M", {"C1", "U"}},
                           {"C1", {"V", "C2"}}, {"X", {"", ""}},    {"W2", {"", ""}},    {"U", {"", ""}},
                           {"V", {"", ""}}};
    const Kennel kennel(kennelOf(pedigree, {"X", "W2", "U", "V", "C2", "C1", "S", "M", "D"}));
    const int d = indexOf(kennel, "D");
    const struct {
        int generations;
        double coi;
    } cases[] = {{1, 0.0}, {2, 0.0}, {3, 0.0625}, {4, 0.09375}, {5, 0.09375}, {10, 0.09375}, {40, 0.09375}};
    const std::vector<DogCoi> every3 = coiOfEveryDog(kennel, 3);
    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(wrightByPaths(pedigree, "S", "M", c.generations), c.coi) << "the brute force itself";
        const Inbreeding f = inbreedingOf(kennel, d, c.generations);
        EXPECT_DOUBLE_EQ(f.coi, c.coi) << c.generations << " generations";
        EXPECT_DOUBLE_EQ(coiOfEveryDog(kennel, c.generations)[static_cast<std::size_t>(d)].coi, c.coi)
            << c.generations << " generations, every dog at once";
    }
    // At three generations only C2 is common: X is four generations back on the dam's side.
    const Inbreeding three = inbreedingOf(kennel, d, 3);
    ASSERT_EQ(three.commonAncestors.size(), 1u);
    EXPECT_EQ(three.commonAncestors[0].name, "C2");
    const Inbreeding four = inbreedingOf(kennel, d, 4);
    ASSERT_EQ(four.commonAncestors.size(), 2u);
    EXPECT_EQ(four.commonAncestors[0].name, "C2");
    EXPECT_DOUBLE_EQ(four.commonAncestors[0].contribution, 0.0625);
    EXPECT_EQ(four.commonAncestors[1].name, "X");
    EXPECT_DOUBLE_EQ(four.commonAncestors[1].contribution, 0.03125);
}

TEST(CutCoi, RandomPedigreesAgreeWithEnumeratedPaths)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::vector<std::string> order;
        const Parents pedigree = randomPedigree(seed, order);
        const Kennel kennel(kennelOf(pedigree, order));
        ASSERT_EQ(kennel.animalCount(), kennel.size());
        const std::vector<double> full = inbreedingOverEveryGeneration(kennel);
        for (int generations : {1, 2, 3, 4, 5, 7, 12, 13, 16}) {
            const std::vector<DogCoi> every = coiOfEveryDog(kennel, generations);
            for (const std::string &name : order) {
                const int dog = indexOf(kennel, name);
                const auto &[sire, dam] = pedigree.at(name);
                std::map<std::string, double> parts;
                const double expected = wrightByPaths(pedigree, sire, dam, generations, &parts);
                const Inbreeding f = inbreedingOf(kennel, dog, generations);
                const std::string what = "seed " + std::to_string(seed) + ", " + name + ", " + std::to_string(generations);
                ASSERT_NEAR(f.coi, expected, 1e-12) << what;
                ASSERT_NEAR(every[static_cast<std::size_t>(dog)].coi, expected, 1e-12) << what << " (every dog)";
                std::map<std::string, double> found;
                double sum = 0.0;
                for (const CommonAncestor &a : f.commonAncestors) {
                    found[a.name] = a.contribution;
                    sum += a.contribution;
                }
                EXPECT_NEAR(sum, f.coi, 1e-12) << what << ": the parts add up to the COI";
                ASSERT_EQ(found.size(), parts.size()) << what;
                for (const auto &[ancestor, part] : parts)
                    EXPECT_NEAR(found[ancestor], part, 1e-12) << what << ": " << ancestor;
            }
        }
        // Over every generation, Colleau's method agrees with the paths too.
        for (const std::string &name : order)
            ASSERT_NEAR(full[static_cast<std::size_t>(indexOf(kennel, name))],
                        wrightByPaths(pedigree, pedigree.at(name).first, pedigree.at(name).second, 40), 1e-12)
                << "seed " << seed << ", " << name;
    }
}

// A line bred parent to offspring in every generation: each animal comes back in many places, and
// the figures stay exact however the sum is taken.
TEST(CutCoi, LineBredParentToOffspringAgreesWithEnumeratedPaths)
{
    Parents pedigree{{"L0", {"", ""}}, {"L1", {"L0", ""}}};
    std::vector<std::string> order{"L0", "L1"};
    for (int i = 2; i < 14; ++i) {
        pedigree["L" + std::to_string(i)] = {"L" + std::to_string(i - 1), "L" + std::to_string(i - 2)};
        order.push_back("L" + std::to_string(i));
    }
    const Kennel kennel(kennelOf(pedigree, order));
    const int last = indexOf(kennel, "L13");
    for (int generations = 1; generations <= 9; ++generations) {
        std::map<std::string, double> parts;
        const double expected = wrightByPaths(pedigree, "L12", "L11", generations, &parts);
        const Inbreeding f = inbreedingOf(kennel, last, generations);
        ASSERT_NEAR(f.coi, expected, 1e-12) << generations;
        ASSERT_NEAR(coiOfEveryDog(kennel, generations)[static_cast<std::size_t>(last)].coi, expected, 1e-12)
            << generations << " (every dog)";
        ASSERT_EQ(f.commonAncestors.size(), parts.size()) << generations;
        for (const CommonAncestor &a : f.commonAncestors)
            EXPECT_NEAR(a.contribution, parts[a.name], 1e-12) << generations << ": " << a.name;
    }
}

TEST(CutCoi, OwnParentCountsAsUnknown)
{
    // A cow recorded as her own dam, and a calf of hers by her sire.
    const auto kennelWith = [](const std::string &cowDam) {
        return Kennel({kennelDog("Bull", "M"), kennelDog("Mother", "F"), kennelDog("Cow", "F", "Bull", cowDam),
                       kennelDog("Calf", "F", "Bull", "Cow")});
    };
    const Kennel own = kennelWith("Cow");
    const Kennel unknown = kennelWith("");
    ASSERT_EQ(own.problems().size(), 1u);
    EXPECT_EQ(own.problems()[0].kind, KennelProblemKind::OwnAncestor);
    for (const char *name : {"Cow", "Calf"})
        for (int generations : {1, 3, 10, 40}) {
            const double expected = inbreedingOf(unknown, indexOf(unknown, name), generations).coi;
            EXPECT_DOUBLE_EQ(inbreedingOf(own, indexOf(own, name), generations).coi, expected) << name;
            EXPECT_DOUBLE_EQ(coiOfEveryDog(own, generations)[static_cast<std::size_t>(indexOf(own, name))].coi, expected)
                << name;
        }
    EXPECT_DOUBLE_EQ(inbreedingOf(own, indexOf(own, "Calf"), 10).coi, 0.25);
    EXPECT_DOUBLE_EQ(inbreedingOf(own, indexOf(own, "Cow"), 10).coi, 0.0);
}

TEST(CutCoi, LoopOfOwnAncestorsIsCutOnceForEveryFigure)
{
    // A and B are each other's dam; every figure stops at the same link and stays a fraction.
    const Kennel kennel({kennelDog("Sire", "M"), kennelDog("A", "F", "Sire", "B"), kennelDog("B", "F", "Sire", "A"),
                         kennelDog("Pup", "M", "Sire", "A")});
    for (int generations : {2, 5, 40}) {
        const std::vector<DogCoi> every = coiOfEveryDog(kennel, generations);
        for (const char *name : {"A", "B", "Pup"}) {
            const int dog = indexOf(kennel, name);
            const double one = inbreedingOf(kennel, dog, generations).coi;
            EXPECT_GE(one, 0.0);
            EXPECT_LE(one, 1.0);
            EXPECT_DOUBLE_EQ(every[static_cast<std::size_t>(dog)].coi, one) << name << ", " << generations;
        }
    }
}

TEST(Completeness, SlotsOfFiveGenerationsAndUnknownAncestors)
{
    // Five full generations above Top (31 + 31 known) but for the dam of one great-great-grandparent.
    std::vector<KennelDog> dogs;
    std::vector<std::string> generation;
    for (int i = 0; i < 32; ++i) {
        generation.push_back("G5-" + std::to_string(i));
        dogs.push_back(kennelDog(generation.back(), i % 2 ? "F" : "M"));
    }
    for (int g = 4; g >= 0; --g) {
        std::vector<std::string> next;
        for (std::size_t i = 0; i < generation.size(); i += 2) {
            next.push_back("G" + std::to_string(g) + "-" + std::to_string(i / 2));
            const bool missingDam = g == 4 && i == 0;
            dogs.push_back(kennelDog(next.back(), (i / 2) % 2 ? "F" : "M", generation[i], missingDam ? "" : generation[i + 1]));
        }
        generation = next;
    }
    const Kennel kennel(dogs);
    const int top = indexOf(kennel, "G0-0");
    const Inbreeding five = inbreedingOf(kennel, top, 5);
    EXPECT_DOUBLE_EQ(five.completeness5, 61.0 / 62.0);
    EXPECT_EQ(five.unknownAncestors, 1u) << "the missing dam";
    const Inbreeding six = inbreedingOf(kennel, top, 6);
    EXPECT_EQ(six.unknownAncestors, 1u + 2u * 31u) << "and both parents of each of the 31 founders at generation 5";
    const DogCoi every = coiOfEveryDog(kennel, 6)[static_cast<std::size_t>(top)];
    EXPECT_DOUBLE_EQ(every.completeness5, 61.0 / 62.0);
    EXPECT_EQ(every.unknownAncestors, 63u);
    const Inbreeding founder = inbreedingOf(kennel, indexOf(kennel, "G5-0"), 10);
    EXPECT_DOUBLE_EQ(founder.completeness5, 0.0);
    EXPECT_EQ(founder.unknownAncestors, 2u);
}

TEST(CutCoi, HalfSiblingsByAnOutsideStudDogShareHim)
{
    // The stud dog has no record of his own; both litters name him by his registration.
    const Kennel kennel({kennelDog("Dam1", "F"), kennelDog("Dam2", "F"), kennelDog("PupA", "M", "STUD-1", "Dam1"),
                         kennelDog("PupB", "F", "stud-1", "Dam2")});
    const Inbreeding litter = testMating(kennel, indexOf(kennel, "PupA"), indexOf(kennel, "PupB"), 10);
    EXPECT_DOUBLE_EQ(litter.coi, 0.125);
    ASSERT_EQ(litter.commonAncestors.size(), 1u);
    EXPECT_EQ(litter.commonAncestors[0].dog, kNoDog);
    EXPECT_EQ(litter.commonAncestors[0].registration, "STUD-1");
    EXPECT_DOUBLE_EQ(litter.commonAncestors[0].contribution, 0.125);
    EXPECT_DOUBLE_EQ(litter.completeness5, 6.0 / 62.0) << "both parents, the stud dog twice and the two dams";
}

namespace {

// The kinship of tagged animals by the recursion as it is defined, memoised by the pair of tagged
// animals (so only for small kennels): for a younger than b (later in the order), f(a, b) is the mean
// of f(parent of a one tag lower, b) over a's known parents, 0 when a's tag is 0; two tags of one
// animal are that animal, f = (1 + F) / 2 with F over the smaller tag.
class TaggedRecursion {
public:
    TaggedRecursion(const Parents &pedigree, const std::vector<std::string> &order) : m_sire(order.size(), -1), m_dam(order.size(), -1)
    {
        std::map<std::string, int> index;
        for (std::size_t i = 0; i < order.size(); ++i)
            index[order[i]] = static_cast<int>(i);
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto &[sire, dam] = pedigree.at(order[i]);
            if (!sire.empty())
                m_sire[i] = index.at(sire);
            if (!dam.empty())
                m_dam[i] = index.at(dam);
        }
    }
    double coi(int animal, int generations) { return kinship(m_sire[std::size_t(animal)], generations - 1, m_dam[std::size_t(animal)], generations - 1); }

private:
    double kinship(int a, int ta, int b, int tb)
    {
        if (a < 0 || b < 0)
            return 0.0;
        if (a == b)
            return 0.5 * (1.0 + coi(a, std::min(ta, tb)));
        if (a < b) {
            std::swap(a, b);
            std::swap(ta, tb);
        }
        if (ta <= 0)
            return 0.0;
        const uint64_t key = (uint64_t(a) << 40) | (uint64_t(ta) << 32) | (uint64_t(b) << 8) | uint64_t(tb);
        const auto it = m_memo.find(key);
        if (it != m_memo.end())
            return it->second;
        const double value = 0.5 * (kinship(m_sire[std::size_t(a)], ta - 1, b, tb) + kinship(m_dam[std::size_t(a)], ta - 1, b, tb));
        m_memo[key] = value;
        return value;
    }
    std::vector<int> m_sire, m_dam;
    std::map<uint64_t, double> m_memo;
};

// A deep random kennel: generations of six (or as many as asked), each parent from one to three
// generations back (so an ancestor is met at many different tags), now and then unknown.
Parents deepRandomPedigree(unsigned seed, std::vector<std::string> &order, int perGeneration = 6, int generationCount = 20)
{
    std::srand(seed);
    Parents pedigree;
    order.clear();
    for (int i = 0; i < generationCount * perGeneration; ++i) {
        const int generation = i / perGeneration;
        const auto parent = [&]() -> std::string {
            if (generation == 0 || std::rand() % 12 == 0)
                return "";
            const int back = std::min(generation, 1 + std::rand() % 3);
            return "A" + std::to_string((generation - back) * perGeneration + std::rand() % perGeneration);
        };
        const std::string sire = parent();
        std::string dam = parent();
        if (dam == sire)
            dam.clear();
        order.push_back("A" + std::to_string(i));
        pedigree[order.back()] = {sire, dam};
    }
    return pedigree;
}

} // namespace

// Deep kennels at generations where an ancestor has many tags: the COI of every dog and of each
// pedigree against the recursion on tagged pairs, and the common ancestors' parts add up to it.
TEST(CutCoi, DeepRandomKennelsAgreeWithTheTaggedRecursion)
{
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::vector<std::string> order;
        const Parents pedigree = deepRandomPedigree(seed, order);
        const Kennel kennel(kennelOf(pedigree, order));
        TaggedRecursion recursion(pedigree, order);
        for (int generations : {3, 8, 13, 18, 25, 40}) {
            const std::vector<DogCoi> every = coiOfEveryDog(kennel, generations);
            for (std::size_t i = 0; i < order.size(); ++i) {
                const int dog = indexOf(kennel, order[i]);
                const double expected = recursion.coi(static_cast<int>(i), generations);
                const std::string what = "seed " + std::to_string(seed) + ", " + order[i] + ", " + std::to_string(generations);
                ASSERT_NEAR(every[static_cast<std::size_t>(dog)].coi, expected, 1e-12) << what << " (every dog)";
                if (i % 7 != 0)
                    continue;
                const Inbreeding f = inbreedingOf(kennel, dog, generations);
                ASSERT_NEAR(f.coi, expected, 1e-12) << what;
                double sum = 0.0;
                for (const CommonAncestor &a : f.commonAncestors) {
                    EXPECT_GT(a.contribution, 0.0) << what << ": " << a.name;
                    sum += a.contribution;
                }
                EXPECT_NEAR(sum, f.coi, 1e-12) << what << ": the parts add up to the COI";
            }
        }
    }
}

// A deep kennel of eight dogs a generation, where every sire animal has many places whose columns
// share one walk and each animal's W is kept once: every dog as the recursion gives it.
TEST(CutCoi, BigDeepKennelEveryDogAgreesWithTheTaggedRecursion)
{
    std::vector<std::string> order;
    const Parents pedigree = deepRandomPedigree(11, order, 8, 160);
    const Kennel kennel(kennelOf(pedigree, order));
    for (int generations : {9, 12}) {
        TaggedRecursion recursion(pedigree, order);
        const std::vector<DogCoi> every = coiOfEveryDog(kennel, generations);
        for (std::size_t i = 0; i < order.size(); i += 7) {
            const int dog = indexOf(kennel, order[i]);
            ASSERT_NEAR(every[static_cast<std::size_t>(dog)].coi, recursion.coi(static_cast<int>(i), generations), 1e-12)
                << order[i] << ", " << generations << " generations";
        }
    }
}

// A long line bred parent to offspring, every dog at once: every ancestor is met at nearly every
// generation, which is where every dog's figures come from the pairs of tagged animals rather than
// from the places. Against the recursion on tagged pairs above, and within nine generations against
// the enumerated paths too.
TEST(CutCoi, LongLineBredParentToOffspringEveryDogAtOnce)
{
    Parents pedigree{{"L0", {"", ""}}, {"L1", {"L0", ""}}};
    std::vector<std::string> order{"L0", "L1"};
    for (int i = 2; i < 60; ++i) {
        order.push_back("L" + std::to_string(i));
        // Now and then an outside dam, so that not every line is as long as the kennel.
        const std::string dam = i % 11 == 0 ? "" : "L" + std::to_string(i - 2);
        pedigree[order.back()] = {"L" + std::to_string(i - 1), dam};
    }
    const Kennel kennel(kennelOf(pedigree, order));
    TaggedRecursion recursion(pedigree, order);
    for (int generations : {6, 9, 12, 20, 40}) {
        const std::vector<DogCoi> every = coiOfEveryDog(kennel, generations);
        for (std::size_t i = 0; i < order.size(); ++i) {
            const int dog = indexOf(kennel, order[i]);
            const std::string what = order[i] + ", " + std::to_string(generations);
            ASSERT_NEAR(every[static_cast<std::size_t>(dog)].coi, recursion.coi(static_cast<int>(i), generations), 1e-12)
                << what;
            if (generations <= 9) {
                ASSERT_NEAR(every[static_cast<std::size_t>(dog)].coi,
                            wrightByPaths(pedigree, pedigree.at(order[i]).first, pedigree.at(order[i]).second, generations),
                            1e-12)
                    << what << " (paths)";
            }
        }
    }
}
