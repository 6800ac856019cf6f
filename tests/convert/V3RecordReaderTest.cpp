// Taking ".dg2" lines apart: fields, values, line types and the file as a whole.
#include "convert/V3RecordReader.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmaro {
namespace {

using test::TempFolder;
using test::writeFile;

// Builds a v3 line by wrapping each field in double quotes and joining them with a comma, so
// {"a","b"} gives "a","b" with all four quotes, and an empty vector gives just two quotes, one
// empty field.
std::string quoted(const std::vector<std::string> &fields)
{
    std::string line = "\"";
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "\",\"" : "") + fields[i];
    return line + "\"";
}

// Seventeen fields, as many as kV3FieldCount; the sixth, "0", is the type field, which later tests
// show marks a general line.
const std::vector<std::string> kGeneralFields = {
    "Rex", "Beagle", "Tri", "M", "2001", "0", "R1", "2003", "unused", "Dam", "DR", "Sire", "SR", "Joe", "Sold", "2005", "Ann"};

TEST(V3RecordReader, GeneralLineGivesAllSeventeenFields)
{
    V3Line line;
    // With the CR appended, the character dropped from the end of the line is the CR, so the
    // closing quote goes and "Ann" arrives whole.
    ASSERT_TRUE(parseV3Line(quoted(kGeneralFields) + "\r", line));
    EXPECT_EQ(line.type, kV3GeneralLine);
    // Every field is compared, and a failure names its 1-based field number.
    for (std::size_t i = 0; i < kV3FieldCount; ++i)
        EXPECT_EQ(line.fields[i], kGeneralFields[i]) << "field " << i + 1;
}

TEST(V3RecordReader, LinesThatAreNotRecognised)
{
    // Every text here must be refused: fewer than seven fields, a type that is not one of the
    // known ones, or a type written with anything besides a single bare digit, such as "01" or two
    // apostrophes.
    const char *const lines[] = {
        "",
        "\r",
        "\"a\",\"b\",\"c\",\"d\",\"e\",\"1\"\r",           // the type field is the last one
        "\"a\",\"b\",\"c\",\"d\",\"e\",\"4\",\"x\"\r",     // no such type
        "\"a\",\"b\",\"c\",\"d\",\"e\",\"1 \",\"x\"\r",    // a blank after the type
        "\"a\",\"b\",\"c\",\"d\",\"e\",\"\",\"x\"\r",      // no type
        "\"a\",\"b\",\"c\",\"d\",\"e\",\"01\",\"x\"\r",
        "\"a\",\"b\",\"c\",\"d\",\"e\",\"''\",\"x\"\r",
        "a,b,c,d,e,1,x\r",                                // not quoted: one field
    };
    for (const char *text : lines) {
        V3Line line;
        // A value no parse could produce, so the next check proves that a refused line leaves
        // line.type as it was.
        line.type = 99;
        EXPECT_FALSE(parseV3Line(text, line)) << text;
        EXPECT_EQ(line.type, 99) << text;
    }
}

TEST(V3RecordReader, FieldValues)
{
    struct Case {
        const char *stored; // the text between the field's quotes
        const char *value;
    };
    // Two apostrophes become one double quote and a lone apostrophe stays, so "'''" gives a quote
    // then an apostrophe. A raw double quote inside a field is dropped, and blanks, tabs and
    // markup characters pass through untouched.
    const Case cases[] = {
        {"''Duke'' of Hill", "\"Duke\" of Hill"},
        {"''x", "\"x"},
        {"it's", "it's"},
        {"'''", "\"'"},
        {"''''", "\"\""},
        {"  spaced  ", "  spaced  "},
        {"a\"b", "ab"},
        {"'\"'", "\""}, // the quote goes first, then the apostrophes pair up
        {"Bonnie & Clyde <II> > 3", "Bonnie & Clyde <II> > 3"},
        {"tab\there", "tab\there"},
        {"", ""},
    };
    for (const Case &c : cases) {
        V3Line line;
        // Each stored text is tried as the first field and then as the seventh and last, so the
        // inner-field path and the last-field path must unescape alike.
        ASSERT_TRUE(parseV3Line(quoted({c.stored, "b", "c", "d", "e", "1", "z"}) + "\r", line)) << c.stored;
        EXPECT_EQ(line.fields[0], c.value) << c.stored;
        // The last field loses the line's last character only.
        ASSERT_TRUE(parseV3Line(quoted({"a", "b", "c", "d", "e", "1", c.stored}) + "\r", line)) << c.stored;
        EXPECT_EQ(line.fields[6], c.value) << c.stored;
    }
}

