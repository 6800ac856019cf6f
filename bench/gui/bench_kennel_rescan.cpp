// The kennel window re-scanning a folder of 100,000 dogs that has 100,000 problems, in the real
// event loop: the longest stretch the window's thread is kept from its events while a re-scan runs
// and is taken in (longest_block_ms on the clock, longest_block_cpu_ms in processor time; the goal is
// under 100), against filling a list widget with the problems item by item as the window once did,
// measured in the same run.
// Run: build/bench/bench_kennel_rescan_gui   (writes the 100,000 records to a temporary folder first)
#include "BenchSupport.h"

#include "kennel/gui/KennelWindow.h"
#include "record/RecordFile.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QListWidget>
#include <QTimer>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

using namespace velmaro;

namespace {

constexpr int kDogs = 100000;

// Every dog but the first calls the first, a male, its dam (99,998 problems), one registration is
// given twice (1) and one file is no record (1): 100,000 problems among 100,000 files.
struct BigKennel {
    QTemporaryDir dir;
    QString folder() const { return dir.path() + "/dogs"; }
    QString cache() const { return dir.path() + "/cache/"; }

    BigKennel()
    {
        QDir().mkpath(folder());
        QDir().mkpath(cache());
        for (int i = 0; i < kDogs; ++i) {
            const std::string path = folder().toStdString() + "/d" + std::to_string(i / 1000) + "-" + std::to_string(i) + ".dg4";
            std::string bytes = "not a record";
            if (i != kDogs - 1) {
                DogRecord dog;
                dog.Name = "Dog " + std::to_string(i);
                dog.Registration = i == kDogs - 2 ? "R-1" : "R-" + std::to_string(i);
                dog.Gender = "M";
                dog.Breed = "Beagle";
                if (i > 0)
                    dog.DamRegistration = "R-0";
                bytes = recordToXml(dog);
            }
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
                std::abort();
            ::close(fd);
        }
    }
};

BigKennel &bigKennel()
{
    static BigKennel kennel;
    return kennel;
}

double threadCpuMs()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The longest gap between the ticks of a timer that asks to run every millisecond: as time on the
// clock, and as processor time the window's thread spent in it (the same on an idle machine; on a
// busy one the clock also counts the time other programs had the processor).
class BlockMeter {
public:
    BlockMeter()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        QObject::connect(&m_tick, &QTimer::timeout, [this] { tick(); });
        m_sinceTick.start();
        m_cpuAtTick = threadCpuMs();
        m_tick.start();
    }
    qint64 longestMs()
    {
        tick();
        return m_longest;
    }
    double longestCpuMs() const { return m_longestCpu; }

private:
    void tick()
    {
        m_longest = std::max(m_longest, m_sinceTick.restart());
        const double cpu = threadCpuMs();
        m_longestCpu = std::max(m_longestCpu, cpu - m_cpuAtTick);
        m_cpuAtTick = cpu;
    }

    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    qint64 m_longest = 0;
    double m_cpuAtTick = 0;
    double m_longestCpu = 0;
};

bool waitForScan(KennelWindow &window)
{
    QEventLoop loop;
    QObject::connect(&window, &KennelWindow::scanFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    loop.exec();
    return window.snapshot() != nullptr;
}

std::unique_ptr<KennelWindow> shownKennel(bench::YesDialogs &dialogs)
{
    BigKennel &kennel = bigKennel();
    auto window = std::make_unique<KennelWindow>(kennel.folder(), kennel.cache(), dialogs, nullptr);
    window->show();
    if (!waitForScan(*window))
        std::abort();
    return window;
}

void BM_RescanOf100000DogsWith100000Problems(benchmark::State &state)
{
    bench::YesDialogs dialogs;
    const auto window = shownKennel(dialogs);
    qint64 longest = 0;
    double longestCpu = 0;
    for (auto _ : state) {
        BlockMeter meter;
        QElapsedTimer whole;
        whole.start();
        window->rescan();
        waitForScan(*window);
        // What the scan left for the loop (the table and the list laying out) counts too.
        QEventLoop settle;
        QTimer::singleShot(200, &settle, &QEventLoop::quit);
        settle.exec();
        state.SetIterationTime(static_cast<double>(whole.elapsed() - 200) / 1000.0);
        longest = std::max(longest, meter.longestMs());
        longestCpu = std::max(longestCpu, meter.longestCpuMs());
    }
    state.counters["dogs"] = window->snapshot()->kennel.size();
    state.counters["problems"] = static_cast<double>(window->snapshot()->kennel.problems().size());
    state.counters["longest_block_ms"] = static_cast<double>(longest);
    state.counters["longest_block_cpu_ms"] = longestCpu;
}
BENCHMARK(BM_RescanOf100000DogsWith100000Problems)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The baseline: the problems as list widget items, one by one with their tooltips, on the window's
// thread; the window blocks for all of it.
void BM_BaselineProblemsFilledItemByItem(benchmark::State &state)
{
    bench::YesDialogs dialogs;
    const auto window = shownKennel(dialogs);
    const auto &problems = window->snapshot()->kennel.problems();
    QListWidget list;
    list.show();
    for (auto _ : state) {
        list.clear();
        for (const KennelProblem &problem : problems) {
            auto *item = new QListWidgetItem(QString::fromStdString(problem.message), &list);
            QStringList files;
            for (const std::string &file : problem.files)
                files << QString::fromStdString(file);
            item->setToolTip(files.join('\n'));
        }
        QApplication::processEvents();
    }
    state.counters["problems"] = static_cast<double>(problems.size());
}
BENCHMARK(BM_BaselineProblemsFilledItemByItem)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

VELMARO_GUI_BENCHMARK_MAIN();
