// The converter reads the old record into a record, checking the order of its lines, and writes it
// with the record writer, as the program's Save does.
#include "convert/ConvertV3Record.h"

#include "convert/V3RecordReader.h"
#include "platform/AtomicFile.h"
#include "platform/XmlFile.h"
#include "record/DogRecord.h"
#include "record/RecordFields.h"
#include "record/RecordFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace velmaro {

namespace {

// The column of the old general line that holds each value; a value added since that format has
// none and stays empty.
constexpr std::pair<std::string DogRecord::*, std::size_t> kV3Columns[] = {
    {&DogRecord::Name, 0},          {&DogRecord::Breed, 1},           {&DogRecord::Color, 2},
    {&DogRecord::Gender, 3},        {&DogRecord::DateBorn, 4},        {&DogRecord::Registration, 6},
    {&DogRecord::DateOfNorS, 7},    {&DogRecord::DamName, 9},         {&DogRecord::DamRegistration, 10},
    {&DogRecord::SireName, 11},     {&DogRecord::SireRegistration, 12}, {&DogRecord::ObtainedFrom, 13},
    {&DogRecord::FinalDisposition, 14}, {&DogRecord::Date, 15},      {&DogRecord::ToWhom, 16},
};

void takeGeneralLine(DogRecord &record, const V3Line &line)
{
    for (const RecordTextField &field : kRecordTextFields) {
        record.*field.member = std::string();
        for (const auto &[member, column] : kV3Columns)
            if (member == field.member && column < line.fields.size())
                record.*field.member = line.fields[column];
    }
}

template <typename Row>
Row rowOfLine(const V3Line &line)
{
    Row row;
    std::size_t column = 0;
    for (std::string *cell : rowCells(row)) {
        if (column < line.fields.size())
            *cell = line.fields[column];
        ++column;
    }
    return row;
}

// Where the old record is: each line type may only follow the ones before it in the record.
enum class Stage { Start, General, Breeding, Medical, Done };

ConvertResult badOrder(const V3RecordReader &reader, const char *what)
{
    return {ConvertOutcome::BadOrder, "line " + std::to_string(reader.lineNumber()) + ": " + what};
}

// Reads the old record into a record, checking the order of its lines as it goes: a record out of
// order is refused rather than converted into something else.
ConvertResult readOldRecord(V3RecordReader &reader, DogRecord &record)
{
    Stage stage = Stage::Start;
    V3Line line;
    while (reader.Next(line)) {
        if (stage == Stage::Done)
            return badOrder(reader, "a line follows the notes line");
        if (stage == Stage::Start && line.type != kV3GeneralLine)
            return badOrder(reader, "the record does not begin with its general line");
        switch (line.type) {
        case kV3GeneralLine:
            if (stage != Stage::Start)
                return badOrder(reader, "a second general line");
            takeGeneralLine(record, line);
            stage = Stage::General;
            break;
        case kV3BreedingLine:
            if (stage == Stage::Medical)
                return badOrder(reader, "a breeding line follows the medical lines");
            record.Breeding.push_back(rowOfLine<BreedingRow>(line));
            stage = Stage::Breeding;
            break;
        case kV3MedicalLine:
            record.Medical.push_back(rowOfLine<MedicalRow>(line));
            stage = Stage::Medical;
            break;
        case kV3NotesLine:
            record.Notes = line.fields.empty() ? std::string() : line.fields[0];
            stage = Stage::Done;
            break;
        }
    }
    if (stage == Stage::Start)
        return {ConvertOutcome::BadOrder, "the file holds no general line"};
    if (stage != Stage::Done)
        return {ConvertOutcome::BadOrder, "the record does not end with its notes line"};
    return {};
}

bool samePath(const std::string &a, const std::string &b)
{
    std::error_code ec;
    const fs::path pa = fs::u8path(a);
    const fs::path pb = fs::u8path(b);
    if (fs::equivalent(pa, pb, ec) && !ec)
        return true;
    std::error_code ecA;
    std::error_code ecB;
    const fs::path ca = fs::weakly_canonical(pa, ecA);
    const fs::path cb = fs::weakly_canonical(pb, ecB);
    return !ecA && !ecB && ca == cb;
}

bool isTemporaryOf(const std::string &source, const std::string &destination)
{
    std::error_code ecSource;
    std::error_code ecDestination;
    const fs::path s = fs::weakly_canonical(fs::u8path(source), ecSource);
    const fs::path d = fs::weakly_canonical(fs::u8path(destination), ecDestination);
    return !ecSource && !ecDestination && s.parent_path() == d.parent_path() &&
           isTemporaryNameOf(s.filename().string(), d.filename().string());
}

} // namespace

ConvertResult ConvertV3Record(const std::string &sourcePath, const std::string &destinationPath)
{
    // The destination is replaced through a temporary file beside it, and a save removes such files
    // left from a killed save, so the source may be neither the destination nor one of those.
    if (samePath(sourcePath, destinationPath) || isTemporaryOf(sourcePath, destinationPath))
        return {ConvertOutcome::SameFile, "the destination is the source file itself"};

    V3RecordReader reader;
    if (!reader.Open(sourcePath))
        return {ConvertOutcome::SourceUnreadable, "the source file cannot be opened or read"};
    DogRecord record;
    // Old records carry no notes style: every converted record gets the program's default look on
    // a white background.
    record.Style = NotesStyle{"Tahoma", kClWindowText, 8, 0, kClWhite};
    ConvertResult result = readOldRecord(reader, record);
    reader.Close();
    if (!result.ok())
        return result;

    const SaveResult saved = replaceFileAtomically(destinationPath, recordToXml(record));
    if (!saved.ok())
        return {ConvertOutcome::DestinationFailed, "the destination cannot be written: " + saved.detail};
    return {};
}

} // namespace velmaro
