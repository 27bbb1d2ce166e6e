// The button's XML: the readers' records, the creation errors, the icon-button look and the attribute map.
#include "ButtonTestSupport.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "widgets/buttons/ButtonAttributes.h"

namespace {

using namespace OrvexTest;
namespace JL = Ondrel::JuceOndrelLib;

// Runs the reader on a single element without building a button, so the tests can look at the raw
// record. The parsed document ends with this function, so the record has to hold its own copies of
// what it read.
JL::ButtonAttributes ReadToggle(ButtonBench& bench, const std::string& element)
{
    MutableXml xml(element);
    return JL::GetToggleAttribute(xml.Root(), bench.Shared());
}

TEST(ButtonXml, ImagePaths)
{
    ButtonBench bench;
    // The path is a prefix to which the state name and extension are added: 'img/b' gives
    // img/bOn.png. No disabled image is derived from it.
    JL::ButtonAttributes rec = ReadToggle(bench, "<button img-path='img/b'/>");
    EXPECT_EQ(rec.mImgOn, "img/bOn.png");
    EXPECT_EQ(rec.mImgOff, "img/bOff.png");
    EXPECT_EQ(rec.mImgHoverOn, "img/bHoverOn.png");
    EXPECT_EQ(rec.mImgHoverOff, "img/bHoverOff.png");
    EXPECT_TRUE(rec.mImgDisable.empty());

    // Without hover images the hover entries repeat the plain ones instead of staying empty.
    rec = ReadToggle(bench, "<button img-path='b' no-hover-img='true'/>");
    EXPECT_EQ(rec.mImgHoverOn, rec.mImgOn);
    EXPECT_EQ(rec.mImgHoverOff, rec.mImgOff);

    // Explicit names win over those built from the prefix. A given img-on covers two entries,
    // while img-hover-off changes its own entry and leaves the off image on the prefix.
    rec = ReadToggle(bench, "<button img-path='b' img-on='x.png' img-hover-off='h.png'/>");
    EXPECT_EQ(rec.mImgOn, "x.png");
    EXPECT_EQ(rec.mImgHoverOn, "x.png") << "img-on replaces the hover-on image too";
    EXPECT_EQ(rec.mImgOff, "bOff.png");
    EXPECT_EQ(rec.mImgHoverOff, "h.png");
}

TEST(ButtonXml, ToggleModeAndTrigger)
{
    ButtonBench bench;
    // Mode 1 is bistable and 0 is monostable. The trigger default follows the mode, true for
    // monostable and false for bistable, and an explicit istrigonmousedown overrides it in both
    // directions. The last row shows that '1' is read as true.
    struct Case {
        const char* element;
        int mode;
        bool trigger;
    };
    for (const Case& c : std::vector<Case>{{"<button/>", 1, false},
                                           {"<button monostable='true'/>", 0, true},
                                           {"<button monostable='true' istrigonmousedown='false'/>", 0, false},
                                           {"<button monostable='false'/>", 1, false},
                                           {"<button istrigonmousedown='1'/>", 1, true}}) {
        const JL::ButtonAttributes rec = ReadToggle(bench, c.element);
        EXPECT_EQ(rec.mToggleMode, c.mode) << c.element;
        EXPECT_EQ(rec.mTrigOnMouseDown, c.trigger) << c.element;
    }
}

TEST(ButtonXml, EffectStates)
{
    ButtonBench bench;
    using States = std::vector<std::pair<int, int>>;
    // Reduces each effect to a pair of flags, off state first and on state second, so a whole
    // element can be compared with one short list.
    const auto states = [&bench](const std::string& element) {
        States out;
        for (const JL::ButtonFxState& s : ReadToggle(bench, element).mFxStates)
            out.emplace_back(s.whenOff, s.whenOn);
        return out;
    };
    EXPECT_EQ(states("<button fx1='drop-shadow' fx1-on-state-off='false'/>"), (States{{0, 0}}))
        << "the state-off flag alone is the on state too";
    // Effects are read in order starting from fx1, so a lone fx2 leaves the list empty.
    EXPECT_EQ(states("<button fx2='drop-shadow'/>"), States{}) << "no first effect: nothing is read";
    // Without flags the first effect is active in both states, {1, 1}. For the second, fx2-on
    // clears both and fx2-on-state-on then sets the on state again, giving {0, 1}.
    EXPECT_EQ(states("<button fx1='drop-shadow' fx2='inner-shadow' fx2-on='false' fx2-on-state-on='true'/>"),
              (States{{1, 1}, {0, 1}}));
}

TEST(ButtonXml, CreationErrors)
{
    // Each pair holds an element that must be refused and the beginning of its message. The two
    // colour rows differ in letter case as well, so the reserved value is recognised either way.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"<button title='b' img-on='missing.png'/>", "Can't find image for button b"},
        {"<button title='b' text-color-active='00ffffff'/>",
         "Cannot use transparentwhite colour for attribute text-color-active on component button as it is the "
         "default value"},
        {"<button title='b' hover-active-color='00FFFFFF'/>",
         "Cannot use transparentwhite colour for attribute hover-active-color on component button as it is the "
         "default value"},
        {"<button title='b' left-click-only='true' right-click-only='true'/>",
         "Does not support both left-click-only and right-click-only used together."},
        {"<icon-button title='b' icon-x='2' icon-margin='3'/>",
         "icon-button: icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon."},
        {"<icon-button title='b' icon-h='2' vertical-icon='true'/>",
         "icon-button: icon-[x/y/w/h] incompatible with icon-margin, vertical-icon and text-before-icon."},
        {"<icon-button title='b' icon-margin='3' icon-margin-after='2'/>",
         "icon-button: Can't set icon-margin if icon-margin-before or icon-margin-after is set."},
        {"<icon-button title='b' icon-rotation='361'/>", "attribute icon-rotation too big: "},
        {"<button title='b' switch='true' switch-position='tlb'/>", "Bad corner flag for drawable button: "},
    };
    for (const auto& [element, error] : cases) {
        // A new bench for each element, so no error text from an earlier row can satisfy a later
        // one.
        ButtonBench bench;
        EXPECT_FALSE(bench.Build(element)) << element;
        // The message is cut to the expected length because some of them go on with further detail
        // after the colon. A message that is too short is compared as it is and fails.
        EXPECT_EQ(bench.Error().substr(0, error.size()), error) << element;
    }
    ButtonBench bench;
    // Alpha 0 is not what gets refused: 00ff0000 is just as invisible, yet 00ffffff alone is
    // reserved as the default.
    EXPECT_TRUE(bench.Build("<button title='b' x='0' y='0' w='10' h='10' text-color-active='00ff0000'/>"))
        << "another transparent colour is accepted: " << bench.Error();
}

