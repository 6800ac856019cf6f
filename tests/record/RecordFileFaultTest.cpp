// Saving a record on a failing file system: the previous file stays as it was and the failure is
// reported, never taken for a save.
#include "record/RecordFile.h"

#include "support/FaultInjection.h"

#include <gtest/gtest.h>

namespace velmaro {
namespace {

DogRecord largerRecord()
{
    DogRecord record;
    record.Name = "Bella of Glenmoor";
    record.Breed = "Border Collie";
    for (int i = 0; i < 30; ++i)
        record.Breeding.push_back({"01/05/2022", "Duke of Hill", "03/07/2022", "L-" + std::to_string(i), "6"});
    record.Notes = "Calm with children.\r\nLoves the water.";
    return record;
}

DogRecord smallerRecord()
{
    DogRecord record;
    record.Name = "Rex";
    record.Gender = "M";
    return record;
}

// The larger record is the file already on disk, so a smaller save that failed part way would
// leave a file that differs from it.
TEST(RecordFileFaults, EveryFaultLeavesThePreviousRecordAndIsReported)
{
    test::WriterUnderTest writer;
    writer.fileName = "Rex.dg4";
    writer.keepsBackup = true;
    writer.saveOld = [](const std::string &folder) { return saveRecordFile(folder + "Rex.dg4", largerRecord()).ok(); };
    writer.saveNew = [](const std::string &folder) { return saveRecordFile(folder + "Rex.dg4", smallerRecord()).ok(); };
    test::expectFaultsLeaveThePreviousFile(writer);
}

// The limit is set only after the small record is saved, so a file is already in place when the
// larger save, whose thirty breeding rows take it past 100 bytes, runs out of room.
TEST(RecordFileFaults, DiskFullPartWayIsAWriteFailure)
{
    test::TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    ASSERT_TRUE(saveRecordFile(path, smallerRecord()).ok());
    test::FileSizeLimit limit(100);
    const SaveResult result = saveRecordFile(path, largerRecord());
    EXPECT_EQ(result.outcome, SaveOutcome::WriteFailed);
    EXPECT_FALSE(result.detail.empty());
}

} // namespace
} // namespace velmaro
