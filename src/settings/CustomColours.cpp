// The custom colours file and the conversion between its lines and the dialog's slots.
#include "settings/CustomColours.h"

#include "platform/AtomicFile.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velmaro {

namespace {

// The dialog writes an unset slot as this value, and reads it back as unset.
constexpr uint32_t kUnsetSlot = 0xFFFFFFFFu;

constexpr const char *kBuiltInLines[kCustomColourSlotCount] = {
    "ColorA=FAFAFA", "ColorB=F5F5F5", "ColorC=EEEEEE", "ColorD=FFF8F8", "ColorE=FFF8F0", "ColorF=FAE6E6",
    "ColorG=FAFFF5", "ColorH=F0FFF0", "ColorI=E6FFE6", "ColorJ=F0FFFF", "ColorK=E0FFFF", "ColorL=F0FAFF",
    "ColorM=E6F5FD", "ColorN=EEF5FF", "ColorO=E6F0FF", "ColorP=E1E4FF",
};

std::string slotName(std::size_t slot)
{
    return std::string("Color") + static_cast<char>('A' + slot);
}

bool sameNameIgnoringCase(const std::string &line, std::size_t nameLength, const std::string &name)
{
    if (nameLength != name.size())
        return false;
    for (std::size_t i = 0; i < nameLength; ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != std::toupper(static_cast<unsigned char>(name[i])))
            return false;
    }
    return true;
}

// The index of the first line "name=..." (the name compared without letter case), or -1.
long findLine(const CustomColourList &list, const std::string &name)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto equals = list[i].find('=');
        if (equals != std::string::npos && sameNameIgnoringCase(list[i], equals, name))
            return static_cast<long>(i);
    }
    return -1;
}

// One to eight hexadecimal digits; anything else is not a value.
std::optional<uint32_t> parseHex(const std::string &text)
{
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    uint32_t value = 0;
    for (const char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c))   ? c - '0'
                          : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                          : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                                                                      : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | static_cast<uint32_t>(digit);
    }
    return value;
}

std::string hexText(uint32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%06X", value);
    return buffer;
}

// Lines end at CR LF, LF or a lone CR; the last line needs no line end.
CustomColourList splitLines(const std::string &text)
{
    CustomColourList lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

bool writeList(const std::string &path, const CustomColourList &list)
{
    std::string content;
    for (const std::string &line : list) {
        content += line;
        content += "\r\n";
    }
    if (content.empty()) {
        // The atomic replace refuses to land an empty file, but an empty list is an empty file. A link
        // at the path is removed first and never followed, and a pipe is never waited on.
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::unlink(path.c_str()) != 0)
            return false;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0)
            return false;
        const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::ftruncate(fd, 0) == 0;
        return ::close(fd) == 0 && ok;
    }
    // The program alone names this file: a link at it is replaced, never written through.
    AtomicWriteOptions options;
    options.replaceLinks = true;
    return replaceFileAtomically(path, content, options).ok();
}

} // namespace

CustomColourList builtInCustomColours()
{
    return CustomColourList(std::begin(kBuiltInLines), std::end(kBuiltInLines));
}

bool syncCustomColours(SyncMode mode, const std::string &dataPath, CustomColourList &list)
{
    ensureFolder(dataPath);
    const std::string path = dataPath + kCustomColoursFileName;
    switch (mode) {
    case SyncMode::Load: {
        std::string bytes;
        if (fileExists(path)) {
            // A file that is there but cannot be read is left alone for the user; the dialog
            // gets the built-in set meanwhile.
            list = readFileBytes(path, bytes) ? splitLines(decodeFileText(std::move(bytes))) : builtInCustomColours();
            return true;
        }
        list = builtInCustomColours();
        return writeList(path, list);
    }
    case SyncMode::Save:
        return writeList(path, list);
    case SyncMode::BuiltIn:
        list = builtInCustomColours();
        return true;
    }
    return true;
}

CustomColourSlots customColourSlots(const CustomColourList &list)
{
    CustomColourSlots slots;
    for (std::size_t slot = 0; slot < kCustomColourSlotCount; ++slot) {
        const long at = findLine(list, slotName(slot));
        if (at < 0)
            continue;
        const std::string &line = list[static_cast<std::size_t>(at)];
        // A value that is not a colour leaves the slot unset instead of stopping the dialog.
        const auto value = parseHex(line.substr(line.find('=') + 1));
        if (value && *value != kUnsetSlot && *value <= 0xFFFFFFu)
            slots[slot] = static_cast<int32_t>(*value);
    }
    return slots;
}

void setCustomColourSlots(CustomColourList &list, const CustomColourSlots &slots)
{
    for (std::size_t slot = 0; slot < kCustomColourSlotCount; ++slot) {
        const std::string name = slotName(slot);
        const uint32_t value = slots[slot] ? static_cast<uint32_t>(*slots[slot]) & 0xFFFFFFu : kUnsetSlot;
        std::string line = name + "=" + hexText(value);
        const long at = findLine(list, name);
        if (at < 0)
            list.push_back(std::move(line));
        else
            list[static_cast<std::size_t>(at)] = std::move(line);
    }
}

} // namespace velmaro
