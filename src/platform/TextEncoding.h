// Character sets: the program works in UTF-8; files from older Windows versions are Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace velmaro {

bool isValidUtf8(std::string_view bytes);

// Every byte becomes the character Windows-1252 gives it, in UTF-8. The five bytes that code page
// leaves undefined become the control characters of the same number, as Windows does.
std::string windows1252ToUtf8(std::string_view bytes);

// Bytes as they come from a file: kept when they are valid UTF-8, read as Windows-1252 otherwise.
std::string decodeFileText(std::string bytes);

// The text with each byte that is not part of valid UTF-8 replaced by U+FFFD.
std::string withValidUtf8(std::string text);

// The number of characters (code points) of valid UTF-8 text.
std::size_t utf8Length(std::string_view text);

// The first maxChars characters of valid UTF-8 text.
std::string utf8Left(const std::string &text, std::size_t maxChars);

} // namespace velmaro
