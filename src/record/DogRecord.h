// The record of one dog: plain data, named as the elements of its ".dg4" file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmaro {

// Colour values use the 32-bit encoding of the original Windows program: 0x00BBGGRR for an RGB
// colour, 0xFF0000nn for system colour nn. They are stored and written as signed decimals.
inline constexpr int32_t kClWindow = -16777211;     // 0xFF000005
inline constexpr int32_t kClWindowText = -16777208; // 0xFF000008
inline constexpr int32_t kClWhite = 16777215;       // 0x00FFFFFF

struct BreedingRow {
    std::string BredDate;
    std::string WithWhom;
    std::string BornDate;
    std::string OwnedByOrLitterNumber;
    std::string Puppies;
    bool operator==(const BreedingRow &other) const;
};

struct MedicalRow {
    std::string DA2PLPLUSP;
    std::string Rabies;
    std::string Deworming;
    std::string GeneticScreening;
    std::string Other;
    bool operator==(const MedicalRow &other) const;
};

// Bits of NotesStyle::FontStyle.
enum FontStyleBits : int32_t { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4, kFontStrikeOut = 8 };

struct NotesStyle {
    std::string FontName = "Tahoma";
    int32_t FontColor = kClWindowText;
    int32_t FontSize = 8;
    int32_t FontStyle = 0;
    int32_t BackColor = kClWindow;
    bool operator==(const NotesStyle &other) const;
};

// Text is UTF-8. A default-constructed record is the empty record a new document starts with.
struct DogRecord {
    // General
    std::string Name;
    std::string Breed;
    std::string Color;
    std::string Gender = "M";
    std::string DateBorn;
    std::string Registration;
    std::string DateOfNorS;
    // Parents
    std::string DamName;
    std::string SireName;
    std::string DamRegistration;
    std::string SireRegistration;
    // Additional
    std::string ObtainedFrom;
    std::string FinalDisposition;
    std::string Date;
    std::string ToWhom;
#ifdef VELMARO_TEST_ADDED_FIELD
    std::string Microchip; // added by the build of the added-value test only
#endif

    std::vector<BreedingRow> Breeding;
    std::vector<MedicalRow> Medical;

    std::string Notes;
    NotesStyle Style;

    bool operator==(const DogRecord &other) const;
    bool operator!=(const DogRecord &other) const { return !(*this == other); }
};

// The longest notes text, in characters; a line break is CR LF and counts as two.
inline constexpr std::size_t kMaxNotesLength = 2000;

// Pick-list ids of the lists that follow the dog's sex (the ids of the pick-list table).
inline constexpr int kMaleNamesList = 4;
inline constexpr int kFemaleNamesList = 3;
inline constexpr int kWithWhomFemalesList = 6;
inline constexpr int kWithWhomMalesList = 7;

// What follows from the dog's sex: captions and the pick-lists offered.
struct SexRules {
    const char *sex;                  // "M" or "F"
    const char *ownedByColumnCaption; // column 4 of the breeding list
    const char *ownedByLabel;         // label of the breeding editing box
    const char *dateOfNorSLabel;      // label on the Main page
    const char *dateOfNorSHeading;    // heading in the exported page
    int namesList;                    // pick-list of cboName
    int withWhomList;                 // pick-list of cboWithWhom
};

// The rules for "M" or "F"; nullptr for any other value.
const SexRules *sexRulesFor(const std::string &sex);

} // namespace velmaro
