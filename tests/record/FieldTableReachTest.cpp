// Every value of the record's field table reaches every place that handles the record's values:
// the file written and read back, the kennel's copy of a dog, the kennel cache, the kennel's CSV and
// the exported page. The test walks the table, so a value added to it is checked here at once;
// a place that lists the values on its own either walks the table too or stops the build.
#include "export/HtmlExport.h"
#include "kennel/Kennel.h"
#include "kennel/KennelCsv.h"
#include "kennel/KennelScan.h"
#include "record/RecordFields.h"
#include "record/RecordFile.h"

#include <gtest/gtest.h>

namespace velmaro {
namespace {

// A record whose every text value is its own, told apart by its element's name.
DogRecord recordOfDistinctValues()
{
    DogRecord r;
    for (const RecordTextField &field : kRecordTextFields)
        r.*field.member = std::string("v-") + field.element;
    r.Gender = "F"; // the sex is "M" or "F" only
    return r;
}

TEST(FieldTableReach, EveryValueIsWrittenInItsGroupAndReadBack)
{
    const DogRecord r = recordOfDistinctValues();
    const std::string text = recordToXml(r);
    for (const RecordTextField &field : kRecordTextFields) {
        const std::string element =
            std::string("<") + field.element + ">" + r.*field.member + "</" + field.element + ">";
        const std::size_t at = text.find(element);
        ASSERT_NE(at, std::string::npos) << field.element;
        EXPECT_LT(text.find(std::string("<") + field.group + ">"), at) << field.element;
        EXPECT_GT(text.find(std::string("</") + field.group + ">"), at) << field.element;
    }
    const RecordLoad load = readRecordText(text);
    EXPECT_EQ(load.errors, std::vector<std::string>{});
    EXPECT_EQ(load.record, r);
}

TEST(FieldTableReach, AMissingValueIsALoadErrorUnlessItIsOptional)
{
    const DogRecord r = recordOfDistinctValues();
    for (const RecordTextField &field : kRecordTextFields) {
        std::string text = recordToXml(r);
        const std::string element =
            std::string("<") + field.element + ">" + r.*field.member + "</" + field.element + ">";
        text.erase(text.find(element), element.size());
        const RecordLoad load = readRecordText(text);
        const std::vector<std::string> expected =
            field.optional ? std::vector<std::string>{} : std::vector<std::string>{std::string(field.group) + ":" + field.element};
        EXPECT_EQ(load.errors, expected) << field.element;
    }
}

TEST(FieldTableReach, TheKennelKeepsCachesAndListsEveryValue)
{
    RecordLoad load;
    load.outcome = LoadOutcome::Loaded;
    load.record = recordOfDistinctValues();
    const KennelDog dog = kennelDogFrom("/dogs/a.dg4", load);
    std::vector<KennelDog> cached;
    ASSERT_TRUE(parseKennelCache(kennelCacheBytes({dog}), cached));
    ASSERT_EQ(cached.size(), 1u);
    const std::string csv = kennelCsv({dog}, "/dogs");
    for (const RecordTextField &field : kRecordTextFields) {
        EXPECT_EQ(dog.record.*field.member, load.record.*field.member) << field.element;
        EXPECT_EQ(cached[0].record.*field.member, load.record.*field.member) << field.element;
        EXPECT_NE(csv.find(load.record.*field.member), std::string::npos) << field.element;
    }
}

TEST(FieldTableReach, TheExportedPageShowsEveryValue)
{
    const DogRecord r = recordOfDistinctValues();
    const std::string page = buildRecordHtml(HtmlExportInput{r, "Litter Number", "", "today"});
    for (const RecordTextField &field : kRecordTextFields)
        EXPECT_NE(page.find(r.*field.member), std::string::npos) << field.element;
}

} // namespace
} // namespace velmaro
