// The kennel window's table model of 10,000 dogs, sorted by name, without a view: the filter taking
// one more keystroke, as the filter box does while the user types, and the table taking a new scan.
// The window itself at 100,000 dogs, through real key presses, is bench_kennel_window_gui.
// Run: build/bench/bench_kennel_filter_gui
#include "BenchSupport.h"

#include "kennel/gui/KennelTableModel.h"

#include <QTableView>

using namespace velmaro;

namespace {

std::shared_ptr<KennelSnapshot> tenThousandDogs()
{
    std::vector<KennelDog> dogs;
    for (int i = 0; i < 10000; ++i) {
        KennelDog dog;
        const std::string n = std::to_string(i);
        dog.file = "/kennel/sub" + std::to_string(i % 10) + "/dog" + n + ".dg4";
        dog.outcome = LoadOutcome::Loaded;
        dog.record.Name = "Dog " + n;
        dog.record.Registration = "REG-" + n;
        dog.record.Gender = i % 2 ? "F" : "M";
        dog.record.Breed = "Beagle";
        dog.record.Color = "Tricolour";
        dog.record.DateBorn = "2015-04-0" + std::to_string(i % 9 + 1);
        dog.record.DamName = "Dog " + std::to_string(i / 2);
        dog.record.SireName = "Dog " + std::to_string(i / 3);
        dogs.push_back(std::move(dog));
    }
    auto snapshot = std::make_shared<KennelSnapshot>();
    snapshot->folder = "/kennel";
    snapshot->folderReadable = true;
    snapshot->filter.setDogs(dogs, snapshot->folder);
    snapshot->kennel = Kennel(std::move(dogs));
    snapshot->sortKeys = kennelSortKeys(snapshot->kennel, snapshot->folder, {KennelColumn::Name});
    return snapshot;
}

void BM_FilterKeystroke(benchmark::State &state)
{
    KennelTableModel model;
    model.setSnapshot(tenThousandDogs());
    model.sort(0, Qt::AscendingOrder);
    // Typing "dog 12" and taking it back again, one key at a time.
    const QStringList texts{"d", "do", "dog", "dog ", "dog 1", "dog 12", "dog 1", "dog ", "dog", "do", "d", ""};
    int next = 0;
    for (auto _ : state) {
        model.setFilterText(texts[next]);
        benchmark::DoNotOptimize(model.rowCount());
        next = (next + 1) % static_cast<int>(texts.size());
    }
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_TableTakesANewScan(benchmark::State &state)
{
    KennelTableModel model;
    model.sort(0, Qt::AscendingOrder);
    const auto snapshot = tenThousandDogs();
    for (auto _ : state) {
        model.setSnapshot(snapshot);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_TableTakesANewScan)->Unit(benchmark::kMillisecond);

} // namespace

VELMARO_GUI_BENCHMARK_MAIN();
