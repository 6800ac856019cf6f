// Resolving the data and preferences folders from "configdir.xml".
#include "settings/Locations.h"
#include "platform/FileSystem.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

using namespace velmaro;
using velmaro::test::TempFolder;
using velmaro::test::writeFile;

namespace {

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
        if (at != std::string::npos)
            expected.replace(at, 12, dir.folder());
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
    EXPECT_EQ(found.dataPath, dir.folder() + "d/");
    EXPECT_EQ(found.prefPath, dir.folder() + "p/");
}

TEST(EnsureFolder, CreatesOneLevelOnly)
{
    TempFolder dir;
    EXPECT_TRUE(ensureFolder(dir.folder() + "data/"));
    EXPECT_TRUE(folderExists(dir.folder() + "data/"));
    EXPECT_TRUE(ensureFolder(dir.folder() + "data/")); // already there
    EXPECT_FALSE(ensureFolder(dir.folder() + "a/b/"));
    EXPECT_FALSE(folderExists(dir.folder() + "a"));
    EXPECT_FALSE(ensureFolder(""));
}
