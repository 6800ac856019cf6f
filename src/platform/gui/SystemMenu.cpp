/*
 * On Windows, adds the About item to the window's native system menu and recognises its
 * WM_SYSCOMMAND among native events; other platforms get versions that do nothing.
 */
#include "platform/gui/SystemMenu.h"

#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace velmaro {

#ifdef Q_OS_WIN

void addAboutToSystemMenu(QWidget *window)
{
    const HWND handle = reinterpret_cast<HWND>(window->winId());
    if (const HMENU menu = GetSystemMenu(handle, FALSE)) {
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kAboutSystemCommand, L"&About...");
    }
}

bool isAboutSystemCommand(const QByteArray &eventType, void *message)
{
    // Only this event type carries a Windows MSG pointer, so nothing else may be cast.
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG *msg = static_cast<const MSG *>(message);
    // Windows keeps the low four bits of a system command's wParam for its own use, so they are
    // masked off before comparing with 0xF800.
    return msg->message == WM_SYSCOMMAND && (msg->wParam & 0xFFF0) == kAboutSystemCommand;
}

#else

void addAboutToSystemMenu(QWidget *) {}

bool isAboutSystemCommand(const QByteArray &, void *)
{
    return false;
}

#endif

} // namespace velmaro
