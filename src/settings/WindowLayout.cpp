// Reading and writing a window's layout file. The reader takes a line only when its whole value
// reads as numbers in their ranges; every other line (a damaged one, one of a later version) is
// skipped, and the rest of the file still counts.
#include "settings/WindowLayout.h"

#include "platform/FileSystem.h"

#include <charconv>

namespace velmaro {

namespace {

constexpr const char *kHeader = "# Velmaro window layout: place, splitters and column widths";
constexpr const char *kFrameKey = "frame";
constexpr const char *kMaximizedKey = "maximized";
constexpr const char *kSplitterPrefix = "splitter.";
constexpr const char *kColumnPrefix = "column.";
constexpr const char *kFolderKey = "folder";
constexpr const char *kFolderDefaultKey = "folderdefault";

// No screen arrangement reaches past these, and no splitter has more panes.
constexpr int kMostCoordinate = 1000000;
constexpr int kMostSize = 100000;
constexpr std::size_t kMostPanes = 16;
constexpr std::size_t kMostNameBytes = 200;
constexpr std::size_t kMostColumns = 200;
constexpr std::size_t kMostSplitters = 16;
// Longer than any path a file system takes.
constexpr std::size_t kMostFolderBytes = 4096;

// Comma-separated whole numbers, each in [low, high]; nothing when any part is not one.
std::optional<std::vector<int>> numbers(std::string_view text, int low, int high, std::size_t most)
{
    std::vector<int> values;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < low || value > high)
            return std::nullopt;
        values.push_back(value);
        if (values.size() > most)
            return std::nullopt;
        if (comma == std::string_view::npos)
            return values;
        text.remove_prefix(comma + 1);
    }
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string joined(const std::vector<int> &values)
{
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + std::to_string(values[i]);
    return text;
}

// A splitter or column name as the file can hold it: one line, no '=' in it, not too long.
bool writableName(const std::string &name)
{
    return !name.empty() && name.size() <= kMostNameBytes && name.find_first_of("=\r\n") == std::string::npos;
}

} // namespace

bool keepableLayoutFolder(const std::string &folder)
{
    return !folder.empty() && folder.size() <= kMostFolderBytes
        && folder.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::string windowLayoutText(const WindowLayout &layout)
{
    std::string text = std::string(kHeader) + "\n";
    if (layout.frame) {
        const WindowFrame &f = *layout.frame;
        text += std::string(kFrameKey) + "=" + joined({f.x, f.y, f.width, f.height}) + "\n";
    }
    text += std::string(kMaximizedKey) + "=" + (layout.maximized ? "1" : "0") + "\n";
    for (const auto &[name, sizes] : layout.splitters)
        if (writableName(name) && !sizes.empty())
            text += kSplitterPrefix + name + "=" + joined(sizes) + "\n";
    for (const auto &[heading, width] : layout.columnWidths)
        if (writableName(heading))
            text += kColumnPrefix + heading + "=" + std::to_string(width) + "\n";
    // The folder's bytes as they are, whatever follows the first '=' (a folder may hold '=').
    if (keepableLayoutFolder(layout.folder))
        text += std::string(kFolderKey) + "=" + layout.folder + "\n";
    if (keepableLayoutFolder(layout.folderDefault))
        text += std::string(kFolderDefaultKey) + "=" + layout.folderDefault + "\n";
    return text;
}

WindowLayout parseWindowLayout(std::string_view text)
{
    WindowLayout layout;
    if (text.size() > kMaxWindowLayoutBytes)
        return layout;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);
        if (key == kFrameKey) {
            const auto v = numbers(value, -kMostCoordinate, kMostCoordinate, 4);
            if (v && v->size() == 4 && (*v)[2] > 0 && (*v)[3] > 0 && (*v)[2] <= kMostSize && (*v)[3] <= kMostSize)
                layout.frame = WindowFrame{(*v)[0], (*v)[1], (*v)[2], (*v)[3]};
        } else if (key == kMaximizedKey) {
            if (value == "0" || value == "1")
                layout.maximized = value == "1";
        } else if (key == kFolderKey) {
            const std::string folder(value);
            if (keepableLayoutFolder(folder))
                layout.folder = folder;
        } else if (key == kFolderDefaultKey) {
            const std::string folder(value);
            if (keepableLayoutFolder(folder))
                layout.folderDefault = folder;
        } else if (startsWith(key, kSplitterPrefix)) {
            const std::string name(key.substr(std::string_view(kSplitterPrefix).size()));
            const auto v = numbers(value, 0, kMostSize, kMostPanes);
            // A carriage return inside a name (not ending its line) is no name the file could hold.
            if (v && writableName(name)
                && (layout.splitters.size() < kMostSplitters || layout.splitters.count(name)))
                layout.splitters[name] = *v;
        } else if (startsWith(key, kColumnPrefix)) {
            const std::string heading(key.substr(std::string_view(kColumnPrefix).size()));
            const auto v = numbers(value, 1, kMostSize, 1);
            if (v && writableName(heading)
                && (layout.columnWidths.size() < kMostColumns || layout.columnWidths.count(heading)))
                layout.columnWidths[heading] = v->front();
        }
    }
    return layout;
}

WindowLayout loadWindowLayout(const std::string &path)
{
    std::string bytes;
    if (!readFileBytes(path, bytes) || bytes.size() > kMaxWindowLayoutBytes)
        return {};
    return parseWindowLayout(bytes);
}

SaveResult saveWindowLayout(const std::string &path, const WindowLayout &layout)
{
    AtomicWriteOptions options;
    options.replaceLinks = true; // a link here can only mean to make the program write elsewhere
    options.privateFile = true;
    return replaceFileAtomically(path, windowLayoutText(layout), options);
}

} // namespace velmaro
