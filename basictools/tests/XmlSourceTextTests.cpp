/*
 * Checks the functions that work on XML as source text, so that one node of a file can be
 * rewritten while the rest keeps its comments and spacing. The small text helpers come first, then
 * FindNodeSpanInText, which locates a parsed node in the text, and then ReplaceNodeInFile, which
 * writes the printed node over such a span. FindByTitle fetches nodes from the parsed tree, and
 * kSource is the shared sample. Where a node cannot be matched for certain, the expected answer is
 * false and an unchanged file.
 */
#include "TemporaryFolder.h"
#include "xml/XmlSourceText.h"
#include "xml/xml_tools.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using xml_tools::Node;

TEST(XmlSourceTextTest, SplitAtColon)
{
    struct Case {
        std::string text, before, after;
    };
    // The first colon splits, so "a:b:c" leaves "b:c" behind it. Text without a colon empties both
    // outputs, which is why they start as "old": a value left over from before would show.
    for (const Case& c : std::vector<Case>{{"a:b:c", "a", "b:c"}, {"abc", "", ""}, {":x", "", "x"}, {"x:", "x", ""}}) {
        std::string before = "old";
        std::string after = "old";
        xml_tools::SplitAtColon(c.text, before, after);
        EXPECT_EQ(before, c.before) << c.text;
        EXPECT_EQ(after, c.after) << c.text;
    }
}

