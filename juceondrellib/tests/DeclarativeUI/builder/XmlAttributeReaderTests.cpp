/*
 * Drives the XML attribute readers, the connector lookups and the document loader with small
 * snippets, and checks both the values and the exact exception texts. A lookup asks the node first
 * and the style second; the text it finds is then returned raw, expanded with the constants, or
 * evaluated as a number or boolean. The connector lookups resolve names against the components
 * registered in the shared context. The numeric test also writes a temporary file, since the
 * loader works from a path.
 */
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "UIBuilderTestSupport.h"
#include "Utils/XMLConnectors.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;
using OrvexTest::MutableXml;

// Gives a missing attribute a text of its own, so that it can't be confused with an empty value.
// The length is passed along because rapidxml doesn't promise a terminating zero in every parse
// mode.
std::string ValueOf(const rapidxml::xml_attribute<char>* attribute)
{
    return attribute == nullptr ? "<none>" : std::string(attribute->value(), attribute->value_size());
}

TEST(XmlAttributeReaders, LookupFallsBackOnTheStyleByExactName)
{
    MutableXml withW("<knob w='10' hover-color='red'/>"), withoutW("<knob x='1'/>"), style("<s w='20'/>"),
        bare("<s/>");
    // The node wins over the style: w is 10 although the style says 20. Names match whole and by
    // case, so neither W nor color finds anything. An empty name gives the node's first attribute,
    // whatever it is called: 10 from w, 1 from x.
    struct Case {
        rapidxml::xml_node<char>* node;
        rapidxml::xml_node<char>* style;
        const char* name;
        const char* expected;
    } cases[] = {
        {withW.Root(), style.Root(), "w", "10"},          {withoutW.Root(), style.Root(), "w", "20"},
        {withoutW.Root(), bare.Root(), "w", "<none>"},    {withW.Root(), nullptr, "W", "<none>"},
        {withW.Root(), nullptr, "color", "<none>"},       {withW.Root(), nullptr, "", "10"},
        {withoutW.Root(), style.Root(), "", "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValueOf(XMLUtils::GetAttribute(c.name, c.node, c.style)), c.expected) << c.name;
    // The prefix is put before the name, so this looks for hover-color.
    EXPECT_EQ(ValueOf(XMLUtils::GetAttributeWithPrefix("color", "hover-", withW.Root(), nullptr)), "red");
    // A null node throws even though the style could have answered; a null style is accepted.
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::GetAttribute("w", nullptr, style.Root()); }),
              "Node null when accessing to attribute w");
}

TEST(XmlAttributeReaders, TextsBooleansAndNumbers)
{
    SShared shared;
    shared.mStringConstants["SIZE"] = "12";
    shared.mNumericConstants["ONE"] = 1;
    shared.mVariableSyntax = true;
    MutableXml node("<n a='1' b='yes' c='${ONE}' d='3*4' t='${SIZE}px' hover-x='1'/>"), style("<s hover-y='1'/>");
    const auto* root = node.Root();
    // The default comes back as it was passed: its ${SIZE} is not expanded, unlike the same
    // reference in an attribute below.
    EXPECT_EQ(XMLUtils::GetAttributeStringWithPrefix(shared, "missing", "p-", root, nullptr, "${SIZE}"), "${SIZE}");
    EXPECT_EQ(XMLUtils::GetAttributeString(shared, "t", root, nullptr, ""), "12px");
    // This reader is given no constants, so the reference stays in the text.
    EXPECT_EQ(XMLUtils::GetStringAttribute("t", root, nullptr, ""), "${SIZE}px");

    EXPECT_TRUE(XMLUtils::ReadBoolAttribute(root->first_attribute("a"), "n", shared));
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::ReadBoolAttribute(root->first_attribute("b"), "n", shared); }),
              "Invalid argument for attribute b in node n: required one of 0, false, 1, true instead of : yes");
    // ${ONE} goes through the numeric constants and the resulting 1 reads as true.
    EXPECT_TRUE(XMLUtils::ReadBoolAttribute(root->first_attribute("c"), "n", shared));
    // There is no default here: a null attribute is an error, and only the node can be named in
    // it.
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::ReadBoolAttribute(nullptr, "n", shared); }),
              "Attribute empty for node n");
    EXPECT_TRUE(XMLUtils::GetBoolAttribute("missing", root, nullptr, true, shared.mNumericConstants));

    // The first half of the pair says whether the attribute exists, which tells a missing one from
    // a real 0. The value is evaluated as an expression: 3*4 gives 12.
    EXPECT_EQ(XMLUtils::GetOptionalNumberAttribute("d", root, nullptr), std::make_pair(true, 12.0));
    EXPECT_EQ(XMLUtils::GetOptionalNumberAttribute("missing", root, nullptr), std::make_pair(false, 0.0));

    MutableXml plain("<n/>");
    // The node has no attributes, so the match can only come from hover-y in the style.
    EXPECT_TRUE(XMLUtils::HasAttributeStartingWith("hover-", plain.Root(), style.Root()));
    EXPECT_FALSE(XMLUtils::HasAttributeStartingWith("hover-", plain.Root(), nullptr));
}

