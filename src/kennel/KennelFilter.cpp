// The kennel table's cells and the filter over them.
#include "kennel/KennelFilter.h"

namespace velmaro {

namespace {

constexpr char kCellSeparator = '\x1f'; // never in a value typed, so a match never spans two cells

} // namespace

std::string relativeFilePath(const std::string &file, const std::string &folder)
{
    std::string base = folder;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    if (file.size() > base.size() + 1 && file.compare(0, base.size(), base) == 0 && file[base.size()] == '/')
        return file.substr(base.size() + 1);
    return file;
}

const char *kennelColumnTitle(KennelColumn column)
{
    switch (column) {
    case KennelColumn::Name: return "Name";
    case KennelColumn::Registration: return "Registration #";
    case KennelColumn::Sex: return "Sex";
    case KennelColumn::Born: return "Born";
    case KennelColumn::Breed: return "Breed";
    case KennelColumn::Color: return "Color";
    case KennelColumn::Dam: return "Dam";
    case KennelColumn::Sire: return "Sire";
    case KennelColumn::File: return "File";
    case KennelColumn::Count: break;
    }
    return "";
}

std::string kennelCell(const KennelDog &dog, KennelColumn column, const std::string &folder)
{
    const DogRecord &r = dog.record;
    switch (column) {
    case KennelColumn::Name: return r.Name;
    case KennelColumn::Registration: return r.Registration;
    case KennelColumn::Sex: return r.Gender;
    case KennelColumn::Born: return r.DateBorn;
    case KennelColumn::Breed: return r.Breed;
    case KennelColumn::Color: return r.Color;
    case KennelColumn::Dam: return r.DamName;
    case KennelColumn::Sire: return r.SireName;
    case KennelColumn::File: return relativeFilePath(dog.file, folder);
    case KennelColumn::Count: break;
    }
    return {};
}

void KennelFilter::setDogs(const std::vector<KennelDog> &dogs, const std::string &folder)
{
    m_rows.clear();
    m_rows.reserve(dogs.size());
    for (const KennelDog &dog : dogs) {
        std::string row;
        for (int c = 0; c < static_cast<int>(KennelColumn::Count); ++c) {
            row += kennelCell(dog, static_cast<KennelColumn>(c), folder);
            row += kCellSeparator;
        }
        m_rows.push_back(foldCase(row));
    }
}

std::vector<char> KennelFilter::matching(const std::string &text) const
{
    std::vector<char> shown(m_rows.size(), 1);
    const std::string wanted = foldCase(text);
    if (wanted.empty())
        return shown;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        shown[i] = m_rows[i].find(wanted) != std::string::npos;
    return shown;
}

} // namespace velmaro
