// The custom colours file: created from the built-in set, read and written line by line, and
// turned into the dialog's 16 slots and back.
#include "settings/CustomColours.h"

#include "settings/VclColor.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using namespace velmaro;
using velmaro::test::readFile;
using velmaro::test::sameBytes;
using velmaro::test::TempFolder;
using velmaro::test::writeFile;

namespace {

// Golden bytes of the file written from the built-in set.
const std::string kBuiltInFile = velmaro::test::dataFile("settings/customcolors_builtin.cfg");

CustomColourSlots unsetSlots()
{
    // A value-initialized set of the 16 slots; the tests compare it as all unset.
    return CustomColourSlots{};
}

} // namespace

TEST(CustomColours, BuiltInSetHoldsItsSixteenColoursInOrder)
{
    // Expected colours of slots A to P, in slot order.
    const Rgb rgb[kCustomColourSlotCount] = {
        {250, 250, 250}, {245, 245, 245}, {238, 238, 238}, {248, 248, 255}, {240, 248, 255}, {230, 230, 250},
        {245, 255, 250}, {240, 255, 240}, {230, 255, 230}, {255, 255, 240}, {255, 255, 224}, {255, 250, 240},
        {253, 245, 230}, {255, 245, 238}, {255, 240, 230}, {255, 228, 225},
    };
    const CustomColourSlots slots = customColourSlots(builtInCustomColours());
    for (std::size_t i = 0; i < kCustomColourSlotCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(slots[i].has_value());
        // colorFromRgb puts the third component in the top byte: slot D's {248, 248, 255} is
        // 0xFFF8F8. Likewise, the last line reads E1E4FF for {255, 228, 225}.
        EXPECT_EQ(*slots[i], colorFromRgb(rgb[i]));
    }
    EXPECT_EQ(builtInCustomColours().front(), "ColorA=FAFAFA");
    EXPECT_EQ(builtInCustomColours().back(), "ColorP=E1E4FF");
}

TEST(CustomColours, LoadCreatesTheDataFolderAndTheFileWhenMissing)
{
    TempFolder folder;
    const std::string data = folder.folder() + "data/";
    CustomColourList list = {"stale"};
    // With no file, Load creates the one missing "data/" level, writes the built-in set there, and
    // replaces whatever the list held.
    EXPECT_TRUE(syncCustomColours(SyncMode::Load, data, list));
    EXPECT_EQ(list, builtInCustomColours());
    EXPECT_TRUE(sameBytes(readFile(kBuiltInFile), readFile(data + kCustomColoursFileName)));
    EXPECT_FALSE(fs::exists(data + "customcolors.cfg.bak"));
}

TEST(CustomColours, LoadTakesTheFileLinesAsTheyAre)
{
    TempFolder folder;
    const std::string bytes = "ColorA=123456\r\n; my colours\n\r\ncolorc=abcdef\rColorB=";
    writeFile(folder.file(kCustomColoursFileName), bytes);
    CustomColourList list = builtInCustomColours();
    EXPECT_TRUE(syncCustomColours(SyncMode::Load, folder.folder(), list));
    // CRLF, LF and a lone CR each end a line, so "\n\r\n" yields "; my colours" followed by an
    // empty line. A last line without an ending still counts. Text, letter case and comment lines
    // are kept verbatim.
    EXPECT_EQ(list, (CustomColourList{"ColorA=123456", "; my colours", "", "colorc=abcdef", "ColorB="}));
    // Loading leaves the file's bytes untouched.
    EXPECT_EQ(readFile(folder.file(kCustomColoursFileName)), bytes);
}