TEST(XmlAttributeReaders, ConstantReferenceReadsBareNamesAndBraces)
{
    // HUGE is a known constant, yet its value is no boolean: it fails with the same message as an
    // unknown word. The other two show that a name works with or without ${}.
    const XMLUtils::NumericConstants constants{{"ON", 1.0}, {"OFF", 0.0}, {"HUGE", 1e300}};
    EXPECT_TRUE(XMLUtils::ResolveConstantReference("ON", "a", "n", constants));
    EXPECT_FALSE(XMLUtils::ResolveConstantReference("${OFF}", "a", "n", constants));
    EXPECT_TRUE(XMLUtils::ResolveConstantReference("true", "a", "n", constants));
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::ResolveConstantReference("HUGE", "a", "n", constants); }),
              "Invalid argument for attribute a in node n: required one of 0, false, 1, true instead of : HUGE");
}

// A connector end needs both of its attributes or none. One alone throws with the element's tag in
// front, none gives null, and a complete pair gives the registered component.
TEST(XmlConnectors, BothNamesOrNeither)
{
    SShared shared;
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent knob("Knob");
    shared.mComponents.emplace("Knob", &knob);
    std::string first, second;
    MutableXml signalOnly("<connect signal='Click'/>"), destOnly("<discrete_signal_converter dest='Knob'/>"),
        neither("<connect/>"), unknown("<connect signal='Click' src='x'/>"), both("<connect signal='a' src='Knob' slot='b' dest='Knob'/>");
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::FindConnectorSource(shared, signalOnly.Root(), first, second); }),
              "connect: can't have attribute signal without attribute src.");
    EXPECT_EQ(CExceptionMessage(
                  [&] { XMLUtils::FindConnectorDestination(shared, destOnly.Root(), first, second); }),
              "discrete_signal_converter: can't have attribute dest without attribute slot.");
    EXPECT_EQ(XMLUtils::FindConnectorSource(shared, neither.Root(), first, second), nullptr);
    EXPECT_EQ(XMLUtils::FindConnectorDestination(shared, neither.Root(), first, second), nullptr);
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::FindConnectorSource(shared, unknown.Root(), first, second); }),
              "'x' not found in components and actions.");
    EXPECT_EQ(second, "x"); // filled before the check
    EXPECT_EQ(XMLUtils::FindConnectorSource(shared, both.Root(), first, second), &knob);
    EXPECT_EQ(XMLUtils::FindConnectorDestination(shared, both.Root(), first, second), &knob);
}

} // namespace

#include "Utils/XMLNumericAttributes.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

TEST(XmlNumericAttributes, NumbersChildrenAndDocuments)
{
    MutableXml node("<n w='7.9' h='W*2' big='200'>text<a/><b/>more<a/></n>"), style("<s d='3'/>");
    const XMLUtils::NumericConstants constants{{"W", 21}};
    // An int reader cuts the fraction off rather than rounding: 7.9 gives 7.
    EXPECT_EQ(XMLUtils::GetAttribute<int>("w", node.Root(), nullptr, 0, 100), 7);
    EXPECT_EQ(XMLUtils::GetAttribute<int>("d", node.Root(), style.Root(), 0, 100), 3);
    // The fourth argument is the default, returned when neither node nor style has the attribute.
    EXPECT_EQ(XMLUtils::GetAttribute<int>("x", node.Root(), nullptr, -4, 100), -4);
    // W is 21 in the constants, so W*2 gives 42.
    EXPECT_FLOAT_EQ(XMLUtils::GetAttribute<float>("h", node.Root(), nullptr, constants, 0.0f, 100.0f), 42.0f);
    EXPECT_EQ(XMLUtils::GetRequiredAttribute<int>("h", node.Root(), nullptr, constants, 100, ""), 42);
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::GetRequiredAttribute<int>("x", node.Root(), nullptr, constants, 9, "Screen"); }),
              "Screen: Attribute (x) required not defined");
    // A required value above the maximum is refused, not clamped: 200 against 9.
    EXPECT_EQ(CExceptionMessage([&] { XMLUtils::GetRequiredAttribute<int>("big", node.Root(), nullptr, constants, 9, "Screen"); }),
              "Screen: attribute big too big: 200 (max 9)");

    EXPECT_EQ(XMLUtils::GetNamedChildren(node.Root(), "a").size(), 2u);
    // An empty name takes the children of every name, but the two pieces of text between them
    // don't count: a, b and a make 3.
    EXPECT_EQ(XMLUtils::GetNamedChildren(node.Root(), "").size(), 3u);
    // The cursor visits only children with the given name, so stepping past the single b ends it
    // although another a follows.
    auto cursor = XMLUtils::GetAttributeText(node.Root(), "b");
    ASSERT_TRUE(cursor);
    EXPECT_STREQ(cursor.Get()->name(), "b");
    EXPECT_FALSE(++cursor);

    // The process id keeps test runs that go on at the same time from sharing the file.
    const std::string path = "/tmp/orvex-load-" + std::to_string(getpid()) + ".xml";
    // A file that doesn't exist gives null; only bad content throws.
    EXPECT_EQ(XMLUtils::LoadXmlDocument(path, false), nullptr);
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // loader opens it.
    std::ofstream(path) << "<root a='1'/>";
    const auto document = XMLUtils::LoadXmlDocument(path, false);
    ASSERT_NE(document, nullptr);
    EXPECT_STREQ(document->Root()->name(), "root");
    // The parser's own message, not the wrapped one: the build pass compares it.
    std::ofstream(path) << "<root/></x>";
    // Caught by hand because the exception's type matters here as well as its text.
    try {
        XMLUtils::LoadXmlDocument(path, false);
        ADD_FAILURE() << "no parse error";
    } catch (const rapidxml::parse_error& error) {
        EXPECT_STREQ(error.what(), "expected element name");
    }
    std::remove(path.c_str());
}

} // namespace
