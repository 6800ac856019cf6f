// The record as one HTML page for viewing and printing in a browser, with rules a style file can
// restyle.
#pragma once

#include "record/DogRecord.h"

#include <array>
#include <ctime>
#include <string>

namespace velmaro {

// English month names and designators, for callers that do not take them from a locale.
extern const std::array<std::string, 12> kEnglishMonthNames;
inline constexpr const char *kEnglishAmDesignator = "AM";
inline constexpr const char *kEnglishPmDesignator = "PM";

// "mmmm dd, yyyy | hh:nn ampm": month names [0]=January.., designators given by the caller (the
// window passes the user's locale, the command line English ones).
std::string formatCreationDate(const std::tm &time, const std::array<std::string, 12> &monthNames,
                               const std::string &amDesignator, const std::string &pmDesignator);

struct HtmlExportInput {
    const DogRecord &record;
    std::string ownedByCaption; // the caption of the breeding list's 4th column ("Owned By" / "Litter Number")
    std::string styleFilePath;  // "" = built-in rules
    std::string creationDate;   // finished text, e.g. from formatCreationDate
};

// The whole page; every line, the last one too, ends with CR LF.
std::string buildRecordHtml(const HtmlExportInput &input);

// Composes the page, then writes it to path. Returns 1 when written, -1 when the page could not be
// built or the file could not be created or written completely; reason (when given) then says why,
// in the system's words where it has them.
int exportRecordHtml(const std::string &path, const HtmlExportInput &input, std::string *reason = nullptr);

} // namespace velmaro
