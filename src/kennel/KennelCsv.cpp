// Writing the kennel's list as CSV.
#include "kennel/KennelCsv.h"

#include "kennel/KennelFilter.h"
#include "kennel/Pedigree.h"
#include "kennel/PedigreeHtml.h"
#include "platform/TextEncoding.h"
#include "record/RecordFields.h"

#include <string_view>

namespace velmaro {

std::string csvField(const std::string &text)
{
    // Valid UTF-8 always, as the file says it is; and a cell a spreadsheet would take for a formula
    // (records often come from other breeders) is kept as text by a leading apostrophe.
    std::string value = withValidUtf8(text);
    if (!value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos)
        value.insert(0, 1, '\'');
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string out = "\"";
    for (char c : value)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string kennelCsv(const std::vector<KennelDog> &dogs, const std::string &folder, const std::vector<DogCoi> *figures)
{
    const auto &groups = recordTextGroups();
    std::string out = "file,outcome";
    for (const RecordTextGroup &group : groups)
        for (const auto &field : group.fields)
            out += std::string(",") + field.first;
    out += ",breedingRows,medicalRows";
    out += figures ? ",COI,Pedigree complete\r\n" : "\r\n";
    for (std::size_t i = 0; i < dogs.size(); ++i) {
        const KennelDog &dog = dogs[i];
        out += csvField(kennelCell(dog, KennelColumn::File, folder)) + "," + loadOutcomeName(dog.outcome);
        for (const RecordTextGroup &group : groups)
            for (const auto &field : group.fields)
                out += "," + csvField(dog.record.*field.second);
        out += "," + std::to_string(dog.breedingRows) + "," + std::to_string(dog.medicalRows);
        if (figures && dog.readable())
            out += "," + coiPercent((*figures)[i].coi) + "," + coiPercent((*figures)[i].completeness5);
        else if (figures)
            out += ",,";
        out += "\r\n";
    }
    return out;
}

} // namespace velmaro
