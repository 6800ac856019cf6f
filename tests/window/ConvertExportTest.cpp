// File, Export As HTML and File, Convert Dog Record from the window: the page written from the
// controls with its proposed name and style, the error on a target that cannot be written, and the
// converter dialog shown from the menu, made once, opening its result without a question.
#include "MainWindowFixture.h"

#include "convert/gui/TfrmConvert.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTimer>

namespace velmaro::testing {
namespace {

const QString kTestData = VELMARO_TEST_DATA;

class ExportTest : public MainWindowFixture {};

TEST_F(ExportTest, TheDialogProposesThePageNameFromTheRecordsName)
{
    QDir(folder()).mkdir("records");
    start();
    // A new record, then a changed one saved and loaded under a path.
    window->mnuFileSaveAsHTMLClick();
    type("cboName", "Rex");
    window->SaveRecordFile(path("records/Rex.dg4"));
    type("cboBreed", "Beagle");
    window->mnuFileSaveAsHTMLClick();

    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    const FileDialogRequest &first = dialogs.fileRequests[0];
    EXPECT_EQ(first.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(first.title, "Exporting Dog Record - Velmaro");
    EXPECT_EQ(first.filter, "HTML Files (*.html)|*.html");
    EXPECT_EQ(first.defaultExtension, ".html");
    EXPECT_TRUE(first.confirmOverwrite);
    EXPECT_EQ(first.initialFolder, folder());
    EXPECT_EQ(first.proposedName, "New Dog Record 1.html");
    EXPECT_EQ(dialogs.fileRequests[1].proposedName, path("records/Rex.html"));
    // Cancelled: nothing written, the record keeps its mark.
    EXPECT_TRUE(QDir(path("records")).entryList({"*.html"}).isEmpty());
    EXPECT_TRUE(window->hasUnsavedChanges());
}

TEST_F(ExportTest, WritesTheRecordAsTheControlsHoldItWithTheChosenStyle)
{
    QDir(folder()).mkdir("records");
    writeFile("records/blue.xml", "<S><FileFormatVersion>1</FileFormatVersion><STYLE><BODY>COLOR:#0000FF;</BODY>"
                                  "</STYLE></S>");
    start();
    dialogs.folderAnswers = {path("records")};
    window->cmdPrefInitialOpenSaveDialogPathClick();
    dialogs.fileAnswers = {path("records/blue.xml")};
    window->cmdPrefStyleSelectionFilePathClick();

    type("cboName", "Rex & Son <II>");
    combo("cboSex")->setCurrentText("F");
    window->cboSexChange();
    setBox("cboBred", "2023");
    setBox("txtOwnedByOrLitterNumber", "L-7");
    window->cmdAddBreedingRecordClick();
    type("txtExtraNotes", "private");

    dialogs.fileAnswers = {path("records/page.html")};
    window->mnuFileSaveAsHTMLClick();
    EXPECT_EQ(dialogs.fileRequests.back().initialFolder, path("records"));
    const QByteArray page = readFile("records/page.html");
    ASSERT_FALSE(page.isEmpty());
    // Values are written as text of the page, never as its markup.
    EXPECT_TRUE(page.contains("<TITLE>Record for: Rex &amp; Son &lt;II&gt;</TITLE>\r\n"));
    EXPECT_TRUE(page.contains("    BODY {COLOR:#0000FF;}\r\n"));
    EXPECT_TRUE(page.contains("<DIV CLASS=\"SUB_SECTION\">DATE SPAYED</DIV>"));
    EXPECT_TRUE(page.contains("<TH WIDTH=\"20%\"><DIV CLASS=\"SUB_SECTION\">Litter Number</DIV></TH>"));
    EXPECT_TRUE(page.contains("<TD WIDTH=\"20%\">L-7</TD>"));
    // The window's clock, in the user's month names.
    EXPECT_TRUE(page.contains("<!-- Record Creation Date: March 05, 2024 | 10:15 AM -->\r\n"));
    EXPECT_FALSE(page.contains("private"));
    EXPECT_TRUE(dialogs.messages.empty());
    // The export is no save: the record keeps its mark.
    EXPECT_TRUE(window->hasUnsavedChanges());
}

TEST_F(ExportTest, ATargetThatCannotBeWrittenIsReported)
{
    start();
    QDir(folder()).mkdir("taken.html"); // a folder where the page should go
    dialogs.fileAnswers = {path("taken.html")};
    window->mnuFileSaveAsHTMLClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Error while exporting the dog record.\n\nIf the export file already exists, check to make sure the "
              "read\nonly attribute of the file is not set to read only, then try again.\n\na folder stands at the path");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot export dog record!");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.messages[0].buttons, kButtonOk);
}

class ConvertTest : public MainWindowFixture {
protected:
    // Runs the Convert command; inside the modal dialog, chooses source and destination and
    // presses Convert with the box set as asked, then whatever remains to do.
    void convertFromMenu(bool openAfterwards, const QString &destination)
    {
        dialogs.fileAnswers = {kTestData + "/convert/breeding_only.dg2", destination};
        QTimer::singleShot(0, [this, openAfterwards] {
            TfrmConvert *dialog = window->convertDialog();
            ASSERT_TRUE(dialog->isVisible());
            ASSERT_TRUE(dialog->isModal());
            dialog->findChild<QCheckBox *>("chkOpenAfterConverting")->setChecked(openAfterwards);
            dialog->cmdSourceClick();
            dialog->cmdDestinationClick();
            dialog->cmdConvertClick();
            m_stayedOpen = dialog->isVisible();
            if (dialog->isVisible())
                dialog->cmdCancelClick();
        });
        window->mnuFileConvertV3DogRecordClick();
    }

    bool m_stayedOpen = false;
};

TEST_F(ConvertTest, TheDialogIsMadeOnceAndKeptByTheWindow)
{
    start();
    TfrmConvert *dialog = window->convertDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), window.get());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(window->findChildren<TfrmConvert *>().size(), 1);
    convertFromMenu(false, path("one.dg4"));
    convertFromMenu(false, path("two.dg4"));
    EXPECT_EQ(window->convertDialog(), dialog);
    EXPECT_EQ(window->findChildren<TfrmConvert *>().size(), 1);
}

TEST_F(ConvertTest, ConvertingWithoutOpeningKeepsTheRecordShown)
{
    start();
    type("cboName", "Rex");
    convertFromMenu(false, path("Converted.dg4"));
    EXPECT_TRUE(m_stayedOpen);
    EXPECT_TRUE(QFile::exists(path("Converted.dg4")));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The conversion was successful.");
    EXPECT_EQ(combo("cboName")->currentText(), "Rex");
    EXPECT_TRUE(window->hasUnsavedChanges());
}

TEST_F(ConvertTest, ConvertingAndOpeningReplacesAChangedRecordWithoutAsking)
{
    start();
    type("cboName", "Rex");
    ASSERT_TRUE(window->hasUnsavedChanges());
    convertFromMenu(true, path("Converted.dg4"));
    EXPECT_FALSE(m_stayedOpen);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The conversion was successful and the dog record will now open.");
    EXPECT_EQ(dialogs.messages[0].caption, "Info: Loading Dog Record!");
    EXPECT_EQ(window->DocumentName(), path("Converted.dg4"));
    EXPECT_FALSE(window->hasUnsavedChanges());
    EXPECT_EQ(panel(0), "Record Filename - [Converted.dg4]");
    EXPECT_GT(rowCount(list("lvwBreeding")), 0);
    EXPECT_NE(combo("cboName")->currentText(), "Rex");
}

} // namespace
} // namespace velmaro::testing
