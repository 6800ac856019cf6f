// Resolving the data and preferences folders from the locations file.
#include "settings/Locations.h"

#include "platform/FileSystem.h"
#include "platform/XmlFile.h"

#include <algorithm>
#include <cctype>
#include <tinyxml.h>

namespace velmaro {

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
    const auto at = std::search(value.begin(), value.end(), placeholder.begin(), placeholder.end(), equalIgnoringCase);
    if (at == value.end())
        return value;
    const auto offset = static_cast<std::size_t>(at - value.begin());
    return value.substr(0, offset) + programFolder + value.substr(offset + placeholder.size());
}

namespace {

// The file is often copied from a Windows installation ("%APP_PATH%data\\"): a backslash there
// means a folder separator, never part of a folder's name.
std::string withOurSeparators(std::string value)
{
    std::replace(value.begin(), value.end(), '\\', kPathSeparator);
    return value;
}

} // namespace

Locations loadLocations(const std::string &programFolder)
{
    TiXmlDocument document;
    if (loadXmlFile(programFolder + kLocationsFileName, document) != XmlLoad::Loaded)
        return defaultLocations(programFolder);
    const TiXmlElement *locations = childElement(document.RootElement(), "Locations");
    const TiXmlElement *data = childElement(locations, "DataPath");
    const TiXmlElement *prefs = childElement(locations, "PrefPath");
    if (!data || !prefs)
        return defaultLocations(programFolder);
    return Locations{withOurSeparators(expandAppPath(elementText(data), programFolder)),
                     withOurSeparators(expandAppPath(elementText(prefs), programFolder))};
}

std::string styleFolder(const std::string &programFolder)
{
    return programFolder + "styles" + kPathSeparator;
}

std::string helpFilePath(const std::string &programFolder)
{
    return programFolder + "VLMR_Help.chm";
}

} // namespace velmaro
