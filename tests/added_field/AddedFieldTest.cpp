// A value added to the record as a developer adds one: a member of DogRecord and a row of the field
// table, nothing else. This program and the libraries and velmaro-cli it runs are built with that
// value ("Microchip", optional, in Additional, at a place of its own on the Main page); the value
// must then reach every place that handles the record's values, or the build stops. The tests of
// the field table that walk it (the file, the kennel, the page, the Main page's boxes) are built
// into this program too.
#include "convert/ConvertV3Record.h"
#include "export/HtmlExport.h"
#include "kennel/KennelCsv.h"
#include "kennel/KennelScan.h"
#include "record/RecordFields.h"
#include "record/RecordFile.h"
#include "support/RunProgram.h"
#include "window/MainWindowFixture.h"
#include "window/RecoveryFiles.h"
#include "window/Recovery.h"

#include <QDir>
#include <QElapsedTimer>
#include <map>
#include <nlohmann/json.hpp>

#ifndef VELMARO_TEST_ADDED_FIELD
#error "the added-value test is built with the value added"
#endif

namespace velmaro::testing {
namespace {

using nlohmann::json;
using test::ProgramRun;
using test::TempFolder;

constexpr const char *kChip = "985 112 000 123 456";

DogRecord chippedDog()
{
    DogRecord r;
    r.Name = "Rex";
    r.Gender = "F";
    r.FinalDisposition = "Kept";
    r.Date = "01/02/2024";
    r.Microchip = kChip;
    return r;
}

// The record's text as an older program wrote it: without the added element.
std::string withoutChip(std::string text)
{
    const std::string element = "<Microchip>" + std::string(kChip) + "</Microchip>";
    const std::size_t at = text.find(element);
    if (at == std::string::npos)
        return text;
    return text.erase(at, element.size());
}

TEST(AddedValue, IsInTheTableOptionalAfterTheOthersOfItsGroup)
{
    const RecordTextField &last = kRecordTextFields.back();
    EXPECT_EQ(last.member, &DogRecord::Microchip);
    EXPECT_TRUE(last.optional);
    EXPECT_EQ(recordTextGroups().back().fields.back().first, std::string("Microchip"));
    // The comparison walks the table too.
    DogRecord other = chippedDog();
    other.Microchip.clear();
    EXPECT_NE(other, chippedDog());
}

TEST(AddedValue, IsWrittenInItsGroupAndAnOlderFileLoadsWithoutIt)
{
    const std::string text = recordToXml(chippedDog());
    const std::size_t chip = text.find("<Microchip>" + std::string(kChip) + "</Microchip>");
    ASSERT_NE(chip, std::string::npos) << text;
    EXPECT_LT(text.find("<ToWhom>"), chip);
    EXPECT_LT(chip, text.find("</Additional>"));
    EXPECT_EQ(readRecordText(text).record, chippedDog());

    const RecordLoad older = readRecordText(withoutChip(text));
    EXPECT_EQ(older.outcome, LoadOutcome::Loaded);
    EXPECT_EQ(older.errors, std::vector<std::string>{});
    DogRecord expected = chippedDog();
    expected.Microchip.clear();
    EXPECT_EQ(older.record, expected);
}

TEST(AddedValue, TheKennelReadsItAndTakesItBackFromItsCache)
{
    TempFolder temp;
    const std::string dogs = temp.file("dogs");
    std::filesystem::create_directories(dogs);
    test::writeFile(dogs + "/Rex.dg4", recordToXml(chippedDog()));
    KennelScanOptions options;
    options.cacheFolder = temp.file("cache");
    const KennelScan read = scanKennel(dogs, options);
    ASSERT_EQ(read.dogs.size(), 1u);
    EXPECT_EQ(read.dogs[0].record.Microchip, kChip);
    // A cache of another set of values is never read as this one: its header is not version 2's.
    const std::string cache = test::readFile(kennelCachePath(options.cacheFolder, dogs));
    EXPECT_EQ(cache.rfind("VelmaroKennelCache 2 values ", 0), 0u) << cache.substr(0, 40);

    const KennelScan again = scanKennel(dogs, options);
    ASSERT_EQ(again.dogs.size(), 1u);
    EXPECT_EQ(again.fromCache, 1u);
    EXPECT_EQ(again.dogs[0].record.Microchip, kChip);

    const std::string csv = kennelCsv(again.dogs, dogs);
    EXPECT_NE(csv.find(",ToWhom,Microchip,breedingRows,"), std::string::npos) << csv;
    EXPECT_NE(csv.find(std::string(",") + kChip + ",0,0"), std::string::npos) << csv;
}

TEST(AddedValue, TheExportedPageShowsItUnderItsLabelInItsGroup)
{
    const std::string page = buildRecordHtml(HtmlExportInput{chippedDog(), "Litter Number", "", "today"});
    const std::size_t heading = page.find("<DIV CLASS=\"SUB_SECTION\">MICROCHIP</DIV>");
    ASSERT_NE(heading, std::string::npos);
    EXPECT_LT(page.find("TO WHOM"), heading);
    EXPECT_LT(heading, page.find(kChip));
    EXPECT_LT(page.find(kChip), page.find("CLASS=\"BREEDING\""));
}

TEST(AddedValue, AConvertedRecordHasItEmptyInTheWritersBytes)
{
    TempFolder temp;
    const std::string converted = temp.file("converted.dg4");
    ASSERT_TRUE(ConvertV3Record(test::dataFile("convert/breeding_and_medical.dg2"), converted).ok());
    const std::string bytes = test::readFile(converted);
    const RecordLoad load = readRecordText(bytes);
    EXPECT_EQ(load.errors, std::vector<std::string>{});
    EXPECT_EQ(load.record.Microchip, "");
    EXPECT_NE(bytes.find("<Microchip"), std::string::npos);
    EXPECT_TRUE(test::sameBytes(recordToXml(load.record), bytes));
}

TEST(AddedValue, TheCommandLineListsWritesAndReadsIt)
{
    TempFolder temp;
    test::writeFile(temp.file("Rex.dg4"), recordToXml(chippedDog()));

    // The text listing follows the Main page: after Final Disposition on its line, before Date.
    const ProgramRun shown = test::runCli({"show", temp.file("Rex.dg4")}, temp);
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find(std::string("Final Disposition: Kept\nMicrochip: ") + kChip + "\nDate: 01/02/2024\n"),
              std::string::npos)
        << shown.out;

