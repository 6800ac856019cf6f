// Where the data and preferences folders are: "configdir.xml" beside the program, or the defaults.
#pragma once

#include <string>

namespace velmaro {

inline constexpr const char *kLocationsFileName = "configdir.xml";
inline constexpr const char *kAppPathPlaceholder = "%APP_PATH%";

struct Locations {
    std::string dataPath; // file names are appended directly; usable when it ends with a separator
    std::string prefPath;
};

// The defaults: programFolder + "data/" and programFolder + "prefs/".
Locations defaultLocations(const std::string &programFolder);

// Reads programFolder + "configdir.xml"; every failure ends in the defaults for both folders.
// programFolder ends with the path separator.
Locations loadLocations(const std::string &programFolder);

// Replaces the first "%APP_PATH%" (in any letter case) by the program folder.
std::string expandAppPath(const std::string &value, const std::string &programFolder);

// Fixed places relative to the program folder.
std::string styleFolder(const std::string &programFolder);
std::string helpFilePath(const std::string &programFolder);

} // namespace velmaro
