// The one way a file that holds user data is replaced: write a temporary file beside it, flush it,
// keep a backup of the old file where asked, and rename the new file into place. A failed step
// leaves the old file (and its backup) untouched and is reported; nothing is reported as saved that
// did not land. A path that is a symbolic link replaces the file the link names, the link stays,
// unless the link lies in a shared folder (world-writable, sticky) and belongs to someone else:
// such a link is refused, as the system itself refuses to follow it. Only regular files are
// replaced. The new file keeps the old one's permission bits and group. Saves in one folder take
// turns, so two saves of one file at once (two windows, the window and the command line) each land
// whole, one after the other, the earlier one in the backup. The turn is a lock file the save
// creates in the folder, its own and readable by no one else: only who may write the folder can
// hold up a save there, never someone who may merely read it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace velmaro {

enum class SaveOutcome {
    Saved,
    TempNotCreated, // the temporary file could not be created (folder missing or read-only, ...)
    WriteFailed,    // the temporary file could not be written or flushed completely (disk full, ...)
    EmptyFile,      // the temporary file came out empty
    BackupFailed,   // the old file could not be copied to its ".bak"
    ReplaceFailed,  // the new file could not be renamed into place
    Cancelled,      // the wait for another save of the folder was called off; nothing was written
};

struct SaveResult {
    SaveOutcome outcome = SaveOutcome::Saved;
    std::string detail; // the system's reason, for messages and the command line
    bool ok() const { return outcome == SaveOutcome::Saved; }
};

struct AtomicWriteOptions {
    bool keepBackup = false; // refresh path + ".bak" from the old file before replacing it
    // Writes to the open temporary file; tests put a failing device here. Returns what ::write does.
    std::function<long(int fd, const char *data, std::size_t size)> write;
    // A link at the path is replaced by the new file instead of leading to the file it names: for
    // the files the program alone names (its settings, pick-lists and cache), where a link can only
    // have been put there to make the program write somewhere else.
    bool replaceLinks = false;
    // The new file is the writer's own, readable and writable by its owner only, whatever the old
    // file was (the kennel cache, which is believed only when nobody else can have written it).
    bool privateFile = false;
    // How long a save waits for another save in the same folder before it gives up; below 0, until
    // cancelled says so.
    int lockWaitMilliseconds = 10000;
    // Asked now and then while the save waits for the folder: true ends the wait, and the save with
    // SaveOutcome::Cancelled. Once the save holds the folder it is no longer asked.
    std::function<bool()> cancelled;
    // The save makes a new file and never replaces one: a file (or anything else) at the path, found
    // once the folder is held or put there meanwhile by a program that does not take turns, fails
    // the save with kFileExistsReason and is left as it was.
    bool createOnly = false;
};

// The reason given when another save of the folder holds it past lockWaitMilliseconds.
inline constexpr const char *kFolderBusyReason = "another save in this folder did not finish in time";
inline constexpr const char *kSaveCancelledReason = "the save was cancelled";
// The lock file a save holds in the folder while it runs; one left by a killed save is cleared.
inline constexpr const char *kFolderLockName = ".velmaro-save.lock";
// A lock file that cannot be checked (another user's) counts as left by a killed save once it is
// this old: no save holds it near this long.
inline constexpr int kStaleLockSeconds = 120;
inline constexpr const char *kForeignLinkReason =
    "the path is a link that another user placed in a shared folder";
inline constexpr const char *kNotRegularReason = "the path is not a regular file";
inline constexpr const char *kFileExistsReason = "a file with this name already exists";

// Temporary and backup names: the suffix is appended to the whole name. Each save writes to a
// temporary file of its own, tempPathFor(path) followed by a unique ending; tempPathFor(path) itself
// is the name older versions used, and one found there is left from a crash.
inline std::string tempPathFor(const std::string &path) { return path + ".tmp"; }
inline std::string backupPathFor(const std::string &path) { return path + ".bak"; }

// Whether a file named name, beside the file named fileName, is one of its temporary files: such a
// file found when a save starts is left from a killed save and is removed.
bool isTemporaryNameOf(const std::string &name, const std::string &fileName);

// The file a save to path replaces: path itself, or the end of the chain of links it starts.
// "" for a chain that does not end (a loop) or that passes a link another user placed in a
// shared folder; error then tells which (ELOOP or EACCES) when given.
std::string resolveLinkedPath(const std::string &path, int *error = nullptr);

SaveResult replaceFileAtomically(const std::string &path, std::string_view content,
                                 const AtomicWriteOptions &options = {});

} // namespace velmaro
