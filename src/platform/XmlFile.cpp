// XML reading and printing shared by the record, pick-list, preferences and style files.
#include "platform/XmlFile.h"

#include "platform/FileSystem.h"
#include "platform/TextEncoding.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <tinyxml.h>

namespace velmaro {

namespace {

// TinyXML's LoadFile turns CR LF and lone CR into LF before parsing; so do we.
void normaliseLineEnds(std::string &text)
{
    if (text.find('\r') == std::string::npos)
        return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            text[out++] = '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            text[out++] = text[i];
        }
    }
    text.resize(out);
}

void printNode(XmlWriter &out, const TiXmlNode &node);

void printElement(XmlWriter &out, const TiXmlElement &element)
{
    const TiXmlNode *first = element.FirstChild();
    if (!first) {
        out.empty(element.Value());
        return;
    }
    const TiXmlText *onlyText = first->NextSibling() ? nullptr : first->ToText();
    if (onlyText && !onlyText->CDATA()) {
        out.value(element.Value(), onlyText->Value());
        return;
    }
    out.open(element.Value());
    for (const TiXmlNode *child = first; child; child = child->NextSibling())
        printNode(out, *child);
    out.close(element.Value());
}

// The program never builds attributes, CDATA, free text beside elements or unknown nodes, and
// declarations only in the one form, so the printer knows elements, comments and declarations.
void printNode(XmlWriter &out, const TiXmlNode &node)
{
    if (const TiXmlElement *element = node.ToElement())
        printElement(out, *element);
    else if (const TiXmlComment *comment = node.ToComment())
        out.comment(comment->Value());
    else if (node.ToDeclaration())
        out.declaration();
}

// TinyXML takes a byte from 127 up for a letter, so such a byte may start an element's name.
bool startsElementName(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || std::isalpha(byte) || c == '_';
}

bool startsWith(std::string_view text, std::size_t at, std::string_view prefix)
{
    return text.compare(at, prefix.size(), prefix) == 0;
}

// Where the first `end` at or after `from` finishes, or the end of the text.
std::size_t skipPast(std::string_view text, std::size_t from, std::string_view end)
{
    const std::size_t at = text.find(end, from);
    return at == std::string_view::npos ? text.size() : at + end.size();
}

} // namespace

bool xmlShapeWithin(std::string_view text, int maxDepth, int maxAttributes, long long maxNodes)
{
    // The markup TinyXML tells apart by what follows "<": comments and CDATA run to their own end
    // marks, other "<!" and "<?" to the next ">", an end tag closes one level, and a letter starts an
    // element whose tag ends at the first ">" outside a quoted value ("/>" closes it at once).
    // Every attribute has its "=" outside the quotes, so counting those counts the attributes (or
    // more, where TinyXML would stop at an error). Elsewhere text runs to the next "<". Where
    // TinyXML would stop at an error the counts may go on and come out higher, which only refuses
    // text TinyXML refuses too.
    int depth = 0;
    long long nodes = 0;
    const auto addNode = [&nodes, maxNodes] { return ++nodes <= maxNodes || maxNodes < 0; };
    std::size_t i = text.find('<');
    while (i != std::string_view::npos && i < text.size()) {
        const bool endTag = startsWith(text, i, "</");
        if (!endTag && !addNode())
            return false;
        if (startsWith(text, i, "<!--")) {
            i = skipPast(text, i + 4, "-->");
        } else if (startsWith(text, i, "<![CDATA[")) {
            i = skipPast(text, i + 9, "]]>");
        } else if (endTag) {
            if (depth > 0)
                --depth;
            i = skipPast(text, i + 2, ">");
        } else if (i + 1 < text.size() && startsElementName(text[i + 1])) {
            std::size_t at = i + 1;
            bool selfClosing = false;
            int attributes = 0;
            while (at < text.size() && text[at] != '>') {
                if (text[at] == '=' && ((++attributes > maxAttributes && maxAttributes >= 0) || !addNode()))
                    return false;
                if (text[at] == '"' || text[at] == '\'') {
                    const std::size_t close = text.find(text[at], at + 1);
                    at = close == std::string_view::npos ? text.size() : close + 1;
                    continue;
                }
                if (text[at] == '/' && at + 1 < text.size() && text[at + 1] == '>') {
                    selfClosing = true;
                    ++at;
                    break;
                }
                ++at;
            }
            if (!selfClosing && ++depth > maxDepth)
                return false;
            i = at + 1;
        } else {
            i = skipPast(text, i + 1, ">"); // "<?xml", "<!DOCTYPE", and what TinyXML keeps as unknown
        }
        if (i >= text.size())
            break;
        // Text up to the next markup is a node of its own unless it is all white space, which
        // TinyXML drops.
        const std::size_t next = text.find('<', i);
        const std::size_t end = next == std::string_view::npos ? text.size() : next;
        for (std::size_t at = i; at < end; ++at) {
            if (!std::isspace(static_cast<unsigned char>(text[at]))) {
                if (!addNode())
                    return false;
                break;
            }
        }
        i = next;
    }
    return true;
}

