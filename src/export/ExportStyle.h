// The eleven CSS rules of the exported page: built-in bodies, or those of a style file.
#pragma once

#include <array>
#include <string>

namespace velmaro {

inline constexpr std::size_t kStyleRuleCount = 11;

struct StyleRule {
    const char *selector;    // as written in the page
    const char *element;     // the element of the style file that holds its body
    const char *builtInBody;
};

// The rules in page order.
extern const std::array<StyleRule, kStyleRuleCount> kStyleRules;

// The body of every rule in page order. An empty path, a missing or unparsable file, a file
// without a root element or with a version other than "1" give all built-in bodies; otherwise
// each rule takes the text of its element under STYLE, or its built-in body when that element is
// missing. A body holding '<' could close the page's style element and is replaced by the
// built-in one.
std::array<std::string, kStyleRuleCount> styleRuleBodies(const std::string &styleFilePath);

} // namespace velmaro
