// Writing and reading "preferences.xml".
#include "settings/Preferences.h"

#include "platform/FileSystem.h"
#include "platform/XmlFile.h"
#include "settings/VclColor.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <tinyxml.h>
#include <unistd.h>
#include <vector>

namespace velmaro {

namespace {

constexpr const char *kComment = " This file is the preferences file of Velmaro ";
constexpr const char *kRootElement = "VLMR_PrefsFile";
constexpr const char *kVersionElement = "FileFormatVersion";
constexpr const char *kFormatVersion = "1";
constexpr const char *kGeneral = "General";
constexpr const char *kBreedingAndMedical = "BreedingAndMedical";
constexpr const char *kOpenSaveDialog = "OpenSaveDialog";
constexpr const char *kStyle = "Style";

const char *flagText(bool on)
{
    return on ? "Y" : "N";
}

// "Y" or "N" in any letter case; any other text has no effect.
std::optional<bool> flagValue(const std::string &text)
{
    if (text.size() != 1)
        return std::nullopt;
    const int letter = std::toupper(static_cast<unsigned char>(text[0]));
    if (letter == 'Y')
        return true;
    if (letter == 'N')
        return false;
    return std::nullopt;
}

const TiXmlElement *valueElement(const TiXmlElement *root, const char *group, const char *name)
{
    return childElement(childElement(root, group), name);
}

// Fills read from the parsed file. Each early return is a place where the reading stops and the
// later values keep what the window already has.
void readValues(const TiXmlElement *root, PreferencesRead &read)
{
    const TiXmlElement *version = childElement(root, kVersionElement);
    if (!version || elementText(version) != kFormatVersion)
        return;

    const TiXmlElement *userCustomColors = valueElement(root, kGeneral, "UserCustomColors");
    if (!userCustomColors)
        return;
    read.userCustomColors = flagValue(elementText(userCustomColors));

    // The three list flags are taken together: when one is missing none of them applies.
    const TiXmlElement *gridLines = valueElement(root, kBreedingAndMedical, "GridLines");
    const TiXmlElement *rowSelection = valueElement(root, kBreedingAndMedical, "RowSelection");
    const TiXmlElement *rowColors = valueElement(root, kBreedingAndMedical, "RowColors");
    if (!gridLines || !rowSelection || !rowColors)
        return;
    read.gridLines = flagValue(elementText(gridLines));
    read.rowSelection = flagValue(elementText(rowSelection));
    read.rowColors = flagValue(elementText(rowColors));

    const struct {
        const char *name;
        std::optional<int32_t> &target;
    } colours[] = {
        {"OddRowColor", read.oddRowColor},
        {"EvenRowColor", read.evenRowColor},
        {"OddRowTextColor", read.oddRowTextColor},
        {"EvenRowTextColor", read.evenRowTextColor},
    };
    for (const auto &colour : colours) {
        const TiXmlElement *element = valueElement(root, kBreedingAndMedical, colour.name);
        int32_t value = 0;
        if (!element || !colorFromDecimal(elementText(element), value))
            return;
        colour.target = value;
    }

    const TiXmlElement *defaultPath = valueElement(root, kOpenSaveDialog, "DefaultPath");
    if (!defaultPath)
        return;
    read.defaultPath = elementText(defaultPath);

    const TiXmlElement *styleFileName = valueElement(root, kStyle, "FileName");
    if (!styleFileName)
        return;
    read.styleFileName = elementText(styleFileName);
}

} // namespace

bool Preferences::operator==(const Preferences &other) const
{
    return userCustomColors == other.userCustomColors && gridLines == other.gridLines &&
           rowSelection == other.rowSelection && rowColors == other.rowColors && oddRowColor == other.oddRowColor &&
           evenRowColor == other.evenRowColor && oddRowTextColor == other.oddRowTextColor &&
           evenRowTextColor == other.evenRowTextColor && defaultPath == other.defaultPath &&
           styleFileName == other.styleFileName;
}

std::string preferencesToXml(const Preferences &values)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(new TiXmlComment(kComment));
    auto *root = new TiXmlElement(kRootElement);
    document.LinkEndChild(root);
    addTextElement(*root, kVersionElement, kFormatVersion);

    auto *general = new TiXmlElement(kGeneral);
    root->LinkEndChild(general);
    addTextElement(*general, "UserCustomColors", flagText(values.userCustomColors));

