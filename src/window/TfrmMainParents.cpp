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

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

namespace velmaro {

void TfrmMain::startParentPicker()
{
    if (m_parentPicker)
        return;
    // Each marker where the Parents rows leave room: the dam's beside the heading just above her
    // boxes, the sire's beside the next heading just below his.
    QWidget *panel = cboDamName->parentWidget();
    const auto rightOf = [panel](const char *heading) {
        const auto *label = panel->findChild<QLabel *>(heading);
        return label ? label->geometry().right() + 9 : 0;
    };
    const auto topOf = [panel](const char *name) {
        const auto *widget = panel->findChild<QWidget *>(name);
        return widget ? widget->y() : 0;
    };
    const auto bottomOf = [panel](const char *name) {
        const auto *widget = panel->findChild<QWidget *>(name);
        return widget ? widget->geometry().bottom() : 0;
    };
    const QRect damPlace(QPoint(rightOf("lblParentsInformation"), bottomOf("cboRegistration") + 2),
                         QPoint(cboDamRegistration->geometry().right(), std::min(topOf("lblDamName"), topOf("lblDamRegistration")) - 2));
    const QRect sirePlace(QPoint(rightOf("lblAdditionalInformation"), cboSireName->geometry().bottom() + 2),
                          QPoint(cboSireRegistration->geometry().right(), topOf("lblObtainedFrom") - 2));
    ParentPicker::ParentBoxes dam{cboDamName, cboDamRegistration, "lblDamNotInKennel", damPlace, Qt::AlignLeft | Qt::AlignBottom};
    ParentPicker::ParentBoxes sire{cboSireName, cboSireRegistration, "lblSireNotInKennel", sirePlace, Qt::AlignLeft | Qt::AlignTop};
    m_parentPicker = new ParentPicker(dam, sire, pathFromNative(kennelCacheFolder(m_places, m_locations)), this);
    m_parentPicker->setOwnFile([this] { return m_document->fileName(); });
    // A dog picked fills the parent's name and registration as one step of the history.
    m_parentPicker->setParentSetter([this](QComboBox *nameBox, const QString &name, QComboBox *registrationBox,
                                           const QString &registration) {
        const auto boxes = recordTextBoxes();
        const auto field = [&boxes](QComboBox *box) { return int(std::find(boxes.begin(), boxes.end(), box) - boxes.begin()); };
        m_document->setTextValues({{field(nameBox), name.toStdString()}, {field(registrationBox), registration.toStdString()}});
        MarkRecordChanged();
    });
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
