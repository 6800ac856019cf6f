// A window's place and shape between runs: its frame on the screen, whether it was maximised, the
// sizes of its splitters' panes, the widths of its list's columns and the folder it was last told
// to show. Kept in a small text file of
// the program's own beside the preferences, one "key=value" a line, so the preferences file keeps
// its format. Anything in the file that does not read as a sound value is left out, and a window
// opens as it would without the file.
#pragma once

#include "platform/AtomicFile.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmaro {

inline constexpr const char *kKennelWindowLayoutFileName = "kennelwindow.cfg";

// A file larger than this was not written by the program and is not read.
inline constexpr std::size_t kMaxWindowLayoutBytes = 64 * 1024;

struct WindowFrame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowFrame &other) const
    {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

struct WindowLayout {
    // The window's normal place and size (also while maximised), in the desktop's coordinates.
    std::optional<WindowFrame> frame;
    bool maximized = false;
    // Pane sizes of each splitter, by the splitter's name.
    std::map<std::string, std::vector<int>> splitters;
    // Column widths by the column's heading, so columns added or moved later keep theirs.
    std::map<std::string, int> columnWidths;
    // The folder last chosen in the window, as the file system spells it ("" for none). One that
    // cannot be a line of the file (a line break or a NUL in it, too long) is not kept.
    std::string folder;
    // The Default Folder of the preferences when that folder was chosen ("" for none): once the
    // Default Folder is changed, the new one wins over the folder chosen before.
    std::string folderDefault;

    bool operator==(const WindowLayout &other) const
    {
        return frame == other.frame && maximized == other.maximized && splitters == other.splitters
            && columnWidths == other.columnWidths && folder == other.folder
            && folderDefault == other.folderDefault;
    }
};

// Whether the file can hold this folder on its line.
bool keepableLayoutFolder(const std::string &folder);

std::string windowLayoutText(const WindowLayout &layout);
WindowLayout parseWindowLayout(std::string_view text);

// The layout kept at path; an empty one when there is no file, or it cannot be read or is too large.
WindowLayout loadWindowLayout(const std::string &path);
// Written whole through the safe writer, owner-only; a link at the path is replaced, not followed.
SaveResult saveWindowLayout(const std::string &path, const WindowLayout &layout);

} // namespace velmaro
