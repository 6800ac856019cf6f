// Building the exported page line by line and writing it in one piece.
#include "export/HtmlExport.h"

#include "record/RecordFields.h"
#include "export/ExportStyle.h"
#include "platform/AtomicFile.h"
#include "platform/BuildInfo.h"

#include <exception>
#include <string_view>
#include <vector>

namespace velmaro {

const std::array<std::string, 12> kEnglishMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

namespace {

void appendTwoDigits(std::string &out, int value)
{
    out += static_cast<char>('0' + value / 10 % 10);
    out += static_cast<char>('0' + value % 10);
}

// Values come from a record that may have been written by someone else: markup in a name must
// show as text and never become part of the page.
void appendEscapedHtml(std::string &out, const std::string &value)
{
    for (const char c : value) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

class PageWriter {
public:
    explicit PageWriter(std::string &page) : m_page(page) {}

    void line(int blanks, const char *text)
    {
        indent(blanks);
        m_page += text;
        end();
    }
    void indent(int blanks) { m_page.append(static_cast<std::size_t>(blanks), ' '); }
    void text(const char *text) { m_page += text; }
    void text(const std::string &text) { m_page += text; }
    void value(const std::string &value) { appendEscapedHtml(m_page, value); }
    void end() { m_page += "\r\n"; }

private:
    std::string &m_page;
};

struct FieldBox {
    std::string heading;
    const char *colspan;
    const char *width;
    const char *valign;
    const std::string &value;
};

void writeFieldBox(PageWriter &w, const FieldBox &box)
{
    w.indent(12);
    w.text("<TD ALIGN=\"CENTER\" VALIGN=\"TOP\" COLSPAN=\"");
    w.text(box.colspan);
    w.text("\" WIDTH=\"");
    w.text(box.width);
    w.text("\">");
    w.end();
    w.indent(16);
    w.text("<DIV CLASS=\"SUB_SECTION\">");
    w.text(box.heading);
    w.text("</DIV>");
    w.end();
    w.line(16, "<TABLE ALIGN=\"CENTER\" BORDER=\"0\" CELLPADDING=\"2\" CELLSPACING=\"1\" WIDTH=\"100%\">");
    w.line(20, "<TBODY>");
    w.line(24, "<TR>");
    w.indent(28);
    w.text("<TD ALIGN=\"CENTER\" VALIGN=\"");
    w.text(box.valign);
    w.text("\" COLSPAN=\"1\" WIDTH=\"100%\">");
    w.end();
    w.indent(32);
    w.value(box.value);
    w.end();
    w.line(28, "</TD>");
    w.line(24, "</TR>");
    w.line(20, "</TBODY>");
    w.line(16, "</TABLE>");
    w.line(12, "</TD>");
}

void writeBoxRow(PageWriter &w, const std::vector<FieldBox> &boxes)
{
    w.line(8, "<TR>");
    for (const FieldBox &box : boxes)
        writeFieldBox(w, box);
    w.line(8, "</TR>");
}

void writeSpacerRow(PageWriter &w, const char *span)
{
    w.line(8, "<TR>");
    w.indent(12);
    w.text("<TD ALIGN=\"CENTER\" VALIGN=\"MIDDLE\" COLSPAN=\"");
    w.text(span);
    w.text("\" WIDTH=\"100%\"><BR></TD>");
    w.end();
    w.line(8, "</TR>");
}

void writeTableStart(PageWriter &w, const char *cssClass, const char *span, const char *title)
{
    w.text("<TABLE ALIGN=\"CENTER\" BORDER=\"0\" CELLPADDING=\"2\" CELLSPACING=\"1\" WIDTH=\"100%\" CLASS=\"");
    w.text(cssClass);
    w.text("\">");
    w.end();
    w.line(4, "<TBODY>");
    w.line(8, "<TR>");
    w.indent(12);
    w.text("<TD ALIGN=\"CENTER\" VALIGN=\"MIDDLE\" COLSPAN=\"");
    w.text(span);
    w.text("\" WIDTH=\"100%\">");
    w.end();
    w.indent(16);
    w.text("<DIV CLASS=\"SECTION\">");
    w.text(title);
    w.text("</DIV>");
    w.end();
    w.line(12, "</TD>");
    w.line(8, "</TR>");
}

void writeTableEnd(PageWriter &w, bool last)
{
    w.line(4, "</TBODY>");
    w.line(0, last ? "</TABLE>" : "</TABLE><BR>");
}

struct ListColumn {
    const char *width;
    std::string heading; // escaped already
};

void writeListCell(PageWriter &w, const char *width, const std::string &value)
{
    w.indent(28);
    w.text("<TD WIDTH=\"");
    w.text(width);
    w.text("\">");
    if (value.empty())
        w.text("&nbsp;");
    else
        w.value(value);
    w.text("</TD>");
    w.end();
}

template <typename Row, typename Cells>
void writeListRow(PageWriter &w, const char *subClass, const std::array<ListColumn, 5> &columns,
                  const std::vector<Row> &rows, Cells cellsOf)
{
    w.line(8, "<TR>");
    w.line(12, "<TD ALIGN=\"CENTER\" VALIGN=\"TOP\" COLSPAN=\"1\" WIDTH=\"100%\">");
    w.indent(16);
    w.text("<TABLE ALIGN=\"CENTER\" BORDER=\"0\" CELLPADDING=\"2\" CELLSPACING=\"1\" WIDTH=\"100%\" CLASS=\"");
    w.text(subClass);
    w.text("\">");
    w.end();
    w.line(20, "<TBODY>");
    w.line(24, "<TR>");
    for (const ListColumn &column : columns) {
        w.indent(28);
        w.text("<TH WIDTH=\"");
        w.text(column.width);
        w.text("\"><DIV CLASS=\"SUB_SECTION\">");
        w.text(column.heading);
        w.text("</DIV></TH>");
        w.end();
    }
    w.line(24, "</TR>");
    for (const Row &row : rows) {
        const std::array<const std::string *, 5> cells = cellsOf(row);
        w.line(24, "<TR>");
        for (std::size_t i = 0; i < cells.size(); ++i)
            writeListCell(w, columns[i].width, *cells[i]);
        w.line(24, "</TR>");
    }
    w.line(20, "</TBODY>");
    w.line(16, "</TABLE>");
    w.line(12, "</TD>");
    w.line(8, "</TR>");
}

// Where the page shows a text value of the record: the heading over its box (none: the heading
// the dog's sex gives the date of neutering or spaying), the columns the box spans, its width and
// how the value lies in it.
struct PageBox {
    std::string DogRecord::*member;
    const char *heading;
    const char *colspan;
    const char *width;
    const char *valign;
};

// A row of boxes, with an empty row above it or not.
struct PageRow {
    bool spacerAbove;
    std::vector<PageBox> boxes;
};

// The page's section for each group of the field table, with the rows its values stand in.
struct PageSection {
    const char *group;
    const char *cssClass;
    const char *span;
    const char *title;
    std::vector<PageRow> rows;
};

const std::vector<PageSection> &pageSections()
{
    static const std::vector<PageSection> sections{
        {"General", "BASIC", "3", "BASIC DOG INFORMATION",
         {{false, {{&DogRecord::Name, "NAME", "3", "100%", "MIDDLE"}}},
          {false,
           {{&DogRecord::Breed, "BREED", "1", "33.3%", "TOP"},
            {&DogRecord::Color, "COLOR", "1", "33.3%", "MIDDLE"},
            {&DogRecord::Gender, "SEX", "1", "33.4%", "MIDDLE"}}},
          {true,
           {{&DogRecord::DateBorn, "BORN", "1", "33.3%", "TOP"},
            {&DogRecord::Registration, "REGISTRATION NUMBER", "1", "33.3%", "MIDDLE"},
            {&DogRecord::DateOfNorS, nullptr, "1", "33.4%", "MIDDLE"}}}}},
        {"Parents", "PARENTS", "2", "PARENTS INFORMATION",
         {{false,
           {{&DogRecord::DamName, "DAM NAME", "1", "50%", "TOP"},
            {&DogRecord::DamRegistration, "DAM REGISTRATION NUMBER", "1", "50%", "MIDDLE"}}},
          {true,
           {{&DogRecord::SireName, "SIRE NAME", "1", "50%", "MIDDLE"},
            {&DogRecord::SireRegistration, "SIRE REGISTRATION NUMBER", "1", "50%", "TOP"}}}}},
        {"Additional", "ADDITIONAL", "2", "ADDITIONAL INFORMATION",
         {{false,
           {{&DogRecord::ObtainedFrom, "OBTAINED FROM", "1", "50%", "TOP"},
            {&DogRecord::FinalDisposition, "FINAL DISPOSITION", "1", "50%", "MIDDLE"}}},
          {true,
           {{&DogRecord::Date, "FINAL DISPOSITION DATE", "1", "50%", "MIDDLE"},
            {&DogRecord::ToWhom, "TO WHOM", "1", "50%", "TOP"}}}}},
    };
    return sections;
}

bool placedInSection(const PageSection &section, std::string DogRecord::*member)
{
    for (const PageRow &row : section.rows)
        for (const PageBox &box : row.boxes)
            if (box.member == member)
                return true;
    return false;
}

// A value's label in capitals without its colon ("Obtained From:" gives "OBTAINED FROM").
std::string headingOfLabel(const char *label)
{
    std::string heading = label;
    if (!heading.empty() && heading.back() == ':')
        heading.pop_back();
    for (char &c : heading)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return heading;
}

// The record's text values, group by group as the field table lists them. A value the page does
// not place yet (one added to the table later) is not left out: it gets a row of its own below
// its group's rows, headed by its label, and a group the page has no section for gets one.
void writeTextValues(PageWriter &w, const DogRecord &r)
{
    for (const RecordTextGroup &group : recordTextGroups()) {
        const PageSection *placed = nullptr;
        for (const PageSection &section : pageSections())
            if (std::string_view(section.group) == group.name)
                placed = &section;
        const std::string title = headingOfLabel(group.name) + " INFORMATION";
        const PageSection added{group.name, group.name, "1", title.c_str(), {}};
        const PageSection &section = placed ? *placed : added;

        writeTableStart(w, section.cssClass, section.span, section.title);
        bool firstRow = true;
        for (const PageRow &row : section.rows) {
            if (row.spacerAbove)
                writeSpacerRow(w, section.span);
            std::vector<FieldBox> boxes;
            for (const PageBox &box : row.boxes) {
                const char *heading = box.heading ? box.heading : r.Gender == "M" ? "DATE NEUTERED" : "DATE SPAYED";
                boxes.push_back({heading, box.colspan, box.width, box.valign, r.*box.member});
            }
            writeBoxRow(w, boxes);
            firstRow = false;
        }
        for (const RecordTextField &field : kRecordTextFields) {
            if (std::string_view(field.group) != group.name || placedInSection(section, field.member))
                continue;
            if (!firstRow)
                writeSpacerRow(w, section.span);
            writeBoxRow(w, {{headingOfLabel(field.label), section.span, "100%", "MIDDLE", r.*field.member}});
            firstRow = false;
        }
        writeTableEnd(w, false);
    }
}

// Roughly what a record's page takes, so the text grows once or twice and not at every row.
std::size_t estimatedPageSize(const DogRecord &r)
{
    return 24000 + (r.Breeding.size() + r.Medical.size()) * 320;
}

} // namespace

std::string formatCreationDate(const std::tm &time, const std::array<std::string, 12> &monthNames,
                               const std::string &amDesignator, const std::string &pmDesignator)
{
    std::string out;
    const int month = time.tm_mon;
    if (month >= 0 && month < 12)
        out += monthNames[static_cast<std::size_t>(month)];
    out += ' ';
    appendTwoDigits(out, time.tm_mday);
    out += ", ";
    const int year = time.tm_year + 1900;
    appendTwoDigits(out, year / 100);
    appendTwoDigits(out, year % 100);
    out += " | ";
    const int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    appendTwoDigits(out, hour12);
    out += ':';
    appendTwoDigits(out, time.tm_min);
    out += ' ';
    out += time.tm_hour < 12 ? amDesignator : pmDesignator;
    return out;
}

std::string buildRecordHtml(const HtmlExportInput &input)
{
    const DogRecord &r = input.record;
    std::string page;
    page.reserve(estimatedPageSize(r));
    PageWriter w(page);

    w.line(0, "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">");
    w.line(0, "<HTML>");
    w.line(0, "<HEAD>");
    // The generator line names version 4.0.0.200 whatever version writes the page: pages made by
    // every release stay byte for byte the same, so they can be compared.
    w.text("<!-- Generated by Velmaro v4.0.0.200 | ");
    w.text(kWebsiteAddress);
    w.text(" -->");
    w.end();
    w.text("<!-- Record Creation Date: ");
    w.text(input.creationDate);
    w.text(" -->");
    w.end();
    w.line(0, "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=utf-8\">");
    w.text("<TITLE>Record for: ");
    w.value(r.Name);
    w.text("</TITLE>");
    w.end();
    w.line(0, "<STYLE TYPE=\"text/css\">");
    const std::array<std::string, kStyleRuleCount> bodies = styleRuleBodies(input.styleFilePath);
    for (std::size_t i = 0; i < kStyleRuleCount; ++i) {
        w.indent(4);
        w.text(kStyleRules[i].selector);
        w.text(" {");
        w.text(bodies[i]);
        w.text("}");
        w.end();
    }
    w.line(0, "</STYLE>");
    w.line(0, "</HEAD>");
    w.line(0, "<BODY>");

    writeTextValues(w, r);

    std::string ownedByHeading;
    appendEscapedHtml(ownedByHeading, input.ownedByCaption);
    const std::array<ListColumn, 5> breedingColumns = {{
        {"15%", "Bred"}, {"30%", "With Whom"}, {"15%", "Born"}, {"20%", ownedByHeading}, {"20%", "Puppies"},
    }};
    writeTableStart(w, "BREEDING", "2", "BREEDING RECORD");
    writeListRow(w, "SUB_BREEDING", breedingColumns, r.Breeding,
                 [](const BreedingRow &row) { return rowCells(row); });
    writeTableEnd(w, false);

    const std::array<ListColumn, 5> medicalColumns = {{
        {"15%", "DA2PL+P"}, {"15%", "Rabies"}, {"15%", "Deworming"}, {"25%", "Genetic Screening"}, {"30%", "Other"},
    }};
    writeTableStart(w, "MEDICAL", "2", "MEDICAL RECORD");
    writeListRow(w, "SUB_MEDICAL", medicalColumns, r.Medical, [](const MedicalRow &row) { return rowCells(row); });
    writeTableEnd(w, true);

    w.line(0, "</BODY>");
    w.line(0, "</HTML>");
    return page;
}

int exportRecordHtml(const std::string &path, const HtmlExportInput &input, std::string *reason)
{
    // The whole page is composed before the file is touched, so a failure here leaves an existing
    // page as it was.
    std::string page;
    try {
        page = buildRecordHtml(input);
    } catch (const std::exception &error) {
        if (reason)
            *reason = std::string("the page could not be composed (") + error.what() + ")";
        return -1;
    }

    // Replaced like a record (without a backup): a failed write leaves the previous page whole. A
    // link at the page's path is replaced by the page, never written through.
    AtomicWriteOptions options;
    options.replaceLinks = true;
    const SaveResult saved = replaceFileAtomically(path, page, options);
    if (!saved.ok() && reason)
        *reason = saved.detail;
    return saved.ok() ? 1 : -1;
}

} // namespace velmaro
