// The kennel table's columns and its filter: a dog is shown when any of its columns holds the text
// typed, in any letter case.
#pragma once

#include "kennel/Kennel.h"

#include <string>
#include <vector>

namespace velmaro {

enum class KennelColumn { Name, Registration, Sex, Born, Breed, Color, Dam, Sire, File, Count };

// The column headings of the kennel table, in column order.
const char *kennelColumnTitle(KennelColumn column);

// The file's path below folder, or the whole path when it is not below it.
std::string relativeFilePath(const std::string &file, const std::string &folder);

// The text of one cell; File is the path relative to folder.
std::string kennelCell(const KennelDog &dog, KennelColumn column, const std::string &folder);

// Text folded for matching without regard to case: ASCII and the Latin-1 letters (as UTF-8).
std::string foldCase(const std::string &text);

class KennelFilter {
public:
    // Takes the folded text of every column of every dog, once per scan.
    void setDogs(const std::vector<KennelDog> &dogs, const std::string &folder);
    // For each dog, whether one of its columns contains text; all dogs for "".
    std::vector<char> matching(const std::string &text) const;

private:
    std::vector<std::string> m_rows; // the folded columns of each dog, separated by a control byte
};

} // namespace velmaro