TEST(XmlSourceTextTest, AttributeValuesInText)
{
    struct Case {
        std::string text;
        std::string name;
        bool stopAtColon;
        std::string value;
    };
    // Blanks are accepted on either side of the equals sign. A value without its closing quote
    // runs to the end of the text, and a missing or empty name gives an empty value. With
    // stopAtColon the value ends before its first colon, so "main:dark" reads as "main".
    const std::vector<Case> cases = {
        {R"(<w title="main:dark" x="1"/>)", "title", true, "main"},
        {R"(<w title="main:dark" x="1"/>)", "title", false, "main:dark"},
        {R"(<w title = "a:b"/>)", "title", false, "a:b"},
        {R"(<w title ="a"/>)", "title", false, "a"},
        {R"(<w title= "a"/>)", "title", true, "a"},
        {R"(<w title="open)", "title", false, "open"},
        {R"(<w x ="1" x="2"/>)", "x", false, "2"},    // the patterns are tried in order over the whole text
        {R"(<w subtitle="s"/>)", "title", false, "s"}, // a plain substring search
        {R"(<w x="1"/>)", "title", false, ""},
        {R"(<w x="1"/>)", "", false, ""},
        {"", "x", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xml_tools::GetAttributeValueFromText(c.text, c.name, c.stopAtColon), c.value) << c.text;
    // The result is the offset of the name itself, after the blank: the t of title is character 9,
    // counted from 0.
    EXPECT_EQ(xml_tools::FindAttributeInText(R"(<w a="1" title = "x"/>)", "title"), 9u);
    EXPECT_EQ(xml_tools::FindAttributeInText(R"(<w a="1"/>)", "title"), std::string::npos);
}

TEST(XmlSourceTextTest, RemoveAttributeKeepsTheBlanksAround)
{
    struct Case {
        std::string text, name, result;
    };
    // The blank before and the blank after both stay, which leaves two in a row. An unclosed value
    // is removed up to the end of the text.
    const std::vector<Case> cases = {
        {R"(<w a="1" title="x:y" b="2"/>)", "title", R"(<w a="1"  b="2"/>)"},
        {R"(<w a="1" title = "x" b="2"/>)", "title", R"(<w a="1"  b="2"/>)"},
        {R"(<w a="1"/>)", "title", R"(<w a="1"/>)"},
        {R"(<w a="1" title="open)", "title", R"(<w a="1" )"},
    };
    // Each case is copied, because the function edits the text in place.
    for (Case c : cases) {
        xml_tools::RemoveAttributeFromText(c.text, c.name);
        EXPECT_EQ(c.text, c.result);
    }
}

TEST(XmlSourceTextTest, PredefinedStyleTitle)
{
    // The title comes from two places: a predefined-style element gives its own title, another
    // element gives its predefined-style attribute unchanged, colon part included. The second knob
    // has a title but no such attribute, so it gives an empty string, as does a null node.
    auto doc = xml_tools::ParseString(R"(<rootnode><predefined-style title="dark"/><knob predefined-style="dark:x"/>)"
                                      R"(<knob title="k"/></rootnode>)",
                                      false);
    const Node* style = doc->Root()->first_node("predefined-style");
    const Node* user = doc->Root()->first_node("knob");
    EXPECT_EQ(xml_tools::GetPredefinedStyleTitle(style), "dark");
    EXPECT_EQ(xml_tools::GetPredefinedStyleTitle(user), "dark:x");
    EXPECT_EQ(xml_tools::GetPredefinedStyleTitle(user->next_sibling()), "");
    EXPECT_EQ(xml_tools::GetPredefinedStyleTitle(nullptr), "");
}

// The file as its author wrote it: comments, odd spacing, attribute order.
const std::string kSource = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                            "<rootnode>\n"
                            "  <!-- knobs -->\n"
                            "  <knob  x=\"1\" title=\"cutoff\"   y=\"2\"/>\n"
                            "    <group title=\"env\">\n"
                            "        <knob title=\"attack\"/>   <knob title=\"decay\" />\n"
                            "    </group>\n"
                            "  <knob subtitle=\"gain\" title=\"level\"/><knob title=\"gain\"/>\n"
                            "</rootnode>\n";

// Depth-first search in document order: a node is tested before its children, and its whole
// subtree before its next sibling. The first match wins and null means none. The parent itself is
// not tested and must not be null. The node returned belongs to the parsed document.
const Node* FindByTitle(const Node* parent, const std::string& title)
{
    for (const Node* node = parent->first_node(); node; node = node->next_sibling()) {
        if (const auto* attribute = node->first_attribute("title"); attribute && attribute->value() == title)
            return node;
        if (const Node* inner = FindByTitle(node, title))
            return inner;
    }
    return nullptr;
}

TEST(XmlSourceTextTest, NodeSpans)
{
    // The tree comes from the same text that is searched, so each titled node has a place in it.
    auto doc = xml_tools::ParseString(kSource, false);
    struct Case {
        std::string title;
        std::string span;
    };
    // A span runs from the opening bracket to one past the closing one, so the blank in "decay" is
    // part of it and a group reaches to its end tag. The indentation before the node and the line
    // end after it are left out.
    const std::vector<Case> cases = {
        {"cutoff", R"(<knob  x="1" title="cutoff"   y="2"/>)"},
        {"decay", R"(<knob title="decay" />)"},
        {"env", "<group title=\"env\">\n        <knob title=\"attack\"/>   <knob title=\"decay\" />\n    </group>"},
        {"gain", R"(<knob title="gain"/>)"}, // not the subtitle of the node before it
    };
    for (const Case& c : cases) {
        size_t start = 0;
        size_t end = 0;
        ASSERT_TRUE(xml_tools::FindNodeSpanInText(kSource, FindByTitle(doc->Root(), c.title), 0, start, end)) << c.title;
        EXPECT_EQ(kSource.substr(start, end - start), c.span);
    }
}

// Spans that cannot be told for certain are refused rather than guessed.
TEST(XmlSourceTextTest, UncertainSpansAreRefused)
{
    // Each source is parsed on its own and its first child is then looked up in the separate text
    // below. The tree and the text can therefore disagree, which is what these cases need.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"no title", R"(<rootnode><knob x="1"/></rootnode>)"},
        {"title not in the file", R"(<rootnode><knob title="other"/></rootnode>)"},
        {"child without title", R"(<rootnode><group title="env"><knob/></group></rootnode>)"},
        {"another element has the title", R"(<rootnode><slider title="cutoff"/></rootnode>)"},
        {"written with an end tag", R"(<rootnode><knob title="cutoff"></knob></rootnode>)"},
        {"comment after the last child", "<rootnode><group title=\"env\"><knob title=\"a\"/><!-- x --></group></rootnode>"},
    };
    // Here "cutoff" belongs first to a knob with a separate end tag and then to a slider, and a
    // comment follows the group's last child.
    const std::string file = "<rootnode>\n<knob title=\"cutoff\"></knob>\n<slider title=\"cutoff\"/>\n"
                             "<group title=\"env\"><knob title=\"a\"/><!-- x --></group>\n</rootnode>\n";
    for (const auto& [what, source] : cases) {
        auto doc = xml_tools::ParseString(source, false);
        const Node* node = doc->Root()->first_node();
        size_t start = 0;
        size_t end = 0;
        EXPECT_FALSE(xml_tools::FindNodeSpanInText(file, node, 0, start, end)) << what;
    }
    size_t start = 0;
    size_t end = 0;
    auto doc = xml_tools::ParseString(kSource, false);
    // A start offset beyond the end of the text is an ordinary refusal, not an out_of_range
    // exception.
    EXPECT_FALSE(xml_tools::FindNodeSpanInText(kSource, FindByTitle(doc->Root(), "cutoff"), kSource.size() + 1, start, end));
    EXPECT_FALSE(xml_tools::FindNodeSpanInText(kSource, nullptr, 0, start, end));
}

