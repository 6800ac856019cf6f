// The Velmaro program: the application object, the real dialogs and the main window, started on
// the program's folder, its command line and the system clock.
#include "platform/gui/ApplicationFonts.h"
#include "window/Application.h"
#include "window/TfrmMain.h"
#include "controls/UserDialogs.h"

#include <QDir>

int main(int argc, char **argv)
{
    velmaro::Application app(argc, argv);
    QApplication::setApplicationName("Velmaro");
    // Before any window measures its text: the fixed layout is made for Tahoma.
    velmaro::registerTahomaFonts();

    QString programFolder = QDir::toNativeSeparators(QApplication::applicationDirPath());
    if (!programFolder.endsWith(QDir::separator()))
        programFolder += QDir::separator();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();

    // The main window makes itself the owner of the dialogs as it is created.
    velmaro::QtUserDialogs dialogs;
    app.setDialogs(&dialogs);
    TfrmMain window(programFolder, arguments, [] { return QDateTime::currentDateTime(); }, dialogs);
    window.show();
    return QApplication::exec();
}
