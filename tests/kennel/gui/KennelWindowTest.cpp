// The kennel window on a real folder: table, filter, problems, pedigree and COI, test mating,
// opening a dog, exports, and the list following the folder. Driven by keys and mouse clicks.
#include "kennel/KennelCsv.h"
#include "kennel/gui/KennelWindow.h"
#include "kennel/gui/PedigreeView.h"
#include "record/RecordFile.h"
#include "support/RunProgram.h"
#include "window/ScriptedDialogs.h"

#include <QDir>
#include <QGroupBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QFile>
#include <QHeaderView>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <gtest/gtest.h>

using namespace velmaro;

namespace {

DogRecord dogRecord(const std::string &name, const std::string &registration, const std::string &sex,
                    const std::string &sire = "", const std::string &dam = "")
{
    DogRecord r;
    r.Name = name;
    r.Registration = registration;
    r.Gender = sex;
    r.SireRegistration = sire;
    r.DamRegistration = dam;
    r.Breed = "Beagle";
    return r;
}

class KennelWindowTest : public ::testing::Test {
protected:
    QTemporaryDir temporary;
    ScriptedDialogs dialogs;
    QStringList opened;
    std::unique_ptr<KennelWindow> window;

    QString kennelFolder() const { return temporary.path() + "/dogs"; }
    QString file(const QString &name) const { return kennelFolder() + "/" + name; }

    void save(const QString &name, const DogRecord &record) const
    {
        QDir().mkpath(QFileInfo(file(name)).path());
        ASSERT_TRUE(saveRecordFile(file(name).toStdString(), record).ok());
    }

    // Max and Molly's son and daughter, and their daughter Pup; Rex's record calls Max his dam.
    void writeKennel() const
    {
        save("Max.dg4", dogRecord("Max", "M-1", "M"));
        save("Molly.dg4", dogRecord("Molly", "F-1", "F"));
        save("Brother.dg4", dogRecord("Brother", "M-2", "M", "M-1", "F-1"));
        save("Sister.dg4", dogRecord("Sister", "F-2", "F", "M-1", "F-1"));
        save("litter/Pup.dg4", dogRecord("Pup", "P-1", "F", "M-2", "F-2"));
        save("Rex.dg4", dogRecord("Rex", "R-1", "M", "", "M-1"));
    }

    void open()
    {
        window = std::make_unique<KennelWindow>(kennelFolder(), temporary.path() + "/data/", dialogs,
                                                [this](const QString &path) { opened << path; });
        window->show();
        // As a window the user opens, it is the active one.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }, 2000));
        waitForScan();
    }

    void waitForScan() const
    {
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

    QTableView *table() const { return find<QTableView>("tblKennel"); }

    int rows() const { return table()->model()->rowCount(); }

    QStringList cells(KennelColumn column) const
    {
        QStringList shown;
        for (int row = 0; row < rows(); ++row)
            shown << table()->model()->index(row, static_cast<int>(column)).data().toString();
        return shown;
    }

    QStringList names() const { return cells(KennelColumn::Name); }

    void clickHeading(KennelColumn column) const
    {
        auto *header = table()->horizontalHeader();
        const int section = static_cast<int>(column);
        table()->scrollTo(table()->model()->index(0, section));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    }

    // Two clicks on a heading sort by it both ways (the first way depends on the order shown before).
    void checkBothOrders(KennelColumn column, const QStringList &ascending, const QStringList &descending) const
    {
        for (int click = 0; click < 2; ++click) {
            clickHeading(column);
            ASSERT_EQ(table()->horizontalHeader()->sortIndicatorSection(), static_cast<int>(column));
            const bool up = table()->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder;
            EXPECT_EQ(names(), up ? ascending : descending) << kennelColumnTitle(column) << (up ? " up" : " down");
        }
    }

    // Keys go where the user's keys go: to the open list of a box when there is one.
    static QWidget *keyTarget()
    {
        if (QWidget *popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::focusWidget();
    }

    static void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(keyTarget(), c.toLatin1());
    }

    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(keyTarget(), key, modifiers);
    }

    // Clicks into a box and selects its text, so that typing replaces it.
    void clickIntoBox(QLineEdit *box) const
    {
        QTest::mouseClick(box, Qt::LeftButton);
        ASSERT_TRUE(box->hasFocus());
        key(Qt::Key_A, Qt::ControlModifier);
    }

    // The labels of the open list of a box.
    static QStringList openList()
    {
        QStringList labels;
        auto *list = qobject_cast<QAbstractItemView *>(QApplication::activePopupWidget());
        if (!list)
            return labels;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            labels << list->model()->index(row, 0).data().toString();
        return labels;
    }

    QModelIndex rowNamed(const QString &name) const
    {
        for (int row = 0; row < rows(); ++row)
            if (table()->model()->index(row, 0).data().toString() == name)
                return table()->model()->index(row, 0);
        return {};
    }

    void clickDog(const QString &name) const
    {
        const QModelIndex index = rowNamed(name);
        ASSERT_TRUE(index.isValid()) << name.toStdString();
        table()->scrollTo(index);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(index).center());
    }

    QStringList problemTexts() const
    {
        QStringList texts;
        const QAbstractItemModel *problems = find<QListView>("lstKennelProblems")->model();
        for (int row = 0; row < problems->rowCount(); ++row)
            texts << problems->index(row, 0).data().toString();
        return texts;
    }