// Gives each test its own folder holding gui.xml with the text of kSource. FileCount shows whether
// a replacement left anything else beside it.
class ReplaceNodeInFileTest : public ::testing::Test {
protected:
    std::string Contents() const { return TemporaryFolder::ReadFile(mPath); }
    size_t FileCount() const
    {
        // Counts the direct entries of the folder; the empty braces make the end iterator.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(mFolder.Path()), {}));
    }

    // Must stay declared before mPath, whose initializer writes into this folder; members are
    // initialized in the order of declaration.
    TemporaryFolder mFolder;
    std::string mPath = mFolder.WriteFile("gui.xml", kSource);
};

TEST_F(ReplaceNodeInFileTest, OnlyTheNodesLineChanges)
{
    auto doc = xml_tools::ParseString(kSource, false);
    // FindByTitle works on const nodes. The document itself is not const, so changing the node
    // through the cast is allowed.
    Node* knob = const_cast<Node*>(FindByTitle(doc->Root(), "cutoff"));
    // The file does not have this attribute yet, and the node is still found in it.
    xml_tools::AddAttribute(doc->Document(), knob, "color", "red");
    ASSERT_TRUE(xml_tools::ReplaceNodeInFile(mPath, knob));
    std::string expected = kSource;
    // The line end is part of the replaced text, because the printed node brings its own. The two
    // blanks of indentation before the node stay, while the extra blanks inside the tag are lost.
    const std::string before = "<knob  x=\"1\" title=\"cutoff\"   y=\"2\"/>\n";
    expected.replace(expected.find(before), before.size(), "<knob x=\"1\" title=\"cutoff\" y=\"2\" color=\"red\"/>\n");
    EXPECT_EQ(Contents(), expected);

    // The same tree is used again, now against a file that the first replacement has already
    // changed.
    Node* group = const_cast<Node*>(FindByTitle(doc->Root(), "env"));
    xml_tools::AddAttribute(doc->Document(), group->last_node(), "x", "3");
    ASSERT_TRUE(xml_tools::ReplaceNodeInFile(mPath, group));
    const std::string oldGroup = "<group title=\"env\">\n        <knob title=\"attack\"/>   <knob title=\"decay\" />\n"
                                 "    </group>\n";
    // The group is printed as if it stood at the top level: its children get one tab and its end
    // tag none, whatever the indentation was in the file.
    expected.replace(expected.find(oldGroup), oldGroup.size(),
                     "<group title=\"env\">\n\t<knob title=\"attack\"/>\n\t<knob title=\"decay\" x=\"3\"/>\n</group>\n");
    EXPECT_EQ(Contents(), expected);

    // Without its last child the group no longer matches the file's text: refused, not guessed.
    group->remove_last_node();
    EXPECT_FALSE(xml_tools::ReplaceNodeInFile(mPath, group));
    EXPECT_EQ(Contents(), expected);
    EXPECT_EQ(FileCount(), 1u); // no temporary file left behind
}

TEST_F(ReplaceNodeInFileTest, NodeFollowedByAnotherOnItsLineKeepsThatOne)
{
    auto doc = xml_tools::ParseString(kSource, false);
    const Node* level = FindByTitle(doc->Root(), "level");
    ASSERT_TRUE(xml_tools::ReplaceNodeInFile(mPath, level));
    std::string expected = kSource;
    const std::string before = "<knob subtitle=\"gain\" title=\"level\"/>";
    // The printed node ends with a newline that was not there before, so the knob titled "gain"
    // moves to a line of its own but is otherwise kept.
    expected.replace(expected.find(before), before.size(), "<knob subtitle=\"gain\" title=\"level\"/>\n");
    EXPECT_EQ(Contents(), expected);
}

TEST_F(ReplaceNodeInFileTest, RefusalsLeaveTheFileAlone)
{
    // The first knob has a title that the file lacks, the second has no title to search for.
    auto doc = xml_tools::ParseString(R"(<rootnode><knob title="missing"/><knob x="1"/></rootnode>)", false);
    EXPECT_FALSE(xml_tools::ReplaceNodeInFile(mPath, doc->Root()->first_node()));
    EXPECT_FALSE(xml_tools::ReplaceNodeInFile(mPath, doc->Root()->last_node()));
    EXPECT_FALSE(xml_tools::ReplaceNodeInFile(mPath, nullptr));
    EXPECT_EQ(Contents(), kSource);
    EXPECT_FALSE(xml_tools::ReplaceNodeInFile(mFolder.Path() + "/absent.xml", doc->Root()->first_node()));
    EXPECT_FALSE(xml_tools::ReplaceNodeInFile(mFolder.WriteFile("empty.xml"), doc->Root()->first_node()));
    // gui.xml and empty.xml: the failed call did not create absent.xml.
    EXPECT_EQ(FileCount(), 2u);
}

} // namespace
