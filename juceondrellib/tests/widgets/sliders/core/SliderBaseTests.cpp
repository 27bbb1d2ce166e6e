// The slider base: display values, discrete and snapped sets, value and
// tooltip texts, showing the parameter, moving in the parent, the XML record,
// the attribute map and the slots.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "MutableXml.h"
#include "widgets/sliders/SliderTestSupport.h"
#include "widgets/sliders/core/ResetTickSchedule.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::ResetTickSchedule;
using Ondrel::JuceOndrelLib::DeclarativeUI::ParamDisplayInfo;
using Ondrel::JuceOndrelLib::DeclarativeUI::SShared;

namespace {

// Holds the parameter table and the attribute record that sliders are made from. A test sets up
// both and then calls Make. The table is a fixture member, so it outlives the sliders local to a
// test.
class SliderBase : public ::testing::Test {
protected:
    // Hands out a reference into the table, so a value written through it is what the slider reads
    // next, and a value the slider sets can be read back here.
    SliderParam& Param(int id = 0) { return mTable.params[static_cast<std::size_t>(id)]; }
    // The first id is the main parameter; the ones after it are further features of the same
    // slider.
    std::unique_ptr<ISlider> Make(std::vector<ParamId> ids = {0}) { return MakeSlider(mTable, mAttribute, ids); }

