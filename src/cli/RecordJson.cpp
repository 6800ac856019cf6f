// Conversion between the dog record and its JSON form for velmaro-cli.
#include "cli/RecordJson.h"

#include "platform/TextEncoding.h"
#include "record/RecordFields.h"

#include <functional>
#include <limits>
#include <map>

using nlohmann::json;

namespace velmaro::cli {

namespace {

// These depend on recordTextGroups keeping General, Parents and Additional at indexes 0, 1 and 2.
const TextFields &generalFields() { return recordTextGroups()[0].fields; }
const TextFields &parentFields() { return recordTextGroups()[1].fields; }
const TextFields &additionalFields() { return recordTextGroups()[2].fields; }

// Pairs each cell's element name, which becomes the JSON key, with its member, in the order
// rowCellsOf gives them.
template <typename Row>
std::vector<std::pair<const char *, std::string Row::*>> cellFields()
{
    std::vector<std::pair<const char *, std::string Row::*>> fields;
    for (const RowCell<Row> &cell : rowCellsOf<Row>())
        fields.emplace_back(cell.element, cell.member);
    return fields;
}

// Built once, during static initialisation, and shared by reading and writing.
const std::vector<std::pair<const char *, std::string BreedingRow::*>> kBreedingFields = cellFields<BreedingRow>();
const std::vector<std::pair<const char *, std::string MedicalRow::*>> kMedicalFields = cellFields<MedicalRow>();

// The integer members of the notes style; FontName is a string and is handled on its own.
const std::vector<std::pair<const char *, int32_t NotesStyle::*>> kStyleNumbers{
    {"FontColor", &NotesStyle::FontColor}, {"FontSize", &NotesStyle::FontSize},
    {"FontStyle", &NotesStyle::FontStyle}, {"BackColor", &NotesStyle::BackColor}};

template <typename Object, typename Fields>
json fieldsToJson(const Object &object, const Fields &fields)
{
    json out = json::object();
    for (const auto &[name, member] : fields)
        out[name] = object.*member;
    return out;
}

// Reads the string members of one JSON object; path names the object in messages.
template <typename Object, typename Fields>
bool fieldsFromJson(const json &in, const std::string &path, const Fields &fields, Object &object, std::string &error)
{
    if (!in.is_object()) {
        error = path + " must be an object";
        return false;
    }
    // Each input key must match a name in fields, and its value must be a string. Members whose
    // key is absent keep the value they already had.
    for (const auto &[key, value] : in.items()) {
        bool known = false;
        for (const auto &[name, member] : fields) {
            if (key != name)
                continue;
            known = true;
            if (!value.is_string()) {
                error = path + "." + key + " must be a string";
                return false;
            }
            object.*member = value.template get<std::string>();
        }
        if (!known) {
            error = "unknown key " + path + "." + key;
            return false;
        }
    }
    return true;
}

// The rows are cleared first, so the result holds only the input rows. On failure, the rows read
// so far stay in place. Messages name the row, for example "Breeding[2].Puppies".
template <typename Row, typename Fields>
bool rowsFromJson(const json &in, const std::string &path, const Fields &fields, std::vector<Row> &rows, std::string &error)
{
    if (!in.is_array()) {
        error = path + " must be an array";
        return false;
    }
    rows.clear();
    for (std::size_t i = 0; i < in.size(); ++i) {
        Row row;
        if (!fieldsFromJson(in[i], path + "[" + std::to_string(i) + "]", fields, row, error))
            return false;
        rows.push_back(std::move(row));
    }
    return true;
}

bool styleFromJson(const json &in, NotesStyle &style, std::string &error)
{
    if (!in.is_object()) {
        error = "NotesStyle must be an object";
        return false;
    }
    for (const auto &[key, value] : in.items()) {
        if (key == "FontName") {
            if (!value.is_string()) {
                error = "NotesStyle.FontName must be a string";
                return false;
            }
            style.FontName = value.get<std::string>();
            continue;
        }
        bool known = false;
        for (const auto &[name, member] : kStyleNumbers) {
            if (key != name)
                continue;
            known = true;
            // A float such as 12.0 is refused, because is_number_integer is false for it.
            // Out-of-range integers are caught through int64, for example 4294967295 for
            // FontColor.
            if (!value.is_number_integer() || value.get<int64_t>() < std::numeric_limits<int32_t>::min()
                || value.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
                error = "NotesStyle." + key + " must be a 32-bit integer";
                return false;
            }
            style.*member = static_cast<int32_t>(value.get<int64_t>());
        }
        if (!known) {
            error = "unknown key NotesStyle." + key;
            return false;
        }
    }
    return true;
}

// Values the program itself can never hold are refused, so the file written is one it could write.
bool checkRecord(const DogRecord &record, std::string &error)
{
    // Gender must be exactly "M" or "F"; no other value, including lowercase, is accepted.
    if (record.Gender != "M" && record.Gender != "F") {
        error = "General.Gender must be \"M\" or \"F\"";
        return false;
    }
    // The limit counts UTF-8 characters through utf8Length, not bytes.
    if (utf8Length(record.Notes) > kMaxNotesLength) {
        error = "Notes must hold at most 2000 characters";
        return false;
    }
    if (record.Style.FontStyle < 0 || record.Style.FontStyle > 15) {
        error = "NotesStyle.FontStyle must be from 0 to 15";
        return false;
    }
    return true;
}

} // namespace

json textGroupToJson(const DogRecord &record, const RecordTextGroup &group)
{
    return fieldsToJson(record, group.fields);
}

// Produces the same seven keys that recordFromJson accepts, so the output of show --json can be
// fed back to write.
json recordToJson(const DogRecord &record)
{
    json breeding = json::array();
    for (const BreedingRow &row : record.Breeding)
        breeding.push_back(fieldsToJson(row, kBreedingFields));
    json medical = json::array();
    for (const MedicalRow &row : record.Medical)
        medical.push_back(fieldsToJson(row, kMedicalFields));
    json style = json::object();
    style["FontName"] = record.Style.FontName;
    for (const auto &[name, member] : kStyleNumbers)
        style[name] = record.Style.*member;
    return json{{"General", fieldsToJson(record, generalFields())},
                {"Parents", fieldsToJson(record, parentFields())},
                {"Additional", fieldsToJson(record, additionalFields())},
                {"Breeding", breeding},
                {"Medical", medical},
                {"Notes", record.Notes},
                {"NotesStyle", style}};
}

bool recordFromJson(const json &in, DogRecord &record, std::string &error)
{
    // The record is reset first, so absent keys keep the empty record's values and nothing of the
    // caller's earlier record remains. On failure, record is left partly filled.
    record = DogRecord();
    if (!in.is_object()) {
        error = "the record must be a JSON object";
        return false;
    }
    // Keys are handled in the object's order and the first failure stops the loop. checkRecord
    // runs only after every key has been read.
    for (const auto &[key, value] : in.items()) {
        bool ok;
        if (key == "General")
            ok = fieldsFromJson(value, key, generalFields(), record, error);
        else if (key == "Parents")
            ok = fieldsFromJson(value, key, parentFields(), record, error);
        else if (key == "Additional")
            ok = fieldsFromJson(value, key, additionalFields(), record, error);
        else if (key == "Breeding")
            ok = rowsFromJson(value, key, kBreedingFields, record.Breeding, error);
        else if (key == "Medical")
            ok = rowsFromJson(value, key, kMedicalFields, record.Medical, error);
        else if (key == "Notes") {
            ok = value.is_string();
            if (ok)
                record.Notes = value.get<std::string>();
            else
                error = "Notes must be a string";
        } else if (key == "NotesStyle")
            ok = styleFromJson(value, record.Style, error);
        else {
            error = "unknown key " + key;
            ok = false;
        }
        if (!ok)
            return false;
    }
    return checkRecord(record, error);
}

const char *outcomeName(LoadOutcome outcome)
{
    return loadOutcomeName(outcome);
}

} // namespace velmaro::cli
