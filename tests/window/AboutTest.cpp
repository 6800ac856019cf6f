// The About box: its texts, its read-only thanks, and the website button with its failure message.
#include "window/ScriptedDialogs.h"
#include "window/TfrmAbout.h"

#include "platform/BuildInfo.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace velmaro {
namespace {

TEST(AboutTest, ShowsNameVersionAndTheThanksInOrder)
{
    ScriptedDialogs dialogs;
    // The opener always reports success, so building the box needs no browser.
    TfrmAbout about(dialogs, [](const QString &) { return true; });
    EXPECT_EQ(about.windowTitle(), "Velmaro");
    EXPECT_EQ(about.size(), QSize(450, 424));
    EXPECT_EQ(about.findChild<QLabel *>("lblProductName")->text(), "Velmaro");
    EXPECT_TRUE(about.findChild<QLabel *>("lblVersion")->text().startsWith("v4.0.0 build 211 by "));
    // The fourth part of the dotted version becomes the build number.
    EXPECT_EQ(TfrmAbout::versionText("4.0.0.211"), "v4.0.0 build 211");

    const QStringList lines = TfrmAbout::thanksLines();
    // The list has 22 lines: an empty first line, three lines ending in a blank, the heading at 6,
    // and from 9 on three groups four lines apart, each with a rule of 50 dashes and an empty line
    // two below it.
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], "");
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(lines[i].endsWith(' ')) << i;
    EXPECT_EQ(lines[6], "Thanks to the following people for all their help!");
    for (int group = 0; group < 3; ++group) {
        EXPECT_EQ(lines[9 + group * 4], QString(50, '-'));
        EXPECT_EQ(lines[11 + group * 4], "");
    }
    EXPECT_EQ(lines[20], "Donations to the author will be appreciated if you find this program useful, although ");
    EXPECT_EQ(lines[21], "it is not required to use the program.");

    auto *thanks = about.findChild<QTextEdit *>("memThanks");
    EXPECT_TRUE(thanks->isReadOnly());
    // Read-only and outside the Tab order, so the thanks cannot be edited or reached by Tab.
    EXPECT_FALSE(thanks->focusPolicy() & Qt::TabFocus);
    // The box shows exactly the thanks lines joined by line feeds.
    EXPECT_EQ(thanks->toPlainText().split('\n'), lines);
}

TEST(AboutTest, WebsiteButtonOpensTheWebsiteOrSaysWhyNot)
{
    ScriptedDialogs dialogs;
    QStringList opened;
    // Captured by reference, so setting it between clicks changes what the opener answers.
    bool succeeds = true;
    TfrmAbout about(dialogs, [&](const QString &target) {
        opened << target;
        return succeeds;
    });
    auto *website = about.findChild<QAbstractButton *>("cmdWebsite");
    EXPECT_EQ(website->text(), "&Open Website");
    website->click();
    EXPECT_EQ(opened, QStringList({kWebsiteAddress}));
    // A successful open shows no message.
    EXPECT_TRUE(dialogs.messages.empty());

    succeeds = false;
    website->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "An error occured while trying to open the website.");
    EXPECT_EQ(dialogs.messages[0].caption, "Error: While attempting to open website");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
}

} // namespace
} // namespace velmaro
