// Resolving the data and preferences folders from the locations file.
#include "settings/Locations.h"

#include "platform/FileSystem.h"
#include "platform/XmlFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <tinyxml.h>
#include <unistd.h>

namespace velmaro {

// Both folders end with the separator; for example, "/opt/v/" gives "/opt/v/data/" and
// "/opt/v/prefs/".
Locations defaultLocations(const std::string &programFolder)
{
    return Locations{programFolder + "data" + kPathSeparator, programFolder + "prefs" + kPathSeparator};
}

std::string expandAppPath(const std::string &value, const std::string &programFolder)
{
    const std::string placeholder = kAppPathPlaceholder;
    const auto equalIgnoringCase = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    // The match ignores letter case, and only the first occurrence is replaced; any later
    // "%APP_PATH%" stays as literal text.
    const auto at = std::search(value.begin(), value.end(), placeholder.begin(), placeholder.end(), equalIgnoringCase);
    if (at == value.end())
        return value;
    const auto offset = static_cast<std::size_t>(at - value.begin());
    // For example, "%app_path%data\" with "/opt/v/" gives "/opt/v/data\", which withOurSeparators
    // then turns into "/opt/v/data/".
    return value.substr(0, offset) + programFolder + value.substr(offset + placeholder.size());
}

namespace {

// The file is often copied from a Windows installation ("%APP_PATH%data\\"): a backslash there
// means a folder separator, never part of a folder's name.
std::string withOurSeparators(std::string value)
{
    // This runs on the already expanded text, so any backslash that came in with the program
    // folder is converted as well.
    std::replace(value.begin(), value.end(), '\\', kPathSeparator);
    return value;
}

// The locations file read with programFolder as what "%APP_PATH%" stands for.
Locations readLocationsFile(const std::string &locationsFile, const std::string &programFolder,
                            const Locations &defaults)
{
    TiXmlDocument document;
    // Any load result other than Loaded gives both default folders.
    if (loadXmlFile(locationsFile, document) != XmlLoad::Loaded)
        return defaults;
    const TiXmlElement *locations = childElement(document.RootElement(), "Locations");
    const TiXmlElement *data = childElement(locations, "DataPath");
    const TiXmlElement *prefs = childElement(locations, "PrefPath");
    // The two paths are used only together: when either element is absent, both folders fall back
    // to the defaults.
    if (!data || !prefs)
        return defaults;
    // The text is used as given, and no trailing separator is added when the file's value lacks
    // one.
    return Locations{withOurSeparators(expandAppPath(elementText(data), programFolder)),
                     withOurSeparators(expandAppPath(elementText(prefs), programFolder))};
}

} // namespace

Locations loadLocations(const std::string &programFolder)
{
    return readLocationsFile(programFolder + kLocationsFileName, programFolder, defaultLocations(programFolder));
}

std::string styleFolder(const std::string &programFolder)
{
    return programFolder + "styles" + kPathSeparator;
}

std::string helpFilePath(const std::string &programFolder)
{
    return programFolder + "VLMR_Help.chm";
}

namespace {

std::string withSeparator(std::string folder)
{
    // An empty folder becomes the separator alone.
    if (folder.empty() || folder.back() != kPathSeparator)
        folder += kPathSeparator;
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path (a relative one is not to be
// trusted and is ignored), otherwise its place under the home folder.
std::string baseFolder(const EnvironmentLookup &environment, const char *variable, const char *underHome)
{
    // A null lookup is treated as if no variable were set.
    const std::optional<std::string> value = environment ? environment(variable) : std::nullopt;
    // A relative value such as "cfg" fails this test and falls through to the place under the home
    // folder.
    if (value && !value->empty() && value->front() == kPathSeparator)
        return withSeparator(*value);
    const std::optional<std::string> home = environment ? environment("HOME") : std::nullopt;
    std::string folder = home ? *home : std::string();
    while (!folder.empty() && folder.back() == kPathSeparator)
        folder.pop_back();
    // Trailing separators on HOME are trimmed first, so "/home/a/" gives "/home/a/.config/"; an
    // unset HOME gives "/.config/".
    return folder + kPathSeparator + underHome + kPathSeparator;
}

std::string normalFolder(const std::string &folder)
{
    // The normalisation is textual only: "/usr/bin/../share/velmaro/" becomes
    // "/usr/share/velmaro/" without reading the disk or resolving links.
    return std::filesystem::path(folder).lexically_normal().string();
}

} // namespace

ProgramPlaces programPlaces(const std::string &programFolder, const EnvironmentLookup &environment)
{
    ProgramPlaces places;
    places.programFolder = programFolder;
    places.helpFile = helpFilePath(programFolder);
    const std::string shared = normalFolder(programFolder + ".." + kPathSeparator + "share" + kPathSeparator
                                            + kProgramFolderName + kPathSeparator);
    // A "configdir.xml" beside the program forces portable mode even when the shared folder
    // exists.
    const bool installed = !fileExists(programFolder + kLocationsFileName) && folderExists(shared);
    if (!installed) {
        places.mode = RunMode::Portable;
        places.locationsFile = programFolder + kLocationsFileName;
        places.appPathFolder = programFolder;
        places.defaults = defaultLocations(programFolder);
        places.styleFolders = {styleFolder(programFolder)};
        places.manualPage = programFolder + "doc" + kPathSeparator + "manual" + kPathSeparator + "index.html";
        return places;
    }
    // In installed mode this folder serves as the preferences folder, as the folder holding
    // "configdir.xml" and as what "%APP_PATH%" stands for.
    const std::string config = baseFolder(environment, "XDG_CONFIG_HOME", ".config") + kProgramFolderName + kPathSeparator;
    const std::string data =
        baseFolder(environment, "XDG_DATA_HOME", ".local/share") + kProgramFolderName + kPathSeparator;
    places.cacheFolder = baseFolder(environment, "XDG_CACHE_HOME", ".cache") + kProgramFolderName + kPathSeparator;
    places.mode = RunMode::Installed;
    places.locationsFile = config + kLocationsFileName;
    places.appPathFolder = config;
    places.defaults = Locations{data + "data" + kPathSeparator, config};
    // The user's style folder comes first, so existingStyleFolder prefers it over the shared one.
    places.styleFolders = {styleFolder(data), styleFolder(shared)};
    places.manualPage = normalFolder(programFolder + ".." + kPathSeparator + "share" + kPathSeparator + "doc"
                                     + kPathSeparator + kProgramFolderName + kPathSeparator)
        + "manual" + kPathSeparator + "index.html";
    return places;
}

Locations loadLocations(const ProgramPlaces &places)
{
    return readLocationsFile(places.locationsFile, places.appPathFolder, places.defaults);
}

std::string kennelCacheFolder(const ProgramPlaces &places, const Locations &locations)
{
    // In portable mode the cache lives in the data folder and nothing is created here.
    if (places.cacheFolder.empty())
        return locations.dataPath;
    // The folder is the program's own, so it is made owner-only even when something else made it.
    ensureParentFolders(places.cacheFolder);
    std::string folder = places.cacheFolder;
    // Trailing separators are stripped so that mkdir and lstat name the folder itself; the size
    // check keeps a lone "/".
    while (folder.size() > 1 && folder.back() == kPathSeparator)
        folder.pop_back();
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    // lstat does not follow a link, so a link at the path is never changed; only a real folder
    // owned by the effective user that grants group or other access is narrowed to 0700.
    if (::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 077) != 0)
        ::chmod(folder.c_str(), 0700);
    return places.cacheFolder;
}

void ensureParentFolders(const std::string &path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path parent = fs::path(path).lexically_normal();
    // A path ending in a separator normalises to an empty file name, so "/a/b/c/" first steps to
    // "/a/b/c", and its parent "/a/b" is the highest folder to ensure.
    if (!parent.has_filename())
        parent = parent.parent_path(); // the folder itself, without its trailing separator
    parent = parent.parent_path();
    // Empty or relative parents are left alone.
    if (parent.empty() || parent.is_relative())
        return;
    std::vector<fs::path> missing;
    // Collects every missing ancestor from the deepest upwards and stops at the first one that
    // exists or at the root.
    for (fs::path at = parent; !at.empty() && !fs::exists(at, error); at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.root_path())
            break;
    }
    // Creation runs from the top down; it stops at the first folder that cannot be made, leaving
    // deeper ones missing, and existing folders keep their permissions.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!fs::create_directory(*it, error))
            return;
        fs::permissions(*it, fs::perms::owner_all, fs::perm_options::replace, error);
    }
}

std::string existingStyleFolder(const ProgramPlaces &places)
{
    for (const std::string &folder : places.styleFolders)
        if (folderExists(folder))
            return folder;
    return {};
}

} // namespace velmaro