    void click(const char *button) const { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
};

} // namespace

TEST_F(KennelWindowTest, ShowsEveryDogSortedWithTheProblems)
{
    writeKennel();
    open();
    EXPECT_EQ(window->windowTitle(), "Kennel - Velmaro");
    EXPECT_EQ(names(), QStringList({"Brother", "Max", "Molly", "Pup", "Rex", "Sister"}));
    EXPECT_EQ(table()->model()->headerData(1, Qt::Horizontal).toString(), "Registration #");
    EXPECT_EQ(table()->model()->index(3, static_cast<int>(KennelColumn::File)).data().toString(), "litter/Pup.dg4");
    EXPECT_EQ(problemTexts(), QStringList({"The dam of \"Rex\" is \"Max\", whose record says male"}));
    EXPECT_EQ(find<QLabel>("lblKennelStatus")->text(), "6 dogs");
    EXPECT_FALSE(find<QProgressBar>("pbKennelScan")->isVisible());

    // A click on a column heading sorts by it, a second click the other way round.
    const int registration = static_cast<int>(KennelColumn::Registration);
    auto *header = table()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(registration) + 5, header->height() / 2));
    EXPECT_EQ(names().first(), "Molly"); // F-1
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(registration) + 5, header->height() / 2));
    EXPECT_EQ(names().first(), "Rex"); // R-1
}

// Opened without a kept layout, every column is wide enough for its whole heading
// ("Pedigree complete" was cut).
TEST_F(KennelWindowTest, EveryHeadingShowsWholeAtFirst)
{
    writeKennel();
    open();
    const QHeaderView *header = table()->horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        if (!header->isSectionHidden(column)) {
            EXPECT_GE(header->sectionSize(column), header->sectionSizeHint(column))
                << table()->model()->headerData(column, Qt::Horizontal).toString().toStdString();
        }
}

TEST_F(KennelWindowTest, UnknownParentIsAProblemAndThePedigreeSaysHowCompleteItIs)
{
    writeKennel();
    save("Typo.dg4", dogRecord("Typo", "T-1", "M", "M-l", "F-1")); // "M-l" for "M-1"
    open();
    const QStringList problems = problemTexts();
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems.at(1).toStdString(),
              "The sire of \"Typo\", registration \"M-l\", is not a dog of the kennel; did you mean \"Brother\" (M-2) or \"Max\" (M-1)?");
    clickDog("Typo");
    EXPECT_EQ(find<QLabel>("lblCoi")->text(), "COI (10 generations): 0.00%, pedigree 3% complete (5 generations)");
}

// Sorting ignores case, in the table and in the test mating's boxes.
TEST_F(KennelWindowTest, SortingIgnoresCase)
{
    for (const char *name : {"bella", "Alfie", "Carl", "alma"})
        save(QString(name) + ".dg4", dogRecord(name, "", "M"));
    open();
    EXPECT_EQ(names(), QStringList({"Alfie", "alma", "bella", "Carl"}));
    clickIntoBox(find<QLineEdit>("txtMatingSire"));
    key(Qt::Key_Down); // opens the list with every sire
    EXPECT_EQ(openList(), QStringList({"Alfie", "alma", "bella", "Carl"}));
    key(Qt::Key_Escape);
    table()->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(names(), QStringList({"Carl", "bella", "alma", "Alfie"}));
}

// Names in the order people read them (an accented letter with its letter, numbers by their value),
// dates by the day they name whichever way they are written, the texts that are no date after them.
TEST_F(KennelWindowTest, ColumnsSortAsPeopleReadThem)
{
    const struct {
        const char *name;
        const char *born;
    } dogs[] = {
        {"Zora", "12/31/2014"}, {"\xC3\x85sa", "01.02.2015"}, {"anna", "2015-01-03"},
        {"Dog 10", "unknown"},  {"Dog 9", ""},                  {"Bella", "2015-13-01"},
    };
    for (const auto &dog : dogs) {
        DogRecord r = dogRecord(dog.name, "", "F");
        r.DateBorn = dog.born;
        save(QString::fromUtf8(dog.name) + ".dg4", r);
    }
    open();
    const QString asa = QString::fromUtf8("\xC3\x85sa");
    struct Case {
        KennelColumn column;
        QStringList ascending, descending;
    };
    const Case cases[] = {
        {KennelColumn::Name,
         {"anna", asa, "Bella", "Dog 9", "Dog 10", "Zora"},
         {"Zora", "Dog 10", "Dog 9", "Bella", asa, "anna"}},
        // Dec 31st, Jan 3rd, Feb 1st; then "2015-13-01" and "unknown" in text order; the empty cell last.
        {KennelColumn::Born,
         {"Zora", "anna", asa, "Bella", "Dog 10", "Dog 9"},
         {asa, "anna", "Zora", "Bella", "Dog 10", "Dog 9"}},
    };
    for (const Case &c : cases)
        checkBothOrders(c.column, c.ascending, c.descending);
}

