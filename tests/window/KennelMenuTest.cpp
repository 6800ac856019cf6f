// File, Kennel in the main window: the menu item, the window it opens on the Default Folder, and a
// dog opened from the kennel through Open's unsaved-changes question.
#include "kennel/gui/KennelWindow.h"
#include "record/RecordFile.h"
#include "window/MainWindowFixture.h"

#include <QDir>
#include <QMenu>
#include <QTableView>

using namespace velmaro;
using velmaro::testing::MainWindowFixture;

namespace {

class KennelMenuTest : public MainWindowFixture {
protected:
    QString dogs() const { return folder() + "dogs"; }

    void writeDogs() const
    {
        QDir().mkpath(dogs());
        DogRecord bella;
        bella.Name = "Bella";
        bella.Gender = "F";
        ASSERT_TRUE(saveRecordFile((dogs() + "/Bella.dg4").toStdString(), bella).ok());
    }

    KennelWindow *openKennel() const
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
        KennelWindow *kennel = window->kennelWindow();
        EXPECT_NE(kennel, nullptr);
        if (kennel) {
            EXPECT_TRUE(QTest::qWaitFor([kennel] { return kennel->snapshot() && !kennel->scanning(); }, 10000));
        }
        return kennel;
    }

    void enterOnFirstRow(KennelWindow *kennel) const
    {
        auto *table = kennel->findChild<QTableView *>("tblKennel");
        table->setFocus();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QTest::keyClick(table, Qt::Key_Return);
    }
};

} // namespace

TEST_F(KennelMenuTest, MenuItemAfterConvertOpensTheKennelOnTheDefaultFolder)
{
    writeDogs();
    start();
    QStringList items;
    for (QAction *a : find<QMenu>("mnuFile")->actions())
        items << a->objectName();
    const auto convert = items.indexOf("mnuFileConvertV3DogRecord");
    ASSERT_GE(convert, 0);
    EXPECT_EQ(items.value(convert + 1), "mnuFileKennel");
    EXPECT_EQ(action("mnuFileKennel")->text(), "&Kennel...");
    EXPECT_EQ(action("mnuFileKennel")->shortcut(), QKeySequence("Ctrl+K"));

    setBox("txtPrefInitialOpenSaveDialogPath", dogs());
    KennelWindow *kennel = openKennel();
    ASSERT_NE(kennel, nullptr);
    EXPECT_TRUE(kennel->isVisible());
    EXPECT_EQ(kennel->windowTitle(), "Kennel - Velmaro");
    EXPECT_EQ(kennel->folder(), dogs());
    EXPECT_EQ(kennel->snapshot()->kennel.size(), 1);
}

TEST_F(KennelMenuTest, DogOpensThroughTheUnsavedChangesQuestion)
{
    writeDogs();
    start();
    setBox("txtPrefInitialOpenSaveDialogPath", dogs());
    KennelWindow *kennel = openKennel();
    ASSERT_NE(kennel, nullptr);

    // Unsaved changes: No keeps the record shown, Yes opens the dog.
    type("cboName", "Rex");
    ASSERT_TRUE(window->hasUnsavedChanges());
    dialogs.messageAnswers = {kButtonNo};
    enterOnFirstRow(kennel);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Open another dog record?");
    EXPECT_TRUE(dialogs.messages[0].text.endsWith("has unsaved changes, open another dog record anyway?"));
    EXPECT_EQ(combo("cboName")->currentText(), "Rex");
    EXPECT_TRUE(window->hasUnsavedChanges());

    dialogs.messageAnswers = {kButtonYes};
    enterOnFirstRow(kennel);
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(combo("cboName")->currentText(), "Bella");
    EXPECT_EQ(window->DocumentName(), dogs() + "/Bella.dg4");
    EXPECT_TRUE(dialogs.fileRequests.empty()) << "no Open dialog: the kennel chose the file";
}
