// The program brings Tahoma along from Wine's font folder, where fontconfig does not look, and
// its headings come out bold.
#include "platform/gui/ApplicationFonts.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmaro {
namespace {

// Dark pixels of a text drawn in the font: a bold face leaves clearly more ink.
int inkOf(const QFont &font, const QString &text)
{
    QImage image(400, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 28, text);
    painter.end();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    return ink;
}

TEST(ApplicationFontsTest, AFolderWithoutTahomaRegistersNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(registerTahomaFonts(folder.path() + "/"), 0);
    EXPECT_EQ(registerTahomaFonts(folder.path() + "/missing/"), 0);

    // A file that only carries the name is no font.
    QFile fake(folder.filePath("tahoma.ttf"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("not a font");
    fake.close();
    EXPECT_EQ(registerTahomaFonts(folder.path() + "/"), 0);
}

TEST(ApplicationFontsTest, WinesTahomaIsFoundAndItsHeadingsAreBold)
{
    if (!QDir(kWineFontsFolder).exists("tahoma.ttf"))
        GTEST_SKIP() << "Wine's Tahoma is not installed here";
    EXPECT_EQ(registerTahomaFonts(), 1);
    EXPECT_TRUE(QFontDatabase::families().contains("Tahoma"));

    const QString heading = "Basic Dog Information";
    QFont regular("Tahoma", 12);
    QFont bold = regular;
    bold.setBold(true);
    EXPECT_EQ(QFontInfo(bold).family(), "Tahoma");
    EXPECT_GT(inkOf(bold, heading), inkOf(regular, heading) * 5 / 4);
}

} // namespace
} // namespace velmaro
