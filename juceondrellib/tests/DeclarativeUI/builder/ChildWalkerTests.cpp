/*
 * Walks small XML snippets and checks which child nodes the visitor is handed and which constants
 * are in force at that moment. Walk and ForEachChildNode expand loops, conditions, with scopes,
 * templates and arrays, while LoopValues and Duplicates call the for and array helpers directly
 * and turn their results into rows of text. The SShared object carries the state between these
 * steps: a loop, scope or template sets constants in it for its content and has to take them out
 * again, also when an error ends the walk. Errors are compared by their full text.
 */
#include "DeclarativeUI/builder/ComponentTemplate.h"
#include "UIBuilderTestSupport.h"
#include "Utils/ArrayDuplicate.h"
#include "Utils/ForSource.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils;
using OrvexTest::MutableXml;
using OrvexTest::Walk;
using Strings = std::vector<std::string>;

TEST(ChildWalker, LoopsConditionsAndFilters)
{
    SShared shared;
    MutableXml loop("<n><for src='I' from='1' to='3'><knob/></for></n>");
    const auto record = Walk(loop.Root(), shared, "knob", 0, "I");
    EXPECT_EQ(record.values, (Strings{"1", "2", "3"}));
    EXPECT_EQ(shared.mStringConstants.count("I"), 0u);

    MutableXml points("<n><point/><if constant='1'><point/></if><line/></n>");
    EXPECT_EQ(Walk(points.Root(), shared, "point").tags, (Strings{"point", "point"}));

    // Without positive_or_negative a value of 2 does not hold, with it set to 1 it does. 0.9 fails
    // in both modes, so a fraction below 1 does not count as a value other than zero.
    struct Case {
        const char* condition;
        bool holds;
    } cases[] = {
        {"constant='1'", true},
        {"constant='2'", false},
        {"constant='2' positive_or_negative='1'", true},
        {"constant='0.9'", false},
        {"constant='0.9' positive_or_negative='1'", false},
        {"constant='-1' positive_or_negative='0'", false},
    };
    for (const Case& c : cases) {
        MutableXml xml(std::string("<n><if ") + c.condition + "><a/></if></n>");
        EXPECT_EQ(Walk(xml.Root(), shared).tags.size(), c.holds ? 1u : 0u) << c.condition;
    }
    MutableXml noConstant("<n><if><a/></if></n>");
    EXPECT_EQ(CExceptionMessage([&] { Walk(noConstant.Root(), shared); }),
              "if: Attribute (constant) required not defined");
}

TEST(ChildWalker, ArraysTemplatesMessagesAndSkippedNodes)
{
    SShared shared;
    MutableXml group("<n><a/><group><b/></group></n>");
    EXPECT_EQ(CExceptionMessage([&] { Walk(group.Root(), shared, {}, kNoArrays); }),
              "<array> and <replace> nodes are not supported in this context. Use <for> instead.");
    // As an array: the node's own duplicate hands its children over (the group among them), then the group's.
    EXPECT_EQ(Walk(group.Root(), shared).tags, (Strings{"a", "group", "b"}));
    MutableXml mixed("<n><replace/><for src='I' from='1' to='2'/></n>");
    EXPECT_EQ(CExceptionMessage([&] { Walk(mixed.Root(), shared); }),
              "Can't mix <for> and <replace> inside the same node");

    // An unknown id is an error, but "template:" with nothing after the colon is handed to the
    // visitor like an ordinary tag. The attribute node beside it is left out.
    MutableXml templates("<n><template:nope/></n>"), bare("<n><template:/><attribute/></n>");
    EXPECT_EQ(CExceptionMessage([&] { Walk(templates.Root(), shared); }),
              "template: invalid id: 'nope' not found in the component template map");
    EXPECT_EQ(Walk(bare.Root(), shared).tags, (Strings{"template:"}));

    GuiLogRecorder log;
    MutableXml message("<n><message title='T' text='3' eval='1'/><message/></n>");
    // Message nodes write to the log and are not handed to the visitor; one without attributes
    // does no harm.
    EXPECT_TRUE(Walk(message.Root(), shared).tags.empty());
    EXPECT_EQ(log.CountGui("notice", "[XML][DEBUG] Message node T: 3. Evaluated to: 3"), 1u);
}

