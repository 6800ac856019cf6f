// Links from a dog to its dam and sire, and the problems found while linking.
#include "kennel/Kennel.h"
#include "kennel/KennelCsv.h"
#include "kennel/KennelSamples.h"
#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace velmaro;
using namespace velmaro::test;

namespace {

KennelDog puppyWith(const std::string &damRegistration, const std::string &damName)
{
    KennelDog puppy = kennelDog("Puppy", "M");
    puppy.record.DamRegistration = damRegistration;
    puppy.record.DamName = damName;
    return puppy;
}

} // namespace

TEST(KennelLinks, Rules)
{
    struct Case {
        const char *what;
        std::vector<KennelDog> others; // besides the puppy
        std::string damRegistration;
        std::string damName;
        std::string linkedTo; // the file name of the dam linked, or "" for none
    };
    const auto named = [](const std::string &file, const std::string &registration, const std::string &name) {
        KennelDog dog = kennelDog(file, "F");
        dog.record.Registration = registration;
        dog.record.Name = name;
        return dog;
    };
    const Case cases[] = {
        {"registration, exact", {named("Bella", "AB-1", "Bella")}, "AB-1", "", "Bella"},
        {"registration, trimmed and in any case", {named("Bella", " ab-1\t", "Bella")}, "  AB-1 ", "x", "Bella"},
        {"registration unknown: by name", {named("Bella", "AB-1", "Bella")}, "", " BELLA ", "Bella"},
        {"registration NA: by name", {named("Bella", "AB-1", "Bella")}, "na", "bella", "Bella"},
        {"registration given but not found: no link by name", {named("Bella", "AB-1", "Bella")}, "AB-2", "Bella", ""},
        {"name of two dogs: no link", {named("Bella", "AB-1", "Bella"), named("Bella2", "AB-2", "bella")}, "", "Bella", ""},
        {"registration of two dogs: no link", {named("Bella", "AB-1", "Bella"), named("Bella2", "ab-1", "Other")}, "AB-1", "", ""},
        {"name and registration unknown", {named("Bella", "AB-1", "Bella")}, "NA", "", ""},
        {"a dog whose registration is NA is never found by it", {named("Bella", "NA", "Bella")}, "NA", "Bella", "Bella"},
        {"matches nothing", {named("Bella", "AB-1", "Bella")}, "", "Zoe", ""},
    };
    for (const Case &c : cases) {
        std::vector<KennelDog> dogs = c.others;
        dogs.push_back(puppyWith(c.damRegistration, c.damName));
        const Kennel kennel(dogs);
        const int puppy = kennel.size() - 1;
        const int dam = kennel.dam(puppy);
        const std::string linkedTo = dam == kNoDog ? std::string() : kennel.dog(dam).file;
        EXPECT_EQ(linkedTo, c.linkedTo.empty() ? std::string() : "/kennel/" + c.linkedTo + ".dg4") << c.what;
        EXPECT_EQ(kennel.sire(puppy), kNoDog) << c.what;
    }
}

TEST(KennelLinks, UnreadableFilesAreNeverParents)
{
    KennelDog broken = kennelDog("Bella", "F");
    broken.outcome = LoadOutcome::Unreadable;
    const Kennel kennel({broken, kennelDog("Puppy", "M", "", "Bella")});
    EXPECT_EQ(kennel.dam(1), kNoDog);
    EXPECT_EQ(kennel.findByRegistration("Bella"), kNoDog);
}

