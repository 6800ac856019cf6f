// The preferences file: its exact bytes, saving with a backup, and reading that stops at the first
// bad value while keeping what came before it.
#include "settings/Preferences.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>

namespace fs = std::filesystem;
using namespace velmaro;
using velmaro::test::readFile;
using velmaro::test::sameBytes;
using velmaro::test::TempFolder;
using velmaro::test::writeFile;

namespace velmaro {
// Google Test finds this overload by argument-dependent lookup, so it has to sit in namespace
// velmaro next to Preferences. It prints every member, so a failed EXPECT_EQ on two Preferences
// values shows which members differ.
void PrintTo(const Preferences &p, std::ostream *out)
{
    *out << "{custom " << p.userCustomColors << ", grid " << p.gridLines << ", rowSel " << p.rowSelection
         << ", rowColors " << p.rowColors << ", colours " << p.oddRowColor << " " << p.evenRowColor << " "
         << p.oddRowTextColor << " " << p.evenRowTextColor << ", path \"" << p.defaultPath << "\", style \""
         << p.styleFileName << "\"}";
}
} // namespace velmaro

namespace {

// Reference bytes for Preferences{} as serialised. Several tests compare against it byte for byte,
// so any change to the writer's layout, spacing or line ends must also be made in this file.
const std::string kDefaultFile = velmaro::test::dataFile("settings/preferences_default.xml");

// Values unlike the defaults in every member, so each value that was read shows.
Preferences storedValues()
{
    Preferences p;
    p.userCustomColors = true;
    p.gridLines = false;
    p.rowSelection = false;
    p.rowColors = true;
    p.oddRowColor = 255;
    p.evenRowColor = 65280;
    p.oddRowTextColor = 16711680;
    p.evenRowTextColor = 1193046;
    // The ampersand has to be written as &amp; in the XML. The edits in
    // ReadingStopsAtTheFirstBadValue and the splice in BadFilesGiveNothingAndStayAsTheyAre search
    // for that escaped form.
    p.defaultPath = "/home/breeder/dogs & cats/";
    p.styleFileName = "/home/breeder/styles/green.xml";
    return p;
}

// What the window has before reading: the defaults, but with paths so that emptying them shows.
Preferences currentValues()
{
    Preferences p;
    p.defaultPath = "/old/";
    p.styleFileName = "/old/style.xml";
    return p;
}

// Replaces only the first occurrence. If the text is absent, it records a non-fatal failure naming
// the missing text and returns the input unchanged, so a mistyped edit shows up instead of
// silently testing the good file.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST(Preferences, DefaultFileBytes)
{
    // The file on disk must be exactly what the serialiser produces for the default values.
    EXPECT_TRUE(sameBytes(readFile(kDefaultFile), preferencesToXml(Preferences{})));
}

TEST(Preferences, FirstRunWritesTheCurrentValuesAndReadsThemBack)
{
    TempFolder folder;
    // An empty folder makes loadPreferences write the values it was given and report fileCreated.
    // The first write leaves neither a backup nor a temporary file behind.
    const PreferencesRead read = loadPreferences(folder.folder(), Preferences{});
    EXPECT_TRUE(read.fileCreated);
    EXPECT_TRUE(sameBytes(readFile(kDefaultFile), readFile(folder.file(kPreferencesFileName))));
    EXPECT_FALSE(fs::exists(folder.file("preferences.xml.bak")));
    EXPECT_FALSE(fs::exists(folder.file("preferences.xml.tmp")));
    // Every value is reported, also those equal to what the window has: the window reapplies them.
    EXPECT_TRUE(read.userCustomColors && read.gridLines && read.rowSelection && read.rowColors);
    EXPECT_TRUE(read.oddRowColor && read.evenRowColor && read.oddRowTextColor && read.evenRowTextColor);
    EXPECT_TRUE(read.defaultPath && read.styleFileName);
    // Every member is set in the read, so applying it over currentValues() replaces even the /old/
    // paths and gives the defaults back.
    EXPECT_EQ(applyPreferences(currentValues(), read), Preferences{});

    // The values passed in are not written when the file already exists: fileCreated stays false,
    // and the defaults stored by the first call are what is read.
    const PreferencesRead again = loadPreferences(folder.folder(), storedValues());
    EXPECT_FALSE(again.fileCreated);
    EXPECT_EQ(applyPreferences(storedValues(), again), Preferences{});
}

TEST(Preferences, NoFolderMeansNothingIsRead)
{
    TempFolder folder;
    // A missing folder is neither created nor read. An empty read applied to any values returns
    // them unchanged.
    const PreferencesRead read = loadPreferences(folder.folder() + "missing/", Preferences{});
    EXPECT_FALSE(read.fileCreated);
    EXPECT_EQ(applyPreferences(currentValues(), read), currentValues());
    EXPECT_FALSE(fs::exists(folder.folder() + "missing"));
}

TEST(Preferences, SecondSaveKeepsTheFirstAsBackup)
{
    TempFolder folder;
    const std::string path = folder.file(kPreferencesFileName);
    ASSERT_TRUE(savePreferences(folder.folder(), Preferences{}).ok());
    EXPECT_FALSE(fs::exists(path + ".bak"));
    // A temporary file left by an interrupted write is not in the way.
    writeFile(path + ".tmp", "left over");
    // The second save moves the first file to .bak and writes through the temporary name, leaving
    // no .tmp afterwards.
    ASSERT_TRUE(savePreferences(folder.folder(), storedValues()).ok());
    EXPECT_TRUE(sameBytes(readFile(kDefaultFile), readFile(path + ".bak")));
    EXPECT_EQ(readFile(path), preferencesToXml(storedValues()));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_EQ(applyPreferences(Preferences{}, loadPreferences(folder.folder(), Preferences{})), storedValues());
}

TEST(Preferences, FailedSaveKeepsThePreviousFile)
{
    // A directory at the .tmp or at the .bak name makes the save fail before the existing file is
    // touched. Each pass uses a fresh folder so the two cases don't affect each other.
    for (const char *blocked : {"preferences.xml.tmp", "preferences.xml.bak"}) {
        SCOPED_TRACE(blocked);
        TempFolder folder;
        ASSERT_TRUE(savePreferences(folder.folder(), Preferences{}).ok());
        fs::create_directory(folder.file(blocked));
        EXPECT_FALSE(savePreferences(folder.folder(), storedValues()).ok());
        EXPECT_TRUE(sameBytes(readFile(kDefaultFile), readFile(folder.file(kPreferencesFileName))));
    }
    TempFolder folder;
    EXPECT_FALSE(savePreferences(folder.folder() + "missing/", Preferences{}).ok());
}

// Reading goes value by value in the file's order and stops at the first missing element or bad
// colour; everything before that point is used, everything after it keeps the current value.
TEST(Preferences, ReadingStopsAtTheFirstBadValue)
{
    // Stages follow the element order in the file, and each stage includes all earlier ones. The
    // three flags share one stage: a missing GridLines or RowColors yields Custom, so none of the
    // three is taken.
    enum Stage { Nothing, Custom, Flags, Odd, Even, OddText, EvenText, Path, All };
    const std::string good = preferencesToXml(storedValues());
    // Starts from currentValues() and copies stored members up to the stage. For example, Even
    // takes userCustomColors, the three flags, oddRowColor and evenRowColor from storedValues()
    // and keeps the current text colours and paths.
    const auto expectedUpTo = [](Stage stage) {
        const Preferences s = storedValues();
        Preferences p = currentValues();
        if (stage >= Custom) p.userCustomColors = s.userCustomColors;
        if (stage >= Flags) p.gridLines = s.gridLines, p.rowSelection = s.rowSelection, p.rowColors = s.rowColors;
        if (stage >= Odd) p.oddRowColor = s.oddRowColor;
        if (stage >= Even) p.evenRowColor = s.evenRowColor;
        if (stage >= OddText) p.oddRowTextColor = s.oddRowTextColor;
        if (stage >= EvenText) p.evenRowTextColor = s.evenRowTextColor;
        if (stage >= Path) p.defaultPath = s.defaultPath;
        if (stage >= All) p.styleFileName = s.styleFileName;
        return p;
    };
    using Edits = std::initializer_list<std::pair<const char *, const char *>>;
    // Applies the edits in order to the good file, each to the first match only.
    const auto change = [&](Edits edits) {
        std::string text = good;
        for (const auto &edit : edits)
            text = replaced(text, edit.first, edit.second);
        return text;
    };
    const struct {
        const char *what;
        std::string file;
        Stage stage;
        // When set, this adjusts the expected result for a value that was read, or kept, but
        // differs from storedValues(). A flag other than Y or N, in either case, does not stop
        // reading; it leaves the value given here. A negative colour is taken as written, while
        // 4294967295 stops reading at that element.
        std::function<void(Preferences &)> except;
    } cases[] = {
        {"every value good", good, All, {}},
        {"other root name", change({{"<VLMR_PrefsFile>", "<Prefs>"}, {"</VLMR_PrefsFile>", "</Prefs>"}}), All, {}},
        {"version with blanks", change({{"<FileFormatVersion>1<", "<FileFormatVersion>  1\t\r\n <"}}), All, {}},
        {"version 2", change({{"<FileFormatVersion>1<", "<FileFormatVersion>2<"}}), Nothing, {}},
        {"version 1.0", change({{"<FileFormatVersion>1<", "<FileFormatVersion>1.0<"}}), Nothing, {}},
        {"version missing", change({{"<FileFormatVersion>1</FileFormatVersion>", ""}}), Nothing, {}},
        {"UserCustomColors missing", change({{"<UserCustomColors>Y</UserCustomColors>", ""}}), Nothing, {}},
        {"lower-case flags",
         change({{"<UserCustomColors>Y<", "<UserCustomColors>y<"}, {"<GridLines>N<", "<GridLines>n<"},
                 {"<RowSelection>N<", "<RowSelection>n<"}, {"<RowColors>Y<", "<RowColors>y<"}}),
         All, {}},
        {"flag yes changes nothing", change({{"<GridLines>N<", "<GridLines>yes<"}}), All,
         [](Preferences &p) { p.gridLines = true; }},
        {"empty flag changes nothing", change({{"<RowColors>Y<", "<RowColors><"}}), All,
         [](Preferences &p) { p.rowColors = false; }},
        {"RowColors missing", change({{"<RowColors>Y</RowColors>", ""}}), Custom, {}},
        {"GridLines missing", change({{"<GridLines>N</GridLines>", ""}}), Custom, {}},
        {"OddRowColor not a number", change({{"<OddRowColor>255<", "<OddRowColor>red<"}}), Flags, {}},
        {"EvenRowColor empty", change({{"<EvenRowColor>65280<", "<EvenRowColor><"}}), Odd, {}},
        {"OddRowTextColor too big", change({{"<OddRowTextColor>16711680<", "<OddRowTextColor>4294967295<"}}), Even, {}},
        {"EvenRowTextColor missing", change({{"<EvenRowTextColor>1193046</EvenRowTextColor>", ""}}), OddText, {}},
        {"negative colour", change({{"<EvenRowTextColor>1193046<", "<EvenRowTextColor>-16777201<"}}), All,
         [](Preferences &p) { p.evenRowTextColor = -16777201; }},
        {"DefaultPath missing", change({{"<DefaultPath>/home/breeder/dogs &amp; cats/</DefaultPath>", ""}}), EvenText, {}},
        {"empty path", change({{"<DefaultPath>/home/breeder/dogs &amp; cats/<", "<DefaultPath><"}}), All,
         [](Preferences &p) { p.defaultPath.clear(); }},
        {"FileName missing", change({{"<FileName>/home/breeder/styles/green.xml</FileName>", ""}}), Path, {}},
        {"path blanks condensed", change({{"/home/breeder/styles/green.xml", "  /my   styles/x.xml "}}), All,
         [](Preferences &p) { p.styleFileName = "/my styles/x.xml"; }},
    };
    // Each case writes into a fresh folder. Reading an existing file never reports fileCreated.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder.file(kPreferencesFileName), c.file);
        const PreferencesRead read = loadPreferences(folder.folder(), currentValues());
        EXPECT_FALSE(read.fileCreated);
        Preferences expected = expectedUpTo(c.stage);
        if (c.except)
            c.except(expected);
        EXPECT_EQ(applyPreferences(currentValues(), read), expected);
    }
}

