// Starting the program to a shown window against starting a bare Qt main window: each run starts a
// process of its own (this benchmark started again in a child mode), so loading Qt, the platform
// and the fonts is counted for both, as a user waits for it.
#include "BenchSupport.h"

#include "window/TfrmMain.h"

#include <QMainWindow>
#include <QProcess>
#include <QTimer>

using namespace velmaro;

namespace {

constexpr const char *kBareChild = "--child-bare";
constexpr const char *kProgramChild = "--child-program";

// Shows the window, lets the event loop lay it out and paint it once, then ends.
int runChild(const QString &mode, const QString &programFolder)
{
    bench::YesDialogs dialogs;
    std::unique_ptr<QMainWindow> window;
    if (mode == kBareChild)
        window = std::make_unique<QMainWindow>();
    else
        window = std::make_unique<TfrmMain>(programFolder, QStringList{}, bench::fixedClock, dialogs);
    window->show();
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}

void startChild(benchmark::State &state, const char *mode)
{
    QTemporaryDir folder;
    const QString self = QCoreApplication::applicationFilePath();
    for (auto _ : state) {
        QProcess child;
        child.start(self, {mode, folder.path() + "/"});
        if (!child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not start and end cleanly");
            break;
        }
    }
}

void BM_StartBareMainWindow(benchmark::State &state)
{
    startChild(state, kBareChild);
}
BENCHMARK(BM_StartBareMainWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartProgramWindow(benchmark::State &state)
{
    startChild(state, kProgramChild);
}
BENCHMARK(BM_StartProgramWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && (QByteArray(argv[1]) == kBareChild || QByteArray(argv[1]) == kProgramChild))
        return runChild(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