TEST(KennelProblems, EachKindNamesItsFiles)
{
    KennelDog broken = kennelDog("Broken", "F");
    broken.outcome = LoadOutcome::IncompatibleVersion;
    KennelDog twin = kennelDog("Twin", "M");
    twin.record.Registration = "dup";
    KennelDog otherTwin = kennelDog("OtherTwin", "F");
    otherTwin.record.Registration = " DUP";
    const Kennel kennel({
        broken,
        kennelDog("Max", "M"),
        kennelDog("Molly", "F"),
        kennelDog("Pup", "M", "Molly", "Max"), // sire and dam the wrong way round
        twin,
        otherTwin,
        kennelDog("Loop1", "M", "Loop2"),
        kennelDog("Loop2", "M", "Loop1"),
        kennelDog("Self", "F", "", "Self"),
    });

    struct Expected {
        KennelProblemKind kind;
        std::vector<std::string> files;
        std::string message;
    };
    const auto file = [](const std::string &name) { return "/kennel/" + name + ".dg4"; };
    const Expected expected[] = {
        {KennelProblemKind::Unreadable, {file("Broken")},
         "Not read: /kennel/Broken.dg4: the file is of an incompatible dog record format version"},
        {KennelProblemKind::DuplicateRegistration, {file("Twin"), file("OtherTwin")},
         "2 dogs have the registration \"dup\", so none of them is linked as a parent by it"},
        {KennelProblemKind::DamIsMale, {file("Pup"), file("Max")}, "The dam of \"Pup\" is \"Max\", whose record says male"},
        {KennelProblemKind::SireIsFemale, {file("Pup"), file("Molly")},
         "The sire of \"Pup\" is \"Molly\", whose record says female"},
        {KennelProblemKind::OwnAncestor, {file("Loop1"), file("Loop2")},
         "These dogs are their own ancestors: \"Loop1\", \"Loop2\""},
        {KennelProblemKind::OwnAncestor, {file("Self")}, "\"Self\" is its own parent"},
    };
    ASSERT_EQ(kennel.problems().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const KennelProblem &problem = kennel.problems()[i];
        EXPECT_EQ(problem.kind, expected[i].kind) << i;
        EXPECT_EQ(problem.files, expected[i].files) << i;
        EXPECT_EQ(problem.message, expected[i].message) << i;
    }
    EXPECT_STREQ(problemKindName(KennelProblemKind::DamIsMale), "dam-is-male");
    EXPECT_EQ(kennel.problemsOf(kennel.findByRegistration("Pup")).size(), 2u);
    // The wrongly sexed parents stay linked; it is the record that is questioned, not the link.
    EXPECT_EQ(kennel.dam(3), 1);
    // Such a problem is about the offspring, not about the parent it names.
    for (const std::size_t p : {2, 3}) {
        EXPECT_TRUE(kennel.problems()[p].isAbout(file("Pup"))) << p;
        EXPECT_FALSE(kennel.problems()[p].isAbout(kennel.problems()[p].files[1])) << p;
    }
}

TEST(KennelProblems, CleanKennelHasNone)
{
    const Kennel kennel({kennelDog("Max", "M"), kennelDog("Molly", "F"), kennelDog("Pup", "F", "Max", "Molly")});
    EXPECT_TRUE(kennel.problems().empty());
    EXPECT_EQ(kennel.sire(2), 0);
    EXPECT_EQ(kennel.dam(2), 1);
}

TEST(KennelLinks, LinkKey)
{
    EXPECT_EQ(linkKey("  AbC-9\t"), "abc-9");
    EXPECT_EQ(linkKey(" Na "), "");
    EXPECT_EQ(linkKey("NAB"), "nab");
    EXPECT_EQ(linkKey("Zo\xC3\xAB"), "zo\xC3\xAB");
}

// The links fold case as the table's filter does, Latin-1 capitals included, and trim the no-break
// spaces that come with numbers copied from a web page or a word processor.
TEST(KennelLinks, FoldsLikeTheFilterAndTrimsNoBreakSpaces)
{
    const struct {
        const char *registration;
        const char *damRegistration;
        bool linked;
    } cases[] = {
        {"\xC3\x84" "B-1", "\xC3\xA4" "b-1", true},          // ÄB-1 / äb-1
        {"\xC3\x89L\xC3\x89-2", "\xC3\xA9l\xC3\xA9-2", true}, // ÉLÉ-2 / élé-2
        {"XY-3", "\xC2\xA0XY-3\xC2\xA0 ", true},             // no-break spaces around it
        {"\xC3\x97-4", "\xC3\xB7-4", false},                 // × and ÷ are no pair of capital and small
        {"AB\xC2\xA0" "5", "ab 5", false},                  // a no-break space inside stays
    };
    for (const auto &c : cases) {
        Kennel kennel({kennelDog("Mother", "F"), kennelDog("Pup", "M", "", c.damRegistration)});
        std::vector<KennelDog> dogs = kennel.dogs();
        dogs[0].record.Registration = c.registration;
        const Kennel linked(std::move(dogs));
        EXPECT_EQ(linked.dam(1) == 0, c.linked) << c.registration << " / " << c.damRegistration;
    }
    EXPECT_EQ(linkKey("\xC2\xA0\xC2\xA0"), "");
    EXPECT_EQ(linkKey("\xC2\xA0na\xC2\xA0"), "");
}

