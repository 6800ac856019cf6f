// The converter dialog: its controls, the two choosers, the checks and messages of Convert, opening
// the result, and emptying on close.
#include "convert/gui/TfrmConvert.h"

#include "window/ScriptedDialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace velmaro;

namespace {

// kGoodSource is a v3 record the converter accepts, and kGoodExpected holds the exact bytes it
// must write for it.
const QString kTestData = VELMARO_TEST_DATA;
const QString kGoodSource = kTestData + "/convert/general_notes_only.dg2";
const QString kGoodExpected = kTestData + "/convert/general_notes_only.expected.dg4";

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True only if the file opened and every byte was written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class TfrmConvertTest : public ::testing::Test {
protected:
    // The temporary folder must exist before anything else; the "program" path inside it is not
    // created here. The open callback records each path and whether the dialog was still visible
    // at that moment, which shows whether the result is opened before the dialog hides.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_dialog = std::make_unique<TfrmConvert>(programFolder(), m_dialogs,
                                                 [this](const QString &path) {
                                                     m_opened.push_back(path);
                                                     m_visibleWhileOpening = m_dialog->isVisible();
                                                 });
        m_dialog->show();
    }

    QString programFolder() const { return m_folder.filePath("program"); }
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // Looks a child up by object name; if none is found, the test fails and nullptr comes back to
    // the caller.
    template <typename T>
    T *control(const char *name) const
    {
        T *found = m_dialog->findChild<T *>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit *source() const { return control<QLineEdit>("txtSource"); }
    QLineEdit *destination() const { return control<QLineEdit>("txtDestination"); }
    QCheckBox *openAfter() const { return control<QCheckBox>("chkOpenAfterConverting"); }
    void click(const char *name) { control<QPushButton>(name)->click(); }

    // Queues the answer the scripted dialogs give to the next file request, then clicks the button
    // that makes that request.
    void chooseSource(const QString &chosen)
    {
        m_dialogs.fileAnswers.push_back(chosen);
        click("cmdSource");
    }
    void chooseDestination(const QString &chosen)
    {
        m_dialogs.fileAnswers.push_back(chosen);
        click("cmdDestination");
    }

    // Exactly one message must have been shown, with only an OK button; comparing the text as
    // std::string makes a mismatch print readably.
    void expectOneMessage(const char *text, const char *caption, MessageIcon icon)
    {
        ASSERT_EQ(m_dialogs.messages.size(), 1u);
        EXPECT_EQ(m_dialogs.messages[0].text.toStdString(), text);
        EXPECT_EQ(m_dialogs.messages[0].caption, caption);
        EXPECT_EQ(m_dialogs.messages[0].icon, icon);
        EXPECT_EQ(m_dialogs.messages[0].buttons, kButtonOk);
    }

    QTemporaryDir m_folder;
    ScriptedDialogs m_dialogs;
    std::vector<QString> m_opened;
    bool m_visibleWhileOpening = false;
    // Declared last, so it is destroyed first, before m_opened and m_dialogs, which its callback
    // and its message calls use.
    std::unique_ptr<TfrmConvert> m_dialog;
};

} // namespace

