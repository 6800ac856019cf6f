// The window's pictures, drawn in code so they stay sharp at every scale: the image list of the
// menu, the tabs and the rows, and the glyphs of the buttons.
#pragma once

#include <QIcon>

namespace velmaro {

// Pictures of the window's image list, by the index the menus, tabs and rows use.
enum ImageIndex : int {
    kImageNewRecord = 0, // also the Main tab
    kImageBreedingTab = 1,
    kImageMedicalTab = 2,
    kImagePreferencesTab = 3,
    kImagePickListRow = 4,
    kImageOpen = 5,
    kImageSave = 6,
    kImageConvert = 7,
    kImageExportHtml = 8,
    kImageExit = 9,
    kImageHelp = 10,
    kImageAbout = 11,
    kImageBreedingRow = 12, // a small red heart
    kImageMedicalRow = 13,  // a small red cross
    kImageCount = 14,
};

enum class Glyph { Add, Delete, Cancel, NotesFont, NotesBackground, ResetColours, Up, Down };

// Pictures on a 16-unit grid, drawn at the size they are shown at (16 pixels, 32 on a double-density
// screen). Icons are made once and shared, so thousands of rows cost one picture.
const QIcon &imageListIcon(int index);
const QIcon &glyphIcon(Glyph glyph);
// The program's own icon, for the window and the About box.
const QIcon &programIcon();

} // namespace velmaro