TEST(ChildWalker, TemplatesWalkTheirContentAndStopRecursion)
{
    using Ondrel::JuceOndrelLib::DeclarativeUI::ComponentTemplate;
    SShared shared;
    // "self" instantiates itself: each level shadows D and must put it back.
    MutableXml definitions("<templates><template id='box'><attribute name='D' type='double' default='1'/><knob/>"
                           "</template><template id='self'><attribute name='D' type='double' default='D+1'/>"
                           "<template:self/></template></templates>");
    // D='5' on the use replaces the template's default of 1. In "self" the inner use gives no D,
    // so each level works out its default 'D+1' from the level around it: 0, then 1, then 2.
    MutableXml use("<n><template:box D='5'/></n>");
    ComponentTemplate::LoadTemplates(definitions.Root(), shared, {});
    bool inTemplate = false;
    double seen = 0.0;
    // The state is copied inside the visitor because the flag and D exist only while the
    // template's content is walked; the checks after the walk find both put back.
    ForEachChildNode(use.Root(), shared, {}, [&](rapidxml::xml_node<char>*) {
        inTemplate = shared.mInTemplate;
        seen = shared.mNumericConstants.at("D");
    }, 0);
    EXPECT_TRUE(inTemplate);
    EXPECT_DOUBLE_EQ(seen, 5.0);
    EXPECT_FALSE(shared.mInTemplate);
    EXPECT_EQ(shared.mNumericConstants.count("D"), 0u);
    MutableXml recursive("<n><template:self D='0'/></n>");
    EXPECT_EQ(CExceptionMessage([&] { Walk(recursive.Root(), shared); }),
              "template: 'self' nested more than 64 levels deep (does it contain itself?)");
    // The error is thrown from deep inside the nesting, so this shows that the flag and the
    // shadowed D are also restored while the exception unwinds.
    EXPECT_FALSE(shared.mInTemplate);
    EXPECT_EQ(shared.mNumericConstants.count("D"), 0u);
}

TEST(ChildWalker, WithScopes)
{
    SShared shared;
    // Attributes belong together by their number: both 'double' and 'string' are without one here
    // and so belong to src, not to src2. That gives src two kinds of value, which is refused.
    MutableXml both("<n><with src='A' double='2.7' src2='B' string='x'/></n>");
    EXPECT_EQ(CExceptionMessage([&] { Walk(both.Root(), shared); }), "<with>: src can't have both string and double.");
    MutableXml none("<n><with src='A' src2='B'/></n>");
    EXPECT_EQ(CExceptionMessage([&] { Walk(none.Root(), shared); }), "<with>: src needs string or double or color.");

    // A double is readable in two forms: as the string "2", cut to a whole number, and as the
    // number 2.7. The node b stands after the scope and must see neither.
    MutableXml scope("<n><with src='N' double='2.7'><a/></with><b/></n>");
    std::vector<std::pair<std::string, double>> seen;
    ForEachChildNode(
        scope.Root(), shared, {},
        [&](rapidxml::xml_node<char>*) {
            const auto number = shared.mNumericConstants.find("N");
            seen.emplace_back(shared.mStringConstants.count("N") ? shared.mStringConstants.at("N") : "<none>",
                              number == shared.mNumericConstants.end() ? -1.0 : number->second);
        },
        0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("2"), 2.7));
    EXPECT_EQ(seen[1], std::make_pair(std::string("<none>"), -1.0));
}

// The values each source had in every iteration, joined with "-"; or the error.
std::vector<std::string> LoopValues(const std::string& attributes, SShared& shared, bool numeric = false)
{
    MutableXml xml("<for " + attributes + "/>");
    std::vector<std::string> rows;
    const std::string error = CExceptionMessage([&] {
        auto sources = XMLUtils::ReadForNode(xml.Root(), shared);
        for (;;) {
            bool more = true;
            // The call stands left of the && so that every source advances in each round, even
            // when an earlier one has just ended. With the operands swapped, later sources would
            // be skipped in the last round and their constants could stay behind.
            for (auto& source : sources)
                more = XMLUtils::AdvanceForSource(source, shared, numeric) && more;
            if (!more)
                break;
            std::string row;
            for (const auto& source : sources)
                row += (row.empty() ? "" : "-") + shared.mStringConstants.at(source.name);
            rows.push_back(row);
        }
        // A source that has run out should have removed its constant; one still present adds a
        // "left:" row, which no expected list contains.
        for (const auto& source : sources)
            if (shared.mStringConstants.count(source.name) != 0)
                rows.push_back("left: " + source.name);
    });
    if (error != "(no exception)")
        rows.push_back(error);
    return rows;
}

