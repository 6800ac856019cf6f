// Resolving the data and preferences folders from "configdir.xml".
#include "settings/Locations.h"
#include "platform/FileSystem.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace velmaro;
using velmaro::test::TempFolder;
using velmaro::test::writeFile;

namespace {

// Wraps Locations content in the VLMR_ConfigDir root, after an XML declaration, with CRLF line
// ends.
std::string configWith(const std::string &locations)
{
    return "<?xml version=\"1.0\" ?>\r\n<VLMR_ConfigDir>\r\n" + locations + "</VLMR_ConfigDir>\r\n";
}

} // namespace

TEST(Locations, ValuesFromTheFile)
{
    // Expected values are written for a program in "/opt/Kennel/"; the test's own folder stands
    // in for it, since "configdir.xml" lies beside the program.
    struct Case {
        const char *what;
        std::string dataText;
        std::string expectedData;
    };
    const Case cases[] = {
        {"placeholder", "%APP_PATH%data/", "/opt/Kennel/data/"},
        {"placeholder in lower case", "%app_path%data/", "/opt/Kennel/data/"},
        {"separators are not merged", "%APP_PATH%/data/", "/opt/Kennel//data/"},
        {"only the first placeholder", "%APP_PATH%x/%APP_PATH%", "/opt/Kennel/x/%APP_PATH%"},
        {"placeholder in the middle", "/mnt/%APP_PATH%", "/mnt//opt/Kennel/"},
        {"no trailing separator kept as is", "/srv/Records/Data", "/srv/Records/Data"},
        {"empty element", "", ""},
        {"blanks around the value are dropped", "   /srv/data/   ", "/srv/data/"},
        {"written the Windows way", "%APP_PATH%data\\", "/opt/Kennel/data/"},
        {"Windows separators inside", "%APP_PATH%Kennel\\Data\\", "/opt/Kennel/Kennel/Data/"},
    };
    for (const Case &c : cases) {
        TempFolder dir;
        writeFile(dir.file(kLocationsFileName),
                  configWith("<Locations><PrefPath>/srv/prefs/</PrefPath><DataPath>" + c.dataText
                             + "</DataPath></Locations>"));
        std::string expected = c.expectedData;
        const auto at = expected.find("/opt/Kennel/");
        // 12 is the length of "/opt/Kennel/". Only its first occurrence is replaced by the test
        // folder, so the expected "/mnt//opt/Kennel/" becomes "/mnt/" followed by that folder.
        if (at != std::string::npos)
            expected.replace(at, 12, dir.folder());
        // The cases show the rules. "%APP_PATH%", in any case, is replaced once, at its first
        // place, by the folder, which already ends in a separator, so a following "/" doubles.
        // Backslashes become "/" and outer blanks are trimmed. A value with no trailing separator,
        // or an empty one, is kept.
        const Locations found = loadLocations(dir.folder());
        EXPECT_EQ(found.dataPath, expected) << c.what;
        EXPECT_EQ(found.prefPath, "/srv/prefs/") << c.what;
    }
}

TEST(Locations, BothFoldersWrittenTheWindowsWayAreFoldersHere)
{
    TempFolder dir;
    writeFile(dir.file(kLocationsFileName),
              configWith("<Locations><DataPath>%APP_PATH%data\\</DataPath><PrefPath>%APP_PATH%prefs\\</PrefPath>"
                         "</Locations>"));
    const Locations found = loadLocations(dir.folder());
    // Backslash separators in either path come out as this platform's separator.
    EXPECT_EQ(found.dataPath, dir.folder() + "data" + kPathSeparator);
    EXPECT_EQ(found.prefPath, dir.folder() + "prefs" + kPathSeparator);
}

TEST(Locations, EveryProblemGivesTheDefaultsForBoth)
{
    const std::string cases[] = {
        "",                                                           // zero bytes
        "<Config><Locations><DataPath>x</DataPath>",                  // not well-formed
        "<?xml version=\"1.0\" ?>",                                   // no element
        configWith("<Other><DataPath>x/</DataPath><PrefPath>y/</PrefPath></Other>"),   // no Locations
        configWith("<Locations><DataPath>x/</DataPath></Locations>"),                  // no PrefPath
        configWith("<Locations><PrefPath>y/</PrefPath></Locations>"),                  // no DataPath
        std::string("\xff\xfe\x00<\x01", 5),                          // binary junk
    };
    for (const std::string &bytes : cases) {
        TempFolder dir;
        writeFile(dir.file(kLocationsFileName), bytes);
        // Any failure gives the defaults for both paths: an empty file, malformed XML, a missing
        // element, either path missing, or junk bytes. This holds even when one path was present.
        const Locations found = loadLocations(dir.folder());
        EXPECT_EQ(found.dataPath, dir.folder() + "data/");
        EXPECT_EQ(found.prefPath, dir.folder() + "prefs/");
    }
}