    SliderParamTable mTable;
    ISliderAttribute mAttribute;
};

TEST_F(SliderBase, ReverseShowsAndSetsTheComplement)
{
    Param().value = 0.25f;
    mAttribute.mReverse = true;
    auto slider = Make();
    EXPECT_FLOAT_EQ(slider->GetDisplayValue(0), 0.75f);
    // Moves the parameter away first, so the check below proves that the call stored something. It
    // takes and returns the shown value, 0.75, while the table receives the complement, 0.25.
    Param().value = 0.6f;
    EXPECT_FLOAT_EQ(slider->SetNormalizedValue(0, Param().mapping, false, 0.75f), 0.75f);
    EXPECT_FLOAT_EQ(Param().value, 0.25f);
}

TEST_F(SliderBase, DiscreteValuesAreItemPositions)
{
    struct Case {
        int items;
        float display;
        float set;
        int index;
    };
    // The item is the whole part of value times count, held at the last item; what is stored is
    // that index over count - 1. With five items 0.62 * 5 = 3.1 gives index 3, stored as 0.75.
    // With three, 1.0 would give 3 and is held at 2. A single item has no count - 1 to divide by
    // and stores 0.
    for (const Case c : {Case{5, 0.62f, 0.75f, 3}, Case{1, 0.62f, 0.0f, 0}, Case{3, 1.0f, 1.0f, 2}}) {
        SCOPED_TRACE(c.items);
        Param().items.assign(static_cast<std::size_t>(c.items), "i");
        auto slider = Make();
        std::vector<int> indexes;
        ConnectSignal<void(int)>(*slider, "DiscreteParameterValueChanged", [&](int i) { indexes.push_back(i); });
        slider->SetMainParamValue(c.display);
        EXPECT_FLOAT_EQ(Param().value, c.set);
        EXPECT_EQ(indexes, std::vector<int>{c.index});
    }

    Param().items.assign(4, "i");
    Param().value = 1.0f;
    auto slider = Make();
    EXPECT_EQ(slider->GetValueText(0), "3"); // clamped to the last item
    // The offset shifts the number that is shown and the mapped value, not the item: index 3 reads
    // as 4 in both.
    mAttribute.mDiscreteValueOffset = 1;
    EXPECT_EQ(Make()->GetValueText(0), "4");
    EXPECT_FLOAT_EQ(Make()->GetMappedValue(0), 4.0f);
}

TEST_F(SliderBase, SnappingFollowsPrecisionRemainderAndMode)
{
    const PotardMappingVariant m = LinearMapping(0.0f, 100.0f, 1, 2);
    struct Case {
        const char* what;
        ISliderAttribute::SnapToPrecision mode;
        int precision;
        bool fine;
        float remainder;
        ParamId id; // 0 is the main parameter
        float expected;
    };
    // 0.1234 on 0..100 is 12.34. One decimal makes it 12.3 and the fine precision of two keeps
    // 12.34; a remainder of 0.05 stays on top of the snapped value, 12.35. A precision of -1 lets
    // the value through. The main and features modes depend on whether the id is the slider's main
    // parameter, not on the mapping.
    const Case cases[] = {
        {"coarse", ISliderAttribute::kSnapAll, 1, false, 0.0f, 0, 12.3f},
        {"fine", ISliderAttribute::kSnapAll, 1, true, 0.0f, 0, 12.34f},
        {"coarse with remainder", ISliderAttribute::kSnapAll, 1, false, 0.05f, 0, 12.35f},
        {"automatic precision", ISliderAttribute::kSnapAll, -1, false, 0.0f, 0, 12.34f},
        {"none", ISliderAttribute::kSnapNone, 1, false, 0.0f, 0, 12.34f},
        {"main on the main", ISliderAttribute::kSnapMain, 1, false, 0.0f, 0, 12.3f},
        {"main on a feature", ISliderAttribute::kSnapMain, 1, false, 0.0f, 1, 12.34f},
        {"features on the main", ISliderAttribute::kSnapFeatures, 1, false, 0.0f, 0, 12.34f},
        {"features on a feature", ISliderAttribute::kSnapFeatures, 1, false, 0.0f, 1, 12.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mAttribute.mSnapToPrecision = c.mode;
        auto slider = Make({0, 1});
        slider->SetFineTuneRemainder(c.remainder);
        // Each case works on its own copy, since the precision is written into the mapping.
        PotardMappingVariant mapping = m;
        mapping.SetPrecision(c.precision);
        slider->SetNormalizedValue(c.id, mapping, c.fine, 0.1234f);
        // The table stores a position in 0..1, so it is mapped back before it is compared in the
        // mapping's units.
        EXPECT_NEAR(mapping.PositionToValue(Param(static_cast<int>(c.id)).value), c.expected, 1e-4);
    }

    // A mapping of no width snaps everything to its start.
    mAttribute.mSnapToPrecision = ISliderAttribute::kSnapAll;
    // With equal ends, turning a value back into a position would divide zero by zero; the
    // expected 0 rules out a NaN in the parameter.
    auto slider = Make();
    slider->SetNormalizedValue(0, LinearMapping(5.0f, 5.0f, 1, 1), false, 0.7f);
    EXPECT_FLOAT_EQ(Param().value, 0.0f);
}

TEST_F(SliderBase, ValueTextsKeepOnlyTheDigitsThatMatter)
{
    struct Case {
        int precision;
        int fine;
        float y;
        const char* text;
    };
    // The first precision is used when it shows the value completely: 12 stays "12". When it would
    // drop something, the finer one is used: 12.5 becomes "12.50". A finer precision below the
    // first does not shorten the text, so 3.14159 with 2 and 0 gives "3.14". With both at -1 a
    // tiny value still gets two decimals.
    for (const Case c : {Case{0, 2, 12.0f, "12"}, Case{0, 2, 12.5f, "12.50"}, Case{-1, -1, 0.0004f, "0.00"},
                         Case{1, 1, 12.34f, "12.3"}, Case{2, 0, 3.14159f, "3.14"}, Case{0, 2, 0.0f, "0"}})
        EXPECT_EQ(ISlider::FormatValue(c.precision, c.fine, c.y), c.text) << c.y;

    // Through a parameter: the parameter's mapping and precisions unless the XML gave them.
    Param().mapping = LinearMapping(0.0f, 100.0f, 0, 2);
    Param().value = 0.125f;
    EXPECT_EQ(Make()->GetValueText(0), "12.50");
    // A precision given in the XML replaces both of the parameter's own, so 12.5 now has one
    // decimal instead of the two that its fine precision asked for.
    mAttribute.mMappingPrecision = 1;
    mAttribute.mPrecisionGiven = true;
    EXPECT_EQ(Make()->GetValueText(0), "12.5");
}

TEST_F(SliderBase, TooltipTemplateFillsTheValueText)
{
    Param().mapping = LinearMapping(0.0f, 1000.0f, 0, 0);
    Param().value = 0.44f;
    Param().unit = "Hz";
    struct Case {
        const char* tooltip;
        bool sliderTooltip;
        std::vector<std::string> texts;
    };
    // The value text, 0.44 * 1000 = 440, takes the place of the "@". A template without one is not
    // used as a prefix: the text is then the value alone, as for an empty template.
    const Case cases[] = {{"Cutoff: @", true, {"Cutoff: 440"}}, {"Cutoff", true, {"440"}}, {"", true, {"440"}},
                          {"Cutoff: @", false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tooltip);
        mAttribute.mTooltipTemplate = c.tooltip;
        mAttribute.mSliderTooltip = c.sliderTooltip;
        auto slider = Make();
        // Starts with three entries, so the checks also show that the call replaces what the
        // caller passed in, down to an empty list when the slider tooltip is off.
        std::vector<ParamDisplayInfo> infos(3);
        slider->GetParamDisplayInfos(infos);
        std::vector<std::string> texts;
        for (const auto& info : infos)
            texts.push_back(info.text);
        EXPECT_EQ(texts, c.texts);
    }
    mAttribute.mTooltipTemplate = "Cutoff: @";
    mAttribute.mSliderTooltip = true;
    auto slider = Make();
    // This text does not go through the template. With both flags on it is the mapped value with
    // its unit; with both off it is the plain 0..1 value, here with two decimals.
    EXPECT_EQ(slider->GetDisplayText(0, true, true, 0), "440 Hz");
    EXPECT_EQ(slider->GetDisplayText(0, false, false, 2), "0.44");
}

TEST_F(SliderBase, UpdateShowsOnlyTheMainParameterAndOnlyChanges)
{
    Param().value = 0.3f;
    auto slider = Make({0, 1});
    std::vector<double> shown;
    ConnectSignal<void(double)>(*slider, "ParameterValueChanged", [&](double v) { shown.push_back(v); });
    // The start value lies outside 0..1, so the first update counts as a change whatever the
    // parameter holds, even 0.
    EXPECT_FLOAT_EQ(slider->GetLastDisplayedValue(), -1.0f);
    slider->UpdateViewFromModel(0);
    slider->UpdateViewFromModel(0); // the value already shown
    slider->UpdateViewFromModel(1); // not the main parameter
    // An assertion, because the next line reads the first element.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0], 0.3, 1e-6);
    Param().value = 0.4f;
    slider->UpdateViewFromModel(0);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_FLOAT_EQ(slider->GetLastDisplayedValue(), 0.4f);

    // Showing the second entry.
    Param(1).value = 0.9f;
    // The argument is a position in the slider's id list, not a parameter id. The slot shows the
    // new parameter's value at once, without an update from the model.
    CallSlot<void(int)>(*slider, "SetParamIdxToPaint", 1);
    EXPECT_EQ(slider->GetMainParamId(), 1u);
    EXPECT_FLOAT_EQ(slider->GetLastDisplayedValue(), 0.9f);
}

TEST_F(SliderBase, MoveInParentPlacesTheSliderAtItsValue)
{
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        Param().value = 0.25f;
        mAttribute.mMoveInParent = true;
        mAttribute.mReverse = reverse;
        // Declared before the slider, so the child is destroyed first and leaves its parent while
        // that still exists.
        juce::Component parent;
        parent.setSize(40, 120);
        auto slider = Make();
        slider->setBounds(0, 0, 40, 20);
        // The slider needs its parent before the update, since its position is worked out from the
        // parent's height.
        parent.addAndMakeVisible(*slider);
        slider->UpdateViewFromModel(0);
        // The travel is 120 - 20 = 100, and 0 is at the bottom: (1 - 0.25) * 100 = 75. The
        // reversed slider stands at the same place, although the value it shows is 0.75.
        EXPECT_EQ(slider->getY(), 75);
    }
}

TEST_F(SliderBase, ExternalValueAndMappingRebinding)
{
    Param(1).mapping = LinearMapping(20.0f, 20000.0f, 1, 1);
    auto slider = Make({0, 1});
    slider->SetExternalValue(0, 0.4f);
    EXPECT_FLOAT_EQ(slider->GetExternalValue(), 0.4f);
    // The first argument is the position in the slider's list, the second the new parameter.
    // Rebinding a further entry leaves the slider's mapping alone; rebinding entry 0 takes over
    // the mapping of the new main parameter, 20 to 20000.
    slider->OnParamIdChanged(1, 1); // not the main entry
    EXPECT_FLOAT_EQ(slider->GetSliderMapping().GetMax(), 1.0f);
    slider->OnParamIdChanged(0, 1);
    EXPECT_FLOAT_EQ(slider->GetSliderMapping().GetMax(), 20000.0f);
}

// --- XML --------------------------------------------------------------------------------

class SliderXml : public ::testing::Test {
protected:
    // The document is kept in the fixture, so its nodes stay valid after the call. Each call fills
    // a fresh record, while mShared, with its constants and styles, carries over between reads of
    // one test.
    ISliderAttribute Read(const std::string& xml)
    {
        mXml = std::make_unique<MutableXml>(xml);
        ISliderAttribute record;
        ISlider::ReadSliderAttributes(mXml->Root(), mShared, record);
        return record;
    }
    std::string Error(const std::string& xml)
    {
        return CExceptionMessage([&] { Read(xml); });
    }

