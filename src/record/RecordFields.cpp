// The table of the record's text values.
#include "record/RecordFields.h"

#include <string_view>

namespace velmaro {

namespace {
std::vector<RecordTextGroup> groupsOfTextFields()
{
    std::vector<RecordTextGroup> groups;
    for (const RecordTextField &field : kRecordTextFields) {
        if (groups.empty() || std::string_view(groups.back().name) != field.group)
            groups.push_back({field.group, {}});
        groups.back().fields.emplace_back(field.element, field.member);
    }
    return groups;
}
} // namespace

const std::vector<RecordTextGroup> &recordTextGroups()
{
    static const std::vector<RecordTextGroup> groups = groupsOfTextFields();
    return groups;
}

const char *loadOutcomeName(LoadOutcome outcome)
{
    switch (outcome) {
    case LoadOutcome::Loaded: return "loaded";
    case LoadOutcome::NoFile: return "no-file";
    case LoadOutcome::Unreadable: return "unreadable";
    case LoadOutcome::NoElement: return "no-element";
    case LoadOutcome::IncompatibleVersion: return "incompatible-version";
    }
    return "unreadable";
}

} // namespace velmaro