TEST(ForLoops, ValuesOfOneTable)
{
    // Letters take their case from 'from', so 'a' to 'D' gives "a" to "d". A list drops empty
    // fields but keeps spaces, so 'x, y,,z' gives three values, the second being " y". A step that
    // misses the end stops before it: 1 to 4 by 2 gives 1 and 3. Both ends count towards the
    // limit, so 0 to 1000000 is 1000001 values.
    struct Case {
        const char* attributes;
        Strings expected;
    } cases[] = {
        {"src='I' from='1' to='3'", {"1", "2", "3"}},
        {"src='I' from='1' to='3' inclusive='false'", {"1", "2"}},
        {"src='I' from='3' to='1'", {"3", "2", "1"}},
        {"src='I' from='2' to='2'", {"2"}},
        {"src='I' from='2' to='2' inclusive='0'", {}},
        {"src='I' from='a' to='D'", {"a", "b", "c", "d"}},
        {"src='I' from='C' to='A' inc='2'", {"C", "A"}},
        {"src='I' in='x, y,,z'", {"x", " y", "z"}},
        {"src='I' in=',,'", {}},
        {"src='I' from='1' to='4' inc='2'", {"1", "3"}},
        {"src='I' from='1' to='4' inc='0'", {"<for>: src needs a positive 'inc' (0)."}},
        {"src='I' from='1' to='3' src2='C' in2='a,b,c'", {"1-a", "2-b", "3-c"}},
        {"src='I' from='1' to='3' src2='B' in2='a,b'",
         {"<for>: All src must have the same number of values (2 values for B conflicts with 3 for previous srcs."}},
        {"src2='I' from2='1' to2='3'", {"<for>: requires at least one src."}},
        {"src='I' from='1' to='3' src2='B' in2='a' from2='1'",
         {"<for>: src2 can't have both 'in2' and 'from2'/'to2' for the same src."}},
        {"src='I' from='1'", {"<for>: src needs 'from' and 'to', or 'in'."}},
        {"src='C' in='x,y,z' index='N'", {"x-1", "y-2", "z-3"}},
        {"src='I' from='0' to='1000000'", {"<for>: src gives 1000001 values, more than 100000."}},
    };
    for (const Case& c : cases) {
        SShared shared;
        EXPECT_EQ(LoopValues(c.attributes, shared), c.expected) << c.attributes;
    }
}

TEST(ForLoops, NumericValuesNestingAndTheWorkedExample)
{
    SShared shared;
    MutableXml xml("<for src='V' in='0.5,1.5,2.5'/>");
    auto sources = XMLUtils::ReadForNode(xml.Root(), shared);
    std::vector<std::pair<std::string, double>> seen;
    // Runs until the call returns false, which is also the step that removes the constant again.
    // As a number the first value keeps its fraction, while 1.5 is stored as 1.0 and 2.5 as 2.0;
    // the strings stay as written.
    while (XMLUtils::AdvanceForSource(sources[0], shared, true))
        seen.emplace_back(shared.mStringConstants.at("V"), shared.mNumericConstants.at("V"));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, double>>{{"0.5", 0.5}, {"1.5", 1.0}, {"2.5", 2.0}}));
    EXPECT_EQ(shared.mNumericConstants.count("V"), 0u);

    // An inner loop may not reuse the outer loop's name: the walk stops instead of shadowing it,
    // unlike a template's attribute.
    MutableXml nested("<n><for src='I' from='1' to='2'><for src='I' from='1' to='2'><a/></for></for></n>");
    EXPECT_EQ(CExceptionMessage([&] { Walk(nested.Root(), shared); }), "String constant I already exists !");

    SShared brace;
    brace.mVariableSyntax = true;
    MutableXml example("<n><for src='I' from='1' to='3' src2='COLOR' in2='red,green,blue' index='N'>"
                       "<knob name='knob_${I}_${COLOR}'/></for></n>");
    std::vector<std::string> names;
    ForEachChildNode(
        example.Root(), brace, "knob",
        [&](rapidxml::xml_node<char>* knob) { names.push_back(brace.ReplaceConstants(knob->first_attribute("name")->value())); },
        kNumericLoopValues);
    EXPECT_EQ(names, (Strings{"knob_1_red", "knob_2_green", "knob_3_blue"}));
    EXPECT_TRUE(brace.mStringConstants.empty());
    EXPECT_EQ(brace.mNumericConstants.count("N"), 0u);
}

// Each duplicate's aliases as "NAME=value" joined with " ", or the error.
std::vector<std::string> Duplicates(const std::string& children)
{
    // The braces syntax is switched on because the item cases build their values from '${N}'.
    SShared shared;
    shared.mVariableSyntax = true;
    MutableXml xml("<array>" + children + "</array>");
    std::vector<std::string> rows;
    const std::string error = CExceptionMessage([&] {
        for (const auto& duplicate : XMLUtils::ReplaceNodeGetListOfAliasMap(xml.Root(), shared)) {
            std::string row(duplicate.node->name());
            for (const auto& [name, value] : duplicate.aliases)
                row += " " + name + "=" + value;
            rows.push_back(row);
        }
    });
    if (error != "(no exception)")
        rows.push_back(error);
    return rows;
}

