// Which rule bodies a style file gives the exported page.
#include "export/ExportStyle.h"
#include "export/HtmlExport.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velmaro {
namespace {

using test::TempFolder;
using test::writeFile;

// The bodies used when no style file sets a rule, in kStyleRules order, so whole arrays can be
// compared at once.
std::array<std::string, kStyleRuleCount> builtIn()
{
    std::array<std::string, kStyleRuleCount> bodies;
    for (std::size_t i = 0; i < kStyleRuleCount; ++i)
        bodies[i] = kStyleRules[i].builtInBody;
    return bodies;
}

// Wraps the given STYLE children in a VLMR_Style root after a FileFormatVersion element, with CR
// LF line ends; version "1" is the only one the later tests accept.
std::string styleFile(const std::string &styleChildren, const char *version = "1")
{
    return std::string("<?xml version=\"1.0\" ?>\r\n<VLMR_Style>\r\n    <FileFormatVersion>") + version
        + "</FileFormatVersion>\r\n    <STYLE>\r\n" + styleChildren + "    </STYLE>\r\n</VLMR_Style>\r\n";
}

TEST(ExportStyle, BuiltInRuleLinesInThePage)
{
    const DogRecord record;
    // With an empty style path the page carries the built-in rules. BODY comes first and
    // .SUB_MEDICAL last; every rule but BODY is written as a class selector, each indented four
    // spaces and ended by CR LF.
    const std::string page = buildRecordHtml({record, "Owned By", "", "d"});
    EXPECT_NE(page.find("<STYLE TYPE=\"text/css\">\r\n    BODY {BACKGROUND-COLOR:#FFFFFF;COLOR:#000000;FONT-FAMILY:"
                        "Verdana, Tahoma, Arial, \"Courier New\";FONT-SIZE:10pt;}\r\n    TR, TH, TD {"),
              std::string::npos);
    EXPECT_NE(page.find("    .SUB_MEDICAL {BORDER:1px SOLID #000000;FONT-FAMILY:Verdana, Tahoma, Arial, "
                        "\"Courier New\";FONT-SIZE:10pt;}\r\n</STYLE>\r\n"),
              std::string::npos);
}

// Every style file that must leave the page with its built-in look.
TEST(ExportStyle, FilesThatGiveTheBuiltInRules)
{
    TempFolder temp;
    const std::string body = "        <BODY>COLOR:red;</BODY>\r\n";
    struct Case {
        const char *name;
        std::string content;
    };
    // The file is rejected as a whole when the version is not exactly "1", when the version
    // element starts with a child element, or when STYLE is missing. It is also rejected when the
    // XML is broken, absent or has no root element.
    const Case cases[] = {
        {"version2.xml", styleFile(body, "2")},
        {"version-empty.xml", styleFile(body, "")},
        {"no-version.xml", "<VLMR_Style><STYLE><BODY>COLOR:red;</BODY></STYLE></VLMR_Style>"},
        {"version-not-first-text.xml", "<R><FileFormatVersion><x/>1</FileFormatVersion><STYLE><BODY>COLOR:red;</BODY></STYLE></R>"},
        {"no-style.xml", "<R><FileFormatVersion>1</FileFormatVersion><BODY>COLOR:red;</BODY></R>"},
        {"broken.xml", "<R><FileFormatVersion>1</FileFormatVersion><STYLE><BODY>COLOR:red;</STYLE></R>"},
        {"not-xml.xml", "BODY {COLOR:red;}"},
        {"empty.xml", ""},
        {"no-root.xml", "<?xml version=\"1.0\" ?>\r\n<!-- nothing here -->\r\n"},
    };
    for (const Case &c : cases) {
        writeFile(temp.file(c.name), c.content);
        EXPECT_EQ(styleRuleBodies(temp.file(c.name)), builtIn()) << c.name;
    }
    // An empty path, a missing file and a folder all fall back to the built-in rules as well.
    EXPECT_EQ(styleRuleBodies(""), builtIn());
    EXPECT_EQ(styleRuleBodies(temp.file("deleted.xml")), builtIn());
    EXPECT_EQ(styleRuleBodies(temp.folder()), builtIn());
}

TEST(ExportStyle, EachRuleIsDecidedByItself)
{
    TempFolder temp;
    const std::string path = temp.file("style.xml");
    writeFile(path, styleFile("        <BODY>COLOR:#123456;</BODY>\r\n"
                              "        <!-- a comment -->\r\n"
                              "        <SUB_MEDICAL class=\"ignored\">BORDER:2px DOTTED RED;</SUB_MEDICAL>\r\n"
                              "        <SUB_MEDICAL>second one does not count</SUB_MEDICAL>\r\n"
                              "        <UNKNOWN>x</UNKNOWN>\r\n"
                              "        <SECTION>  FONT-SIZE:14pt;\r\n\t   COLOR:blue;  </SECTION>\r\n"
                              "        <BASIC>FONT-FAMILY:&quot;Gill Sans&quot;, serif;</BASIC>\r\n"));
    // Only the rules the file sets change: BODY is index 0, SECTION 2, BASIC 4 and SUB_MEDICAL 10.
    // Attributes, comments, unknown elements and any second occurrence of an element are ignored.
    // Text is trimmed and each inner run of whitespace becomes one space, so "  FONT-SIZE:14pt;"
    // then CR LF, tab and blanks, then "COLOR:blue;  " gives "FONT-SIZE:14pt; COLOR:blue;".
    std::array<std::string, kStyleRuleCount> expected = builtIn();
    expected[0] = "COLOR:#123456;";
    expected[2] = "FONT-SIZE:14pt; COLOR:blue;";
    expected[4] = "FONT-FAMILY:\"Gill Sans\", serif;";
    expected[10] = "BORDER:2px DOTTED RED;";
    EXPECT_EQ(styleRuleBodies(path), expected);

    const DogRecord record;
    // The bodies read from the file replace the built-in ones in the page itself.
    const std::string page = buildRecordHtml({record, "Owned By", path, "d"});
    EXPECT_NE(page.find("\r\n    BODY {COLOR:#123456;}\r\n"), std::string::npos);
    EXPECT_NE(page.find("\r\n    .SUB_MEDICAL {BORDER:2px DOTTED RED;}\r\n</STYLE>\r\n"), std::string::npos);
}

TEST(ExportStyle, AnEmptyElementOrOneThatStartsWithAnElementGivesAnEmptyBody)
{
    TempFolder temp;
    const std::string path = temp.file("style.xml");
    // An empty element, a self-closed one, and one whose content starts with a child element each
    // give an empty body rather than the built-in one.
    writeFile(path, styleFile("        <BODY></BODY>\r\n        <SECTION />\r\n"
                              "        <BASIC><b>x</b>COLOR:red;</BASIC>\r\n"));
    const DogRecord record;
    const std::string page = buildRecordHtml({record, "Owned By", path, "d"});
    EXPECT_NE(page.find("\r\n    BODY {}\r\n"), std::string::npos);
    EXPECT_NE(page.find("\r\n    .SECTION {}\r\n"), std::string::npos);
    EXPECT_NE(page.find("\r\n    .BASIC {}\r\n"), std::string::npos);
}

TEST(ExportStyle, ABodyThatCouldCloseTheStyleElementIsReplacedByTheBuiltInOne)
{
    TempFolder temp;
    const std::string path = temp.file("style.xml");
    writeFile(path, styleFile("        <BODY>COLOR:red;&lt;/STYLE&gt;&lt;script&gt;alert(1)&lt;/script&gt;</BODY>\r\n"
                              "        <MEDICAL>COLOR:green; /* a &gt; b &amp; c */</MEDICAL>\r\n"));
    // Only the BODY rule, which decodes to text containing a closing STYLE tag, falls back to the
    // built-in body. The MEDICAL body at index 9 keeps its decoded > and & characters.
    std::array<std::string, kStyleRuleCount> expected = builtIn();
    expected[9] = "COLOR:green; /* a > b & c */";
    EXPECT_EQ(styleRuleBodies(path), expected);
}

TEST(ExportStyle, AWindows1252StyleFileIsReadAsUtf8)
{
    TempFolder temp;
    const std::string path = temp.file("style.xml");
    writeFile(path, styleFile("        <BODY>FONT-FAMILY:Caf\xE9;</BODY>\r\n"));
    // The single byte after "Caf" comes back as its two-byte UTF-8 form.
    EXPECT_EQ(styleRuleBodies(path)[0], "FONT-FAMILY:Caf\xC3\xA9;");
}

} // namespace
// The style files that ship with the program: the classic one is the built-in look written out,
// every other one sets each rule itself (a missing or misspelt element would silently fall back).
TEST(ShippedStyles, EachFileSetsEveryRule)
{
    // The shipped styles sit in dist/styles, two levels above the test data folder.
    const std::filesystem::path folder = std::filesystem::path(VELMARO_TEST_DATA) / ".." / ".." / "dist" / "styles";
    ASSERT_TRUE(std::filesystem::exists(folder / "classic.xml"));
    EXPECT_EQ(styleRuleBodies((folder / "classic.xml").string()), builtIn());
    int others = 0;
    // Every entry in the folder but classic.xml is checked, and each of its rule bodies must
    // differ from the built-in one.
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() == "classic.xml")
            continue;
        ++others;
        const auto bodies = styleRuleBodies(entry.path().string());
        for (std::size_t i = 0; i < kStyleRuleCount; ++i)
            EXPECT_NE(bodies[i], kStyleRules[i].builtInBody) << entry.path() << " " << kStyleRules[i].element;
    }
    EXPECT_GE(others, 1) << "at least one example besides the built-in look";
}

} // namespace velmaro
