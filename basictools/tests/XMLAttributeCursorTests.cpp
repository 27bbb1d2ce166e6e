// Walking a node's attributes: all of them, or every occurrence of one name.
#include "xml/XMLAttributeCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lists what the cursor yields as "name=value" in the order of the walk. An empty name walks all
// attributes. The node's document and the text it was parsed from must still be alive.
std::vector<std::string> Walk(const rapidxml::xml_node<char>& node, const std::string& name)
{
    std::vector<std::string> seen;
    for (const auto& attribute : XMLUtils::FindAttribute(node, name.c_str(), name.size()))
        seen.push_back(XMLUtils::AttributeName(attribute) + "=" + XMLUtils::AttributeValue(attribute));
    return seen;
}

TEST(XMLAttributeCursor, WalksByNameOrAll)
{
    std::string text = "<r><empty/><samplesmanager extension='.wav' full-inapp-export='1'/>"
                       "<n Extension='A' extensions='B' extension='C' other='D' extension='E'/></r>";
    rapidxml::xml_document<char> document;
    // parse<0> works in place: it writes terminators into the text, and the nodes point into it.
    // So text is a modifiable string that outlives the document's use.
    document.parse<0>(text.data());
    const auto& empty = *document.first_node()->first_node("empty");
    const auto& manager = *document.first_node()->first_node("samplesmanager");
    const auto& repeated = *document.first_node()->first_node("n");

    EXPECT_TRUE(Walk(empty, "").empty());
    EXPECT_TRUE(Walk(empty, "extension").empty());
    EXPECT_EQ(Walk(manager, ""), (std::vector<std::string>{"extension=.wav", "full-inapp-export=1"}));
    // Exact, case-sensitive names; a repeated name is walked twice.
    EXPECT_EQ(Walk(repeated, "extension"), (std::vector<std::string>{"extension=C", "extension=E"}));
    // Names that differ in case or length count here too: Extension, extensions, extension, other,
    // extension.
    EXPECT_EQ(Walk(repeated, "").size(), 5u);
}

TEST(XMLAttributeCursor, KeepsItsOwnCopyOfTheName)
{
    std::string text = "<n a='1' b='2' a='3'/>";
    rapidxml::xml_document<char> document;
    document.parse<0>(text.data());
    // The lambda returns the cursor after the string it was given has been destroyed, while the
    // document lives on outside.
    auto cursor = [&] {
        std::string name = "a";
        auto found = XMLUtils::FindAttribute(*document.first_node(), name.c_str(), name.size());
        // The new name has the same length, so a cursor still pointing at the buffer would look
        // for b and yield 2 instead of 1 and 3.
        name = "b"; // the caller's buffer changes and goes away
        return found;
    }();
    std::vector<std::string> values;
    for (const auto& attribute : cursor)
        values.push_back(XMLUtils::AttributeValue(attribute));
    EXPECT_EQ(values, (std::vector<std::string>{"1", "3"}));
    // Only the first nameLength bytes of the name count.
    EXPECT_EQ(XMLUtils::FindAttribute(*document.first_node(), "bx", 1)->value(), std::string("2"));
}

} // namespace
