// A desktop session that ends, or a "kill", sends SIGTERM (a terminal's Ctrl+C sends SIGINT): the
// window then closes as if the user had closed it, so the preferences are written as on any close.
#pragma once

class QWidget;

namespace velmaro {

// Closes window (through its usual close question) when SIGTERM or SIGINT arrives.
void closeOnTerminationSignals(QWidget &window);

} // namespace velmaro
