// The kennel table's filter: any column, any letter case, never across two cells.
#include "kennel/KennelFilter.h"
#include "kennel/KennelSamples.h"

#include <gtest/gtest.h>

using namespace velmaro;
using namespace velmaro::test;

TEST(KennelFilter, MatchesAnyColumnInAnyCase)
{
    KennelDog zoe = kennelDog("Zo\xC3\xAB", "F");
    zoe.record.Breed = "Beagle";
    zoe.file = "/kennel/old/zoe.dg4";
    KennelDog rex = kennelDog("Rex", "M");
    rex.record.DamName = "Molly";
    rex.record.Color = "Black & Tan";
    KennelFilter filter;
    filter.setDogs({zoe, rex}, "/kennel/");
    struct Case {
        const char *text;
        std::vector<char> shown;
    };
    const Case cases[] = {
        {"", {1, 1}},
        {"beag", {1, 0}},
        {"ZO\xC3\x8B", {1, 0}},  // Latin-1 capitals fold too
        {"molly", {0, 1}},
        {"old/zoe", {1, 0}},     // the file column, relative to the folder
        {"kennel/", {0, 0}},     // not the folder itself
        {"& tan", {0, 1}},
        {"rexm", {0, 0}},        // no match across two cells (name, registration)
        {"nothing", {0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(filter.matching(c.text), c.shown) << c.text;
}
