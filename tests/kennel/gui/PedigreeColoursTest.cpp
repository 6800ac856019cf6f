// The pedigree's colours follow the palette: in a dark one the boxes are dark with light text, and
// the common ancestors' mark keeps its text readable whatever highlight the desktop uses. The
// printed and saved pages stay black on white.
#include "kennel/gui/KennelWindow.h"
#include "kennel/gui/PedigreeView.h"
#include "record/RecordFile.h"
#include "window/ScriptedDialogs.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using namespace velmaro;

namespace {

// Relative luminance and contrast as WCAG 2 defines them, worked out here on their own.
double relativeLuminance(const QColor &colour)
{
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    const int channels[] = {colour.red(), colour.green(), colour.blue()};
    for (int i = 0; i < 3; ++i) {
        const double c = channels[i] / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double contrast(const QColor &a, const QColor &b)
{
    // The lighter of the two luminances is put on top, so the ratio runs from 1 up to 21. For
    // example, white on black gives 1.05 / 0.05 = 21.
    double l1 = relativeLuminance(a) + 0.05, l2 = relativeLuminance(b) + 0.05;
    if (l1 < l2)
        std::swap(l1, l2);
    return l1 / l2;
}

// Starts from the style's palette and sets only the Active and Inactive groups. Window copies Base
// and WindowText copies Text, so boxes and the window share one background.
QPalette palette(const char *base, const char *text, const char *highlight, const char *highlightedText)
{
    QPalette p = QApplication::style()->standardPalette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Base, QColor(base));
        p.setColor(group, QPalette::Window, QColor(base));
        p.setColor(group, QPalette::Text, QColor(text));
        p.setColor(group, QPalette::WindowText, QColor(text));
        p.setColor(group, QPalette::Highlight, QColor(highlight));
        p.setColor(group, QPalette::HighlightedText, QColor(highlightedText));
    }
    return p;
}

QPalette darkPalette() { return palette("#1e1e1e", "#e8e8e8", "#2a82da", "#ffffff"); }

} // namespace