TEST(ButtonXml, IconLayoutAfterLoading)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<icon-button title='a' x='0' y='0' w='100' h='20' icon-text='A' icon-x='10'/>"
                            "<icon-button title='b' x='0' y='20' w='100' h='20' icon-text='A' icon-fontsize='10'/>"))
        << bench.Error();
    const JL::ButtonIconLayout& a = bench.Get("a").GetIconLayout();
    // Giving icon-x is enough to leave the automatic layout. The bounds are fractions of the
    // button: 10 of 100 pixels is 0.1, the width left out takes the remaining 0.9, and the height
    // left out takes all of it.
    EXPECT_FALSE(a.mAutoIconLayout);
    EXPECT_EQ(a.mIconBounds, juce::Rectangle<float>(0.1f, 0.0f, 0.9f, 1.0f));
    Button& b = bench.Get("b");
    EXPECT_FLOAT_EQ(b.GetIconLayout().mIconFontRatio, 0.1f) << "the pixel size becomes a fraction of the width";
    // The font height is worked back from the fraction, 0.1 of a width of 100, so it depends on
    // the button's width and not on its height of 20.
    EXPECT_FLOAT_EQ(b.GetIconFont().getHeight(), 10.0f);
}

TEST(ButtonXml, IconButtonLook)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<icon-button title='i' x='0' y='0' w='40' h='20' icon-text='A'/>"
                            "<icon-button title='j' x='0' y='20' w='40' h='20' icon-text='A' bg-color='ff112233' "
                            "hover-color='ff445566'/>"))
        << bench.Error();
    // The first button sets no colours, so these checks pin the look that icon-button supplies by
    // itself. The hover fill among them is also what makes the button repaint on mouse activity.
    Button& icon = bench.Get("i");
    EXPECT_EQ(icon.GetCornerFlags(), JL::ADrawable::kAllSides);
    EXPECT_EQ(icon.GetHoverDrawable().Background().GetOwnColour(), juce::Colour(0x44FFFFFF));
    EXPECT_TRUE(icon.RepaintsOnMouseActivity());
    EXPECT_EQ(icon.Background().GetColour(), juce::Colour(0xFF000000));
    EXPECT_EQ(icon.mDisableColour, juce::Colour(0x80FFFFFF));
    // The look is a set of defaults: applying it after the XML had been read would overwrite these
    // two colours.
    Button& styled = bench.Get("j");
    EXPECT_EQ(styled.Background().GetColour(), juce::Colour(0xff112233)) << "the XML's own colours win";
    EXPECT_EQ(styled.GetHoverDrawable().Background().GetOwnColour(), juce::Colour(0xff445566));
}

