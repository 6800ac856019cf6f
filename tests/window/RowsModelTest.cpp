// The breeding and medical lists follow the record's rows through their model: each change (added,
// edited, deleted, undone, redone) tells the list exactly which rows came, went or changed, so the
// row the user selected and the place the list is scrolled to stay where they were.
#include "MainWindowFixture.h"

#include "record/RecordFile.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <functional>

namespace velmaro::testing {
namespace {

// Gives each test a breeding page opened from a saved record with a known number of rows, plus
// small readers and key senders for that page's list and its Bred box.
class RowsModelTest : public MainWindowFixture {
protected:
    // Writes a record named Rex whose breeding rows have first cells "B0" to "B<count-1>" and
    // "Max" in the second column, saves it as Rex.dg4 and opens it. The window must be active
    // before key clicks can reach the focused widget. For example, count 3 gives first cells B0,
    // B1 and B2. A failed ASSERT here returns only from this helper.
    void startWithRows(int count)
    {
        DogRecord record;
        record.Name = "Rex";
        for (int i = 0; i < count; ++i)
            record.Breeding.push_back({"B" + std::to_string(i), "Max", "", "", ""});
        ASSERT_TRUE(saveRecordFile(path("Rex.dg4").toStdString(), record).ok());
        start({path("Rex.dg4")});
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        find<QTabWidget>("tcMain")->setCurrentIndex(TfrmMain::kPageBreeding);
    }

    ReportList *view() const { return list("lvwBreeding"); }
    int scroll() const { return view()->verticalScrollBar()->value(); }
    QList<int> selected() const { return view()->selectedRowPositions(); }
    // Reads column 0 of every row, top to bottom, so a step's effect on the list's order can be
    // compared as one list.
    QStringList firstCells() const
    {
        QStringList cells;
        for (int row = 0; row < rowCount(view()); ++row)
            cells << cellText(view(), row, 0);
        return cells;
    }
    QWidget *bredBox() const { return find<QWidget>("cboBred"); }
    // Focuses the list first so the key goes through the list's own key handling rather than
    // whatever had the focus.
    void pressOnList(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key(key), modifiers);
    }
    // Undo and redo are sent here, in the Bred box, as the user would type them while entering a
    // row.
    void pressInBox(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        bredBox()->setFocus();
        QTest::keyClick(bredBox(), Qt::Key(key), modifiers);
    }
};

// What one step told the list, as [first, last] of each kind of signal.
struct Told {
    // Each pair is the first and last row of one signal, in the order the signals came; an empty
    // list means the step may emit none of that kind.
    QList<QPair<int, int>> inserted, removed, changed;
    int resets = 0;
};

TEST_F(RowsModelTest, EachChangeTellsTheListItsRowsAndTheSelectionAndScrollStay)
{
    // Sixty rows are enough to scroll. Four Page Downs move the view down without reaching the
    // end, which the asserts below check.
    startWithRows(60);
    // Scrolled down by keys, then a row in view clicked.
    for (int i = 0; i < 4; ++i)
        pressOnList(Qt::Key_PageDown);
    // Takes the row under the viewport's centre so the click lands on a row that is fully in view
    // after scrolling.
    const QRect middle = rowRect(view(), view()->indexAt(view()->viewport()->rect().center()).row());
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, Qt::NoModifier, middle.center());
    ASSERT_EQ(selected().size(), 1);
    const int row = selected().first();
    const int scrolled = scroll();
    ASSERT_GT(scrolled, 0);
    ASSERT_LT(scrolled, view()->verticalScrollBar()->maximum());

