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

// How the window shows a text value.
enum class FieldControl {
    Text,      // an editable box
    PickList,  // an editable box offering a pick-list
    SexChoice, // the choice of "M" and "F"
};

// Where a value's box lies on its page, in the page panel's coordinates; its label lies
// kFieldLabelAbove pixels above the box, and the box is kFieldHeight high.
struct FieldPlace {
    int left;
    int top;
    int width;
};
inline constexpr int kFieldLabelAbove = 19;
inline constexpr int kFieldHeight = 21;

// A text value of the record: <group><element>value</element></group>, with its label, the names
// of its label and box, and the box's place on the Main page. The window makes its boxes in
// reading order of their places, which is also the order the Tab key follows.
struct RecordTextField {
    const char *group;
    const char *element;
    std::string DogRecord::*member;
    const char *label;       // "Name:"
    const char *labelName;   // "lblName"
    const char *controlName; // "cboName"
    FieldPlace place;
    FieldControl control = FieldControl::Text;
    // A value added after records were first written: a record without it loads without an error
    // line and keeps the empty value.
    bool optional = false;
};

// General, Parents and Additional, in the file's order. The notes and their style are written
// outside these groups and are not in the table. A value is added with its member in DogRecord and
// one row here; everything that handles the record's values walks these rows.
inline constexpr RecordTextField kRecordTextFieldRows[] = {
    {"General", "Name", &DogRecord::Name, "Name:", "lblName", "cboName", {0, 44, 225}, FieldControl::PickList},
    {"General", "Breed", &DogRecord::Breed, "Breed:", "lblBreed", "cboBreed", {231, 44, 225}, FieldControl::PickList},
    {"General", "Color", &DogRecord::Color, "Color:", "lblColor", "cboColor", {462, 44, 225}, FieldControl::PickList},
    {"General", "Gender", &DogRecord::Gender, "Sex:", "lblSex", "cboSex", {693, 44, 49}, FieldControl::SexChoice},
    {"General", "DateBorn", &DogRecord::DateBorn, "Born:", "lblBorn", "cboBorn", {0, 90, 225}},
    {"General", "Registration", &DogRecord::Registration, "Registration #:", "lblRegistration", "cboRegistration",
     {231, 90, 225}},
    {"General", "DateOfNorS", &DogRecord::DateOfNorS, "Date Neutered:", "lblDateNeuteredOrSpayed",
     "cboDateNeuteredOrSpayed", {462, 90, 280}},
    {"Parents", "DamName", &DogRecord::DamName, "Dam:", "lblDamName", "cboDamName", {0, 161, 225},
     FieldControl::PickList},
    {"Parents", "SireName", &DogRecord::SireName, "Sire:", "lblSireName", "cboSireName", {0, 207, 225},
     FieldControl::PickList},
    {"Parents", "DamRegistration", &DogRecord::DamRegistration, "Dam Registration #:", "lblDamRegistration",
     "cboDamRegistration", {231, 161, 225}, FieldControl::PickList},
    {"Parents", "SireRegistration", &DogRecord::SireRegistration, "Sire Registration #:", "lblSireRegistration",
     "cboSireRegistration", {231, 207, 225}, FieldControl::PickList},
    {"Additional", "ObtainedFrom", &DogRecord::ObtainedFrom, "Obtained From:", "lblObtainedFrom", "cboObtainedFrom",
     {0, 282, 225}},
    {"Additional", "FinalDisposition", &DogRecord::FinalDisposition, "Final Disposition:", "lblFinalDisposition",
     "cboFinalDisposition", {231, 282, 225}},
    {"Additional", "Date", &DogRecord::Date, "Date:", "lblDispositionDate", "cboDispositionDate", {0, 328, 225}},
    {"Additional", "ToWhom", &DogRecord::ToWhom, "To Whom:", "lblToWhom", "cboToWhom", {231, 328, 225}},
#ifdef VELMARO_TEST_ADDED_FIELD
    // The build of the added-value test adds this value, and nothing else, to show that it reaches
    // every place.
    {"Additional", "Microchip", &DogRecord::Microchip, "Microchip:", "lblMicrochip", "cboMicrochip", {462, 282, 225},
     FieldControl::Text, true},
#endif
};

// The same rows as an array that knows its size, which follows from the rows.
template <std::size_t N>
constexpr std::array<RecordTextField, N> recordTextFieldArray(const RecordTextField (&rows)[N])
{
    std::array<RecordTextField, N> fields{};
    for (std::size_t i = 0; i < N; ++i)
        fields[i] = rows[i];
    return fields;
}
inline constexpr auto kRecordTextFields = recordTextFieldArray(kRecordTextFieldRows);

// The position in kRecordTextFields of the field with that member.
constexpr std::size_t recordTextFieldIndex(std::string DogRecord::*member)
{
    for (std::size_t i = 0; i < kRecordTextFields.size(); ++i)
        if (kRecordTextFields[i].member == member)
            return i;
    return kRecordTextFields.size();
}

// The text values in reading order of their places on the Main page (top to bottom, then left to
// right): the order of the page's boxes, of its Tab key and of the command line's listing.
const std::vector<const RecordTextField *> &recordFieldsInPageOrder();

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
