// The reader checks: what each reader must hold to on any bytes (see ReaderChecks.h).
#include "ReaderChecks.h"

#include "convert/ConvertV3Record.h"
#include "convert/V3RecordReader.h"
#include "export/ExportStyle.h"
#include "export/HtmlExport.h"
#include "picklists/ComboList.h"
#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"
#include "platform/XmlFile.h"
#include "record/RecordFields.h"
#include "record/RecordFile.h"
#include "settings/CustomColours.h"
#include "settings/WindowLayout.h"
#include "settings/Locations.h"
#include "settings/Preferences.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmaro::fuzz {

// ---------------------------------------------------------------------------------------------
// Helpers

void writeBytes(const std::string &path, std::string_view bytes)
{
    // The file is opened with "wb", so whatever an earlier input left at this path is cut away
    // first. If it cannot be opened, nothing is written and the caller is not told.
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return;
    // An empty input still leaves an empty file, because fopen made it; fwrite is called only when
    // there are bytes to write.
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// Reads the whole file back so a check can compare it with the bytes it wrote, which shows whether
// a reader rewrote its own input.
std::string fileBytes(const std::string &path)
{
    std::string bytes;
    readFileBytes(path, bytes);
    return bytes;
}

// Gives a folder path ending in the separator. Each check uses its own input and output folders
// inside the process's scratch folder, so a save never lands on the file that was just read.
std::string subFolder(const std::string &folder, const char *name)
{
    const std::string path = folder + name + kPathSeparator;
    ensureFolder(path);
    return path;
}

// Control characters and bytes above 127 as \xHH, so a failure message stays on one line.
std::string shown(std::string_view text)
{
    // Each escaped byte becomes two hex digits. A line feed (10) shows as \x0A and a double quote
    // (34) as \x22.
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    // Only the first 200 bytes are shown. A longer text ends with "..." after its closing quote,
    // so a huge input still gives a short message.
    for (const char ch : text.substr(0, 200)) {
        const auto c = static_cast<unsigned char>(ch);
        // The quote and the backslash are escaped as well, so the quotes around the text always
        // mark where it begins and ends.
        if (c < 32 || c >= 127 || c == '"' || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += ch;
        }
    }
    out += text.size() > 200 ? "\"..." : "\"";
    return out;
}

// Matches the six characters that isspace accepts in the C locale, without depending on the locale
// in force.
bool isReaderSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A value the program wrote, as its reader gives it back. The writer turns every byte below 32
// into a character reference, so a blank is the only white space left in the text as such, and
// TinyXML condenses it: leading and trailing blanks go, inner runs become one blank. Before a
// value it also skips the three byte-order marks (U+FEFF, U+FFFE, U+FFFF). A value made only of
// white space, however it arrived, reads as empty, and the text stops at a NUL character.
std::string readBackValue(std::string_view value)
{
    // Skips any mix of blanks and the three byte-order marks before the value. For example, " "
    // then U+FEFF's three bytes then " x" leaves "x".
    std::size_t at = 0;
    for (;;) {
        if (value.substr(at, 1) == " ") {
            ++at;
        } else if (value.substr(at, 3) == "\xEF\xBB\xBF" || value.substr(at, 3) == "\xEF\xBF\xBE"
                   || value.substr(at, 3) == "\xEF\xBF\xBF") {
            at += 3;
        } else {
            break;
        }
    }
    // A run of blanks is held back as one pending blank and written only when another character
    // follows. So "a  b " becomes "a b", and trailing blanks vanish.
    std::string out;
    bool blank = false;
    for (; at < value.size(); ++at) {
        if (value[at] == ' ') {
            blank = true;
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += value[at];
    }
    // An empty result also counts as all white space, so it returns empty. The white-space test
    // comes before the cut at NUL, so "\t" followed by a NUL and "x" gives "\t", not empty.
    if (std::all_of(out.begin(), out.end(), [](char c) { return isReaderSpace(static_cast<unsigned char>(c)); }))
        return {};
    return out.substr(0, out.find('\0'));
}

// ---------------------------------------------------------------------------------------------
// Records

// The record as it comes back after the program saved and loaded it.
DogRecord readBackRecord(DogRecord record)
{
    // Every text field, the notes, each cell of both row lists and the font name are condensed as
    // the reader would condense them. The numeric style values are left exactly as saved.
    for (const RecordTextField &field : kRecordTextFields)
        record.*field.member = readBackValue(record.*field.member);
    record.Notes = readBackValue(record.Notes);
    for (BreedingRow &row : record.Breeding)
        for (std::string *value : rowCells(row))
            *value = readBackValue(*value);
    for (MedicalRow &row : record.Medical)
        for (std::string *value : rowCells(row))
            *value = readBackValue(*value);
    record.Style.FontName = readBackValue(record.Style.FontName);
    // The expected record takes "Tahoma" wherever the font name reads back empty, and the loaded
    // record is compared against that.
    if (record.Style.FontName.empty())
        record.Style.FontName = "Tahoma";
    return record;
}

// Compares the row counts first, then each row cell by cell. Both vectors hold the same Row type,
// so want and got have the same number of cells. Indexes in the message count from zero, as in
// "Breeding row 3 value 1: ...".
template <typename Row>
std::string rowsDifference(const char *list, const std::vector<Row> &expected, const std::vector<Row> &actual)
{
    if (expected.size() != actual.size())
        return std::string(list) + ": " + std::to_string(expected.size()) + " rows expected, "
               + std::to_string(actual.size()) + " loaded";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto want = rowCells(expected[i]);
        const auto got = rowCells(actual[i]);
        for (std::size_t j = 0; j < want.size(); ++j)
            if (*want[j] != *got[j])
                return std::string(list) + " row " + std::to_string(i) + " value " + std::to_string(j)
                       + ": expected " + shown(*want[j]) + ", loaded " + shown(*got[j]);
    }
    return {};
}

// The first difference between two records, in words; "" when they are equal.
std::string recordDifference(const DogRecord &expected, const DogRecord &actual)
{
    // Checks in a fixed order: the text fields in kRecordTextFields order, the notes, breeding
    // rows, medical rows, the font name and the numeric style. The final == catches a difference
    // in any member not named before it.
    for (const RecordTextField &field : kRecordTextFields)
        if (expected.*field.member != actual.*field.member)
            return std::string(field.element) + ": expected " + shown(expected.*field.member) + ", loaded "
                   + shown(actual.*field.member);
    if (expected.Notes != actual.Notes)
        return "Notes: expected " + shown(expected.Notes) + ", loaded " + shown(actual.Notes);
    std::string rows = rowsDifference("Breeding", expected.Breeding, actual.Breeding);
    if (rows.empty())
        rows = rowsDifference("Medical", expected.Medical, actual.Medical);
    if (!rows.empty())
        return rows;
    const NotesStyle &a = expected.Style;
    const NotesStyle &b = actual.Style;
    if (a.FontName != b.FontName)
        return "FontName: expected " + shown(a.FontName) + ", loaded " + shown(b.FontName);
    if (a.FontColor != b.FontColor || a.FontSize != b.FontSize || a.FontStyle != b.FontStyle
        || a.BackColor != b.BackColor)
        return "the notes style numbers differ";
    return expected == actual ? std::string() : std::string("the records differ");
}

// The error lines a load can give, in the order they arise.
inline constexpr const char *kRecordErrorLines[] = {
    "General:Name", "General:Breed", "General:Color", "General:Gender", "General:DateBorn",
    "General:Registration", "General:DateOfNorS", "Parents:DamName", "Parents:SireName",
    "Parents:DamRegistration", "Parents:SireRegistration", "Additional:ObtainedFrom",
    "Additional:FinalDisposition", "Additional:Date", "Additional:ToWhom", "Records:Breeding",
    "Records:Medical", "ExtraNotes:ExtraNotes", "ExtraNotes:FontName", "ExtraNotes:FontColor",
    "ExtraNotes:FontSize", "ExtraNotes:FontStyle", "ExtraNotes:BackColor",
};

// Every line must be in kRecordErrorLines, and each must sit later in the table than the one
// before it. For example, "General:Breed" then "General:Name" fails, because Name's position 0 is
// not after Breed's 1. A repeat fails the same way, and no lines pass.
std::string errorLinesProblem(const std::vector<std::string> &errors)
{
    // last points at the previous line's position; first lets the very first line match any entry,
    // position 0 included.
    const auto *begin = std::begin(kRecordErrorLines);
    const auto *end = std::end(kRecordErrorLines);
    const auto *last = begin;
    bool first = true;
    for (const std::string &line : errors) {
        const auto *at = std::find_if(begin, end, [&line](const char *known) { return line == known; });
        if (at == end)
            return "unknown error line " + shown(line);
        if (!first && at <= last)
            return "error line " + line + " out of order or repeated";
        last = at;
        first = false;
    }
    return {};
}

// A record that loads is saved and loaded again: it comes back as the reader's white-space
// condensing leaves it, completely, and a second round changes nothing.
std::string checkRecordInput(std::string_view bytes, const std::string &folder)
{
    // The text reader is offered whatever the caller has, UTF-8 or not.
    const RecordLoad raw = readRecordText(std::string(bytes));
    // The text reader gets the raw bytes before any file exists, so its error lines are held to
    // the same order rule as the file reader's.
    if (std::string problem = errorLinesProblem(raw.errors); !problem.empty())
        return "readRecordText: " + problem;

    const std::string source = folder + "input.dg4";
    writeBytes(source, bytes);
    // The file reader is given the same bytes through a real file, the way the program opens a
    // record.
    const RecordLoad first = readRecordFile(source);
    if (std::string problem = errorLinesProblem(first.errors); !problem.empty())
        return "readRecordFile: " + problem;
    // A load that fails must leave a default record and no error lines. Nothing further is checked
    // for such an input.
    if (first.outcome != LoadOutcome::Loaded) {
        if (first.record != DogRecord() || !first.errors.empty())
            return "a load that failed left values or error lines behind";
        return {};
    }
    // Notes are measured in UTF-8 characters against kMaxNotesLength, not in bytes.
    if (utf8Length(first.record.Notes) > kMaxNotesLength)
        return "the notes were not cut to their longest length";

    // First round: the loaded record is saved and loaded again. It must load with no error lines
    // and equal what readBackRecord expects after condensing.
    const std::string saved = folder + "saved.dg4";
    const SaveResult save = saveRecordFile(saved, first.record);
    if (!save.ok())
        return "saving the loaded record failed: " + save.detail;
    const RecordLoad second = readRecordFile(saved);
    if (second.outcome != LoadOutcome::Loaded)
        return "the saved record does not load";
    if (!second.errors.empty())
        return "the saved record loads with the error line " + second.errors.front();
    if (std::string difference = recordDifference(readBackRecord(first.record), second.record); !difference.empty())
        return "saved and loaded again, " + difference;

    // Second round: second.record is already condensed, so saving and loading it must give it back
    // exactly, with no further change allowed.
    if (!saveRecordFile(saved, second.record).ok())
        return "saving the record a second time failed";
    const RecordLoad third = readRecordFile(saved);
    if (std::string difference = recordDifference(second.record, third.record); !difference.empty())
        return "a second round changed the record: " + difference;
    return {};
}

// ---------------------------------------------------------------------------------------------
// Pick-lists

std::vector<ComboEntry> readBackEntries(std::vector<ComboEntry> entries)
{
    // Only the name and the registration are text, so only they are condensed.
    for (ComboEntry &entry : entries) {
        entry.name = readBackValue(entry.name);
        entry.registration = readBackValue(entry.registration);
    }
    return entries;
}

// Whole entries are compared with !=, while the message shows the name and registration of the
// first entry that differs.
std::string entriesDifference(const std::vector<ComboEntry> &expected, const std::vector<ComboEntry> &actual)
{
    if (expected.size() != actual.size())
        return std::to_string(expected.size()) + " entries expected, " + std::to_string(actual.size()) + " loaded";
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != actual[i])
            return "entry " + std::to_string(i) + ": expected " + shown(expected[i].name) + " / "
                   + shown(expected[i].registration) + ", loaded " + shown(actual[i].name) + " / "
                   + shown(actual[i].registration);
    return {};
}

