// Where the data and preferences folders are: "configdir.xml" beside the program, or the defaults.
// A program that runs installed (its shared files at ../share/velmaro) keeps the user's files in
// the XDG base folders instead, and never writes beside itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The value of an environment variable, or nothing when it is not set. The program hands in the
// real environment; tests hand in a table.
using EnvironmentLookup = std::function<std::optional<std::string>(const std::string &name)>;

enum class RunMode {
    Portable,  // from the build tree or an unpacked folder: everything beside the program
    Installed, // under a prefix: the user's files in the XDG base folders
};

inline constexpr const char *kProgramFolderName = "velmaro";

// Everything the program reads or writes for one run, worked out from the program folder.
struct ProgramPlaces {
    RunMode mode = RunMode::Portable;
    std::string programFolder;
    std::string locationsFile;           // the "configdir.xml" that is read
    std::string appPathFolder;           // what "%APP_PATH%" stands for in it
    Locations defaults;                  // the folders when it is missing or unusable
    std::vector<std::string> styleFolders; // where style files are looked for, the user's own first
    std::string helpFile;                // "VLMR_Help.chm", always beside the program
    std::string manualPage;              // the HTML manual's first page
    // The user's own cache folder ($XDG_CACHE_HOME/velmaro/, made owner-only) when installed; ""
    // when portable, where the cache lives in the data folder.
    std::string cacheFolder;
};

// The folder of the kennel's scan cache for a run with these places and locations.
std::string kennelCacheFolder(const ProgramPlaces &places, const Locations &locations);

// Portable when "configdir.xml" lies beside the program or no share/velmaro folder lies at
// ../share/velmaro from it; installed otherwise. Installed, "configdir.xml" is looked up in
// $XDG_CONFIG_HOME/velmaro/, the pick-lists go to $XDG_DATA_HOME/velmaro/data/ and the preferences
// to $XDG_CONFIG_HOME/velmaro/ (each base folder defaults to its place under $HOME).
ProgramPlaces programPlaces(const std::string &programFolder, const EnvironmentLookup &environment);

// Reads the places' "configdir.xml" with the same rules as beside the program.
Locations loadLocations(const ProgramPlaces &places);

// Creates every missing folder above path (owner-only, as the XDG base folders should be), so the
// one-level EnsureFolder of start-up can make the last one. Used only for an installed program,
// whose folders may lie below a ~/.config or ~/.local/share that does not exist yet.
void ensureParentFolders(const std::string &path);

// The first style folder of the places that exists, or "" when none does.
std::string existingStyleFolder(const ProgramPlaces &places);

} // namespace velmaro
