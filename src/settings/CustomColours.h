// The 16 custom colours of the colour dialog: the built-in set and the user's "customcolors.cfg"
// in the data folder, kept as the dialog's list of "ColorA=FAFAFA" lines.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmaro {

inline constexpr const char *kCustomColoursFileName = "customcolors.cfg";
inline constexpr std::size_t kCustomColourSlotCount = 16;

using CustomColourList = std::vector<std::string>; // the "name=value" lines, in order

// The 16 pale colours ColorA=FAFAFA ... ColorP=E1E4FF, in slot order.
CustomColourList builtInCustomColours();

enum class SyncMode { Load, Save, BuiltIn };

// Creates the data folder (one level) when missing, then:
//   Load:    the file's lines replace list; a missing file is created from the built-in set;
//   Save:    list replaces the file;
//   BuiltIn: list becomes the built-in set, no file is touched.
// Returns false when a file that had to be written could not be.
bool syncCustomColours(SyncMode mode, const std::string &dataPath, CustomColourList &list);

using CustomColourSlots = std::array<std::optional<int32_t>, kCustomColourSlotCount>; // 0x00BBGGRR; nullopt = unset

// The slots the list gives the dialog: ColorA..ColorP, each a hexadecimal colour; a missing,
// empty or unreadable value leaves its slot unset.
CustomColourSlots customColourSlots(const CustomColourList &list);

// Rewrites ColorA..ColorP from the slots (six upper-case hex digits, FFFFFFFF for an unset slot);
// every other line stays where it is.
void setCustomColourSlots(CustomColourList &list, const CustomColourSlots &slots);

} // namespace velmaro
