// The pick-list files: their exact bytes, forgiving reading, and replacing them safely.
#include "picklists/ComboList.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace velmaro;
using velmaro::test::readFile;
using velmaro::test::sameBytes;
using velmaro::test::TempFolder;
using velmaro::test::writeFile;

namespace velmaro {
// Googletest looks up a PrintTo overload in the value's own namespace, so defining it inside
// velmaro makes failed comparisons of ComboEntry values and vectors print as {"name",
// "registration"} instead of raw bytes.
void PrintTo(const ComboEntry &entry, std::ostream *out)
{
    *out << "{\"" << entry.name << "\", \"" << entry.registration << "\"}";
}
} // namespace velmaro

namespace {

// Ends with a slash because every path below is built by plain concatenation, such as kData +
// "golden/..." or kData + c.folder + "/".
const std::string kData = velmaro::test::dataFile("picklists/");

// Entries with an empty registration, the form every list without a registration column holds, so
// expected name-only lists stay short.
std::vector<ComboEntry> names(std::initializer_list<const char *> texts)
{
    std::vector<ComboEntry> entries;
    for (const char *text : texts)
        entries.push_back(ComboEntry{text, ""});
    return entries;
}

} // namespace

// Compares each list's descriptor field by field with a fixed table, then checks that ids outside
// the range return a descriptor whose id is -1 rather than failing.
TEST(ComboList, TableOfLists)
{
    struct Expected {
        const char *fileName, *root, *row;
        bool registration;
        const char *comment, *caption;
        int item;
    };
    // Indexed by list id, so the rows must stay in id order. The editor item runs 2 to 9, which is
    // id + 2, the same offset the editor test uses when it picks a list in its chooser.
    const Expected expected[kComboListCount] = {
        {"breeds.xml", "VLMR_BreedsComboDataFile", "Breed", false,
         " This file is the breeds combo data file of Velmaro ", "Breeds", 2},
        {"colors.xml", "VLMR_ColorsComboDataFile", "Color", false,
         " This file is the colors combo data file of Velmaro ", "Colors", 3},
        {"dams.xml", "VLMR_DamsComboDataFile", "Dam", true, " This file is the dams combo data file of Velmaro ",
         "Dams", 4},
        {"femalenames.xml", "VLMR_FemaleNamesComboDataFile", "Female", false,
         " This file is the female names combo data file of Velmaro ", "Female Names", 5},
        {"malenames.xml", "VLMR_MaleNamesComboDataFile", "Male", false,
         " This file is the male names combo data file of Velmaro ", "Male Names", 6},
        {"sires.xml", "VLMR_SiresComboDataFile", "Sire", true, " This file is the sires combo data file of Velmaro ",
         "Sires", 7},
        {"withwhomf.xml", "VLMR_WithWhomFComboDataFile", "WithWhomFemale", false,
         " This file is the with whom female names combo data file of Velmaro ", "With Whom - Females", 8},
        {"withwhomm.xml", "VLMR_WithWhomMComboDataFile", "WithWhomMale", false,
         " This file is the with whom male names combo data file of Velmaro ", "With Whom - Males", 9},
    };
    for (int id = 0; id < kComboListCount; ++id) {
        SCOPED_TRACE(id);
        const ComboListInfo &info = comboListInfo(id);
        EXPECT_EQ(info.id, id);
        EXPECT_STREQ(info.fileName, expected[id].fileName);
        EXPECT_STREQ(info.rootElement, expected[id].root);
        EXPECT_STREQ(info.rowElement, expected[id].row);
        EXPECT_EQ(info.hasRegistration, expected[id].registration);
        // The comment texts begin and end with a space; the written file wraps them as "<!-- text
        // -->", so those spaces sit just inside the markers.
        EXPECT_STREQ(info.comment, expected[id].comment);
        EXPECT_STREQ(info.editorCaption, expected[id].caption);
        EXPECT_EQ(info.editorItem, expected[id].item);
    }
    // kComboListCount is one past the last id, so both it and -1 are out of range.
    EXPECT_EQ(comboListInfo(kComboListCount).id, -1);
    EXPECT_EQ(comboListInfo(-1).id, -1);
}

