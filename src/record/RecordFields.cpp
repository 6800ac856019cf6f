// The table of the record's text values.
#include "record/RecordFields.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace velmaro {

namespace {
// A new group starts whenever the name differs from the previous row's, so rows of one group must
// stay together in kRecordTextFields.
std::vector<RecordTextGroup> groupsOfTextFields()
{
    std::vector<RecordTextGroup> groups;
    for (const RecordTextField &field : kRecordTextFields) {
        // The texts are compared rather than the pointers, since equal string literals need not
        // share one address.
        if (groups.empty() || std::string_view(groups.back().name) != field.group)
            groups.push_back({field.group, {}});
        groups.back().fields.emplace_back(field.element, field.member);
    }
    return groups;
}
} // namespace

const std::vector<const RecordTextField *> &recordFieldsInPageOrder()
{
    static const std::vector<const RecordTextField *> order = [] {
        std::vector<const RecordTextField *> fields;
        for (const RecordTextField &field : kRecordTextFields)
            fields.push_back(&field);
        // Sorting by top, then left, puts SireName (207, 0) after DamRegistration (161, 231),
        // unlike file order. The stable sort keeps file order for equal places.
        std::stable_sort(fields.begin(), fields.end(), [](const RecordTextField *a, const RecordTextField *b) {
            return std::tie(a->place.top, a->place.left) < std::tie(b->place.top, b->place.left);
        });
        return fields;
    }();
    return order;
}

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
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "unreadable";
}

} // namespace velmaro
