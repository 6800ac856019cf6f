// File, Export As HTML: the save dialog's settings, the proposed name, cancelling, writing and the
// message for a page that cannot be written.
#include "export/gui/ExportCommand.h"

#include "window/ScriptedDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmaro;

namespace {

// Fixed "now" for every test: 14:05 on 2024-12-11. The English (US) locale renders it as "December
// 11, 2024 | 02:05 PM".
const QDateTime kNow(QDate(2024, 12, 11), QTime(14, 5));

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unopenable file yields empty bytes, so the later checks fail plainly instead of reading
    // garbage.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ExportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QTemporaryDir can fail to create its folder, and every test writes into it, so the
        // fixture stops early if it did.
        ASSERT_TRUE(m_folder.isValid());
        m_record.Name = "Rex";
        m_record.Gender = "F";
        // One breeding row whose fourth cell, "L-7", must appear in the page under the "Litter
        // Number" heading.
        m_record.Breeding.push_back(BreedingRow{"2024-01-02", "Max", "", "L-7", ""});
    }

    ExportCommandInput input(const QString &documentName = "New Dog Record 1") const
    {
        // The two empty strings leave the default folder and the style file unset. Tests that need
        // them assign defaultPath or styleFilePath by name.
        return ExportCommandInput{m_record, "Litter Number", documentName, "", "", programFolder(), kNow};
    }
    // The program folder is never created. It serves only as the start folder when the default
    // path cannot be used.
    QString programFolder() const { return m_folder.filePath("program"); }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    QTemporaryDir m_folder;
    DogRecord m_record;
    ScriptedDialogs m_dialogs;
};

} // namespace

TEST_F(ExportCommandTest, TheSaveDialogIsSetForHtmlPages)
{
    // No file answer is queued, so the scripted save dialog answers as if cancelled, yet its
    // request is still recorded for inspection.
    EXPECT_EQ(exportRecordAsHtml(m_dialogs, input()), ExportOutcome::Cancelled);

    ASSERT_EQ(m_dialogs.fileRequests.size(), 1u);
    const FileDialogRequest &request = m_dialogs.fileRequests[0];
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(request.title, "Exporting Dog Record - Velmaro");
    // The filter uses the "description|pattern" form.
    EXPECT_EQ(request.filter, "HTML Files (*.html)|*.html");
    EXPECT_EQ(request.defaultExtension, ".html");
    EXPECT_TRUE(request.confirmOverwrite);
    EXPECT_TRUE(m_dialogs.messages.empty());
}

TEST_F(ExportCommandTest, ProposesTheDocumentNameWithAnHtmlExtension)
{
    // The expected proposals show four rules. A trailing "*" is dropped. Only the last extension
    // of the file name is replaced, so "Rex.old.dg4" gives "Rex.old.html". A dot in a folder name
    // is ignored. A name without an extension gains ".html".
    const std::pair<QString, QString> cases[] = {
        {"/home/ann/Dogs/Rex.dg4*", "/home/ann/Dogs/Rex.html"},
        {"/home/ann/Dogs/Rex.dg4", "/home/ann/Dogs/Rex.html"},
        {"Rex.dg4*", "Rex.html"},
        {"New Dog Record 2", "New Dog Record 2.html"},
        {"New Dog Record 2*", "New Dog Record 2.html"},
        {"/home/ann/v1.5/Rex", "/home/ann/v1.5/Rex.html"},
        {"/home/ann/Rex.old.dg4", "/home/ann/Rex.old.html"},
    };
    for (const auto &[documentName, proposed] : cases) {
        // Fresh dialogs for each case, so fileRequests holds only this case's single request.
        ScriptedDialogs dialogs;
        exportRecordAsHtml(dialogs, input(documentName));
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        EXPECT_EQ(dialogs.fileRequests[0].proposedName, proposed) << documentName.toStdString();
    }
}

TEST_F(ExportCommandTest, StartsInTheDefaultFolderOnlyWhenItExists)
{
    const QString existing = path("records");
    ASSERT_TRUE(QDir().mkpath(existing));
    // The default path is used only when it exists as a folder. An empty path or a missing one
    // falls back to the program folder.
    const std::pair<QString, QString> cases[] = {
        {existing, existing},
        {"", programFolder()},
        {path("gone"), programFolder()},
    };
    for (const auto &[defaultPath, start] : cases) {
        ScriptedDialogs dialogs;
        ExportCommandInput command = input();
        command.defaultPath = defaultPath;
        exportRecordAsHtml(dialogs, command);
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        EXPECT_EQ(dialogs.fileRequests[0].initialFolder, start) << defaultPath.toStdString();
    }
}

