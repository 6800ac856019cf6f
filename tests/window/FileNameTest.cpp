// Records whose file names are not UTF-8 (a Latin-1 name from an old archive): the window opens
// and saves them under their own name, as the command line does.
#include "window/MainWindowFixture.h"

#include "platform/gui/NativePath.h"
#include "record/RecordFile.h"
#include "support/TestFiles.h"

#include <filesystem>

namespace velmaro::testing {
namespace {

class FileNameTest : public MainWindowFixture {};

TEST_F(FileNameTest, ARecordWithALatin1NameIsOpenedAndSavedUnderItsName)
{
    const std::string folderBytes = QFile::encodeName(folder()).toStdString();
    const std::string recordBytes = folderBytes + "Zo\xEB.dg4";
    DogRecord record;
    record.Name = "Zoe";
    ASSERT_TRUE(saveRecordFile(recordBytes, record).ok());

    start({pathFromNative(recordBytes)}); // as the program's main passes its command line
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(combo("cboName")->currentText(), "Zoe");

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

} // namespace
} // namespace velmaro::testing
