// The record's comparison and the rules that follow from the dog's sex.
#include "record/DogRecord.h"

#include <tuple>

namespace velmaro {

bool BreedingRow::operator==(const BreedingRow &o) const
{
    return std::tie(BredDate, WithWhom, BornDate, OwnedByOrLitterNumber, Puppies)
        == std::tie(o.BredDate, o.WithWhom, o.BornDate, o.OwnedByOrLitterNumber, o.Puppies);
}

bool MedicalRow::operator==(const MedicalRow &o) const
{
    return std::tie(DA2PLPLUSP, Rabies, Deworming, GeneticScreening, Other)
        == std::tie(o.DA2PLPLUSP, o.Rabies, o.Deworming, o.GeneticScreening, o.Other);
}

bool NotesStyle::operator==(const NotesStyle &o) const
{
    return std::tie(FontName, FontColor, FontSize, FontStyle, BackColor)
        == std::tie(o.FontName, o.FontColor, o.FontSize, o.FontStyle, o.BackColor);
}

bool DogRecord::operator==(const DogRecord &o) const
{
    return std::tie(Name, Breed, Color, Gender, DateBorn, Registration, DateOfNorS, DamName, SireName,
                    DamRegistration, SireRegistration, ObtainedFrom, FinalDisposition, Date, ToWhom,
                    Breeding, Medical, Notes, Style)
        == std::tie(o.Name, o.Breed, o.Color, o.Gender, o.DateBorn, o.Registration, o.DateOfNorS,
                    o.DamName, o.SireName, o.DamRegistration, o.SireRegistration, o.ObtainedFrom,
                    o.FinalDisposition, o.Date, o.ToWhom, o.Breeding, o.Medical, o.Notes, o.Style);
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