TEST(Preferences, BadFilesGiveNothingAndStayAsTheyAre)
{
    std::string junk;
    // A fixed byte pattern. Because 131 is odd, every 256 consecutive values of i cover all byte
    // values, so the file holds every byte at least once.
    for (int i = 0; i < 50000; ++i)
        junk += static_cast<char>((i * 131 + 7) % 256);
    std::string hugePath = preferencesToXml(storedValues());
    const std::string escapedPath = "/home/breeder/dogs &amp; cats/";
    // Splices 1 << 20 = 1048576 'p' characters over the escaped default path. The result is still
    // well-formed, just very large.
    hugePath.replace(hugePath.find(escapedPath), escapedPath.size(), std::string(1 << 20, 'p'));
    // Ten thousand unknown elements after the version, with none of the expected ones, so nothing
    // may be read.
    std::string manyElements = "<P><FileFormatVersion>1</FileFormatVersion>";
    for (int i = 0; i < 10000; ++i)
        manyElements += "<General><Other>" + std::to_string(i) + "</Other></General>";
    manyElements += "</P>";

    const struct {
        const char *what;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"binary junk", junk},
        {"not well-formed", "<VLMR_PrefsFile><FileFormatVersion>1</FileFormatVersion>"},
        {"no root", "<?xml version=\"1.0\" ?>\r\n<!-- nothing -->\r\n"},
        {"thousands of unknown elements", manyElements},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        writeFile(folder.file(kPreferencesFileName), c.bytes);
        const PreferencesRead read = loadPreferences(folder.folder(), currentValues());
        EXPECT_FALSE(read.fileCreated);
        EXPECT_EQ(applyPreferences(currentValues(), read), currentValues());
        // A bad file is left exactly as it was; loading never rewrites or deletes it.
        EXPECT_EQ(readFile(folder.file(kPreferencesFileName)), c.bytes);
    }

    TempFolder folder;
    writeFile(folder.file(kPreferencesFileName), hugePath);
    const PreferencesRead read = loadPreferences(folder.folder(), currentValues());
    // The huge path is read whole, and reading continues past it to the style file name.
    ASSERT_TRUE(read.defaultPath && read.styleFileName);
    EXPECT_EQ(read.defaultPath->size(), std::size_t(1) << 20);

    // A folder where the file belongs is neither read nor replaced.
    TempFolder other;
    // A directory at the file's name blocks both reading and first-run creation, and it stays a
    // directory.
    fs::create_directory(other.file(kPreferencesFileName));
    const PreferencesRead none = loadPreferences(other.folder(), currentValues());
    EXPECT_FALSE(none.fileCreated);
    EXPECT_EQ(applyPreferences(currentValues(), none), currentValues());
    EXPECT_TRUE(fs::is_directory(other.file(kPreferencesFileName)));
}

