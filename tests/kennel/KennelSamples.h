// Small hand-made kennels for the kennel tests: dogs linked by registration, no files needed.
#pragma once

#include "kennel/Kennel.h"

#include <string>
#include <vector>

namespace velmaro::test {

// A readable dog whose registration is its name, with sire and dam given by registration.
inline KennelDog kennelDog(const std::string &name, const std::string &sex, const std::string &sire = "",
                           const std::string &dam = "")
{
    KennelDog dog;
    dog.file = "/kennel/" + name + ".dg4";
    dog.outcome = LoadOutcome::Loaded;
    dog.record.Name = name;
    dog.record.Registration = name;
    dog.record.Gender = sex;
    dog.record.SireRegistration = sire;
    dog.record.DamRegistration = dam;
    return dog;
}

inline int indexOf(const Kennel &kennel, const std::string &registration)
{
    return kennel.findByRegistration(registration);
}

} // namespace velmaro::test
