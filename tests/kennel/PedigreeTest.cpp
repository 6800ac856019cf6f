// COI on hand-made kennels with textbook values, test matings, pedigree trees and loops.
#include "kennel/KennelSamples.h"
#include "kennel/Pedigree.h"

#include <gtest/gtest.h>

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
