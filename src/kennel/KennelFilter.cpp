// The kennel table's cells and the filter over them.
#include "kennel/KennelFilter.h"

#include <cstring>
#include <string_view>

namespace velmaro {

namespace {

// The separator also follows the last cell of each row, so a match cannot run from one dog's row
// into the next.
constexpr char kCellSeparator = '\x1f'; // never in a value typed, so a match never spans two cells

} // namespace

// Trailing slashes on the folder are dropped first; with folder "/k/", the file "/k/a/b.dog" gives
// "a/b.dog", while "/k2/x.dog" is returned whole because the byte after the prefix must be '/'.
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
    // KennelColumn::Count, or any value outside the enum, gives an empty title.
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
    // COI and completeness have no text here, so the filter never matches on them.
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
    // pos moves past every digit it reads, even when too few were found and -1 is returned.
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
    // month must already be 1 to 12, because it indexes the table; 1900 is not a leap year, but
    // 2000 is.
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

// Three forms are accepted: "YYYY-M-D", "M/D/YYYY" and "D.M.YYYY". The key is year × 10000 + month
// × 100 + day, so keys sort by date: "3/9/2021" gives 20210309 and "3.9.2021" gives 20210903.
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
    // Reaching the end right after the first number means there is no separator, so the text is
    // not a date.
    if (first < 0 || pos >= date.size())
        return -1;
    const char separator = date[pos];
    const std::size_t firstDigits = pos;
    int year = 0;
    int month = 0;
    int day = 0;
    ++pos;
    // The dash form needs exactly four digits before the first dash, so "21-3-9" is rejected.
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
        // In the slash and dot forms the year must have exactly four digits.
        year = readNumber(date, pos, 4, 4);
        month = separator == '/' ? first : second;
        day = separator == '/' ? second : first;
    } else {
        return -1;
    }
    // Any leftover text makes the date invalid. The month range is checked before daysInMonth is
    // called, so that table is never indexed out of range.
    if (pos != date.size() || year < 0 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return -1;
    return year * 10000 + month * 100 + day;
}

// All the dogs' rows are joined into a single folded text. m_starts holds each dog's start offset
// plus one final end offset, so dog i occupies m_starts[i] up to m_starts[i + 1].
void KennelFilter::setDogs(const std::vector<KennelDog> &dogs, const std::string &folder)
{
    m_text.clear();
    m_starts.clear();
    m_starts.reserve(dogs.size() + 1);
    for (const KennelDog &dog : dogs) {
        m_starts.push_back(m_text.size());
        std::string row;
        for (int c = 0; c < static_cast<int>(KennelColumn::Count); ++c) {
            row += kennelCell(dog, static_cast<KennelColumn>(c), folder);
            row += kCellSeparator;
        }
        m_text += foldCase(row);
    }
    m_starts.push_back(m_text.size());
}

std::vector<char> KennelFilter::matching(const std::string &text) const
{
    std::vector<char> shown;
    matchFolded(foldCase(text), shown);
    return shown;
}

void KennelFilter::matchFolded(const std::string &folded, std::vector<char> &matched) const
{
    const std::size_t dogs = size();
    // An empty filter marks every dog as matched.
    matched.assign(dogs, folded.empty() ? 1 : 0);
    if (folded.empty())
        return;
    // Each find goes on from the start of the next dog's text, so every dog is looked at once.
    std::size_t dog = 0;
    std::size_t at = 0;
    while (dog < dogs) {
        // The C library's memmem skips through the text much faster than a search for the first byte.
        const void *hit = memmem(m_text.data() + at, m_text.size() - at, folded.data(), folded.size());
        if (!hit)
            break;
        at = static_cast<std::size_t>(static_cast<const char *>(hit) - m_text.data());
        // Every row holds at least one separator per column, so the starts strictly increase, and
        // the final end offset stops this loop at the last dog.
        while (m_starts[dog + 1] <= at)
            ++dog;
        matched[dog] = 1;
        // The search moves on to the next dog's row, because the rest of this row cannot change
        // the result.
        at = m_starts[++dog];
    }
}

bool KennelFilter::matchesFolded(std::size_t dog, const std::string &folded) const
{
    if (folded.empty())
        return true;
    const std::size_t begin = m_starts[dog];
    const std::size_t end = m_starts[dog + 1];
    // dog must be below size(); only that dog's slice of the joined text is searched.
    return std::string_view(m_text).substr(begin, end - begin).find(folded) != std::string_view::npos;
}

} // namespace velmaro
