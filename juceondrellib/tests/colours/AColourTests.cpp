/*
 * Tests how colours are found by name and how colour texts are turned into colours. Named colours
 * live in a singleton table, which the first two tests destroy before and after use, so they start
 * from the defaults and leave no changes behind. Colour texts are parsed against the constants of
 * a per-test context, directly or through an XML attribute looked up in a node and then in a
 * style. Results are compared as ARGB numbers, while failures show up as exceptions or as an empty
 * optional.
 */
#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "GuiTestSupport.h"
#include "widgets/windows/AWindow.h"
#include "xml/xml_tools.h"
#include "xml/XmlDocument.h"

#include <rapidxml/rapidxml.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using Ondrel::JuceOndrelLib::AColour;
using Ondrel::JuceOndrelLib::AWindow;

namespace {

class ColourTextTest : public testing::Test {
protected:
    ColourTextTest()
    {
        // panel is opaque and half has an alpha of its own, which shows whether a percentage
        // scales or replaces it. The two string constants lead on to a colour text and to the name
        // of a colour constant.
        mContext.mColourConstants.emplace("panel", juce::Colour(0xff102030));
        mContext.mColourConstants.emplace("remix-bg", juce::Colour(0xff000000));
        mContext.mColourConstants.emplace("half", juce::Colour(0x80aabbcc));
        mContext.mStringConstants.emplace("accent", "#336699");
        mContext.mStringConstants.emplace("which", "panel");
    }

    juce::uint32 Parse(const std::string& text) const { return AColour::ColourFromString(mContext, text).getARGB(); }

    Ondrel::JuceOndrelLib::DeclarativeUI::SShared mContext;
};

} // namespace

TEST(NamedColoursTest, DefaultTableAndMissingNames)
{
    CSingleton<AColour>::DestroyInstance();
    const std::pair<const char*, juce::uint32> expected[] = {
        {"combobox-text", 0xffffffff},  {"combobox-bg", 0xff050505},        {"popupmenu-bg", 0xff2e3033},
        {"popupmenu-active-bg", 0xff1b1c1f}, {"popupmenu-text", 0xfff0f0f0}, {"popupmenu-active-text", 0xffffffff},
        {"popupmenu-separator-color", 0xfff0f0f0}, {"popupmenu-header-color", 0xfff0f0f0},
        {"scrollbar-bg", 0x00ffffff},   {"scrollbar-thumb", 0xff878584},    {"label-passive", 0xff7aacde},
        {"label-active-blue", 0xffbfdfff}, {"label-active-orange", 0xffff9900}, {"bg-darkblue", 0xff0f1d2a},
        {"flint-darkgrey", 0xff1a1a1a}, {"flint-grey", 0xffd1d1d1},         {"flint-blue", 0xff008ff7},
        {"sc-default-text", 0xff000000}, {"sc-hover", 0x00ffffff},          {"window-bg", 0xff27272d},
        {"window-title-text", 0xffb3b3b3}, {"window-title-text-inactive", 0xffb3b3b3},
        {"window-title-bg", 0xff111015},
    };
    const AColour& table = *AColour::GetInstance();
    // Equal size together with the lookups below also rules out names that are not in the list.
    EXPECT_EQ(table.Colours().size(), std::size(expected));
    for (const auto& [name, argb] : expected)
        EXPECT_EQ(table.GetColour(name).getARGB(), argb) << name;

    GuiLogRecorder log;
    // A missing name gives opaque red and logs an error on each request. It is not added to the
    // table, whose size is checked again further down.
    EXPECT_EQ(table.GetColour("x").getARGB(), 0xffff0000u);
    EXPECT_EQ(table.GetColour("x").getARGB(), 0xffff0000u);
    EXPECT_EQ(log.CountGui("error", "[GetColour] Colour x not found."), 2u) << log.All();

    // The look-and-feel description changes existing entries only.
    EXPECT_TRUE(AColour::GetInstance()->SetExistingColour("window-bg", juce::Colour(0xff010203)));
    EXPECT_FALSE(AColour::GetInstance()->SetExistingColour("new-name", juce::Colour(0xff010203)));
    EXPECT_EQ(table.GetColour("window-bg").getARGB(), 0xff010203u);
    EXPECT_EQ(table.Colours().size(), std::size(expected));
    // Drops the changed window-bg along with the table; the reference held above is invalid from
    // here on.
    CSingleton<AColour>::DestroyInstance();
}

