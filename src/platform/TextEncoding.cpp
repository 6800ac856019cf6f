// UTF-8 checks and the Windows-1252 fallback used by every reader.
#include "platform/TextEncoding.h"

#include <cstdint>
#include <cstring>

namespace velmaro {

bool isValidUtf8(std::string_view bytes)
{
    // Reading through unsigned char keeps the lead-byte masks below free of sign extension.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        // Runs of ASCII are the common case: skip eight bytes at a time.
        while (end - p >= 8) {
            uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            // A set top bit in any of the eight bytes ends the fast skip, and that byte is then
            // checked one at a time below.
            if (chunk & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p >= end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        uint32_t minimum;
        uint32_t code;
        // The lead byte sets the number of continuation bytes and the smallest code that length
        // may carry, so an overlong form such as C0 80 fails the minimum check; a stray
        // continuation byte or a lead of F8 or more falls to the else.
        if ((c & 0xE0) == 0xC0) {
            extra = 1; minimum = 0x80; code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2; minimum = 0x800; code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3; minimum = 0x10000; code = c & 0x07;
        } else {
            return false;
        }
        // With extra = 2 at least three bytes must remain from p, else the character is cut off at
        // the end.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

namespace {
// Unicode code points of bytes 0x80 to 0x9F in Windows-1252; undefined bytes map to themselves.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes code as one, two or three bytes chosen by its size: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29,
// that is C3 A9.
void appendUtf8(std::string &out, uint32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
} // namespace

std::string windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // One eighth more room covers text where some high bytes grow to two or three bytes.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += ch;
        else if (c < 0xA0)
            appendUtf8(out, kHighControls[c - 0x80]);
        else
            appendUtf8(out, c);
    }
    return out;
}

std::string decodeFileText(std::string bytes)
{
    // The whole text is judged at once, so a single invalid byte makes every high byte in it read
    // as Windows-1252.
    if (isValidUtf8(bytes))
        return bytes;
    return windows1252ToUtf8(bytes);
}

std::size_t utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (const char ch : text)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string utf8Left(const std::string &text, std::size_t maxChars)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            // Stops at the lead byte of character maxChars + 1, so no character is cut; maxChars 0
            // gives "".
            if (count == maxChars)
                return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

std::string withValidUtf8(std::string text)
{
    if (isValidUtf8(text))
        return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A stray continuation byte (80 to BF) is guessed as a two-byte lead and then fails the
        // check below.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A bad or truncated sequence costs only its first byte; the scan resumes at the next
        // byte, which may start a valid character.
        if (i + length <= text.size() && isValidUtf8(std::string_view(text).substr(i, length))) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

} // namespace velmaro
