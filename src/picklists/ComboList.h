// The eight pick-list files in the data folder that feed the record's combo boxes: which list is
// which, reading them leniently and writing them in the program's exact layout.
#pragma once

#include "platform/AtomicFile.h"

#include <string>
#include <vector>

namespace velmaro {

inline constexpr int kComboListCount = 8;

enum ComboListId : int {
    kBreeds = 0,
    kColors,
    kDams,
    kFemaleNames,
    kMaleNames,
    kSires,
    kWithWhomFemales,
    kWithWhomMales
};

struct ComboListInfo {
    int id;
    const char *name;        // "Breeds", "WithWhomFemales", ...
    const char *fileName;    // "breeds.xml", ...
    const char *rootElement; // written; any root is accepted on reading
    const char *rowElement;
    bool hasRegistration;    // rows hold Name and Registration (dams and sires)
    const char *comment;     // " This file is ... of Velmaro "
    const char *editorCaption; // "Breeds", "Female Names", "With Whom - Females", ...
    int editorItem;          // 2..9, the item of the editor's list chooser
};

bool isComboListId(int id);

// id 0..7; any other id gives an entry with id -1 and empty texts.
const ComboListInfo &comboListInfo(int id);

struct ComboEntry {
    std::string name;
    std::string registration; // only dams and sires have one
    bool operator==(const ComboEntry &other) const;
    bool operator!=(const ComboEntry &other) const { return !(*this == other); }
};

// Entries of dataPath + file name in file order; empty on every failure (missing, unreadable, no
// root, no row). A row without the child it needs is skipped and the rows after it still count.
std::vector<ComboEntry> loadComboList(const std::string &dataPath, int id);

// The file's whole text as the program writes it.
std::string comboListToXml(int id, const std::vector<ComboEntry> &rows);

// Creates the data folder (one level) when missing, then replaces the file through a temporary
// file and a rename, without a backup, so a failed write never leaves half a list behind.
SaveResult saveComboList(const std::string &dataPath, int id, const std::vector<ComboEntry> &rows);

} // namespace velmaro