// Exact byte comparison against golden files, so any change to indentation, line endings, escaping
// or element names fails here.
TEST(ComboList, WrittenBytes)
{
    EXPECT_TRUE(sameBytes(readFile(kData + "golden/breeds_empty.xml"), comboListToXml(kBreeds, {})));
    // A list with a registration column writes the registration beside the name.
    EXPECT_TRUE(sameBytes(readFile(kData + "golden/dams_one.xml"), comboListToXml(kDams, {{"Lady", "R-100"}})));
    // Markup characters are escaped, an empty name keeps both tags, blanks are written as typed.
    EXPECT_TRUE(sameBytes(readFile(kData + "golden/withwhomm_escaped.xml"),
                          comboListToXml(kWithWhomMales, names({"Rex & Co <Ch>", "", "  two  blanks "}))));
}

// The same rows are saved and loaded for every list: markup and quote characters, a non-ASCII
// letter, an empty row and a repeated name. Lists without a registration get "" so that the
// comparison can hold.
TEST(ComboList, EveryListComesBackAsSaved)
{
    TempFolder folder;
    for (int id = 0; id < kComboListCount; ++id) {
        SCOPED_TRACE(id);
        const bool pairs = comboListInfo(id).hasRegistration;
        const std::vector<ComboEntry> rows = {
            {"Ägir \"Ace\" O'Neil", pairs ? "R-1 & 2" : ""},
            {"", ""},
            {"Ägir \"Ace\" O'Neil", pairs ? "NA" : ""},
        };
        // ASSERT ends the loop at the first failed save, so a later load never reads a file that
        // was not written.
        ASSERT_TRUE(saveComboList(folder.folder(), id, rows).ok());
        EXPECT_EQ(loadComboList(folder.folder(), id), rows);
    }
}

TEST(ComboList, BlanksAreCondensedOnReading)
{
    TempFolder folder;
    // Written as typed, but read back condensed: "  Great  Dane " becomes "Great Dane" and " "
    // becomes an empty name.
    ASSERT_TRUE(saveComboList(folder.folder(), kBreeds, names({"  Great  Dane ", " "})).ok());
    EXPECT_EQ(loadComboList(folder.folder(), kBreeds), names({"Great Dane", ""}));
}

// Each case reads a hand-made folder under kData. Reading never reports an error, so the cases
// where nothing usable is found, including a folder that does not exist, expect an empty list.
TEST(ComboList, LenientReading)
{
    const struct {
        const char *folder;
        int id;
        std::vector<ComboEntry> entries;
    } cases[] = {
        {"other_root", kBreeds, names({"Akita", "Boxer"})},
        {"elements_before_first_row", kColors, names({"Black", "Tan", "Red", "Black"})},
        {"row_without_name", kFemaleNames, names({"Ann", "Bea"})},
        {"dams_missing_registration", kDams, {{"Lady", "R-1"}, {"Nell", ""}}},
        {"white_space", kMaleNames, names({"Big Red Dog", "", "NA", "Rex & Max", "Rex & Max", "First"})},
        {"windows1252", kSires, {{"Caf\u00e9 Noir", "\u20ac-7"}}},
        {"no_row_element", kWithWhomFemales, {}},
        {"not_well_formed", kWithWhomMales, {}},
        {"no_root", kBreeds, {}},
        {"missing_folder", kBreeds, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.folder);
        // The loader takes a folder path ending in a separator, so one is appended to each case
        // name.
        EXPECT_EQ(loadComboList(kData + c.folder + "/", c.id), c.entries);
    }
}

