// Writing and saving the ".dg4" file.
#include "record/RecordFile.h"

#include "platform/XmlFile.h"
#include "record/RecordFields.h"

#include <cstring>


namespace velmaro {

namespace {
constexpr const char *kRecordComment = " This file is a dog record file of Velmaro ";
}

std::string recordToXml(const DogRecord &r)
{
    XmlWriter out;
    // Only a capacity hint of 1024 bytes plus 256 per row; for example, 3 breeding rows and 2
    // medical rows reserve 1024 + 5 * 256 = 2304 bytes, and longer text still grows the buffer.
    out.reserve(1024 + (r.Breeding.size() + r.Medical.size()) * 256);
    out.declaration();
    out.comment(kRecordComment);
    out.open("VelmaroFile");
    out.value("FileFormatVersion", "1");

    const char *group = nullptr;
    for (const RecordTextField &field : kRecordTextFields) {
        // A new group element opens only when the group name changes from the previous field's, so
        // fields of one group must be adjacent in the table; a group that reappears later gets a
        // second element.
        if (!group || std::strcmp(group, field.group) != 0) {
            if (group)
                out.close(group);
            group = field.group;
            out.open(group);
        }
        out.value(field.element, r.*field.member);
    }
    // Closes the group left open by the loop's last field.
    out.close(group);

    // An empty list writes no element at all rather than an empty "Breeding" element; the same
    // holds for "Medical".
    if (!r.Breeding.empty()) {
        out.open("Breeding");
        for (const BreedingRow &row : r.Breeding) {
            out.open("RowData");
            for (const RowCell<BreedingRow> &cell : kBreedingCells)
                out.value(cell.element, row.*cell.member);
            out.close("RowData");
        }
        out.close("Breeding");
    }
    if (!r.Medical.empty()) {
        out.open("Medical");
        for (const MedicalRow &row : r.Medical) {
            out.open("RowData");
            for (const RowCell<MedicalRow> &cell : kMedicalCells)
                out.value(cell.element, row.*cell.member);
            out.close("RowData");
        }
        out.close("Medical");
    }

    out.value("Notes", r.Notes);
    out.open("NotesStyle");
    out.value("FontName", r.Style.FontName);
    // The style numbers are written as decimal text.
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

// Unlike the overload above, this one also passes a lock wait of -1 and the caller's cancel check
// to the atomic replace.
SaveResult saveRecordFile(const std::string &path, const DogRecord &record, const std::function<bool()> &cancelled)
{
    AtomicWriteOptions options;
    options.keepBackup = true;
    options.lockWaitMilliseconds = -1;
    options.cancelled = cancelled;
    return replaceFileAtomically(path, recordToXml(record), options);
}

} // namespace velmaro
