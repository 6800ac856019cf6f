// The converter writes the new record as text, one block per line of the old record and in the
// order of the lines, so the old record's order is checked as it goes: a record out of order
// would give a document that does not load.
#include "convert/ConvertV3Record.h"

#include "convert/V3RecordReader.h"
#include "platform/AtomicFile.h"
#include "platform/XmlFile.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace velmaro {

namespace {

// Old records carry no notes style: every converted record gets the program's default look on a
// white background.
constexpr const char *kNotesStyleBlock =
    "    <NotesStyle>\r\n"
    "        <FontName>Tahoma</FontName>\r\n"
    "        <FontColor>-16777208</FontColor>\r\n"
    "        <FontSize>8</FontSize>\r\n"
    "        <FontStyle>0</FontStyle>\r\n"
    "        <BackColor>16777215</BackColor>\r\n"
    "    </NotesStyle>\r\n"
    "</VelmaroFile>\r\n";

void appendElement(std::string &out, int blanks, const char *name, const std::string &value)
{
    out.append(static_cast<std::size_t>(blanks), ' ');
    out += '<';
    out += name;
    out += '>';
    appendEscapedXml(out, value);
    out += "</";
    out += name;
    out += ">\r\n";
}

void appendGeneralBlock(std::string &out, const V3Line &line)
{
    const auto &f = line.fields;
    out += "<?xml version=\"1.0\" ?>\r\n"
           "<!-- This file is a dog record file of Velmaro -->\r\n"
           "<VelmaroFile>\r\n"
           "    <FileFormatVersion>1</FileFormatVersion>\r\n"
           "    <General>\r\n";
    appendElement(out, 8, "Name", f[0]);
    appendElement(out, 8, "Breed", f[1]);
    appendElement(out, 8, "Color", f[2]);
    appendElement(out, 8, "Gender", f[3]);
    appendElement(out, 8, "DateBorn", f[4]);
    appendElement(out, 8, "Registration", f[6]);
    appendElement(out, 8, "DateOfNorS", f[7]);
    out += "    </General>\r\n"
           "    <Parents>\r\n";
    appendElement(out, 8, "DamName", f[9]);
    appendElement(out, 8, "SireName", f[11]);
    appendElement(out, 8, "DamRegistration", f[10]);
    appendElement(out, 8, "SireRegistration", f[12]);
    out += "    </Parents>\r\n"
           "    <Additional>\r\n";
    appendElement(out, 8, "ObtainedFrom", f[13]);
    appendElement(out, 8, "FinalDisposition", f[14]);
    appendElement(out, 8, "Date", f[15]);
    appendElement(out, 8, "ToWhom", f[16]);
    out += "    </Additional>\r\n";
}

void appendRowBlock(std::string &out, const V3Line &line, const char *const (&names)[5])
{
    out += "        <RowData>\r\n";
    for (std::size_t i = 0; i < 5; ++i)
        appendElement(out, 12, names[i], line.fields[i]);
    out += "        </RowData>\r\n";
}

void appendNotesBlock(std::string &out, const V3Line &line)
{
    appendElement(out, 4, "Notes", line.fields[0]);
    out += kNotesStyleBlock;
}

constexpr const char *const kBreedingNames[5] = {"BredDate", "WithWhom", "BornDate", "OwnedByOrLitterNumber", "Puppies"};
constexpr const char *const kMedicalNames[5] = {"DA2PLPLUSP", "Rabies", "Deworming", "GeneticScreening", "Other"};

// Where the old record is: each line type may only follow the ones before it in the record.
enum class Stage { Start, General, Breeding, Medical, Done };

ConvertResult badOrder(const V3RecordReader &reader, const char *what)
{
    return {ConvertOutcome::BadOrder, "line " + std::to_string(reader.lineNumber()) + ": " + what};
}

ConvertResult composeRecordText(V3RecordReader &reader, std::string &out)
{
    bool BreedingPending = true;
    bool MedicalPending = true;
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
            appendGeneralBlock(out, line);
            stage = Stage::General;
            break;
        case kV3BreedingLine:
            if (stage == Stage::Medical)
                return badOrder(reader, "a breeding line follows the medical lines");
            if (BreedingPending) {
                out += "    <Breeding>\r\n";
                BreedingPending = false;
            }
            appendRowBlock(out, line, kBreedingNames);
            stage = Stage::Breeding;
            break;
        case kV3MedicalLine:
            if (MedicalPending) {
                if (!BreedingPending)
                    out += "    </Breeding>\r\n";
                out += "    <Medical>\r\n";
                MedicalPending = false;
            }
            appendRowBlock(out, line, kMedicalNames);
            stage = Stage::Medical;
            break;
        case kV3NotesLine:
            if (!MedicalPending)
                out += "    </Medical>\r\n";
            else if (!BreedingPending)
                out += "    </Breeding>\r\n";
            appendNotesBlock(out, line);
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

} // namespace

ConvertResult ConvertV3Record(const std::string &sourcePath, const std::string &destinationPath)
{
    // The destination is replaced through its temporary file, so neither may be the source.
    if (samePath(sourcePath, destinationPath) || samePath(sourcePath, tempPathFor(destinationPath)))
        return {ConvertOutcome::SameFile, "the destination is the source file itself"};

    V3RecordReader reader;
    if (!reader.Open(sourcePath))
        return {ConvertOutcome::SourceUnreadable, "the source file cannot be opened or read"};
    std::string text;
    ConvertResult result = composeRecordText(reader, text);
    reader.Close();
    if (!result.ok())
        return result;

    const SaveResult saved = replaceFileAtomically(destinationPath, text);
    if (!saved.ok())
        return {ConvertOutcome::DestinationFailed, "the destination cannot be written: " + saved.detail};
    return {};
}

} // namespace velmaro
