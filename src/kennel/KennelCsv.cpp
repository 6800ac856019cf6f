// Writing the kennel's list as CSV.
#include "kennel/KennelCsv.h"

#include "kennel/KennelFilter.h"
#include "record/RecordFields.h"

namespace velmaro {

std::string csvField(const std::string &value)
{
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string out = "\"";
    for (char c : value)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string kennelCsv(const std::vector<KennelDog> &dogs, const std::string &folder)
{
    const auto &groups = recordTextGroups();
    std::string out = "file,outcome";
    for (const RecordTextGroup &group : groups)
        for (const auto &field : group.fields)
            out += std::string(",") + field.first;
    out += ",breedingRows,medicalRows\r\n";
    for (const KennelDog &dog : dogs) {
        out += csvField(kennelCell(dog, KennelColumn::File, folder)) + "," + loadOutcomeName(dog.outcome);
        for (const RecordTextGroup &group : groups)
            for (const auto &field : group.fields)
                out += "," + csvField(dog.record.*field.second);
        out += "," + std::to_string(dog.breedingRows) + "," + std::to_string(dog.medicalRows) + "\r\n";
    }
    return out;
}

} // namespace velmaro
