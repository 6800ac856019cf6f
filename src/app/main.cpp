// The Velmaro program: wires the application object to the main window.
#include "window/TfrmMain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TfrmMain window;
    window.show();
    return app.exec();
}
