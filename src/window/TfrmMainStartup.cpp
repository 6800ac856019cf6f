// Start-up: folders, the pick-lists of a male record, the preferences, the title and the date
// timer when the window is created; the record from the command line (or a new one) when it is
// first shown.
#include "window/TfrmMain.h"

#include "controls/Icons.h"
#include "convert/gui/TfrmConvert.h"
#include "picklists/ComboList.h"
#include "picklists/gui/ComboDataEditor.h"
#include "platform/FileSystem.h"
#include "platform/gui/NativePath.h"
#include "platform/gui/ProgramVersion.h"
#include "platform/gui/SystemMenu.h"
#include "window/PreferencesPage.h"
#include "window/RowPage.h"

#include <QComboBox>
#include <QEvent>
#include <QScreen>
#include <QTimer>

namespace velmaro {

namespace {
constexpr const char *kV3RecordExtension = ".dg2";
} // namespace

void TfrmMain::FormCreate()
{
    m_locations = loadLocations(m_places);
    if (m_places.mode == RunMode::Installed) {
        // The XDG base folders may not exist yet on a new account.
        ensureParentFolders(m_locations.dataPath);
        ensureParentFolders(m_locations.prefPath);
    }
    m_mutex = std::make_unique<NamedMutex>(kProgramMutexName);

    if (folderExists(m_locations.dataPath)) {
        // The first record is male: the female name and male partner lists wait for a sex change.
        for (int list : {kBreeds, kColors, kDams, kMaleNames, kSires, kWithWhomFemales})
            LoadComboList(list);
    } else {
        ensureFolder(m_locations.dataPath);
    }
    startRecovery();
    addAboutToSystemMenu(this);

    // The preferences are read when the pages that show them are made (makeHiddenPages).
    if (!folderExists(m_locations.prefPath))
        ensureFolder(m_locations.prefPath);

    setWindowTitle(applicationTitle(programFileVersion()));
    UpdateDatePanel();
    startDateTimer();
}

void TfrmMain::startDateTimer()
{
    // The first tick falls on the next full minute; the tick itself then moves to whole minutes.
    const int seconds = m_clock().time().second();
    m_dateTimer->setInterval((60 - seconds) * 1000);
    m_dateTimer->start();
}

void TfrmMain::FormShow()
{
    if (m_arguments.size() == 1 && !m_arguments.first().isEmpty()) {
        const QString path = m_arguments.first();
        if (fileExists(nativePath(path)) && path.endsWith(kV3RecordExtension, Qt::CaseInsensitive)) {
            // A record of the previous version, as the desktop hands it over: the converter opens on
            // it, over a new record.
            ResetToNewRecord(true);
            TfrmConvert *convert = convertDialog();
            convert->setSource(path);
            QTimer::singleShot(0, convert, [convert] { convert->open(); });
        } else if (fileExists(nativePath(path))) {
            LoadRecordFile(path);
        } else {
            showMessage(m_dialogs,
                        "The dog record \"" + pathFromNative(fileNamePart(nativePath(path))) + "\" was not found.",
                        "Error: Dog Record Not Found!");
            ResetToNewRecord(true);
        }
    } else {
        ResetToNewRecord(true);
    }
    // The first thing typed is the dog's name.
    cboName->setFocus();
    offerRecovery();
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    if (QScreen *current = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(current->availableGeometry().center());
        move(frame.topLeft());
    }
    // The record comes once the show is over: a message it raises (a missing or damaged file)
    // must not run inside the first show, before the window has taken its size.
    QMetaObject::invokeMethod(this, &TfrmMain::FormShow, Qt::QueuedConnection);
}

bool TfrmMain::event(QEvent *event)
{
    const bool handled = QMainWindow::event(event);
    // The window icon's pictures, and the image plugins that reading them loads, come just after
    // the window is first drawn: the first frame does not wait for them.
    // So do the pages that are not on screen.
    if (event->type() == QEvent::Paint && !m_iconSet) {
        m_iconSet = true;
        QTimer::singleShot(0, this, &TfrmMain::ensurePages);
        QTimer::singleShot(0, this, [this] { setWindowIcon(programIcon()); });
        QTimer::singleShot(0, this, &TfrmMain::startParentPicker);
    }
    return handled;
}

bool TfrmMain::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    if (isAboutSystemCommand(eventType, message))
        mnuHelpAboutClick();
    // The message also takes its standard course, like every other one.
    return QMainWindow::nativeEvent(eventType, message, result);
}

} // namespace velmaro
