// Links from a dog to its dam and sire, and the problems found while linking.
#include "kennel/Kennel.h"
#include "kennel/KennelSamples.h"

#include <gtest/gtest.h>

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
