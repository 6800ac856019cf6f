// The ".dg2" line format: fields are quoted and separated by "," (quote, comma, quote); a double
// quote inside a value was stored as two apostrophes, so the separator cannot occur in a value.
#include "convert/V3RecordReader.h"

#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

namespace velmaro {

namespace {

constexpr std::string_view kSeparator = "\",\"";

// The line's last character closes the last field: the CR of a CR LF line end, or the closing
// quote where there is no CR. Text is UTF-8 by now, so a whole character goes, never half of one.
void dropLastCharacter(std::string_view &field)
{
    if (field.empty())
        return;
    std::size_t at = field.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(field[at]) & 0xC0) == 0x80)
        --at;
    field.remove_suffix(field.size() - at);
}

std::string fieldValue(std::string_view field)
{
    std::string unquoted;
    unquoted.reserve(field.size());
    for (const char c : field)
        if (c != '"')
            unquoted += c;
    if (unquoted.find("''") == std::string::npos)
        return unquoted;
    std::string value;
    value.reserve(unquoted.size());
    for (std::size_t i = 0; i < unquoted.size(); ++i) {
        if (unquoted[i] == '\'' && i + 1 < unquoted.size() && unquoted[i + 1] == '\'') {
            value += '"';
            ++i;
        } else {
            value += unquoted[i];
        }
    }
    return value;
}

} // namespace

bool parseV3Line(std::string_view text, V3Line &line)
{
    constexpr std::size_t kMinimumFields = 7;
    constexpr std::size_t kTypeField = 5;

    std::array<std::string_view, kV3FieldCount> raw;
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(kSeparator, start);
        std::string_view field = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (at == std::string_view::npos)
            dropLastCharacter(field);
        // Fields after the seventeenth are counted but not kept.
        if (count < kV3FieldCount)
            raw[count] = field;
        ++count;
        if (at == std::string_view::npos)
            break;
        start = at + kSeparator.size();
    }
    if (count < kMinimumFields)
        return false;

    const std::string type = fieldValue(raw[kTypeField]);
    if (type.size() != 1 || type[0] < '0' || type[0] > '3')
        return false;

    line.type = type[0] - '0';
    for (std::size_t i = 0; i < kV3FieldCount; ++i)
        line.fields[i] = i < count ? fieldValue(raw[i]) : std::string();
    return true;
}

bool V3RecordReader::Open(const std::string &path)
{
    Close();
    std::string bytes;
    if (!readFileBytes(path, bytes))
        return false;
    m_text = decodeFileText(std::move(bytes));
    m_atEnd = false;
    return true;
}

bool V3RecordReader::Next(V3Line &line)
{
    while (!m_atEnd) {
        const std::size_t lineFeed = m_text.find('\n', m_position);
        const std::size_t end = lineFeed == std::string::npos ? m_text.size() : lineFeed;
        const std::string_view text(m_text.data() + m_position, end - m_position);
        ++m_lineNumber;
        if (lineFeed == std::string::npos)
            m_atEnd = true;
        else
            m_position = lineFeed + 1;
        if (parseV3Line(text, line))
            return true;
    }
    return false;
}

void V3RecordReader::Close()
{
    m_text.clear();
    m_text.shrink_to_fit();
    m_position = 0;
    m_lineNumber = 0;
    m_atEnd = true;
}

} // namespace velmaro
