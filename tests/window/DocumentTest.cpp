// The record in the controls: edits and the unsaved-changes mark, the sex rules, the notes count
// and limit, loading with its messages, and saving with its failures.
#include "MainWindowFixture.h"

#include "record/RecordFile.h"
#include "window/NotesEdit.h"

#include <QDir>
#include <QLineEdit>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

// Adds to the window fixture a record with every field filled and a way to start the window on a
// file written from any record.
class DocumentTest : public MainWindowFixture {
protected:
    // A record with every field and both kinds of rows, saved as Rex.dg4.
    DogRecord fullRecord() const
    {
        // Built fresh on each call, so a test can change its copy without touching other tests.
        DogRecord r;
        r.Name = "Rex";
        // The ampersand and angle brackets must survive a save and load, since the file is written
        // as markup.
        r.Breed = "Beagle & Co <1>";
        r.Color = "Tan";
        // A female record, so loading it must switch the breeding list's fourth header to Litter
        // Number.
        r.Gender = "F";
        r.DateBorn = "01/02/2019";
        r.Registration = "R-1";
        r.DateOfNorS = "2020";
        r.DamName = "Lady";
        r.SireName = "Max";
        r.DamRegistration = "D-1";
        r.SireRegistration = "S-1";
        r.ObtainedFrom = "Kennel";
        r.FinalDisposition = "Sold";
        r.Date = "2022";
        r.ToWhom = "Ann";
        // The second, all-empty breeding row is kept as a row: the load test counts Breeding: 2.
        r.Breeding = {{"2020", "Max", "2021", "L-1", "4"}, {"", "", "", "", ""}};
        r.Medical = {{"a", "b", "c", "d", "e"}};
        // 8 characters, a CR LF counted as 2, then 8 more: 18, the count the status bar must show
        // after loading.
        r.Notes = "line one\r\nline two";
        // Font size 12 is the exact text the font size test later searches for in the saved bytes.
        r.Style = NotesStyle{"DejaVu Serif", 255, 12, kFontBold | kFontUnderline, 16777215};
        return r;
    }

    void startWithRecord(const DogRecord &record, const QString &name = "Rex.dg4")
    {
        // The record goes through the record writer first, so the window reads a file made by the
        // same code it saves with.
        ASSERT_TRUE(saveRecordFile(path(name).toStdString(), record).ok());
        // The path is handed to start, so the window loads it while opening rather than through a
        // later call.
        start({path(name)});
    }
};

TEST_F(DocumentTest, TypingMarksTheRecordOnce)
{
    // The first keystroke adds the star to the status bar and to DocumentName. The second typing
    // must not add another star.
    startWithRecord(DogRecord{});
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4]");
    type("cboBreed", "B");
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4*]");
    type("cboBreed", "eagle");
    EXPECT_EQ(window->DocumentName(), path("Rex.dg4") + "*");
}

TEST_F(DocumentTest, EveryEditableBoxOfTheMainPageMarksTheRecord)
{
    const char *kBoxes[] = {"cboName",        "cboBreed",           "cboColor",           "cboBorn",
                            "cboRegistration", "cboDateNeuteredOrSpayed", "cboDamName", "cboDamRegistration",
                            "cboSireName",    "cboSireRegistration", "cboObtainedFrom",   "cboFinalDisposition",
                            "cboDispositionDate", "cboToWhom",      "txtExtraNotes"};
    start();
    for (const char *name : kBoxes) {
        // Each box starts from a cleared mark, so one box's edit cannot make the next box pass.
        window->ResetToNewRecord(false);
        ASSERT_FALSE(window->hasUnsavedChanges());
        type(name, "x");
        // Streaming the box name into the failure tells which of the fifteen boxes did not mark
        // the record.
        EXPECT_TRUE(window->hasUnsavedChanges()) << name;
    }
}

