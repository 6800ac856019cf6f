// The one way a file that holds user data is replaced: write a temporary file beside it, flush it,
// keep a backup of the old file where asked, and rename the new file into place. A failed step
// leaves the old file untouched and is reported; nothing is reported as saved that did not land.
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
};

// Temporary and backup names: the suffix is appended to the whole name.
inline std::string tempPathFor(const std::string &path) { return path + ".tmp"; }
inline std::string backupPathFor(const std::string &path) { return path + ".bak"; }

SaveResult replaceFileAtomically(const std::string &path, std::string_view content,
                                 const AtomicWriteOptions &options = {});

} // namespace velmaro
