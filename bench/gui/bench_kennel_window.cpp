// The kennel window on 100,000 related dogs over 25 generations (bench/BigKennel.h, generated once
// into $VELMARO_BENCH_BIG_DIR), in the real event loop and through real key presses, each figure
// beside its baseline measured in the same run:
//   - cli_ms: `velmaro-cli kennel DIR --cache CACHE` from a warm cache (the baseline of the window);
//     list_ms: a new window on the same folder and cache to its list drawn, list_to_cli its ratio
//     (goal: at most 1.5); figures_ms: to every dog's COI shown as well.
//   - key_ms: one key press in the filter (typing "dog 12" and taking it back) to the table drawn
//     again, median and longest (goal: under 50); key_bare_ms: the same presses in a lone text box.
//   - select_ms: Down in the table (sorted youngest first) to the dog's pedigree and COI drawn,
//     median and longest (goal: under 100); select_bare_ms: Down in a bare table of the same model.
//   - mating_key_ms: one key press typing "dog 99" in the test mating's sire box, to the list of the
//     sires found drawn (against key_bare_ms).
// Run: build/bench/bench_kennel_window_gui   (velmaro-cli is found beside the benchmarks, or set
// VELMARO_CLI to it)
#include "../BigKennel.h"
#include "BenchSupport.h"

#include "kennel/gui/KennelWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <algorithm>

using namespace velmaro;