// Every dog's COI and completeness are columns that sort by the figure, the unreadable file (which has
// none) last either way.
TEST_F(KennelWindowTest, CoiAndCompletenessAreSortableColumns)
{
    writeKennel();
    QFile broken(file("Broken.dg4"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a record");
    broken.close();
    open();
    EXPECT_EQ(table()->model()->headerData(static_cast<int>(KennelColumn::Coi), Qt::Horizontal).toString(), "COI");
    EXPECT_EQ(table()->model()->headerData(static_cast<int>(KennelColumn::Completeness), Qt::Horizontal).toString(),
              "Pedigree complete");
    const QStringList byName = names();
    const QStringList coi = cells(KennelColumn::Coi);
    EXPECT_EQ(coi.at(byName.indexOf("Pup")), "25.00%");
    EXPECT_EQ(coi.at(byName.indexOf("Max")), "0.00%");
    EXPECT_EQ(coi.at(byName.indexOf("")), "") << "the unreadable file has no COI";
    EXPECT_EQ(cells(KennelColumn::Completeness).at(byName.indexOf("Pup")), "10%"); // 6 of 62

    struct Case {
        KennelColumn column;
        QStringList ascending, descending;
    };
    // Equal figures keep the order of their files: Brother, Broken, Max, Molly, Rex, Sister, litter/Pup.
    const Case cases[] = {
        {KennelColumn::Coi,
         {"Brother", "Max", "Molly", "Rex", "Sister", "Pup", ""},
         {"Pup", "Brother", "Max", "Molly", "Rex", "Sister", ""}},
        {KennelColumn::Completeness, // 0, 0, 1, 2, 2 and 6 of 62
         {"Max", "Molly", "Rex", "Brother", "Sister", "Pup", ""},
         {"Pup", "Brother", "Sister", "Rex", "Max", "Molly", ""}},
    };
    for (const Case &c : cases)
        checkBothOrders(c.column, c.ascending, c.descending);
}

// Typing in the filter and sorting keep the dog selected while it is shown, in the order chosen.
TEST_F(KennelWindowTest, FilterAndSortKeepTheSelectedDog)
{
    writeKennel();
    open();
    clickDog("Sister");
    clickHeading(KennelColumn::Registration);
    clickHeading(KennelColumn::Registration); // R-1, P-1, M-2, M-1, F-2, F-1
    auto *filter = find<QLineEdit>("txtKennelFilter");
    QTest::mouseClick(filter, Qt::LeftButton);
    type("-2");
    EXPECT_EQ(names(), QStringList({"Brother", "Sister"}));
    EXPECT_EQ(table()->currentIndex().data().toString(), "Sister");
    EXPECT_EQ(find<QLabel>("lblPedigreeDog")->text(), "Sister (F-2)");
    key(Qt::Key_Backspace);
    EXPECT_EQ(names(), QStringList({"Rex", "Pup", "Brother", "Max", "Sister", "Molly"}));
    EXPECT_EQ(table()->currentIndex().data().toString(), "Sister");
    clickHeading(KennelColumn::Name);
    EXPECT_EQ(table()->currentIndex().data().toString(), "Sister");
    QTest::mouseClick(filter, Qt::LeftButton);
    key(Qt::Key_End);
    type("1");
    EXPECT_EQ(names(), QStringList({"Max", "Molly", "Pup", "Rex"}));
    EXPECT_FALSE(table()->currentIndex().isValid());
    EXPECT_EQ(find<QLabel>("lblPedigreeDog")->text(), "Select a dog to see its pedigree.");
}

TEST_F(KennelWindowTest, FilterSearchesEveryColumnAsYouType)
{
    writeKennel();
    open();
    auto *filter = find<QLineEdit>("txtKennelFilter");
    QTest::keyClicks(filter, "m-");
    EXPECT_EQ(names(), QStringList({"Brother", "Max"}));
    QTest::keyClicks(filter, "2");
    EXPECT_EQ(names(), QStringList({"Brother"}));
    QTest::keyClick(filter, Qt::Key_Backspace);
    QTest::keyClick(filter, Qt::Key_Backspace);
    QTest::keyClick(filter, Qt::Key_Backspace);
    EXPECT_EQ(rows(), 6);
    QTest::keyClicks(filter, "LITTER/");
    EXPECT_EQ(names(), QStringList({"Pup"}));
}

TEST_F(KennelWindowTest, SelectedDogShowsItsPedigreeAndCoi)
{
    writeKennel();
    open();
    EXPECT_EQ(find<QLabel>("lblPedigreeDog")->text(), "Select a dog to see its pedigree.");
    EXPECT_FALSE(find<QPushButton>("cmdPrintPedigree")->isEnabled());
    clickDog("Pup");
    EXPECT_EQ(find<QLabel>("lblPedigreeDog")->text(), "Pup (P-1)");
    EXPECT_EQ(find<QLabel>("lblCoi")->text(), "COI (10 generations): 25.00%, pedigree 10% complete (5 generations)");
    auto *ancestors = find<QListWidget>("lstCommonAncestors");
    ASSERT_EQ(ancestors->count(), 2);
    EXPECT_EQ(ancestors->item(0)->text(), "Max (M-1): 12.50%");
    const PedigreeNode *tree = window->findChild<PedigreeView *>("pedigreeView")->tree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->sire->name, "Brother");
    EXPECT_EQ(tree->dam->dam->name, "Molly");

    // The keyboard moves the selection, and the pedigree follows.
    QTest::keyClick(table(), Qt::Key_Down);
    EXPECT_EQ(find<QLabel>("lblPedigreeDog")->text(), "Rex (R-1)");
    EXPECT_EQ(find<QLabel>("lblCoi")->text(), "COI (10 generations): 0.00%, pedigree 2% complete (5 generations)");
}

TEST_F(KennelWindowTest, EnterAndDoubleClickOpenTheDog)
{
    writeKennel();
    open();
    clickDog("Sister");
    QTest::keyClick(table(), Qt::Key_Return);
    EXPECT_EQ(opened, QStringList({file("Sister.dg4")}));
    const QModelIndex pup = rowNamed("Pup");
    // A double click as the window system delivers it: press, release, double click, release.
    const QPointF at = table()->visualRect(pup).center();
    const QPointF global = table()->viewport()->mapToGlobal(at);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        const bool released = type == QEvent::MouseButtonRelease;
        QMouseEvent event(type, at, global, Qt::LeftButton, released ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(table()->viewport(), &event);
    }
    EXPECT_EQ(opened, QStringList({file("Sister.dg4"), file("litter/Pup.dg4")}));
}

TEST_F(KennelWindowTest, TestMatingOfAnySireAndDam)
{
    writeKennel();
    open();
    auto *sire = find<QLineEdit>("txtMatingSire");
    auto *dam = find<QLineEdit>("txtMatingDam");
    auto *coi = find<QLabel>("lblMatingCoi");
    // The first sire and dam by name to begin with: Brother with his mother Molly.
    EXPECT_EQ(sire->text(), "Brother (M-2)");
    EXPECT_EQ(dam->text(), "Molly (F-1)");
    EXPECT_EQ(coi->text(), "COI of the litter (10 generations): 25.00%, pedigree 6% complete (5 generations)");

    // Typing lists the sires whose label holds the text, in any letter case.
    clickIntoBox(sire);
    type("m");
    EXPECT_EQ(openList(), QStringList({"Brother (M-2)", "Max (M-1)"}));
    type("a");
    EXPECT_EQ(openList(), QStringList({"Max (M-1)"}));
    key(Qt::Key_Escape);
    clickIntoBox(sire);
    type("bro");
    key(Qt::Key_Return); // the first found
    EXPECT_EQ(sire->text(), "Brother (M-2)");

    // Down and Enter take a dog from the list: Pup, his daughter by his full sister.
    clickIntoBox(dam);
    type("P");
    EXPECT_EQ(openList(), QStringList({"Pup (P-1)"}));
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(dam->text(), "Pup (P-1)");
    EXPECT_EQ(coi->text(), "COI of the litter (10 generations): 37.50%, pedigree 16% complete (5 generations)");

    // A click in the list takes a dog: Sister.
    clickIntoBox(dam);
    type("-");
    auto *list = qobject_cast<QAbstractItemView *>(QApplication::activePopupWidget());
    ASSERT_NE(list, nullptr);
    const QModelIndex sister = list->model()->index(2, 0);
    EXPECT_EQ(sister.data().toString(), "Sister (F-2)");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(sister).center());
    EXPECT_EQ(dam->text(), "Sister (F-2)");
    EXPECT_EQ(coi->text(), "COI of the litter (10 generations): 25.00%, pedigree 10% complete (5 generations)");
    EXPECT_EQ(find<QListWidget>("lstMatingAncestors")->count(), 2);

    // Leaving the box takes the dog typed: Rex, whose only known parent is Max.
    clickIntoBox(sire);
    type("rex");
    key(Qt::Key_Escape);
    QTest::mouseClick(table()->viewport(), Qt::LeftButton);
    EXPECT_EQ(sire->text(), "Rex (R-1)");
    EXPECT_EQ(coi->text(), "COI of the litter (10 generations): 12.50%, pedigree 8% complete (5 generations)");

    // A text no dog has chooses none.
    clickIntoBox(sire);
    type("nobody");
    EXPECT_EQ(openList(), QStringList());
    key(Qt::Key_Return);
    EXPECT_EQ(sire->text(), "nobody");
    EXPECT_EQ(coi->text(), "Choose a sire and a dam to see the COI of their litter.");
}

