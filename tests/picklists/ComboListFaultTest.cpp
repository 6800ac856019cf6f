// Saving a pick-list on a failing file system: the previous list stays as it was and the failure
// is reported.
#include "picklists/ComboList.h"

#include "support/FaultInjection.h"

#include <gtest/gtest.h>

namespace velmaro {
namespace {

std::vector<ComboEntry> dams(int count)
{
    std::vector<ComboEntry> entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({"Glenmoor Lass " + std::to_string(i), "BC-" + std::to_string(40211 + i)});
    return entries;
}

TEST(ComboListFaults, EveryFaultLeavesThePreviousListAndIsReported)
{
    test::WriterUnderTest writer;
    writer.fileName = comboListInfo(kDams).fileName;
    writer.saveOld = [](const std::string &folder) { return saveComboList(folder, kDams, dams(20)).ok(); };
    writer.saveNew = [](const std::string &folder) { return saveComboList(folder, kDams, dams(3)).ok(); };
    test::expectFaultsLeaveThePreviousFile(writer);
}

TEST(ComboListFaults, ListStillLoadsAfterAFailedSave)
{
    test::TempFolder dir;
    ASSERT_TRUE(saveComboList(dir.folder(), kDams, dams(4)).ok());
    {
        test::FileSizeLimit limit(64);
        EXPECT_FALSE(saveComboList(dir.folder(), kDams, dams(40)).ok());
    }
    EXPECT_EQ(loadComboList(dir.folder(), kDams), dams(4));
}

} // namespace
} // namespace velmaro
