// Pictures of the kennel window on a sample kennel, for looking at the layout and for the README
// and the manual: at its own size, at 1024x768 and in a dark palette. Skipped unless
// VELMARO_SCREENSHOT_DIR names the folder to write them to; scripts/screenshots.sh takes them all
// under Xvfb (scripts/screenshots.sh build kennel for these alone). The window is pictured as it is
// built, whatever columns and buttons it has: the list's columns are sized to their contents.
#include "kennel/gui/KennelWindow.h"
#include "platform/gui/ApplicationFonts.h"
#include "record/RecordFile.h"
#include "window/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QDir>
#include <QPalette>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmaro;

namespace {

struct SampleDog {
    const char *name;
    const char *registration;
    const char *sex;
    const char *born;
    const char *sire; // registration
    const char *dam;
};

// Three generations of a small beagle kennel with some line breeding, and one record whose dam is
// a male, so the problem list has something to show.
constexpr SampleDog kSample[] = {
    {"Kestrel Hill Max", "HP-398870", "M", "03/11/2012", "", ""},
    {"Willowbrook Daisy", "HP-420118", "F", "05/02/2013", "", ""},
    {"Oakridge Duke", "HP-377501", "M", "09/23/2011", "", ""},
    {"Meadow Rose", "HP-377012", "F", "01/17/2012", "", ""},
    {"Willowbrook Bella", "HP-551203", "F", "04/12/2016", "HP-398870", "HP-420118"},
    {"Willowbrook Bruno", "HP-551204", "M", "04/12/2016", "HP-398870", "HP-420118"},
    {"Oakridge Lady", "HP-560877", "F", "07/30/2016", "HP-377501", "HP-377012"},
    {"Kestrel Hill Scout", "HP-563310", "M", "02/08/2017", "HP-398870", "HP-377012"},
    {"Willowbrook Clover", "HP-640551", "F", "06/19/2019", "HP-563310", "HP-551203"},
    {"Willowbrook Finn", "HP-640552", "M", "06/19/2019", "HP-563310", "HP-551203"},
    {"Oakridge Pepper", "HP-645120", "F", "08/02/2019", "HP-551204", "HP-560877"},
    {"Willowbrook Hazel", "HP-702214", "F", "03/03/2022", "HP-551204", "HP-640551"},
    {"Willowbrook Juniper", "HP-702215", "M", "03/03/2022", "HP-551204", "HP-640551"},
    {"Oakridge Rusty", "HP-710090", "M", "10/10/2022", "HP-640552", "HP-645120"},
    {"Sunny", "NA", "M", "05/05/2023", "HP-640552", "HP-563310"},
};

} // namespace

namespace {

// A dark desktop theme's palette, as Fusion's dark variants set it.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 32));
    dark.setColor(QPalette::AlternateBase, QColor(52, 52, 58));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(55, 55, 60));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(80, 80, 85));
    dark.setColor(QPalette::Midlight, QColor(65, 65, 70));
    dark.setColor(QPalette::Mid, QColor(90, 90, 96));
    dark.setColor(QPalette::Dark, QColor(25, 25, 28));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    return dark;
}

} // namespace

TEST(KennelScreenshot, OfTheKennelWindow)
{
    const QString target = qEnvironmentVariable("VELMARO_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "set VELMARO_SCREENSHOT_DIR to take the pictures";
    registerTahomaFonts();

    QTemporaryDir temporary;
    const QString dogs = temporary.path() + "/Dogs";
    for (const SampleDog &sample : kSample) {
        DogRecord r;
        r.Name = sample.name;
        r.Registration = sample.registration;
        r.Gender = sample.sex;
        r.DateBorn = sample.born;
        r.Breed = "Beagle";
        r.Color = "Tricolour";
        r.SireRegistration = sample.sire;
        r.DamRegistration = sample.dam;
        const QString folder = dogs + (sample.sire[0] ? "" : "/Foundation");
        QDir().mkpath(folder);
        ASSERT_TRUE(saveRecordFile((folder + "/" + QString(sample.name).replace(' ', '_') + ".dg4").toStdString(), r).ok());
    }

    const struct {
        const char *file;
        QSize size;
        bool dark;
    } pictures[] = {
        {"screenshot-kennel.png", QSize(1260, 860), false},
        {"screenshot-kennel-1024.png", QSize(1024, 740), false},
        {"screenshot-kennel-dark.png", QSize(1260, 860), true},
    };
    for (const auto &picture : pictures) {
        SCOPED_TRACE(picture.file);
        ScriptedDialogs dialogs;
        KennelWindow window(dogs, QString(), dialogs, nullptr);
        if (picture.dark)
            window.setPalette(darkPalette());
        window.resize(picture.size);
        window.show();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.snapshot() && !window.scanning(); }, 10000));

        // A dog with a line-bred pedigree and a litter of her own, and a test mating.
        auto *table = window.findChild<QTableView *>("tblKennel");
        for (int row = 0; row < table->model()->rowCount(); ++row)
            if (table->model()->index(row, 0).data().toString() == "Willowbrook Clover")
                table->setCurrentIndex(table->model()->index(row, 0));
        table->resizeColumnsToContents();
        // Each parent typed in its box and taken with Enter.
        for (const auto &[box, label] : {std::pair{"txtMatingSire", "Willowbrook Juniper (HP-702215)"},
                                         std::pair{"txtMatingDam", "Oakridge Pepper (HP-645120)"}}) {
            auto *edit = window.findChild<QLineEdit *>(box);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, label);
            QWidget *popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : edit, Qt::Key_Return);
        }
        QApplication::processEvents();

        const QString file = QDir(target).filePath(picture.file);
        EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
    }
}