// A new scan of the folder keeps the order chosen, also by a column whose keys come after the list.
TEST_F(KennelWindowTest, NewScanKeepsTheOrderChosen)
{
    writeKennel();
    open();
    struct Case {
        KennelColumn column;
        int clicks;
        const char *added;
        QStringList order;
    };
    const Case cases[] = {
        {KennelColumn::Coi, 2, "new/Nell.dg4", {"Pup", "Brother", "Max", "Molly", "Rex", "Sister", "Nell"}},
        {KennelColumn::Registration, 1, "new/Abby.dg4", {"Molly", "Sister", "Max", "Brother", "Nell", "Abby", "Pup", "Rex"}},
    };
    for (const Case &c : cases) {
        for (int i = 0; i < c.clicks; ++i)
            clickHeading(c.column);
        const int before = rows();
        const QString name = QFileInfo(c.added).baseName();
        save(c.added, dogRecord(name.toStdString(), "N-" + std::to_string(before), "F"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rows() == before + 1 && !window->scanning(); }, 10000));
        QApplication::processEvents();
        EXPECT_EQ(names(), c.order) << kennelColumnTitle(c.column);
    }
}

TEST_F(KennelWindowTest, ListFollowsTheFolder)
{
    writeKennel();
    open();
    clickDog("Rex");
    save("new/Nell.dg4", dogRecord("Nell", "N-1", "F"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return rows() == 7; }, 10000)) << "an added file appears";
    EXPECT_TRUE(rowNamed("Nell").isValid());
    EXPECT_EQ(find<QLabel>("lblPedigreeDog")->text(), "Rex (R-1)") << "the selection stays";

    save("Max.dg4", dogRecord("Max the Second", "M-1", "M"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return rowNamed("Max the Second").isValid(); }, 10000)) << "a saved file";
    EXPECT_TRUE(problemTexts().value(0).contains("Max the Second"));

    QFile::remove(file("Rex.dg4"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return rows() == 6; }, 10000)) << "a removed file goes";
    EXPECT_EQ(problemTexts(), QStringList());

    // Closed, the window waits; shown again, it catches up.
    window->close();
    QFile::remove(file("new/Nell.dg4"));
    QTest::qWait(600);
    EXPECT_EQ(rows(), 6);
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return rows() == 5; }, 10000)) << "the change made while closed";
}