TEST(PedigreeColours, TextOnEveryBoxIsReadableInLightAndDarkPalettes)
{
    const struct {
        const char *what;
        QPalette palette;
    } cases[] = {
        {"the style's own", QApplication::style()->standardPalette()},
        {"dark", darkPalette()},
        // The mark was pale yellow whatever the palette: white text on it could not be read.
        {"dark with a pale yellow highlight", palette("#202020", "#ffffff", "#fff3c4", "#ffffff")},
        {"dark with a dark highlight and dark text on it", palette("#101010", "#f0f0f0", "#303060", "#202020")},
        {"light with a pale highlight", palette("#ffffff", "#000000", "#cce8ff", "#000000")},
        {"high contrast", palette("#000000", "#ffffff", "#00ffff", "#000000")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const PedigreeBoxColours dog = pedigreeBoxColours(c.palette, PedigreeBoxKind::Dog);
        const PedigreeBoxColours common = pedigreeBoxColours(c.palette, PedigreeBoxKind::CommonAncestor);
        const PedigreeBoxColours unlinked = pedigreeBoxColours(c.palette, PedigreeBoxKind::Unlinked);
        // Plain dog boxes take the palette's Base and Text exactly.
        EXPECT_EQ(dog.fill, c.palette.color(QPalette::Base));
        EXPECT_EQ(dog.text, c.palette.color(QPalette::Text));
        // The common-ancestor mark needs at least 4.5:1 between its fill and its text, in every
        // palette listed, including ones with pale or dark highlights.
        EXPECT_GE(contrast(common.fill, common.text), 4.5) << common.fill.name().toStdString() << " "
                                                           << common.text.name().toStdString();
        EXPECT_NE(common.fill, dog.fill) << "the mark shows";
        // Unlinked boxes sit between 3:1 and the plain box's own contrast.
        EXPECT_GE(contrast(unlinked.fill, unlinked.text), 3.0) << "greyed, still readable";
        EXPECT_LT(contrast(unlinked.fill, unlinked.text), contrast(dog.fill, dog.text)) << "and greyed";
    }
}

// The window in a dark palette paints its boxes in the palette's colours, and what it prints and
// saves is the same black-on-white page as in a light one.
TEST(PedigreeColours, TheWindowInADarkPalettePaintsDarkBoxesAndPrintsBlackOnWhite)
{
    QTemporaryDir temporary;
    const QString folder = temporary.path() + "/dogs";
    QDir().mkpath(folder);
    const auto save = [&folder](const char *name, const char *registration, const char *sex, const char *sire,
                                const char *dam) {
        DogRecord r;
        r.Name = name;
        r.Registration = registration;
        r.Gender = sex;
        r.SireRegistration = sire;
        r.DamRegistration = dam;
        ASSERT_TRUE(saveRecordFile((folder + "/" + name + ".dg4").toStdString(), r).ok());
    };
    // Pup's parents, Brother and Sister, share the sire Max and the dam Molly, which makes Max and
    // Molly common ancestors in Pup's pedigree.
    save("Max", "M-1", "M", "", "");
    save("Molly", "F-1", "F", "", "");
    save("Brother", "M-2", "M", "M-1", "F-1");
    save("Sister", "F-2", "F", "M-1", "F-1");
    save("Pup", "P-1", "F", "M-2", "F-2");

    ScriptedDialogs dialogs;
    KennelWindow window(folder, QString(), dialogs, nullptr);
    const QPalette dark = darkPalette();
    window.setPalette(dark);
    window.resize(1100, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.snapshot() && !window.scanning(); }, 10000));
    auto *table = window.findChild<QTableView *>("tblKennel");
    // Clicking Pup's row in the kennel table loads his pedigree into the view.
    for (int row = 0; row < table->model()->rowCount(); ++row)
        if (table->model()->index(row, 0).data().toString() == "Pup")
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
    auto *view = window.findChild<PedigreeView *>("pedigreeView");
    ASSERT_NE(view->tree(), nullptr);

    // The image is in device pixels, so box coordinates are scaled by its pixel ratio before a
    // pixel is read.
    const QImage picture = view->grab().toImage();
    // A point of a box's fill clear of its border and text: near its lower right corner.
    const auto fillOf = [&picture, view](int generation, int index) {
        const QRect box = view->boxRect(generation, index);
        const qreal scale = picture.devicePixelRatio();
        return picture.pixelColor(QPoint(box.right() - 4, box.bottom() - 4) * scale);
    };
    // Generation 0 is Pup himself, generation 1 index 0 is his sire Brother, and generation 2
    // indexes 0 and 1 are Brother's parents, Max and Molly.
    EXPECT_EQ(fillOf(0, 0), dark.color(QPalette::Base)) << "Pup";
    EXPECT_EQ(fillOf(1, 0), dark.color(QPalette::Base)) << "Brother";
    EXPECT_EQ(fillOf(2, 0), pedigreeBoxColours(dark, PedigreeBoxKind::CommonAncestor).fill) << "Max, a common ancestor";
    EXPECT_EQ(fillOf(2, 1), pedigreeBoxColours(dark, PedigreeBoxKind::CommonAncestor).fill) << "Molly";

    QString printed;
    // The printer hook captures the page's HTML instead of printing it.
    window.setPrinter([&printed](const QString &html) { printed = html; });
    QTest::mouseClick(window.findChild<QPushButton *>("cmdPrintPedigree"), Qt::LeftButton);
    EXPECT_TRUE(printed.contains("body{color:#000;background:#fff}")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("color-scheme:light"));
    // The same page is printed again with the light standard palette, and it must come out
    // identical.
    window.setPalette(QApplication::style()->standardPalette());
    QString printedInLight;
    window.setPrinter([&printedInLight](const QString &html) { printedInLight = html; });
    QTest::mouseClick(window.findChild<QPushButton *>("cmdPrintPedigree"), Qt::LeftButton);
    EXPECT_EQ(printedInLight, printed);
}
