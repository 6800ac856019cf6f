// The unsaved record kept on disk while the program runs, so a crash, a SIGKILL or a power cut
// loses at most the last second of typing. Each running copy of the program writes its own
// recovery file in the data folder (through the safe writer; the record's own file is never
// touched) and holds a lock beside it for as long as it runs. The lock tells a file of a copy
// still running from one left by a run that did not end normally: only the latter is offered for
// restoring, and a copy never takes or deletes another live copy's file.
#pragma once

#include "record/DogRecord.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QTimer;

namespace velmaro {

// The entry boxes of a row page: what is typed in them, and the row open for editing (-1 while
// a row is being added).
struct RowEntryState {
    int editedRow = -1;
    QStringList boxes; // the five boxes' texts, or none when nothing was kept

    bool operator==(const RowEntryState &other) const
    {
        return editedRow == other.editedRow && boxes == other.boxes;
    }
};

// What the window needs to show an unsaved record again.
struct RecoveryState {
    DogRecord record;
    QString documentName; // the file's path or "New Dog Record N", without the unsaved mark
    std::array<RowEntryState, 2> rowEntries; // the breeding page's, then the medical page's
    QDateTime changed;                       // when the record was last changed, if known
};

// The bytes of a recovery file, and back; nothing for bytes that are not one.
std::string recoveryFileText(const RecoveryState &state);
std::optional<RecoveryState> readRecoveryText(const std::string &text);

// A recovery file left by a run that did not end normally, locked by this run while it is offered.
struct LeftRecovery {
    std::string path;
    RecoveryState state;
    int lockDescriptor = -1;
};

class Recovery : public QObject {
    Q_OBJECT
public:
    // How long after a change the record goes to disk. The wait is not stretched by later
    // changes, so steady typing is written too.
    static constexpr int kWriteDelayMilliseconds = 1000;

    // folder is the data folder (ending with the separator); current gives the unsaved record.
    Recovery(std::string folder, std::function<RecoveryState()> current, QObject *parent = nullptr);
    ~Recovery() override; // the files stay: only endNormally() removes them

    // The files of runs that ended without removing theirs, newest first; each is locked by this
    // run until it is restored or forgotten. Unreadable files are passed over and left alone.
    std::vector<LeftRecovery> takeLeftBehind();
    // Removes a left file (the user discarded it, or it is restored into this run's own file).
    void forget(LeftRecovery &left);
    // Gives a left file back untouched, for a later run to offer.
    void release(LeftRecovery &left);

    // The record changed: it is written within kWriteDelayMilliseconds, with the time of this
    // change.
    void recordChanged();
    // The record has no unsaved changes any more (saved, replaced, discarded): its file goes.
    void recordSettled();
    // Writes a pending change now. False when the write failed.
    bool writeNow();
    // The session ends without the user (a signal): what is on disk stays exactly as it is and
    // nothing is written or removed from here on.
    void freeze();
    // The run ends normally: this run's files go.
    void endNormally();

    QString filePath() const { return QString::fromStdString(m_path); }
    bool pending() const;
    QTimer *timer() const { return m_timer; }

private:
    bool lockOwnFile();
    void clearDeadLocks();
    void removeOwnFile();

    std::string m_folder;
    std::string m_path; // this run's recovery file
    std::function<RecoveryState()> m_current;
    QTimer *m_timer = nullptr;
    int m_lock = -1;
    bool m_written = false;
    bool m_frozen = false;
    QDateTime m_changed;
};

} // namespace velmaro
