// File, Convert Dog Record, File, Kennel and File, Export As HTML: the converter dialog made once
// with the window, the kennel window made when first asked for (with its page of the manual and its
// layout file beside the preferences), and the export of the record as its controls hold it now.
#include "window/TfrmMain.h"

#include "convert/gui/TfrmConvert.h"
#include "export/gui/ExportCommand.h"
#include "kennel/gui/KennelWindow.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "window/PreferencesPage.h"
#include "window/RowPage.h"
#include "window/RowsModel.h"

#include <QLocale>

namespace velmaro {

void TfrmMain::mnuFileConvertV3DogRecordClick()
{
    // Unsaved changes are not asked about here; the converter opens its result without asking too.
    convertDialog()->exec();
}

void TfrmMain::mnuFileKennelClick()
{
    // The kennel opens on the folder last chosen in it, while that is still there and the Default
    // Folder is the one set when it was chosen; else on the Default Folder, or the documents folder
    // (the home folder when there is none) when no Default Folder is set.
    if (!m_kennel) {
        const std::string layoutFile = m_locations.prefPath + kKennelWindowLayoutFileName;
        const QString defaultFolder = preferencesPage()->chosenDefaultFolder();
        QString folder = KennelWindow::keptFolder(layoutFile, defaultFolder);
        if (folder.isEmpty())
            folder = defaultFolder;
        if (folder.isEmpty() || !folderExists(nativePath(folder)))
            folder = documentsFolder();
        m_kennel = new KennelWindow(folder, pathFromNative(kennelCacheFolder(m_places, m_locations)), m_dialogs,
                                    [this](const QString &path) {
                                        OpenDogRecordAsking(path);
                                        raise();
                                        activateWindow();
                                    },
                                    this);
        m_kennel->setOpenDamRecord(litterDamRecord());
        m_kennel->setHelp([this] { showHelp(m_kennel, kKennelManualPage); });
        m_kennel->setLayoutFile(layoutFile);
        m_kennel->setDefaultFolder([this] { return preferencesPage()->chosenDefaultFolder(); });
    }
    m_kennel->show();
    m_kennel->raise();
    m_kennel->activateWindow();
}

void TfrmMain::mnuFileSaveAsHTMLClick()
{
    const DogRecord record = recordFromControls();
    const ExportCommandInput input{record,
                                   breedingPage()->rowsModel()->caption(3),
                                   DocumentName(),
                                   preferencesPage()->chosenDefaultFolder(),
                                   preferencesPage()->chosenStyleFile(),
                                   m_dialogStartFolder,
                                   m_clock()};
    // The creation date is written with the user's own month names and designators.
    exportRecordAsHtml(m_dialogs, input, QLocale());
}

} // namespace velmaro
