// A save run off the window's thread: the window keeps painting and its timers keep running while
// the save waits (for another save of the folder) and writes. The user's keys and clicks are held
// back meanwhile, so the record cannot change under the save; a save that takes a moment shows a
// dialog whose Cancel calls the wait off.
#pragma once

#include "platform/AtomicFile.h"

#include <QString>
#include <functional>

class QWidget;

namespace velmaro {

// How long a save runs before its dialog shows: an ordinary save is over well before.
inline constexpr int kSaveDialogDelayMs = 300;

// The save itself, on a worker thread: cancelled() turns true once the user has pressed Cancel.
using SaveWork = std::function<SaveResult(const std::function<bool()> &cancelled)>;

// The dialog's text; %1 is the name of the file saved.
inline constexpr const char *kSaveWaitingText = "Saving \"%1\"...\n\nAnother save in this folder has to finish first.";

// Runs work on a worker thread and returns its result once it is done. The dialog, named
// "dlgSaveWaiting", has title as its caption and names fileName in its text.
SaveResult saveOffWindowThread(QWidget *owner, const QString &title, const QString &fileName, SaveWork work,
                               int dialogDelayMs = kSaveDialogDelayMs);

} // namespace velmaro
