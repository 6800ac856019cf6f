// The application object's guard around event handling.
#include "window/Application.h"

#include <cstdio>
#include <exception>

namespace velmaro {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        showException(QString::fromUtf8(error.what()));
    } catch (...) {
        // An exception of another kind has no text to show.
        showException(QString());
    }
    return false;
}

void Application::showException(const QString &text)
{
    // The message box runs its own event loop; a handler that throws again while it is up is
    // written to standard error rather than stacking boxes.
    if (!m_dialogs || m_showing) {
        std::fprintf(stderr, "velmaro: unhandled exception: %s\n", text.toLocal8Bit().constData());
        return;
    }
    m_showing = true;
    MessageRequest request;
    request.text = text;
    request.caption = kExceptionCaption;
    request.icon = MessageIcon::Error;
    m_dialogs->message(request);
    m_showing = false;
}

} // namespace velmaro
