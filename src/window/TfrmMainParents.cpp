// The kennel whose dogs the Dam and Sire boxes offer: the Default Folder's, or the open record's
// own folder's when there is no Default Folder (a new record keeps the kennel before it); read just
// after the first frame, again when the folder changes and after every save.
#include "window/TfrmMain.h"

#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "settings/Locations.h"
#include "window/ParentPicker.h"
#include "window/PreferencesPage.h"
#include "window/RecordDocument.h"

#include <QFileInfo>
#include <QLineEdit>

namespace velmaro {

void TfrmMain::startParentPicker()
{
    if (m_parentPicker)
        return;
    m_parentPicker = new ParentPicker({cboDamName, cboDamRegistration, "lblDamNotInKennel"},
                                      {cboSireName, cboSireRegistration, "lblSireNotInKennel"},
                                      pathFromNative(kennelCacheFolder(m_places, m_locations)), this);
    m_parentPicker->setOwnFile([this] { return m_document->fileName(); });
    if (auto *defaultFolder = preferencesPage()->findChild<QLineEdit *>("txtPrefInitialOpenSaveDialogPath"))
        connect(defaultFolder, &QLineEdit::textChanged, m_parentPicker, [this] { followParentKennel(false); });
    m_parentPicker->readFolder(parentKennelFolder());
}

QString TfrmMain::parentKennelFolder() const
{
    const QString chosen = preferencesPage()->chosenDefaultFolder();
    if (!chosen.isEmpty() && folderExists(nativePath(chosen)))
        return chosen;
    const QFileInfo record(m_document->fileName());
    if (record.isAbsolute() && folderExists(nativePath(record.absolutePath())))
        return record.absolutePath();
    return {};
}

void TfrmMain::followParentKennel(bool saved)
{
    if (!m_parentPicker)
        return;
    // A new record, which has no folder yet, keeps the kennel of the record before it.
    QString folder = parentKennelFolder();
    if (folder.isEmpty())
        folder = m_parentPicker->folder();
    if (saved || folder != m_parentPicker->folder())
        m_parentPicker->readFolder(folder);
}

void TfrmMain::offerParentDogs()
{
    if (m_parentPicker)
        m_parentPicker->offerDogs();
}
} // namespace velmaro
