// Pictures of the window's four pages with a sample record, for looking at the layout. Skipped
// unless VELMARO_SCREENSHOT_DIR names the folder to write them to; run it on a real display
// server, for example (one line):
//   VELMARO_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24"
//   build/tests/test_window --gtest_filter='Screenshot*'
#include "MainWindowFixture.h"

#include "picklists/ComboList.h"
#include "platform/gui/ApplicationFonts.h"
#include "record/RecordFile.h"

#include <QDir>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

DogRecord sampleRecord()
{
    DogRecord r;
    r.Name = "Willowbrook Bella";
    r.Breed = "Beagle";
    r.Color = "Tricolour";
    r.Gender = "F";
    r.DateBorn = "04/12/2019";
    r.Registration = "HP-551203";
    r.DateOfNorS = "06/30/2023";
    r.DamName = "Willowbrook Daisy";
    r.DamRegistration = "HP-420118";
    r.SireName = "Kestrel Hill Max";
    r.SireRegistration = "HP-398870";
    r.ObtainedFrom = "Willowbrook Kennels";
    r.FinalDisposition = "Retired";
    r.Date = "07/01/2023";
    r.ToWhom = "Anna Miller";
    r.Breeding = {{"03/02/2021", "Kestrel Hill Max", "05/04/2021", "L-2021-01", "6"},
                  {"02/14/2022", "Oakridge Duke", "04/18/2022", "L-2022-01", "5"},
                  {"01/20/2023", "Kestrel Hill Max", "03/24/2023", "L-2023-01", "4"}};
    r.Medical = {{"06/01/2019", "06/01/2020", "Monthly", "Clear (MDR1)", "Microchipped"},
                 {"06/01/2020", "06/01/2021", "Monthly", "", "Dental cleaning"}};
    r.Notes = "Calm and friendly with other dogs.\r\nPrefers dry food; allergic to chicken.";
    return r;
}

class ScreenshotTest : public MainWindowFixture {};

TEST_F(ScreenshotTest, OfTheFourPages)
{
    const QString target = qEnvironmentVariable("VELMARO_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "set VELMARO_SCREENSHOT_DIR to take the pictures";
    registerTahomaFonts();

    QDir(folder()).mkdir("data");
    const std::string data = path("data/").toStdString();
    saveComboList(data, kBreeds, {{"Basset Hound", ""}, {"Beagle", ""}, {"Harrier", ""}});
    saveComboList(data, kDams, {{"Willowbrook Daisy", "HP-420118"}, {"Meadow Rose", "HP-377012"}});
    ASSERT_TRUE(saveRecordFile(path("bella.dg4").toStdString(), sampleRecord()).ok());
    start({path("bella.dg4")});
    combo("cboPrefComboDataEditor")->setCurrentIndex(2 + kDams);

    auto *pages = find<QTabWidget>("tcMain");
    const char *const names[] = {"main", "breeding", "medical", "preferences"};
    for (int page = 0; page < 4; ++page) {
        pages->setCurrentIndex(page);
        QApplication::processEvents();
        const QString file = QDir(target).filePath(QString("screenshot-%1.png").arg(names[page]));
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
}

} // namespace
} // namespace velmaro::testing
