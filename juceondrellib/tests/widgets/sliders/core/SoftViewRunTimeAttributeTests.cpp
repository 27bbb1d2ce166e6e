// What the rest of the GUI reaches of the bar and knob views at run time:
// their colour slots (the text read as hexadecimal), the repaints that slots
// and attribute setters ask for, the shadow offset text, the knob's centre
// colours and the flag they decide, the centre position texts, the ring
// gradient's direction text and the bar's foreground gradient slot.
#include "DeclarativeUI/attributes/AttributeValue.h"
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "widgets/sliders/RepaintCounter.h"
#include "widgets/sliders/SliderBench.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "widgets/sliders/views/SoftBar.h"
#include "widgets/sliders/views/SoftKnob.h"

#include <gtest/gtest.h>

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::AttributeValue;
using Ondrel::JuceOndrelLib::Gradient;
using Ondrel::JuceOndrelLib::SoftBar;
using Ondrel::JuceOndrelLib::SoftKnob;

namespace {

using TextSlot = void(const std::string&);

// Reaches the bar and the knob by name alone, as other parts of the interface would: Get() and
// Set() go through the entry of the view's attribute map, CallSlot() through the name of a slot. A
// RepaintCounter on the view counts the repaints asked for, and Take() returns the count and
// starts again from 0, so each check covers what happened since the Take() before it. The tests
// tell apart slots that repaint on every call, setters that repaint on a change and centre colours
// that don't repaint at all. Texts that can't be parsed must leave the stored value as it was.
AttributeValue Get(const Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent& view, const char* name)
{
    return view.GetAttributesMap().GetEntry(name).getter(view);
}
void Set(Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent& view, const char* name, const AttributeValue& value)
{
    view.GetAttributesMap().GetEntry(name).setter(view, value);
}
juce::uint32 ColourOf(const Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent& view, const char* name)
{
    return static_cast<juce::Colour>(Get(view, name)).getARGB();
}

TEST(SoftViewRunTime, ColourSlotsReadTheTextAsHexadecimalAndRepaintOnce)
{
    SliderBench bench;
    SoftBar& bar = bench.Widget<SoftBar>("softbar", "w='40' h='80'");
    RepaintCounter repaints(bar);
    // Reading stops at the first character that is no hexadecimal digit: "ff3a3a3aq" keeps its
    // eight digits, while "#00ff00" and "zz" yield none and give transparent white. Leading spaces
    // and 0x are accepted. Of nine digits the low 32 bits remain, so 1ff00ff00 becomes ff00ff00.
    const std::pair<const char*, juce::uint32> cases[] = {
        {"ff00ff00", 0xff00ff00u},   {"#00ff00", 0x00ffffffu},    {"", 0x00ffffffu},
        {"zz", 0x00ffffffu},         {"1ff00ff00", 0xff00ff00u},  {"  0x80ff0000", 0x80ff0000u},
        {"ff3a3a3aq", 0xff3a3a3au},  {"1234567890abcdef01", 0x00ffffffu}, // past 64 bits
    };
    for (const auto& [text, argb] : cases) {
        CallSlot<TextSlot>(bar, "SetCenterColor", std::string(text));
        EXPECT_EQ(ColourOf(bar, "center-color"), argb) << '"' << text << '"';
        // Rows two to four set the same colour in a row and still expect one repaint each.
        EXPECT_EQ(repaints.Take(), 1) << "the slot repaints without comparing: " << text;
    }
    // A name that differs only in case is none of the bar's.
    Ondrel::JuceOndrelLib::DeclarativeUI::SignalInfo info;
    EXPECT_FALSE(static_cast<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent&>(bar).GetSlot("setCenterColor", info));
    EXPECT_FALSE(static_cast<Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent&>(bar).GetSlot("SETCENTERCOLOR", info));
}

TEST(SoftViewRunTime, PlainSettersRepaintOnlyOnAChangeAndShadowOffsetTexts)
{
    SliderBench bench;
    SoftBar& bar = bench.Widget<SoftBar>("softbar", "w='40' h='80'");
    RepaintCounter repaints(bar);
    // Writes back the value just read, so the setter has nothing to change.
    Set(bar, "inner-width", Get(bar, "inner-width"));
    EXPECT_EQ(repaints.Take(), 0);
    Set(bar, "inner-width", AttributeValue(0.5f));
    EXPECT_EQ(repaints.Take(), 1);
    EXPECT_FLOAT_EQ(bar.GetInnerWidth(), 0.5f);
    Set(bar, "bar-drop-shadow-position", AttributeValue(2u));
    EXPECT_EQ(repaints.Take(), 1);

    struct Case {
        const char* text;
        juce::Point<int> offset;
    };
    // Each part is evaluated and then cut to a whole number towards zero: 2.9 gives 2, -2.9 gives
    // -2 and "1+2" gives 3. An empty text is no error but the offset 0,0.
    const Case cases[] = {{"", {0, 0}}, {"3,4", {3, 4}}, {"2.9,-2.9", {2, -2}}, {"1+2,5", {3, 5}}};
    for (const Case& c : cases) {
        Set(bar, "bar-drop-shadow-offset", AttributeValue(c.text));
        const std::string expected = std::to_string(c.offset.x) + "," + std::to_string(c.offset.y);
        EXPECT_EQ(static_cast<std::string>(Get(bar, "bar-drop-shadow-offset")), expected) << c.text;
    }
    // A known offset other than 0,0, so the last check can tell a kept value from one that was
    // reset by the failed call.
    Set(bar, "bar-drop-shadow-offset", AttributeValue("3,4"));
    try {
        Set(bar, "bar-drop-shadow-offset", AttributeValue("3"));
        ADD_FAILURE() << "one part only";
    } catch (const Ondrel::CException& error) {
        EXPECT_EQ(std::string(error.what()).rfind("[ShadowEffect] wrong offset declaration, expecting ", 0), 0u)
            << error.what();
    }
    EXPECT_EQ(static_cast<std::string>(Get(bar, "bar-drop-shadow-offset")), "3,4") << "kept";
}

TEST(SoftViewRunTime, ForegroundGradientSlotCopiesTheInheritedGradientOnce)
{
    SliderBench bench;
    SoftBar& bar = bench.Widget<SoftBar>("softbar", "w='40' h='80'");
    ASSERT_FALSE(bar.Foreground().HasOwnGradient());
    // A copy, not a reference: the slot call below gives the fill a gradient of its own, and the
    // inherited one is still needed for comparison.
    const Gradient inherited = bar.Foreground().GetGradient();
    const bool gradientOn = bar.Foreground().IsGradientOn();
    CallSlot<TextSlot>(bar, "SetForegroundGradientColor", std::string("0,ff000000;1,ffffffff"));
    ASSERT_TRUE(bar.Foreground().HasOwnGradient());
    const Gradient& own = bar.Foreground().GetGradient();
    EXPECT_EQ(Gradient::ColourStopsToString(own.colourStops), Gradient::ColourStopsToString(
                                                                  Gradient::ParseColourStops("0,ff000000;1,ffffffff", nullptr)));
    EXPECT_EQ(Gradient::DirectionToString(own.direction), Gradient::DirectionToString(inherited.direction));
    EXPECT_EQ(own.size, inherited.size);
    EXPECT_EQ(own.type, inherited.type);
    EXPECT_EQ(bar.Foreground().IsGradientOn(), gradientOn) << "the fill's gradient flag is left alone";
    // A second call replaces the stops only.
    bar.Foreground().GetGradientForWriting().size = 0.25f;
    CallSlot<TextSlot>(bar, "SetForegroundGradientColor", std::string("0,ff0000ff;1,ff00ff00"));
    EXPECT_FLOAT_EQ(bar.Foreground().GetGradient().size, 0.25f);
    EXPECT_EQ(bar.Foreground().GetGradient().colourStops.back().colour, juce::Colour(0xff00ff00u));
}

TEST(SoftViewRunTime, CentreColoursDecideTheKnobsCentreButItsSlotsDoNot)
{
    SliderBench bench;
    SoftKnob& knob = bench.Widget<SoftKnob>("softknob", "w='100' h='100'");
    ASSERT_FALSE(knob.HasCenter());
    RepaintCounter repaints(knob);
    Set(knob, "center-color", AttributeValue(juce::Colour(0xff202020u)));
    EXPECT_TRUE(knob.HasCenter());
    EXPECT_EQ(repaints.Take(), 0) << "the centre colours store and decide, no repaint";
    // One visible centre colour is enough to keep the centre. The transparent center-color leaves
    // it in place because of the hover colour, and it goes only when the hover and value colours
    // are transparent too.
    Set(knob, "center-hover-color", AttributeValue(juce::Colour(0xff404040u)));
    Set(knob, "center-color", AttributeValue(juce::Colour(0x00ffffffu)));
    EXPECT_TRUE(knob.HasCenter()) << "the hover colour still draws it";
    Set(knob, "center-hover-color", AttributeValue(juce::Colour(0x00ffffffu)));
    Set(knob, "center-value-color", AttributeValue(juce::Colour(0x00ffffffu)));
    EXPECT_FALSE(knob.HasCenter());

    CallSlot<TextSlot>(knob, "SetCenterValueColor", std::string("ff00ff00"));
    // One slot call writes all three value colours, which the attribute setters address one by
    // one.
    for (const char* name : {"center-value-color", "center-value-min-color", "center-value-max-color"})
        EXPECT_EQ(ColourOf(knob, name), 0xff00ff00u) << name;
    EXPECT_FALSE(knob.HasCenter()) << "slots leave the flag as it is";
    // The count was last taken after the first setter, so it spans four more setters and the slot;
    // the single repaint is the slot's.
    EXPECT_EQ(repaints.Take(), 1);
}

TEST(SoftViewRunTime, CentrePositionTextsAndTheRingGradientsDirection)
{
    SliderBench bench;
    SoftKnob& knob = bench.Widget<SoftKnob>("softknob", "w='100' h='100'", "k");
    const auto& position = knob.GetAttributesMap().GetEntry("center-position");
    // The parser works without a view and puts the name passed to it at the front of its error.
    // The text has to match exactly: a missing hyphen, capitals or a space are each refused.
    EXPECT_EQ(position.parser("over-outlines", "k").ToInt(), 1);
    for (const char* text : {"overoutlines", "Over-Outlines", "over outlines"}) {
        try {
            position.parser(text, "k");
            ADD_FAILURE() << text;
        } catch (const Ondrel::CException& error) {
            const std::string expected = std::string("k: unknown center-shadow-position : '") + text + "'";
            EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
        }
    }

    RepaintCounter repaints(knob);
    Set(knob, "ring-gradient-direction", AttributeValue("down"));
    EXPECT_GT(repaints.Take(), 0) << "ring gradient setters repaint through the accessor";
    const std::string down = static_cast<std::string>(Get(knob, "ring-gradient-direction"));
    // A named direction reads back as two points, here from 0,0 to 0,1.
    EXPECT_EQ(down, "0.000000,0.000000,0.000000,1.000000");
    // Moves away from "down" first, so the read-back below can't succeed just because nothing
    // changed.
    Set(knob, "ring-gradient-direction", AttributeValue("0.25,0.5,0.75,1"));
    Set(knob, "ring-gradient-direction", AttributeValue(down));
    EXPECT_EQ(static_cast<std::string>(Get(knob, "ring-gradient-direction")), down) << "its own text reads back";
    // Drops the repaints of the two setters above, so the 0 expected below concerns the failing
    // calls alone.
    repaints.Take();
    EXPECT_ANY_THROW(Set(knob, "ring-gradient-direction", AttributeValue("sideways")));
    EXPECT_ANY_THROW(Set(knob, "ring-gradient-color", AttributeValue("0,nocolour;1")));
    EXPECT_EQ(repaints.Take(), 0) << "nothing parsed, nothing repainted";
    EXPECT_EQ(static_cast<std::string>(Get(knob, "ring-gradient-direction")), down);
    Set(knob, "ring-gradient-size", AttributeValue(0.5f));
    EXPECT_GT(repaints.Take(), 0);
    Set(knob, "ring-mirror-gradient", AttributeValue(true));
    EXPECT_GT(repaints.Take(), 0);
}

} // namespace