TEST(Preferences, AnUnreadableFileIsKeptAsideOnceBeforeItIsReplaced)
{
    TempFolder dir;
    const std::string path = dir.file("preferences.xml");
    const std::string kept = dir.file("preferences.xml.unreadable");
    // As an editor saves it in UTF-16: TinyXML cannot read it.
    std::string utf16 = "\xFF\xFE";
    for (char c : preferencesToXml(Preferences()))
        utf16 += std::string{c, '\0'};
    writeFile(path, utf16);

    const PreferencesRead read = loadPreferences(dir.folder(), Preferences());
    EXPECT_FALSE(read.fileCreated);
    // The unreadable file yields no values at all and does not count as a first run.
    EXPECT_FALSE(read.gridLines.has_value());
    ASSERT_TRUE(savePreferences(dir.folder(), Preferences()).ok()); // the first close
    ASSERT_TRUE(savePreferences(dir.folder(), Preferences()).ok()); // the second run's close
    EXPECT_EQ(readFile(path), preferencesToXml(Preferences()));
    // The set-aside copy still holds the original UTF-16 bytes: the second save found a readable
    // file and did not overwrite the copy.
    EXPECT_TRUE(sameBytes(utf16, readFile(kept)));

    // A second unreadable file does not push out the first kept one, and a readable one is not kept.
    writeFile(path, "not XML at all");
    ASSERT_TRUE(savePreferences(dir.folder(), Preferences()).ok());
    EXPECT_TRUE(sameBytes(utf16, readFile(kept)));
    std::filesystem::remove(kept);
    // The file at path now holds what the save at 401 wrote, which is readable, so this save must
    // not create a new set-aside copy.
    ASSERT_TRUE(savePreferences(dir.folder(), Preferences()).ok());
    EXPECT_FALSE(std::filesystem::exists(kept));
}