TEST_F(KennelWindowTest, ExportsAndPrints)
{
    writeKennel();
    open();
    const QString csvPath = temporary.path() + "/kennel.csv";
    dialogs.fileAnswers.push_back(csvPath);
    click("cmdExportCsv");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Exporting Kennel - Velmaro");
    EXPECT_EQ(dialogs.fileRequests[0].filter, "CSV Files (*.csv)|*.csv");
    EXPECT_TRUE(dialogs.fileRequests[0].confirmOverwrite);
    QFile csv(csvPath);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The columns of the list and of the command line, every dog's COI and completeness among them.
    const std::string exported = csv.readAll().toStdString();
    const test::TempFolder scratch;
    const test::ProgramRun cli = test::runCli({"kennel", kennelFolder().toStdString(), "--csv"}, scratch);
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    EXPECT_EQ(exported, cli.out);
    EXPECT_NE(exported.find(",breedingRows,medicalRows,COI,Pedigree complete\r\n"), std::string::npos);
    // Pup's parents are full siblings: 25% (1/4, Wright's 2 x (1/2)^3), and 6 of 62 ancestors known.
    EXPECT_NE(exported.find(",0,0,25.00%,9.68%\r\n"), std::string::npos) << exported;

    clickDog("Pup");
    const QString htmlPath = temporary.path() + "/pup.html";
    dialogs.fileAnswers.push_back(htmlPath);
    click("cmdSavePedigreeHtml");
    EXPECT_EQ(dialogs.fileRequests.back().title, "Saving Pedigree - Velmaro");
    QFile html(htmlPath);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(page.contains("<title>Pedigree of Pup</title>"));
    EXPECT_TRUE(page.contains("COI over 10 generations: <b>25.00%</b>"));

    QString printed;
    window->setPrinter([&printed](const QString &text) { printed = text; });
    click("cmdPrintPedigree");
    EXPECT_EQ(printed, page);

    // A page that cannot be written is reported.
    dialogs.fileAnswers.push_back(temporary.path() + "/no/such/folder/p.html");
    click("cmdSavePedigreeHtml");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Error: Cannot save file.");
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("The pedigree page could not be saved: "));
}

TEST_F(KennelWindowTest, AnotherFolderIsChosenAndAMissingOneSaysSo)
{
    writeKennel();
    window = std::make_unique<KennelWindow>(temporary.path() + "/missing", QString(), dialogs, nullptr);
    window->show();
    waitForScan();
    EXPECT_EQ(find<QLabel>("lblKennelStatus")->text(), "The folder cannot be read.");
    EXPECT_EQ(rows(), 0);

    dialogs.folderAnswers.push_back(kennelFolder() + "/litter");
    click("cmdKennelFolder");
    ASSERT_EQ(dialogs.folderRequests.size(), 1u);
    EXPECT_EQ(dialogs.folderRequests[0].title, "Choose the Kennel Folder - Velmaro");
    EXPECT_TRUE(find<QProgressBar>("pbKennelScan")->isVisible()) << "the bar shows while the folder is scanned";
    waitForScan();
    EXPECT_FALSE(find<QProgressBar>("pbKennelScan")->isVisible());
    EXPECT_EQ(names(), QStringList({"Pup"}));
    EXPECT_EQ(find<QLineEdit>("txtKennelFolder")->text(), kennelFolder() + "/litter");
}