    SShared mShared;
    std::unique_ptr<MutableXml> mXml;
};

TEST_F(SliderXml, ErrorsNameTheAttribute)
{
    // A lone mapping bound asks for the other one, and a named mapping asks for both. The
    // drag-release-pos messages begin with the tag name, which is why one case uses another tag.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<slider mapping-min="0"/>)", "Attribute (mapping-max) required not defined"},
        {R"(<slider mapping-max="1"/>)", "Attribute (mapping-min) required not defined"},
        {R"(<slider mapping="linear"/>)", "Attribute (mapping-min) required not defined"},
        {R"(<slider drag-release-pos="top"/>)", "slider: unknown drag-release-pos : 'top'"},
        {R"(<softbar drag-release-pos="Click"/>)", "softbar: unknown drag-release-pos : 'Click'"},
        {R"(<slider snap-to-precision="x"/>)", "Unknown value for snap-to-precision: x"},
        {R"(<slider mapping="Nope" mapping-min="0" mapping-max="1"/>)", "Potard Mapping not found Nope"},
    };
    // rfind with position 0 matches only at the start, so a message may carry more text after the
    // expected part.
    for (const auto& [xml, message] : cases)
        EXPECT_EQ(Error(xml).rfind(message, 0), 0u) << xml << " -> " << Error(xml);
    EXPECT_NE(Error(R"(<slider reverse="yes"/>)").find("Invalid argument for attribute reverse"), std::string::npos);
    // The number is beyond the largest float, about 3.4e38, and has to be refused rather than
    // become infinity.
    const std::string huge = R"(<slider sensitivity="1000000000000000000000000000000000000000"/>)";
    EXPECT_EQ(Error(huge).rfind("attribute sensitivity too big", 0), 0u) << Error(huge);
}

