// The Preferences page's commands: the default folder and the style file with their resets, the
// colour dialog with the user's custom colours or the built-in ones, and everything the page holds
// surviving a real restart of the window.
#include "MainWindowFixture.h"

#include "controls/ProgramColours.h"
#include "controls/TBitBtnNew.h"
#include "controls/TmbColorPreview.h"
#include "settings/CustomColours.h"
#include "controls/ReportList.h"
#include "window/SamplePanel.h"

#include <QCheckBox>
#include <QDir>

namespace velmaro::testing {
namespace {

class PreferencesPageTest : public MainWindowFixture {
protected:
    QLineEdit *defaultPathBox() const { return find<QLineEdit>("txtPrefInitialOpenSaveDialogPath"); }
    QLineEdit *styleBox() const { return find<QLineEdit>("txtPrefStyleSelectionFilePath"); }
    QCheckBox *userColours() const { return find<QCheckBox>("chkPrefUserCustomColors"); }

    // The right button is only pressed, never released; the reset commands answer to that press,
    // since each right press below brings up its question.
    void rightClick(const char *button) const { QTest::mousePress(find<TBitBtnNew>(button), Qt::RightButton); }
    void leftClick(const char *button) const { QTest::mouseClick(find<TBitBtnNew>(button), Qt::LeftButton); }