// Names come from other breeders' files: markup in them is shown as typed, never rendered, and a
// name of any length leaves the window and the list as they were.
TEST_F(KennelWindowTest, DogNamesAreShownAsPlainTextAndNeverWidenTheWindow)
{
    writeKennel();
    const std::string rich = "<h1><font color=red>CH Rich</font></h1>";
    save("Rich.dg4", dogRecord(rich, "RR-1", "M"));
    save("<b>Twin</b>.dg4", dogRecord("Twin", "RR-1", "M"));
    const std::string longName(300000, 'W');
    save("Long.dg4", dogRecord("Long" + longName, "L-1", "M"));
    open();
    window->resize(900, 600);
    QApplication::processEvents();
    const int windowWidth = window->width();
    const int tableWidth = table()->width();

    auto *heading = find<QLabel>("lblPedigreeDog");
    clickDog(QString::fromStdString(rich));
    EXPECT_EQ(heading->textFormat(), Qt::PlainText);
    EXPECT_EQ(heading->text(), QString::fromStdString(rich + " (RR-1)")); // short enough to show whole
    for (const char *label : {"lblKennelStatus", "lblCoi", "lblMatingCoi"})
        EXPECT_EQ(find<QLabel>(label)->textFormat(), Qt::PlainText) << label;

    const QAbstractItemModel *problems = find<QListView>("lstKennelProblems")->model();
    bool sawTwin = false;
    for (int i = 0; i < problems->rowCount(); ++i) {
        const QString tip = problems->index(i, 0).data(Qt::ToolTipRole).toString();
        if (!tip.contains("Twin"))
            continue;
        sawTwin = true;
        QTextDocument shown;
        shown.setHtml(tip);
        EXPECT_TRUE(shown.toPlainText().contains("<b>Twin</b>.dg4")) << tip.toStdString();
        EXPECT_TRUE(shown.toPlainText().contains("\n")) << tip.toStdString(); // one file a line
    }
    EXPECT_TRUE(sawTwin);

    clickDog(QString::fromStdString("Long" + longName));
    QApplication::processEvents();
    EXPECT_EQ(window->width(), windowWidth);
    EXPECT_EQ(table()->width(), tableWidth);
    EXPECT_TRUE(heading->text().startsWith("LongW"));
    EXPECT_LT(heading->text().size(), 1000);
    EXPECT_LE(heading->fontMetrics().horizontalAdvance(heading->text()), heading->width());
    QTextDocument tip;
    tip.setHtml(heading->toolTip());
    EXPECT_EQ(tip.toPlainText(), QString::fromStdString("Long" + longName + " (L-1)"));
}

