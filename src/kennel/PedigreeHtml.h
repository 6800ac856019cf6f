// The pedigree of a dog as a printable web page: the generations as boxes, the COI and the common
// ancestors, every value escaped.
#pragma once

#include "kennel/Pedigree.h"

#include <string>

namespace velmaro {

inline constexpr const char *kPedigreePageTitle = "Pedigree of ";

struct PedigreePage {
    const Kennel *kennel = nullptr;
    int dog = kNoDog;
    const PedigreeNode *tree = nullptr;
    int treeGenerations = kDefaultPedigreeGenerations;
    const Inbreeding *inbreeding = nullptr;
    int coiGenerations = kDefaultCoiGenerations;
};

std::string pedigreeHtml(const PedigreePage &page);

// "12.50%": a COI as the program shows it.
std::string coiPercent(double coi);

} // namespace velmaro
