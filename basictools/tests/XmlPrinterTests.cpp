/*
 * Pins the exact text the XML printer produces, since saved files depend on each blank, quote and
 * line end. Print sends a node through the string sink and the stream sink and fails if they
 * differ, so each layout test covers both. PrintAttribute builds a one-element document around a
 * value for the escaping tests. The last test parses printed text again and expects the value it
 * started from.
 */
#include "xml/xml_tools.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <sstream>

namespace {

using xml_tools::Document;
using xml_tools::Node;

// Prints through both sinks and checks that they agree.
std::string Print(const Node* node, int flags = 0)
{
    std::string text;
    xml_tools::PrintNode(text, node, flags, 0);
    std::ostringstream stream;
    xml_tools::PrintNodeToStream(stream, node, flags, 0);
    // A mismatch is reported but does not stop the test; the caller still compares the string
    // sink's text.
    EXPECT_EQ(stream.str(), text);
    return text;
}

// Returns the printed element as a string of its own, because the node belongs to the local
// document and ends with it.
std::string PrintAttribute(const std::string& value)
{
    Document doc;
    auto* node = xml_tools::AddNode(doc, "n", nullptr);
    xml_tools::AddAttribute(doc, node, "v", value);
    return Print(node);
}

TEST(XmlPrinterTest, AttributeValuesAreEscapedToAscii)
{
    struct Case {
        std::string value;
        std::string printed;
    };
    // Characters outside ASCII become hexadecimal references: C3 A9 decodes to U+00E9 and prints
    // as &#xe9;. A newline becomes the decimal &#10;, while tab and carriage return stay raw. A
    // value with a double quote is put between single quotes, and then its apostrophes are the
    // ones escaped.
    const std::vector<Case> cases = {
        {"a\nb", "<n v=\"a&#10;b\"/>\n"},
        {"\xC3\xA9", "<n v=\"&#xe9;\"/>\n"},
        {"\xE2\x82\xAC", "<n v=\"&#x20ac;\"/>\n"},
        {"\xF0\x9F\x98\x80", "<n v=\"&#x1f600;\"/>\n"},
        {"<&>", "<n v=\"&lt;&amp;&gt;\"/>\n"},
        {"it's", "<n v=\"it's\"/>\n"},
        {"say \"hi\" it's", "<n v='say \"hi\" it&apos;s'/>\n"},
        {"tab\tcr\r", "<n v=\"tab\tcr\r\"/>\n"},
        {"", "<n v=\"\"/>\n"},
        // No document can hold a NUL: written raw it would cut the document short.
        {std::string("a\0b\0", 4), "<n v=\"ab\"/>\n"},
        {std::string(1, '\0'), "<n v=\"\"/>\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PrintAttribute(c.value), c.printed) << c.value;
}

TEST(XmlPrinterTest, InvalidUtf8Throws)
{
    struct Case {
        std::string value;
        std::string message;
    };
    // C3 announces a second byte that is not there. ED A0 80 decodes to the surrogate U+D800, and
    // F4 90 80 80 to U+110000, just above the last code point, so both are well formed but name no
    // character.
    const std::vector<Case> cases = {
        {"ok\xC3", "Not enough space"},
        {"\x80", "Invalid UTF-8"},
        {"\xC0\xAF", "Invalid UTF-8"}, // overlong
        {"\xED\xA0\x80", "Invalid code point"},
        {"\xF4\x90\x80\x80", "Invalid code point"},
    };
    for (const Case& c : cases) {
        try {
            PrintAttribute(c.value);
            ADD_FAILURE() << "no exception for " << c.message;
        } catch (const utf8::exception& e) {
            EXPECT_STREQ(e.what(), c.message.c_str());
        }
    }
}

TEST(XmlPrinterTest, ElementLayout)
{
    struct Case {
        std::string source;
        std::string printed;
    };
    // An element whose only child is text stays on one line. With an element among its children,
    // each child, text included, gets its own line, one tab deeper than its parent.
    const std::vector<Case> cases = {
        {"<e/>", "<e/>\n"},
        {"<e>a&lt;b</e>", "<e>a&lt;b</e>\n"},
        {"<e>one\ntwo</e>", "<e>one&#10;two</e>\n"},
        {"<rootnode><a/></rootnode>", "<rootnode>\n\t<a/>\n</rootnode>\n"},
        {"<e>text<c/></e>", "<e>\n\ttext\n\t<c/>\n</e>\n"},
        {"<a><b><c x='1'/></b></a>", "<a>\n\t<b>\n\t\t<c x=\"1\"/>\n\t</b>\n</a>\n"},
    };
    for (const Case& c : cases) {
        auto doc = xml_tools::ParseString(c.source, false);
        EXPECT_EQ(Print(doc->Root()), c.printed) << c.source;
    }
}

TEST(XmlPrinterTest, DocumentWithEveryNodeKind)
{
    // The full parse is needed here to keep the declaration, doctype, processing instruction and
    // comment. The contents of comments and CDATA are printed unescaped, and a printed document
    // ends with one more newline than its last node.
    auto doc = xml_tools::ParseString("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                      "<!DOCTYPE note><?style href=\"x\"?><!--c<&>-->"
                                      "<rootnode><![CDATA[<raw&>]]><a/></rootnode>",
                                      true);
    EXPECT_EQ(Print(&doc->Document()), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<!DOCTYPE note>\n"
                                       "<?style href=\"x\"?>\n"
                                       "<!--c<&>-->\n"
                                       "<rootnode>\n\t<![CDATA[<raw&>]]>\n\t<a/>\n</rootnode>\n"
                                       "\n");
}

TEST(XmlPrinterTest, NoIndentingPrintsOneLine)
{
    auto doc = xml_tools::ParseString("<?xml version=\"1.0\"?><rootnode><a/><b>t</b></rootnode>", true);
    // The flag drops line ends as well as tabs, the final newline included.
    EXPECT_EQ(Print(&doc->Document(), xml_tools::kPrintNoIndenting),
              "<?xml version=\"1.0\"?><rootnode><a/><b>t</b></rootnode>");
}

TEST(XmlPrinterTest, PrintedTextParsesBackToTheSameValues)
{
    // Holds both kinds of quote, a newline, markup and characters of two and four bytes, so one
    // value passes through each escaping rule.
    const std::string value = "line1\nline2 \"q\" 'a' <tag> & \xC3\xA9\xF0\x9F\x98\x80";
    const std::string printed = PrintAttribute(value);
    // Read as unsigned char: as a signed char a byte such as 0xC3 would be negative and pass the
    // comparison unnoticed.
    for (unsigned char c : printed)
        EXPECT_LT(c, 0x80);
    auto doc = xml_tools::ParseString(printed, false);
    // The parser keeps character references above U+007F as UTF-8.
    EXPECT_EQ(xml_tools::GetAttributeValue(doc->Root(), "v"), value);
}

} // namespace
