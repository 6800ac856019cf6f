// The save on a worker thread, the input held back meanwhile, and the waiting dialog.
#include "controls/SaveOffThread.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <memory>

namespace velmaro {

namespace {

// Swallows the user's input everywhere but in the waiting dialog, while a save runs.
class InputHold : public QObject {
public:
    // The filter is on the application, so it sees events for every object. It is installed for
    // exactly the life of this object.
    explicit InputHold(const QWidget *dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }
    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isUserInput(event->type()))
            return false;
        // Returning true swallows the event. Input reaches the dialog and its children only while
        // the dialog is visible, so before it shows, all input is held back.
        if (const auto *widget = qobject_cast<const QWidget *>(watched))
            return !(m_dialog->isVisible() && (widget == m_dialog || m_dialog->isAncestorOf(widget)));
        // Events can also reach the dialog's native window directly, which is let through by the
        // same rule.
        if (const auto *window = qobject_cast<const QWindow *>(watched))
            return !(m_dialog->isVisible() && window == m_dialog->windowHandle());
        return false;
    }

private:
    static bool isUserInput(QEvent::Type type)
    {
        switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::Close: // a window closed now would close under the save
            return true;
        default:
            return false;
        }
    }

    const QWidget *m_dialog;
};

} // namespace

SaveResult saveOffWindowThread(QWidget *owner, const QString &title, const QString &fileName, SaveWork work,
                               int dialogDelayMs)
{
    // Cancel flag and result are shared between the window thread and the worker. The flag is
    // atomic because both threads touch it.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    auto result = std::make_shared<SaveResult>();
    // A range of 0 to 0 makes the dialog a busy indicator with no percentage.
    QProgressDialog dialog(QString(kSaveWaitingText).arg(fileName), "Cancel", 0, 0, owner);
    dialog.setObjectName("dlgSaveWaiting");
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(dialogDelayMs);
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [cancel] { cancel->store(true); });
    // Input is held from here until the function returns and hold is destroyed.
    const InputHold hold(&dialog);

    QEventLoop loop;
    std::unique_ptr<QThread> thread(QThread::create([work = std::move(work), cancel, result] {
        *result = work([cancel] { return cancel->load(); });
    }));
    // Queued, so quit is delivered as an event. If the thread ends after the isFinished check but
    // before exec starts, the posted quit waits in the queue and still ends the loop.
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    QTimer showDialog;
    showDialog.setSingleShot(true);
    // The dialog shows only if the save is still running when the delay runs out, and not after a
    // cancel.
    QObject::connect(&showDialog, &QTimer::timeout, &dialog, [&dialog, cancel] {
        if (!cancel->load())
            dialog.show();
    });
    thread->start();
    showDialog.start(dialogDelayMs);
    if (!thread->isFinished())
        loop.exec();
    // Waits for the thread to end fully before the QThread is destroyed and the result is read.
    thread->wait();
    return *result;
}

} // namespace velmaro
