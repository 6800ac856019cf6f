// Record files the window must cope with: names that are not UTF-8 (a Latin-1 name from an old
// archive) are opened and saved under their own name, as the command line does; a file too large
// or a pipe is refused at once with the reason.
#include "window/MainWindowFixture.h"

#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "record/RecordFile.h"
#include "support/TestFiles.h"

#include <QTabWidget>

#include <filesystem>
#include <sys/stat.h>

namespace velmaro::testing {
namespace {

class RecordFileTest : public MainWindowFixture {};

TEST_F(RecordFileTest, ARecordWithALatin1NameIsOpenedAndSavedUnderItsName)
{
    const std::string folderBytes = QFile::encodeName(folder()).toStdString();
    const std::string recordBytes = folderBytes + "Zo\xEB.dg4";
    DogRecord record;
    record.Name = "Zoe";
    ASSERT_TRUE(saveRecordFile(recordBytes, record).ok());

    start({pathFromNative(recordBytes)}); // as the program's main passes its command line
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(combo("cboName")->currentText(), "Zoe");

    // After a load the box shows the beginning of its value: the user goes to the end first.
    QTest::keyClick(combo("cboName")->lineEdit(), Qt::Key_End);
    type("cboName", " II");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    combo("cboName")->setFocus();
    QTest::keyClick(combo("cboName"), Qt::Key_S, Qt::ControlModifier); // the answer is Cancel
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(nativePath(dialogs.fileRequests[0].proposedName), recordBytes);

    dialogs.fileAnswers = {dialogs.fileRequests[0].proposedName};
    QTest::keyClick(combo("cboName"), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(readRecordFile(recordBytes).record.Name, "Zoe II");
    EXPECT_EQ(readRecordFile(recordBytes + ".bak").record.Name, "Zoe");
    EXPECT_FALSE(window->hasUnsavedChanges());
    // Nothing was written under the name with U+FFFD in place of the byte.
    for (const auto &entry : std::filesystem::directory_iterator(folderBytes))
        EXPECT_EQ(entry.path().filename().string().find("\xEF\xBF\xBD"), std::string::npos);
    // QTemporaryDir cannot remove what it cannot name.
    std::filesystem::remove(recordBytes);
    std::filesystem::remove(recordBytes + ".bak");
}

TEST_F(RecordFileTest, AFileTooLargeOrAPipeIsRefusedWithTheReason)
{
    const std::string folderBytes = QFile::encodeName(folder()).toStdString();
    writeFile("Large.dg4", "x");
    std::filesystem::resize_file(folderBytes + "Large.dg4", kMaxReadFileSize + 1);
    ASSERT_EQ(::mkfifo((folderBytes + "Pipe.dg4").c_str(), 0644), 0);
    const struct {
        const char *name;
        const char *reason;
    } cases[] = {
        {"Large.dg4", "the file is larger than 64 MiB, the most the program reads"},
        {"Pipe.dg4", "this is not a regular file (a folder, a device or a pipe)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        start({path(c.name)});
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, QString("The dog record \"") + c.name +
                                                "\" could not be read: the file is empty, cannot be opened or is not "
                                                "a dog record file.\r\n\r\nReason: " + c.reason + ".");
        EXPECT_EQ(window->recordFromControls(), DogRecord{});
    }
}

// A value longer than a line edit holds by default (32,767 characters) is shown, opened for
// editing, put back and saved whole, in a combo box and in a line edit of each page.
TEST_F(RecordFileTest, LongValuesSurviveShowingEditingAndSaving)
{
    const std::string longText(40000, 'x');
    DogRecord record;
    record.Name = "N" + longText;
    record.Breeding.push_back({"1", "W" + longText, "3", "O" + longText, "5"});
    record.Medical.push_back({"D" + longText, "2", "3", "G" + longText, "5"});
    const QString file = path("Long.dg4");
    ASSERT_TRUE(saveRecordFile(file.toStdString(), record).ok());

    start({file});
    auto *tabs = find<QTabWidget>("tcMain");
    const std::pair<TfrmMain::Page, std::pair<const char *, const char *>> kPages[] = {
        {TfrmMain::kPageBreeding, {"lvwBreeding", "cmdAddBreedingRecord"}},
        {TfrmMain::kPageMedical, {"lvwMedical", "cmdAddMedicalRecord"}}};
    for (const auto &[page, names] : kPages) {
        tabs->setCurrentIndex(page);
        selectRows(names.first, {0});
        list(names.first)->setFocus();
        QTest::keyClick(list(names.first), Qt::Key_F2);
        ASSERT_TRUE(window->IsEditingRow(page));
        QTest::mouseClick(find<QWidget>(names.second), Qt::LeftButton);
        ASSERT_FALSE(window->IsEditingRow(page));
    }

    dialogs.fileAnswers = {file};
    pressShortcut(list("lvwMedical"), QKeySequence::Save);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(readRecordFile(file.toStdString()).record, record);
}

} // namespace
} // namespace velmaro::testing
