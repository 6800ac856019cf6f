// The pedigree page: one table row per box of the last generation, each earlier box spanning the
// rows of its ancestors, so that the page prints as the familiar tree from left to right.
#include "kennel/PedigreeHtml.h"

#include "platform/XmlFile.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace velmaro {

namespace {

// Black on white whatever the desktop's or the browser's colours: the page is made for paper.
constexpr const char *kPageStyle =
    ":root{color-scheme:light}"
    "body{color:#000;background:#fff}"
    "body{font-family:Tahoma,Verdana,sans-serif;font-size:10pt;margin:1em}"
    "table.pedigree{border-collapse:separate;border-spacing:4px 2px}"
    "td.box{border:1px solid #555;padding:3px 6px;vertical-align:middle;min-width:9em}"
    "td.unlinked{color:#888;border-color:#bbb;border-style:dashed}"
    "td.common{background:#fff3c4;border-width:2px}"
    "td.none{border:none}"
    ".reg{font-size:85%;color:#444}"
    "@media print{body{margin:0}}";

// A copy of the value with XML escaping, so that names, registrations and the title cannot break
// the markup.
std::string escaped(const std::string &value)
{
    std::string out;
    appendEscapedXml(out, value);
    return out;
}

} // namespace

// The fraction times 100 with two decimals and a percent sign: 0.125 gives "12.50%".
std::string coiPercent(double coi)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", coi * 100.0);
    return text;
}

std::string pedigreeHtml(const PedigreePage &page)
{
    const Kennel &kennel = *page.kennel;
    const std::string name = kennel.dog(page.dog).record.Name;
    std::set<int> common;
    for (const CommonAncestor &a : page.inbreeding->commonAncestors)
        if (a.dog != kNoDog)
            common.insert(a.dog);

    // The boxes generation by generation, sire before dam; an unknown parent leaves an empty slot.
    const int generations = std::clamp(page.treeGenerations, 1, 8);
    // Column g holds 2^g slots; the sire of slot i goes to 2i and its dam to 2i+1. A missing box
    // still passes two nulls to the next column, so every column keeps its full length and the
    // index arithmetic below holds.
    std::vector<std::vector<const PedigreeNode *>> columns{{page.tree}};
    for (int g = 1; g <= generations; ++g) {
        std::vector<const PedigreeNode *> next;
        for (const PedigreeNode *node : columns.back()) {
            next.push_back(node ? node->sire.get() : nullptr);
            next.push_back(node ? node->dam.get() : nullptr);
        }
        columns.push_back(std::move(next));
    }

    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
    html += escaped(kPedigreePageTitle + name) + "</title>\n<style>" + kPageStyle + "</style>\n</head>\n<body>\n";
    html += "<h1>" + escaped(kPedigreePageTitle + name) + "</h1>\n";
    // The completeness is rounded to a whole percent: 0.874 gives 87.4 + 0.5 = 87.9, shown as 87.
    html += "<p>COI over " + std::to_string(page.coiGenerations) + " generations: <b>"
        + coiPercent(page.inbreeding->coi) + "</b>, pedigree "
        + std::to_string(static_cast<int>(page.inbreeding->completeness5 * 100.0 + 0.5)) + "% complete (5 generations)</p>\n";
    html += "<table class=\"pedigree\">\n";
    // One row per slot of the last generation: with 5 generations, 32 rows. A box of column g
    // spans 2^(generations - g) rows.
    const int rows = 1 << generations;
    for (int row = 0; row < rows; ++row) {
        html += "<tr>";
        for (int g = 0; g <= generations; ++g) {
            const int span = 1 << (generations - g);
            // A box is opened only on the first row it spans; on the other rows the earlier
            // rowspan already covers that column. With 2 generations, column 1 spans 2 rows and
            // opens on rows 0 and 2, taking slots 0 and 1.
            if (row % span != 0)
                continue;
            const PedigreeNode *node = columns[static_cast<std::size_t>(g)][static_cast<std::size_t>(row / span)];
            html += "<td rowspan=\"" + std::to_string(span) + "\" class=\"";
            // An empty slot still gets a cell with its rowspan, so that the columns after it stay
            // in place.
            if (!node) {
                html += "none\"></td>";
                continue;
            }
            html += "box";
            // A box without a record is shown as unlinked even when it is among the common
            // ancestors.
            if (node->dog == kNoDog)
                html += " unlinked";
            else if (common.count(node->dog))
                html += " common";
            html += "\">";
            // Even slots are sires because each pair was pushed sire first.
            if (g > 0)
                html += (row / span) % 2 == 0 ? "Sire: " : "Dam: ";
            html += "<b>" + escaped(node->name) + "</b>";
            if (!node->registration.empty())
                html += "<br><span class=\"reg\">" + escaped(node->registration) + "</span>";
            // The note names the registration when the box has one, else the name, as the kind of
            // link that several dogs share.
            if (node->ambiguous)
                html += std::string("<br><span class=\"reg\">")
                    + (node->registration.empty() ? "name" : "registration") + " shared by several dogs</span>";
            html += "</td>";
        }
        html += "</tr>\n";
    }
    html += "</table>\n";
    if (page.inbreeding->commonAncestors.empty()) {
        html += "<p>No common ancestors.</p>\n";
    } else {
        html += "<h2>Common ancestors</h2>\n<table class=\"ancestors\">\n";
        // The rows follow the order of commonAncestors, largest part first.
        for (const CommonAncestor &a : page.inbreeding->commonAncestors) {
            html += "<tr><td class=\"box common\"><b>" + escaped(a.name) + "</b></td><td>" + escaped(a.registration)
                + "</td><td>" + coiPercent(a.contribution) + "</td></tr>\n";
        }
        html += "</table>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

} // namespace velmaro