TEST(ButtonXml, AttributeMap)
{
    ButtonBench bench;
    ASSERT_TRUE(bench.Build("<icon-button title='i' x='0' y='0' w='100' h='20' icon-text='A' text='L'/>"))
        << bench.Error();
    Button& button = bench.Get("i");
    const JL::AttributesMap& map = button.GetAttributesMap();
    EXPECT_EQ(map.GetName(), "button");
    // The names the button adds to those of its base class. An attribute added to the button
    // should be added here too, along with the count below.
    const std::vector<std::string> own{
        "img-on", "img-off", "img-disable", "img-hover-on", "img-hover-off", "monostable", "istrigonmousedown",
        "right-click-only", "left-click-only", "text-color-active", "text-active", "text-color-hover",
        "text-color-hover-active", "bg-active-color", "border-hover-color", "border-active-color",
        "border-hover-active-color", "hover-active-color", "hover-text", "is-icon", "icon-text", "icon-text-active",
        "icon-font", "icon-fontsize", "icon-margin-before", "icon-margin-after", "vertical-icon", "text-before-icon",
        "switch-inactive-color", "switch-border-thickness", "switch-border-color"};
    // Guards the list itself, so a name dropped by accident does not go unnoticed.
    ASSERT_EQ(own.size(), 31u);
    for (const std::string& name : own)
        EXPECT_NE(map.Find(name), nullptr) << name;
    // The qualified call bypasses the override and returns the base class's map. Each of its
    // entries has to be found in the button's map as well.
    for (const auto& [name, entry] : button.SmartComponent::GetAttributesMap().GetEntries())
        EXPECT_NE(map.Find(name), nullptr) << "a copy of smartcomponent: " << name;
    EXPECT_EQ(map.GetEntry("icon-fontsize").defaultValue.ToFloat(), 14.0f);

    // Both helpers go through the map's own setter and getter, and the results are then checked
    // against the button's state, so the two routes have to agree.
    const auto set = [&](const char* name, const JL::AttributeValue& value) { map.GetEntry(name).setter(button, value); };
    const auto get = [&](const char* name) { return map.GetEntry(name).getter(button); };
    set("monostable", JL::AttributeValue(true));
    EXPECT_TRUE(get("monostable").ToBool());
    EXPECT_FALSE(button.IsBistable());
    set("text-color-active", JL::AttributeValue(juce::Colour(0xff00ff00)));
    EXPECT_EQ(get("text-color-active").ToColour(), juce::Colour(0xff00ff00));
    set("icon-fontsize", JL::AttributeValue(20.0f));
    EXPECT_FLOAT_EQ(get("icon-fontsize").ToFloat(), 20.0f);
    // Sizes go in and out as pixels but are kept as fractions of the width: 20 of 100 is stored as
    // 0.2, and the getter turns it back into 20. The margin below works the same way, with 10
    // stored as 0.1.
    EXPECT_FLOAT_EQ(button.GetIconLayout().mIconFontRatio, 0.2f);
    set("icon-margin-before", JL::AttributeValue(10.0f));
    EXPECT_FLOAT_EQ(get("icon-margin-before").ToFloat(), 10.0f);
    EXPECT_FLOAT_EQ(button.GetIconLayout().mIconMarginBefore, 0.1f);
    set("icon-text", JL::AttributeValue(std::string()));
    EXPECT_FALSE(button.HasIcon()) << "an empty glyph text means no icon";
    set("switch-border-thickness", JL::AttributeValue(2.0f));
    EXPECT_EQ(button.GetSwitch().mSwitchBorderThickness, 2.0f);
    set("text-active", JL::AttributeValue(std::string("On")));
    // The glyph text was emptied above, and here the active text lands on the label. A button that
    // still has a glyph, and no active glyph text, shows it as the glyph instead, so the order of
    // these steps matters.
    button.SetToggleState(true);
    EXPECT_EQ(button.GetText(), "On");
}

} // namespace