    // Read as raw bytes, so the expected CRLF line endings are compared as well as the colour
    // values.
    QByteArray customColoursFile() const { return readFile("data/customcolors.cfg"); }
};

// Builds the file content expected from the built-in set: each line with CRLF after it. For two
// lines "ColorA=…" and "ColorB=…" that gives "ColorA=…\r\nColorB=…\r\n"; an empty set gives an
// empty array.
QByteArray builtInFileBytes()
{
    QByteArray bytes;
    for (const std::string &line : builtInCustomColours())
        bytes += QByteArray::fromStdString(line) + "\r\n";
    return bytes;
}

// Each of the two commands goes through a cancelled choice, a real choice, a reset answered No and
// a reset answered Yes, in that order, because each step checks what the step before left in the
// box.
TEST_F(PreferencesPageTest, PathCommandsChooseAndResetAfterAskingFirst)
{
    QDir(folder()).mkdir("records");
    start();
    const struct {
        const char *button;
        const char *box;
        const char *question;
        const char *caption;
    } kCommands[] = {
        {"cmdPrefInitialOpenSaveDialogPath", "txtPrefInitialOpenSaveDialogPath",
         "Are you sure you want to reset your default path to the current application path?",
         "Reset to Default Path: Yes or No."},
        {"cmdPrefStyleSelectionFilePath", "txtPrefStyleSelectionFilePath",
         "Are you sure you want to reset your style path to the default style?", "Reset to Default Style: Yes or No."},
    };
    for (const auto &command : kCommands) {
        // The folder command scripts the folder dialog and the style command scripts the file
        // dialog, so the answer queue and the chosen value follow from the button name.
        const bool folderCommand = QByteArray(command.button) == "cmdPrefInitialOpenSaveDialogPath";
        const QString chosen = folderCommand ? path("records") : "/elsewhere/styles/blue.xml";
        // A reference to the fixture's queue: assigning to it below replaces the answers the next
        // dialog takes.
        auto &answers = folderCommand ? dialogs.folderAnswers : dialogs.fileAnswers;

        // A cancelled dialog leaves the box as it was at start, empty.
        answers = {std::nullopt};
        leftClick(command.button);
        EXPECT_EQ(find<QLineEdit>(command.box)->text(), "") << command.button;

        answers = {chosen};
        leftClick(command.button);
        // The style file is used where it lies: its full path is kept unchanged.
        EXPECT_EQ(find<QLineEdit>(command.box)->text(), chosen) << command.button;

        // Counted before the right click, so the assertion checks that exactly one new question
        // was asked, whatever the earlier round left in the list.
        const std::size_t before = dialogs.messages.size();
        dialogs.messageAnswers = {kButtonNo};
        rightClick(command.button);
        ASSERT_EQ(dialogs.messages.size(), before + 1) << command.button;
        const MessageRequest &asked = dialogs.messages.back();
        EXPECT_EQ(asked.text, command.question);
        EXPECT_EQ(asked.caption, command.caption);
        EXPECT_EQ(asked.icon, MessageIcon::Question);
        EXPECT_EQ(asked.buttons, kButtonYes | kButtonNo);
        // No is the default, so a careless Enter keeps the chosen path; the box is checked again
        // right after to prove No changed nothing.
        EXPECT_EQ(asked.defaultButton, kButtonNo);
        EXPECT_EQ(find<QLineEdit>(command.box)->text(), chosen) << command.button;

        dialogs.messageAnswers = {kButtonYes};
        rightClick(command.button);
        EXPECT_EQ(find<QLineEdit>(command.box)->text(), "") << command.button;
    }
    // Nothing of this marks the record or writes the preferences before the window closes.
    EXPECT_FALSE(window->hasUnsavedChanges());
}

// With no default folder chosen yet, the folder browser starts in the program folder.
TEST_F(PreferencesPageTest, TheFolderBrowserHasItsTitleAndStatusText)
{
    start();
    window->cmdPrefInitialOpenSaveDialogPathClick();
    ASSERT_EQ(dialogs.folderRequests.size(), 1u);
    EXPECT_EQ(dialogs.folderRequests[0].title, "Default Open/Save Dialog Path");
    EXPECT_EQ(dialogs.folderRequests[0].statusText, "Please choose the default open/save dialog path.");
    EXPECT_EQ(dialogs.folderRequests[0].initialFolder, folder());
}

// After a Yes to the reset, defaultDialogFolder falls back to the program folder, not to an empty
// path.
TEST_F(PreferencesPageTest, AResetDefaultPathSendsTheDialogsBackToTheProgramFolder)
{
    QDir(folder()).mkdir("records");
    start();
    dialogs.folderAnswers = {path("records")};
    window->cmdPrefInitialOpenSaveDialogPathClick();
    EXPECT_EQ(window->defaultDialogFolder(), path("records"));
    dialogs.messageAnswers = {kButtonYes};
    window->cmdPrefInitialOpenSaveDialogPathRightClick();
    EXPECT_EQ(window->defaultDialogFolder(), folder());
}

// The records folder exists but is never chosen here, so only the styles folder can change where
// the style dialog opens.
TEST_F(PreferencesPageTest, TheStyleDialogLooksForXmlFilesInTheStylesFolder)
{
    QDir(folder()).mkdir("records");
    start();
    window->cmdPrefStyleSelectionFilePathClick();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest &first = dialogs.fileRequests[0];
    EXPECT_EQ(first.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(first.title, "Browsing for Style Files - Velmaro");
    EXPECT_EQ(first.filter, "Style Files (*.xml)|*.xml");
    EXPECT_EQ(first.defaultExtension, ".xml");
    EXPECT_TRUE(first.mustExist);
    // Without a styles folder the program folder; with one, the styles folder, default path or not.
    EXPECT_EQ(first.initialFolder, folder());

    // Once a styles folder exists, the same command opens there; the expected path keeps its
    // trailing slash.
    QDir(folder()).mkdir("styles");
    window->cmdPrefStyleSelectionFilePathClick();
    EXPECT_EQ(dialogs.fileRequests.back().initialFolder, path("styles/"));
    // Choosing a default open/save folder must not move the style dialog away from the styles
    // folder.
    dialogs.folderAnswers = {path("records")};
    window->cmdPrefInitialOpenSaveDialogPathClick();
    window->cmdPrefStyleSelectionFilePathClick();
    EXPECT_EQ(dialogs.fileRequests.back().initialFolder, path("styles/"));
}

TEST_F(PreferencesPageTest, TickingUserColoursCreatesTheFileFromTheBuiltInSet)
{
    start();
    // The data folder is removed after start, so ticking the box must create both the folder and
    // the file.
    QDir(path("data")).removeRecursively();
    userColours()->click();
    EXPECT_EQ(customColoursFile(), builtInFileBytes());
    EXPECT_EQ(window->customColours(), builtInCustomColours());

    // Unticking leaves the file as it is; ticking again reads it back unchanged.
    writeFile("data/customcolors.cfg", "ColorA=123456\r\nColorB=ABCDEF\r\n");
    // Unticking falls back to the built-in list and leaves the hand-written file untouched.
    userColours()->click();
    EXPECT_EQ(window->customColours(), builtInCustomColours());
    EXPECT_EQ(customColoursFile(), "ColorA=123456\r\nColorB=ABCDEF\r\n");
    userColours()->click();
    EXPECT_EQ(window->customColours(), CustomColourList({"ColorA=123456", "ColorB=ABCDEF"}));
}

TEST_F(PreferencesPageTest, UserColoursAreKeptAfterOkAndARestartButNotAfterCancel)
{
    start();
    userColours()->click();
    ASSERT_EQ(customColoursFile(), builtInFileBytes());

    // Cancelled: neither the colour nor the file changes.
    dialogs.colourAnswers = {std::nullopt};
    window->cmdPrefOddRowColorClick();
    ASSERT_EQ(dialogs.colourRequests.size(), 1u);
    // The dialog receives the file's colours converted to its slot layout, the same conversion the
    // test applies to the built-in list.
    EXPECT_EQ(dialogs.colourRequests[0].customColours, customColourSlots(builtInCustomColours()));
    EXPECT_EQ(find<TmbColorPreview>("mbPrefOddRowColor")->color(), kClWindow);
    EXPECT_EQ(customColoursFile(), builtInFileBytes());

    // Confirmed with a new custom colour in the last slot: stored at once.
    ColourDialogResult chosen{0x0000FF, dialogs.colourRequests[0].customColours};
    // Index 15 is the sixteenth slot, which the file keeps under the key ColorP, as the next check
    // shows.
    chosen.customColours[15] = 0x123456;
    dialogs.colourAnswers = {chosen};
    window->cmdPrefOddRowColorClick();
    EXPECT_EQ(find<TmbColorPreview>("mbPrefOddRowColor")->color(), 0x0000FF);
    EXPECT_TRUE(customColoursFile().contains("ColorP=123456\r\n"));

    // The next dialog, also after a restart, offers it.
    window->close();
    // The restart reads the preferences and the colours file afresh, so the tick and slot 15 must
    // both have been stored on disk.
    start();
    ASSERT_TRUE(userColours()->isChecked());
    window->cmdPrefEvenRowColorClick();
    ASSERT_FALSE(dialogs.colourRequests.empty());
    EXPECT_EQ(dialogs.colourRequests.back().customColours[15], std::optional<int32_t>(0x123456));
}

// Without the tick, a custom colour changed in one dialog is not kept: the next dialog gets the
// built-in slots again and no file is written.
TEST_F(PreferencesPageTest, WithoutUserColoursEveryDialogOffersTheBuiltInSet)
{
    start();
    ColourDialogResult chosen{0x00FF00, customColourSlots(builtInCustomColours())};
    chosen.customColours[0] = 0x654321;
    dialogs.colourAnswers = {chosen};
    window->cmdPrefOddRowColorClick();
    EXPECT_EQ(find<TmbColorPreview>("mbPrefOddRowColor")->color(), 0x00FF00);

    window->cmdPrefEvenRowColorClick();
    ASSERT_EQ(dialogs.colourRequests.size(), 2u);
    EXPECT_EQ(dialogs.colourRequests[1].customColours, customColourSlots(builtInCustomColours()));
    EXPECT_FALSE(QFile::exists(path("data/customcolors.cfg")));
}

// The previews hold system colours, so each expectation resolves the same constant through
// resolveProgramColour rather than fixing a plain value that would depend on the theme.
TEST_F(PreferencesPageTest, ADialogOpensWithASystemColourAsItLooksNow)
{
    start();
    window->cmdPrefOddRowColorClick();      // clWindow
    window->cmdPrefOddRowColorRightClick(); // clWindowText
    window->cmdPrefEvenRowColorClick();     // cl3DLight
    ASSERT_EQ(dialogs.colourRequests.size(), 3u);
    EXPECT_EQ(dialogs.colourRequests[0].initialColour, plainFromQColor(resolveProgramColour(kClWindow)));
    EXPECT_EQ(dialogs.colourRequests[1].initialColour, plainFromQColor(resolveProgramColour(kClWindowText)));
    EXPECT_EQ(dialogs.colourRequests[2].initialColour, plainFromQColor(resolveProgramColour(kCl3DLight)));
}

// With a plain file named data, the colours file cannot be created, and ticking the box reports
// this with exactly one error message.
TEST_F(PreferencesPageTest, ACustomColoursFileThatCannotBeWrittenIsReported)
{
    start();
    QDir(path("data")).removeRecursively();
    // A file where the data folder should be: nothing can be written under it.
    writeFile("data", "not a folder");
    userColours()->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Error while saving the custom colors file customcolors.cfg.");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot save custom colors file!");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);

