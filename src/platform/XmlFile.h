// Reading XML files into TinyXML documents and printing documents in the program's byte layout.
#pragma once

#include "platform/FileSystem.h"

#include <cstdint>
#include <string>
#include <string_view>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace velmaro {

enum class XmlLoad { Loaded, NoFile, Unreadable };

// Loads a file the way TinyXML's LoadFile does (line ends made LF, default white-space
// condensing), except that a file that is not valid UTF-8 is read as Windows-1252.
// Unreadable covers a file that cannot be opened, is empty or is not well-formed; failure (when
// given) then tells whether the bytes were refused unread and why (ReadFailure::None when they were
// read but did not parse).
XmlLoad loadXmlFile(const std::string &path, TiXmlDocument &document, ReadFailure *failure = nullptr);

// No file of the program nests elements more than a few levels deep. TinyXML's parser recurses
// once per level (a few thousand levels overflow the stack) and walks up to the document for every
// element it reads (time grows with the square of the depth), so text nested deeper than this is
// refused as not well-formed before TinyXML sees it.
inline constexpr int kMaxXmlDepth = 256;

// No file of the program has attributes (readers ignore them). TinyXML checks each attribute of an
// element against all the ones before it (time grows with the square of their number: 100,000 on
// one element take most of a minute), so an element with more than this is refused as well.
inline constexpr int kMaxXmlAttributes = 32;

// TinyXML spends about as long on each node (element, attribute, text, comment) as on a few dozen
// bytes of text, so markup packed far tighter than any file of the program is written ("<a/>" over
// and over) would cost several times what a record of its size costs. Text is refused when it holds
// more nodes than a few thousand and one for every kBytesPerXmlNode bytes; the program's own files
// have one node for every 15 bytes or more, and even a file squeezed by hand keeps far below this.
inline constexpr std::size_t kBytesPerXmlNode = 10;
inline constexpr std::size_t kFreeXmlNodes = 4096;

// Whether no element of the text lies deeper than maxDepth or has more than maxAttributes
// attributes, and the text holds no more than maxNodes nodes, counted the way TinyXML reads the
// text up to the point where it would stop at an error (a negative limit is no limit). The
// pre-scan that parseXmlText runs with kMaxXmlDepth, kMaxXmlAttributes and the node budget above.
bool xmlShapeWithin(std::string_view text, int maxDepth, int maxAttributes, long long maxNodes = -1);
inline bool xmlDepthWithin(std::string_view text, int maxDepth)
{
    return xmlShapeWithin(text, maxDepth, -1);
}

// Parses text the same way; text that is not valid UTF-8 is read as Windows-1252, as a file is.
bool parseXmlText(std::string text, TiXmlDocument &document);

// Appends value with the program's escaping: & < > " ' as entities, bytes below 32 as "&#xHH;".
void appendEscapedXml(std::string &out, std::string_view value);

// Writes XML text in the program's layout as it goes, without building a tree first: CR LF after
// every line, four blanks per level, values escaped by appendEscapedXml. Large records are written
// this way, since building a TinyXML tree costs several times more than printing it.
class XmlWriter {
public:
    void declaration();                          // <?xml version="1.0" ?>
    void comment(std::string_view text);         // <!--text-->
    void open(std::string_view name);            // <name> on a line of its own, one level deeper after it
    void close(std::string_view name);           // </name>, one level up
    void empty(std::string_view name);           // <name />
    void value(std::string_view name, std::string_view text); // <name>text</name> on one line
    std::string &text() { return m_out; }
    void reserve(std::size_t bytes) { m_out.reserve(bytes); }

private:
    void indent();
    std::string m_out;
    int m_depth = 0;
};

// The document as the program writes it: CR LF after every line, four blanks per level, an
// element with one text child on one line, an element without children as "<Name />".
std::string printXml(const TiXmlDocument &document);

// The text of an element's first child when that child is text, "" otherwise; always UTF-8 (what a
// character reference gives that UTF-8 cannot hold becomes U+FFFD).
std::string elementText(const TiXmlElement *element);

// The first child element of parent with the given name, or nullptr (parent may be nullptr).
const TiXmlElement *childElement(const TiXmlNode *parent, const char *name);

// Adds <name>text</name> under parent, always with a text child so it prints as a pair of tags.
TiXmlElement *addTextElement(TiXmlNode &parent, const char *name, const std::string &text);

// Strict decimal conversion to a signed 32-bit integer; false for empty, non-numeric or
// out-of-range text.
bool parseInt32(const std::string &text, int32_t &value);

} // namespace velmaro