TEST_F(TfrmConvertTest, HasItsControlsInTheirPlaces)
{
    // Equal minimum and maximum sizes make the dialog fixed at 467 by 176.
    EXPECT_EQ(m_dialog->windowTitle(), "Convert v3 Dog Record to v4 Dog Record");
    EXPECT_EQ(m_dialog->size(), QSize(467, 176));
    EXPECT_EQ(m_dialog->minimumSize(), m_dialog->maximumSize());

    struct Place {
        const char *name;
        QString text;
        QPoint at;
        QSize size; // empty: as large as its text
    };
    const Place places[] = {
        {"lblSource", "Specify Old v3 Dog Record Filename:", {8, 8}, {}},
        {"txtSource", "", {8, 27}, {451, 21}},
        {"cmdSource", "Choose...", {378, 54}, {81, 25}},
        {"lblDestination", "Specify New v4 Dog Record Filename:", {8, 66}, {}},
        {"txtDestination", "", {8, 85}, {451, 21}},
        {"cmdDestination", "Choose...", {378, 112}, {81, 25}},
        {"chkOpenAfterConverting", "Open new v4 dog record once converted?", {8, 116}, {}},
        {"cmdConvert", "&Convert", {8, 143}, {81, 25}},
        {"cmdCancel", "Cancel", {378, 143}, {81, 25}},
    };
    for (const Place &place : places) {
        QWidget *widget = control<QWidget>(place.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->pos(), place.at) << place.name;
        // Labels and the check box have no fixed size, so only their position and text are
        // checked.
        if (!place.size.isEmpty()) {
            EXPECT_EQ(widget->size(), place.size) << place.name;
        }
        // Reading the generic "text" property lets labels, boxes, buttons and the check box share
        // one check, and shows that both boxes start empty.
        const QVariant text = widget->property("text");
        EXPECT_EQ(text.toString(), place.text) << place.name;
    }
    // At least its own width, more where the font needs it, and clear of the button beside it.
    EXPECT_GE(openAfter()->width(), 233);
    EXPECT_GE(openAfter()->width(), openAfter()->sizeHint().width());
    EXPECT_LT(openAfter()->geometry().right(), control<QWidget>("cmdDestination")->x());
    EXPECT_TRUE(source()->isReadOnly());
    EXPECT_TRUE(destination()->isReadOnly());
    EXPECT_TRUE(openAfter()->isChecked());
    // Each label names its box.
    EXPECT_EQ(control<QLabel>("lblSource")->buddy(), source());
    EXPECT_EQ(control<QLabel>("lblDestination")->buddy(), destination());
}

TEST_F(TfrmConvertTest, TheSourceChooserOffersDg2FilesFromTheProgramFolder)
{
    // The first click picks a path and the second is cancelled with an empty answer, so the second
    // request shows what the chooser offers once a source is set.
    chooseSource("/old/Rex.dg2");
    m_dialogs.fileAnswers.push_back(std::nullopt);
    click("cmdSource");

    ASSERT_EQ(m_dialogs.fileRequests.size(), 2u);
    const FileDialogRequest &request = m_dialogs.fileRequests[1];
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(request.title, "Choose Source File - Velmaro");
    EXPECT_EQ(request.filter, "DG2 Files (*.dg2)|*.dg2");
    EXPECT_TRUE(request.defaultExtension.isEmpty());
    EXPECT_EQ(request.initialFolder, programFolder());
    EXPECT_EQ(request.proposedName, "/old/Rex.dg2");
    EXPECT_FALSE(request.mustExist);
    // The cancelled second request left the source box as it was.
    EXPECT_EQ(source()->text(), "/old/Rex.dg2"); // cancelling changed nothing
}

