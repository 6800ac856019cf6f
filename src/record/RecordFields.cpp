// The table of the record's text values.
#include "record/RecordFields.h"

namespace velmaro {

const std::vector<RecordTextGroup> &recordTextGroups()
{
    static const std::vector<RecordTextGroup> groups{
        {"General",
         {{"Name", &DogRecord::Name}, {"Breed", &DogRecord::Breed}, {"Color", &DogRecord::Color},
          {"Gender", &DogRecord::Gender}, {"DateBorn", &DogRecord::DateBorn},
          {"Registration", &DogRecord::Registration}, {"DateOfNorS", &DogRecord::DateOfNorS}}},
        {"Parents",
         {{"DamName", &DogRecord::DamName}, {"SireName", &DogRecord::SireName},
          {"DamRegistration", &DogRecord::DamRegistration}, {"SireRegistration", &DogRecord::SireRegistration}}},
        {"Additional",
         {{"ObtainedFrom", &DogRecord::ObtainedFrom}, {"FinalDisposition", &DogRecord::FinalDisposition},
          {"Date", &DogRecord::Date}, {"ToWhom", &DogRecord::ToWhom}}},
    };
    return groups;
}

const char *loadOutcomeName(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::Loaded: return "loaded";
    case LoadOutcome::NoFile: return "no-file";
    case LoadOutcome::Unreadable: return "unreadable";
    case LoadOutcome::NoElement: return "no-element";
    case LoadOutcome::IncompatibleVersion: return "incompatible-version";
    }
    return "unreadable";
}

} // namespace velmaro
