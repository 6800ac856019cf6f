// The record's comparison and the rules that follow from the dog's sex.
#include "record/DogRecord.h"

#include "record/RecordFields.h"

#include <algorithm>
#include <tuple>

namespace velmaro {

namespace {
template <typename Row>
bool sameCells(const Row &a, const Row &b)
{
    const auto &cells = rowCellsOf<Row>();
    return std::all_of(cells.begin(), cells.end(), [&](const auto &cell) { return a.*cell.member == b.*cell.member; });
}
} // namespace

bool BreedingRow::operator==(const BreedingRow &o) const
{
    return sameCells(*this, o);
}

bool MedicalRow::operator==(const MedicalRow &o) const
{
    return sameCells(*this, o);
}

bool NotesStyle::operator==(const NotesStyle &o) const
{
    return std::tie(FontName, FontColor, FontSize, FontStyle, BackColor)
        == std::tie(o.FontName, o.FontColor, o.FontSize, o.FontStyle, o.BackColor);
}

bool DogRecord::operator==(const DogRecord &o) const
{
    const bool sameTexts = std::all_of(kRecordTextFields.begin(), kRecordTextFields.end(),
                                       [&](const RecordTextField &field) { return this->*field.member == o.*field.member; });
    return sameTexts && std::tie(Breeding, Medical, Notes, Style) == std::tie(o.Breeding, o.Medical, o.Notes, o.Style);
}

namespace {
// A male is bred with females, so his with-whom list holds female partners, and the other way round.
constexpr SexRules kMale{"M", "Owned By", "Owned By:", "Date Neutered:", "DATE NEUTERED",
                         kMaleNamesList, kWithWhomFemalesList};
constexpr SexRules kFemale{"F", "Litter Number", "Litter Number:", "Date Spayed:", "DATE SPAYED",
                           kFemaleNamesList, kWithWhomMalesList};
} // namespace

const SexRules *sexRulesFor(const std::string &sex)
{
    if (sex == "M")
        return &kMale;
    if (sex == "F")
        return &kFemale;
    return nullptr;
}

} // namespace velmaro