TEST_F(DocumentTest, ChoosingFromThePickListMarksTheRecord)
{
    QDir(folder()).mkdir("data");
    // The pick list must be written before start, because its items are only read while the window
    // opens.
    writeFile("data/breeds.xml", pickListFile("VLMR_BreedsComboDataFile", "Breed", {"Beagle", "Boxer"}));
    start();
    QComboBox *breed = combo("cboBreed");
    // The first item too: nothing is current until the user picks.
    breed->setCurrentIndex(0);
    // setCurrentIndex alone is the program's own change. Emitting activated reproduces the signal
    // a user's pick sends, and that is what must set the mark.
    emit breed->activated(0);
    EXPECT_EQ(breed->currentText(), "Beagle");
    EXPECT_TRUE(window->hasUnsavedChanges());
}

TEST_F(DocumentTest, SexChangeSwapsLabelsAndListsKeepsTypedTextAndMarks)
{
    QDir(folder()).mkdir("data");
    writeFile("data/malenames.xml", pickListFile("VLMR_MaleNamesComboDataFile", "Male", {"Max"}));
    writeFile("data/femalenames.xml", pickListFile("VLMR_FemaleNamesComboDataFile", "Female", {"Lady", "Bella"}));
    writeFile("data/withwhomm.xml", pickListFile("VLMR_WithWhomMComboDataFile", "WithWhomMale", {"Rocky"}));
    start();
    type("cboName", "Typed name");
    setBox("cboWithWhom", "Typed partner");
    // Saving clears the mark, so only the sex change can set it again below.
    window->SaveRecordFile(path("Rex.dg4"));
    ASSERT_FALSE(window->hasUnsavedChanges());
    QComboBox *sex = combo("cboSex");
    // Index 1 is the female side, as the Litter Number and Date Spayed labels that follow show.
    sex->setCurrentIndex(1);
    emit sex->activated(1);

    EXPECT_TRUE(window->hasUnsavedChanges());
    EXPECT_EQ(headerText(list("lvwBreeding"), 3), "Litter Number");
    EXPECT_EQ(find<QLabel>("lblOwnedByOrLitterNumber")->text(), "Litter Number:");
    EXPECT_EQ(find<QLabel>("lblDateNeuteredOrSpayed")->text(), "Date Spayed:");
    // The name list is replaced by the female names, and the partner list by the male partners'
    // file, yet both typed texts stay in their boxes.
    EXPECT_EQ(comboItems("cboName"), QStringList({"Lady", "Bella"}));
    EXPECT_EQ(comboItems("cboWithWhom"), QStringList({"Rocky"}));
    EXPECT_EQ(combo("cboName")->currentText(), "Typed name");
    EXPECT_EQ(combo("cboWithWhom")->currentText(), "Typed partner");

    // Back to index 0, the male labels and the one-item male name list return, and the typed name
    // still survives.
    sex->setCurrentIndex(0);
    emit sex->activated(0);
    EXPECT_EQ(headerText(list("lvwBreeding"), 3), "Owned By");
    EXPECT_EQ(find<QLabel>("lblOwnedByOrLitterNumber")->text(), "Owned By:");
    EXPECT_EQ(find<QLabel>("lblDateNeuteredOrSpayed")->text(), "Date Neutered:");
    EXPECT_EQ(comboItems("cboName"), QStringList({"Max"}));
    EXPECT_EQ(combo("cboName")->currentText(), "Typed name");
}

TEST_F(DocumentTest, SexChangeLeavesTheOwnedByValuesOfRows)
{
    DogRecord r;
    r.Breeding = {{"a", "b", "c", "Owner 1", "e"}, {"f", "g", "h", "Owner 2", "j"}};
    startWithRecord(r);
    QComboBox *sex = combo("cboSex");
    // Three flips leave the header renamed each time. The rows' fourth column must stay Owner 1
    // and Owner 2 throughout.
    for (int index : {1, 0, 1}) {
        sex->setCurrentIndex(index);
        emit sex->activated(index);
    }
    EXPECT_EQ(window->recordFromControls().Breeding, r.Breeding);
}

