// The ".dg4" bytes and saving through ".tmp" and ".bak".
#include "record/RecordFile.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace velmaro;
using velmaro::test::dataFile;
using velmaro::test::readFile;
using velmaro::test::sameBytes;
using velmaro::test::TempFolder;
using velmaro::test::writeFile;

namespace {

// The record held by tests/data/record/full.dg4: every kind of value, escaping included.
DogRecord fullRecord()
{
    // The values cover markup characters (Name, Color, Medical) and text shaped like a character
    // reference that must read back literally. They also include non-ASCII letters, inner and
    // outer double blanks, a tab, and a second Breeding row that is entirely empty.
    DogRecord r;
    r.Name = "Rex & Son <II>";
    r.Breed = "Border Collie";
    r.Color = "\"Blue\" 'merle'";
    r.Gender = "F";
    r.DateBorn = "2019-03-01";
    r.Registration = "&#x41;";
    r.DamName = "Zo\u00eb";
    r.SireName = "M\u00fcller";
    r.DamRegistration = "R-1";
    r.SireRegistration = "  two  blanks  ";
    r.ObtainedFrom = "Tab\there";
    r.FinalDisposition = "100%";
    r.ToWhom = "Ann";
    r.Breeding = {{"2021-01-01", "Max", "2021-03-05", "L-7", "6"}, {}};
    r.Medical = {{"2020-05-01", "yes", "<none>", "clear", "-"}};
    r.Notes = "Line one\r\nLine two";
    r.Style = {"DejaVu Sans", 255, 12, kFontBold | kFontUnderline, kClWindow};
    return r;
}

} // namespace

TEST(RecordWriter, EmptyRecordHasNoRowGroups)
{
    // The default record must produce exactly the bytes of the golden empty.dg4.
    EXPECT_TRUE(sameBytes(readFile(dataFile("record/empty.dg4")), recordToXml(DogRecord())));
}

TEST(RecordWriter, EveryKindOfValueMatchesTheGoldenFile)
{
    EXPECT_TRUE(sameBytes(readFile(dataFile("record/full.dg4")), recordToXml(fullRecord())));
}

TEST(RecordWriter, MedicalWithoutBreedingHasOnlyTheMedicalGroup)
{
    DogRecord r;
    r.Medical = {{"a", "b", "c", "d", "e"}};
    const std::string xml = recordToXml(r);
    EXPECT_EQ(xml.find("<Breeding>"), std::string::npos);
    // With no Breeding rows, Medical follows "</Additional>" directly, using the writer's
    // four-blank indents and CRLF line ends.
    EXPECT_NE(xml.find("    </Additional>\r\n    <Medical>\r\n        <RowData>\r\n"), std::string::npos);
}

TEST(RecordWriter, WhatIsWrittenLoadsBackTheSame)
{
    const DogRecord written = fullRecord();
    // readRecordText parses the XML from memory, so no file is involved.
    RecordLoad load = readRecordText(recordToXml(written));
    ASSERT_EQ(load.outcome, LoadOutcome::Loaded);
    EXPECT_TRUE(load.errors.empty());
    // Reading condenses white space written as such; everything else comes back exactly.
    DogRecord expected = written;
    // Condensing drops the outer blanks and merges the inner pair. Every other field, the escaped
    // ones and "&#x41;" included, must come back exactly.
    expected.SireRegistration = "two blanks";
    EXPECT_EQ(load.record, expected);
}

TEST(SaveRecordFile, FirstSaveCreatesTheFileAndNoBackup)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    ASSERT_TRUE(saveRecordFile(path, fullRecord()).ok());
    // The saved file holds exactly recordToXml's bytes. With no earlier file there is nothing to
    // keep as ".bak", and ".tmp" must not be left behind.
    EXPECT_EQ(readFile(path), recordToXml(fullRecord()));
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SaveRecordFile, SecondSaveKeepsTheFirstAsBackup)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    ASSERT_TRUE(saveRecordFile(path, DogRecord()).ok());
    const std::string first = readFile(path);
    ASSERT_TRUE(saveRecordFile(path, fullRecord()).ok());
    // The second save keeps the previous contents, byte for byte, as ".bak".
    EXPECT_EQ(readFile(path + ".bak"), first);
    EXPECT_EQ(readFile(path), recordToXml(fullRecord()));
}

TEST(SaveRecordFile, StaleTemporaryFileIsReplaced)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    // A leftover ".tmp" must not block the save: it is overwritten, and it is gone afterwards.
    writeFile(path + ".tmp", "left over from a crash");
    ASSERT_TRUE(saveRecordFile(path, DogRecord()).ok());
    EXPECT_EQ(readFile(path), recordToXml(DogRecord()));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SaveRecordFile, MissingFolderFailsAndWritesNothing)
{
    TempFolder dir;
    const SaveResult result = saveRecordFile(dir.file("gone/Rex.dg4"), DogRecord());
    EXPECT_EQ(result.outcome, SaveOutcome::TempNotCreated);
    // The failure is reported as TempNotCreated, and the missing folder is not created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("gone")));
}

TEST(SaveRecordFile, ReadOnlyFolderFailsAndKeepsTheOldFile)
{
    // Root ignores permission bits, so a 0555 folder would stay writable and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    ASSERT_TRUE(saveRecordFile(path, DogRecord()).ok());
    const std::string before = readFile(path);
    ::chmod(dir.folder().c_str(), 0555);
    // With the folder at 0555, ".tmp" cannot be created in it. The folder is made writable again
    // before any check, so a failing check cannot leave it read-only.
    const SaveResult result = saveRecordFile(path, fullRecord());
    ::chmod(dir.folder().c_str(), 0755);
    EXPECT_EQ(result.outcome, SaveOutcome::TempNotCreated);
    EXPECT_EQ(readFile(path), before);
}

TEST(SaveRecordFile, FolderAtTheTemporaryPathFailsAndKeepsTheOldFile)
{
    // Stands in for a read-only folder where the tests run as root.
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    ASSERT_TRUE(saveRecordFile(path, DogRecord()).ok());
    const std::string before = readFile(path);
    // A folder sitting at the ".tmp" path makes creating the temporary file fail without relying
    // on permissions.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(saveRecordFile(path, fullRecord()).ok());
    EXPECT_EQ(readFile(path), before);
}

TEST(SaveRecordFile, DiskFullPartWayKeepsTheOldFileAndLeavesNoTemporary)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    ASSERT_TRUE(saveRecordFile(path, DogRecord()).ok());
    const std::string before = readFile(path);

    AtomicWriteOptions options;
    options.keepBackup = true;
    std::size_t budget = 100; // the device takes 100 bytes, then is full
    // Stands in for write(2) and passes through at most the remaining budget. A large buffer first
    // gets a short write of 100 bytes, and the next call fails with ENOSPC. The checks below
    // require that this failure keeps the old file and removes ".tmp".
    options.write = [&budget](int fd, const char *data, std::size_t size) -> long {
        if (budget == 0) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t n = std::min(size, budget);
        budget -= n;
        return ::write(fd, data, n);
    };
    const SaveResult result = replaceFileAtomically(path, recordToXml(fullRecord()), options);
    EXPECT_EQ(result.outcome, SaveOutcome::WriteFailed);
    EXPECT_EQ(readFile(path), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(SaveRecordFile, PathThatIsAFolderFails)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.file("Rex.dg4"));
    EXPECT_FALSE(saveRecordFile(dir.file("Rex.dg4"), DogRecord()).ok());
    // The failed save leaves the folder in place rather than replacing it.
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Rex.dg4")));
}
