// The record's text values by group, in file order: one table that the JSON form of a record and
// the kennel's listings walk alike.
#pragma once

#include "record/DogRecord.h"
#include "record/RecordFile.h"

#include <string>
#include <utility>
#include <vector>

namespace velmaro {

using TextFields = std::vector<std::pair<const char *, std::string DogRecord::*>>;

struct RecordTextGroup {
    const char *name; // "General", "Parents", "Additional"
    TextFields fields;
};

const std::vector<RecordTextGroup> &recordTextGroups();

// "loaded", "no-file", "unreadable", "no-element", "incompatible-version".
const char *loadOutcomeName(LoadOutcome outcome);

} // namespace velmaro