TEST(CustomColours, SaveWritesTheWholeListAndBuiltInTouchesNoFile)
{
    TempFolder folder;
    CustomColourList list = {"ColorA=0000FF", "Other=1"};
    EXPECT_TRUE(syncCustomColours(SyncMode::Save, folder.folder(), list));
    // Save writes every line followed by CRLF.
    EXPECT_EQ(readFile(folder.file(kCustomColoursFileName)), "ColorA=0000FF\r\nOther=1\r\n");

    // BuiltIn resets the list to the built-in set and leaves the file as it was.
    EXPECT_TRUE(syncCustomColours(SyncMode::BuiltIn, folder.folder(), list));
    EXPECT_EQ(list, builtInCustomColours());
    EXPECT_EQ(readFile(folder.file(kCustomColoursFileName)), "ColorA=0000FF\r\nOther=1\r\n");

    CustomColourList empty;
    EXPECT_TRUE(syncCustomColours(SyncMode::Save, folder.folder(), empty));
    EXPECT_EQ(readFile(folder.file(kCustomColoursFileName)), "");
    EXPECT_TRUE(syncCustomColours(SyncMode::Load, folder.folder(), list));
    // An empty file loads as an empty list, unlike a missing file, which brings the built-in set.
    EXPECT_TRUE(list.empty());
}

TEST(CustomColours, SlotsFromLines)
{
    // slot is an index from 0 for ColorA to 15 for ColorP.
    const struct {
        const char *what;
        CustomColourList lines;
        std::size_t slot;
        std::optional<int32_t> value;
    } cases[] = {
        {"plain value", {"ColorB=EEF5FF"}, 1, 0xEEF5FF},
        {"short value", {"ColorA=FF"}, 0, 0xFF},
        {"lower-case digits and name", {"colorp=e1e4ff"}, 15, 0xE1E4FF},
        {"missing name", {"ColorA=FAFAFA"}, 2, std::nullopt},
        {"empty value", {"ColorC="}, 2, std::nullopt},
        {"unset marker", {"ColorD=FFFFFFFF"}, 3, std::nullopt},
        {"not hexadecimal", {"ColorE=12345G"}, 4, std::nullopt},
        {"blank in value", {"ColorE= 12345"}, 4, std::nullopt},
        {"more than 24 bits", {"ColorF=1000000"}, 5, std::nullopt},
        {"too many digits", {"ColorF=000000000"}, 5, std::nullopt},
        {"no equals sign", {"ColorG"}, 6, std::nullopt},
        {"first of two lines counts", {"ColorH=000001", "ColorH=000002"}, 7, 1},
        {"name must match whole", {"ColorHH=000001", "ColorH=000003"}, 7, 3},
    };
    // The cases show the rules. Names match the letters A to P in any case, and only as the whole
    // key. Values are up to 24 bits of hexadecimal with no blanks, and 9 digits fail even when the
    // value is zero. "FFFFFFFF" means unset, a slot with no line is unset, and the first line for
    // a slot wins.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(customColourSlots(c.lines)[c.slot], c.value);
    }
}

TEST(CustomColours, BadValueLeavesOnlyItsSlotUnset)
{
    CustomColourList list = builtInCustomColours();
    list[2] = "ColorC=not a colour";
    const CustomColourSlots slots = customColourSlots(list);
    // Only the bad line's slot is unset; neighbours B and D still read.
    EXPECT_FALSE(slots[2].has_value());
    EXPECT_EQ(slots[1], 0xF5F5F5);
    EXPECT_EQ(slots[3], 0xFFF8F8);
}

