// Opening a record of 10,000 breeding and 10,000 medical rows into the window, against the core
// reading the same file; and deleting half of the rows, which must grow linearly with the list.
#include "BenchSupport.h"

#include "record/RecordFile.h"
#include "window/TfrmMain.h"

#include <QTreeView>

using namespace velmaro;

namespace {

struct RecordFixture {
    QTemporaryDir folder;
    QString path;

    explicit RecordFixture(int rows)
    {
        DogRecord record;
        record.Name = "Rex";
        for (int i = 0; i < rows; ++i) {
            const std::string n = std::to_string(i);
            record.Breeding.push_back({"2020-" + n, "Partner " + n, "2021-" + n, "Owner " + n, n});
            record.Medical.push_back({"DA " + n, "Rabies " + n, "Worms " + n, "Screen " + n, "Other " + n});
        }
        path = folder.path() + "/Rex.dg4";
        saveRecordFile(path.toStdString(), record);
    }
};

constexpr int kRows = 10000;

void BM_CoreReadRecordFile(benchmark::State &state)
{
    RecordFixture file(kRows);
    for (auto _ : state) {
        RecordLoad load = readRecordFile(file.path.toStdString());
        benchmark::DoNotOptimize(load);
    }
}
BENCHMARK(BM_CoreReadRecordFile)->Unit(benchmark::kMillisecond);

void BM_WindowLoadRecordFile(benchmark::State &state)
{
    RecordFixture file(kRows);
    bench::YesDialogs dialogs;
    TfrmMain window(file.folder.path() + "/", {}, bench::fixedClock, dialogs);
    window.show();
    for (auto _ : state) {
        window.LoadRecordFile(file.path);
        QApplication::processEvents(); // the lists lay out and paint what a user would see
    }
    state.counters["rows"] = double(window.findChild<QTreeView *>("lvwBreeding")->model()->rowCount());
}
BENCHMARK(BM_WindowLoadRecordFile)->Unit(benchmark::kMillisecond);

// Deletes every other row of a list of n rows, the worst mixture for a row-by-row delete.
void BM_DeleteEveryOtherBreedingRow(benchmark::State &state)
{
    const int rows = int(state.range(0));
    RecordFixture file(rows);
    bench::YesDialogs dialogs;
    TfrmMain window(file.folder.path() + "/", {}, bench::fixedClock, dialogs);
    window.show();
    auto *list = window.findChild<QTreeView *>("lvwBreeding");
    for (auto _ : state) {
        state.PauseTiming();
        window.LoadRecordFile(file.path);
        // The rows are selected in one go, as a selection of many separate rows is built up.
        QItemSelection selection;
        for (int i = 0; i < rows; i += 2)
            selection.select(list->model()->index(i, 0), list->model()->index(i, 0));
        list->selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        state.ResumeTiming();
        window.cmdDeleteBreedingRecordClick();
    }
    state.SetComplexityN(rows);
}
BENCHMARK(BM_DeleteEveryOtherBreedingRow)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

VELMARO_GUI_BENCHMARK_MAIN()
