// The kennel as CSV (RFC 4180, UTF-8): a header row, then one row per dog with its file, outcome,
// every General, Parents and Additional value and its two row counts.
#pragma once

#include "kennel/Kennel.h"

#include <string>

namespace velmaro {

struct DogCoi;

// File names are written relative to folder. With figures (one per dog), the columns "COI" and
// "Pedigree complete" follow, as percentages with two decimals.
std::string kennelCsv(const std::vector<KennelDog> &dogs, const std::string &folder,
                      const std::vector<DogCoi> *figures = nullptr);

// A field quoted when it holds a comma, a quote or a line break; bytes that are not UTF-8 become
// U+FFFD, and a value that starts with =, +, -, @, a tab or a carriage return gets a leading ' so that
// a spreadsheet shows it instead of evaluating it.
std::string csvField(const std::string &value);

} // namespace velmaro
