// Converting onto a failing file system: an earlier destination stays as it was and the failure
// is reported as a destination failure.
#include "convert/ConvertV3Record.h"

#include "support/FaultInjection.h"

#include <gtest/gtest.h>

namespace velmaro {
namespace {

const std::string kLargerSource = test::dataFile("convert/breeding_and_medical.dg2");
const std::string kSmallerSource = test::dataFile("convert/general_notes_only.dg2");

TEST(ConvertV3RecordFaults, EveryFaultLeavesTheEarlierDestinationAndIsReported)
{
    test::WriterUnderTest writer;
    writer.fileName = "Bella.dg4";
    writer.saveOld = [](const std::string &folder) { return ConvertV3Record(kLargerSource, folder + "Bella.dg4").ok(); };
    writer.saveNew = [](const std::string &folder) { return ConvertV3Record(kSmallerSource, folder + "Bella.dg4").ok(); };
    test::expectFaultsLeaveThePreviousFile(writer);
}

TEST(ConvertV3RecordFaults, DiskFullPartWayIsADestinationFailure)
{
    test::TempFolder dir;
    test::FileSizeLimit limit(100);
    const ConvertResult result = ConvertV3Record(kLargerSource, dir.file("Bella.dg4"));
    EXPECT_EQ(result.outcome, ConvertOutcome::DestinationFailed);
    EXPECT_NE(result.detail.find("File too large"), std::string::npos) << result.detail;
}

} // namespace
} // namespace velmaro
