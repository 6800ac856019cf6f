// What every reader must hold to on any bytes at all, damaged or hostile: besides not crashing,
// what it loads must survive the program's own save and load. The fuzz targets run these checks
// on generated input; the tests run them on every input that once failed one.
//
// Each check takes the input and a scratch folder (ending in the path separator) that it may fill,
// and returns "" when the input passes, or what went wrong.
#pragma once

#include <string>
#include <string_view>

namespace velmaro::fuzz {

// One check per reader; the fuzz target of the same name runs it.
std::string checkRecordInput(std::string_view bytes, const std::string &folder);
std::string checkComboListInput(std::string_view bytes, const std::string &folder);
std::string checkPreferencesInput(std::string_view bytes, const std::string &folder);
std::string checkCustomColoursInput(std::string_view bytes, const std::string &folder);
std::string checkLocationsInput(std::string_view bytes, const std::string &folder);
std::string checkStyleInput(std::string_view bytes, const std::string &folder);
std::string checkConvertInput(std::string_view bytes, const std::string &folder);
std::string checkWindowLayoutInput(std::string_view bytes, const std::string &folder);

// A text as a failure message shows it: control characters, quotes, backslashes and bytes above
// 127 as \xHH, so the message stays on one line.
std::string shown(std::string_view text);

} // namespace velmaro::fuzz
