// The ".dg4" dog record file: its bytes, saving through ".tmp" and ".bak", and forgiving loading.
#pragma once

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "record/DogRecord.h"

#include <functional>
#include <string>
#include <vector>

namespace velmaro {

// Messages of saving and loading, shown by the window.
inline constexpr const char *kSaveFailedText = "The dog record could not be saved correctly, please try again.";
inline constexpr const char *kSaveFailedCaption = "Error: Cannot save dog record file.";
inline constexpr const char *kIncompatibleVersionText = "Incompatible dog record format version!";
inline constexpr const char *kIncompatibleVersionCaption = "Error: Cannot load dog record file.";
inline constexpr const char *kLoadErrorsCaption = "Error: Load Dog Record Error(s)...";

// The file's whole text as the program writes it.
std::string recordToXml(const DogRecord &record);

// Writes the record to path through path.tmp, keeping the previous file as path.bak.
SaveResult saveRecordFile(const std::string &path, const DogRecord &record);
// The same, waiting for another save of the folder until it is done or cancelled() says stop.
SaveResult saveRecordFile(const std::string &path, const DogRecord &record, const std::function<bool()> &cancelled);

enum class LoadOutcome { Loaded, NoFile, Unreadable, NoElement, IncompatibleVersion };

struct RecordLoad {
    LoadOutcome outcome = LoadOutcome::NoFile;
    DogRecord record;                // the empty record unless something was loaded
    std::vector<std::string> errors; // "General:Name", ... in the order they arose
};

// Reads through the one safe file reader: only a regular file, opened without waiting on it, and
// none past the size limit. failure (when given) tells why the bytes were refused unread.
RecordLoad readRecordFile(const std::string &path, ReadFailure *failure = nullptr);
RecordLoad readRecordText(const std::string &utf8Text);

// Notes as the notes box shows and saves them: every line break made CR LF, then cut to the
// notes limit without leaving half a line break.
std::string notesAsKept(const std::string &text);

// The message that lists the values that could not be loaded.
std::string loadErrorsMessage(const std::vector<std::string> &errors);

} // namespace velmaro