namespace {

// The centre of a box of the pedigree, scrolled into sight as the user would.
QPoint pedigreeBox(PedigreeView *view, int generation, int index)
{
    const QRect box = view->boxRect(generation, index);
    EXPECT_TRUE(box.isValid()) << generation << "," << index;
    if (auto *area = qobject_cast<QScrollArea *>(view->parentWidget()->parentWidget()))
        area->ensureVisible(box.center().x(), box.center().y());
    return box.center();
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

// A click on an ancestor selects it, in the list too; its offspring are listed with their other
// parent and are chosen the same way; Alt+Left and Alt+Right go back and forward.
TEST_F(KennelWindowTest, MovingThroughTheFamilyWithClicksAndBackAndForward)
{
    writeKennel();
    save("Typo.dg4", dogRecord("Typo", "T-1", "M", "M-l", "F-2")); // a sire no dog has
    open();
    auto *view = window->findChild<PedigreeView *>("pedigreeView");
    auto *heading = find<QLabel>("lblPedigreeDog");
    auto *offspring = find<QListWidget>("lstOffspring");
    const auto selectedName = [this] { return table()->currentIndex().siblingAtColumn(0).data().toString(); };

    clickDog("Pup");
    QTest::mouseClick(view, Qt::LeftButton, {}, pedigreeBox(view, 1, 0)); // her sire, Brother
    EXPECT_EQ(heading->text(), "Brother (M-2)");
    EXPECT_EQ(selectedName(), "Brother");
    EXPECT_EQ(itemTexts(offspring), QStringList({"Pup (P-1), dam: Sister (F-2)"}));
    QTest::mouseClick(view, Qt::LeftButton, {}, pedigreeBox(view, 1, 0)); // his sire, Max
    EXPECT_EQ(selectedName(), "Max");
    // Max's offspring, each with the other parent: Rex's record names Max as his dam.
    EXPECT_EQ(itemTexts(offspring), QStringList({"Brother (M-2), dam: Molly (F-1)", "Rex (R-1), sire: unknown",
                                                 "Sister (F-2), dam: Molly (F-1)"}));
    // An offspring is chosen with a click.
    QTest::mouseClick(offspring->viewport(), Qt::LeftButton, {}, offspring->visualItemRect(offspring->item(2)).center());
    EXPECT_EQ(selectedName(), "Sister");
    EXPECT_EQ(itemTexts(offspring), QStringList({"Pup (P-1), sire: Brother (M-2)", "Typo (T-1), sire: (M-l)"}));

    // Back and forward through Pup, Brother, Max, Sister.
    const struct {
        Qt::Key key;
        const char *dog;
    } steps[] = {{Qt::Key_Left, "Max"},     {Qt::Key_Left, "Brother"}, {Qt::Key_Left, "Pup"},
                 {Qt::Key_Left, "Pup"},     {Qt::Key_Right, "Brother"}, {Qt::Key_Right, "Max"},
                 {Qt::Key_Right, "Sister"}, {Qt::Key_Right, "Sister"}};
    for (const auto &step : steps) {
        QTest::keyClick(table(), step.key, Qt::AltModifier);
        EXPECT_EQ(selectedName(), step.dog) << (step.key == Qt::Key_Left ? "back to " : "forward to ") << step.dog;
    }
    // A dog chosen after going back drops the dogs ahead, as a browser does; the arrow buttons do
    // what the keys do.
    QTest::keyClick(table(), Qt::Key_Left, Qt::AltModifier); // Max
    QTest::keyClick(table(), Qt::Key_Left, Qt::AltModifier); // Brother
    clickDog("Molly");
    EXPECT_FALSE(find<QToolButton>("cmdKennelForward")->isEnabled());
    QTest::keyClick(table(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(selectedName(), "Molly");
    QTest::mouseClick(find<QToolButton>("cmdKennelBack"), Qt::LeftButton);
    EXPECT_EQ(selectedName(), "Brother");

    // A box of a parent that is no dog of the kennel chooses nothing.
    clickDog("Typo");
    QTest::mouseClick(view, Qt::LeftButton, {}, pedigreeBox(view, 1, 0));
    EXPECT_EQ(selectedName(), "Typo");
}

// The boxes are reached with the keys too, and a dog the filter hides is shown by clearing it.
TEST_F(KennelWindowTest, EnterOnABoxSelectsItEvenWhenTheFilterHidesIt)
{
    writeKennel();
    open();
    auto *filter = find<QLineEdit>("txtKennelFilter");
    QTest::keyClicks(filter, "pup");
    ASSERT_EQ(names(), QStringList({"Pup"}));
    clickDog("Pup");
    auto *view = window->findChild<PedigreeView *>("pedigreeView");
    view->setFocus(Qt::TabFocusReason);
    const struct {
        Qt::Key key;
        std::pair<int, int> box;
    } moves[] = {
        {Qt::Key_Right, {1, 0}}, // Brother
        {Qt::Key_Right, {2, 0}}, // Max
        {Qt::Key_Down, {2, 1}},  // Molly
        {Qt::Key_Down, {2, 2}},  // Max again, Sister's sire
        {Qt::Key_Left, {1, 1}},  // Sister
        {Qt::Key_Up, {1, 0}},    // Brother
        {Qt::Key_Home, {0, 0}},  // Pup
        {Qt::Key_Down, {0, 0}},  // nothing below her
        {Qt::Key_Right, {1, 0}},
        {Qt::Key_Down, {1, 1}},  // Sister
    };
    for (const auto &move : moves) {
        QTest::keyClick(view, move.key);
        EXPECT_EQ(view->currentBox(), move.box) << QKeySequence(move.key).toString().toStdString();
    }
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("lblPedigreeDog")->text(), "Sister (F-2)");
    EXPECT_EQ(filter->text(), "");
    EXPECT_EQ(rows(), 6);
    EXPECT_EQ(table()->currentIndex().siblingAtColumn(0).data().toString(), "Sister");
    EXPECT_EQ(view->currentBox(), std::make_pair(0, 0)) << "the keys start again at the dog shown";
}

// The keys of the window, pressed as the user presses them.
TEST_F(KennelWindowTest, KeysOfTheWindow)
{
    writeKennel();
    int helpAsked = 0;
    open();
    window->setHelp([&helpAsked] { ++helpAsked; });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *filter = find<QLineEdit>("txtKennelFilter");
    EXPECT_EQ(QApplication::focusWidget(), filter) << "the filter has the focus when the window opens";

    clickDog("Max");
    QTest::keyClick(table(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), filter);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(helpAsked, 1);

    // Tab leaves the table at once, wherever in the row it is.
    table()->setFocus();
    QTest::keyClick(table(), Qt::Key_Right);
    QTest::keyClick(table(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), find<QListView>("lstKennelProblems"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), table());

    // Tab from the filter reaches the test mating going forwards.
    filter->setFocus();
    QStringList passed;
    for (int i = 0; i < 20 && QApplication::focusWidget() != find<QPushButton>("cmdWhelpLitter"); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        passed << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(passed, QStringList({"tblKennel", "lstKennelProblems", "pedigreeView", "cmdPrintPedigree",
                                   "cmdSavePedigreeHtml", "lstCommonAncestors", "lstOffspring", "txtMatingSire",
                                   "txtMatingDam", "cmdWhelpLitter"}));

    for (const auto &close : {QKeySequence(Qt::Key_Escape), QKeySequence("Ctrl+W")}) {
        SCOPED_TRACE(close.toString().toStdString());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keySequence(QApplication::focusWidget(), close);
        EXPECT_FALSE(window->isVisible());
    }
}

// Every label leads to its box by its underlined letter, and no letter leads to two places.
TEST_F(KennelWindowTest, EveryLabelHasItsLetterAndNoTwoLettersAreTheSame)
{
    writeKennel();
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QMap<QChar, QString> letters;
    const auto takeLetter = [&letters](const QString &text, const QString &owner) {
        const qsizetype amp = text.indexOf('&');
        if (amp < 0 || amp + 1 >= text.size())
            return QChar();
        const QChar letter = text.at(amp + 1).toLower();
        EXPECT_FALSE(letters.contains(letter))
            << "Alt+" << QString(letter).toStdString() << ": " << letters.value(letter).toStdString() << " and "
            << owner.toStdString();
        letters.insert(letter, owner);
        return letter;
    };
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        takeLetter(button->text(), button->objectName());
    for (QGroupBox *box : window->findChildren<QGroupBox *>())
        takeLetter(box->title(), box->objectName());
    int labelled = 0;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->text().endsWith(':'))
            continue; // not a box's label
        SCOPED_TRACE(label->text().toStdString());
        ++labelled;
        ASSERT_NE(label->buddy(), nullptr);
        const QChar letter = takeLetter(label->text(), label->objectName());
        ASSERT_FALSE(letter.isNull()) << "no underlined letter";
        table()->setFocus();
        QTest::keyClick(table(), letter.toLatin1(), Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), label->buddy());
    }
    EXPECT_GE(labelled, 7);
}

// The dialogs of the window belong to it: each request names the window, so the dialog is placed
// over it and the focus comes back to it.
TEST_F(KennelWindowTest, ItsDialogsBelongToIt)
{
    writeKennel();
    open();
    clickDog("Pup");
    dialogs.folderAnswers.push_back(std::nullopt);
    click("cmdKennelFolder");
    click("cmdExportCsv");
    click("cmdSavePedigreeHtml");
    dialogs.fileAnswers.push_back(temporary.path() + "/no/such/folder/p.html");
    click("cmdSavePedigreeHtml");
    ASSERT_EQ(dialogs.folderRequests.size(), 1u);
    EXPECT_EQ(dialogs.folderRequests[0].parent, window.get());
    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    for (const FileDialogRequest &request : dialogs.fileRequests)
        EXPECT_EQ(request.parent, window.get()) << request.title.toStdString();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].parent, window.get());
}