// The input is read as each of the eight lists; what loads is saved and loaded again.
std::string checkComboListInput(std::string_view bytes, const std::string &folder)
{
    // The output folder is kept apart from the input so that saving a list cannot replace the link
    // it was read through.
    const std::string in = subFolder(folder, "lists-in");
    const std::string out = subFolder(folder, "lists-out");
    const std::string input = in + "input.xml";
    writeBytes(input, bytes);
    // Each list's file name becomes a relative link to input.xml in the same folder. A link made
    // by an earlier input in this process is kept, and since input.xml is rewritten every time, it
    // always leads to the current bytes.
    for (int id = 0; id < kComboListCount; ++id) {
        // Every list's file name leads to the one input file.
        const std::string link = in + comboListInfo(id).fileName;
        std::error_code ec;
        if (!std::filesystem::is_symlink(link, ec))
            std::filesystem::create_symlink("input.xml", link, ec);
    }

    // Each list is loaded from the shared input, then saved, loaded and compared twice, in the
    // same way as the records.
    for (int id = 0; id < kComboListCount; ++id) {
        const std::string list = comboListInfo(id).name;
        const std::vector<ComboEntry> first = loadComboList(in, id);
        if (first.empty())
            continue; // most inputs name the rows of one list at most
        // A list whose info says it has no registrations must load every entry with an empty
        // registration.
        if (!comboListInfo(id).hasRegistration)
            for (const ComboEntry &entry : first)
                if (!entry.registration.empty())
                    return list + ": an entry of a list without registrations has one";
        const SaveResult save = saveComboList(out, id, first);
        if (!save.ok())
            return list + ": saving the loaded entries failed: " + save.detail;
        // The first reload is compared with the condensed entries; the second round must change
        // nothing at all.
        const std::vector<ComboEntry> second = loadComboList(out, id);
        if (std::string difference = entriesDifference(readBackEntries(first), second); !difference.empty())
            return list + ": saved and loaded again, " + difference;
        if (!saveComboList(out, id, second).ok())
            return list + ": saving a second time failed";
        if (std::string difference = entriesDifference(second, loadComboList(out, id)); !difference.empty())
            return list + ": a second round changed the entries: " + difference;
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// Preferences

// Values unlike the first run's, so a value that was not read shows.
Preferences unusualPreferences()
{
    // The second load starts from these values, so a field the written file failed to supply keeps
    // its unusual value and shows up in the comparison.
    Preferences values;
    values.userCustomColors = true;
    values.gridLines = false;
    values.rowSelection = false;
    values.rowColors = true;
    values.oddRowColor = 1;
    values.evenRowColor = 2;
    values.oddRowTextColor = 3;
    values.evenRowTextColor = 4;
    values.defaultPath = "unusual path";
    values.styleFileName = "unusual style";
    return values;
}

std::string checkPreferencesInput(std::string_view bytes, const std::string &folder)
{
    const std::string in = subFolder(folder, "prefs-in");
    const std::string out = subFolder(folder, "prefs-out");
    const std::string path = in + kPreferencesFileName;
    writeBytes(path, bytes);
    // The input file exists, so loading must not report creating one, and its bytes must be left
    // unchanged.
    const PreferencesRead read = loadPreferences(in, Preferences());
    if (read.fileCreated)
        return "a preferences file that is there was written anew";
    if (fileBytes(path) != bytes)
        return "reading the preferences changed their file";

    // What was read is laid over default preferences to give the values the program would use.
    const Preferences first = applyPreferences(Preferences(), read);
    const SaveResult save = savePreferences(out, first);
    if (!save.ok())
        return "saving the preferences failed: " + save.detail;
    // Each field of the second read must be present, because the program itself wrote the file.
    const PreferencesRead again = loadPreferences(out, unusualPreferences());
    if (!again.userCustomColors || !again.gridLines || !again.rowSelection || !again.rowColors
        || !again.oddRowColor || !again.evenRowColor || !again.oddRowTextColor || !again.evenRowTextColor
        || !again.defaultPath || !again.styleFileName)
        return "the file the program wrote does not read completely";
    // Only the two text fields are condensed; every other preference must come back exactly.
    Preferences expected = first;
    expected.defaultPath = readBackValue(first.defaultPath);
    expected.styleFileName = readBackValue(first.styleFileName);
    const Preferences second = applyPreferences(unusualPreferences(), again);
    if (second != expected)
        return "saved and loaded again, the preferences differ (default path " + shown(second.defaultPath)
               + ", style file " + shown(second.styleFileName) + ")";
    return {};
}

// ---------------------------------------------------------------------------------------------
// Custom colours

std::string checkCustomColoursInput(std::string_view bytes, const std::string &folder)
{
    const std::string in = subFolder(folder, "colours-in");
    const std::string out = subFolder(folder, "colours-out");
    const std::string path = in + kCustomColoursFileName;
    writeBytes(path, bytes);
    // The list starts with a line that is not from the file, and the checks below test whatever
    // Load leaves in it.
    CustomColourList list = {"left over"};
    if (!syncCustomColours(SyncMode::Load, in, list))
        return "loading a custom colours file that is there reported a failure";
    if (fileBytes(path) != bytes)
        return "loading the custom colours changed their file";
    // No loaded line may hold a carriage return or line feed.
    for (const std::string &line : list)
        if (line.find_first_of("\r\n") != std::string::npos)
            return "a line holds a line break: " + shown(line);

    // Any slot that holds a value must fit in 0 to 0xFFFFFF, the range of 24-bit colours.
    const CustomColourSlots slots = customColourSlots(list);
    for (const auto &slot : slots)
        if (slot && (*slot < 0 || *slot > 0xFFFFFF))
            return "a slot holds a value that is no colour: " + std::to_string(*slot);

    // The colour lines are not condensed, so a save and load into an empty list must give back
    // exactly the same lines.
    CustomColourList saved = list;
    if (!syncCustomColours(SyncMode::Save, out, saved))
        return "saving the custom colours failed";
    CustomColourList again;
    if (!syncCustomColours(SyncMode::Load, out, again))
        return "loading the saved custom colours failed";
    if (again != list)
        return "saved and loaded again, the custom colour lines differ";

    // Writing the slots back into a copy of the lines and reading them again must give the same
    // slots.
    CustomColourList changed = list;
    setCustomColourSlots(changed, slots);
    if (customColourSlots(changed) != slots)
        return "the slots written into the lines do not read back";
    return {};
}

// ---------------------------------------------------------------------------------------------
// Locations

bool holdsAppPathPlaceholder(const std::string &value)
{
    // The value is uppercased byte by byte before the search, so the placeholder is found whatever
    // its case in the value.
    std::string upper = value;
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper.find(kAppPathPlaceholder) != std::string::npos;
}

// Folders read from a file come back the same from a file written with them.
std::string checkLocationsInput(std::string_view bytes, const std::string &folder)
{
    const std::string program = subFolder(folder, "program");
    const std::string path = program + kLocationsFileName;
    writeBytes(path, bytes);
    const Locations read = loadLocations(program);
    const Locations defaults = defaultLocations(program);
    // Folders equal to the defaults give nothing to carry back, so the input is accepted as it is.
    if (read.dataPath == defaults.dataPath && read.prefPath == defaults.prefPath)
        return {};
    if (holdsAppPathPlaceholder(read.dataPath) || holdsAppPathPlaceholder(read.prefPath))
        return {}; // a second reading would expand it again

    // Writes the file in the same shape the reader takes, with the root, the Locations element and
    // the two values, then reads it back. The folders must equal the condensed values.
    XmlWriter writer;
    writer.declaration();
    writer.open("VLMR_ConfigDirFile");
    writer.open("Locations");
    writer.value("DataPath", read.dataPath);
    writer.value("PrefPath", read.prefPath);
    writer.close("Locations");
    writer.close("VLMR_ConfigDirFile");
    writeBytes(path, writer.text());
    const Locations again = loadLocations(program);
    if (again.dataPath != readBackValue(read.dataPath) || again.prefPath != readBackValue(read.prefPath))
        return "written and read again, the folders differ: " + shown(again.dataPath) + " / " + shown(again.prefPath);
    return {};
}

// ---------------------------------------------------------------------------------------------
// Style files

DogRecord styleCheckRecord()
{
    // The name holds '<' and a medical cell holds '&', so the page carries text that HTML has to
    // escape, and one cell is empty.
    DogRecord record;
    record.Name = "Rex <b>";
    record.Breed = "Border Collie";
    record.Breeding.push_back({"01/05/2022", "Duke", "03/07/2022", "L-17", "6"});
    record.Medical.push_back({"2020", "2021", "", "OK", "x & y"});
    return record;
}

// A style file changes the rule bodies and nothing else: the page around them stays the one built
// with the built-in rules, and no body can end the style element.
std::string checkStyleInput(std::string_view bytes, const std::string &folder)
{
    // The same record and the same fixed date string go into a page with the input style file and
    // a page with the built-in rules, so the two pages can differ only in their rules.
    const std::string stylePath = folder + "style.xml";
    writeBytes(stylePath, bytes);
    const DogRecord record = styleCheckRecord();
    const std::string page = buildRecordHtml({record, "Owned By", stylePath, "May 01, 2024 | 10:00 AM"});
    const std::string plain = buildRecordHtml({record, "Owned By", "", "May 01, 2024 | 10:00 AM"});

    const std::string open = "<STYLE TYPE=\"text/css\">\r\n";
    const std::string close = "</STYLE>\r\n";
    // The rules start after the plain page's opening STYLE tag. The styled page ends them at its
    // last closing tag, so a closing tag inside a body cannot end the comparison early.
    const std::size_t rulesStart = plain.find(open) + open.size();
    const std::size_t plainRulesEnd = plain.find(close);
    const std::size_t rulesEnd = page.rfind(close);
    if (rulesEnd == std::string::npos || rulesEnd < rulesStart)
        return "the page lost the end of its style element";
    // Everything before the rules must match the plain page byte for byte, and so must everything
    // from the closing tag onward.
    if (page.compare(0, rulesStart, plain, 0, rulesStart) != 0)
        return "the page before the style rules changed";
    if (page.compare(rulesEnd, std::string::npos, plain, plainRulesEnd, std::string::npos) != 0)
        return "the page after the style rules changed";
    const std::string_view rules = std::string_view(page).substr(rulesStart, rulesEnd - rulesStart);
    // Any '<' in the rules is reported, with the rules shown from that point on.
    if (rules.find('<') != std::string_view::npos)
        return "a style rule holds '<': " + shown(rules.substr(rules.find('<')));

    // The expected rules are rebuilt from the bodies the style file gives, each in the form four
    // blanks, selector, " {", body, "}" and CRLF, in kStyleRules order.
    const std::array<std::string, kStyleRuleCount> bodies = styleRuleBodies(stylePath);
    std::string expected;
    for (std::size_t i = 0; i < kStyleRuleCount; ++i)
        expected += std::string("    ") + kStyleRules[i].selector + " {" + bodies[i] + "}\r\n";
    if (rules != expected)
        return "the style rules are not the eleven rules in page order";
    return {};
}

// ---------------------------------------------------------------------------------------------
// Converting ".dg2" records

// A conversion that reports success leaves a record that loads completely, with every row of the
// source; one that fails leaves no destination behind.
std::string checkConvertInput(std::string_view bytes, const std::string &folder)
{
    const std::string source = folder + "input.dg2";
    const std::string destination = folder + "converted.dg4";
    writeBytes(source, bytes);
    // The destination is removed first, so a file converted from an earlier input cannot make a
    // failed conversion look as though it wrote one.
    removeFileIfExists(destination);

    const ConvertResult result = ConvertV3Record(source, destination);
    std::error_code ec;
    // No file named as a temporary of converted.dg4 may remain in the folder after the conversion,
    // whether it succeeded or failed.
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec)) {
        if (isTemporaryNameOf(entry.path().filename().string(), "converted.dg4"))
            return "the conversion left its temporary file behind";
    }
    if (!result.ok()) {
        // BadOrder is the only failure accepted; any other failure outcome is reported with its
        // detail.
        if (result.outcome != ConvertOutcome::BadOrder)
            return "a readable source failed with: " + result.detail;
        if (fileExists(destination))
            return "a failed conversion wrote its destination";
        return {};
    }

    // The source is read again on its own to count its breeding and medical lines and to take the
    // name and notes from the last general and notes lines.
    std::size_t breedingLines = 0;
    std::size_t medicalLines = 0;
    std::string name;
    std::string notes;
    V3RecordReader reader;
    reader.Open(source);
    V3Line line;
    while (reader.Next(line)) {
        if (line.type == kV3GeneralLine)
            name = line.fields[0];
        // Each comparison adds 1 when it is true and 0 when it is false.
        breedingLines += line.type == kV3BreedingLine;
        medicalLines += line.type == kV3MedicalLine;
        if (line.type == kV3NotesLine)
            notes = line.fields[0];
    }

    // The converted record must load with no error lines and hold as many rows as the source has
    // lines of each kind.
    const RecordLoad load = readRecordFile(destination);
    if (load.outcome != LoadOutcome::Loaded)
        return "the converted record does not load";
    if (!load.errors.empty())
        return "the converted record loads with the error line " + load.errors.front();
    if (load.record.Breeding.size() != breedingLines || load.record.Medical.size() != medicalLines)
        return "the converted record does not hold every row of the source";
    if (load.record.Name != readBackValue(name))
        return "the name converted to " + shown(load.record.Name) + " from " + shown(name);
    // The notes must equal the condensed source notes after notesAsKept, the form a record keeps
    // its notes in.
    if (load.record.Notes != notesAsKept(readBackValue(notes)))
        return "the notes converted to " + shown(load.record.Notes) + " from " + shown(notes);
    return {};
}

