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

std::string foldCase(const std::string &text)
{
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00C0 to U+00DE, the capitals of Latin-1 (but U+00D7, the multiplication sign).
            const auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97)
                out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return out;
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