TEST(V3RecordReader, ShortAndLongLines)
{
    V3Line line;
    // Seven fields is the fewest that parse, since the six-field line is refused; fields eight to
    // seventeen come back empty rather than keeping old values.
    ASSERT_TRUE(parseV3Line(quoted({"Rex", "", "", "M", "", "0", "R1"}) + "\r", line));
    EXPECT_EQ(line.fields[6], "R1");
    for (std::size_t i = 7; i < kV3FieldCount; ++i)
        EXPECT_EQ(line.fields[i], "") << i;

    // Nineteen fields still parse, and the two extra ones must not shift or spoil the seventeenth.
    std::vector<std::string> many = kGeneralFields;
    many.push_back("eighteenth");
    many.push_back("nineteenth");
    ASSERT_TRUE(parseV3Line(quoted(many) + "\r", line));
    EXPECT_EQ(line.fields[16], "Ann");

    // Without a CR the closing quote is the character that goes.
    ASSERT_TRUE(parseV3Line(quoted({"a", "b", "c", "d", "e", "3", "last"}), line));
    EXPECT_EQ(line.type, kV3NotesLine);
    EXPECT_EQ(line.fields[6], "last");
    // A last field without its closing quote and without a CR loses a whole character.
    ASSERT_TRUE(parseV3Line("\"a\",\"b\",\"c\",\"d\",\"e\",\"3\",\"Zo\xC3\xAB", line));
    EXPECT_EQ(line.fields[6], "Zo");
}

// A general, two breeding, a medical and a notes line, with an empty and a foreign line between.
std::string sampleRecord(const char *lineEnd)
{
    // Every line, the last included, is followed by lineEnd, so the file ends with a line break.
    std::string text;
    for (const std::string &line :
         {quoted(kGeneralFields), quoted({"b1", "''Duke''", "b3", "b4", "b5", "1", ""}), std::string(),
          quoted({"c1", "c2", "c3", "c4", "c5", "1", ""}), quoted({"x", "x", "x", "x", "x", "7", "x"}),
          quoted({"m1", "", "", "", "m5", "2", ""}), quoted({"Calm, kind.", "", "", "", "", "3", ""})})
        text += line + lineEnd;
    return text;
}

// Calls Next until it returns false and keeps each line; a failed Open is recorded as a test
// failure and gives an empty list.
std::vector<V3Line> readAll(const std::string &path)
{
    std::vector<V3Line> lines;
    V3RecordReader reader;
    EXPECT_TRUE(reader.Open(path));
    V3Line line;
    while (reader.Next(line))
        lines.push_back(line);
    reader.Close();
    return lines;
}

TEST(V3RecordReader, CrLfAndLfFilesGiveTheSameLines)
{
    TempFolder temp;
    writeFile(temp.file("crlf.dg2"), sampleRecord("\r\n"));
    writeFile(temp.file("lf.dg2"), sampleRecord("\n"));
    const std::vector<V3Line> crlf = readAll(temp.file("crlf.dg2"));
    const std::vector<V3Line> lf = readAll(temp.file("lf.dg2"));
    // Seven lines are written and five come back, because the empty line and the type 7 line are
    // skipped.
    ASSERT_EQ(crlf.size(), 5u);
    ASSERT_EQ(lf.size(), 5u);
    const int types[] = {0, 1, 1, 2, 3};
    for (std::size_t i = 0; i < crlf.size(); ++i) {
        EXPECT_EQ(crlf[i].type, types[i]);
        EXPECT_EQ(lf[i].type, crlf[i].type);
        EXPECT_EQ(lf[i].fields, crlf[i].fields) << "line " << i;
    }
    // Two apostrophe pairs in the stored field arrive as two double quotes, so the reader
    // unescapes just as parseV3Line does.
    EXPECT_EQ(crlf[1].fields[1], "\"Duke\"");
    EXPECT_EQ(crlf[4].fields[0], "Calm, kind.");
    // Field nine is handed on as read, whatever it holds.
    EXPECT_EQ(crlf[0].fields[8], "unused");
}

