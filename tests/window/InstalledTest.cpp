// The window of an installed program (bin/ beside share/velmaro/): the user's files in the XDG
// folders and nothing beside the program, the manual behind F1, the dialogs starting in the user's
// documents; and F1 in a copy that runs from its own folder.
#include "window/ScriptedDialogs.h"
#include "window/TfrmMain.h"

#include "convert/gui/TfrmConvert.h"
#include "kennel/gui/KennelWindow.h"
#include "record/RecordFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace velmaro;


namespace {

// Makes the parent folders first, since opening the file fails when its folder is missing. The
// ASSERT leaves only this helper, not the calling test. The default one-byte content is enough
// where only the file's presence is checked.
void makeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Lists every entry under the folder, hidden ones included, recursing into subfolders after naming
// each folder itself. Two listings of an unchanged tree therefore compare equal, which the
// nothing-written check relies on.
QStringList everythingUnder(const QString &folder)
{
    QStringList found;
    QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        found.append(entry.filePath());
        if (entry.isDir())
            found += everythingUnder(entry.filePath());
    }
    return found;
}

// Lays out an installed program inside a temporary folder: usr/bin as the program folder, shipped
// styles under usr/share/velmaro, a manual under usr/share/doc, and a home folder. HOME points
// there for the test and is put back afterwards.
class InstalledTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    // Members are initialised in declaration order, so temporary already exists when its path is
    // read here and in the paths below.
    QString root = temporary.path() + "/";
    QString bin = root + "usr/bin/";
    QString home = root + "home/ann/";
    QString manual = root + "usr/share/doc/velmaro/manual/index.html";
    ScriptedDialogs dialogs;
    QStringList shellOpened;
    std::unique_ptr<TfrmMain> window;
    // Captured when the fixture is built, before SetUp changes HOME, so TearDown can restore the
    // caller's value.
    QByteArray savedHome = qgetenv("HOME");

    void SetUp() override
    {
        QDir().mkpath(bin);
        QDir().mkpath(root + "usr/share/velmaro/styles");
        QDir().mkpath(home);
        makeFile(manual, "<html></html>");
        // The documents folder is the desktop's: it follows the process's HOME.
        qputenv("HOME", home.toUtf8());
    }
    void TearDown() override
    {
        // The window goes first, so whatever it does as it is destroyed still sees the test's
        // HOME.
        window.reset();
        qputenv("HOME", savedHome);
    }

    // Builds the window with a fixed clock and an environment lookup that answers only HOME, so
    // every other variable is reported as unset to the window.
    void start(const QString &programFolder, const QStringList &arguments = {})
    {
        const std::string homeFolder = home.toStdString();
        window = std::make_unique<TfrmMain>(
            programFolder, arguments, [] { return QDateTime(QDate(2024, 3, 5), QTime(10, 15, 42)); }, dialogs,
            [homeFolder](const std::string &name) -> std::optional<std::string> {
                if (name == "HOME")
                    return homeFolder;
                return std::nullopt;
            });
        // Every page at once, as the first frame would make them.
        window->ensurePages();
        // F1 targets are recorded instead of launched, and returning true reports each open as
        // successful.
        window->setShellOpener([this](const QString &target) {
            shellOpened.append(target);
            return true;
        });
        window->show();
        window->activateWindow();
        // Key clicks in the tests go to the active window, so start waits until this one is
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

TEST_F(InstalledTest, PreferencesLiveInTheXdgFoldersAndAreReadBack)
{
    // Taken before the first run, then compared after close to show the run wrote nothing under
    // usr.
    const QStringList installedBefore = everythingUnder(root + "usr");
    start(bin);
    EXPECT_EQ(window->places().mode, RunMode::Installed);
    EXPECT_EQ(QString::fromStdString(window->locations().prefPath), home + ".config/velmaro/");
    EXPECT_EQ(QString::fromStdString(window->locations().dataPath), home + ".local/share/velmaro/data/");
    EXPECT_TRUE(QDir(home + ".local/share/velmaro/data").exists());

    auto *gridLines = window->findChild<QCheckBox *>("chkPrefEnableGridLines");
    ASSERT_NE(gridLines, nullptr);
    ASSERT_TRUE(gridLines->isChecked());
    window->findChild<QTabWidget *>("tcMain")->setCurrentIndex(TfrmMain::kPagePreferences);
    // A real mouse click rather than setChecked, so the change passes through the control as a
    // user's would.
    QTest::mouseClick(gridLines, Qt::LeftButton, {}, QPoint(6, gridLines->height() / 2));
    ASSERT_FALSE(gridLines->isChecked());
    // close runs the normal exit, which writes the preferences read back below; reset alone would
    // not be an ordinary quit.
    ASSERT_TRUE(window->close());
    window.reset();

    // A missing file yields an empty array, so the check below fails with its message instead of
    // stopping the test.
    const QByteArray written = [&] {
        QFile file(home + ".config/velmaro/preferences.xml");
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    EXPECT_TRUE(written.contains("<GridLines>N</GridLines>")) << written.toStdString();
    EXPECT_EQ(everythingUnder(root + "usr"), installedBefore) << "nothing is written beside the program";

    // A second run in the same home must load the unchecked grid-lines setting that the first run
    // wrote.
    start(bin);
    EXPECT_FALSE(window->findChild<QCheckBox *>("chkPrefEnableGridLines")->isChecked());
}

TEST_F(InstalledTest, F1OpensTheManualUnlessAHelpFileLiesBesideTheProgram)
{
    start(bin);
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(shellOpened, QStringList{manual});
    EXPECT_TRUE(dialogs.messages.empty());

    // With a help file beside the program, the next F1 opens that file instead of the manual.
    makeFile(bin + "VLMR_Help.chm");
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(shellOpened, (QStringList{manual, bin + "VLMR_Help.chm"}));
}

TEST_F(InstalledTest, F1InACopyRunFromItsOwnFolder)
{
    // The build tree and an unpacked copy have the manual at doc/manual/ beside the program.
    const QString folder = root + "unpacked/";
    QDir().mkpath(folder);
    start(folder);
    EXPECT_EQ(window->places().mode, RunMode::Portable);
    QTest::keyClick(window.get(), Qt::Key_F1);
    // In a portable folder with neither a help file nor a manual, F1 shows the not-found message
    // and opens nothing.
    ASSERT_EQ(dialogs.messages.size(), 1u) << "without help file or manual: the not-found message";
    EXPECT_EQ(dialogs.messages[0].text, "The help file \"VLMR_Help.chm\" was not found in the application directory.");
    EXPECT_TRUE(shellOpened.isEmpty());

    makeFile(folder + "doc/manual/index.html");
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(shellOpened, QStringList{folder + "doc/manual/index.html"});
    // Still one message: once the manual exists, F1 opens it without a further message.
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// F1 in the Kennel window opens the manual's page about it, through the same opener as the main
// window's F1; closed, the window keeps its layout beside the preferences.
TEST_F(InstalledTest, TheKennelWindowOpensItsManualPageAndKeepsItsLayoutBesideThePreferences)
{
    // The kennel's own page sits in the same folder as the manual's index.html.
    const QString kennelPage = QFileInfo(manual).path() + "/kennel.html";
    start(bin);
    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    KennelWindow *kennel = window->kennelWindow();
    ASSERT_NE(kennel, nullptr);
    // F1 below is sent to the focused widget, which must belong to the kennel window.
    ASSERT_TRUE(QTest::qWaitFor([kennel] { return QApplication::activeWindow() == kennel; }, 5000));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(shellOpened, QStringList{manual}) << "without its own page, the manual's first page";
    makeFile(kennelPage, "<html></html>");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(shellOpened, (QStringList{manual, kennelPage}));
    makeFile(bin + "VLMR_Help.chm");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    // Even with VLMR_Help.chm present, the kennel window still prefers its own manual page.
    EXPECT_EQ(shellOpened.last(), kennelPage) << "the page of the window before the help file";
    EXPECT_TRUE(dialogs.messages.empty());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(kennel->isVisible());
    QFile layout(home + ".config/velmaro/kennelwindow.cfg");
    ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
    EXPECT_TRUE(layout.readAll().contains("\nframe=")) << "the window's place";
    // The layout file must not be readable by group or others.
    EXPECT_EQ(layout.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(InstalledTest, DialogsStartInTheUsersDocuments)
{
    QDir().mkpath(home + "Documents");
    start(bin);
    // Open, Save as HTML and the converter's source button each ask for one file, so three
    // requests are expected.
    window->mnuFileOpenDogRecordClick();
    window->mnuFileSaveAsHTMLClick();
    window->convertDialog()->cmdSourceClick();
    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    for (const FileDialogRequest &request : dialogs.fileRequests)
        EXPECT_EQ(request.initialFolder, home + "Documents/") << request.title.toStdString();
    dialogs.fileRequests.clear();

    // The style dialog starts among the shipped style files, or the user's own once there are any.
    window->cmdPrefStyleSelectionFilePathClick();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].initialFolder, root + "usr/share/velmaro/styles/");
    // Once the user's own styles folder exists, the style dialog starts there instead of among the
    // shipped files.
    QDir().mkpath(home + ".local/share/velmaro/styles");
    window->cmdPrefStyleSelectionFilePathClick();
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].initialFolder, home + ".local/share/velmaro/styles/");
}

TEST_F(InstalledTest, TheKennelKeepsItsCacheInTheUsersOwnCacheFolder)
{
    QDir().mkpath(home + "Documents");
    DogRecord rex;
    rex.Name = "Rex";
    ASSERT_TRUE(saveRecordFile((home + "Documents/Rex.dg4").toStdString(), rex).ok());
    start(bin);
    QTest::keyClick(window.get(), Qt::Key_K, Qt::ControlModifier);
    KennelWindow *kennel = window->kennelWindow();
    ASSERT_NE(kennel, nullptr);
    // The scan runs in the background; the test waits up to ten seconds for a finished snapshot.
    ASSERT_TRUE(QTest::qWaitFor([kennel] { return kennel->snapshot() && !kennel->scanning(); }, 10000));
    ASSERT_EQ(kennel->snapshot()->kennel.size(), 1);

    // The scan cache and every dog's figures (over ten generations) kept beside it.
    const QStringList cached = QDir(home + ".cache/velmaro").entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(cached.size(), 2) << "the cache is written to the user's cache folder";
    EXPECT_TRUE(cached[0].endsWith(".cache"));
    // Sorted by name, the figures file comes second because its name is the cache file's name plus
    // ".coi10".
    EXPECT_EQ(cached[1], cached[0] + ".coi10");
    // The cache folder is open to its owner alone; Qt reports the owner's rights under both Owner
    // and User flags.
    EXPECT_EQ(QFile::permissions(home + ".cache/velmaro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                              | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
    // The cache lives only in the cache folder, never among the user's data files.
    for (const QString &file : QDir(home + ".local/share/velmaro/data").entryList(QDir::Files))
        EXPECT_FALSE(file.endsWith(".cache")) << file.toStdString();
}

TEST_F(InstalledTest, AnOldRecordOnTheCommandLineOpensTheConverter)
{
    // An old-format record given on the command line opens the converter on it, while the main
    // window keeps a new, unnamed record.
    makeFile(home + "Rex.DG2", "\"Rex\"\n");
    start(bin, {home + "Rex.DG2"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->convertDialog()->isVisible(); }, 2000));
    EXPECT_EQ(window->convertDialog()->findChild<QLineEdit *>("txtSource")->text(), home + "Rex.DG2");
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
    EXPECT_TRUE(dialogs.messages.empty());
    // The converter is closed here so it is not left open when the window is destroyed in
    // TearDown.
    window->convertDialog()->reject();
}

} // namespace
