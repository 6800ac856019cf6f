#include "window/TfrmMain.h"

TfrmMain::TfrmMain(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle("Velmaro v4.0");
}
