// The "&About..." item of the window's system menu. Only Windows has a system menu the program can
// add to; elsewhere both functions do nothing and the About box is reached from the Help menu.
#pragma once

#include <QByteArray>

class QWidget;

namespace velmaro {

inline constexpr unsigned kAboutSystemCommand = 0xF800;

// Appends a separator and "&About..." with the command number above.
void addAboutToSystemMenu(QWidget *window);

// Whether a native message is the system command of that item (its low four bits are ignored).
bool isAboutSystemCommand(const QByteArray &eventType, void *message);

} // namespace velmaro
