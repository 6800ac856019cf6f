// Records shared by tests of different programs that check the same golden files.
#pragma once

#include "record/DogRecord.h"

namespace velmaro::test {

// The record of the full golden page: a female with every field filled, rows whose cells are
// empty or one blank, and notes that must stay out of the page.
inline DogRecord exportedPageRecord()
{
    DogRecord r;
    r.Name = "Bella of Glenmoor";
    r.Breed = "Border Collie";
    r.Color = "Black and White";
    r.Gender = "F";
    r.DateBorn = "04/12/2019";
    r.Registration = "BC-55120";
    r.DateOfNorS = "03/02/2021";
    r.DamName = "Glenmoor Lass";
    r.SireName = "Hill Top Max";
    r.DamRegistration = "BC-40211";
    r.SireRegistration = "BC-39876";
    r.ObtainedFrom = "Zo\xC3\xAB's Kennels";
    r.FinalDisposition = "Retired";
    r.Date = "06/30/2027";
    r.ToWhom = "Anne Walker";
    r.Breeding = {{"01/05/2022", "Duke of Hill", "03/07/2022", "L-17", ""},
                  {"11/11/2023", "Rocky", "01/13/2024", "L-18", " "}};
    r.Medical = {{"04/01/2021", "04/01/2021", "", "", "Hip score 5/5"},
                 {"", "04/01/2022", "05/05/2022", "PRA clear", "100% %s %d"}};
    r.Notes = "NOTES-NEVER-EXPORTED";
    return r;
}

} // namespace velmaro::test