TEST_F(TfrmConvertTest, TheDestinationChooserProposesTheSourceNameAsDg4)
{
    struct Case {
        QString source;
        QString destination;
        QString proposed;
    };
    // No source gives no proposal. Otherwise the base name of the source gets .dg4 in place of its
    // extension, or added when it has none, as with Rex; the dot in the folder name dogs.v3 does
    // not count. A destination already chosen is proposed as it stands.
    const Case cases[] = {
        {"", "", ""},
        {"/old/Rex.dg2", "", "Rex.dg4"},
        {"/old/dogs.v3/Rex", "", "Rex.dg4"},
        {"/old/Rex.dg2", "/new/Max.dg4", "/new/Max.dg4"},
    };
    for (const Case &c : cases) {
        // Each case gets its own dialog and scripted dialogs, and no open callback, so choices
        // cannot carry over from one case to the next.
        ScriptedDialogs dialogs;
        TfrmConvert dialog(programFolder(), dialogs, {});
        dialogs.fileAnswers = {c.source, c.destination};
        if (!c.source.isEmpty())
            dialog.findChild<QPushButton *>("cmdSource")->click();
        if (!c.destination.isEmpty())
            dialog.findChild<QPushButton *>("cmdDestination")->click();
        // The requests made while setting up are dropped and the chooser is cancelled, so only the
        // proposal is checked and the box keeps its earlier text.
        dialogs.fileRequests.clear();
        dialogs.fileAnswers = {std::nullopt};
        dialog.findChild<QPushButton *>("cmdDestination")->click();

        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        const FileDialogRequest &request = dialogs.fileRequests[0];
        EXPECT_EQ(request.proposedName, c.proposed) << c.source.toStdString();
        EXPECT_EQ(request.kind, FileDialogRequest::Kind::Save);
        EXPECT_EQ(request.title, "Choose Destination File - Velmaro");
        EXPECT_EQ(request.filter, "DG4 Files (*.dg4)|*.dg4");
        EXPECT_EQ(request.defaultExtension, ".dg4");
        EXPECT_EQ(request.initialFolder, programFolder());
        EXPECT_TRUE(request.confirmOverwrite);
        EXPECT_EQ(dialog.findChild<QLineEdit *>("txtDestination")->text(), c.destination);
    }
}

// An empty path, a missing file and a folder named like a .dg2 file all count as a missing source.
// The destination is empty too, yet only the source message appears, so the source is checked
// first.
TEST_F(TfrmConvertTest, AMissingSourceIsReportedFirstAndTakesTheFocus)
{
    ASSERT_TRUE(QDir().mkpath(path("folder.dg2")));
    const QString sources[] = {"", path("gone.dg2"), path("folder.dg2")};
    for (const QString &missing : sources) {
        m_dialogs.messages.clear();
        source()->setText(missing);
        destination()->clear();
        click("cmdConvert");

        SCOPED_TRACE(missing.toStdString());
        expectOneMessage("The v3 source dog record does not exist at the specified location.",
                         "Error: Cannot find v3 record!", MessageIcon::Error);
        EXPECT_EQ(m_dialog->focusWidget(), source());
        // A refusal leaves Convert usable for another try.
        EXPECT_TRUE(control<QPushButton>("cmdConvert")->isEnabled());
    }
}

TEST_F(TfrmConvertTest, AMissingDestinationIsReportedAndTakesTheFocus)
{
    // A source that exists is chosen first, so the destination check is the one reached.
    chooseSource(kGoodSource);
    click("cmdConvert");

    expectOneMessage("The destination file was not specified.", "Error: Destination file not specified!",
                     MessageIcon::Error);
    EXPECT_EQ(m_dialog->focusWidget(), destination());
    EXPECT_EQ(source()->text(), kGoodSource);
}

// With opening switched off, a success writes the expected bytes, empties both boxes and leaves
// the dialog open without calling the open callback.
TEST_F(TfrmConvertTest, ConvertingWithoutOpeningEmptiesTheBoxesAndStaysOpen)
{
    openAfter()->setChecked(false);
    chooseSource(kGoodSource);
    chooseDestination(path("Bella.dg4"));
    click("cmdConvert");

    expectOneMessage("The conversion was successful.", "Convert Status: Successful!", MessageIcon::Information);
    EXPECT_EQ(readAll(path("Bella.dg4")), readAll(kGoodExpected));
    EXPECT_TRUE(source()->text().isEmpty());
    EXPECT_TRUE(destination()->text().isEmpty());
    EXPECT_TRUE(m_dialog->isVisible());
    EXPECT_TRUE(m_opened.empty());
    EXPECT_TRUE(control<QPushButton>("cmdConvert")->isEnabled());
}

