// Saving the preferences and the custom colours on a failing file system: the previous file stays
// as it was and the failure is reported.
#include "settings/CustomColours.h"
#include "settings/Preferences.h"

#include "support/FaultInjection.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmaro {
namespace {

Preferences withPath(const std::string &path)
{
    Preferences values;
    values.defaultPath = path;
    return values;
}

TEST(SettingsFaults, EveryFaultLeavesThePreviousPreferencesAndIsReported)
{
    test::WriterUnderTest writer;
    writer.fileName = kPreferencesFileName;
    writer.keepsBackup = true;
    writer.saveOld = [](const std::string &folder) {
        return savePreferences(folder, withPath("/home/anne/Dogs/Records of the kennel/" + std::string(200, 'x'))).ok();
    };
    writer.saveNew = [](const std::string &folder) { return savePreferences(folder, withPath("/srv")).ok(); };
    test::expectFaultsLeaveThePreviousFile(writer);
}

TEST(SettingsFaults, EveryFaultLeavesThePreviousCustomColoursAndIsReported)
{
    test::WriterUnderTest writer;
    writer.fileName = kCustomColoursFileName;
    writer.saveOld = [](const std::string &folder) {
        CustomColourList list = builtInCustomColours();
        list.push_back("[Comments]");
        list.push_back("Kept=" + std::string(100, 'y'));
        return syncCustomColours(SyncMode::Save, folder, list);
    };
    writer.saveNew = [](const std::string &folder) {
        CustomColourList list = builtInCustomColours();
        list[0] = "ColorA=123456";
        return syncCustomColours(SyncMode::Save, folder, list);
    };
    test::expectFaultsLeaveThePreviousFile(writer);
}

// The first run writes both files with their defaults; where that fails the caller hears of it and
// still gets the values it works with.
TEST(SettingsFaults, FirstRunInAVanishedFolderCreatesNothingAndSaysSo)
{
    test::TempFolder dir;
    const std::string gone = dir.folder() + "gone/prefs/";

    const PreferencesRead read = loadPreferences(gone, Preferences());
    EXPECT_FALSE(read.fileCreated);
    EXPECT_EQ(applyPreferences(withPath("kept"), read), withPath("kept"));

    CustomColourList list;
    EXPECT_FALSE(syncCustomColours(SyncMode::Load, gone, list));
    EXPECT_EQ(list, builtInCustomColours());
    EXPECT_FALSE(std::filesystem::exists(dir.folder() + "gone"));
}

TEST(SettingsFaults, FirstRunOnAFullDiskCreatesNoHalfFile)
{
    test::TempFolder dir;
    CustomColourList list;
    {
        test::FileSizeLimit limit(40);
        EXPECT_FALSE(loadPreferences(dir.folder(), Preferences()).fileCreated);
        EXPECT_FALSE(syncCustomColours(SyncMode::Load, dir.folder(), list));
    }
    EXPECT_EQ(list, builtInCustomColours());
    EXPECT_FALSE(std::filesystem::exists(dir.file(kPreferencesFileName)));
    EXPECT_FALSE(std::filesystem::exists(dir.file(kCustomColoursFileName)));
}

} // namespace
} // namespace velmaro