TEST_F(SliderXml, ValuesAndDefaults)
{
    const ISliderAttribute plain = Read("<slider/>");
    EXPECT_EQ(plain.mDragDirection, ISliderAttribute::kVertical);
    EXPECT_FALSE(plain.mHasOwnMapping);
    EXPECT_FLOAT_EQ(plain.mSensitivity, 0.004f);
    EXPECT_FLOAT_EQ(plain.mFineSensitivity, 0.00025f);
    EXPECT_EQ(plain.mSnapToPrecision, ISliderAttribute::kSnapAll);

    // Without a value of its own the fine sensitivity is a sixteenth of the normal one: 0.008 / 16
    // = 0.0005, just as the default 0.004 gives 0.00025.
    EXPECT_FLOAT_EQ(Read(R"(<slider sensitivity="0.008"/>)").mFineSensitivity, 0.0005f);
    // Two bounds without a mapping name are enough for the slider to have its own linear mapping:
    // 20 + 0.5 * 180 = 110.
    const ISliderAttribute bounds = Read(R"(<slider mapping-min="20" mapping-max="200"/>)");
    EXPECT_TRUE(bounds.mHasOwnMapping);
    EXPECT_EQ(bounds.mMapping.Alternative(), 1); // linear
    EXPECT_FLOAT_EQ(bounds.mMapping.PositionToValue(0.5f), 110.0f);

    // This flag is read as a number, and whatever is not zero switches it on, so 0.5 does too.
    for (const auto& [text, on] : {std::pair{"0", false}, {"0.0", false}, {"1", true}, {"0.5", true}})
        EXPECT_EQ(Read(std::string(R"(<slider hover-animation=")") + text + "\"/>").mHoverAnimation, on) << text;
    for (const auto& [text, mode] :
         {std::pair{"none", ISliderAttribute::kSnapNone}, {"0", ISliderAttribute::kSnapNone},
          {"all", ISliderAttribute::kSnapAll}, {"main", ISliderAttribute::kSnapMain},
          {"features", ISliderAttribute::kSnapFeatures}})
        EXPECT_EQ(Read(std::string(R"(<slider snap-to-precision=")") + text + "\"/>").mSnapToPrecision, mode);

    const ISliderAttribute full = Read(
        R"(<slider horizontal="true" reverse="1" custom-reset-value="0.3" mapping-precision="2" automatic-reset-ms="100"
                   drag-release-pos="value" discrete-wheel-step-mapped="10" wheel-nb-items-offset="2"
                   show-standard-tooltip="Cut: @" use-wheel="true"/>)");
    EXPECT_EQ(full.mDragDirection, ISliderAttribute::kHorizontal);
    EXPECT_TRUE(full.mReverse);
    EXPECT_TRUE(full.mHasCustomResetValue);
    EXPECT_FLOAT_EQ(full.mCustomResetValue, 0.3f);
    EXPECT_EQ(full.mMappingPrecision, 2);
    // Only the normal precision was given. The fine one stays at -1 in the record, and what it
    // falls back to is settled when the slider is made.
    EXPECT_EQ(full.mFineTunePrecision, -1);
    EXPECT_TRUE(full.mPrecisionGiven);
    EXPECT_EQ(full.mAutomaticResetMs, 100);
    EXPECT_EQ(full.mDragReleasePos, ISliderAttribute::kValue);
    EXPECT_FLOAT_EQ(full.mWheelMappedStep, 10.0f);
    EXPECT_EQ(full.mWheelItemStep, 2);
    EXPECT_EQ(full.mTooltipTemplate, "Cut: @");
    EXPECT_TRUE(full.mUseWheel);

    // The predefined style answers what the node does not say; the node wins.
    MutableXml style(R"(<style reverse="1" sensitivity="0.01"/>)");
    mShared.mPredefinedStyles["knobs"] = style.Root();
    const ISliderAttribute styled = Read(R"(<slider predefined-style="knobs" sensitivity="0.02"/>)");
    EXPECT_TRUE(styled.mReverse);
    EXPECT_FLOAT_EQ(styled.mSensitivity, 0.02f);
}

