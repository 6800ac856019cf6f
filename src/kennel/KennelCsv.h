// The kennel as CSV (RFC 4180, UTF-8): a header row, then one row per dog with its file, outcome,
// every General, Parents and Additional value and its two row counts.
#pragma once

#include "kennel/Kennel.h"

#include <string>

namespace velmaro {

// File names are written relative to folder.
std::string kennelCsv(const std::vector<KennelDog> &dogs, const std::string &folder);

// A field quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string &value);

} // namespace velmaro
