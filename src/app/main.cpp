// The Velmaro program: the application object, the real dialogs and the main window, started on
// the program's folder, its command line, the process environment and the system clock.
#include "app/CommandLine.h"
#include "app/TerminationSignals.h"
#include "platform/gui/ApplicationFonts.h"
#include "platform/gui/DesktopStyle.h"
#include "platform/gui/FontWarmUp.h"
#include "platform/gui/NativePath.h"
#include "window/Application.h"
#include "window/TfrmMain.h"
#include "controls/UserDialogs.h"

#include <QDir>
#include <cstdio>
#include <cstdlib>

namespace {

QStringList argumentsAfterProgram(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

std::optional<std::string> environmentVariable(const std::string &name)
{
    if (const char *value = std::getenv(name.c_str()))
        return std::string(value);
    // Without HOME, the account's home folder as the system knows it.
    if (name == "HOME")
        return QDir::homePath().toStdString();
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    // --help and --version answer before any window system is asked for, so they work without a display.
    const velmaro::CommandLine early = velmaro::parseCommandLine(argumentsAfterProgram(argc, argv));
    if (early.action != velmaro::CommandLine::Action::Run) {
        const QString text = early.action == velmaro::CommandLine::Action::ShowHelp ? velmaro::commandLineHelp()
                                                                                    : velmaro::commandLineVersion();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return EXIT_SUCCESS;
    }

    // The fonts' configuration loads while the display is connected.
    velmaro::FontWarmUp fonts;
    velmaro::Application app(argc, argv);
    QApplication::setApplicationName("Velmaro");
    QGuiApplication::setDesktopFileName(QStringLiteral(VELMARO_APP_ID));
    // Before any window measures its text: the fixed layout is made for Tahoma.
    fonts.wait();
    velmaro::useDesktopStyle();
    velmaro::registerTahomaFonts();

    QString programFolder = QDir::toNativeSeparators(QApplication::applicationDirPath());
    if (!programFolder.endsWith(QDir::separator()))
        programFolder += QDir::separator();
    // From the bytes themselves (QApplication has taken out its own options), so a record whose
    // name is not UTF-8 can still be opened and saved.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << velmaro::pathFromNative(argv[i]);
    const velmaro::CommandLine line = velmaro::parseCommandLine(arguments);

    // The main window makes itself the owner of the dialogs as it is created.
    velmaro::QtUserDialogs dialogs;
    app.setDialogs(&dialogs);
    velmaro::TfrmMain window(programFolder, line.records, [] { return QDateTime::currentDateTime(); }, dialogs,
                    environmentVariable);
    velmaro::endOnTerminationSignals([&window] { window.endSession(); });
    window.show();
    return QApplication::exec();
}
