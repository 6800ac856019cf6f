/*
 * Turns the words after the program's name into an action and the records to open, and gives the
 * texts that --help and --version print. The parser knows only the help and version options, so
 * every other word is either a positional argument or an error. When the parser rejects the line,
 * every word is kept as a record instead. main calls parseCommandLine twice: once before any
 * window exists, to answer help and version, and once on the natively decoded words for the
 * records.
 */
#include "app/CommandLine.h"

#include "platform/BuildInfo.h"

#include <QCommandLineParser>

namespace velmaro {

namespace {

constexpr const char *kHelp =
    "Usage: velmaro [--] [FILE.dg4]\n"
    "Velmaro keeps the records of your dogs.\n"
    "\n"
    "Options:\n"
    "  -h, --help     Show this help and exit.\n"
    "  -v, --version  Show the version and exit.\n"
    "  --             Take what follows as the record, even when it begins with a dash.\n"
    "\n"
    "Arguments:\n"
    "  FILE.dg4       The dog record to open; a record of the previous version (.dg2) opens\n"
    "                 the converter. Without one, or with more than one, a new record is started.\n"
    "\n"
    "Records can be shown, converted and exported without the window by velmaro-cli.\n";

void describe(QCommandLineParser &parser)
{
    parser.addHelpOption();
    parser.addVersionOption();
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    describe(parser);
    CommandLine line;
    // The parser wants the program's name first; it is not part of what is returned.
    if (!parser.parse(QStringList{QStringLiteral("velmaro")} + arguments)) {
        // An unknown option is taken as a record's name, as every argument always was.
        line.records = arguments;
        return line;
    }
    // addHelpOption also registers --help-all, which is answered with the same text as --help.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        line.action = CommandLine::Action::ShowHelp;
    else if (parser.isSet(QStringLiteral("version")))
        line.action = CommandLine::Action::ShowVersion;
    // Everything after "--" comes back as a positional word, so ["--", "-a.dg4"] gives the record
    // "-a.dg4".
    line.records = parser.positionalArguments();
    return line;
}

QString commandLineHelp()
{
    return QString::fromLatin1(kHelp);
}

QString commandLineVersion()
{
    return QStringLiteral("velmaro ") + QString::fromLatin1(kProgramVersion) + '\n';
}

} // namespace velmaro
