// Pedigrees and Wright's coefficient of inbreeding (COI) over the links of a kennel.
#pragma once

#include "kennel/Kennel.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace velmaro {

inline constexpr int kDefaultPedigreeGenerations = 5;
inline constexpr int kDefaultCoiGenerations = 10;
// Generations are kept within this, so that the work and the recursion stay bounded.
inline constexpr int kMaxGenerations = 40;
// A drawn or printed pedigree shows at most this many generations: its boxes double with each one,
// while the COI may look back as far as kMaxGenerations.
inline constexpr int kMaxTreeGenerations = 8;

// One box of a pedigree: a dog of the kennel, or a parent known only by what its offspring's
// record says (dog is kNoDog, and it counts as an unknown founder).
struct PedigreeNode {
    std::string name;
    std::string registration;
    int dog = kNoDog;
    // Not linked because several dogs have its registration (or, without one, its name).
    bool ambiguous = false;
    std::unique_ptr<PedigreeNode> dam;
    std::unique_ptr<PedigreeNode> sire;
};

// The dog and its ancestors to the given number of generations (1: the parents only). A parent
// whose name and registration are both unknown has no box. Where a dog comes round again as its
// own ancestor, its box is drawn once more and the pedigree stops there. At most
// kMaxTreeGenerations generations are built.
std::unique_ptr<PedigreeNode> pedigreeOf(const Kennel &kennel, int dog, int generations);

// The given dogs and their linked ancestors within the given number of generations (0: the dogs
// themselves), each once, found by a walk that visits each dog once however many paths lead to it.
std::vector<int> ancestorsWithin(const Kennel &kennel, const std::vector<int> &dogs, int generations);

struct CommonAncestor {
    int animal; // an animal of the kennel (Kennel::animalCount)
    int dog;    // the dog, or kNoDog for a parent without a record of its own
    std::string name;
    std::string registration;
    // This ancestor's part of the COI: the sum over the pairs of paths that meet first in it of
    // (1/2)^(n1+n2+1) (1 + F) with F its own COI over the generations left above its deeper place.
    // The parts of all common ancestors add up to the COI.
    double contribution;
};

// Slots of the first five generations of a pedigree (2 + 4 + 8 + 16 + 32).
inline constexpr int kCompletenessSlots = 62;
inline constexpr int kCompletenessGenerations = 5;

struct Inbreeding {
    double coi = 0.0; // a fraction: 0.25 for a full-sibling mating
    std::vector<CommonAncestor> commonAncestors; // largest part first
    // The share of the 62 ancestors within five generations that are known (a dog of the kennel or
    // a parent named without a record), and the known ancestors within the generations whose dam
    // or sire is not known, each counted once per line it stands on.
    double completeness5 = 0.0;
    uint64_t unknownAncestors = 0;
};

// The COI of a litter of sire and dam (animals of the kennel) over the given number of generations
// counted from the litter along each line: an ancestor reached at generation g of a line has its
// parents known on that line only when g < generations. Two places of one animal are that one
// animal; its own COI counts the generations left above its deeper place. With generations at
// least the depth of the pedigree this is the COI over every known generation. Generations past
// kMaxGenerations are taken as kMaxGenerations.
Inbreeding testMating(const Kennel &kennel, int sire, int dam, int generations);

// Why a mating of these two dogs is refused, or "" when it is not: a dog with itself, a sire whose
// record says female, a dam whose record says male.
std::string matingRefusal(const Kennel &kennel, int sire, int dam);

// The COI of a dog (an animal of the kennel): the kinship of its sire and dam.
Inbreeding inbreedingOf(const Kennel &kennel, int dog, int generations);

// The COI of every animal over every known generation, in one pass (Colleau's indirect method,
// one column of the relationship matrix per sire). With deepest, only the animals whose pedigree is
// at most that many generations deep are computed (the others are 0): they and their ancestors
// are all the work then.
std::vector<double> inbreedingOverEveryGeneration(const Kennel &kennel,
                                                  int deepest = std::numeric_limits<int>::max());

struct DogCoi {
    double coi = 0.0;
    double completeness5 = 0.0;
    uint64_t unknownAncestors = 0;
};

// The COI and completeness of every dog of the kennel (index as Kennel::dog), over the given
// generations, as inbreedingOf gives them one by one: over every generation for the dogs whose
// pedigree is no deeper (Colleau's figures), and for the others by the kinship on the places of all
// their pedigrees at once (Colleau's indirect method on the tagged animals).
std::vector<DogCoi> coiOfEveryDog(const Kennel &kennel, int generations);

} // namespace velmaro
