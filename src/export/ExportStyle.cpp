// Choosing the rule bodies of the exported page. Problems with the style file are never reported:
// the page then simply keeps its built-in look.
#include "export/ExportStyle.h"

#include "platform/XmlFile.h"

#include <tinyxml.h>

namespace velmaro {

namespace {
#define VLMR_FONTS "FONT-FAMILY:Verdana, Tahoma, Arial, \"Courier New\";"
constexpr const char *kBoxBody = "BORDER:0px SOLID #000000;" VLMR_FONTS "FONT-SIZE:10pt;";
constexpr const char *kListBody = "BORDER:1px SOLID #000000;" VLMR_FONTS "FONT-SIZE:10pt;";
} // namespace

const std::array<StyleRule, kStyleRuleCount> kStyleRules = {{
    {"BODY", "BODY", "BACKGROUND-COLOR:#FFFFFF;COLOR:#000000;" VLMR_FONTS "FONT-SIZE:10pt;"},
    {"TR, TH, TD", "TR_TH_TD", "BACKGROUND-COLOR:#FFFFFF;COLOR:#000000;" VLMR_FONTS "FONT-SIZE:10pt;TEXT-ALIGN:CENTER;"},
    {".SECTION", "SECTION",
     "BACKGROUND-COLOR:#FFFFFF;COLOR:#000000;" VLMR_FONTS "FONT-SIZE:12pt;FONT-WEIGHT:BOLD;TEXT-ALIGN:CENTER;"},
    {".SUB_SECTION", "SUB_SECTION", "BORDER-BOTTOM:1px SOLID #000000;" VLMR_FONTS "FONT-SIZE:10pt;FONT-WEIGHT:BOLD;"},
    {".BASIC", "BASIC", kBoxBody},
    {".PARENTS", "PARENTS", kBoxBody},
    {".ADDITIONAL", "ADDITIONAL", kBoxBody},
    {".BREEDING", "BREEDING", kListBody},
    {".SUB_BREEDING", "SUB_BREEDING", kListBody},
    {".MEDICAL", "MEDICAL", kListBody},
    {".SUB_MEDICAL", "SUB_MEDICAL", kListBody},
}};
#undef VLMR_FONTS

namespace {

std::array<std::string, kStyleRuleCount> builtInBodies()
{
    std::array<std::string, kStyleRuleCount> bodies;
    for (std::size_t i = 0; i < kStyleRuleCount; ++i)
        bodies[i] = kStyleRules[i].builtInBody;
    return bodies;
}

} // namespace

std::array<std::string, kStyleRuleCount> styleRuleBodies(const std::string &styleFilePath)
{
    std::array<std::string, kStyleRuleCount> bodies = builtInBodies();
    if (styleFilePath.empty())
        return bodies;

    // A file that cannot be read or parsed counts as no style file: an empty style element would
    // leave the page without any look at all.
    TiXmlDocument document;
    if (loadXmlFile(styleFilePath, document) != XmlLoad::Loaded)
        return bodies;
    const TiXmlElement *root = document.RootElement();
    if (!root)
        return bodies;
    const TiXmlElement *versionElement = root->FirstChildElement("FileFormatVersion");
    const std::string version = versionElement ? elementText(versionElement) : "Invalid";
    if (version != "1")
        return bodies;

    const TiXmlElement *style = root->FirstChildElement("STYLE");
    for (std::size_t i = 0; i < kStyleRuleCount; ++i) {
        const TiXmlElement *rule = childElement(style, kStyleRules[i].element);
        if (!rule)
            continue;
        std::string body = elementText(rule);
        // The bodies are the user's own CSS and go in as written, but "</STYLE>" inside one would
        // end the style element and let the rest of the body into the page.
        if (body.find('<') == std::string::npos)
            bodies[i] = std::move(body);
    }
    return bodies;
}

} // namespace velmaro
