// Random records, from a fixed seed, written and read back: every field, 0 to 200 rows, notes with
// line breaks, characters above 127, in files of UTF-8 and of Windows-1252.
#include "platform/TextEncoding.h"
#include "record/RecordFile.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace velmaro {
namespace {

using test::TempFolder;
using test::readFile;
using test::writeFile;

// Encodes one code point as 1 to 4 UTF-8 bytes, choosing the length from its range. For example,
// U+0416 gives 0xD0 (0xC0 | 0x416 >> 6) and then 0x96 (0x80 | 0x16).
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reverses appendUtf8 on well-formed text. The lead byte fixes the length, its payload bits start
// the code point, and each continuation byte adds six bits. For 0xD0 0x96: 0xD0 < 0xE0 gives
// length 2 and 0x10, then 0x10 << 6 | 0x16 = 0x416.
std::vector<char32_t> decodeUtf8(const std::string &text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        for (int k = 1; k < length; ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

// Bytes 0x80 to 0x9F of Windows-1252; the five bytes it leaves undefined stand for the control
// characters of the same number.
constexpr char32_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string toWindows1252(const std::string &utf8)
{
    std::string out;
    for (const char32_t c : decodeUtf8(utf8)) {
        // Below 0x80 and from 0xA0 to 0xFF, the Windows-1252 byte equals the code point, so these
        // go out unchanged.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        const auto *at = std::find(std::begin(kWindows1252High), std::end(kWindows1252High), c);
        if (at == std::end(kWindows1252High)) {
            // ADD_FAILURE records the failure but lets the test go on. The empty string returned
            // is valid UTF-8, so the caller's ASSERT_FALSE(isValidUtf8) then stops the test.
            ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(c) << " has no Windows-1252 byte";
            return {};
        }
        // The table index is the byte's offset from 0x80: a match at index 0 gives 0x80, a match
        // at index 31 gives 0x9F.
        out += static_cast<char>(0x80 + (at - std::begin(kWindows1252High)));
    }
    return out;
}

// What reading gives for a value the program wrote: blanks are the only white space written as
// such, so runs of them become one and outer ones go; a value of white space alone reads as empty.
std::string condensed(const std::string &value)
{
    std::string out;
    bool blank = false;
    for (const char c : value) {
        if (c == ' ') {
            // blank is set only once out holds text, so leading blanks are dropped. A pending
            // blank is written only before the next non-blank, so trailing blanks vanish too: "  a
            // b " gives "a b".
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    // Tabs and line breaks stay where they stand, but a result made only of them, such as
    // "\t\r\n", becomes empty. An empty out also yields npos here.
    if (out.find_first_not_of(" \t\r\n") == std::string::npos)
        return {};
    return out;
}

class RecordGenerator {
public:
    // Builds random DogRecords from a seeded mt19937, so a seed always gives the same sequence of
    // records. Every call to number() advances the engine, so reordering calls in record() changes
    // every later record for that seed. The character pool holds printable ASCII without the blank
    // (blanks come only from text()), 0xA0 to 0xFF, the table's characters and a tab. Each of
    // these has a Windows-1252 byte, so toWindows1252 cannot fail in windows1252Only mode.
    // Characters outside Windows-1252 join the pool only in the other mode.
    explicit RecordGenerator(uint32_t seed, bool windows1252Only) : m_random(seed), m_windows1252Only(windows1252Only)
    {
        for (char32_t c = 0x21; c < 0x7F; ++c)
            m_characters.push_back(c); // & < > " ' among them
        for (char32_t c = 0xA0; c <= 0xFF; ++c)
            m_characters.push_back(c);
        m_characters.insert(m_characters.end(), std::begin(kWindows1252High), std::end(kWindows1252High));
        m_characters.push_back(U'\t');
        if (!windows1252Only) {
            for (const char32_t c : {U'Ł', U'ő', U'Ж', U'ψ', U'日', U'本', U'\u200B', U'\u00AD', U'🐕', U'𝄞'})
                m_characters.push_back(c);
        }
    }

    DogRecord record()
    {
        DogRecord r;
        for (std::string *value : {&r.Name, &r.Breed, &r.Color, &r.DateBorn, &r.Registration, &r.DateOfNorS,
                                   &r.DamName, &r.SireName, &r.DamRegistration, &r.SireRegistration,
                                   &r.ObtainedFrom, &r.FinalDisposition, &r.Date, &r.ToWhom})
            *value = text(30);
        // Gender is only "M" or "F", and expectedAfterLoad compares it as written.
        r.Gender = number(0, 1) ? "M" : "F";
        if (m_windows1252Only)
            r.Breed = "\xC3\x89pagneul " + r.Breed; // one character above 127 is sure to make the file not UTF-8
        // Breeding and Medical each get their own row count, so one table can be long while the
        // other is empty.
        r.Breeding.resize(rowCount());
        for (BreedingRow &row : r.Breeding)
            for (std::string *value : {&row.BredDate, &row.WithWhom, &row.BornDate, &row.OwnedByOrLitterNumber, &row.Puppies})
                *value = text(20);
        r.Medical.resize(rowCount());
        for (MedicalRow &row : r.Medical)
            for (std::string *value : {&row.DA2PLPLUSP, &row.Rabies, &row.Deworming, &row.GeneticScreening, &row.Other})
                *value = text(20);
        r.Notes = notes();
        // One font name in ten is empty; expectedAfterLoad expects it to read back as "Tahoma".
        r.Style.FontName = number(0, 9) == 0 ? std::string() : text(20);
        // Casting the engine's unsigned output gives any 32-bit pattern, negative colours
        // included.
        r.Style.FontColor = static_cast<int32_t>(m_random());
        // One size in six is any 32-bit value, out-of-range sizes included; the rest lie from 8 to
        // 16.
        r.Style.FontSize = number(0, 5) == 0 ? static_cast<int32_t>(m_random()) : number(8, 16);
        r.Style.FontStyle = number(0, 255);
        r.Style.BackColor = static_cast<int32_t>(m_random());
        return r;
    }

    // The record as reading the written file gives it back.
    static DogRecord expectedAfterLoad(DogRecord r)
    {
        // Each free-text field goes through condensed, Notes and the font name included. Gender
        // and the numeric style fields are left as generated.
        for (std::string *value : {&r.Name, &r.Breed, &r.Color, &r.DateBorn, &r.Registration, &r.DateOfNorS,
                                   &r.DamName, &r.SireName, &r.DamRegistration, &r.SireRegistration,
                                   &r.ObtainedFrom, &r.FinalDisposition, &r.Date, &r.ToWhom, &r.Notes,
                                   &r.Style.FontName})
            *value = condensed(*value);
        for (BreedingRow &row : r.Breeding)
            for (std::string *value : {&row.BredDate, &row.WithWhom, &row.BornDate, &row.OwnedByOrLitterNumber, &row.Puppies})
                *value = condensed(*value);
        for (MedicalRow &row : r.Medical)
            for (std::string *value : {&row.DA2PLPLUSP, &row.Rabies, &row.Deworming, &row.GeneticScreening, &row.Other})
                *value = condensed(*value);
        // An empty font name, whether generated empty or emptied by condensing, comes back as
        // "Tahoma".
        if (r.Style.FontName.empty())
            r.Style.FontName = "Tahoma";
        return r;
    }

private:
    // Both bounds are inclusive, and each call draws from m_random.
    int number(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    std::size_t rowCount()
    {
        // kind 0 to 2 (3 in 10) gives no rows, 3 to 7 (5 in 10) gives 1 to 10 rows, and 8 or 9 (2
        // in 10) gives 11 to 200 rows.
        const int kind = number(0, 9);
        return static_cast<std::size_t>(kind < 3 ? 0 : kind < 8 ? number(1, 10) : number(11, 200));
    }

    // Words of characters between single blanks; one value in eight has blanks to condense.
    std::string text(int longest)
    {
        std::string out;
        // length counts steps, each either a blank run or one character. The character count after
        // condensing can therefore be lower than length.
        const int length = number(0, longest);
        const bool untidy = number(0, 7) == 0;
        for (int i = 0; i < length; ++i) {
            if (number(0, 5) == 0)
                out += untidy ? std::string(static_cast<std::size_t>(number(1, 3)), ' ') : std::string(" ");
            else
                appendUtf8(out, m_characters[static_cast<std::size_t>(number(0, int(m_characters.size()) - 1))]);
        }
        // Tidy values are condensed here, so they already equal their expected form. Only the
        // untidy eighth checks that loading condenses.
        if (!untidy)
            out = condensed(out);
        return out;
    }

    // Up to 2000 characters of lines, a line break counting two.
    std::string notes()
    {
        std::string out;
        // One record in four has no notes. The rest have 1 to 40 lines, short (up to 10 steps) or
        // long (up to 120 steps) at even odds.
        const int lines = number(0, 3) == 0 ? 0 : number(1, 40);
        for (int i = 0; i < lines; ++i) {
            std::string line = (i > 0 ? "\r\n" : "") + text(number(0, 1) ? 10 : 120);
            // The length check runs before appending and counts the "\r\n" that opens the line.
            // The first line that would pass kMaxNotesLength ends the notes, so later, shorter
            // lines are never tried.
            if (utf8Length(out) + utf8Length(line) > kMaxNotesLength)
                break;
            out += line;
        }
        return out;
    }

    std::mt19937 m_random;
    bool m_windows1252Only;
    std::vector<char32_t> m_characters;
};

// Records per random test; each one is written over the same file.
constexpr int kRecords = 300;

TEST(RecordRoundTrip, RandomRecordsInUtf8LoadBackAsWritten)
{
    TempFolder dir;
    const std::string path = dir.file("random.dg4");
    RecordGenerator generate(20240501, false);
    for (int i = 0; i < kRecords; ++i) {
        const DogRecord record = generate.record();
        // The XML goes to disk through writeFile rather than saveRecordFile, so only the reader is
        // under test here.
        writeFile(path, recordToXml(record));
        const RecordLoad load = readRecordFile(path);
        ASSERT_EQ(load.outcome, LoadOutcome::Loaded) << "record " << i;
        // gtest builds the streamed message only when the assertion fails, so errors.front() is
        // reached only when errors is non-empty.
        ASSERT_TRUE(load.errors.empty()) << "record " << i << ": " << load.errors.front();
        ASSERT_EQ(load.record, RecordGenerator::expectedAfterLoad(record)) << "record " << i;
    }
}

TEST(RecordRoundTrip, RandomRecordsInWindows1252LoadToTheSameRecord)
{
    TempFolder dir;
    const std::string path = dir.file("random.dg4");
    RecordGenerator generate(19990101, true);
    for (int i = 0; i < kRecords; ++i) {
        const DogRecord record = generate.record();
        const std::string bytes = toWindows1252(recordToXml(record));
        // The Breed prefix guarantees a byte above 127, so the bytes cannot pass as UTF-8 and the
        // reader must take its Windows-1252 path.
        ASSERT_FALSE(isValidUtf8(bytes)) << "record " << i;
        writeFile(path, bytes);
        const RecordLoad load = readRecordFile(path);
        ASSERT_EQ(load.outcome, LoadOutcome::Loaded) << "record " << i;
        ASSERT_TRUE(load.errors.empty()) << "record " << i << ": " << load.errors.front();
        // The record expected is the same as for UTF-8 files: the reader has to turn Windows-1252
        // bytes back into the UTF-8 strings the record held.
        ASSERT_EQ(load.record, RecordGenerator::expectedAfterLoad(record)) << "record " << i;
    }
}

TEST(RecordRoundTrip, SavingWhatWasLoadedChangesNothingMore)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    RecordGenerator generate(7, false);
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(saveRecordFile(path, generate.record()).ok());
        // The first load's outcome is not checked. Whatever it gave is saved again and must load
        // back unchanged.
        const RecordLoad first = readRecordFile(path);
        const std::string written = readFile(path);
        ASSERT_TRUE(saveRecordFile(path, first.record).ok());
        EXPECT_EQ(readRecordFile(path).record, first.record) << "record " << i;
        // The second save keeps the first file's bytes, unchanged, as ".bak".
        EXPECT_EQ(readFile(path + ".bak"), written) << "record " << i;
    }
}

// A character reference may name what UTF-8 cannot hold. Kept as TinyXML decodes it, it made the
// next saved file invalid UTF-8, and that file then loaded as Windows-1252, every accent of the
// record mangled.
TEST(RecordRoundTrip, ReferenceThatUtf8CannotHoldDoesNotSpoilTheOtherValues)
{
    TempFolder dir;
    const std::string path = dir.file("Rex.dg4");
    DogRecord expected;
    expected.Name = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDRex\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
    expected.Breed = "Caf\xC3\xA9 Cr\xC3\xA8me";
    // The data file is copied into the temporary folder, so the save below never writes over it.
    writeFile(path, test::readFile(test::dataFile("fuzz-crashes/record/surrogate-reference.dg4")));
    const RecordLoad load = readRecordFile(path);
    EXPECT_EQ(load.record.Name, expected.Name);
    EXPECT_EQ(load.record.Breed, expected.Breed);

    ASSERT_TRUE(saveRecordFile(path, load.record).ok());
    // The re-saved file must be valid UTF-8, so the next load takes the UTF-8 path and keeps
    // Breed's accents.
    EXPECT_TRUE(isValidUtf8(readFile(path)));
    EXPECT_EQ(readRecordFile(path).record, load.record);
}

} // namespace
} // namespace velmaro
