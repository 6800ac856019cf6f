// The build tree is laid out as an unpacked copy: F1 finds the manual beside the program, and the
// style dialog the shipped style files.
#include "settings/Locations.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

using namespace velmaro;

TEST(BuildTree, HasTheManualAndStylesWhereTheProgramLooks)
{
    const std::string program = VELMARO_PROGRAM_PATH;
    const ProgramPlaces places = programPlaces(folderPart(program), [](const std::string &) { return std::nullopt; });
    EXPECT_EQ(places.mode, RunMode::Portable);
    EXPECT_TRUE(fileExists(places.manualPage)) << places.manualPage;
    EXPECT_TRUE(fileExists(existingStyleFolder(places) + "classic.xml"));
}
