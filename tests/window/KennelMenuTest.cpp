// File, Kennel in the main window: the menu item, the window it opens on the Default Folder, and a
// dog opened from the kennel through Open's unsaved-changes question.
#include "kennel/gui/KennelWindow.h"
#include "platform/gui/NativePath.h"
#include "record/RecordFile.h"
#include "window/MainWindowFixture.h"

#include <QDir>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <filesystem>
#include <functional>
#include <sys/stat.h>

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

// A new account has no Documents folder: the kennel opens on the home folder, as Open does, rather
// than on a folder that does not exist.
TEST_F(KennelMenuTest, WithoutDefaultOrDocumentsFolderTheKennelOpensOnHome)
{
    const QString home = folder() + "home";
    QDir().mkpath(home);
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldDocuments = qgetenv("XDG_DOCUMENTS_DIR");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    start();
    setBox("txtPrefInitialOpenSaveDialogPath", "");
    KennelWindow *kennel = openKennel();
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    if (!oldDocuments.isEmpty())
        qputenv("XDG_DOCUMENTS_DIR", oldDocuments);
    ASSERT_NE(kennel, nullptr);
    EXPECT_EQ(QDir::cleanPath(kennel->folder()), QDir::cleanPath(home));
    EXPECT_TRUE(kennel->snapshot()->folderReadable);
}

// Names from an old archive are Latin-1 bytes, not UTF-8: such a kennel folder is scanned from the
// Default Folder and from Change Folder, and a double click on such a dog opens that record, not an
// empty one.
TEST_F(KennelMenuTest, FolderAndDogNamesThatAreNotUtf8ScanAndOpen)
{
    const std::string kennelBytes = nativePath(folder()) + "Hunde-M\xFCller";
    const std::string dogBytes = kennelBytes + "/Z\xF6" "e.dg4";
    ASSERT_TRUE(QDir().mkpath(dogs()));
    ASSERT_EQ(::mkdir(kennelBytes.c_str(), 0755), 0);
    DogRecord zoe;
    zoe.Name = "Zoe";
    zoe.Gender = "F";
    ASSERT_TRUE(saveRecordFile(dogBytes, zoe).ok());
    start();
    setBox("txtPrefInitialOpenSaveDialogPath", pathFromNative(kennelBytes));
    KennelWindow *kennel = openKennel();
    ASSERT_NE(kennel, nullptr);
    ASSERT_TRUE(kennel->snapshot()->folderReadable);
    ASSERT_EQ(kennel->snapshot()->kennel.size(), 1);
    EXPECT_TRUE(kennel->snapshot()->kennel.dog(0).readable());

    // A double click as the window system delivers it: press, release, double click, release.
    auto *table = kennel->findChild<QTableView *>("tblKennel");
    const QPointF at = table->visualRect(table->model()->index(0, 0)).center();
    const QPointF global = table->viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const bool released = type == QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton, released ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(combo("cboName")->currentText(), "Zoe");
    EXPECT_EQ(nativePath(window->DocumentName()), dogBytes);

    // Away to an empty folder and back through the folder dialog.
    dialogs.folderAnswers = {dogs(), pathFromNative(kennelBytes)};
    for (int i = 0; i < 2; ++i) {
        QTest::mouseClick(kennel->findChild<QPushButton *>("cmdKennelFolder"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([kennel] { return kennel->snapshot() && !kennel->scanning(); }, 10000));
    }
    EXPECT_EQ(nativePath(kennel->folder()), kennelBytes);
    ASSERT_TRUE(kennel->snapshot()->folderReadable);
    EXPECT_EQ(kennel->snapshot()->kennel.size(), 1);
    // QTemporaryDir cannot remove what it cannot name.
    std::filesystem::remove_all(kennelBytes);
}

// The folder chosen with Change Folder is where the kennel opens in the next run; once the Default
// Folder is changed, or the folder is gone, the next run opens on the Default Folder again without a
// word.
TEST_F(KennelMenuTest, TheFolderLastChosenOpensInTheNextRunWhileItIsThere)
{
    writeDogs();
    const QString other = folder() + "other dogs = 2";
    QDir().mkpath(other);
    DogRecord rex;
    rex.Name = "Rex";
    rex.Gender = "M";
    ASSERT_TRUE(saveRecordFile((other + "/Rex.dg4").toStdString(), rex).ok());

    QString defaultFolder = dogs();
    const auto run = [&](const std::function<void(KennelWindow *)> &inKennel) {
        start();
        setBox("txtPrefInitialOpenSaveDialogPath", defaultFolder);
        KennelWindow *kennel = openKennel();
        ASSERT_NE(kennel, nullptr);
        inKennel(kennel);
        window.reset(); // the program ends with the kennel window open
    };
    run([&](KennelWindow *kennel) {
        EXPECT_EQ(kennel->folder(), dogs());
        dialogs.folderAnswers.push_back(other);
        QTest::mouseClick(kennel->findChild<QPushButton *>("cmdKennelFolder"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([kennel] { return kennel->snapshot() && !kennel->scanning(); }, 10000));
        EXPECT_EQ(kennel->folder(), other);
    });
    run([&](KennelWindow *kennel) {
        EXPECT_EQ(kennel->folder(), other);
        EXPECT_EQ(kennel->snapshot()->kennel.dog(0).record.Name, "Rex");
    });
    // A Default Folder set after the choice is the newer wish.
    const QString newer = folder() + "newer";
    QDir().mkpath(newer);
    defaultFolder = newer;
    run([&](KennelWindow *kennel) { EXPECT_EQ(kennel->folder(), newer); });
    defaultFolder = dogs();
    run([&](KennelWindow *kennel) { EXPECT_EQ(kennel->folder(), other); });
    ASSERT_TRUE(QDir(other).removeRecursively());
    const std::size_t messages = dialogs.messages.size();
    run([&](KennelWindow *kennel) {
        EXPECT_EQ(kennel->folder(), dogs());
        EXPECT_EQ(dialogs.messages.size(), messages) << "nothing is said of the folder that went";
    });
}
