// The pages not on screen when the window first shows (Breeding, Medical, Preferences) are made just
// after its first frame, or at once when something reaches them sooner. However they come, the
// window ends up the same as one whose pages were all made at the start: the same controls in the
// same order, with the same values, captions, pick-lists and preferences.
#include "window/ListRows.h"
#include "MainWindowFixture.h"

#include "controls/ReportList.h"
#include "record/RecordFile.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>

namespace velmaro::testing {
namespace {

// Every control of the window in the order of its focus chain (the order Tab follows), with what
// it shows.
QStringList windowSnapshot(QWidget *window)
{
    QStringList lines;
    QWidget *widget = window;
    do {
        // The tab bar's own scroll buttons, hidden while every tab fits, are placed whenever it
        // next lays them out.
        if (qobject_cast<QTabBar *>(widget->parentWidget())) {
            widget = widget->nextInFocusChain();
            continue;
        }
        QString line = QString("%1 %2 %3,%4 %5x%6 enabled=%7 shown=%8")
                           .arg(widget->metaObject()->className(), widget->objectName())
                           .arg(widget->x())
                           .arg(widget->y())
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(widget->isEnabled())
                           .arg(widget->isVisibleTo(window));
        if (auto *label = qobject_cast<QLabel *>(widget))
            line += " text=" + label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            line += " text=" + button->text() + QString(" checked=%1").arg(button->isChecked());
        if (auto *edit = qobject_cast<QLineEdit *>(widget))
            line += " text=" + edit->text();
        if (auto *box = qobject_cast<QComboBox *>(widget)) {
            line += " items=";
            for (int i = 0; i < box->count(); ++i)
                line += box->itemText(i) + "|";
        }
        if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            line += QString(" current=%1 tabs=").arg(tabs->currentIndex());
            for (int i = 0; i < tabs->count(); ++i)
                line += tabs->widget(i)->objectName() + ":" + tabs->tabText(i) + ":" +
                        QString::number(tabs->tabIcon(i).cacheKey() != 0) + "|";
        }
        if (auto *list = qobject_cast<ReportList *>(widget)) {
            line += QString(" grid=%1 rowselect=%2 columns=").arg(list->gridLines()).arg(list->fullRowSelect());
            for (int i = 0; i < list->header()->count(); ++i)
                line += testing::headerText(list, i) + "|";
            for (int row = 0; row < testing::rowCount(list); ++row)
                line += " row=" + testing::cellText(list, row, 0);
        }
        lines << line;
        widget = widget->nextInFocusChain();
    } while (widget && widget != window);
    return lines;
}

class HiddenPagesTest : public MainWindowFixture {
protected:
    // Starts the window as the program does: the pages wait for the first frame.
    void startAsTheProgram(const QStringList &arguments = {})
    {
        window = std::make_unique<TfrmMain>(folder(), arguments, [this] { return clock; }, dialogs);
        window->show();
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    }

    void prepareFolder()
    {
        QDir(folder()).mkdir("prefs");
        QDir(folder()).mkdir("data");
        writeFile("prefs/preferences.xml",
                  "<VLMR_PrefsFile><FileFormatVersion>1</FileFormatVersion>"
                  "<General><UserCustomColors>n</UserCustomColors></General>"
                  "<BreedingAndMedical><GridLines>N</GridLines><RowSelection>y</RowSelection><RowColors>Y</RowColors>"
                  "<OddRowColor>255</OddRowColor><EvenRowColor>-16777211</EvenRowColor>"
                  "<OddRowTextColor>65280</OddRowTextColor><EvenRowTextColor>16711680</EvenRowTextColor>"
                  "</BreedingAndMedical></VLMR_PrefsFile>");
        writeFile("data/withwhomf.xml", pickListFile("VLMR_WithWhomFComboDataFile", "WithWhomFemale", {"Bella"}));
        writeFile("data/withwhomm.xml", pickListFile("VLMR_WithWhomMComboDataFile", "WithWhomMale", {"Rocky"}));
        DogRecord bella;
        bella.Name = "Bella";
        bella.Gender = "F";
        bella.Breeding.push_back({"2020", "Rocky", "2021", "L-1", "4"});
        bella.Medical.push_back({"2019", "2020", "Monthly", "", ""});
        ASSERT_TRUE(saveRecordFile(path("Bella.dg4").toStdString(), bella).ok());
    }