TEST_F(ExportCommandTest, WritesThePageAtTheChosenPathWithoutAMessage)
{
    const QString style = path("style.xml");
    QFile styleFile(style);
    ASSERT_TRUE(styleFile.open(QIODevice::WriteOnly));
    // A minimal style file. Its BODY rule is expected in the page as "BODY {COLOR:#123456;}".
    styleFile.write("<S><FileFormatVersion>1</FileFormatVersion><STYLE><BODY>COLOR:#123456;</BODY></STYLE></S>");
    styleFile.close();

    const QString target = path("Rex.html");
    // The queued path is the answer the scripted save dialog gives.
    m_dialogs.fileAnswers.push_back(target);
    ExportCommandInput command = input();
    command.styleFilePath = style;
    // The locale is passed explicitly so the month name and the PM designator are English on any
    // machine.
    EXPECT_EQ(exportRecordAsHtml(m_dialogs, command, QLocale(QLocale::English, QLocale::UnitedStates)),
              ExportOutcome::Exported);

    EXPECT_TRUE(m_dialogs.messages.empty());
    const QByteArray page = readAll(target);
    EXPECT_TRUE(page.startsWith("<!DOCTYPE HTML PUBLIC"));
    EXPECT_TRUE(page.contains("<!-- Record Creation Date: December 11, 2024 | 02:05 PM -->\r\n"));
    EXPECT_TRUE(page.contains("<TITLE>Record for: Rex</TITLE>\r\n"));
    EXPECT_TRUE(page.contains("    BODY {COLOR:#123456;}\r\n"));
    EXPECT_TRUE(page.contains("<DIV CLASS=\"SUB_SECTION\">Litter Number</DIV>"));
    EXPECT_TRUE(page.contains("<TD WIDTH=\"20%\">L-7</TD>"));
}

TEST_F(ExportCommandTest, ThePageThatCannotBeWrittenIsReportedWithTheReason)
{
    // Failures that do not depend on who runs the test, each with the reason the message ends with.
    ASSERT_TRUE(QDir().mkpath(path("taken.html")));
    const struct {
        QString target;
        QString reason;
    } cases[] = {
        {path("taken.html"), "a folder stands at the path"},
        {path("missing/Rex.html"), "No such file or directory"},
    };
    // The second case's reason is the system's text for a missing parent folder.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        // Messages are cleared on each round so exactly one message per failing export is counted.
        // Each call consumes one queued file answer.
        m_dialogs.messages.clear();
        m_dialogs.fileAnswers.push_back(c.target);

        EXPECT_EQ(exportRecordAsHtml(m_dialogs, input()), ExportOutcome::Failed);

        ASSERT_EQ(m_dialogs.messages.size(), 1u);
        const MessageRequest &message = m_dialogs.messages[0];
        // The message is a fixed explanation, then a blank line, then the reason of the case.
        EXPECT_EQ(message.text, "Error while exporting the dog record.\n\nIf the export file already exists, check to "
                                "make sure the read\nonly attribute of the file is not set to read only, then try "
                                "again.\n\n" + c.reason);
        EXPECT_EQ(message.caption, "Error: Cannot export dog record!");
        EXPECT_EQ(message.icon, MessageIcon::Error);
        EXPECT_EQ(message.buttons, kButtonOk);
    }
}

TEST_F(ExportCommandTest, CancellingWritesNothing)
{
    // A std::nullopt answer is how the scripted dialog reports the user pressing Cancel.
    m_dialogs.fileAnswers.push_back(std::nullopt);
    EXPECT_EQ(exportRecordAsHtml(m_dialogs, input()), ExportOutcome::Cancelled);
    EXPECT_TRUE(m_dialogs.messages.empty());
    // The temporary folder stays entirely empty: no page, no style file and no program folder.
    EXPECT_TRUE(QDir(m_folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(ExportCreationDateTest, UsesTheLocaleMonthNamesAndDesignators)
{
    const std::pair<QDateTime, QString> english[] = {
        {kNow, "December 11, 2024 | 02:05 PM"},
        {QDateTime(QDate(2025, 3, 4), QTime(0, 7)), "March 04, 2025 | 12:07 AM"},
        {QDateTime(QDate(2025, 7, 9), QTime(12, 0)), "July 09, 2025 | 12:00 PM"},
    };
    for (const auto &[when, text] : english)
        EXPECT_EQ(exportCreationDate(when, QLocale(QLocale::English, QLocale::UnitedStates)), text);

    const QLocale german(QLocale::German, QLocale::Germany);
    // Under a German locale the month name and the PM text come from the locale, while the digits,
    // the comma and the " | " separator keep the English layout.
    EXPECT_EQ(exportCreationDate(kNow, german),
              german.standaloneMonthName(12) + " 11, 2024 | 02:05 " + german.pmText());
    EXPECT_TRUE(exportCreationDate(kNow, german).startsWith("Dezember"));
}
