// The program's command line: --help and --version answer on standard output without a window;
// anything else is the record to open, "--" letting a record's name start with a dash.
#pragma once

#include <QStringList>

namespace velmaro {

struct CommandLine {
    enum class Action { Run, ShowHelp, ShowVersion };
    Action action = Action::Run;
    QStringList records; // the arguments the window takes as the record to open
};

// arguments: the whole command line after the program's name.
CommandLine parseCommandLine(const QStringList &arguments);

QString commandLineHelp();
QString commandLineVersion();

} // namespace velmaro