// With the real dialogs: the Export dialog opens over the kennel window, not over the window that
// owns the program's other dialogs, and closing it gives the focus back to the kennel window.
TEST_F(KennelWindowTest, TheRealDialogOpensOverTheWindowAndGivesTheFocusBack)
{
    writeKennel();
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 300, 200);
    mainWindow.show();
    QtUserDialogs realDialogs(&mainWindow);
    window = std::make_unique<KennelWindow>(kennelFolder(), QString(), realDialogs, nullptr);
    window->resize(900, 640);
    window->show();
    waitForScan();
    window->move(400, 300);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto *exportButton = find<QPushButton>("cmdExportCsv");
    exportButton->setFocus();

    // The dialog is looked at, and closed with Escape, from inside its own event loop.
    QWidget *parentOfDialog = nullptr;
    QRect dialogFrame;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        parentOfDialog = dialog->parentWidget();
        dialogFrame = dialog->frameGeometry();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    watch.start(50);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    watch.stop();
    EXPECT_EQ(parentOfDialog, window.get());
    EXPECT_TRUE(window->frameGeometry().contains(dialogFrame.center()))
        << dialogFrame.x() << "," << dialogFrame.y() << " over " << window->frameGeometry().x();
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), exportButton);
}

// A pedigree of few generations spreads over the view, centred where its columns stop growing; a
// deep one keeps the room it needs and scrolls.
TEST_F(KennelWindowTest, APedigreeFitsItsViewAndADeepOneScrolls)
{
    writeKennel();
    // Deep's sire line goes back five generations.
    save("Deep.dg4", dogRecord("Deep", "D-0", "M", "D-1"));
    for (int g = 1; g <= 5; ++g)
        save(QString("Deep%1.dg4").arg(g), dogRecord("Deep " + std::to_string(g), "D-" + std::to_string(g), "M",
                                                     g < 5 ? "D-" + std::to_string(g + 1) : ""));
    open();
    auto *view = window->findChild<PedigreeView *>("pedigreeView");
    auto *area = qobject_cast<QScrollArea *>(view->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    const int deepHeight = (1 << 5) * 15 + 3; // 32 rows of the last generation, and the gap

    const struct {
        const char *dog;
        int generations; // shown: up to the last known ancestor
    } kCases[] = {{"Max", 0}, {"Brother", 1}, {"Pup", 2}, {"Deep", 5}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(c.dog);
        clickDog(c.dog);
        QApplication::processEvents();
        ASSERT_EQ(view->shownGenerations(), c.generations);
        QRect boxes;
        for (int g = 0; g <= c.generations; ++g)
            for (int i = 0; i < (1 << g); ++i)
                boxes |= view->boxRect(g, i);
        const QRect dog = view->boxRect(0, 0);
        if (c.generations == 5) {
            EXPECT_EQ(view->minimumHeight(), deepHeight);
            EXPECT_GE(view->height(), deepHeight);
            EXPECT_EQ(area->verticalScrollBar()->maximum(), std::max(0, view->height() - area->viewport()->height()));
            continue;
        }
        // Short: the view is the viewport, not a corner of it ...
        EXPECT_EQ(view->size(), area->viewport()->size());
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
        // ... the tree is centred across it, filling it unless its boxes are as wide as they get ...
        const int leftMargin = boxes.left();
        const int rightMargin = view->width() - 1 - boxes.right();
        EXPECT_LE(std::abs(leftMargin - rightMargin), 2) << leftMargin << " " << rightMargin;
        EXPECT_TRUE(leftMargin <= 16 || dog.width() == 280) << leftMargin << " " << dog.width();
        // ... and its generations share the height: the dog in the middle, its parents at a quarter
        // and three quarters.
        EXPECT_LE(std::abs(dog.center().y() - view->height() / 2), 2);
        if (c.generations >= 1) {
            EXPECT_LE(std::abs(view->boxRect(1, 0).center().y() - view->height() / 4), 2);
            EXPECT_LE(std::abs(view->boxRect(1, 1).center().y() - view->height() * 3 / 4), 2);
        }
    }
}