    // The chosen colour is in place all the same.
    dialogs.colourAnswers = {ColourDialogResult{0x0000FF, customColourSlots(builtInCustomColours())}};
    window->cmdPrefOddRowColorClick();
    EXPECT_EQ(find<TmbColorPreview>("mbPrefOddRowColor")->color(), 0x0000FF);
    // Confirming the dialog tries to store the custom colours again and reports the same failure
    // again.
    EXPECT_EQ(dialogs.messages.back().caption, "Error: Cannot save custom colors file!");
}

TEST_F(PreferencesPageTest, EverythingThePageChangesIsBackAfterARestart)
{
    QDir(folder()).mkdir("records");
    start();
    find<QCheckBox>("chkPrefEnableGridLines")->click();
    find<QCheckBox>("chkPrefEnableRowSelection")->click();
    find<QCheckBox>("chkPrefEnableRowColors")->click();
    userColours()->click();
    // Each call queues one answer; the colour dialogs take them in order, so the click order below
    // decides which colour lands where.
    const auto answer = [this](int32_t colour) {
        dialogs.colourAnswers.push_back(ColourDialogResult{colour, customColourSlots(builtInCustomColours())});
    };
    answer(0x0000FF);
    leftClick("cmdPrefOddRowColor");
    answer(0x00FF00);
    rightClick("cmdPrefOddRowColor");
    answer(0xFF0000);
    leftClick("cmdPrefEvenRowColor");
    answer(0x808080);
    rightClick("cmdPrefEvenRowColor");
    dialogs.folderAnswers = {path("records")};
    leftClick("cmdPrefInitialOpenSaveDialogPath");
    dialogs.fileAnswers = {QString("/elsewhere/blue.xml")};
    leftClick("cmdPrefStyleSelectionFilePath");

    Preferences expected;
    expected.userCustomColors = true;
    expected.gridLines = false;
    expected.rowSelection = false;
    expected.rowColors = true;
    expected.oddRowColor = 0x0000FF;
    expected.oddRowTextColor = 0x00FF00;
    expected.evenRowColor = 0xFF0000;
    expected.evenRowTextColor = 0x808080;
    expected.defaultPath = path("records").toStdString();
    expected.styleFileName = "/elsewhere/blue.xml";
    // Checked before closing, so a failure here points at the controls, and a failure after the
    // restart points at storing or reading.
    ASSERT_EQ(window->preferencesFromControls(), expected);

    // close returns true: none of these changes marks the record, so no question stops the window.
    ASSERT_TRUE(window->close());
    start();
    EXPECT_EQ(window->preferencesFromControls(), expected);
    EXPECT_EQ(find<SamplePanel>("pnlPrefOddRowColor")->color(), 0x0000FF);
    EXPECT_EQ(find<SamplePanel>("pnlPrefEvenRowColor")->color(), 0xFF0000);
    // Unticking grid lines and row selection applies to both report lists, not only to the page's
    // preview.
    for (const char *name : {"lvwBreeding", "lvwMedical"}) {
        EXPECT_FALSE(find<ReportList>(name)->fullRowSelect()) << name;
        EXPECT_FALSE(find<ReportList>(name)->gridLines()) << name;
    }
    // With row colours ticked, the colour buttons and their reset come back enabled after the
    // restart.
    for (const char *name : {"cmdPrefOddRowColor", "cmdPrefEvenRowColor", "cmdPrefRowColorsReset"})
        EXPECT_TRUE(find<TBitBtnNew>(name)->isEnabled()) << name;
    EXPECT_EQ(window->defaultDialogFolder(), path("records"));
}

} // namespace
} // namespace velmaro::testing
