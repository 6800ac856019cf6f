// The dog record as JSON, shaped like its ".dg4" file.
#pragma once

#include "record/DogRecord.h"
#include "record/RecordFields.h"
#include "record/RecordFile.h"

#include <nlohmann/json.hpp>
#include <string>

namespace velmaro::cli {

// One group of the record's text values ("General", ...) as an object of the record's JSON.
nlohmann::json textGroupToJson(const DogRecord &record, const RecordTextGroup &group);

nlohmann::json recordToJson(const DogRecord &record);

// Fills record from a JSON object of the same shape; a missing key keeps the empty record's
// value. Returns false with a message naming the key for an unknown key or a wrong value.
bool recordFromJson(const nlohmann::json &json, DogRecord &record, std::string &error);

const char *outcomeName(LoadOutcome outcome);

} // namespace velmaro::cli
