// The converter writes the new record as text, one block per line of the old record and in the
// order of the lines, so the old record's order is checked as it goes: a record out of order
// would give a document that does not load.
#include "convert/ConvertV3Record.h"

#include "convert/V3RecordReader.h"
#include "platform/AtomicFile.h"
#include "platform/XmlFile.h"
#include "record/DogRecord.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace velmaro {

namespace {

void appendGeneralBlock(XmlWriter &out, const V3Line &line)
{
    const auto &f = line.fields;
    out.declaration();
    out.comment(" This file is a dog record file of Velmaro ");
    out.open("VelmaroFile");
    out.value("FileFormatVersion", "1");
    out.open("General");
    out.value("Name", f[0]);
    out.value("Breed", f[1]);
    out.value("Color", f[2]);
    out.value("Gender", f[3]);
    out.value("DateBorn", f[4]);
    out.value("Registration", f[6]);
    out.value("DateOfNorS", f[7]);
    out.close("General");
    out.open("Parents");
    out.value("DamName", f[9]);
    out.value("SireName", f[11]);
    out.value("DamRegistration", f[10]);
    out.value("SireRegistration", f[12]);
    out.close("Parents");
    out.open("Additional");
    out.value("ObtainedFrom", f[13]);
    out.value("FinalDisposition", f[14]);
    out.value("Date", f[15]);
    out.value("ToWhom", f[16]);
    out.close("Additional");
}

void appendRowBlock(XmlWriter &out, const V3Line &line, const char *const (&names)[5])
{
    out.open("RowData");
    for (std::size_t i = 0; i < 5; ++i)
        out.value(names[i], line.fields[i]);
    out.close("RowData");
}

// Old records carry no notes style: every converted record gets the program's default look on a
// white background.
void appendNotesBlock(XmlWriter &out, const V3Line &line)
{
    out.value("Notes", line.fields[0]);
    out.open("NotesStyle");
    out.value("FontName", "Tahoma");
    out.value("FontColor", std::to_string(kClWindowText));
    out.value("FontSize", "8");
    out.value("FontStyle", "0");
    out.value("BackColor", std::to_string(kClWhite));
    out.close("NotesStyle");
    out.close("VelmaroFile");
}

constexpr const char *const kBreedingNames[5] = {"BredDate", "WithWhom", "BornDate", "OwnedByOrLitterNumber", "Puppies"};
constexpr const char *const kMedicalNames[5] = {"DA2PLPLUSP", "Rabies", "Deworming", "GeneticScreening", "Other"};

// Where the old record is: each line type may only follow the ones before it in the record.
enum class Stage { Start, General, Breeding, Medical, Done };

ConvertResult badOrder(const V3RecordReader &reader, const char *what)
{
    return {ConvertOutcome::BadOrder, "line " + std::to_string(reader.lineNumber()) + ": " + what};
}

ConvertResult composeRecordText(V3RecordReader &reader, XmlWriter &out)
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
                out.open("Breeding");
                BreedingPending = false;
            }
            appendRowBlock(out, line, kBreedingNames);
            stage = Stage::Breeding;
            break;
        case kV3MedicalLine:
            if (MedicalPending) {
                if (!BreedingPending)
                    out.close("Breeding");
                out.open("Medical");
                MedicalPending = false;
            }
            appendRowBlock(out, line, kMedicalNames);
            stage = Stage::Medical;
            break;
        case kV3NotesLine:
            if (!MedicalPending)
                out.close("Medical");
            else if (!BreedingPending)
                out.close("Breeding");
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
    XmlWriter text;
    ConvertResult result = composeRecordText(reader, text);
    reader.Close();
    if (!result.ok())
        return result;

    const SaveResult saved = replaceFileAtomically(destinationPath, text.text());
    if (!saved.ok())
        return {ConvertOutcome::DestinationFailed, "the destination cannot be written: " + saved.detail};
    return {};
}

} // namespace velmaro
