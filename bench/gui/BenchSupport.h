// What the window benchmarks share: an offscreen application, a temporary program folder, and
// dialogs that answer Yes to every question without showing anything.
#pragma once

#include "controls/UserDialogs.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace velmaro::bench {

// Makes every question answer itself. If the request offers Yes, message returns Yes; otherwise it
// returns the request's default button. For example, Yes|No gives Yes, while Ok alone gives the
// default. Every file, folder, colour and font chooser returns nullopt, as if the user cancelled.
class YesDialogs : public UserDialogs {
public:
    MessageButton message(const MessageRequest &request) override
    {
        return (request.buttons & kButtonYes) ? kButtonYes : request.defaultButton;
    }
    std::optional<QString> chooseFile(const FileDialogRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const FolderDialogRequest &) override { return std::nullopt; }
    std::optional<ColourDialogResult> chooseColour(const ColourDialogRequest &) override { return std::nullopt; }
    std::optional<FontChoice> chooseFont(const FontChoice &) override { return std::nullopt; }
};

// Always returns the same moment, for code that takes a clock function, such as TfrmMain in
// bench_parent_boxes.
inline QDateTime fixedClock()
{
    return QDateTime(QDate(2024, 3, 5), QTime(10, 15, 42));
}

} // namespace velmaro::bench

// Sets the offscreen platform only when QT_QPA_PLATFORM is unset, so windows work without a
// display and a platform chosen in the environment still wins. QApplication is built before
// benchmark::Initialize so Qt can take its own options from argv first. The result is always 0.
#define VELMARO_GUI_BENCHMARK_MAIN()                                                                        \
    int main(int argc, char **argv)                                                                         \
    {                                                                                                       \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                 \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                        \
        QApplication app(argc, argv);                                                                       \
        ::benchmark::Initialize(&argc, argv);                                                               \
        ::benchmark::RunSpecifiedBenchmarks();                                                              \
        ::benchmark::Shutdown();                                                                            \
        return 0;                                                                                           \
    }
