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
    case KennelColumn::Coi: return "COI";
    case KennelColumn::Completeness: return "Pedigree complete";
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
    case KennelColumn::Coi:
    case KennelColumn::Completeness:
    case KennelColumn::Count: break;
    }
    return {};
}

bool kennelColumnIsDate(KennelColumn column)
{
    return column == KennelColumn::Born;
}

namespace {

// Reads digits from text at pos, between least and most of them; -1 when there are not enough.
int readNumber(const std::string &text, std::size_t &pos, std::size_t least, std::size_t most)
{
    int value = 0;
    std::size_t digits = 0;
    while (pos < text.size() && digits < most && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits >= least ? value : -1;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

int kennelDateKey(const std::string &text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    const std::string date = text.substr(begin, end - begin);
    std::size_t pos = 0;
    const int first = readNumber(date, pos, 1, 4);
    if (first < 0 || pos >= date.size())
        return -1;
    const char separator = date[pos];
    const std::size_t firstDigits = pos;
    int year = 0;
    int month = 0;
    int day = 0;
    ++pos;
    if (separator == '-' && firstDigits == 4) {
        year = first;
        month = readNumber(date, pos, 1, 2);
        if (pos >= date.size() || date[pos++] != '-')
            return -1;
        day = readNumber(date, pos, 1, 2);
    } else if ((separator == '/' || separator == '.') && firstDigits <= 2) {
        const int second = readNumber(date, pos, 1, 2);
        if (pos >= date.size() || date[pos++] != separator)
            return -1;
        year = readNumber(date, pos, 4, 4);
        month = separator == '/' ? first : second;
        day = separator == '/' ? second : first;
    } else {
        return -1;
    }
    if (pos != date.size() || year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return -1;
    return year * 10000 + month * 100 + day;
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
