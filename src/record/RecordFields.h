// The record's fields, described once: the text values with the group and element that hold them
// in the ".dg4" file, and the five cells of a breeding and a medical row in list order. The
// reader, the writer, the comparison, the window, the command line's JSON and the fuzz checks walk
// these tables instead of naming every field again; the kennel's listings and the JSON form take
// the text values by group.
#pragma once

#include "record/DogRecord.h"
#include "record/RecordFile.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace velmaro {

// A text value of the record: <group><element>value</element></group>.
struct RecordTextField {
    const char *group;
    const char *element;
    std::string DogRecord::*member;
};

// General, Parents and Additional, in the file's order. The notes and their style are written
// outside these groups and are not in the table.
inline constexpr std::array<RecordTextField, 15> kRecordTextFields{{
    {"General", "Name", &DogRecord::Name},
    {"General", "Breed", &DogRecord::Breed},
    {"General", "Color", &DogRecord::Color},
    {"General", "Gender", &DogRecord::Gender},
    {"General", "DateBorn", &DogRecord::DateBorn},
    {"General", "Registration", &DogRecord::Registration},
    {"General", "DateOfNorS", &DogRecord::DateOfNorS},
    {"Parents", "DamName", &DogRecord::DamName},
    {"Parents", "SireName", &DogRecord::SireName},
    {"Parents", "DamRegistration", &DogRecord::DamRegistration},
    {"Parents", "SireRegistration", &DogRecord::SireRegistration},
    {"Additional", "ObtainedFrom", &DogRecord::ObtainedFrom},
    {"Additional", "FinalDisposition", &DogRecord::FinalDisposition},
    {"Additional", "Date", &DogRecord::Date},
    {"Additional", "ToWhom", &DogRecord::ToWhom},
}};

// The same text values by group ("General", "Parents", "Additional"), in file order, each with its
// element names; made from kRecordTextFields.
using TextFields = std::vector<std::pair<const char *, std::string DogRecord::*>>;
struct RecordTextGroup {
    const char *name;
    TextFields fields;
};
const std::vector<RecordTextGroup> &recordTextGroups();

// "loaded", "no-file", "unreadable", "no-element", "incompatible-version".
const char *loadOutcomeName(LoadOutcome outcome);

// A cell of a row: its element inside <RowData>, and its place in the row's struct.
template <typename Row>
struct RowCell {
    const char *element;
    std::string Row::*member;
};

inline constexpr int kRowCellCount = 5;

// The cells in list order, which is also the file's order.
inline constexpr std::array<RowCell<BreedingRow>, kRowCellCount> kBreedingCells{{
    {"BredDate", &BreedingRow::BredDate},
    {"WithWhom", &BreedingRow::WithWhom},
    {"BornDate", &BreedingRow::BornDate},
    {"OwnedByOrLitterNumber", &BreedingRow::OwnedByOrLitterNumber},
    {"Puppies", &BreedingRow::Puppies},
}};
inline constexpr std::array<RowCell<MedicalRow>, kRowCellCount> kMedicalCells{{
    {"DA2PLPLUSP", &MedicalRow::DA2PLPLUSP},
    {"Rabies", &MedicalRow::Rabies},
    {"Deworming", &MedicalRow::Deworming},
    {"GeneticScreening", &MedicalRow::GeneticScreening},
    {"Other", &MedicalRow::Other},
}};

// The cell table of a row type, so code written once serves both lists.
template <typename Row>
constexpr const std::array<RowCell<Row>, kRowCellCount> &rowCellsOf();
template <>
constexpr const std::array<RowCell<BreedingRow>, kRowCellCount> &rowCellsOf<BreedingRow>() { return kBreedingCells; }
template <>
constexpr const std::array<RowCell<MedicalRow>, kRowCellCount> &rowCellsOf<MedicalRow>() { return kMedicalCells; }

// The five cells of a row, in list order.
template <typename Row>
std::array<std::string *, kRowCellCount> rowCells(Row &row)
{
    std::array<std::string *, kRowCellCount> cells{};
    for (int i = 0; i < kRowCellCount; ++i)
        cells[i] = &(row.*rowCellsOf<Row>()[i].member);
    return cells;
}
template <typename Row>
std::array<const std::string *, kRowCellCount> rowCells(const Row &row)
{
    std::array<const std::string *, kRowCellCount> cells{};
    for (int i = 0; i < kRowCellCount; ++i)
        cells[i] = &(row.*rowCellsOf<Row>()[i].member);
    return cells;
}

} // namespace velmaro
