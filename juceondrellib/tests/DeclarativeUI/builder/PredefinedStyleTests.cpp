#include "UIBuilderTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils::GetStyle;
using Ondrel::JuceOndrelLib::DeclarativeUI::UIBuilderUtils::GetStyleFromTable;
using OrvexTest::FakeBuilder;
using OrvexTest::MutableXml;

// "name=value" of every attribute, then the children's tags.
std::string Describe(const rapidxml::xml_node<char>* node)
{
    std::string text;
    for (const auto* a = node->first_attribute(); a != nullptr; a = a->next_attribute())
        text += std::string(a->name()) + "=" + a->value() + " ";
    for (const auto* c = node->first_node(); c != nullptr; c = c->next_sibling())
        text += std::string("<") + c->name() + ">";
    return text;
}

class PredefinedStyles : public testing::Test {
protected:
    // Defines each predefined-style child of the text; the first error's message, or "ok".
    std::string Define(const std::string& styles)
    {
        mFiles.push_back(std::make_unique<MutableXml>("<predefined-styles>" + styles + "</predefined-styles>"));
        const std::string message = CExceptionMessage([&] {
            for (auto* style = mFiles.back()->Root()->first_node(); style != nullptr; style = style->next_sibling())
                mBuilder.ReadPredefinedStyle(style);
        });
        return message == "(no exception)" ? "ok" : message;
    }
    rapidxml::xml_node<char>* Style(const std::string& name) { return mBuilder.Shared().mPredefinedStyles.at(name); }

    FakeBuilder mBuilder;
    std::vector<std::unique_ptr<MutableXml>> mFiles;
};

TEST_F(PredefinedStyles, InheritanceMergesAttributesAndChildren)
{
    ASSERT_EQ(Define("<predefined-style title='Base' a='1' b='2'><base-child/></predefined-style>"
                     "<predefined-style title='Big:Base' b='3' c='4'><own-child/></predefined-style>"
                     "<predefined-style title='Huge:Big' d='5'/>"),
              "ok");
    EXPECT_EQ(Describe(Style("Big")), "a=1 b=3 c=4 <base-child><own-child>");
    EXPECT_EQ(Describe(Style("Huge")), "a=1 b=3 c=4 d=5 <base-child><own-child>");
    // The defining node keeps its title, so the file's styles can be removed again.
    EXPECT_EQ(Describe(mFiles.back()->Root()->first_node()->next_sibling()), "title=Big:Base b=3 c=4 <own-child>");
}

TEST_F(PredefinedStyles, NamesAndErrors)
{
    struct Case {
        const char* styles;
        const char* expected;
    } cases[] = {
        // Split at the first colon: the parent's name is "B:C".
        {"<predefined-style title='A:B:C'/>", "Style    B:C not found in predefined styles so A can't inherits from"},
        {"<predefined-style title='Big:'/>", "Style     not found in predefined styles so Big can't inherits from"},
        {"<predefined-style title='Big'/><predefined-style title='Big'/>",
         "Style    Big already found    in predefined styles"},
        {"<predefined-style/>", "Attribute (title) required not defined"},
    };
    for (const Case& c : cases) {
        PredefinedStyles::mBuilder.Shared().mPredefinedStyles.clear();
        EXPECT_EQ(Define(c.styles), c.expected) << c.styles;
    }
    mBuilder.Shared().mPredefinedStyles.clear();
    ASSERT_EQ(Define("<predefined-style title='Base'/><predefined-style title=':Base'/>"), "ok");
    EXPECT_EQ(mBuilder.Shared().mPredefinedStyles.count(""), 1u);
}

TEST_F(PredefinedStyles, LookupsAndCleaning)
{
    auto& shared = mBuilder.Shared();
    shared.mVariableSyntax = true;
    shared.mStringConstants["PREFIX"] = "Big";
    ASSERT_EQ(Define("<predefined-style title='Base' a='1'/><predefined-style title='${PREFIX}Knob:Base'/>"), "ok");
    MutableXml widget("<knob predefined-style='${PREFIX}Knob'/>"), unknown("<knob predefined-style='X'/>");
    const auto* attribute = widget.Root()->first_attribute("predefined-style");
    EXPECT_EQ(GetStyle(shared, attribute), Style("BigKnob"));
    EXPECT_EQ(CExceptionMessage([&] { GetStyleFromTable(attribute, shared.mPredefinedStyles); }),
              "Style ${PREFIX}Knob not existing");
    EXPECT_EQ(CExceptionMessage([&] { GetStyle(shared, unknown.Root()->first_attribute("predefined-style")); }),
              "Style X not existing");
    EXPECT_EQ(GetStyle(shared, nullptr), nullptr);

    mBuilder.CleanPredefinedStylesFromNode(mFiles.back()->Root());
    EXPECT_EQ(shared.mPredefinedStyles.size(), 0u);
    ASSERT_EQ(Define("<predefined-style title='Base'/>"), "ok");
    MutableXml inheriting("<predefined-styles><predefined-style title='Big:Base'/><predef-xml-file/></predefined-styles>");
    mBuilder.ReadPredefinedStyle(inheriting.Root()->first_node());
    mBuilder.CleanPredefinedStylesFromNode(inheriting.Root());
    EXPECT_EQ(shared.mPredefinedStyles.count("Big"), 0u);
    EXPECT_EQ(shared.mPredefinedStyles.count("Base"), 1u);
    MutableXml stranger("<predefined-styles><foo/></predefined-styles>");
    EXPECT_EQ(CExceptionMessage([&] { mBuilder.CleanPredefinedStylesFromNode(stranger.Root()); }),
              "predefined-styles    - Node not existing    foo");
}

} // namespace
