// Writing and saving the ".dg4" file.
#include "record/RecordFile.h"

#include "platform/XmlFile.h"


namespace velmaro {

namespace {
constexpr const char *kRecordComment = " This file is a dog record file of Velmaro ";
}

std::string recordToXml(const DogRecord &r)
{
    XmlWriter out;
    out.reserve(1024 + (r.Breeding.size() + r.Medical.size()) * 256);
    out.declaration();
    out.comment(kRecordComment);
    out.open("VelmaroFile");
    out.value("FileFormatVersion", "1");

    out.open("General");
    out.value("Name", r.Name);
    out.value("Breed", r.Breed);
    out.value("Color", r.Color);
    out.value("Gender", r.Gender);
    out.value("DateBorn", r.DateBorn);
    out.value("Registration", r.Registration);
    out.value("DateOfNorS", r.DateOfNorS);
    out.close("General");

    out.open("Parents");
    out.value("DamName", r.DamName);
    out.value("SireName", r.SireName);
    out.value("DamRegistration", r.DamRegistration);
    out.value("SireRegistration", r.SireRegistration);
    out.close("Parents");

    out.open("Additional");
    out.value("ObtainedFrom", r.ObtainedFrom);
    out.value("FinalDisposition", r.FinalDisposition);
    out.value("Date", r.Date);
    out.value("ToWhom", r.ToWhom);
    out.close("Additional");

    if (!r.Breeding.empty()) {
        out.open("Breeding");
        for (const BreedingRow &row : r.Breeding) {
            out.open("RowData");
            out.value("BredDate", row.BredDate);
            out.value("WithWhom", row.WithWhom);
            out.value("BornDate", row.BornDate);
            out.value("OwnedByOrLitterNumber", row.OwnedByOrLitterNumber);
            out.value("Puppies", row.Puppies);
            out.close("RowData");
        }
        out.close("Breeding");
    }
    if (!r.Medical.empty()) {
        out.open("Medical");
        for (const MedicalRow &row : r.Medical) {
            out.open("RowData");
            out.value("DA2PLPLUSP", row.DA2PLPLUSP);
            out.value("Rabies", row.Rabies);
            out.value("Deworming", row.Deworming);
            out.value("GeneticScreening", row.GeneticScreening);
            out.value("Other", row.Other);
            out.close("RowData");
        }
        out.close("Medical");
    }

    out.value("Notes", r.Notes);
    out.open("NotesStyle");
    out.value("FontName", r.Style.FontName);
    out.value("FontColor", std::to_string(r.Style.FontColor));
    out.value("FontSize", std::to_string(r.Style.FontSize));
    out.value("FontStyle", std::to_string(r.Style.FontStyle));
    out.value("BackColor", std::to_string(r.Style.BackColor));
    out.close("NotesStyle");
    out.close("VelmaroFile");
    return std::move(out.text());
}

SaveResult saveRecordFile(const std::string &path, const DogRecord &record)
{
    AtomicWriteOptions options;
    options.keepBackup = true;
    return replaceFileAtomically(path, recordToXml(record), options);
}

} // namespace velmaro
