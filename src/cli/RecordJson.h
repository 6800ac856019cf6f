// The dog record as JSON, shaped like its ".dg4" file.
#pragma once

#include "record/DogRecord.h"
#include "record/RecordFile.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace velmaro::cli {

using TextFields = std::vector<std::pair<const char *, std::string DogRecord::*>>;

// A group of the record's text values ("General", "Parents", "Additional") with its keys in file
// order; the record's JSON and the kennel's listings walk the same table.
struct RecordTextGroup {
    const char *name;
    TextFields fields;
};
const std::vector<RecordTextGroup> &recordTextGroups();
nlohmann::json textGroupToJson(const DogRecord &record, const RecordTextGroup &group);

nlohmann::json recordToJson(const DogRecord &record);

// Fills record from a JSON object of the same shape; a missing key keeps the empty record's
// value. Returns false with a message naming the key for an unknown key or a wrong value.
bool recordFromJson(const nlohmann::json &json, DogRecord &record, std::string &error);

const char *outcomeName(LoadOutcome outcome);

} // namespace velmaro::cli