namespace {

QString cliPath()
{
    const QString given = qEnvironmentVariable("VELMARO_CLI");
    return given.isEmpty() ? QCoreApplication::applicationDirPath() + "/../src/velmaro-cli" : given;
}

double runCli(const QString &folder, const QString &cache)
{
    QProcess cli;
    cli.setStandardOutputFile(QProcess::nullDevice());
    cli.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    cli.start(cliPath(), {"kennel", folder, "--cache", cache});
    if (!cli.waitForFinished(600000) || cli.exitCode() != 0)
        std::abort();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double longest(const std::vector<double> &values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// A key press and the drawing it causes.
double timedKey(QWidget *target, Qt::Key key, char text = 0)
{
    QElapsedTimer timer;
    timer.start();
    if (text)
        QTest::keyClick(target, text);
    else
        QTest::keyClick(target, key);
    QApplication::processEvents();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

struct OpenWindow {
    std::unique_ptr<KennelWindow> window;
    double listMs = 0;
    double figuresMs = 0;
};

OpenWindow openWindow(const QString &folder, const QString &cache, bench::YesDialogs &dialogs)
{
    OpenWindow open;
    QElapsedTimer timer;
    timer.start();
    open.window = std::make_unique<KennelWindow>(folder, cache, dialogs, nullptr);
    open.window->resize(1240, 860);
    open.window->show();
    QEventLoop loop;
    QObject::connect(open.window.get(), &KennelWindow::scanFinished, &loop, &QEventLoop::quit);
    loop.exec();
    QApplication::processEvents();
    open.listMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    while (open.window->scanning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    open.figuresMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return open;
}

void BM_KennelWindow100k(benchmark::State &state)
{
    const QString folder = QString::fromStdString(bench::big100k().folder);
    QTemporaryDir cacheDir;
    const QString cache = cacheDir.path() + "/cache";
    runCli(folder, cache); // fills the scan cache and the kept figures
    bench::YesDialogs dialogs;
    for (auto _ : state) {
        std::vector<double> cli, list, figures;
        for (int i = 0; i < 3; ++i) {
            cli.push_back(runCli(folder, cache));
            OpenWindow open = openWindow(folder, cache, dialogs);
            list.push_back(open.listMs);
            figures.push_back(open.figuresMs);
        }
        OpenWindow open = openWindow(folder, cache, dialogs);
        KennelWindow &window = *open.window;
        auto *filter = window.findChild<QLineEdit *>("txtKennelFilter");
        auto *table = window.findChild<QTableView *>("tblKennel");
        auto *shownDog = window.findChild<QLabel *>("lblPedigreeDog");

        // Typing in the filter, and the same keys in a text box of its own.
        QLineEdit bare;
        bare.show();
        const QString typed = "dog 12";
        std::vector<double> keys, bareKeys;
        for (int round = 0; round < 3; ++round) {
            for (QLineEdit *box : {filter, &bare}) {
                std::vector<double> &times = box == filter ? keys : bareKeys;
                for (const QChar c : typed)
                    times.push_back(timedKey(box, Qt::Key_unknown, c.toLatin1()));
                for (int i = 0; i < typed.size(); ++i)
                    times.push_back(timedKey(box, Qt::Key_Backspace));
            }
        }
        if (table->model()->rowCount() != 100000)
            state.SkipWithError("the filter did not show every dog again");

        // The youngest dogs first, then one dog after another.
        auto *header = table->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
        QApplication::processEvents();
        std::vector<double> selects;
        for (int i = 0; i < 20; ++i) {
            const QString before = shownDog->text();
            selects.push_back(timedKey(table, Qt::Key_Down));
            if (shownDog->text() == before)
                state.SkipWithError("the pedigree did not follow the selection");
        }
        QTableView bareTable;
        bareTable.setModel(table->model());
        bareTable.show();
        bareTable.setCurrentIndex(bareTable.model()->index(0, 0));
        std::vector<double> bareSelects;
        for (int i = 0; i < 20; ++i)
            bareSelects.push_back(timedKey(&bareTable, Qt::Key_Down));

        // Typing a sire's name in the test mating's box, to the list of sires found drawn.
        auto *sireBox = window.findChild<QLineEdit *>("txtMatingSire");
        QTest::mouseClick(sireBox, Qt::LeftButton);
        QTest::keyClick(sireBox, Qt::Key_A, Qt::ControlModifier);
        std::vector<double> matingKeys;
        for (const QChar c : QString("dog 99")) {
            QWidget *popup = QApplication::activePopupWidget();
            matingKeys.push_back(timedKey(popup ? popup : sireBox, Qt::Key_unknown, c.toLatin1()));
        }
        QWidget *popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : sireBox, Qt::Key_Escape);

        state.counters["mating_key_ms"] = median(matingKeys);
        state.counters["mating_key_longest_ms"] = longest(matingKeys);
        state.counters["cli_ms"] = median(cli);
        state.counters["list_ms"] = median(list);
        state.counters["list_to_cli"] = median(list) / median(cli);
        state.counters["figures_ms"] = median(figures);
        state.counters["key_ms"] = median(keys);
        state.counters["key_longest_ms"] = longest(keys);
        state.counters["key_bare_ms"] = median(bareKeys);
        state.counters["select_ms"] = median(selects);
        state.counters["select_longest_ms"] = longest(selects);
        state.counters["select_bare_ms"] = median(bareSelects);
    }
}
BENCHMARK(BM_KennelWindow100k)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Many key presses in the filter of one window, for a profiler: each iteration types "dog 12" and
// takes it back.
void BM_FilterTyping100k(benchmark::State &state)
{
    const QString folder = QString::fromStdString(bench::big100k().folder);
    QTemporaryDir cacheDir;
    const QString cache = cacheDir.path() + "/cache";
    runCli(folder, cache);
    bench::YesDialogs dialogs;
    OpenWindow open = openWindow(folder, cache, dialogs);
    auto *filter = open.window->findChild<QLineEdit *>("txtKennelFilter");
    const QString typed = "dog 12";
    for (auto _ : state) {
        for (const QChar c : typed)
            timedKey(filter, Qt::Key_unknown, c.toLatin1());
        for (int i = 0; i < typed.size(); ++i)
            timedKey(filter, Qt::Key_Backspace);
    }
    state.counters["key_ms"] = benchmark::Counter(static_cast<double>(state.iterations() * typed.size() * 2),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FilterTyping100k)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(10);

} // namespace

VELMARO_GUI_BENCHMARK_MAIN();