// Cells a spreadsheet would evaluate are written as text, and every cell is valid UTF-8.
TEST(KennelCsv, CellsAreNeverFormulasAndAlwaysUtf8)
{
    const struct {
        std::string value;
        std::string cell;
    } cases[] = {
        {"Plain", "Plain"},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"a=1", "a=1"},
        {"Smith, Jo", "\"Smith, Jo\""},
        {"Zo\xC3\xAB", "Zo\xC3\xAB"},
        {"bad\xFF\xC3", "bad\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(csvField(c.value), c.cell) << c.value;

    // The whole file: a file name with bytes that are not UTF-8 and a formula for a name.
    KennelDog dog = kennelDog("=1+1", "M");
    dog.file = "/kennel/Rex\xE9.dg4";
    const std::string csv = kennelCsv({dog}, "/kennel");
    EXPECT_TRUE(isValidUtf8(csv));
    EXPECT_NE(csv.find("\r\nRex\xEF\xBF\xBD.dg4,loaded,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",'=1+1,"), std::string::npos) << csv;
}

TEST(KennelProblems, UnknownAndAmbiguousParentsNameTheCandidates)
{
    KennelDog bella = kennelDog("Bella", "F");
    bella.record.Registration = "AB-1234";
    KennelDog bella2 = kennelDog("Bella2", "F");
    bella2.record.Name = "Bella";
    bella2.record.Registration = "AB-9999";
    KennelDog rex = kennelDog("Rex", "M");
    rex.record.Registration = "RX-77";
    KennelDog twin = kennelDog("Twin", "M");
    twin.record.Registration = "DUP-1";
    KennelDog otherTwin = kennelDog("OtherTwin", "M");
    otherTwin.record.Registration = "dup-1";
    KennelDog typo = kennelDog("Typo", "M", "", "AB-1243"); // two letters swapped: two edits
    KennelDog byName = kennelDog("ByName", "M");
    byName.record.DamName = "bella"; // the name of two dogs
    KennelDog outsider = kennelDog("Outsider", "M", "ZZ-1");
    outsider.record.SireName = "Rex"; // a registration no dog has, and the name of one
    KennelDog ofTwins = kennelDog("OfTwins", "M", "Dup-1");
    const Kennel kennel({bella, bella2, rex, twin, otherTwin, typo, byName, outsider, ofTwins});
    const auto file = [](const std::string &name) { return "/kennel/" + name + ".dg4"; };

    struct Expected {
        KennelProblemKind kind;
        std::vector<std::string> files;
        std::string message;
    };
    const Expected expected[] = {
        {KennelProblemKind::DuplicateRegistration, {file("Twin"), file("OtherTwin"), file("OfTwins")},
         "2 dogs have the registration \"DUP-1\", so none of them is linked as a parent by it; 1 dog(s) name it as a parent"},
        {KennelProblemKind::UnknownParent, {file("Typo"), file("Bella")},
         "The dam of \"Typo\", registration \"AB-1243\", is not a dog of the kennel; did you mean \"Bella\" (AB-1234)?"},
        {KennelProblemKind::AmbiguousParent, {file("ByName"), file("Bella"), file("Bella2")},
         "The dam of \"ByName\" is given as \"bella\", the name of 2 dogs, so it is not linked; give its registration"},
        {KennelProblemKind::UnknownParent, {file("Outsider"), file("Rex")},
         "The sire of \"Outsider\", registration \"ZZ-1\", is not a dog of the kennel; did you mean \"Rex\" (RX-77)?"},
    };
    ASSERT_EQ(kennel.problems().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const KennelProblem &problem = kennel.problems()[i];
        EXPECT_EQ(problem.kind, expected[i].kind) << i;
        EXPECT_EQ(problem.files, expected[i].files) << i;
        EXPECT_EQ(problem.message, expected[i].message) << i;
    }
    EXPECT_STREQ(problemKindName(KennelProblemKind::UnknownParent), "unknown-parent");
    EXPECT_STREQ(problemKindName(KennelProblemKind::AmbiguousParent), "ambiguous-parent");
    // A problem is about the dog whose parent is wrong, and only names the candidates. A dog that
    // names a shared registration as a parent has that parent unknown, so the problem is about it too.
    EXPECT_TRUE(kennel.problems()[1].isAbout(file("Typo")));
    EXPECT_FALSE(kennel.problems()[1].isAbout(file("Bella")));
    EXPECT_TRUE(kennel.problems()[0].isAbout(file("OtherTwin")));
    EXPECT_TRUE(kennel.problems()[0].isAbout(file("OfTwins")));
    EXPECT_TRUE(kennel.problems()[2].isAbout(file("ByName")));
    EXPECT_FALSE(kennel.problems()[2].isAbout(file("Bella2")));
}

TEST(KennelLinks, ParentWithoutARecordIsOneAnimalForAllItsOffspring)
{
    // Two half-siblings by an outside stud dog, named by registration in one and in another spelling
    // in the other; a third names a sire by name only. An unknown name or "NA" stays unknown.
    KennelDog pupA = kennelDog("PupA", "M", "STUD-1", "");
    KennelDog pupB = kennelDog("PupB", "F", " stud-1 ", "");
    KennelDog pupC = kennelDog("PupC", "F", "", "");
    pupC.record.SireName = "Old Rex";
    KennelDog pupD = kennelDog("PupD", "M", "NA", "");
    pupD.record.SireName = "old rex";
    const Kennel kennel({pupA, pupB, pupC, pupD});
    EXPECT_EQ(kennel.animalCount(), kennel.size() + 2);
    EXPECT_EQ(kennel.sire(0), kNoDog) << "the dog links stay as they were";
    EXPECT_EQ(kennel.animalSire(0), kennel.animalSire(1));
    EXPECT_EQ(kennel.animalRegistration(kennel.animalSire(0)), "STUD-1");
    EXPECT_EQ(kennel.animalSire(2), kennel.animalSire(3));
    EXPECT_EQ(kennel.animalName(kennel.animalSire(2)), "Old Rex");
    EXPECT_NE(kennel.animalSire(0), kennel.animalSire(2));
    EXPECT_EQ(kennel.animalDam(0), kNoDog);
    EXPECT_EQ(kennel.problems().size(), 4u);
    for (const KennelProblem &problem : kennel.problems())
        EXPECT_EQ(problem.kind, KennelProblemKind::UnknownParent);
}

TEST(KennelLinks, ClosestDogsToAParentTheKennelDoesNotHave)
{
    KennelDog bella = kennelDog("Bella", "F");
    bella.record.Registration = "AB-1234";
    KennelDog bonny = kennelDog("Bonny", "F");
    bonny.record.Registration = "AB-5599";
    KennelDog rex = kennelDog("Rex", "M");
    rex.record.Registration = "RX-77";
    KennelDog twinA = kennelDog("Twin", "F");
    KennelDog twinB = kennelDog("Twin", "F");
    twinA.record.Registration = "T-1";
    twinB.record.Registration = "T-2";
    const Kennel kennel({bella, bonny, rex, twinA, twinB});

    const struct {
        const char *registration;
        const char *name;
        std::vector<std::string> closest; // names, nearest first
    } kCases[] = {
        {"AB-1235", "", {"Bella"}},          // one edit from Bella, more from Bonny
        {"ab-1243", "", {"Bella"}},          // letter case does not count; two swapped: two edits
        {"QQ-9", "", {}},                    // too far from every registration
        {"QQQ-555", "Rex", {"Rex"}},         // no registration near: the dog of that name
        {"AB-1235", "Rex", {"Bella", "Rex"}}, // both, the registration's first
        {"", "Belle", {"Bella"}},            // a name one edit off
        {"", "Bxxxx", {}},                   // no name near
        {"", "Twin", {}},                    // a name several dogs share points at none
        {"", "", {}},
        {"NA", "", {}},                      // "NA" is no registration
    };
    // The same search over the keys sorted by length once, as the parent boxes make it while typing.
    const KennelNearIndex index = kennel.nearIndex();
    for (const auto &c : kCases) {
        std::vector<std::string> names, namesByIndex;
        for (int dog : kennel.closestDogs(c.registration, c.name))
            names.push_back(kennel.dog(dog).record.Name);
        for (int dog : kennel.closestDogs(c.registration, c.name, index))
            namesByIndex.push_back(kennel.dog(dog).record.Name);
        EXPECT_EQ(names, c.closest) << c.registration << " / " << c.name;
        EXPECT_EQ(namesByIndex, c.closest) << c.registration << " / " << c.name;
    }
}

// A big kennel is linked on several threads: made of many small kennels that share no name or
// registration, it must give each small kennel's links and problems, in the order of the dogs.
TEST(KennelLinks, BigKennelLinksAsItsPartsInTheOrderOfTheDogs)
{
    const auto block = [](int b) {
        const std::string p = "B" + std::to_string(b) + "-";
        std::vector<KennelDog> dogs{kennelDog(p + "Sire", "M"), kennelDog(p + "Dam", "F"),
                                    kennelDog(p + "Pup", "M", p + "Sire", p + "Dam"),
                                    kennelDog(p + "Bad", "F", p + "Dam", p + "Sire"), // sire female, dam male
                                    kennelDog(p + "Lost", "M")};
        dogs[4].outcome = LoadOutcome::Unreadable;
        return dogs;
    };
    constexpr int kBlocks = 9001; // 45,005 dogs
    std::vector<KennelDog> all;
    for (int b = 0; b < kBlocks; ++b)
        for (KennelDog &dog : block(b))
            all.push_back(std::move(dog));
    const Kennel big(all);
    ASSERT_EQ(big.size(), kBlocks * 5);

    std::vector<std::pair<KennelProblemKind, std::string>> found;
    for (const KennelProblem &problem : big.problems())
        found.emplace_back(problem.kind, problem.message);
    std::vector<std::pair<KennelProblemKind, std::string>> byKind[8];
    for (int b = 0; b < kBlocks; ++b) {
        const Kennel small(block(b));
        for (int i = 0; i < small.size(); ++i) {
            const int at = b * 5 + i;
            ASSERT_EQ(big.dam(at), small.dam(i) == kNoDog ? kNoDog : b * 5 + small.dam(i)) << at;
            ASSERT_EQ(big.sire(at), small.sire(i) == kNoDog ? kNoDog : b * 5 + small.sire(i)) << at;
        }
        for (const KennelProblem &problem : small.problems())
            byKind[static_cast<int>(problem.kind)].emplace_back(problem.kind, problem.message);
    }
    // The problems come kind by kind as linking finds them; within a kind, in the order of the dogs.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::pair<KennelProblemKind, std::string>> expected;
    for (const auto &kinds : byKind)
        expected.insert(expected.end(), kinds.begin(), kinds.end());
    ASSERT_EQ(found.size(), static_cast<std::size_t>(kBlocks) * 3);
    EXPECT_TRUE(found == expected);
}

// The links' index finds every key it was given, whether it was sized for them or grew on the way,
// and only those; a key given twice keeps its first entry.
TEST(KennelLinks, IndexFindsEveryKeyItHoldsAndNoOther)
{
    const LinkIndex empty;
    EXPECT_EQ(empty.find("r-1"), nullptr);
    for (const std::size_t reserved : {std::size_t(0), std::size_t(20000)}) {
        LinkIndex index;
        index.reserve(reserved);
        for (int i = 0; i < 20000; ++i)
            ASSERT_TRUE(index.emplace("r-" + std::to_string(i), i).second) << i;
        const auto again = index.emplace("r-77", 5);
        EXPECT_FALSE(again.second);
        EXPECT_EQ(again.first->second, 77);
        ASSERT_EQ(index.entries().size(), 20000u);
        for (int i = 0; i < 20000; ++i) {
            const LinkIndex::Entry *found = index.find("r-" + std::to_string(i));
            ASSERT_NE(found, nullptr) << i;
            EXPECT_EQ(found->second, i);
        }
        for (const std::string absent : {"", "r-20000", "r-", "R-1", "r-1 "})
            EXPECT_EQ(index.find(absent), nullptr) << absent;
    }
}
