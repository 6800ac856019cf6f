// The notes font dialog: the size range, the style bits, the colour, and cancelling.
#include "controls/FontNotesDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace velmaro;

namespace {

// Runs `step` on the modal font dialog once it is open.
void whenDialogOpens(const std::function<void(FontNotesDialog *)> &step)
{
    // singleShot(0) queues the step on the event loop. That loop first runs inside the modal
    // dialog's own loop, so activeModalWidget is the dialog by then. The step must be queued
    // before choose() is called, because choose() blocks. ASSERT_NE inside this void lambda only
    // returns from the lambda.
    QTimer::singleShot(0, [step] {
        auto *dialog = qobject_cast<FontNotesDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(dialog);
    });
}

// Returns the first installed scalable, non-private family, so the round trip in the test below
// uses a font that really exists. It returns an empty string when there is none, and that test
// asserts against it.
QString installedScalableFamily()
{
    for (const QString &family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family))
            return family;
    return {};
}

} // namespace

TEST(FontNotesDialogTest, SizesOutsideEightToSixteenCannotBeChosen)
{
    FontNotesDialog dialog;
    auto *size = dialog.findChild<QSpinBox *>("spnFontSize");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->minimum(), 8);
    EXPECT_EQ(size->maximum(), 16);

    // Each pair is the size asked for and the size the dialog reports. For example, 1 and 7 come
    // back as 8, and 17 and 72 come back as 16.
    const std::pair<int, int> cases[] = {{1, 8}, {7, 8}, {8, 8}, {12, 12}, {16, 16}, {17, 16}, {72, 16}};
    for (const auto &[asked, shown] : cases) {
        dialog.setChoice(FontChoice{"Tahoma", asked, 0, 0});
        EXPECT_EQ(dialog.choice().pointSize, shown) << "asked for " << asked;
    }
    // QSpinBox::setValue clamps to the spin box's range, so 40 is held at the maximum, 16.
    size->setValue(40);
    EXPECT_EQ(dialog.choice().pointSize, 16);
}

TEST(FontNotesDialogTest, EachStyleBoxGivesItsOwnBit)
{
    const std::pair<const char *, int> boxes[] = {
        {"chkBold", 1}, {"chkItalic", 2}, {"chkUnderline", 4}, {"chkStrikeOut", 8}};
    for (const auto &[name, bit] : boxes) {
        // A fresh dialog per box, with style 0, makes sure that one click gives exactly that box's
        // bit and not bits left over from earlier boxes.
        FontNotesDialog dialog;
        dialog.setChoice(FontChoice{"Tahoma", 8, 0, 0});
        auto *box = dialog.findChild<QCheckBox *>(name);
        ASSERT_NE(box, nullptr) << name;
        box->click();
        EXPECT_EQ(dialog.choice().style, bit) << name;
    }
}

TEST(FontNotesDialogTest, EveryStyleSetComesBackUnchanged)
{
    FontNotesDialog dialog;
    // All 16 combinations of the four style bits round-trip unchanged, and the italic box is
    // checked exactly when bit 2 is set.
    for (int style = 0; style < 16; ++style) {
        dialog.setChoice(FontChoice{"Tahoma", 8, style, 0});
        EXPECT_EQ(dialog.choice().style, style);
        EXPECT_EQ(dialog.findChild<QCheckBox *>("chkItalic")->isChecked(), (style & 2) != 0);
    }
}

TEST(FontNotesDialogTest, OffersOnlyScalableFontsAndKeepsAMissingInitialFont)
{
    FontNotesDialog dialog;
    // A family that is not installed stays in the choice and in the list. The loop below skips it,
    // because it is the only entry allowed to be non-scalable.
    dialog.setChoice(FontChoice{"No Such Font Family", 8, 0, 0});
    auto *family = dialog.findChild<QComboBox *>("cboFontName");
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(dialog.choice().family, "No Such Font Family");
    // Tahoma appears in the list exactly when the system has it.
    EXPECT_EQ(family->findText("Tahoma", Qt::MatchFixedString) >= 0, QFontDatabase::families().contains("Tahoma"));
    for (int i = 0; i < family->count(); ++i) {
        const QString name = family->itemText(i);
        if (name == "No Such Font Family")
            continue;
        EXPECT_TRUE(QFontDatabase::isScalable(name)) << name.toStdString();
    }
}

TEST(FontNotesDialogTest, ColourIsChosenFromTheListAndAnOwnColourIsKept)
{
    FontNotesDialog dialog;
    // 0x123456 is not one of the named colours, yet it comes back unchanged.
    dialog.setChoice(FontChoice{"Tahoma", 8, 0, 0x123456});
    EXPECT_EQ(dialog.choice().colour, 0x123456);

    auto *colour = dialog.findChild<QComboBox *>("cboFontColor");
    ASSERT_NE(colour, nullptr);
    colour->setCurrentIndex(colour->findText("Red"));
    EXPECT_EQ(dialog.choice().colour, 0x0000FF); // 0x00BBGGRR
    colour->setCurrentIndex(colour->findText("Navy"));
    // Navy puts 0x80 in the blue byte.
    EXPECT_EQ(dialog.choice().colour, 0x800000);
}

TEST(FontNotesDialogTest, OpensWithTheInitialFontAndReturnsTheConfirmedOne)
{
    const QString family = installedScalableFamily();
    ASSERT_FALSE(family.isEmpty());
    // Style 1 is bold, and underline is bit 4, so after the click the confirmed style is 1 | 4 =
    // 5.
    const FontChoice initial{family, 14, 1, 0x000080};

    FontChoice seen;
    whenDialogOpens([&seen](FontNotesDialog *dialog) {
        seen = dialog->choice();
        dialog->findChild<QCheckBox *>("chkUnderline")->click();
        dialog->accept();
    });
    const std::optional<FontChoice> result = FontNotesDialog::choose(nullptr, initial);

    EXPECT_EQ(seen, initial);
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, (FontChoice{family, 14, 1 | 4, 0x000080}));
}

TEST(FontNotesDialogTest, CancelGivesNothing)
{
    whenDialogOpens([](FontNotesDialog *dialog) {
        dialog->findChild<QCheckBox *>("chkBold")->click();
        dialog->reject();
    });
    // reject() yields an empty optional even though the bold box was changed first.
    EXPECT_FALSE(FontNotesDialog::choose(nullptr, FontChoice{"Tahoma", 8, 0, 0}).has_value());
}