    auto *lists = new TiXmlElement(kBreedingAndMedical);
    root->LinkEndChild(lists);
    addTextElement(*lists, "GridLines", flagText(values.gridLines));
    addTextElement(*lists, "RowSelection", flagText(values.rowSelection));
    addTextElement(*lists, "RowColors", flagText(values.rowColors));
    addTextElement(*lists, "OddRowColor", colorToDecimal(values.oddRowColor));
    addTextElement(*lists, "EvenRowColor", colorToDecimal(values.evenRowColor));
    addTextElement(*lists, "OddRowTextColor", colorToDecimal(values.oddRowTextColor));
    addTextElement(*lists, "EvenRowTextColor", colorToDecimal(values.evenRowTextColor));

    auto *dialogs = new TiXmlElement(kOpenSaveDialog);
    root->LinkEndChild(dialogs);
    addTextElement(*dialogs, "DefaultPath", values.defaultPath);

    auto *style = new TiXmlElement(kStyle);
    root->LinkEndChild(style);
    addTextElement(*style, "FileName", values.styleFileName);

    return printXml(document);
}

namespace {

// A file the user edited into a form the program cannot read (saved as UTF-16, say) is replaced by
// the values in use, and the next save would push it out of the backup too; so the first save
// keeps it aside, once: an earlier kept file is never overwritten.
void keepUnreadablePreferences(const std::string &prefPath)
{
    const std::string path = prefPath + kPreferencesFileName;
    TiXmlDocument document;
    if (!fileExists(path) || loadXmlFile(path, document) != XmlLoad::Unreadable)
        return;
    const std::string kept = prefPath + kUnreadablePreferencesFileName;
    // The save replaces a link at the path rather than writing through it, so the file a link names
    // stays as it is; the link itself is what is kept.
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::vector<char> target(PATH_MAX);
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n > 0 && static_cast<std::size_t>(n) < target.size())
            ::symlink(std::string(target.data(), static_cast<std::size_t>(n)).c_str(), kept.c_str());
        return;
    }
    if (::link(path.c_str(), kept.c_str()) == 0 || errno == EEXIST)
        return;
    // A file system without hard links gets a copy.
    std::string bytes;
    AtomicWriteOptions options;
    options.replaceLinks = true;
    if (!fileExists(kept) && readFileBytes(path, bytes) && !bytes.empty())
        replaceFileAtomically(kept, bytes, options);
}

} // namespace

SaveResult savePreferences(const std::string &prefPath, const Preferences &values)
{
    keepUnreadablePreferences(prefPath);
    AtomicWriteOptions options;
    options.keepBackup = true;
    options.replaceLinks = true; // a link here can only mean to make the program write elsewhere
    return replaceFileAtomically(prefPath + kPreferencesFileName, preferencesToXml(values), options);
}

PreferencesRead loadPreferences(const std::string &prefPath, const Preferences &current)
{
    PreferencesRead read;
    const std::string path = prefPath + kPreferencesFileName;
    if (!fileExists(path) && !folderExists(path)) {
        // The first run writes the values in use, so the user finds a complete file to edit.
        if (!savePreferences(prefPath, current).ok())
            return read;
        read.fileCreated = true;
    }
    TiXmlDocument document;
    if (loadXmlFile(path, document) != XmlLoad::Loaded)
        return read;
    readValues(document.RootElement(), read);
    return read;
}

Preferences applyPreferences(Preferences values, const PreferencesRead &read)
{
    values.userCustomColors = read.userCustomColors.value_or(values.userCustomColors);
    values.gridLines = read.gridLines.value_or(values.gridLines);
    values.rowSelection = read.rowSelection.value_or(values.rowSelection);
    values.rowColors = read.rowColors.value_or(values.rowColors);
    values.oddRowColor = read.oddRowColor.value_or(values.oddRowColor);
    values.evenRowColor = read.evenRowColor.value_or(values.evenRowColor);
    values.oddRowTextColor = read.oddRowTextColor.value_or(values.oddRowTextColor);
    values.evenRowTextColor = read.evenRowTextColor.value_or(values.evenRowTextColor);
    values.defaultPath = read.defaultPath.value_or(values.defaultPath);
    values.styleFileName = read.styleFileName.value_or(values.styleFileName);
    return values;
}

} // namespace velmaro
