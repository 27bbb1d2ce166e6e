// The nesting check ahead of the XML parser: deep input is refused with a
// parse error instead of overflowing the stack, and what the parser skips
// (comments, CDATA, declarations, quoted values) neither hides nor adds depth.
#include "log/CException.h"
#include "xml/XmlNestingCheck.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Nested(std::size_t depth, const std::string& inner = "")
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i)
        text += "<e a=\"1\">";
    text += inner;
    for (std::size_t i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

} // namespace

TEST(XmlNestingCheck, CountsWhatTheParserWouldNest)
{
    using xml_tools::FindTooDeepElement;
    struct Case {
        std::string text;
        bool tooDeep; // with a limit of 3
    };
    const std::vector<Case> cases = {
        {Nested(3), false},
        {Nested(4), true},
        {"<a><b/><b/><b/><b><c/></b></a>", false},
        {"<a><b><c><!-- <d><d><d> --></c></b></a>", false},
        {"<a><b><c><![CDATA[<d><d>]]></c></b></a>", false},
        {"<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY x \"<d>\">]><a><b><c/></b></a>", false},
        {"<a x='>'><b y=\"/>\"><c><d>", true},      // quoted '>' and "/>" do not end the tags
        {"<!x [ ><a><b><c><d></d></c></b></a>", true}, // "<!x" ends at its first '>'
        {"</a></a></a><a><b><c><d>", true},           // stray closings never lower the count
        {Nested(2) + Nested(3) + Nested(2), false},
        {std::string("<a><b><c>\0<d><e>", 16), false}, // the parser stops at NUL
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTooDeepElement(c.text, 3) != nullptr, c.tooDeep) << c.text;
}

TEST(XmlNestingCheck, DeepDocumentsAreParseErrors)
{
    EXPECT_NO_THROW(xml_tools::ParseString(Nested(xml_tools::kMaxElementDepth), false));
    // These overflowed the parser's stack before.
    for (const std::size_t depth : {xml_tools::kMaxElementDepth + 1, std::size_t{100000}}) {
        try {
            xml_tools::ParseString(Nested(depth), true);
            ADD_FAILURE() << depth;
        } catch (const Ondrel::CException& error) {
            EXPECT_NE(std::string(error.what()).find("elements nested deeper than 256 levels"), std::string::npos)
                << error.what();
        }
    }
}
