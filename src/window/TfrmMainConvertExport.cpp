// File, Convert Dog Record and File, Export As HTML: the menu items are in place; their dialogs
// are wired in here by the converter and the export.
#include "window/TfrmMain.h"

void TfrmMain::mnuFileConvertV3DogRecordClick()
{
    // The converter dialog is shown from here once it is part of the window.
}

void TfrmMain::mnuFileSaveAsHTMLClick()
{
    // The export command is run from here once it is part of the window.
}