TEST(SliderPrecisions, XmlPrecisionsGoToTheSlidersMapping)
{
    SliderParamTable table;
    table.params[0].mapping = LinearMapping(0.0f, 100.0f, 3, 3);
    ISliderAttribute attribute;
    // The fine precision is left unset and follows this one, so both of the parameter's 3s become
    // 1. Once it is set, it stands on its own.
    attribute.mMappingPrecision = 1;
    auto slider = MakeSlider(table, attribute);
    EXPECT_EQ(slider->GetSliderMapping().GetPrecision(), 1);
    EXPECT_EQ(slider->GetSliderMapping().GetFineTunePrecision(), 1);
    attribute.mFineTunePrecision = 2;
    EXPECT_EQ(MakeSlider(table, attribute)->GetSliderMapping().GetFineTunePrecision(), 2);
}

TEST(SliderAttributeMap, SliderEntriesWriteTheRecordOnly)
{
    SliderParamTable table;
    auto slider = MakeSlider(table, ISliderAttribute());
    const auto& map = slider->GetAttributesMap();
    EXPECT_EQ(map.GetName(), "slider");
    // Two sliders return the same map object, so the map holds no state of a single slider; the
    // setters and getters are handed the slider they work on.
    EXPECT_EQ(&map, &MakeSlider(table, ISliderAttribute())->GetAttributesMap());
    for (const char* name : {"horizontal", "reverse", "mapping-precision-finetune", "fine-tune", "show-standard-tooltip",
                             "follow-mouse", "unbounded-drag", "drag-release-pos", "value-wrap",
                             "discrete-value-offset", "use-wheel", "wheel-nb-items-offset", "discrete-wheel",
                             "discrete-wheel-step-mapped", "slider-tooltip"})
        EXPECT_NE(map.Find(name), nullptr) << name;
    // These can be given in the XML but have no entry, so they cannot be changed through the map
    // afterwards.
    for (const char* name : {"sensitivity", "mapping", "automatic-reset-ms", "custom-reset-value"})
        EXPECT_EQ(map.Find(name), nullptr) << name;
    EXPECT_NE(map.Find("title"), nullptr); // the component's own entries come along

    map.GetEntry("reverse").setter(*slider, Ondrel::JuceOndrelLib::AttributeValue(true));
    EXPECT_TRUE(slider->mReverse);
    const auto& release = map.GetEntry("drag-release-pos");
    // A textual value takes two steps: the parser turns it into an attribute value, and the setter
    // stores that. An unknown word already fails in the parser, with the same message as when the
    // XML is read.
    map.GetEntry("drag-release-pos").setter(*slider, release.parser("middle", "slider"));
    EXPECT_EQ(slider->mDragReleasePos, ISliderAttribute::kMiddle);
    EXPECT_EQ(CExceptionMessage([&] { release.parser("top", "slider"); }), "slider: unknown drag-release-pos : 'top'");
    EXPECT_EQ(static_cast<int>(map.GetEntry("horizontal").getter(*slider)), 0);

    // On a holder that is no slider record.
    Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent other("other");
    // The setter casts the component it is given to the slider record, so a foreign component
    // gives an exception instead of a write into the wrong object.
    EXPECT_THROW(map.GetEntry("reverse").setter(other, Ondrel::JuceOndrelLib::AttributeValue(true)), std::bad_cast);
}