// A file with fewer than 16 colours and lines of its own: after the dialog's OK every slot is
// written, in place where its line was, and the other lines stay.
TEST(CustomColours, DialogRoundTripKeepsOtherLines)
{
    TempFolder folder;
    writeFile(folder.file(kCustomColoursFileName), "; kept\r\nColorB=00FF00\r\ncolora=\r\nColorC=xyz\r\n");
    CustomColourList list;
    ASSERT_TRUE(syncCustomColours(SyncMode::Load, folder.folder(), list));

    // Only ColorB holds a valid value: "colora=" is empty and "ColorC=xyz" is not hexadecimal.
    CustomColourSlots slots = customColourSlots(list);
    CustomColourSlots expected = unsetSlots();
    expected[1] = 0x00FF00;
    EXPECT_EQ(slots, expected);

    slots[4] = 0x0A0B0C; // the user adds a colour in slot E
    // setCustomColourSlots rewrites existing colour lines in place under the capitalised name, so
    // "colora=" becomes "ColorA=FFFFFFFF". It appends lines for slots D to P in order and writes
    // unset slots as FFFFFFFF. The "; kept" line stays as it was.
    setCustomColourSlots(list, slots);
    ASSERT_TRUE(syncCustomColours(SyncMode::Save, folder.folder(), list));
    EXPECT_TRUE(sameBytes("; kept\r\nColorB=00FF00\r\nColorA=FFFFFFFF\r\nColorC=FFFFFFFF\r\n"
                          "ColorD=FFFFFFFF\r\nColorE=0A0B0C\r\nColorF=FFFFFFFF\r\nColorG=FFFFFFFF\r\n"
                          "ColorH=FFFFFFFF\r\nColorI=FFFFFFFF\r\nColorJ=FFFFFFFF\r\nColorK=FFFFFFFF\r\n"
                          "ColorL=FFFFFFFF\r\nColorM=FFFFFFFF\r\nColorN=FFFFFFFF\r\nColorO=FFFFFFFF\r\n"
                          "ColorP=FFFFFFFF\r\n",
                          readFile(folder.file(kCustomColoursFileName))));

    CustomColourList again;
    ASSERT_TRUE(syncCustomColours(SyncMode::Load, folder.folder(), again));
    // Slot E's new colour and the unset markers read back as the same slots.
    EXPECT_EQ(customColourSlots(again), slots);
}

TEST(CustomColours, FilesThatCannotBeWrittenAreReported)
{
    TempFolder folder;
    // A folder at the file's name makes both reading and writing fail.
    fs::create_directory(folder.file(kCustomColoursFileName));
    CustomColourList list;
    EXPECT_FALSE(syncCustomColours(SyncMode::Load, folder.folder(), list));
    // A failed load still leaves the list holding the built-in set.
    EXPECT_EQ(list, builtInCustomColours());
    EXPECT_FALSE(syncCustomColours(SyncMode::Save, folder.folder(), list));
    EXPECT_TRUE(fs::is_directory(folder.file(kCustomColoursFileName)));

    CustomColourList other;
    // Two missing levels make Load fail, since it creates only the last one.
    EXPECT_FALSE(syncCustomColours(SyncMode::Load, folder.folder() + "missing/data/", other));
    EXPECT_EQ(other, builtInCustomColours());
    // BuiltIn touches no file, so it succeeds even where the folder is missing.
    EXPECT_TRUE(syncCustomColours(SyncMode::BuiltIn, folder.folder() + "missing/data/", other));
}

TEST(CustomColours, AnyBytesCanBeRead)
{
    std::string junk;
    for (int i = 0; i < 100000; ++i)
        junk += static_cast<char>((i * 7919 + 3) % 256);
    std::string many;
    for (int i = 0; i < 20000; ++i)
        many += "ColorA=" + std::to_string(i % 10) + "\r\n";
    const struct {
        const char *what;
        std::string bytes;
        std::size_t lines;
    } cases[] = {
        {"empty", "", 0},
        {"line ends only", "\r\n\n\r", 3},
        {"binary junk", junk, std::string::npos},
        {"huge line", "ColorA=" + std::string(1 << 20, 'F'), 1},
        {"thousands of lines", many, 20000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder.file(kCustomColoursFileName), c.bytes);
        CustomColourList list;
        EXPECT_TRUE(syncCustomColours(SyncMode::Load, folder.folder(), list));
        if (c.lines != std::string::npos) {
            EXPECT_EQ(list.size(), c.lines);
        }
        customColourSlots(list);
        // Loading, converting to slots and back, and saving must all succeed on any input.
        setCustomColourSlots(list, customColourSlots(list));
        EXPECT_TRUE(syncCustomColours(SyncMode::Save, folder.folder(), list));
    }
}
