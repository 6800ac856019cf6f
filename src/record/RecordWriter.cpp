// Building and saving the ".dg4" file.
#include "record/RecordFile.h"

#include "platform/XmlFile.h"

#include <tinyxml.h>

namespace velmaro {

namespace {
constexpr const char *kRecordComment = " This file is a dog record file of Velmaro ";
}

std::string recordToXml(const DogRecord &r)
{
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(new TiXmlComment(kRecordComment));
    auto *root = new TiXmlElement("VelmaroFile");
    document.LinkEndChild(root);
    addTextElement(*root, "FileFormatVersion", "1");

    auto *general = new TiXmlElement("General");
    root->LinkEndChild(general);
    addTextElement(*general, "Name", r.Name);
    addTextElement(*general, "Breed", r.Breed);
    addTextElement(*general, "Color", r.Color);
    addTextElement(*general, "Gender", r.Gender);
    addTextElement(*general, "DateBorn", r.DateBorn);
    addTextElement(*general, "Registration", r.Registration);
    addTextElement(*general, "DateOfNorS", r.DateOfNorS);

    auto *parents = new TiXmlElement("Parents");
    root->LinkEndChild(parents);
    addTextElement(*parents, "DamName", r.DamName);
    addTextElement(*parents, "SireName", r.SireName);
    addTextElement(*parents, "DamRegistration", r.DamRegistration);
    addTextElement(*parents, "SireRegistration", r.SireRegistration);

    auto *additional = new TiXmlElement("Additional");
    root->LinkEndChild(additional);
    addTextElement(*additional, "ObtainedFrom", r.ObtainedFrom);
    addTextElement(*additional, "FinalDisposition", r.FinalDisposition);
    addTextElement(*additional, "Date", r.Date);
    addTextElement(*additional, "ToWhom", r.ToWhom);

    if (!r.Breeding.empty()) {
        auto *breeding = new TiXmlElement("Breeding");
        root->LinkEndChild(breeding);
        for (const BreedingRow &row : r.Breeding) {
            auto *rowData = new TiXmlElement("RowData");
            breeding->LinkEndChild(rowData);
            addTextElement(*rowData, "BredDate", row.BredDate);
            addTextElement(*rowData, "WithWhom", row.WithWhom);
            addTextElement(*rowData, "BornDate", row.BornDate);
            addTextElement(*rowData, "OwnedByOrLitterNumber", row.OwnedByOrLitterNumber);
            addTextElement(*rowData, "Puppies", row.Puppies);
        }
    }
    if (!r.Medical.empty()) {
        auto *medical = new TiXmlElement("Medical");
        root->LinkEndChild(medical);
        for (const MedicalRow &row : r.Medical) {
            auto *rowData = new TiXmlElement("RowData");
            medical->LinkEndChild(rowData);
            addTextElement(*rowData, "DA2PLPLUSP", row.DA2PLPLUSP);
            addTextElement(*rowData, "Rabies", row.Rabies);
            addTextElement(*rowData, "Deworming", row.Deworming);
            addTextElement(*rowData, "GeneticScreening", row.GeneticScreening);
            addTextElement(*rowData, "Other", row.Other);
        }
    }

    addTextElement(*root, "Notes", r.Notes);
    auto *style = new TiXmlElement("NotesStyle");
    root->LinkEndChild(style);
    addTextElement(*style, "FontName", r.Style.FontName);
    addTextElement(*style, "FontColor", std::to_string(r.Style.FontColor));
    addTextElement(*style, "FontSize", std::to_string(r.Style.FontSize));
    addTextElement(*style, "FontStyle", std::to_string(r.Style.FontStyle));
    addTextElement(*style, "BackColor", std::to_string(r.Style.BackColor));

    return printXml(document);
}

SaveResult saveRecordFile(const std::string &path, const DogRecord &record)
{
    AtomicWriteOptions options;
    options.keepBackup = true;
    return replaceFileAtomically(path, recordToXml(record), options);
}

} // namespace velmaro