TEST(Arrays, DuplicatesOfOneTable)
{
    // With a falling range the second counter still rises and ends at from2: N from 3 to 1 with
    // from2 10 gives M 8, 9, 10. Letters can't pass Z, so four values starting at 'x' fail. Items
    // add up: each one gives a further duplicate that also keeps the aliases of the items before
    // it. A group adds its duplicates after the array's own.
    struct Case {
        const char* children;
        Strings expected;
    } cases[] = {
        {"<replace src='N' from='1' to='3'/>", {"array N=1", "array N=2", "array N=3"}},
        {"<replace src='N' from='3' to='1'/>", {"array N=3", "array N=2", "array N=1"}},
        {"<replace src='N' from='a' to='c'/>", {"array N=a", "array N=b", "array N=c"}},
        {"<replace src='N' from='A' to='c'/>", {"array N=A", "array N=B", "array N=C"}},
        {"<replace src='N' from='1' to='3' src2='M' from2='10'/>",
         {"array M=10 N=1", "array M=11 N=2", "array M=12 N=3"}},
        {"<replace src='N' from='3' to='1' src2='M' from2='10'/>",
         {"array M=8 N=3", "array M=9 N=2", "array M=10 N=1"}},
        {"<replace src='N' from='1' to='3' src2='M' from2='x'/>", {"array M=x N=1", "array M=y N=2", "array M=z N=3"}},
        {"<replace src='N' from='1' to='4' src2='M' from2='x'/>",
         {"Can't use letters in array node because it would go after Z."}},
        {"<replace/>", {"array"}},
        {"<replace src='N' from='1' to='2'><item src='A' dest='a${N}'/><item src='B' dest='b${N}'/></replace>",
         {"array A=a1 N=1", "array A=a1 B=b1 N=1", "array A=a2 N=2", "array A=a2 B=b2 N=2"}},
        {"<group><replace src='N' from='1' to='2'/></group>", {"array", "group N=1", "group N=2"}},
        {"<group/><knob/>",
         {"Group failed in array: as soon as there is a group, we cant have different children - move it to a "
          "group wihtout replace"}},
        {"<replace><item src='A'/></replace>", {"Attribute (dest) required not defined"}},
        {"<replace src='N' from='0' to='1000000'/>", {"Array node gives more than 100000 duplicates."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Duplicates(c.children), c.expected) << c.children;
}

TEST(Arrays, DuplicatesPutTheirAliasesInForce)
{
    SShared shared;
    shared.mVariableSyntax = true;
    // Aliases may only set string constants that already exist, so these are defined as empty
    // first; the X case below shows the error otherwise.
    shared.mStringConstants = {{"N", ""}, {"C", ""}, {"LABEL", ""}};
    MutableXml xml("<array><replace src='N' from='1' to='2' src2='C' from2='a'><item src='LABEL' dest='Knob ${N}'/>"
                   "</replace><knob/></array>");
    std::vector<std::string> seen;
    // During each visit the aliases can be read as constants: LABEL arrives as "Knob 1", with N
    // already replaced, and N can be read as a number too.
    XMLUtils::ForEachArrayDuplicate(
        xml.Root(), shared, "knob",
        [&](rapidxml::xml_node<char>*) {
            seen.push_back(shared.mStringConstants.at("N") + "," + shared.mStringConstants.at("C") + "," +
                           shared.mStringConstants.at("LABEL") + "," +
                           std::to_string(static_cast<int>(shared.mNumericConstants.at("N"))));
        },
        true);
    EXPECT_EQ(seen, (Strings{"1,a,Knob 1,1", "2,b,Knob 2,2"}));

    SShared missing;
    MutableXml alias("<array><replace src='X' from='1' to='1'/><knob/></array>");
    EXPECT_EQ(CExceptionMessage([&] { Walk(alias.Root(), missing); }),
              "Constant X has not been defined in string constants");
}

} // namespace

namespace {

TEST(ChildWalker, TitledLoopsAndArraysAreTimed)
{
    GuiLogRecorder log;
    SShared shared;
    shared.mStringConstants["N"] = "";
    OrvexTest::MutableXml xml("<n title='Panel'><for title='Knobs' src='I' from='1' to='2'><a/></for>"
                              "<array title='Pads'><replace src='N' from='1' to='2'/><b/></array></n>");
    EXPECT_EQ(Walk(xml.Root(), shared, {}, kTimeLoops).tags, (Strings{"a", "a", "b", "b"}));
    std::size_t timed = 0;
    // The match stops before the measured part of the line, which varies from run to run. For
    // loops and arrays share the words "Build Array", and a total of 2 means one line per titled
    // node, not one per repetition.
    for (const std::string& line : log.Lines())
        if (line.find("Build Array Knobs - parent : Panel : ") != std::string::npos ||
            line.find("Build Array Pads - parent : Panel : ") != std::string::npos)
            ++timed;
    EXPECT_EQ(timed, 2u);
}

} // namespace