// ---------------------------------------------------------------------------------------------
// A window's layout file

std::string checkWindowLayoutInput(std::string_view bytes, const std::string &folder)
{
    const std::string in = subFolder(folder, "layout-in");
    const std::string out = subFolder(folder, "layout-out");
    const std::string path = in + kKennelWindowLayoutFileName;
    writeBytes(path, bytes);
    const WindowLayout layout = loadWindowLayout(path);
    // Loading must leave the layout file's bytes untouched.
    if (fileBytes(path) != bytes)
        return "loading the layout changed its file";
    // A file longer than kMaxWindowLayoutBytes must give the default layout.
    if (bytes.size() > kMaxWindowLayoutBytes && !(layout == WindowLayout()))
        return "a file larger than the most a layout takes was read";
    if (layout.frame && (layout.frame->width <= 0 || layout.frame->height <= 0))
        return "a frame of no size was taken";
    // A splitter name or column heading must be non-empty and free of '=', carriage return and
    // line feed, since the messages treat those as characters the file cannot hold.
    for (const auto &[name, sizes] : layout.splitters) {
        if (name.empty() || name.find_first_of("=\r\n") != std::string::npos)
            return "a splitter's name the file cannot hold: " + shown(name);
        for (const int size : sizes)
            if (size < 0)
                return "a splitter pane of negative size: " + std::to_string(size);
    }
    for (const auto &[heading, width] : layout.columnWidths) {
        if (heading.empty() || heading.find_first_of("=\r\n") != std::string::npos)
            return "a column heading the file cannot hold: " + shown(heading);
        if (width <= 0)
            return "a column of no width: " + std::to_string(width);
    }

    // A folder that was read must be one keepableLayoutFolder accepts for its line.
    if (!layout.folder.empty() && !keepableLayoutFolder(layout.folder))
        return "a folder the file cannot hold on its line: " + shown(layout.folder);

    // Layout values are not condensed, so a save and load must give back an equal layout.
    const std::string saved = out + kKennelWindowLayoutFileName;
    if (!saveWindowLayout(saved, layout).ok())
        return "saving the layout failed";
    if (!(loadWindowLayout(saved) == layout))
        return "saved and loaded again, the layout differs";
    return {};
}

} // namespace velmaro::fuzz
