// Starting the program to its first drawn frame against starting a bare Qt main window: each run
// starts a process of its own (this benchmark started again in a child mode), so loading Qt, the
// platform and the fonts is counted for both, as a user waits for it. A run is timed from the
// start of the process until the child says its window has been drawn for the first time; what
// the child does after that (its end included) is not counted. Under X the window system's work
// counts too; measure there (the offscreen platform, the default here, draws nothing to a screen):
//
//     xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/bench/bench_window_startup_gui
//
// The two children also run alone (they end after the first frame), to be timed as whole processes:
//
//     bench_window_startup_gui --child-program DIR/   and   bench_window_startup_gui --child-bare DIR/
//
// Last measured (Debian 12, Qt 6.4, 2 cores shared with other builds), to the first drawn frame:
// callgrind counts 30.9M instructions for the bare window and 94.3M for the program, of which 24.5M
// are the font configuration read on its own thread (69.9M on the window's thread; before the menu
// bar's overflow picture and the converter were made late, 97.3M and 72.9M). The bare window draws
// no text, so it reads no font configuration, loads no font and shapes nothing. Wall time, ten
// alternating rounds under Xvfb: bare 43-52 ms, program 78-83 ms (1.6x to 1.7x); the machine's load
// moved the bare window alone by 9 ms between rounds, more than the change.
//
// Where the time goes: with VELMARO_STARTUP_TRACE set to the start in CLOCK_MONOTONIC nanoseconds
// (python3 -c 'import os,sys,time; os.environ["VELMARO_STARTUP_TRACE"]=str(time.monotonic_ns());
// os.execv(sys.argv[1], sys.argv[1:])' build/bench/bench_window_startup_gui --child-program DIR/),
// a child writes when each phase ended. Three rounds on a quiet machine, bare and program alike up to
// the application made (main reached at 11-22 ms, the application made 12-14 ms later, the font
// configuration read by then); after it the bare window takes 0.1 ms to make, 4-6 ms to show and
// 1.5 ms to its first frame, the program 9 ms to make, 3 ms to show, 3 ms to its paint and 6.5 ms to
// draw it: 30-46 ms against 46-55 ms in all. The program's extra is its Main page's text: fonts
// loaded, text shaped and glyphs drawn.
#include "BenchSupport.h"

#include "platform/gui/ApplicationFonts.h"
#include "platform/gui/DesktopStyle.h"
#include "platform/gui/FontWarmUp.h"
#include "window/Application.h"
#include "window/TfrmMain.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <optional>

using namespace velmaro;

namespace {

constexpr const char *kBareChild = "--child-bare";
constexpr const char *kProgramChild = "--child-program";

constexpr char kDrawn = '!';

// With VELMARO_STARTUP_TRACE set to the parent's start (CLOCK_MONOTONIC in nanoseconds, as
// QElapsedTimer reads it), the child writes on standard error when each phase of its start ended.
void tracePhase(const char *phase)
{
    static const QByteArray start = qgetenv("VELMARO_STARTUP_TRACE");
    if (start.isEmpty())
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 nanoseconds = qint64(now.tv_sec) * 1000000000 + now.tv_nsec - start.toLongLong();
    std::fprintf(stderr, "%8.2f ms  %s\n", double(nanoseconds) / 1e6, phase);
}

// Once the window has been painted for the first time, says so on standard output and ends the run.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            tracePhase("first paint event");
            // Queued, so the frame has been handed to the window system when the word goes out.
            QTimer::singleShot(0, qApp, [] {
                tracePhase("frame handed over");
                std::fputc(kDrawn, stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// Starts as the program's main does (names, fonts, the real dialogs, the window), shows the window
// and ends once it is first drawn; the bare child shows an empty QMainWindow the same way.
int runChild(const QString &mode, const QString &programFolder)
{
    QtUserDialogs dialogs;
    std::unique_ptr<QMainWindow> window;
    if (mode == kBareChild) {
        window = std::make_unique<QMainWindow>();
    } else {
        QApplication::setApplicationName("Velmaro");
        useDesktopStyle();
        registerTahomaFonts();
        window = std::make_unique<TfrmMain>(programFolder, QStringList{}, bench::fixedClock, dialogs);
    }
    tracePhase("window made");
    FirstPaint painted;
    window->installEventFilter(&painted);
    window->show();
    tracePhase("window shown");
    return QApplication::exec();
}

void startChild(benchmark::State &state, const char *mode)
{
    QTemporaryDir folder;
    const QString self = QCoreApplication::applicationFilePath();
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(self, {mode, folder.path() + "/"});
        const bool drawn = child.waitForReadyRead(30000) && child.read(1) == QByteArray(1, kDrawn);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!drawn || !child.waitForFinished(30000) || child.exitCode() != 0) {
            state.SkipWithError("the child did not draw its window and end cleanly");
            break;
        }
    }
}

void BM_StartBareMainWindow(benchmark::State &state)
{
    startChild(state, kBareChild);
}
BENCHMARK(BM_StartBareMainWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_StartProgramWindow(benchmark::State &state)
{
    startChild(state, kProgramChild);
}
BENCHMARK(BM_StartProgramWindow)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The program child starts as the program does: its fonts' configuration loads while the
    // application object is made.
    tracePhase("main");
    std::optional<FontWarmUp> fonts;
    if (argc == 3 && QByteArray(argv[1]) == kProgramChild)
        fonts.emplace();
    // The program's own application object for both children, as the program starts with it.
    Application app(argc, argv);
    tracePhase("application made");
    if (fonts)
        fonts->wait();
    tracePhase("fonts waited for");
    if (argc == 3 && (QByteArray(argv[1]) == kBareChild || QByteArray(argv[1]) == kProgramChild))
        return runChild(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
