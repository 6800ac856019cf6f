// Elements nested far deeper than any real file, and elements with floods of attributes, through
// every XML reader: each reader refuses such a file as not well-formed, with its usual outcome,
// instead of running out of stack or time in TinyXML; nesting or attributes that only look like
// it (inside a comment, a quoted value, or siblings) still load.
#include "export/ExportStyle.h"
#include "picklists/ComboList.h"
#include "platform/XmlFile.h"
#include "record/RecordFile.h"
#include "settings/Locations.h"
#include "settings/Preferences.h"

#include "support/RunProgram.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <tinyxml.h>

namespace velmaro {
namespace {

using test::TempFolder;

// Builds depth opening tags and then depth closing tags, so the nesting is exactly depth levels
// deep: chain(2) gives "<a><a></a></a>". The open tag can be swapped to put attributes or tricky
// quoted values on every level.
std::string chain(int depth, const std::string &open = "<a>", const std::string &close = "</a>")
{
    std::string text;
    // Reserves the exact final length. With the default tags that is 7 bytes a level, so
    // chain(40000) is 280,000 bytes. The cast does the product in size_t rather than int.
    text.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()));
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Joins piece times times in a row; zero or fewer times gives an empty string.
std::string repeated(const std::string &piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// One test case: what names it in the trace, inner is the markup added, and loads says whether
// every reader should still accept the file once inner is added.
struct Shape {
    const char *what;
    std::string inner; // put inside the root element of a valid file
    bool loads;
};

// An element with count distinct attributes.
std::string withAttributes(int count)
{
    // Numbered names n0, n1, … keep every attribute distinct, so only the count can make a file
    // fail. A count of zero gives "<a />".
    std::string text = "<a";
    for (int i = 0; i < count; ++i)
        text += " n" + std::to_string(i) + "=\"v\"";
    return text + " />";
}

// inner lands inside the root element, which adds one level. So "within the limit" totals
// kMaxXmlDepth - 1 levels and "one level past" totals kMaxXmlDepth + 1. The 40,000 "<a/>" siblings
// must fail while 40,000 "    <a />\r\n" load, so refusal depends on how tightly elements are
// packed, not on their count alone.
std::vector<Shape> shapes()
{
    return {
        {"as many attributes as allowed", withAttributes(kMaxXmlAttributes), true},
        {"one attribute past the limit", withAttributes(kMaxXmlAttributes + 1), false},
        {"100,000 attributes on one element", withAttributes(100000), false},
        {"many elements with attributes each", repeated(withAttributes(kMaxXmlAttributes), 500), true},
        {"\"=\" in quoted values and text", "<a b=\"" + std::string(1000, '=') + "\">" + std::string(1000, '=') + "</a>", true},
        {"nesting within the limit", chain(kMaxXmlDepth - 2), true},
        {"one level past the limit", chain(kMaxXmlDepth), false},
        {"40,000 levels", chain(40000), false},
        {"ten chains of 20,000 levels", repeated(chain(20000), 10), false},
        {"levels with attributes", chain(1000, "<a b='1' c=\"x\">"), false},
        {"levels whose quoted values hold \"/>\"", chain(1000, "<a b=\"/>\">"), false},
        {"levels after a comment", "<!-- <b> -->" + chain(1000), false},
        {"levels inside a comment", "<!--" + chain(40000) + "-->", true},
        {"levels inside CDATA", "<x><![CDATA[" + chain(40000) + "]]></x>", true},
        {"40,000 empty siblings", repeated("<sibling/>", 40000), true},
        {"40,000 closed siblings", repeated("<sibling></sibling>", 40000), true},
        {"siblings packed tighter than any file is written", repeated("<a/>", 40000), false},
        {"text packed between tags", repeated("<a>x</a>", 40000), false},
        {"comments packed one after another", repeated("<!---->", 40000), false},
        {"as tight as allowed, in the program's layout", repeated("    <a />\r\n", 40000), true},
    };
}

// The file with inner put just before the end tag of its root element.
std::string withInner(const std::string &file, const std::string &inner)
{
    // Takes the last "</" in the file as the root's end tag. A trailing "\r\n" after it stays
    // after the inserted markup.
    const std::size_t at = file.rfind("</");
    return file.substr(0, at) + inner + file.substr(at);
}

// One XML reader under test: the file name it reads, a file it is known to accept, and a check of
// one value it took from that file.
struct Reader {
    const char *name;
    std::string fileName;
    std::string validFile;
    // Reads the file in folder; true when the reader took the file's values.
    std::function<bool(const std::string &folder)> read;
};

// Record, pick-list and preferences files come from the program's own writers, so they match what
// it saves. The configdir and style files are written out by hand.
std::vector<Reader> readers()
{
    DogRecord record;
    record.Name = "Rex";
    Preferences preferences;
    preferences.defaultPath = "/srv/dogs/";
    const std::string style = "<?xml version=\"1.0\" ?>\r\n<VLMR_Style>\r\n    <FileFormatVersion>1</FileFormatVersion>"
                              "\r\n    <STYLE>\r\n        <BODY>COLOR:red;</BODY>\r\n    </STYLE>\r\n</VLMR_Style>\r\n";
    return {
        {"record", "Rex.dg4", recordToXml(record),
         [](const std::string &folder) {
             // Both the outcome and the name must match. A refusal that still hands back a record
             // therefore counts as not read.
             const RecordLoad load = readRecordFile(folder + "Rex.dg4");
             return load.outcome == LoadOutcome::Loaded && load.record.Name == "Rex";
         }},
        {"pick-list", comboListInfo(kBreeds).fileName, comboListToXml(kBreeds, {{"Beagle", ""}}),
         [](const std::string &folder) { return loadComboList(folder, kBreeds).size() == 1; }},
        {"preferences", "preferences.xml", preferencesToXml(preferences),
         [](const std::string &folder) {
             // A default Preferences is passed as the fallback, so only the path "/srv/dogs/"
             // shows that the file's values were taken.
             const PreferencesRead read = loadPreferences(folder, Preferences());
             return read.defaultPath == std::string("/srv/dogs/");
         }},
        {"configdir", "configdir.xml",
         "<?xml version=\"1.0\" ?>\r\n<VLMR_ConfigDir>\r\n<Locations><DataPath>/srv/d/</DataPath>"
         "<PrefPath>/srv/p/</PrefPath></Locations></VLMR_ConfigDir>\r\n",
         [](const std::string &folder) { return loadLocations(folder).dataPath == "/srv/d/"; }},
        {"style", "style.xml", style,
         [](const std::string &folder) { return styleRuleBodies(folder + "style.xml")[0] == "COLOR:red;"; }},
    };
}

// Each reader and shape pair gets a fresh folder. The valid file is loaded first, so a failure is
// blamed on the added markup, not on the reader or the file.
TEST(DeepNesting, EveryReaderRefusesDeepNestingAndKeepsReadingWhatOnlyLooksDeep)
{
    for (const Reader &reader : readers()) {
        for (const Shape &shape : shapes()) {
            SCOPED_TRACE(std::string(reader.name) + ": " + shape.what);
            TempFolder dir;
            test::writeFile(dir.file(reader.fileName), reader.validFile);
            ASSERT_TRUE(reader.read(dir.folder())) << "the valid file does not load";
            test::writeFile(dir.file(reader.fileName), withInner(reader.validFile, shape.inner));
            // The comparison runs both ways: a shape expected to load must load, and one expected
            // to be refused must not load.
            EXPECT_EQ(reader.read(dir.folder()), shape.loads);
        }
    }
}

// With a limit of 3, "<r><a><b/></a></r>" is exactly three levels and passes. One more level
// fails.
TEST(DeepNesting, DepthIsCountedAsTinyXmlReadsTheMarkup)
{
    const struct {
        const char *what;
        std::string text;
        bool within;
    } cases[] = {
        {"flat", "<r><a/><b>x</b></r>", true},
        {"three levels", "<r><a><b/></a></r>", true},
        {"four levels", "<r><a><b><c></c></b></a></r>", false},
        {"a declaration and a doctype", "<?xml version=\"1.0\"?><!DOCTYPE r><r><a><b/></a></r>", true},
        {"\"/>\" in a quoted value opens", "<r><a x=\"/>\"><b y='/>'><c></c></b></a></r>", false},
        {"an end tag closes one level", "<r></r><r><a><b/></a></r>", true},
        {"a name may start with a byte from 127", "<r><\xc3\xa9><\xc3\xa9><\xc3\xa9>", false},
        {"\"<1\" is no element", "<r><1><1><1><1></r>", true},
        {"a comment hides its elements", "<r><!--<a><b><c>--></r>", true},
        {"an unclosed comment hides the rest", "<r><!--<a><b><c></r>", true},
        {"CDATA hides its elements", "<r><![CDATA[<a><b><c>]]></r>", true},
        {"an unknown \"<!\" ends at the first \">\"", "<r><!x \">\"<a><b><c>", false},
    };
    // Unclosed start tags count as open levels; in the é case there are four with nothing closed.
    // A ">" inside quotes still ends an unknown "<!" construct, which leaves a, b and c under r.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(xmlDepthWithin(c.text, 3), c.within);
    }
}

// The limits are a depth of 100 and at most 2 attributes on any one element. The first case shows
// the count is per element, not per file.
TEST(DeepNesting, AttributesAreCountedPerElementAsTinyXmlReadsThem)
{
    const struct {
        const char *what;
        std::string text;
        bool within;
    } cases[] = {
        {"two on each of many elements", "<r a='1' b='2'><x c=\"1\" d=\"2\"/><y e='' f=''></y></r>", true},
        {"three on one element", "<r><x a='1' b='2' c='3'/></r>", false},
        {"unquoted values count too", "<r><x a=1 b=2 c=3></x></r>", false},
        {"\"=\" inside quotes is part of a value", "<r><x a='=' b=\"==\"/></r>", true},
        {"\"=\" in text is no attribute", "<r>a=b=c=d</r>", true},
        {"\"=\" in a comment is no attribute", "<r><!-- <x a=1 b=2 c=3> --></r>", true},
        {"a declaration's values are not counted", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><r/>", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A declaration carries three values yet passes, so its pseudo-attributes are not counted
        // against the per-element limit.
        EXPECT_EQ(xmlShapeWithin(c.text, 100, 2), c.within);
    }
}

// Each case passes at its stated node count and fails at one fewer, which pins the exact count.
// For example, "<r a='1'><x>text</x><y/></r>" is r, the attribute a, x, "text" and y: five nodes.
TEST(DeepNesting, NodesAreCountedAsTinyXmlMakesThem)
{
    const struct {
        const char *what;
        std::string text;
        int nodes; // what TinyXML makes of it
    } cases[] = {
        {"elements, attributes and text", "<r a='1'><x>text</x><y/></r>", 5},
        {"white space between tags is no node", "<r>\n  <x> </x>\n</r>", 2},
        {"a comment, CDATA and a declaration are nodes", "<?xml version=\"1.0\"?><r><!-- c --><![CDATA[d]]></r>", 4},
        {"text around an element is two nodes", "<r>a<x/>b</r>", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(xmlShapeWithin(c.text, 100, 100, c.nodes));
        EXPECT_FALSE(xmlShapeWithin(c.text, 100, 100, c.nodes - 1));
    }
}

// parseXmlText refuses 100,001 levels and leaves the document flagged with an error. Then
// kMaxXmlDepth levels in total parse into the same document.
TEST(DeepNesting, TinyXmlNeverSeesTextDeeperThanTheLimit)
{
    TiXmlDocument document;
    EXPECT_FALSE(parseXmlText("<r>" + chain(100000) + "</r>", document));
    EXPECT_TRUE(document.Error());
    EXPECT_TRUE(parseXmlText("<r>" + chain(kMaxXmlDepth - 1) + "</r>", document));
}

// A refused record makes "show" fail with the unreadable-file message. A refused style does not
// stop "export", which still writes the HTML.
TEST(DeepNesting, CommandLineShowAndExportTakeTheUnreadablePath)
{
    TempFolder dir;
    DogRecord record;
    record.Name = "Rex";
    test::writeFile(dir.file("deep.dg4"), withInner(recordToXml(record), chain(40000)));
    test::writeFile(dir.file("deep-style.xml"), "<VLMR_Style><FileFormatVersion>1</FileFormatVersion>" + chain(40000)
                                                    + "</VLMR_Style>");
    // The record for the export is a normal one, so anything unusual in the export run can only
    // come from the deep style file.
    test::writeFile(dir.file("Rex.dg4"), recordToXml(record));

    const test::ProgramRun show = test::runCli({"show", dir.file("deep.dg4")}, dir);
    EXPECT_EQ(show.exitCode, 1);
    // The full text of stderr is printed on failure, so a different message can be seen.
    EXPECT_NE(show.err.find("the file cannot be read or is not well-formed XML"), std::string::npos) << show.err;

    const test::ProgramRun exported =
        test::runCli({"export", dir.file("Rex.dg4"), dir.file("Rex.html"), "--style", dir.file("deep-style.xml")}, dir);
    EXPECT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(test::readFile(dir.file("Rex.html")).find("<HTML>"), std::string::npos);
}

} // namespace
} // namespace velmaro