    // Once the window is drawn and what comes after its first frame (the kennel's parent markers) is there.
    std::string settledSnapshot()
    {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->findChild<QLabel *>("lblSireNotInKennel") != nullptr; }));
        QCoreApplication::processEvents();
        return windowSnapshot(window.get()).join('\n').toStdString();
    }
};

TEST_F(HiddenPagesTest, OnlyTheMainPageIsMadeBeforeTheFirstFrameAndTheOthersRightAfterIt)
{
    prepareFolder();
    for (const bool withRecord : {false, true}) {
        const QStringList arguments = withRecord ? QStringList{path("Bella.dg4")} : QStringList{};
        start(arguments);
        const std::string allAtOnce = settledSnapshot();
        window.reset();

        startAsTheProgram(arguments);
        // A record with rows needs its pages before the first frame; a new record does not.
        EXPECT_EQ(window->pagesMade(), withRecord);
        auto *tabs = find<QTabWidget>("tcMain");
        EXPECT_EQ(tabs->count(), 4);
        EXPECT_EQ(tabs->tabText(3), "Preferences");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return window->pagesMade(); })) << withRecord;
        EXPECT_EQ(settledSnapshot(), allAtOnce) << withRecord;
        EXPECT_TRUE(QFile::exists(path("prefs/preferences.xml")));
        EXPECT_TRUE(dialogs.messages.empty());
        window.reset();
    }
}

TEST_F(HiddenPagesTest, APageReachedBeforeTheFirstFrameIsMadeAtOnce)
{
    prepareFolder();
    const struct {
        const char *what;
        std::function<void(TfrmMain &)> reach;
        const char *page;
    } kCases[] = {
        {"Ctrl+Tab", [](TfrmMain &w) { QTest::keyClick(w.focusWidget(), Qt::Key_Tab, Qt::ControlModifier); },
         "tsBreeding"},
        {"Ctrl+Shift+Tab",
         [](TfrmMain &w) { QTest::keyClick(w.focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); },
         "tsPreferences"},
        {"a click on the Medical tab",
         [](TfrmMain &w) {
             QTabBar *bar = w.findChild<QTabWidget *>("tcMain")->tabBar();
             QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
         },
         "tsMedical"},
    };
    for (const auto &c : kCases) {
        startAsTheProgram();
        ASSERT_FALSE(window->pagesMade()) << c.what;
        c.reach(*window);
        auto *tabs = find<QTabWidget>("tcMain");
        ASSERT_NE(tabs->currentWidget(), nullptr) << c.what;
        EXPECT_EQ(tabs->currentWidget()->objectName(), c.page) << c.what;
        EXPECT_TRUE(window->pagesMade()) << c.what;
        // The page made is whole: the male record's partners and the preferences read.
        EXPECT_EQ(comboItems("cboWithWhom"), QStringList({"Bella"})) << c.what;
        EXPECT_FALSE(find<ReportList>("lvwMedical")->gridLines()) << c.what;
        EXPECT_TRUE(find<QCheckBox>("chkPrefEnableRowColors")->isChecked()) << c.what;
        window.reset();
    }
}

TEST_F(HiddenPagesTest, ACommandBeforeTheFirstFrameFindsThePreferences)
{
    prepareFolder();
    startAsTheProgram();
    ASSERT_FALSE(window->pagesMade());
    // Ctrl+O asks for a record starting in the default folder, which the Preferences page holds.
    dialogs.fileAnswers.push_back(std::nullopt);
    pressShortcut(window->focusWidget(), QKeySequence("Ctrl+O"));
    EXPECT_TRUE(window->pagesMade());
    EXPECT_EQ(window->preferencesFromControls().gridLines, false);
}

} // namespace
} // namespace velmaro::testing
