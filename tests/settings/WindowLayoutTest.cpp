// The window layout file: what is written reads back the same, a damaged line is left out while
// the rest still counts, and the file is the user's alone.
#include "settings/WindowLayout.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velmaro {
namespace {

using test::readFile;
using test::TempFolder;
using test::writeFile;

// Values the reader must accept: a negative x, splitters of three and two panes with a zero pane,
// and headings holding a blank and a '#'.
WindowLayout sampleLayout()
{
    WindowLayout layout;
    layout.frame = WindowFrame{-1280, 24, 1100, 700}; // on a screen left of the primary one
    layout.maximized = true;
    layout.splitters["main"] = {420, 0, 600};
    layout.splitters["list"] = {500, 120};
    layout.columnWidths["Name"] = 180;
    layout.columnWidths["Registration #"] = 95;
    layout.columnWidths["Pedigree complete"] = 60;
    return layout;
}

TEST(WindowLayout, WhatIsWrittenReadsBackTheSame)
{
    const WindowLayout layout = sampleLayout();
    EXPECT_EQ(parseWindowLayout(windowLayoutText(layout)), layout);
    // The default layout also survives, so fields left unset are written in a way that reads back
    // unset.
    EXPECT_EQ(parseWindowLayout(windowLayoutText(WindowLayout())), WindowLayout());

    TempFolder dir;
    const std::string path = dir.file(kKennelWindowLayoutFileName);
    ASSERT_TRUE(saveWindowLayout(path, layout).ok());
    EXPECT_EQ(loadWindowLayout(path), layout);
    // The saved bytes are exactly those of windowLayoutText, with nothing added by the save.
    EXPECT_EQ(readFile(path), windowLayoutText(layout));
}

// Each damaged line is left out; the good line after it still counts.
TEST(WindowLayout, ADamagedLineIsLeftOutAndTheRestCounts)
{
    const struct {
        const char *what;
        const char *line;
    } cases[] = {
        {"a frame with three numbers", "frame=10,20,800"},
        {"a frame with five numbers", "frame=10,20,800,600,5"},
        {"a frame of no width", "frame=10,20,0,600"},
        {"a frame of negative height", "frame=10,20,800,-600"},
        {"a frame too large", "frame=0,0,100001,600"},
        {"a frame far off", "frame=2000000,0,800,600"},
        {"a number that overflows", "frame=99999999999999999999,0,800,600"},
        {"letters", "frame=ten,20,800,600"},
        {"blanks", "frame=10, 20,800,600"},
        {"a trailing comma", "frame=10,20,800,600,"},
        {"a sign alone", "frame=-,20,800,600"},
        {"maximised neither 0 nor 1", "maximized=yes"},
        {"a splitter with an empty part", "splitter.main=400,,600"},
        {"a splitter with a negative pane", "splitter.main=400,-1"},
        {"a splitter of 17 panes", "splitter.main=1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1"},
        {"a splitter without a name", "splitter.=400,600"},
        {"a column of no width", "column.Name=0"},
        {"a column of two widths", "column.Name=100,200"},
        {"a column without a heading", "column.=100"},
        {"a line without '='", "frame 10,20,800,600"},
        {"bytes that are not text", "frame=\x01\xff\xfe,0,800,600"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const WindowLayout read = parseWindowLayout(std::string(c.line) + "\ncolumn.Breed=77\n");
        // No damaged line may leave part of its value behind: frame, maximised flag and splitters
        // all stay unset.
        EXPECT_FALSE(read.frame);
        EXPECT_FALSE(read.maximized);
        EXPECT_TRUE(read.splitters.empty());
        EXPECT_EQ(read.columnWidths, (std::map<std::string, int>{{"Breed", 77}}));
    }

    // Lines of a file edited on another system, and keys of a later version.
    const WindowLayout read = parseWindowLayout("frame=1,2,300,400\r\ntheme=dark\r\nmaximized=1\r\n");
    // The carriage returns before the line feeds are dropped before the numbers are read, and the
    // unknown theme key is skipped without losing the maximized line after it.
    ASSERT_TRUE(read.frame);
    EXPECT_EQ(*read.frame, (WindowFrame{1, 2, 300, 400}));
    EXPECT_TRUE(read.maximized);
}

TEST(WindowLayout, AMissingUnreadableOrOversizedFileGivesNoLayout)
{
    TempFolder dir;
    EXPECT_EQ(loadWindowLayout(dir.file("missing.cfg")), WindowLayout());
    // A folder standing at the file's name reads as no layout, just as a missing file does.
    EXPECT_EQ(loadWindowLayout(dir.folder()), WindowLayout()); // a folder at the name

    std::string big = "frame=1,2,300,400\n";
    // A valid frame line padded with '#' to one byte past the limit: the default result shows that
    // the size is checked before any line is read.
    big.resize(kMaxWindowLayoutBytes + 1, '#');
    writeFile(dir.file("big.cfg"), big);
    EXPECT_EQ(loadWindowLayout(dir.file("big.cfg")), WindowLayout());
}

TEST(WindowLayout, NamesTheFileCannotHoldAreNotWritten)
{
    WindowLayout layout;
    // Headings holding '=', a line break, or nothing at all could not come back as one column
    // line, so only Born is written.
    layout.columnWidths["a=b"] = 10;
    layout.columnWidths["two\nlines"] = 10;
    layout.columnWidths[""] = 10;
    layout.columnWidths["Born"] = 10;
    EXPECT_EQ(parseWindowLayout(windowLayoutText(layout)).columnWidths, (std::map<std::string, int>{{"Born", 10}}));
}

TEST(WindowLayout, TheFileIsReadableByItsOwnerOnly)
{
    TempFolder dir;
    const std::string path = dir.file(kKennelWindowLayoutFileName);
    writeFile(path, "old");
    // The file is made world-readable first, so the check shows that a save narrows an existing
    // file to 0600, not only a new one.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(saveWindowLayout(path, sampleLayout()).ok());
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}


TEST(WindowLayout, TheFolderIsKeptByteForByteWhenALineCanHoldIt)
{
    // A folder line may hold '=', blanks and bytes that are not UTF-8; a line break, a carriage
    // return, a NUL or a length beyond any path drops the whole value.
    const struct {
        const char *what;
        std::string folder;
        bool kept;
    } cases[] = {
        {"a plain folder", "/home/breeder/Dogs", true},
        {"an '=' and blanks inside", "/home/breeder/Dogs = 2024 ", true},
        {"bytes that are not UTF-8", "/home/breeder/Z\xfc" "chter", true},
        {"a line break inside", "/home/breeder/two\nlines", false},
        {"a carriage return at its end", "/home/breeder/Dogs\r", false},
        {"a NUL inside", std::string("/home/a\0b", 9), false},
        {"longer than any path", "/" + std::string(5000, 'd'), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WindowLayout layout = sampleLayout();
        layout.folder = c.folder;
        layout.folderDefault = c.folder;
        const WindowLayout read = parseWindowLayout(windowLayoutText(layout));
        EXPECT_EQ(read.folder, c.kept ? c.folder : std::string());
        // folderDefault follows the same rule as folder, so both are read alike.
        EXPECT_EQ(read.folderDefault, read.folder);
        // Copying the read folders back lets the whole-layout compare check only the other fields.
        layout.folder = read.folder;
        layout.folderDefault = read.folderDefault;
        EXPECT_EQ(read, layout) << "the other lines are read as before";
    }

    // A damaged folder line is left out; the lines around it still count.
    const WindowLayout read =
        parseWindowLayout("folder=\nmaximized=1\nfolder=/a\rb\ncolumn.Breed=77\n");
    // An empty folder line and one with a carriage return inside both leave folder empty, while
    // maximized and the column line after them are still read.
    EXPECT_EQ(read.folder, "");
    EXPECT_TRUE(read.maximized);
    EXPECT_EQ(read.columnWidths, (std::map<std::string, int>{{"Breed", 77}}));
    EXPECT_EQ(parseWindowLayout("folder=/one\nfolder=/two\n").folder, "/two") << "the last line counts, as for every key";
}

} // namespace
} // namespace velmaro