TEST_F(DocumentTest, NotesCountLineBreaksAsTwoCharacters)
{
    start();
    // The notes box counts each line break as two characters, as it is stored as CR LF.
    auto *notes = find<NotesEdit>("txtExtraNotes");
    notes->setFocus();
    type("txtExtraNotes", "0123456789");
    QTest::keyClick(notes, Qt::Key_Return);
    type("txtExtraNotes", "0123456789");
    QTest::keyClick(notes, Qt::Key_Return);
    type("txtExtraNotes", "0123456789");
    // Three lines of 10 characters plus two breaks of 2 each give 30 + 4 = 34.
    EXPECT_EQ(panel(2), "Extra Notes Characters: 34 of 2000");
    EXPECT_EQ(window->recordFromControls().Notes, "0123456789\r\n0123456789\r\n0123456789");
}

TEST_F(DocumentTest, NotesRefuseTypingAndPastingBeyondTwoThousandCharacters)
{
    start();
    auto *notes = find<NotesEdit>("txtExtraNotes");
    // The text is set directly and the cursor moved to its end, so the key presses append after
    // it.
    notes->setNotesText(QString(1998, 'a'));
    notes->moveCursor(QTextCursor::End);
    // 1998 + 2 = 2000 exactly. Both the B and the second Return would pass the limit, so the
    // length stays 2000.
    QTest::keyClick(notes, Qt::Key_Return); // two characters: fits exactly
    EXPECT_EQ(notes->notesLength(), 2000);
    QTest::keyClick(notes, Qt::Key_B);
    QTest::keyClick(notes, Qt::Key_Return);
    EXPECT_EQ(notes->notesLength(), 2000);

    notes->setNotesText(QString(1997, 'a'));
    notes->moveCursor(QTextCursor::End);
    // 1997 + "xy" = 1999. The CR LF would reach 2001, so the paste stops before it, and the z
    // after the break is dropped too.
    QApplication::clipboard()->setText("xy\r\nz");
    notes->paste(); // "xy" fits, the line break would pass the limit
    EXPECT_EQ(notes->notesLength(), 1999);
    EXPECT_TRUE(notes->notesText().endsWith("axy"));
}

TEST_F(DocumentTest, SavedRecordLoadsBackIntoTheSameControls)
{
    const DogRecord r = fullRecord();
    startWithRecord(r);
    // The comparison covers every field, the empty breeding row and the notes style.
    EXPECT_EQ(window->recordFromControls(), r);
    EXPECT_EQ(panel(1), "Breeding: 2 / Medical: 1 / Total: 3");
    EXPECT_EQ(panel(2), "Extra Notes Characters: 18 of 2000");
    EXPECT_EQ(combo("cboSex")->currentText(), "F");
    EXPECT_EQ(headerText(list("lvwBreeding"), 3), "Litter Number");
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_TRUE(dialogs.messages.empty());

    // And saved from the controls again, it gives the same bytes.
    ASSERT_TRUE(window->SaveRecordFile(path("Again.dg4")));
    // Identical bytes show that loading then saving loses or reorders nothing, including the
    // escaped breed text.
    EXPECT_EQ(readFile("Again.dg4"), readFile("Rex.dg4"));
}

