// File, Convert Dog Record and File, Export As HTML: the converter dialog made once with the window,
// and the export of the record as its controls hold it now.
#include "window/TfrmMain.h"

#include "convert/gui/TfrmConvert.h"
#include "export/gui/ExportCommand.h"
#include "controls/ReportList.h"

#include <QLineEdit>
#include <QLocale>

using namespace velmaro;

void TfrmMain::mnuFileConvertV3DogRecordClick()
{
    // Unsaved changes are not asked about here; the converter opens its result without asking too.
    m_convert->exec();
}

void TfrmMain::mnuFileSaveAsHTMLClick()
{
    const DogRecord record = recordFromControls();
    const ExportCommandInput input{record,
                                   m_breeding.list->headerItem()->text(3),
                                   m_documentName,
                                   txtPrefInitialOpenSaveDialogPath->text(),
                                   txtPrefStyleSelectionFilePath->text(),
                                   m_dialogStartFolder,
                                   m_clock()};
    // The creation date is written with the user's own month names and designators.
    exportRecordAsHtml(m_dialogs, input, QLocale());
}
