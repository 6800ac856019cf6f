// Converting a ".dg2" record of the previous major version into a ".dg4" record file.
#pragma once

#include <string>

namespace velmaro {

enum class ConvertOutcome {
    Converted,
    SourceUnreadable,  // the source cannot be opened or read
    SameFile,          // the destination is the source itself; nothing was touched
    BadOrder,          // the source's lines are missing or out of order; nothing was written
    DestinationFailed, // the destination could not be written; an existing one is unchanged
};

struct ConvertResult {
    ConvertOutcome outcome = ConvertOutcome::Converted;
    std::string detail; // why it failed, in words for messages and the command line
    bool ok() const { return outcome == ConvertOutcome::Converted; }
};

// Reads the whole source, composes the new record's text and only then replaces the destination
// through a temporary file beside it. No backup of an earlier destination is kept.
ConvertResult ConvertV3Record(const std::string &sourcePath, const std::string &destinationPath);

} // namespace velmaro