TEST(Locations, NoFileGivesTheDefaults)
{
    TempFolder dir;
    const Locations found = loadLocations(dir.folder());
    EXPECT_EQ(found.dataPath, dir.folder() + "data/");
    EXPECT_EQ(found.prefPath, dir.folder() + "prefs/");
    // The style folder and help file are derived from the program folder alone.
    EXPECT_EQ(styleFolder(dir.folder()), dir.folder() + "styles/");
    EXPECT_EQ(helpFilePath(dir.folder()), dir.folder() + "VLMR_Help.chm");
}

TEST(Locations, OrderAndOtherChildrenDoNotMatter)
{
    TempFolder dir;
    writeFile(dir.file(kLocationsFileName),
              configWith("<Skip/><Locations x=\"1\"><Other/><PrefPath>%APP_PATH%p/</PrefPath>"
                         "<DataPath>%APP_PATH%d/</DataPath><DataPath>ignored</DataPath></Locations>"));
    const Locations found = loadLocations(dir.folder());
    // Attributes, unknown children and a sibling before Locations are skipped. PrefPath and
    // DataPath may come in either order, and the first DataPath wins.
    EXPECT_EQ(found.dataPath, dir.folder() + "d/");
    EXPECT_EQ(found.prefPath, dir.folder() + "p/");
}

TEST(EnsureFolder, CreatesOneLevelOnly)
{
    TempFolder dir;
    EXPECT_TRUE(ensureFolder(dir.folder() + "data/"));
    EXPECT_TRUE(folderExists(dir.folder() + "data/"));
    // A folder that already exists counts as success.
    EXPECT_TRUE(ensureFolder(dir.folder() + "data/")); // already there
    // Only the last level is created: with "a" missing, the call fails and makes nothing.
    EXPECT_FALSE(ensureFolder(dir.folder() + "a/b/"));
    EXPECT_FALSE(folderExists(dir.folder() + "a"));
    // An empty path fails.
    EXPECT_FALSE(ensureFolder(""));
}

// ---------------------------------------------------------------- portable or installed

namespace {

using Environment = std::map<std::string, std::string>;

EnvironmentLookup lookupIn(const Environment &environment)
{
    // The map is captured by copy, so the lookup stays usable after the temporary map passed at
    // each call site is gone.
    return [environment](const std::string &name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end())
            return std::nullopt;
        return found->second;
    };
}

// A prefix with bin/ and share/velmaro/, as "cmake --install" lays it out.
struct InstalledTree {
    // root is declared first, so it is constructed before bin and share are initialized from its
    // folder.
    TempFolder root;
    std::string bin = root.folder() + "usr/bin/";
    std::string share = root.folder() + "usr/share/velmaro/";
    InstalledTree()
    {
        // In the tests below, a bin folder with share/velmaro/styles under the same prefix makes
        // programPlaces report Installed, while a bare folder is Portable.
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(share + "styles");
    }
};

} // namespace

TEST(ProgramPlaces, BesideTheProgramWithoutAnInstalledTree)
{
    TempFolder dir;
    // HOME is set, yet in portable mode every place lies beside the program.
    const ProgramPlaces places = programPlaces(dir.folder(), lookupIn({{"HOME", "/home/ann"}}));
    EXPECT_EQ(places.mode, RunMode::Portable);
    EXPECT_EQ(places.locationsFile, dir.folder() + "configdir.xml");
    EXPECT_EQ(places.defaults.dataPath, dir.folder() + "data/");
    EXPECT_EQ(places.defaults.prefPath, dir.folder() + "prefs/");
    EXPECT_EQ(places.styleFolders, std::vector<std::string>{dir.folder() + "styles/"});
    EXPECT_EQ(places.helpFile, dir.folder() + "VLMR_Help.chm");
    EXPECT_EQ(places.manualPage, dir.folder() + "doc/manual/index.html");
}