    // Each step acts, then states which rows each signal must name. For example, adding B60 to 60
    // rows inserts row 60 alone, so inserted is {60, 60}, and undoing it removes the same row.
    const struct {
        const char *step;
        std::function<void()> act;
        Told told;
        QString cell; // the first cell of the selected row afterwards
    } kSteps[] = {
        {"a row added with Enter",
         [&] {
             QTest::keyClicks(bredBox(), "B60");
             pressInBox(Qt::Key_Return);
         },
         {{{60, 60}}, {}, {}},
         QString("B%1").arg(row)},
        {"the add undone", [&] { pressInBox(Qt::Key_Z, Qt::ControlModifier); }, {{}, {{60, 60}}, {}}, QString("B%1").arg(row)},
        {"the add redone", [&] { pressInBox(Qt::Key_Y, Qt::ControlModifier); }, {{{60, 60}}, {}, {}}, QString("B%1").arg(row)},
        {"the selected row edited with F2 and Enter",
         [&] {
             // F2 loads the selected row into the boxes. The expected cell B<row>x shows that the
             // typed x is appended to the loaded text.
             pressOnList(Qt::Key_F2);
             QTest::keyClicks(bredBox(), "x");
             pressInBox(Qt::Key_Return);
         },
         {{}, {}, {{row, row}}},
         QString("B%1x").arg(row)},
        {"the edit undone", [&] { pressInBox(Qt::Key_Z, Qt::ControlModifier); }, {{}, {}, {{row, row}}}, QString("B%1").arg(row)},
    };
    // The spies are made anew for each step, so their counts cover only that step's action.
    for (const auto &s : kSteps) {
        QSignalSpy inserted(view()->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(view()->model(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(view()->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(view()->model(), &QAbstractItemModel::modelReset);
        s.act();
        // rowsInserted and rowsRemoved carry (parent, first, last), so arguments 1 and 2 are read.
        // dataChanged carries (topLeft, bottomRight, roles), so the rows of indexes 0 and 1 are
        // read.
        const auto ranges = [](const QSignalSpy &spy, bool indexes) {
            QList<QPair<int, int>> result;
            for (const QList<QVariant> &signal : spy)
                result.append(indexes ? qMakePair(signal[0].toModelIndex().row(), signal[1].toModelIndex().row())
                                      : qMakePair(signal[1].toInt(), signal[2].toInt()));
            return result;
        };
        EXPECT_EQ(ranges(inserted, false), s.told.inserted) << s.step;
        EXPECT_EQ(ranges(removed, false), s.told.removed) << s.step;
        EXPECT_EQ(ranges(changed, true), s.told.changed) << s.step;
        // A reset would drop the selection and the scroll position, so no step may fall back to
        // one.
        EXPECT_EQ(reset.count(), 0) << s.step;
        EXPECT_EQ(selected(), QList<int>{row}) << s.step;
        EXPECT_EQ(cellText(view(), row, 0), s.cell) << s.step;
        EXPECT_EQ(scroll(), scrolled) << s.step;
    }

    // Deleting the selected row takes that row alone out; the list stays where it was scrolled.
    QSignalSpy removed(view()->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(view()->model(), &QAbstractItemModel::modelReset);
    // The Yes answer is queued before the key press, so the delete confirmation is answered Yes.
    dialogs.messageAnswers = {kButtonYes};
    pressOnList(Qt::Key_Delete);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), row);
    EXPECT_EQ(removed[0][2].toInt(), row);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(scroll(), scrolled);
    // After the redo there are 61 rows, so deleting the one selected row leaves 60.
    EXPECT_EQ(rowCount(view()), 60);
}

TEST_F(RowsModelTest, DeletingRowsInFewOrManyRunsAndUndoingItShowsTheRecordsRows)
{
    const struct {
        const char *what;
        QList<int> rows;
    } kCases[] = {
        {"one row", {7}},
        {"three runs", {0, 1, 2, 10, 11, 39}},
        {"every other row", [] {
             QList<int> rows;
             for (int i = 0; i < 40; i += 2)
                 rows << i;
             return rows;
         }()},
        {"all rows", [] {
             QList<int> rows;
             for (int i = 0; i < 40; ++i)
                 rows << i;
             return rows;
         }()},
    };
    for (const auto &c : kCases) {
        // Each case opens a fresh window on a new 40-row record. The window.reset() at the end of
        // the loop closes it before the next case.
        startWithRows(40);
        const QStringList before = firstCells();
        QStringList after = before;
        // Removes from the back so that each removal leaves the indexes still to be removed
        // unchanged. For example, {0, 1, 2} removes 2, then 1, then 0.
        for (auto row = c.rows.rbegin(); row != c.rows.rend(); ++row)
            after.removeAt(*row);

        // Clears first so that only the case's rows are selected when Delete is pressed.
        view()->clearSelection();
        for (int row : c.rows)
            selectRow(view(), row);
        dialogs.messageAnswers = {kButtonYes};
        pressOnList(Qt::Key_Delete);
        EXPECT_EQ(firstCells(), after) << c.what;
        // For example, "three runs" deletes 6 of 40 rows, so the panel reads "Breeding: 34 /
        // Medical: 0 / Total: 34".
        EXPECT_EQ(panel(1), QString("Breeding: %1 / Medical: 0 / Total: %1").arg(after.size())) << c.what;
        pressInBox(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(firstCells(), before) << c.what;
        pressInBox(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(firstCells(), after) << c.what;
        // What the list shows is what is saved.
        ASSERT_TRUE(window->SaveRecordFile(path("Check.dg4")));
        QStringList savedCells;
        // BredDate is the field behind the list's first column, so the saved first fields must
        // match the first cells the list shows.
        for (const BreedingRow &saved : readRecordFile(path("Check.dg4").toStdString()).record.Breeding)
            savedCells << QString::fromStdString(saved.BredDate);
        EXPECT_EQ(savedCells, after) << c.what;
        window.reset();
    }
}

} // namespace
} // namespace velmaro::testing
