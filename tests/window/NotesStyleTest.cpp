// The extra notes' style: font and background chosen in their dialogs or reset after a question,
// the font dialog remembering its own last font, and no change mark from any of it.
#include "MainWindowFixture.h"

#include "controls/ProgramColours.h"
#include "controls/TBitBtnNew.h"
#include "record/RecordFile.h"
#include "controls/FontNotesDialog.h"
#include "window/NotesEdit.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace velmaro::testing {
namespace {

// Each test works on a window opened on a saved record whose notes are styled away from the
// defaults.
class NotesStyleTest : public MainWindowFixture {
protected:
    NotesEdit *notes() const { return find<NotesEdit>("txtExtraNotes"); }
    // Read afresh on each call, so every check sees the style after the last command.
    NotesStyle style() const { return notes()->notesStyle(); }

    // A saved record whose notes use a 14-point bold red font on yellow.
    void startWithStyledRecord()
    {
        DogRecord record;
        record.Name = "Rex";
        record.Style.FontName = "Courier New";
        record.Style.FontSize = 14;
        record.Style.FontStyle = kFontBold;
        record.Style.FontColor = 0x0000FF;
        record.Style.BackColor = 0x00FFFF;
        ASSERT_TRUE(saveRecordFile(path("Rex.dg4").toStdString(), record).ok());
        start({path("Rex.dg4")});
        // Confirms the style came from the file and that opening set no change mark.
        ASSERT_EQ(style().FontSize, 14);
        ASSERT_FALSE(window->hasUnsavedChanges());
    }
};

// The font dialog's starting font before any choice: Tahoma 8 plain, in the window-text colour
// converted to the plain form FontChoice holds; the font reset below gives the same values.
const FontChoice kInitialFont{"Tahoma", 8, 0, plainFromQColor(resolveProgramColour(kClWindowText))};

TEST_F(NotesStyleTest, TheFontDialogOpensWithItsOwnLastFontNotTheRecords)
{
    startWithStyledRecord();
    // No answer is queued, so only the request is recorded, with its starting font.
    window->cmdChooseNotesFontClick();
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    // Opens with kInitialFont even though the record uses Courier New 14.
    EXPECT_EQ(dialogs.fontRequests[0], kInitialFont);
    EXPECT_EQ(style().FontSize, 14); // cancelled: nothing changes

    const FontChoice chosen{"DejaVu Serif", 16, kFontItalic | kFontUnderline, 0x008000};
    // Scripted answers are consumed by the next requests, in order.
    dialogs.fontAnswers = {chosen};
    window->cmdChooseNotesFontClick();
    EXPECT_EQ(style().FontName, "DejaVu Serif");
    EXPECT_EQ(style().FontSize, 16);
    EXPECT_EQ(style().FontStyle, kFontItalic | kFontUnderline);
    EXPECT_EQ(style().FontColor, 0x008000);
    // Choosing a font leaves the background as it was.
    EXPECT_EQ(style().BackColor, 0x00FFFF);
    EXPECT_FALSE(window->hasUnsavedChanges());

    // Another record, and a reset of the notes font: the dialog still opens with the font confirmed in it.
    window->mnuFileCreateClick();
    // A Yes answer to the reset question raised by the right-click.
    dialogs.messageAnswers = {kButtonYes};
    window->cmdChooseNotesFontRightClick();
    window->cmdChooseNotesFontClick();
    EXPECT_EQ(dialogs.fontRequests.back(), chosen);
}

TEST_F(NotesStyleTest, ResetsAskFirstAndGiveTheWindowsFontAndTheWindowColour)
{
    startWithStyledRecord();
    // Both reset commands as member-function pointers with their questions, so one loop checks
    // them alike.
    const struct {
        void (TfrmMain::*reset)();
        const char *text;
    } kResets[] = {
        {&TfrmMain::cmdChooseNotesFontRightClick,
         "Are you sure you want to reset the extra notes text styles to the default?"},
        {&TfrmMain::cmdChooseNotesBackgroundRightClick,
         "Are you sure you want to reset the extra notes background style to the default?"},
    };
    for (const auto &reset : kResets) {
        const NotesStyle before = style();
        // No declines the reset, so the style must equal its copy from before.
        dialogs.messageAnswers = {kButtonNo};
        (window.get()->*reset.reset)();
        const MessageRequest &asked = dialogs.messages.back();
        EXPECT_EQ(asked.text, reset.text);
        EXPECT_EQ(asked.caption, "Reset to Default Style: Yes or No.");
        EXPECT_EQ(asked.icon, MessageIcon::Question);
        EXPECT_EQ(asked.buttons, kButtonYes | kButtonNo);
        EXPECT_EQ(asked.defaultButton, kButtonNo);
        EXPECT_EQ(style(), before) << reset.text;
    }

    dialogs.messageAnswers = {kButtonYes};
    window->cmdChooseNotesFontRightClick();
    EXPECT_EQ(style().FontName, "Tahoma");
    EXPECT_EQ(style().FontSize, 8);
    EXPECT_EQ(style().FontStyle, 0);
    EXPECT_EQ(style().FontColor, kClWindowText);
    EXPECT_EQ(style().BackColor, 0x00FFFF); // the font reset leaves the background

    dialogs.messageAnswers = {kButtonYes};
    window->cmdChooseNotesBackgroundRightClick();
    // After both resets the style equals a default-constructed NotesStyle.
    EXPECT_EQ(style(), NotesStyle{});
    EXPECT_FALSE(window->hasUnsavedChanges());
}

TEST_F(NotesStyleTest, TheBackgroundComesFromTheColourDialogAndIsSavedWithoutAMark)
{
    startWithStyledRecord();
    // The first answer, nullopt, is a cancelled dialog; the second gives a colour.
    dialogs.colourAnswers = {std::nullopt, ColourDialogResult{0xC0FFEE, {}}};
    window->cmdChooseNotesBackgroundClick();
    EXPECT_EQ(style().BackColor, 0x00FFFF);
    window->cmdChooseNotesBackgroundClick();
    // The second dialog starts from the current background.
    EXPECT_EQ(dialogs.colourRequests[1].initialColour, 0x00FFFF);
    EXPECT_EQ(style().BackColor, 0xC0FFEE);
    EXPECT_FALSE(window->hasUnsavedChanges());
    // The status panel shows the file name with no change mark.
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4]");

