// The kennel table's columns and its filter: a dog is shown when any of its columns holds the text
// typed, in any letter case.
#pragma once

#include "kennel/Kennel.h"

#include <string>
#include <vector>

namespace velmaro {

// Coi and Completeness are every dog's figures, which the window adds to the record's values; the
// cells and the filter here leave them empty.
enum class KennelColumn { Name, Registration, Sex, Born, Breed, Color, Dam, Sire, Coi, Completeness, File, Count };

// The column headings of the kennel table, in column order.
const char *kennelColumnTitle(KennelColumn column);

// The file's path below folder, or the whole path when it is not below it.
std::string relativeFilePath(const std::string &file, const std::string &folder);

// The text of one cell; File is the path relative to folder.
std::string kennelCell(const KennelDog &dog, KennelColumn column, const std::string &folder);

// The columns that hold a date and sort by the day it names.
bool kennelColumnIsDate(KennelColumn column);

// The day a date names as YYYYMMDD (so that later days give larger numbers), for MM/DD/YYYY,
// DD.MM.YYYY and YYYY-MM-DD with one or two digits for the day and month and blanks around it;
// -1 for any text that is no such date or names no day of the calendar.
int kennelDateKey(const std::string &text);

class KennelFilter {
public:
    // Takes the folded text of every column of every dog, once per scan.
    void setDogs(const std::vector<KennelDog> &dogs, const std::string &folder);
    // For each dog, whether one of its columns contains text; all dogs for "".
    std::vector<char> matching(const std::string &text) const;
    // The same for a text already through foldCase, into matched (one pass over every dog's text).
    void matchFolded(const std::string &folded, std::vector<char> &matched) const;
    // Whether one of the columns of dog contains folded, a text already through foldCase ("" always).
    bool matchesFolded(std::size_t dog, const std::string &folded) const;
    std::size_t size() const { return m_starts.empty() ? 0 : m_starts.size() - 1; }

private:
    // The folded columns of every dog one after another, each ended by a control byte, and where
    // each dog's begin (with the end of the last): one block searched at the speed of memory.
    std::string m_text;
    std::vector<std::size_t> m_starts;
};

} // namespace velmaro
