// The user's preferences and their file "preferences.xml" in the preferences folder.
#pragma once

#include "platform/AtomicFile.h"
#include "record/DogRecord.h"
#include "settings/VclColor.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmaro {

inline constexpr const char *kPreferencesFileName = "preferences.xml";
// Where a preferences file the program cannot read is kept before it is first replaced.
inline constexpr const char *kUnreadablePreferencesFileName = "preferences.xml.unreadable";

// Named as the elements of the file; the member defaults are the first run's values.
struct Preferences {
    bool userCustomColors = false;
    bool gridLines = true;
    bool rowSelection = true;
    bool rowColors = false;
    int32_t oddRowColor = kClWindow;
    int32_t evenRowColor = kCl3DLight; // the palette's alternate base, so a dark theme stays readable
    int32_t oddRowTextColor = kClWindowText;
    int32_t evenRowTextColor = kClWindowText;
    std::string defaultPath;
    std::string styleFileName;
    bool operator==(const Preferences &other) const;
    bool operator!=(const Preferences &other) const { return !(*this == other); }
};

// The file's whole text as the program writes it.
std::string preferencesToXml(const Preferences &values);

// Writes prefPath + "preferences.xml" through a ".tmp" file, keeping the previous file as ".bak".
SaveResult savePreferences(const std::string &prefPath, const Preferences &values);

// What the file says, in the order the window applies it. A member is set only when reading got
// that far and its text has an effect: a flag other than Y or N (after upper-casing) stays unset,
// but reading goes on past it.
struct PreferencesRead {
    bool fileCreated = false; // the file was missing and was written with the current values first
    std::optional<bool> userCustomColors, gridLines, rowSelection, rowColors;
    std::optional<int32_t> oddRowColor, evenRowColor, oddRowTextColor, evenRowTextColor;
    std::optional<std::string> defaultPath, styleFileName;
};

// Reads prefPath + "preferences.xml". A missing file is first written with current and then read.
// Reading stops at the first missing element or colour that is not a whole number; what was read
// before it still counts. A file that does not parse or whose version is not "1" gives nothing.
PreferencesRead loadPreferences(const std::string &prefPath, const Preferences &current);

// values with every member that was read replaced.
Preferences applyPreferences(Preferences values, const PreferencesRead &read);

} // namespace velmaro