TEST(NamedColoursTest, DefaultWindowAttributes)
{
    CSingleton<AColour>::DestroyInstance();
    const AWindow::AWindowAttributes attributes;
    EXPECT_EQ(attributes.title, "");
    EXPECT_EQ(attributes.titleHeight, 26);
    EXPECT_TRUE(attributes.showCloseButton);
    EXPECT_EQ(attributes.titleBgColour.getARGB(), 0xff111015u);
    EXPECT_EQ(attributes.titleTextColour.getARGB(), 0xffb3b3b3u);
    EXPECT_EQ(attributes.closeButtonHoverColour.getARGB(), 0x00ffffffu);
    EXPECT_EQ(attributes.titleSeparatorColour.getARGB(), 0xffb3b3b3u);
    EXPECT_FLOAT_EQ(attributes.titleTextX, -1.0f);
    EXPECT_EQ(attributes.closeButtonSize, 0);

    // The colours are read when the record is made.
    AColour::GetInstance()->SetExistingColour("window-title-bg", juce::Colour(0xff445566));
    EXPECT_EQ(AWindow::AWindowAttributes().titleBgColour.getARGB(), 0xff445566u);
    CSingleton<AColour>::DestroyInstance();
}

TEST_F(ColourTextTest, ValidTexts)
{
    // Six digits mean opaque, eight start with the alpha. The number after a slash is a percentage
    // of the constant's own alpha, held between 0 and 100: half/50 takes 0x80 to 0x40, and 150
    // leaves panel at 0xff. The third mix argument is the share of the second colour, held between
    // 0 and 1, so 2 gives white and -1 black.
    const std::pair<const char*, juce::uint32> cases[] = {
        {"#FF8000", 0xffff8000},     {"0xff8000", 0xffff8000},   {"0Xff8000", 0xffff8000},
        {"ff8000", 0xffff8000},      {"#80ff8000", 0x80ff8000},  {"Red", 0xffff0000},
        {" red ", 0xffff0000},       {"white", 0xffffffff},      {"SlateBlue", 0xff6a5acd},
        {"panel", 0xff102030},       {"{panel}", 0xff102030},    {"${panel}", 0xff102030},
        {"panel/150", 0xff102030},   {"panel/0", 0x00102030},    {"panel/-5", 0x00102030},
        {"half/100", 0x80aabbcc},    {"half/50", 0x40aabbcc},    {"mix(#000000,#ffffff,2)", 0xffffffff},
        {"mix(#000000,#ffffff,-1)", 0xff000000},                 {"mix(panel,#ffffff,0)", 0xff102030},
        {"accent", 0xff336699},      // a text constant holding a colour text
        {"which", 0xff102030},       // a text constant naming a colour constant
    };
    for (const auto& [text, argb] : cases)
        EXPECT_EQ(Parse(text), argb) << text;

    const juce::Colour panel(0xff102030);
    // Half of 255 is 127.5, rounded up to 128, or 0x80.
    EXPECT_EQ(Parse("panel/50"), panel.withAlpha(static_cast<juce::uint8>(128)).getARGB());
    EXPECT_EQ(Parse("panel//50"), Parse("panel/50"));
    EXPECT_EQ(Parse("mix(#000000,#ffffff,0.5)"),
              juce::Colour(0xff000000).interpolatedWith(juce::Colour(0xffffffff), 0.5f).getARGB());
    // A nested mixture works as the first colour.
    EXPECT_EQ(Parse("mix(mix(#000000,#ffffff,1),#000000,0)"), 0xffffffffu);
}

