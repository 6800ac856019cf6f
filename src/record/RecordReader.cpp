// Forgiving reading of the ".dg4" file: once the file has parsed and its version is right, each
// value is read on its own, and one that cannot be read is named and left at its empty value.
#include "record/RecordFile.h"

#include "platform/TextEncoding.h"
#include "platform/XmlFile.h"
#include "record/RecordFields.h"

#include <tinyxml.h>

namespace velmaro {

namespace {

class ValueReader {
public:
    ValueReader(const TiXmlElement *root, std::vector<std::string> &errors) : m_root(root), m_errors(errors) {}

    // Reads group/field into target; a missing element names itself as group:errorName.
    void text(const char *group, const char *field, std::string &target, const char *errorName = nullptr)
    {
        const TiXmlElement *element = childElement(childElement(m_root, group), field);
        if (!element) {
            fail(group, errorName ? errorName : field);
            return;
        }
        target = elementText(element);
    }

    // Reads a value that must be a number; the target keeps its value when it is not one.
    void number(const char *group, const char *field, int32_t &target)
    {
        std::string value;
        int32_t parsed = 0;
        if (!present(group, field, value) || !parseInt32(value, parsed)) {
            fail("ExtraNotes", field);
            return;
        }
        target = parsed;
    }

    bool present(const char *group, const char *field, std::string &value)
    {
        const TiXmlElement *element = childElement(childElement(m_root, group), field);
        if (!element)
            return false;
        value = elementText(element);
        return true;
    }

    void fail(const char *group, const char *field) { m_errors.push_back(std::string(group) + ":" + field); }

private:
    const TiXmlElement *m_root;
    std::vector<std::string> &m_errors;
};

// Reads the five cells of a row; false when one of them is missing.
template <typename Row>
bool readRowCells(const TiXmlElement &element, Row &row)
{
    for (const RowCell<Row> &cell : rowCellsOf<Row>()) {
        const TiXmlElement *value = element.FirstChildElement(cell.element);
        if (!value)
            return false;
        row.*cell.member = elementText(value);
    }
    return true;
}

// Rows start at the first RowData of the group and go on through every following element,
// whatever its name. Reading stops at the first row that lacks a value, so the rows kept are
// always the leading rows of the list, in their order.
template <typename Row>
void readRows(const TiXmlElement *root, const char *group, std::vector<Row> &rows, std::vector<std::string> &errors)
{
    const TiXmlElement *element = childElement(childElement(root, group), "RowData");
    for (; element; element = element->NextSiblingElement()) {
        Row row;
        if (!readRowCells(*element, row)) {
            errors.push_back(std::string("Records:") + group);
            return;
        }
        rows.push_back(std::move(row));
    }
}

RecordLoad readDocument(const TiXmlDocument &document)
{
    RecordLoad load;
    const TiXmlElement *root = document.RootElement();
    if (!root) {
        load.outcome = LoadOutcome::NoElement;
        return load;
    }
    const TiXmlElement *versionElement = root->FirstChildElement("FileFormatVersion");
    const std::string version = versionElement ? elementText(versionElement) : "Invalid";
    if (version != "1") {
        load.outcome = LoadOutcome::IncompatibleVersion;
        return load;
    }

    load.outcome = LoadOutcome::Loaded;
    DogRecord &r = load.record;
    ValueReader read(root, load.errors);

    for (const RecordTextField &field : kRecordTextFields) {
        if (field.optional) {
            // Older records lack it: it stays empty, and its absence is no error.
            std::string value;
            if (read.present(field.group, field.element, value))
                r.*field.member = value;
            continue;
        }
        if (field.member != &DogRecord::Gender) {
            read.text(field.group, field.element, r.*field.member);
            continue;
        }
        std::string gender;
        if (read.present(field.group, field.element, gender)) {
            // Only "M", "F" and "f" name a sex; anything else leaves the empty record's "M".
            if (gender == "F" || gender == "f")
                r.Gender = "F";
        } else {
            read.fail(field.group, field.element);
        }
    }

    readRows(root, "Breeding", r.Breeding, load.errors);
    readRows(root, "Medical", r.Medical, load.errors);

    if (const TiXmlElement *notes = root->FirstChildElement("Notes"))
        r.Notes = notesAsKept(elementText(notes));
    else
        read.fail("ExtraNotes", "ExtraNotes");

    std::string fontName;
    if (read.present("NotesStyle", "FontName", fontName))
        r.Style.FontName = fontName.empty() ? "Tahoma" : fontName;
    else
        read.fail("ExtraNotes", "FontName");
    read.number("NotesStyle", "FontColor", r.Style.FontColor);
    read.number("NotesStyle", "FontSize", r.Style.FontSize);
    int32_t fontStyle = r.Style.FontStyle;
    read.number("NotesStyle", "FontStyle", fontStyle);
    r.Style.FontStyle = fontStyle & 0xFF;
    read.number("NotesStyle", "BackColor", r.Style.BackColor);
    return load;
}

} // namespace

RecordLoad readRecordFile(const std::string &path, ReadFailure *failure)
{
    TiXmlDocument document;
    switch (loadXmlFile(path, document, failure)) {
    case XmlLoad::NoFile:
        return RecordLoad{LoadOutcome::NoFile, {}, {}};
    case XmlLoad::Unreadable:
        return RecordLoad{LoadOutcome::Unreadable, {}, {}};
    case XmlLoad::Loaded:
        break;
    }
    return readDocument(document);
}

// Notes as the notes box shows and saves them: every line break becomes CR LF first (a hand-made
// or foreign file may break lines with a lone LF or CR), and only then is the text cut, so the
// limit counts what is shown and written. A cut never leaves half a line break behind.
std::string notesAsKept(const std::string &text)
{
    std::string normal;
    normal.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            normal += c;
            continue;
        }
        normal += "\r\n";
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
    }
    std::string kept = utf8Left(normal, kMaxNotesLength);
    if (!kept.empty() && kept.back() == '\r')
        kept.pop_back();
    return kept;
}

RecordLoad readRecordText(const std::string &utf8Text)
{
    TiXmlDocument document;
    if (utf8Text.empty() || !parseXmlText(utf8Text, document))
        return RecordLoad{LoadOutcome::Unreadable, {}, {}};
    return readDocument(document);
}

std::string loadErrorsMessage(const std::vector<std::string> &errors)
{
    std::string message =
        "The following error(s) has occurred most likely because\r\n"
        "the dog record file could have invalid data in that part\r\n"
        "or is partially missing some of the data structure:\r\n\r\n";
    for (const std::string &line : errors)
        message += line + "\r\n";
    message += "\r\nThe above data could not be loaded, while all other data has been.";
    return message;
}

} // namespace velmaro
