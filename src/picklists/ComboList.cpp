// Reading and writing the pick-list files.
#include "picklists/ComboList.h"

#include "platform/FileSystem.h"
#include "platform/XmlFile.h"
#include "record/DogRecord.h"

#include <tinyxml.h>

namespace velmaro {

// The lists that follow the dog's sex are named by id in the record's sex rules too.
static_assert(kMaleNames == kMaleNamesList && kFemaleNames == kFemaleNamesList);
static_assert(kWithWhomFemales == kWithWhomFemalesList && kWithWhomMales == kWithWhomMalesList);

namespace {

constexpr ComboListInfo kLists[kComboListCount] = {
    {kBreeds, "Breeds", "breeds.xml", "VLMR_BreedsComboDataFile", "Breed", false,
     " This file is the breeds combo data file of Velmaro ", "Breeds", 2},
    {kColors, "Colors", "colors.xml", "VLMR_ColorsComboDataFile", "Color", false,
     " This file is the colors combo data file of Velmaro ", "Colors", 3},
    {kDams, "Dams", "dams.xml", "VLMR_DamsComboDataFile", "Dam", true,
     " This file is the dams combo data file of Velmaro ", "Dams", 4},
    {kFemaleNames, "FemaleNames", "femalenames.xml", "VLMR_FemaleNamesComboDataFile", "Female", false,
     " This file is the female names combo data file of Velmaro ", "Female Names", 5},
    {kMaleNames, "MaleNames", "malenames.xml", "VLMR_MaleNamesComboDataFile", "Male", false,
     " This file is the male names combo data file of Velmaro ", "Male Names", 6},
    {kSires, "Sires", "sires.xml", "VLMR_SiresComboDataFile", "Sire", true,
     " This file is the sires combo data file of Velmaro ", "Sires", 7},
    {kWithWhomFemales, "WithWhomFemales", "withwhomf.xml", "VLMR_WithWhomFComboDataFile", "WithWhomFemale", false,
     " This file is the with whom female names combo data file of Velmaro ", "With Whom - Females", 8},
    {kWithWhomMales, "WithWhomMales", "withwhomm.xml", "VLMR_WithWhomMComboDataFile", "WithWhomMale", false,
     " This file is the with whom male names combo data file of Velmaro ", "With Whom - Males", 9},
};

constexpr ComboListInfo kNoList = {-1, "", "", "", "", false, "", "", 0};

constexpr const char *kNameElement = "Name";
constexpr const char *kRegistrationElement = "Registration";

} // namespace

bool ComboEntry::operator==(const ComboEntry &other) const
{
    return name == other.name && registration == other.registration;
}

bool isComboListId(int id)
{
    return id >= 0 && id < kComboListCount;
}

const ComboListInfo &comboListInfo(int id)
{
    return isComboListId(id) ? kLists[id] : kNoList;
}

std::vector<ComboEntry> loadComboList(const std::string &dataPath, int id)
{
    std::vector<ComboEntry> entries;
    if (!isComboListId(id))
        return entries;
    const ComboListInfo &list = kLists[id];
    TiXmlDocument document;
    if (loadXmlFile(dataPath + list.fileName, document) != XmlLoad::Loaded)
        return entries;

    // The root's name is not checked, and once the first row element is found every following
    // element is a row whatever its name, so lists edited by hand still load.
    for (const TiXmlElement *row = childElement(document.RootElement(), list.rowElement); row;
         row = row->NextSiblingElement()) {
        const TiXmlElement *name = row->FirstChildElement(kNameElement);
        const TiXmlElement *registration = list.hasRegistration ? row->FirstChildElement(kRegistrationElement) : nullptr;
        // A row missing a value is left out on its own; the rows after it are still offered.
        if (!name || (list.hasRegistration && !registration))
            continue;
        entries.push_back(ComboEntry{elementText(name), elementText(registration)});
    }
    return entries;
}

std::string comboListToXml(int id, const std::vector<ComboEntry> &rows)
{
    if (!isComboListId(id))
        return {};
    const ComboListInfo &list = kLists[id];
    TiXmlDocument document;
    document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
    document.LinkEndChild(new TiXmlComment(list.comment));
    auto *root = new TiXmlElement(list.rootElement);
    document.LinkEndChild(root);
    for (const ComboEntry &entry : rows) {
        auto *row = new TiXmlElement(list.rowElement);
        root->LinkEndChild(row);
        addTextElement(*row, kNameElement, entry.name);
        if (list.hasRegistration)
            addTextElement(*row, kRegistrationElement, entry.registration);
    }
    return printXml(document);
}

SaveResult saveComboList(const std::string &dataPath, int id, const std::vector<ComboEntry> &rows)
{
    if (!isComboListId(id))
        return SaveResult{SaveOutcome::TempNotCreated, "there is no pick-list with id " + std::to_string(id)};
    ensureFolder(dataPath);
    // The program alone names its pick-list files: a link at one is replaced, never written through.
    AtomicWriteOptions options;
    options.replaceLinks = true;
    return replaceFileAtomically(dataPath + kLists[id].fileName, comboListToXml(id, rows), options);
}

} // namespace velmaro
