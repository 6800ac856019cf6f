// Pictures of the window's four pages with a sample record, for looking at the layout. Skipped
// unless VELMARO_SCREENSHOT_DIR names the folder to write them to; run it on a real display
// server, for example (one line):
//   VELMARO_SCREENSHOT_DIR=docs QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24"
//   build/tests/test_window --gtest_filter='Screenshot*'
#include "MainWindowFixture.h"

#include "picklists/ComboList.h"
#include "platform/gui/ApplicationFonts.h"
#include "record/RecordFile.h"

#include <QCheckBox>
#include <QDir>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

// A record with every main-page field filled in, three breeding rows and two medical rows. Notes
// uses \r\n line breaks.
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
    // Each breeding row lists its fields in the column order of the breeding page's boxes: bred,
    // with whom, born, litter and puppies.
    r.Breeding = {{"03/02/2021", "Kestrel Hill Max", "05/04/2021", "L-2021-01", "6"},
                  {"02/14/2022", "Oakridge Duke", "04/18/2022", "L-2022-01", "5"},
                  {"01/20/2023", "Kestrel Hill Max", "03/24/2023", "L-2023-01", "4"}};
    r.Medical = {{"06/01/2019", "06/01/2020", "Monthly", "Clear (MDR1)", "Microchipped"},
                 {"06/01/2020", "06/01/2021", "Monthly", "", "Dental cleaning"}};
    r.Notes = "Calm and friendly with other dogs.\r\nPrefers dry food; allergic to chicken.";
    return r;
}

class ScreenshotTest : public MainWindowFixture {
protected:
    // Registers the Tahoma fonts, writes a breed list and a dam list into data/, and saves
    // bella.dg4. Each dam entry pairs a name with a registration, and Willowbrook Daisy matches
    // the sample record's dam.
    void prepareSample()
    {
        registerTahomaFonts();
        QDir(folder()).mkdir("data");
        const std::string data = path("data/").toStdString();
        saveComboList(data, kBreeds, {{"Basset Hound", ""}, {"Beagle", ""}, {"Harrier", ""}});
        saveComboList(data, kDams, {{"Willowbrook Daisy", "HP-420118"}, {"Meadow Rose", "HP-377012"}});
        ASSERT_TRUE(saveRecordFile(path("bella.dg4").toStdString(), sampleRecord()).ok());
    }
};

// A dark desktop theme's palette, as Fusion's dark variants set it.
QPalette darkPalette()
{
    // Sets the disabled text colours separately, so greyed-out controls stay distinct from active
    // ones on the dark base.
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
    dark.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    dark.setColor(QPalette::Light, QColor(80, 80, 85));
    dark.setColor(QPalette::Midlight, QColor(65, 65, 70));
    dark.setColor(QPalette::Mid, QColor(40, 40, 44));
    dark.setColor(QPalette::Dark, QColor(25, 25, 28));
    dark.setColor(QPalette::Shadow, Qt::black);
    dark.setColor(QPalette::PlaceholderText, QColor(150, 150, 150));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    return dark;
}

TEST_F(ScreenshotTest, OfTheFourPages)
{
    // Without a target folder the test is skipped, so ordinary test runs write no pictures.
    const QString target = qEnvironmentVariable("VELMARO_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "set VELMARO_SCREENSHOT_DIR to take the pictures";
    prepareSample();
    start({path("bella.dg4")});
    combo("cboPrefComboDataEditor")->setCurrentIndex(2 + kDams);

    auto *pages = find<QTabWidget>("tcMain");
    // The names follow the page indexes 0 to 3.
    const char *const names[] = {"main", "breeding", "medical", "preferences"};
    for (int page = 0; page < 4; ++page) {
        pages->setCurrentIndex(page);
        // Processing events lets the new page lay out and paint before the window is grabbed.
        QApplication::processEvents();
        const QString file = QDir(target).filePath(QString("screenshot-%1.png").arg(names[page]));
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
}

TEST_F(ScreenshotTest, OfTheMainAndBreedingPagesInADarkPalette)
{
    const QString target = qEnvironmentVariable("VELMARO_SCREENSHOT_DIR");
    if (target.isEmpty())
        GTEST_SKIP() << "set VELMARO_SCREENSHOT_DIR to take the pictures";
    prepareSample();
    // The palette is application-wide. It is restored at the end so it does not carry into later
    // tests.
    const QPalette before = QApplication::palette();
    QApplication::setPalette(darkPalette());
    // Row colours on, with their default colours, so the even rows show the alternate base.
    start({path("bella.dg4")});
    find<QCheckBox>("chkPrefEnableRowColors")->setChecked(true);

    auto *pages = find<QTabWidget>("tcMain");
    const struct {
        int page;
        const char *name;
    } shots[] = {{TfrmMain::kPageMain, "main"}, {TfrmMain::kPageBreeding, "breeding"}};
    for (const auto &shot : shots) {
        pages->setCurrentIndex(shot.page);
        QApplication::processEvents();
        const QString file = QDir(target).filePath(QString("screenshot-%1-dark.png").arg(shot.name));
        EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
    }
    // The window is destroyed before the palette is restored, so it is never repainted with the
    // old palette.
    window.reset();
    QApplication::setPalette(before);
}

} // namespace
} // namespace velmaro::testing
