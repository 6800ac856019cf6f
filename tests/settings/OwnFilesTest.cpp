// The files the program alone names (preferences, custom colours, pick-lists, window layouts): a link found at one
// can only be there to make the program write somewhere else, so a save replaces the link itself
// and the file it names stays as it was, even when the program runs with more rights than the
// link's owner.
#include "picklists/ComboList.h"
#include "settings/CustomColours.h"
#include "settings/Preferences.h"
#include "settings/WindowLayout.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace velmaro {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;
using test::writeFile;

struct OwnFile {
    const char *what;
    std::string fileName;
    // Saves into the data folder; true when the save reports success.
    std::function<bool(const std::string &folder)> save;
};

std::vector<OwnFile> ownFiles()
{
    return {
        {"preferences", kPreferencesFileName,
         [](const std::string &folder) { return savePreferences(folder, Preferences()).ok(); }},
        {"custom colours", kCustomColoursFileName,
         [](const std::string &folder) {
             CustomColourList list = builtInCustomColours();
             return syncCustomColours(SyncMode::Save, folder, list);
         }},
        {"an empty custom colour list", kCustomColoursFileName,
         [](const std::string &folder) {
             CustomColourList list;
             return syncCustomColours(SyncMode::Save, folder, list);
         }},
        {"a pick-list", comboListInfo(kBreeds).fileName,
         [](const std::string &folder) { return saveComboList(folder, kBreeds, {{"Beagle", ""}}).ok(); }},
        {"the kennel window's layout", kKennelWindowLayoutFileName,
         [](const std::string &folder) {
             return saveWindowLayout(folder + kKennelWindowLayoutFileName, WindowLayout()).ok();
         }},
    };
}

TEST(OwnFiles, ALinkAtAFileOfTheProgramIsReplacedAndItsTargetKept)
{
    for (const OwnFile &file : ownFiles()) {
        for (const bool relative : {false, true}) {
            SCOPED_TRACE(std::string(file.what) + (relative ? ", relative link" : ", absolute link"));
            TempFolder dir;
            fs::create_directory(dir.file("data"));
            writeFile(dir.file("victim"), "root:x:0:0:root:/root:/bin/bash\n");
            const std::string path = dir.file("data/" + file.fileName);
            fs::create_symlink(relative ? std::string("../victim") : dir.file("victim"), path);

            ASSERT_TRUE(file.save(dir.file("data/")));
            EXPECT_EQ(readFile(dir.file("victim")), "root:x:0:0:root:/root:/bin/bash\n");
            EXPECT_FALSE(fs::is_symlink(path));
            EXPECT_TRUE(fs::is_regular_file(path));
            // A second save finds its own file and replaces it as usual.
            ASSERT_TRUE(file.save(dir.file("data/")));
            EXPECT_EQ(readFile(dir.file("victim")), "root:x:0:0:root:/root:/bin/bash\n");
        }
    }
}

TEST(OwnFiles, ALinkToAFolderIsReplacedToo)
{
    for (const OwnFile &file : ownFiles()) {
        SCOPED_TRACE(file.what);
        TempFolder dir;
        fs::create_directories(dir.file("data"));
        fs::create_directories(dir.file("elsewhere"));
        fs::create_directory_symlink(dir.file("elsewhere"), dir.file("data/" + file.fileName));
        EXPECT_TRUE(file.save(dir.file("data/")));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("data/" + file.fileName))));
        EXPECT_TRUE(fs::is_empty(dir.file("elsewhere")));
    }
}

TEST(OwnFiles, AnEmptyColourListIsNeverWrittenIntoAPipe)
{
    TempFolder dir;
    const std::string path = dir.file(kCustomColoursFileName);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CustomColourList list;
    EXPECT_FALSE(syncCustomColours(SyncMode::Save, dir.folder(), list)); // at once, not waiting for a reader
    struct stat info {};
    ASSERT_EQ(::lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST(OwnFiles, UnreadablePreferencesBehindALinkKeepTheLinkAsideNotTheFileItNames)
{
    TempFolder dir;
    writeFile(dir.file("victim"), "not XML at all");
    fs::create_symlink(dir.file("victim"), dir.file(kPreferencesFileName));
    ASSERT_TRUE(savePreferences(dir.folder(), Preferences()).ok());
    EXPECT_EQ(readFile(dir.file("victim")), "not XML at all");
    const std::string kept = dir.file(kUnreadablePreferencesFileName);
    ASSERT_TRUE(fs::is_symlink(kept));
    EXPECT_EQ(fs::read_symlink(kept), dir.file("victim"));
    EXPECT_EQ(readFile(dir.file(kPreferencesFileName)), preferencesToXml(Preferences()));
}

} // namespace
} // namespace velmaro