TEST(SliderSlots, SlotsSwitchWheelDirectionAndTooltip)
{
    SliderParamTable table;
    auto slider = MakeSlider(table, ISliderAttribute());
    // The argument is the opposite of the flag it writes: 0 leaves the wheel in use and 1 turns it
    // off.
    CallSlot<void(int)>(*slider, "DisableWheel", 0);
    EXPECT_TRUE(slider->mUseWheel);
    CallSlot<void(int)>(*slider, "DisableWheel", 1);
    EXPECT_FALSE(slider->mUseWheel);
    CallSlot<void(int)>(*slider, "Reverse", 1);
    EXPECT_TRUE(slider->mReverse);
    CallSlot<void(int)>(*slider, "Reverse", 0);
    EXPECT_FALSE(slider->mReverse);
    CallSlot<void(const std::string&)>(*slider, "SetSliderTooltip", std::string("Gain @"));
    EXPECT_EQ(slider->mTooltipTemplate, "Gain @");
}

TEST(MouseModifiers, TextsToFlags)
{
    // The flags are JUCE's modifier bits added up: shift 1 and left 16 make 17; alt 4, cmd 8,
    // right 32 and middle 64 make 108. "any" clears what stands before it, so the order matters:
    // "ctrl+any" is 0, while "any+ctrl" keeps ctrl's 2.
    for (const auto& [text, flags] : {std::pair{"shift+left", 17}, {"ctrl+any", 0}, {"any+ctrl", 2}, {"", 0},
                                      {"alt+cmd+right+middle", 108}})
        EXPECT_EQ(ISlider::ParseMouseModifiers(text), flags) << text;
    // Names are case-sensitive: "shift" is known, "Shift" is not.
    EXPECT_EQ(CExceptionMessage([] { ISlider::ParseMouseModifiers("Shift"); }), "unknown mouse modifier 'Shift'");
}

TEST(ResetTicks, TenTicksOverAHundredMilliseconds)
{
    // Start gives the wait before the first tick, and each Advance gives the wait before the next
    // one. An interval of 0 means that there is no further tick.
    ResetTickSchedule schedule(100);
    EXPECT_EQ(schedule.Start(), 10);
    std::vector<float> fractions;
    std::vector<int> intervals;
    for (int i = 0; i < 10; ++i) {
        const auto tick = schedule.Advance();
        fractions.push_back(tick.fraction);
        intervals.push_back(tick.nextIntervalMs);
    }
    EXPECT_EQ(intervals, (std::vector<int>{1, 10, 10, 10, 10, 10, 10, 10, 10, 0}));
    // The fraction falls by a tenth per tick and reaches 0 on the tenth, the same tick that
    // returns the interval 0, so the run ends exactly on its end value.
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(fractions[static_cast<std::size_t>(i)], 0.9f - 0.1f * static_cast<float>(i), 1e-6f);
    // With no duration Start returns 0: no tick is to be waited for, and Advance is not called.
    for (const int duration : {0, -1}) {
        ResetTickSchedule none(duration);
        EXPECT_EQ(none.Start(), 0);
    }
    ResetTickSchedule shortOne(25); // 3 ticks: 10, 1, 10 ms
    EXPECT_EQ(shortOne.Start(), 10);
    EXPECT_EQ(shortOne.Advance().nextIntervalMs, 1);
    // The count is rounded up, 25 / 10 to 3 ticks, and the last wait is only what two full steps
    // leave over: 25 - 20 = 5 ms.
    EXPECT_EQ(shortOne.Advance().nextIntervalMs, 5);
    EXPECT_EQ(shortOne.Advance().nextIntervalMs, 0);
}

} // namespace