TEST(V3RecordReader, LastLineWithoutLineBreakAndLineNumbers)
{
    TempFolder temp;
    std::string text = sampleRecord("\r\n");
    // Removing the final CR LF leaves the notes line ending in its closing quote, which then
    // becomes the character dropped.
    text.resize(text.size() - 2);
    writeFile(temp.file("r.dg2"), text);
    V3RecordReader reader;
    ASSERT_TRUE(reader.Open(temp.file("r.dg2")));
    V3Line line;
    std::vector<std::size_t> numbers;
    while (reader.Next(line))
        numbers.push_back(reader.lineNumber());
    // lineNumber counts physical lines from 1, skipped ones included: the empty third line and the
    // type 7 fifth line are passed over, giving 1, 2, 4, 6, 7.
    EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 2, 4, 6, 7}));
    EXPECT_EQ(line.type, kV3NotesLine);
    EXPECT_EQ(line.fields[0], "Calm, kind.");
    // Once the end has been reached, Next keeps returning false.
    EXPECT_FALSE(reader.Next(line));
}

TEST(V3RecordReader, ALineLongerThanTheOldBufferIsReadWhole)
{
    TempFolder temp;
    // A field of 5000 characters must come back whole, not cut at a fixed length.
    const std::string notes(5000, 'n');
    writeFile(temp.file("r.dg2"), quoted(kGeneralFields) + "\r\n" + quoted({notes, "", "", "", "", "3", ""}) + "\r\n");
    const std::vector<V3Line> lines = readAll(temp.file("r.dg2"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].fields[0], notes);
}

TEST(V3RecordReader, AWindows1252FileIsHandedOnAsUtf8)
{
    TempFolder temp;
    // "Zoë" and the euro sign in the system's code page of the old version; a UTF-8 file stays.
    writeFile(temp.file("cp1252.dg2"), quoted({"Zo\xEB", "", "", "F", "", "0", "\x80" "5"}) + "\r\n");
    writeFile(temp.file("utf8.dg2"), quoted({"Zo\xC3\xAB", "", "", "F", "", "0", "\xE2\x82\xAC" "5"}) + "\r\n");
    // Nothing in either file names its encoding, so the reader must tell the two apart from the
    // bytes, and both must give the same UTF-8 text.
    for (const char *name : {"cp1252.dg2", "utf8.dg2"}) {
        const std::vector<V3Line> lines = readAll(temp.file(name));
        ASSERT_EQ(lines.size(), 1u) << name;
        EXPECT_EQ(lines[0].fields[0], "Zo\xC3\xAB") << name;
        EXPECT_EQ(lines[0].fields[6], "\xE2\x82\xAC" "5") << name;
    }
}

TEST(V3RecordReader, OpenFailsForNoFileAndAnEmptyFileHasNoLines)
{
    TempFolder temp;
    V3RecordReader reader;
    // A missing path and a folder are both refused, and the same reader can still open a real file
    // afterwards.
    EXPECT_FALSE(reader.Open(temp.file("missing.dg2")));
    EXPECT_FALSE(reader.Open(temp.folder()));
    writeFile(temp.file("empty.dg2"), "");
    ASSERT_TRUE(reader.Open(temp.file("empty.dg2")));
    V3Line line;
    EXPECT_FALSE(reader.Next(line));
}

} // namespace
} // namespace velmaro