TEST_F(ColourTextTest, VariableSyntaxExpandsReferencesInColourTexts)
{
    // With the flag set, a reference is replaced by its string constant before parsing:
    // ${which}/50 becomes panel/50 and so 0x80102030. An unknown reference is quoted unchanged in
    // the error.
    mContext.mVariableSyntax = true;
    EXPECT_EQ(Parse("${accent}"), 0xff336699u);
    EXPECT_EQ(Parse("${which}"), 0xff102030u); // the substituted name is a colour constant
    EXPECT_EQ(Parse("${which}/50"), 0x80102030u);
    EXPECT_EQ(CExceptionMessage([&] { Parse("${unknown}"); }), "Attribute color malformed ${unknown}");
}

TEST_F(ColourTextTest, BadTexts)
{
    // Three or seven digits and a non-hex digit are refused. Before a slash only a constant's name
    // is accepted, so #102030/50 fails although #102030 alone is a colour. remix-bg is a declared
    // constant, yet the mix in its name has it read as a mixture.
    const std::pair<const char*, const char*> cases[] = {
        {"#fff", "Attribute color malformed #fff"},
        {"#ff80001", "Attribute color malformed #ff80001"},
        {"#gg8000", "Attribute color malformed #gg8000"},
        {"nocolour", "Attribute color malformed nocolour"},
        {"panel/", "Attribute color malformed panel/. Expecting color formated as COLOR_NAME/alpha_value."},
        {"a/b/c", "Attribute color malformed a/b/c. Expecting color formated as COLOR_NAME/alpha_value."},
        {"#102030/50", "#102030 is not a valid color constant name."},
        {"mix(#000000,#ffffff)",
         "Attribute color malformed mix(#000000,#ffffff). Expecting color formated as mix(colorA,colorB,amountOfB)."},
        {"remix-bg",
         "Attribute color malformed remix-bg. Expecting color formated as mix(colorA,colorB,amountOfB)."},
        {"", "Attribute color empty"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(CExceptionMessage([&] { Parse(text); }), message) << text;
    // Letters in place of the percentage raise std::invalid_argument, which a handler for
    // CException does not catch.
    EXPECT_THROW(Parse("panel/abc"), std::invalid_argument);
    EXPECT_EQ(CExceptionMessage([&] { AColour::GetColourFromAttribute(nullptr, mContext); }),
              "Attribute color empty - should be tested before calling function");
    // Unlike GetColour, which answers red, this lookup throws for an unknown name.
    EXPECT_EQ(CExceptionMessage([] { AColour::GetColourOrThrow("zz"); }), "Attribute color malformed zz");
    // ParseColourText reports failure by an empty optional instead of an exception.
    EXPECT_FALSE(AColour::ParseColourText("#12345").has_value());
    EXPECT_FALSE(AColour::ParseColourText("#").has_value());
}

TEST_F(ColourTextTest, AttributesFromTheNodeThenTheStyle)
{
    // fill is set in both elements, so 0xff102030 shows that the node goes before the style;
    // border comes from the style alone and stroke from neither. The node pointers belong to the
    // document, which must outlive them.
    auto document = xml_tools::ParseString(
        "<g><n fill='panel' bad='#12'/><s fill='#ffffff' border='red'/></g>", false);
    const auto* node = document->Root()->first_node("n");
    const auto* style = document->Root()->first_node("s");
    EXPECT_EQ(AColour::GetRequiredColourAttribute("fill", node, style, mContext, "Button b").getARGB(), 0xff102030u);
    EXPECT_EQ(AColour::GetRequiredColourAttribute("border", node, style, mContext, "Button b").getARGB(), 0xffff0000u);
    // The last argument is put in front of the message, so the error names the widget concerned.
    EXPECT_EQ(CExceptionMessage([&] { AColour::GetRequiredColourAttribute("stroke", node, style, mContext, "Button b"); }),
              "Button b: Attribute (stroke) required not defined");
    EXPECT_FALSE(AColour::GetOptionalColourAttribute("stroke", node, style, mContext).has_value());
    EXPECT_EQ(AColour::GetOptionalColourAttribute("border", node, style, mContext)->getARGB(), 0xffff0000u);
    // Optional covers absence only: an attribute that is present but malformed still throws.
    EXPECT_EQ(CExceptionMessage([&] { AColour::GetOptionalColourAttribute("bad", node, style, mContext); }),
              "Attribute color malformed #12");
}