// Reading must return a list, possibly empty, for any bytes at all, including very large input.
TEST(ComboList, BadInputNeverBreaksReading)
{
    TempFolder folder;
    std::string junk;
    // The multiplier is odd, so every run of 256 consecutive values of i hits each byte value
    // once, nul and control bytes included.
    for (int i = 0; i < 100000; ++i)
        junk += static_cast<char>((i * 7919 + 13) % 256);
    // 1 << 20 is 1,048,576 characters in a single name.
    const std::string hugeName(1 << 20, 'x');
    // The root name <R> matches no list's root element; LenientReading shows that another root
    // name is still read.
    std::string manyRows = "<R>";
    for (int i = 0; i < 20000; ++i)
        manyRows += "<Breed><Name>B" + std::to_string(i) + "</Name></Breed>";
    manyRows += "</R>";

    // The "junk after a good start" case expects 0, not 1, so a well-formed prefix followed by
    // broken bytes yields no partial list.
    const struct {
        const char *what;
        std::string bytes;
        std::size_t entries;
    } cases[] = {
        {"empty file", "", 0},
        {"binary junk", junk, 0},
        {"junk after a good start", "<R><Breed><Name>A</Name></Breed>" + junk, 0},
        {"only a declaration", "<?xml version=\"1.0\" ?>", 0},
        {"huge entry", "<R><Breed><Name>" + hugeName + "</Name></Breed></R>", 1},
        {"many rows", manyRows, 20000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(folder.folder() + "breeds.xml", c.bytes);
        EXPECT_EQ(loadComboList(folder.folder(), kBreeds).size(), c.entries);
    }
    // The file still holds the last case, so its final entry "B19999" shows that all 20000 rows
    // come back in file order.
    EXPECT_EQ(loadComboList(folder.folder(), kBreeds).back().name, "B19999");

    fs::remove(folder.folder() + "breeds.xml");
    // A folder in place of the list file reads as an empty list.
    fs::create_directory(folder.folder() + "breeds.xml");
    EXPECT_TRUE(loadComboList(folder.folder(), kBreeds).empty());
    // Id 8 is kComboListCount, one past the last list, and reads as empty.
    EXPECT_TRUE(loadComboList(folder.folder(), 8).empty());
}

// The "data/" folder does not exist yet, so the first save has to create it.
TEST(ComboList, SavingCreatesTheDataFolderAndLeavesNoCompanions)
{
    TempFolder folder;
    const std::string data = folder.folder() + "data/";
    ASSERT_TRUE(saveComboList(data, kColors, names({"Black"})).ok());
    ASSERT_TRUE(saveComboList(data, kColors, names({"Brindle", "Fawn"})).ok());
    EXPECT_EQ(loadComboList(data, kColors), names({"Brindle", "Fawn"}));
    // The second save replaced an existing file; neither checked companion name (.bak, .tmp) may
    // remain afterwards.
    EXPECT_FALSE(fs::exists(data + "colors.xml.bak"));
    EXPECT_FALSE(fs::exists(data + "colors.xml.tmp"));
}

TEST(ComboList, FailedSaveKeepsTheOldListAndSaysSo)
{
    TempFolder folder;
    // Only one folder level is created, so a data folder under a missing parent cannot be used.
    EXPECT_FALSE(saveComboList(folder.folder() + "missing/data/", kBreeds, names({"A"})).ok());
    // The failed save created nothing, not even the first missing level.
    EXPECT_FALSE(fs::exists(folder.folder() + "missing"));

    ASSERT_TRUE(saveComboList(folder.folder(), kBreeds, names({"Akita"})).ok());
    const std::string before = readFile(folder.folder() + "breeds.xml");
    // A folder where the temporary file belongs stops the write before the old file is touched.
    fs::create_directory(folder.folder() + "breeds.xml.tmp");
    const SaveResult result = saveComboList(folder.folder(), kBreeds, names({"Boxer"}));
    // The outcome tells how far the save got: here it stopped at the temporary file, before
    // breeds.xml was touched.
    EXPECT_EQ(result.outcome, SaveOutcome::TempNotCreated);
    EXPECT_EQ(readFile(folder.folder() + "breeds.xml"), before);

    // A folder in place of dams.xml makes the final replacement fail.
    fs::create_directory(folder.folder() + "dams.xml");
    EXPECT_FALSE(saveComboList(folder.folder(), kDams, {{"Lady", "R-1"}}).ok());
    // Saving to the out-of-range id 8 fails, even with an empty list.
    EXPECT_FALSE(saveComboList(folder.folder(), 8, {}).ok());
}