    const ProgramRun asJson = test::runCli({"show", temp.file("Rex.dg4"), "--json"}, temp);
    ASSERT_EQ(asJson.exitCode, 0) << asJson.err;
    json record = json::parse(asJson.out)["record"];
    EXPECT_EQ(record["Additional"]["Microchip"], kChip);

    // The JSON form goes back into a file that holds it.
    record["Additional"]["Microchip"] = "250 26";
    const ProgramRun written = test::runCli({"write", temp.file("Out.dg4")}, temp, record.dump());
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(readRecordFile(temp.file("Out.dg4")).record.Microchip, "250 26");

    const ProgramRun kennel = test::runCli({"kennel", temp.folder(), "--json"}, temp);
    ASSERT_EQ(kennel.exitCode, 0) << kennel.err;
    const json listed = json::parse(kennel.out);
    std::map<std::string, json> chips;
    for (const json &dog : listed["dogs"])
        chips[dog["file"].get<std::string>()] = dog["Additional"]["Microchip"];
    EXPECT_EQ(chips, (std::map<std::string, json>{{"Out.dg4", "250 26"}, {"Rex.dg4", kChip}}));
}

class AddedValueOnTheMainPage : public MainWindowFixture {
protected:
    QStringList recoveryFiles() const { return recoveryFilesIn(path("data")); }
    // Waits as the user would for the write that follows typing.
    bool waitForRecoveryFile() const { return waitForRecoveryFileIn(path("data"), *window); }
    QLineEdit *chipEditor() const { return combo("cboMicrochip")->lineEdit(); }
};

TEST_F(AddedValueOnTheMainPage, HasItsLabelledBoxInTheTabOrderOfItsPlace)
{
    start();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QComboBox *box = combo("cboMicrochip");
    auto *label = find<QLabel>("lblMicrochip");
    ASSERT_TRUE(box && label);
    EXPECT_EQ(label->text(), "Microchip:");
    EXPECT_EQ(label->buddy(), box);
    EXPECT_EQ(box->geometry(), QRect(462, 282, 225, kFieldHeight));
    EXPECT_EQ(label->pos(), QPoint(462, 282 - kFieldLabelAbove));
    EXPECT_TRUE(box->isEditable());

    // Its place lies after Final Disposition and before the date on the next line.
    QWidget *from = combo("cboFinalDisposition")->lineEdit();
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), box) << window->focusWidget()->objectName().toStdString();
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(window->focusWidget(), combo("cboDispositionDate"));
}

TEST_F(AddedValueOnTheMainPage, AnOlderRecordOpensQuietlyAndWhatIsTypedIsUndoneKeptAndSaved)
{
    DogRecord rex = chippedDog();
    rex.Microchip.clear();
    writeFile("Rex.dg4", QByteArray::fromStdString(withoutChip(recordToXml(chippedDog()))));
    start({path("Rex.dg4")});
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(window->recordFromControls(), rex);
    EXPECT_FALSE(window->hasUnsavedChanges());

    chipEditor()->setFocus();
    type("cboMicrochip", kChip);
    EXPECT_TRUE(window->hasUnsavedChanges());
    EXPECT_EQ(window->recordFromControls().Microchip, kChip);
    QTest::keyClick(chipEditor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(combo("cboMicrochip")->currentText(), "");
    EXPECT_FALSE(window->hasUnsavedChanges());
    QTest::keyClick(chipEditor(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(combo("cboMicrochip")->currentText(), kChip);
    EXPECT_TRUE(window->hasUnsavedChanges());

    // The unsaved value goes to the recovery file, and a run that died shows it again.
    ASSERT_TRUE(waitForRecoveryFile());
    window.reset();
    dialogs.messageAnswers = {kButtonRestore};
    start();
    EXPECT_EQ(combo("cboMicrochip")->currentText(), kChip);
    EXPECT_TRUE(window->hasUnsavedChanges());

    dialogs.fileAnswers = {path("Rex.dg4")};
    window->mnuFileSaveDogRecordClick();
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(readFile("Rex.dg4").toStdString(), recordToXml(chippedDog()));
}

} // namespace
} // namespace velmaro::testing