// The check box starts checked, so the callback gets the destination path while the dialog is
// still shown. The dialog then closes as accepted, with both boxes emptied and the check box still
// checked.
TEST_F(TfrmConvertTest, ConvertingWithOpeningLoadsTheResultAndCloses)
{
    chooseSource(kGoodSource);
    chooseDestination(path("Bella.dg4"));
    click("cmdConvert");

    expectOneMessage("The conversion was successful and the dog record will now open.", "Info: Loading Dog Record!",
                     MessageIcon::Information);
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], path("Bella.dg4"));
    EXPECT_TRUE(m_visibleWhileOpening);
    EXPECT_EQ(readAll(path("Bella.dg4")), readAll(kGoodExpected));
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(source()->text().isEmpty());
    EXPECT_TRUE(destination()->text().isEmpty());
    EXPECT_TRUE(openAfter()->isChecked());
}

TEST_F(TfrmConvertTest, ARefusedConversionIsReportedAndKeepsThePaths)
{
    // Three refusals are covered: a source with no general line, a destination that is the source
    // itself, and a destination in a folder that does not exist.
    const QString broken = path("broken.dg2");
    ASSERT_TRUE(writeFile(broken, "this is not a v3 record\r\n"));
    const QString own = path("own.dg2");
    const QByteArray ownBytes = readAll(kGoodSource);
    ASSERT_TRUE(writeFile(own, ownBytes));

    // The message ends with the converter's reason, on a line of its own.
    const struct {
        QString from;
        QString to;
        std::string reason;
    } cases[] = {
        {broken, path("from_broken.dg4"), "the file holds no general line"},
        {own, own, "the destination is the source file itself"},
        {kGoodSource, path("no_folder/Bella.dg4"), "the destination cannot be written: No such file or directory"},
    };
    for (const auto &[from, to, reason] : cases) {
        SCOPED_TRACE(to.toStdString());
        m_dialogs.messages.clear();
        chooseSource(from);
        chooseDestination(to);
        click("cmdConvert");

        // The message is a fixed first line, a blank line, then the converter's reason.
        expectOneMessage(("Error while converting specified v3 dog record file.\n\n" + reason).c_str(),
                         "Error: Cannot convert specified v3 dog record file!", MessageIcon::Error);
        EXPECT_EQ(source()->text(), from);
        EXPECT_EQ(destination()->text(), to);
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_TRUE(control<QPushButton>("cmdConvert")->isEnabled());
    }
    EXPECT_TRUE(m_opened.empty());
    // Converting onto the source itself must leave its bytes unchanged, and a refused source must
    // leave no output file behind.
    EXPECT_EQ(readAll(own), ownBytes);
    EXPECT_FALSE(QFile::exists(path("from_broken.dg4")));
}

TEST_F(TfrmConvertTest, ClosingEmptiesTheBoxesButKeepsTheCheckBox)
{
    // Cancel, the title bar close and Escape must all behave alike.
    const std::function<void(TfrmConvert &)> closers[] = {
        [](TfrmConvert &dialog) { dialog.findChild<QPushButton *>("cmdCancel")->click(); },
        [](TfrmConvert &dialog) { dialog.close(); }, // the title bar
        [](TfrmConvert &dialog) { dialog.reject(); }, // Escape
    };
    for (const auto &closeIt : closers) {
        // The previous pass hid the dialog, so it is shown again before each closing.
        m_dialog->show();
        openAfter()->setChecked(false);
        chooseSource("/old/Rex.dg2");
        chooseDestination("/new/Rex.dg4");
        // Focus is moved to the destination box, so the check that it returns to the source shows
        // that closing puts the focus back for the next showing.
        destination()->setFocus();

        closeIt(*m_dialog);

        EXPECT_FALSE(m_dialog->isVisible());
        EXPECT_TRUE(source()->text().isEmpty());
        EXPECT_TRUE(destination()->text().isEmpty());
        EXPECT_FALSE(openAfter()->isChecked());
        EXPECT_EQ(m_dialog->focusWidget(), source());
    }
}
