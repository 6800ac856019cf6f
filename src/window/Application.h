// The program's application object. An exception that escapes an event handler is shown to the
// user and the program goes on, so a fault in one command never ends a run with unsaved work.
#pragma once

#include "controls/UserDialogs.h"

#include <QApplication>

namespace velmaro {

inline constexpr const char *kExceptionCaption = "Velmaro";

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    // Where the message about an escaped exception goes; without one it goes to standard error.
    void setDialogs(UserDialogs *dialogs) { m_dialogs = dialogs; }

    bool notify(QObject *receiver, QEvent *event) override;

private:
    void showException(const QString &text);

    UserDialogs *m_dialogs = nullptr;
    bool m_showing = false;
};

} // namespace velmaro
