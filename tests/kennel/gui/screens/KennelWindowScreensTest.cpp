// The kennel window on the screens it may open on: 1024x768, 1366x768, 1366x768 at twice the scale
// (a 2732x1536 panel) and a large one (the offscreen platform makes them from tests/data/offscreen-screens.json). It
// fits the screen of the window it belongs to, every command stays in reach, and its place,
// splitters and column widths come back in the next run from its layout file.
#include "kennel/gui/KennelWindow.h"
#include "record/RecordFile.h"
#include "settings/WindowLayout.h"
#include "window/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fstream>

using namespace velmaro;

namespace {

class KennelWindowScreensTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    ScriptedDialogs dialogs;
    // Stands for the main window, on the screen the kennel window is opened from.
    QWidget owner;
    std::unique_ptr<KennelWindow> window;

    QString folder() const { return temporary.path() + "/dogs"; }
    std::string layoutFile() const { return (temporary.path() + "/prefs/kennelwindow.cfg").toStdString(); }

    void SetUp() override
    {
        ASSERT_GE(QGuiApplication::screens().size(), 4) << "the screens come from offscreen-screens.json";
        QDir().mkpath(folder());
        QDir().mkpath(temporary.path() + "/prefs");
        // A sire and a dam whose litter's COI line is long enough to wrap in a narrow window.
        const struct {
            const char *name, *registration, *sex, *sire, *dam;
        } dogs[] = {
            {"Kestrel Hill Max of the Long Name", "HP-398870", "M", "", ""},
            {"Willowbrook Daisy", "HP-420118", "F", "", ""},
            {"Willowbrook Bruno", "HP-551204", "M", "HP-398870", "HP-420118"},
            {"Willowbrook Bella", "HP-551203", "F", "HP-398870", "HP-420118"},
        };
        for (const auto &d : dogs) {
            DogRecord r;
            r.Name = d.name;
            r.Registration = d.registration;
            r.Gender = d.sex;
            r.SireRegistration = d.sire;
            r.DamRegistration = d.dam;
            ASSERT_TRUE(saveRecordFile((folder() + "/" + d.registration + ".dg4").toStdString(), r).ok());
        }
    }

    QScreen *screenNamed(const QString &name) const
    {
        for (QScreen *screen : QGuiApplication::screens())
            if (screen->name() == name)
                return screen;
        ADD_FAILURE() << name.toStdString();
        return QGuiApplication::primaryScreen();
    }

    void showOwnerOn(QScreen *screen)
    {
        owner.setScreen(screen);
        owner.setGeometry(QRect(screen->availableGeometry().topLeft() + QPoint(40, 60), QSize(400, 300)));
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    }

    void open(const std::string &layout = std::string())
    {
        window = std::make_unique<KennelWindow>(folder(), QString(), dialogs, nullptr, &owner);
        window->setLayoutFile(layout);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->snapshot() && !window->scanning(); }, 10000));
        QApplication::processEvents();
    }

    template <typename T>
    T *find(const char *name) const
    {
        T *widget = window->findChild<T *>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // Whether the whole control shows: inside the window, on the screen, and not cut by a parent.
    void expectWhollyShown(const char *name, const QRect &area) const
    {
        SCOPED_TRACE(name);
        auto *control = find<QWidget>(name);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->isVisible());
        const QRect global(control->mapToGlobal(QPoint(0, 0)), control->size());
        EXPECT_TRUE(area.contains(global)) << global.x() << "," << global.y() << " " << global.width() << "x"
                                           << global.height();
        EXPECT_EQ(control->visibleRegion().boundingRect(), control->rect());
    }
};

} // namespace

