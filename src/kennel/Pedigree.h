// Pedigrees and Wright's coefficient of inbreeding (COI) over the links of a kennel.
#pragma once

#include "kennel/Kennel.h"

#include <memory>
#include <string>
#include <vector>

namespace velmaro {

inline constexpr int kDefaultPedigreeGenerations = 5;
inline constexpr int kDefaultCoiGenerations = 10;
// Generations are kept within this, so that the work and the recursion stay bounded.
inline constexpr int kMaxGenerations = 40;

// One box of a pedigree: a dog of the kennel, or a parent known only by what its offspring's
// record says (dog is kNoDog, and it counts as an unknown founder).
struct PedigreeNode {
    std::string name;
    std::string registration;
    int dog = kNoDog;
    std::unique_ptr<PedigreeNode> dam;
    std::unique_ptr<PedigreeNode> sire;
};

// The dog and its ancestors to the given number of generations (1: the parents only). A parent
// whose name and registration are both unknown has no box. Where a dog comes round again as its
// own ancestor, its box is drawn once more and the pedigree stops there.
std::unique_ptr<PedigreeNode> pedigreeOf(const Kennel &kennel, int dog, int generations);

struct CommonAncestor {
    int dog;
    // This ancestor's part of the COI: the sum over the pairs of paths that meet first in it of
    // (1/2)^(n1+n2+1) (1 + F) with F its own COI. The parts of all common ancestors add up to the COI.
    double contribution;
};

struct Inbreeding {
    double coi = 0.0; // a fraction: 0.25 for a full-sibling mating
    std::vector<CommonAncestor> commonAncestors; // largest part first
};

// The COI of a litter of sire and dam: their kinship, over the given number of generations counted
// from the litter (the sire and dam are generation 1; ancestors further back are unknown founders).
Inbreeding testMating(const Kennel &kennel, int sire, int dam, int generations);

// What is wrong with the pair chosen: a sire whose record says female, a dam whose record says male.
std::vector<KennelProblem> matingProblems(const Kennel &kennel, int sire, int dam);

// The COI of a dog: the kinship of its linked sire and dam; 0 when either is unknown.
Inbreeding inbreedingOf(const Kennel &kennel, int dog, int generations);

} // namespace velmaro
