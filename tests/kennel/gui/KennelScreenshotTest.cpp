// A picture of the kennel window on a sample kennel, for looking at the layout and for the README
// and the manual. Skipped unless VELMARO_SCREENSHOT_DIR names the folder to write it to; run it on
// a real display server, for example (one line):
//   VELMARO_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24"
//   build/tests/test_kennel_gui --gtest_filter='KennelScreenshot*'
#include "kennel/gui/KennelWindow.h"
#include "platform/gui/ApplicationFonts.h"
#include "record/RecordFile.h"
#include "window/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QDir>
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

TEST(KennelScreenshot, OfTheKennelWindow)
{
    const QString target = qEnvironmentVariable("VELMARO_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "set VELMARO_SCREENSHOT_DIR to take the picture";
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

    ScriptedDialogs dialogs;
    KennelWindow window(dogs, QString(), dialogs, nullptr);
    window.resize(1260, 860);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.snapshot() && !window.scanning(); }, 10000));

    auto *table = window.findChild<QTableView *>("tblKennel");
    for (int row = 0; row < table->model()->rowCount(); ++row)
        if (table->model()->index(row, 0).data().toString() == "Willowbrook Hazel")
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

    const QString file = QDir(target).filePath("screenshot-kennel.png");
    EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
}