TEST_F(DocumentTest, LoadListsTheValuesThatCouldNotBeRead)
{
    // The file has no Parents section and a font colour of abc. Its gender is a lowercase f.
    writeFile("NoParents.dg4",
              recordFile("<General><Name>Rex</Name><Breed/><Color/><Gender>f</Gender><DateBorn/><Registration/>"
                         "<DateOfNorS/></General>",
                         "<Additional><ObtainedFrom/><FinalDisposition/><Date/><ToWhom/></Additional>"
                         "<Notes/><NotesStyle><FontName/><FontColor>abc</FontColor><FontSize>8</FontSize>"
                         "<FontStyle>0</FontStyle><BackColor>-16777211</BackColor></NotesStyle>"));
    start();
    window->LoadRecordFile(path("NoParents.dg4"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Each unreadable value is listed as Section:Field on its own CR LF line, between a fixed head
    // and tail.
    EXPECT_EQ(dialogs.messages[0].text.toStdString(),
              "The following error(s) has occurred most likely because\r\n"
              "the dog record file could have invalid data in that part\r\n"
              "or is partially missing some of the data structure:\r\n\r\n"
              "Parents:DamName\r\nParents:SireName\r\nParents:DamRegistration\r\nParents:SireRegistration\r\n"
              "ExtraNotes:FontColor\r\n"
              "\r\nThe above data could not be loaded, while all other data has been.");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Load Dog Record Error(s)...");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(combo("cboName")->currentText(), "Rex");
    // The lowercase f from the file is shown as F.
    EXPECT_EQ(combo("cboSex")->currentText(), "F");
    EXPECT_EQ(window->DocumentName(), path("NoParents.dg4"));
    // The unreadable colour falls back to kClWindowText while every other value still loads.
    EXPECT_EQ(window->recordFromControls().Style.FontColor, kClWindowText);
}

TEST_F(DocumentTest, AnIncompatibleVersionIsReportedAndLeavesTheEmptyRecord)
{
    // Only the version element is present, and the refusal comes before any section is read.
    writeFile("Two.dg4", "<VelmaroFile><FileFormatVersion>2</FileFormatVersion></VelmaroFile>");
    start();
    // The typed name shows that a failed load replaces the controls with the empty record, without
    // asking about the changes.
    type("cboName", "Shown before");
    window->LoadRecordFile(path("Two.dg4"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Incompatible dog record format version!");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot load dog record file.");
    // The new record's number stays 1, not 2, after this reset.
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
    EXPECT_EQ(window->recordFromControls(), DogRecord{});
}

TEST_F(DocumentTest, AFileThatIsThereButHoldsNoRecordIsNamedInAMessage)
{
    const struct {
        const char *name;
        // The four cases are an empty file, plain text, an unclosed element and a file with only a
        // prolog and a comment.
        QByteArray bytes;
    } kCases[] = {{"Empty.dg4", ""}, {"Text.dg4", "just some text"}, {"Broken.dg4", "<VelmaroFile><General>"},
                  {"NoElement.dg4", "<?xml version=\"1.0\" ?>\r\n<!-- only a comment -->\r\n"}};
    start();
    for (const auto &c : kCases) {
        writeFile(c.name, c.bytes);
        // Cleared each round, so the one expected message belongs to this case alone.
        dialogs.messages.clear();
        type("cboName", "Shown before");
        window->LoadRecordFile(path(c.name));
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.name;
        // The message names the file by its bare name as given, not by its full path.
        EXPECT_EQ(dialogs.messages[0].text,
                  QString("The dog record \"%1\" could not be read: the file is empty, cannot be opened or is not a "
                          "dog record file.")
                      .arg(c.name));
        EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot load dog record file.");
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(window->recordFromControls(), DogRecord{}) << c.name;
        EXPECT_EQ(window->DocumentName(), "New Dog Record 1") << c.name;
    }
}

TEST_F(DocumentTest, NoFileAtAPathGivenByTheProgramLeavesTheEmptyRecordSilently)
{
    start();
    type("cboName", "Shown before");
    // No file exists at this path. Unlike the unreadable files above, no message appears, yet the
    // controls still reset to the empty record.
    window->LoadRecordFile(path("Gone.dg4"));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(window->recordFromControls(), DogRecord{});
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
}

TEST_F(DocumentTest, ASaveThatFailsIsReportedAndKeepsTheMark)
{
    start();
    type("cboName", "Rex");
    ASSERT_TRUE(window->hasUnsavedChanges());
    dialogs.fileAnswers = {path("missing folder/Rex.dg4")};
    // An unnamed new record makes Ctrl+S ask for a name first. The queued answer points into a
    // folder that does not exist.
    pressShortcut(window.get(), QKeySequence("Ctrl+S"));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The system's reason is appended after a blank line.
    EXPECT_EQ(dialogs.messages[0].text,
              "The dog record could not be saved correctly, please try again.\n\nNo such file or directory");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot save dog record file.");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.messages[0].buttons, kButtonOk);
    // The failed save keeps both the old name and its star.
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1*");
    EXPECT_EQ(panel(0), "Record Filename - [New Dog Record 1*]");
}

TEST_F(DocumentTest, NotesWithForeignLineBreaksShowSaveAndLoadAsOneTextOfAtMost2000)
{
    // Notes as a hand-made file may hold them: line breaks as a lone LF, or a CR LF at the cut.
    QByteArray lines;
    for (int i = 0; i < 200; ++i)
        lines += "abcdefghij&#x0A;";
    const struct {
        const char *what;
        QByteArray stored;
        int shown;
    } kCases[] = {
        {"lone LF", lines, 2000},
        {"CR LF at the cut", QByteArray(1999, 'a') + "&#x0D;&#x0A;b", 1999},
    };
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.what);
        DogRecord rex;
        rex.Notes = "NOTES";
        ASSERT_TRUE(saveRecordFile(path("Rex.dg4").toStdString(), rex).ok());
        // The word NOTES in the written bytes is swapped for the raw notes, so the file carries
        // line breaks exactly as the case stores them.
        writeFile("Rex.dg4", readFile("Rex.dg4").replace("NOTES", c.stored));
        dialogs.messages.clear();
        // Both lists are cleared because the same fixture runs every case.
        dialogs.fileRequests.clear();
        start({path("Rex.dg4")});
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_EQ(panel(2), QString("Extra Notes Characters: %1 of 2000").arg(c.shown));
        const std::string shown = window->recordFromControls().Notes;

        // Saved as shown, and the next load reads the same text.
        type("cboName", "x");
        dialogs.fileAnswers = {path("Rex.dg4")};
        pressShortcut(window.get(), QKeySequence("Ctrl+S"));
        ASSERT_FALSE(window->hasUnsavedChanges());
        // The file is read by the record reader directly, not by the window, so the check does not
        // depend on the controls.
        const RecordLoad again = readRecordFile(path("Rex.dg4").toStdString());
        EXPECT_EQ(again.record.Notes, shown);
        EXPECT_EQ(int(again.record.Notes.size()), c.shown);
        // The window is dropped so the next case's start builds a fresh one.
        window.reset();
    }
}

TEST_F(DocumentTest, LongValuesShowTheirBeginningAfterALoad)
{
    DogRecord rex = fullRecord();
    // 10 + 200 + 4 = 214 characters, far wider than any box.
    const std::string longValue = "Beginning " + std::string(200, 'x') + " end";
    rex.Name = rex.Breed = rex.DamName = rex.ToWhom = longValue;
    startWithRecord(rex);
    // The short cboRegistration value must also rest at position 0.
    for (const char *name : {"cboName", "cboBreed", "cboDamName", "cboToWhom", "cboRegistration"})
        EXPECT_EQ(combo(name)->lineEdit()->cursorPosition(), 0) << name;
    EXPECT_EQ(combo("cboName")->currentText().toStdString(), longValue);
}

TEST_F(DocumentTest, ANotesFontSizeOfZeroOrLessKeepsTheShownSizeInTheRecord)
{
    for (const char *size : {"0", "-5"}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(saveRecordFile(path("Rex.dg4").toStdString(), fullRecord()).ok());
        // The replacement relies on fullRecord writing exactly <FontSize>12</FontSize>.
        writeFile("Rex.dg4", readFile("Rex.dg4").replace("<FontSize>12</FontSize>", QByteArray("<FontSize>") + size + "</FontSize>"));
        start({path("Rex.dg4")});
        EXPECT_TRUE(dialogs.messages.empty());
        // The box keeps the size it had (the window's 8 points), and the record says so.
        EXPECT_EQ(find<NotesEdit>("txtExtraNotes")->font().pointSize(), 8);
        EXPECT_EQ(window->recordFromControls().Style.FontSize, 8);
        dialogs.fileAnswers = {path("Rex.dg4")};
        pressShortcut(window.get(), QKeySequence("Ctrl+S"));
        // The next save writes the size that was shown, so the zero or negative value does not
        // come back.
        EXPECT_TRUE(readFile("Rex.dg4").contains("<FontSize>8</FontSize>"));
        window.reset();
    }
}

TEST_F(DocumentTest, ASaveKeepsTheEarlierFileAsBackupAndClearsTheMark)
{
    start();
    type("cboName", "First");
    ASSERT_TRUE(window->SaveRecordFile(path("Rex.dg4")));
    const QByteArray first = readFile("Rex.dg4");
    type("cboName", " and second");
    ASSERT_TRUE(window->SaveRecordFile(path("Rex.dg4")));
    // The second save leaves the first file's bytes in the .bak copy, and no .tmp file remains.
    EXPECT_EQ(readFile("Rex.dg4.bak"), first);
    EXPECT_FALSE(QFile::exists(path("Rex.dg4.tmp")));
    EXPECT_EQ(window->DocumentName(), path("Rex.dg4"));
    EXPECT_EQ(panel(0), "Record Filename - [Rex.dg4]");
}

TEST_F(DocumentTest, NewRecordEmptiesEverythingAndShowsTheMainPage)
{
    startWithRecord(fullRecord());
    // The third tab is shown, and the row entry boxes are filled, so the reset must undo both.
    find<QTabWidget>("tcMain")->setCurrentIndex(2);
    setBox("cboBred", "typed");
    setBox("txtOther", "typed");
    window->ResetToNewRecord(true);
    EXPECT_EQ(window->recordFromControls(), DogRecord{});
    // The empty record's notes font is Tahoma.
    EXPECT_EQ(window->recordFromControls().Style.FontName, "Tahoma");
    EXPECT_EQ(find<QTabWidget>("tcMain")->currentIndex(), 0);
    EXPECT_EQ(window->DocumentName(), "New Dog Record 1");
    EXPECT_EQ(find<QLineEdit>("cboBred")->text(), "");
    EXPECT_EQ(find<QLineEdit>("txtOther")->text(), "");
    // The header returns to Owned By from the loaded female record's Litter Number.
    EXPECT_EQ(headerText(list("lvwBreeding"), 3), "Owned By");
    EXPECT_EQ(panel(1), "Breeding: 0 / Medical: 0 / Total: 0");
    EXPECT_EQ(panel(2), "Extra Notes Characters: 0 of 2000");
}

TEST_F(DocumentTest, ADoubleClickOnTheStatusBarRewritesTheDate)
{
    start();
    // The fixture's clock is set after start, so the date written comes from the double-click, not
    // from opening.
    clock = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 0));
    QTest::mouseDClick(window->findChild<QLabel *>("sbMainPanel1"), Qt::LeftButton);
    // The clock's date shows as month/day/year with a four-digit year.
    EXPECT_EQ(panel(3), "12/31/2025");
}

TEST_F(DocumentTest, ANotesStyleChangeAloneDoesNotMarkTheRecord)
{
    startWithRecord(DogRecord{});
    // A style change alone leaves the mark clear, yet recordFromControls already reports the new
    // style.
    find<NotesEdit>("txtExtraNotes")->setNotesStyle(NotesStyle{"DejaVu Sans", 255, 14, kFontItalic, 0});
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(window->recordFromControls().Style, (NotesStyle{"DejaVu Sans", 255, 14, kFontItalic, 0}));
}

} // namespace
} // namespace velmaro::testing
