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

// The three ways a date is written give the day it names; anything else is no date.
TEST(KennelFilter, DateKeyNamesTheDay)
{
    struct Case {
        const char *text;
        int key;
    };
    const Case cases[] = {
        {"12/31/2014", 20141231},
        {"4/5/2015", 20150405},     // MM/DD/YYYY: April 5th
        {"05.04.2015", 20150405},   // DD.MM.YYYY: the same day
        {"5.4.2015", 20150405},
        {"2015-04-05", 20150405},
        {" 2015-4-5 ", 20150405},   // blanks around it
        {"02/29/2016", 20160229},   // a leap day
        {"29.02.2000", 20000229},
        {"02/29/2015", -1},         // no leap year
        {"29.02.1900", -1},
        {"13/01/2015", -1},         // no 13th month
        {"2015-04-31", -1},
        {"00.04.2015", -1},
        {"2015/04/05", -1},         // a year first takes dashes only
        {"05.04/2015", -1},         // one kind of separator
        {"05.04.15", -1},           // the year in four digits
        {"05.04.20155", -1},
        {"2015-04-05x", -1},
        {"born 2015", -1},
        {"", -1},
        {"-", -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kennelDateKey(c.text), c.key) << '"' << c.text << '"';
}
