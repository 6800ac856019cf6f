// The Velmaro program: the application object, the real dialogs and the main window, started on
// the program's folder, its command line and the system clock.
#include "platform/gui/ApplicationFonts.h"
#include "platform/gui/NativePath.h"
#include "window/TfrmMain.h"
#include "window/UserDialogs.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Velmaro");
    // Before any window measures its text: the fixed layout is made for Tahoma.
    velmaro::registerTahomaFonts();

    QString programFolder = QDir::toNativeSeparators(QApplication::applicationDirPath());
    if (!programFolder.endsWith(QDir::separator()))
        programFolder += QDir::separator();
    // From the bytes themselves (QApplication has taken out its own options), so a record whose
    // name is not UTF-8 can still be opened and saved.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << velmaro::pathFromNative(argv[i]);

    velmaro::QtUserDialogs dialogs(nullptr);
    TfrmMain window(programFolder, arguments, [] { return QDateTime::currentDateTime(); }, dialogs);
    window.show();
    return QApplication::exec();
}