TEST(ProgramPlaces, InstalledFollowsTheXdgBaseFolders)
{
    struct Case {
        const char *what;
        Environment environment;
        std::string config; // expected folder of "configdir.xml" and "preferences.xml"
        std::string data;   // expected folder of the pick-lists
        std::string styles; // expected user's style folder
    };
    const Case cases[] = {
        {"both variables set", {{"HOME", "/home/ann"}, {"XDG_CONFIG_HOME", "/cfg"}, {"XDG_DATA_HOME", "/dat/"}},
         "/cfg/velmaro/", "/dat/velmaro/data/", "/dat/velmaro/styles/"},
        {"only HOME", {{"HOME", "/home/ann"}}, "/home/ann/.config/velmaro/", "/home/ann/.local/share/velmaro/data/",
         "/home/ann/.local/share/velmaro/styles/"},
        {"HOME with a trailing separator", {{"HOME", "/home/ann/"}}, "/home/ann/.config/velmaro/",
         "/home/ann/.local/share/velmaro/data/", "/home/ann/.local/share/velmaro/styles/"},
        {"empty variables count as unset", {{"HOME", "/h"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", ""}},
         "/h/.config/velmaro/", "/h/.local/share/velmaro/data/", "/h/.local/share/velmaro/styles/"},
        {"relative variables are ignored", {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", "./d"}},
         "/h/.config/velmaro/", "/h/.local/share/velmaro/data/", "/h/.local/share/velmaro/styles/"},
    };
    InstalledTree tree;
    for (const Case &c : cases) {
        // One tree serves every case, since programPlaces here only reads folders and the
        // environment.
        const ProgramPlaces places = programPlaces(tree.bin, lookupIn(c.environment));
        EXPECT_EQ(places.mode, RunMode::Installed) << c.what;
        EXPECT_EQ(places.locationsFile, c.config + "configdir.xml") << c.what;
        // Installed, "%APP_PATH%" stands for the config folder, which also holds the preferences.
        EXPECT_EQ(places.appPathFolder, c.config) << c.what;
        EXPECT_EQ(places.defaults.prefPath, c.config) << c.what;
        // The config folder is XDG_CONFIG_HOME or HOME + ".config", plus "velmaro/". The data
        // folder is XDG_DATA_HOME or HOME + ".local/share", plus "velmaro/data/". An empty or
        // relative variable counts as unset, and a trailing separator on HOME or XDG_DATA_HOME is
        // not doubled.
        EXPECT_EQ(places.defaults.dataPath, c.data) << c.what;
        // The user's style folder comes before the installed one under share.
        EXPECT_EQ(places.styleFolders, (std::vector<std::string>{c.styles, tree.root.folder() + "usr/share/velmaro/styles/"}))
            << c.what;
        // The help file stays beside the program; the manual is the installed one.
        EXPECT_EQ(places.helpFile, tree.bin + "VLMR_Help.chm") << c.what;
        // The manual comes from the prefix above bin, under share/doc/velmaro.
        EXPECT_EQ(places.manualPage, tree.root.folder() + "usr/share/doc/velmaro/manual/index.html") << c.what;
    }
}

TEST(ProgramPlaces, ConfigdirBesideAnInstalledProgramMakesItPortable)
{
    InstalledTree tree;
    writeFile(tree.bin + kLocationsFileName,
              configWith("<Locations><DataPath>%APP_PATH%d/</DataPath><PrefPath>%APP_PATH%p/</PrefPath></Locations>"));
    const ProgramPlaces places = programPlaces(tree.bin, lookupIn({{"HOME", "/home/ann"}}));
    // A configdir.xml beside the program makes the run portable, so its "%APP_PATH%" is the bin
    // folder.
    EXPECT_EQ(places.mode, RunMode::Portable);
    const Locations found = loadLocations(places);
    EXPECT_EQ(found.dataPath, tree.bin + "d/");
    EXPECT_EQ(found.prefPath, tree.bin + "p/");
}

TEST(ProgramPlaces, InstalledReadsConfigdirFromTheConfigFolder)
{
    InstalledTree tree;
    TempFolder home;
    const EnvironmentLookup environment = lookupIn({{"HOME", home.folder()}});
    // Without the file: the XDG defaults.
    Locations found = loadLocations(programPlaces(tree.bin, environment));
    // With no configdir.xml in the config folder, the XDG defaults apply.
    EXPECT_EQ(found.dataPath, home.folder() + ".local/share/velmaro/data/");
    EXPECT_EQ(found.prefPath, home.folder() + ".config/velmaro/");

    // With it, "%APP_PATH%" stands for the folder that holds it, not for the program's.
    std::filesystem::create_directories(home.folder() + ".config/velmaro");
    writeFile(home.folder() + ".config/velmaro/configdir.xml",
              configWith("<Locations><DataPath>%APP_PATH%kennel/</DataPath><PrefPath>/srv/p/</PrefPath></Locations>"));
    found = loadLocations(programPlaces(tree.bin, environment));
    // "%APP_PATH%kennel/" resolves under ".config/velmaro/"; an absolute PrefPath is kept as
    // written.
    EXPECT_EQ(found.dataPath, home.folder() + ".config/velmaro/kennel/");
    EXPECT_EQ(found.prefPath, "/srv/p/");

    // A broken one gives the XDG defaults, as a broken one beside the program gives its defaults.
    writeFile(home.folder() + ".config/velmaro/configdir.xml", "<Config><Locations>");
    found = loadLocations(programPlaces(tree.bin, environment));
    // A malformed file falls back to the XDG defaults, not to folders beside the program.
    EXPECT_EQ(found.dataPath, home.folder() + ".local/share/velmaro/data/");
    EXPECT_EQ(found.prefPath, home.folder() + ".config/velmaro/");
}

TEST(ProgramPlaces, ParentFoldersAreMadeForTheOwnerOnly)
{
    TempFolder home;
    const std::string data = home.folder() + ".local/share/velmaro/data/";
    // Every missing level above the last is made, with owner-only permissions.
    ensureParentFolders(data);
    EXPECT_TRUE(folderExists(home.folder() + ".local/share/velmaro"));
    EXPECT_FALSE(folderExists(data)) << "the last level is start-up's one-level EnsureFolder";
    const auto perms = std::filesystem::status(home.folder() + ".local").permissions();
    // The first level created has only the owner bits, 0700.
    EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
    ensureParentFolders(data); // all there: nothing to do
    // A relative path is left alone: nothing is made under the working folder.
    ensureParentFolders("relative/folder/");
    EXPECT_FALSE(folderExists("relative"));
}

TEST(ProgramPlaces, TheKennelCacheLivesInTheUsersOwnCacheFolderWhenInstalled)
{
    const struct {
        const char *what;
        Environment environment;
        std::string cache;
    } cases[] = {
        {"XDG_CACHE_HOME set", {{"HOME", "/home/ann"}, {"XDG_CACHE_HOME", "/var/cache/ann"}}, "/var/cache/ann/velmaro/"},
        {"only HOME", {{"HOME", "/home/ann"}}, "/home/ann/.cache/velmaro/"},
        {"a relative XDG_CACHE_HOME is ignored", {{"HOME", "/h"}, {"XDG_CACHE_HOME", "c"}}, "/h/.cache/velmaro/"},
    };
    InstalledTree tree;
    for (const auto &c : cases)
        EXPECT_EQ(programPlaces(tree.bin, lookupIn(c.environment)).cacheFolder, c.cache) << c.what;

    // Installed, the folders above it are made owner-only; portable, it is the data folder.
    TempFolder home;
    const ProgramPlaces installed = programPlaces(tree.bin, lookupIn({{"HOME", home.folder()}}));
    const Locations locations = loadLocations(installed);
    // kennelCacheFolder returns the cache folder and creates it and ".cache" above it, both
    // owner-only.
    EXPECT_EQ(kennelCacheFolder(installed, locations), home.folder() + ".cache/velmaro/");
    for (const char *made : {".cache", ".cache/velmaro"}) {
        const auto perms = std::filesystem::status(home.folder() + made).permissions();
        EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all) << made;
    }
    // One that something else made open to others is closed again.
    std::filesystem::permissions(home.folder() + ".cache/velmaro", std::filesystem::perms::all);
    // A second call closes an existing folder back to owner-only.
    kennelCacheFolder(installed, locations);
    EXPECT_EQ(std::filesystem::status(home.folder() + ".cache/velmaro").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);

    TempFolder portableFolder;
    const ProgramPlaces portable = programPlaces(portableFolder.folder(), lookupIn({{"HOME", home.folder()}}));
    EXPECT_EQ(portable.cacheFolder, "");
    // Portable, there is no cache folder, and the kennel cache is the data folder of the Locations
    // passed in.
    EXPECT_EQ(kennelCacheFolder(portable, Locations{"/srv/dogs/data/", "/srv/dogs/prefs/"}), "/srv/dogs/data/");
}

TEST(ProgramPlaces, TheUsersStyleFolderComesFirst)
{
    InstalledTree tree;
    TempFolder home;
    const ProgramPlaces places = programPlaces(tree.bin, lookupIn({{"HOME", home.folder()}}));
    // Before the user's folder exists, the installed one under share is chosen.
    EXPECT_EQ(existingStyleFolder(places), tree.root.folder() + "usr/share/velmaro/styles/");
    std::filesystem::create_directories(home.folder() + ".local/share/velmaro/styles");
    // Once the user's folder exists, it is chosen.
    EXPECT_EQ(existingStyleFolder(places), home.folder() + ".local/share/velmaro/styles/");

    TempFolder bare;
    // A portable folder with no "styles/" gives an empty result.
    EXPECT_EQ(existingStyleFolder(programPlaces(bare.folder(), lookupIn({}))), "");
}
