// Reading ".dg2" records of the previous major version: one line per part of the record, each a
// run of quoted fields. The reader hands on every line it recognises, in file order.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velmaro {

// The line types, held in field 6.
inline constexpr int kV3GeneralLine = 0;
inline constexpr int kV3BreedingLine = 1;
inline constexpr int kV3MedicalLine = 2;
inline constexpr int kV3NotesLine = 3;

inline constexpr std::size_t kV3FieldCount = 17;

struct V3Line {
    int type = 0;
    std::array<std::string, kV3FieldCount> fields; // fields[0] is field 1; "" where the line has none
};

// Splits one line (without its LF) into fields and recognises it. False for a line of fewer than
// seven fields or whose sixth field is not exactly 0, 1, 2 or 3; line is then left as it was.
bool parseV3Line(std::string_view text, V3Line &line);

class V3RecordReader {
public:
    // The whole file is taken at once and decided on as a whole: UTF-8 when it is valid UTF-8,
    // Windows-1252 otherwise (the previous version wrote the system's code page). False when the
    // file cannot be read.
    bool Open(const std::string &path);

    // Reads on to the next recognised line, skipping all others; false at the end of the file.
    bool Next(V3Line &line);

    void Close();

    // The number (from 1) of the line that Next gave last, for messages.
    std::size_t lineNumber() const { return m_lineNumber; }

private:
    std::string m_text;
    std::size_t m_position = 0;
    std::size_t m_lineNumber = 0;
    bool m_atEnd = true;
};

} // namespace velmaro