bool parseXmlText(std::string text, TiXmlDocument &document)
{
    document.Clear();
    document.ClearError();
    // TinyXML trusts the length a UTF-8 lead byte announces and steps past the end of the text when
    // the last character is cut short, so it is only ever given valid UTF-8.
    text = decodeFileText(std::move(text));
    normaliseLineEnds(text);
    const auto maxNodes = static_cast<long long>(kFreeXmlNodes + text.size() / kBytesPerXmlNode);
    if (!xmlShapeWithin(text, kMaxXmlDepth, kMaxXmlAttributes, maxNodes)) {
        document.SetError(TiXmlBase::TIXML_ERROR, nullptr, nullptr, TIXML_ENCODING_UTF8);
        return false;
    }
    // Nothing here reports a row or column, and keeping them costs TinyXML a fifth of its parse.
    document.SetTabSize(0);
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    return !document.Error();
}

XmlLoad loadXmlFile(const std::string &path, TiXmlDocument &document, ReadFailure *failure)
{
    ReadFailure ignored = ReadFailure::None;
    ReadFailure &why = failure ? *failure : ignored;
    why = ReadFailure::None;
    document.Clear();
    if (!fileExists(path)) {
        if (!folderExists(path))
            return XmlLoad::NoFile;
        why = ReadFailure::NotRegularFile;
        return XmlLoad::Unreadable;
    }
    std::string bytes;
    if (!readFileBytes(path, bytes, &why)) {
        if (why == ReadFailure::NoFile) { // gone since it was looked at
            why = ReadFailure::None;
            return XmlLoad::NoFile;
        }
        return XmlLoad::Unreadable;
    }
    if (bytes.empty())
        return XmlLoad::Unreadable;
    return parseXmlText(std::move(bytes), document) ? XmlLoad::Loaded : XmlLoad::Unreadable;
}

void appendEscapedXml(std::string &out, std::string_view value)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::size_t plainStart = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        const char *entity = nullptr;
        switch (c) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        case '\'': entity = "&apos;"; break;
        default:
            if (c >= 32)
                continue;
        }
        out.append(value.data() + plainStart, i - plainStart);
        plainStart = i + 1;
        if (entity) {
            out += entity;
        } else {
            const char reference[] = {'&', '#', 'x', kHex[c >> 4], kHex[c & 15], ';'};
            out.append(reference, sizeof reference);
        }
    }
    out.append(value.data() + plainStart, value.size() - plainStart);
}

void XmlWriter::indent()
{
    m_out.append(static_cast<std::size_t>(m_depth) * 4, ' ');
}

void XmlWriter::declaration()
{
    indent();
    m_out += "<?xml version=\"1.0\" ?>\r\n";
}

void XmlWriter::comment(std::string_view text)
{
    indent();
    m_out += "<!--";
    m_out += text;
    m_out += "-->\r\n";
}

void XmlWriter::open(std::string_view name)
{
    indent();
    m_out += '<';
    m_out += name;
    m_out += ">\r\n";
    ++m_depth;
}

void XmlWriter::close(std::string_view name)
{
    --m_depth;
    indent();
    m_out += "</";
    m_out += name;
    m_out += ">\r\n";
}

void XmlWriter::empty(std::string_view name)
{
    indent();
    m_out += '<';
    m_out += name;
    m_out += " />\r\n";
}

void XmlWriter::value(std::string_view name, std::string_view text)
{
    indent();
    m_out += '<';
    m_out += name;
    m_out += '>';
    appendEscapedXml(m_out, text);
    m_out += "</";
    m_out += name;
    m_out += ">\r\n";
}

std::string printXml(const TiXmlDocument &document)
{
    XmlWriter out;
    for (const TiXmlNode *node = document.FirstChild(); node; node = node->NextSibling())
        printNode(out, *node);
    return std::move(out.text());
}

std::string elementText(const TiXmlElement *element)
{
    if (!element)
        return {};
    const TiXmlNode *first = element->FirstChild();
    const TiXmlText *text = first ? first->ToText() : nullptr;
    // Character references may name what UTF-8 cannot hold (surrogates, numbers above U+10FFFF), and
    // TinyXML encodes them all the same. Kept, such bytes would make the next file written invalid
    // UTF-8, read back as Windows-1252 as a whole; each such byte becomes U+FFFD instead.
    return text ? withValidUtf8(text->Value()) : std::string();
}

const TiXmlElement *childElement(const TiXmlNode *parent, const char *name)
{
    return parent ? parent->FirstChildElement(name) : nullptr;
}

TiXmlElement *addTextElement(TiXmlNode &parent, const char *name, const std::string &text)
{
    auto *element = new TiXmlElement(name);
    element->LinkEndChild(new TiXmlText(text));
    parent.LinkEndChild(element);
    return element;
}

bool parseInt32(const std::string &text, int32_t &value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return false;
    int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > int64_t(std::numeric_limits<int32_t>::max()) + 1)
            return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

} // namespace velmaro