TEST_F(KennelWindowScreensTest, FitsTheScreenItOpensOnWithEveryCommandInReach)
{
    const struct {
        const char *screen;
        bool roomForItsOwnSize;
    } cases[] = {{"Small", false}, {"Laptop", false}, {"Double", false}, {"Large", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen);
        QScreen *screen = screenNamed(c.screen);
        showOwnerOn(screen);
        open();
        const QRect area = screen->availableGeometry();
        EXPECT_EQ(window->screen(), screen);
        EXPECT_TRUE(area.contains(window->frameGeometry()))
            << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " on " << area.width()
            << "x" << area.height();
        // Its own size where there is room for it, else the room there is (less a title bar).
        if (c.roomForItsOwnSize)
            EXPECT_EQ(window->size(), QSize(1240, 860));
        else
            EXPECT_GE(window->frameGeometry().height(), area.height() - 40);
        EXPECT_EQ(window->size().width(), std::min(1240, area.width() - 8));

        auto *table = find<QTableView>("tblKennel");
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        for (const char *control : {"cmdKennelFolder", "cmdExportCsv", "txtKennelFilter", "cmdPrintPedigree",
                                    "cmdSavePedigreeHtml", "txtMatingSire", "txtMatingDam", "cmdWhelpLitter", "lblMatingCoi",
                                    "lstMatingAncestors", "lstOffspring"})
            expectWhollyShown(control, area);
        // The test mating's result has the height its wrapped lines need.
        auto *result = find<QLabel>("lblMatingCoi");
        EXPECT_TRUE(result->text().startsWith("COI of the litter")) << result->text().toStdString();
        EXPECT_GE(result->height(), result->heightForWidth(result->width()));
        window.reset();
        owner.hide();
    }
}

// The user drags the splitters and a column edge, moves and sizes the window and closes it with
// Escape; the next window opens as it was left.
TEST_F(KennelWindowScreensTest, KeepsItsPlaceSplittersAndColumnsForTheNextRun)
{
    QScreen *laptop = screenNamed("Laptop");
    showOwnerOn(laptop);
    open(layoutFile());
    window->move(laptop->availableGeometry().topLeft() + QPoint(30, 20));
    window->resize(1000, 600);
    QApplication::processEvents();

    auto *splitter = find<QSplitter>("splKennel");
    const int leftBefore = splitter->sizes().at(0);
    QWidget *handle = splitter->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(-120, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(-120, 0));
    ASSERT_LT(splitter->sizes().at(0), leftBefore) << "the drag moved the splitter";
    const QList<int> splitterSizes = splitter->sizes();

    QHeaderView *header = find<QTableView>("tblKennel")->horizontalHeader();
    const int nameWidth = header->sectionSize(0);
    const QPoint edge(header->sectionViewportPosition(0) + nameWidth - 1, header->height() / 2);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(header->viewport(), edge + QPoint(45, 0));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, edge + QPoint(45, 0));
    ASSERT_EQ(header->sectionSize(0), nameWidth + 45) << "the drag widened the column";

    const QPoint place = window->pos();
    const QSize size = window->size();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(window->isVisible());

    const WindowLayout kept = loadWindowLayout(layoutFile());
    ASSERT_TRUE(kept.frame);
    EXPECT_EQ(*kept.frame, (WindowFrame{place.x(), place.y(), size.width(), size.height()}));
    const std::string nameHeading = header->model()->headerData(0, Qt::Horizontal).toString().toStdString();
    EXPECT_EQ(kept.columnWidths.at(nameHeading), nameWidth + 45);

    window.reset();
    open(layoutFile());
    EXPECT_EQ(window->pos(), place);
    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(find<QSplitter>("splKennel")->sizes(), splitterSizes);
    EXPECT_EQ(find<QTableView>("tblKennel")->horizontalHeader()->sectionSize(0), nameWidth + 45)
        << "also after the scan filled the list";
}

// A kept place on a screen that is gone, a kept size larger than the screen, and a damaged file:
// the window still opens whole on the screen of the window it belongs to.
TEST_F(KennelWindowScreensTest, AKeptLayoutThatNoLongerFitsIsFittedAndADamagedOneIgnored)
{
    QScreen *small = screenNamed("Small");
    const QRect area = small->availableGeometry();
    const struct {
        const char *what;
        std::string text;
    } cases[] = {
        {"a screen that is gone", "frame=20000,100,900,600\n"},
        {"larger than the screen", "frame=10,10,3000,2000\nmaximized=0\n"},
        {"damaged", std::string("frame=10,\x01\xfe\n") + std::string(3, '\0') + "splitter.main=-5,x\ncolumn.Name=\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(layoutFile(), std::ios::binary | std::ios::trunc) << c.text;
        showOwnerOn(small);
        open(layoutFile());
        EXPECT_EQ(window->screen(), small);
        EXPECT_TRUE(area.contains(window->frameGeometry()));
        expectWhollyShown("txtMatingDam", area);
        window.reset();
        owner.hide();
    }
}