    // The new style goes with the record at its next save.
    window->SaveRecordFile(path("Rex.dg4"));
    EXPECT_EQ(readRecordFile(path("Rex.dg4").toStdString()).record.Style.BackColor, 0xC0FFEE);
}

TEST_F(NotesStyleTest, TheButtonsRunTheirCommandsOnEitherMouseButton)
{
    start();
    QTest::mouseClick(find<TBitBtnNew>("cmdChooseNotesFont"), Qt::LeftButton);
    QTest::mouseClick(find<TBitBtnNew>("cmdChooseNotesBackground"), Qt::LeftButton);
    // The right button is sent only as a press, and the reset questions are expected from the
    // presses alone.
    QTest::mousePress(find<TBitBtnNew>("cmdChooseNotesFont"), Qt::RightButton);
    QTest::mousePress(find<TBitBtnNew>("cmdChooseNotesBackground"), Qt::RightButton);
    EXPECT_EQ(dialogs.fontRequests.size(), 1u);
    EXPECT_EQ(dialogs.colourRequests.size(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("text styles"));
    EXPECT_TRUE(dialogs.messages[1].text.contains("background style"));
}

TEST_F(NotesStyleTest, TheRealDialogKeepsSizesBetweenEightAndSixteen)
{
    // Real dialogs without a parent, in place of the scripted ones.
    QtUserDialogs real(nullptr);
    TfrmMain shown(folder(), {}, [this] { return clock; }, real);
    shown.show();
    // Delivers any queued invocations already posted to the window before its command runs.
    QCoreApplication::sendPostedEvents(&shown, QEvent::MetaCall);
    // Inside the dialog: ask for 20 points and confirm.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<FontNotesDialog *>(QApplication::activeModalWidget());
        // This ASSERT leaves only the lambda; a missing dialog still fails the test.
        ASSERT_NE(dialog, nullptr);
        auto *size = dialog->findChild<QSpinBox *>("spnFontSize");
        // setValue clamps to the spin box's range, so the expected result is the top of that
        // range, 16.
        size->setValue(20);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    shown.cmdChooseNotesFontClick();
    EXPECT_EQ(shown.findChild<NotesEdit *>("txtExtraNotes")->notesStyle().FontSize, 16);
    EXPECT_FALSE(shown.hasUnsavedChanges());
}

} // namespace
} // namespace velmaro::testing
