// The named slots of a component: built-in names, effect slots, attribute
// slots by camel-case name, the generic attribute slots and connections to them.
#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/signals/SignalConnector.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "GuiTestSupport.h"
#include "SignalTestOwner.h"
#include "graphics/effects/ComponentFXStack.h"
#include "graphics/effects/IComponentFX.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Ondrel::JuceOndrelLib;
using namespace Ondrel::JuceOndrelLib::DeclarativeUI;

// Counts whole repaints and drawable repaint requests; adds a read-only
// "type" and an attribute whose setter throws.
class CountingComponent : public SmartComponent {
public:
    explicit CountingComponent(const std::string& name) : SmartComponent(name) {}
    int wholeRepaints = 0;
    int drawableRepaints = 0;
    // Counts and then passes the call on, so the component still behaves as it would without the
    // counter.
    void RepaintWholePaintingArea() override
    {
        ++wholeRepaints;
        SmartComponent::RepaintWholePaintingArea();
    }
    void RepaintDrawableArea(const IDrawable& drawable) override
    {
        ++drawableRepaints;
        SmartComponent::RepaintDrawableArea(drawable);
    }
    const AttributesMap& GetAttributesMap() const override
    {
        // Built once, on the first call, and then shared by the instances. The captured this is
        // used only during that build, to reach the base map; the accessors take the component as
        // an argument and so do not depend on the first instance.
        static const AttributesMap map = [this] {
            AttributesMap m("countingcomponent", SmartComponent::GetAttributesMap());
            // A constant has no setter, which makes "type" the read-only attribute in the slot
            // tests below.
            m.DefConstant("type", AttributeValue(std::string("counting")));
            // The setter throws for any value, so the tests can see that a slot logs the error and
            // does not let it out to the caller.
            m.DefAccessors(
                "fragile", [](const CountingComponent&) { return 0; },
                [](CountingComponent&, int) { throw std::out_of_range("fragile refuses every value"); }, 0);
            return m;
        }();
        return map;
    }
};

// A component "P" of the given bounds, shown in a 100 x 100 parent.
struct InParent {
    // Declared before the child, so the child is destroyed first, while its parent still exists.
    SmartComponent parent{"Parent"};
    SmartComponent c{"P"};
    explicit InParent(juce::Rectangle<int> bounds)
    {
        parent.setBounds(0, 0, 100, 100);
        c.setBounds(bounds);
        parent.addAndMakeVisible(c);
    }
};

// Sig must match the slot's real signature exactly. With another one, Get returns null and the
// result is an empty function, whose call throws std::bad_function_call and fails the test.
template <typename Sig>
std::function<Sig> SlotOf(SmartComponent& component, const std::string& name)
{
    SignalInfo info;
    EXPECT_TRUE(component.GetSlot(name, info)) << name;
    if (info.value.Get<std::function<Sig>>() == nullptr)
        return {};
    return *info.value.Get<std::function<Sig>>();
}

// Gives the slot's signature code, or -1 when there is no such slot.
int SignatureOf(SmartComponent& component, const std::string& name)
{
    SignalInfo info;
    return component.GetSlot(name, info) ? info.type : -1;
}

TEST(SmartComponentSlots, TextAndColourSlots)
{
    GuiLogRecorder log;
    CountingComponent c("P");
    SlotOf<void(const std::string&)>(c, "SetTextUpperCase")("Preset 1");
    EXPECT_EQ(c.GetText(), "PRESET 1");

    struct ColourCase {
        const char* text;
        uint32_t argb;
    };
    // Digits are read as hex after optional blanks and "0x", up to the first character that does
    // not fit: "12zz" gives 0x12. Six digits leave the alpha at 0. Text without leading digits,
    // such as "#FF00FF00", or with too many of them gives the fallback 0x00ffffff.
    const ColourCase cases[] = {
        {"FF00FF00", 0xff00ff00}, {"#FF00FF00", 0x00ffffff}, {"  0xff112233", 0xff112233},
        {"112233", 0x00112233},   {"12zz", 0x00000012},      {"FFFFFFFFFFFFFFFFFF", 0x00ffffff},
    };
    const auto setTextColour = SlotOf<void(const std::string&)>(c, "SetTextColor");
    for (const ColourCase& colourCase : cases) {
        setTextColour(colourCase.text);
        EXPECT_EQ(c.GetTextColour().getARGB(), colourCase.argb) << colourCase.text;
    }
    // Colour text that cannot be read falls back silently; no log line is written.
    EXPECT_TRUE(log.Lines().empty());

    const auto setBackground = SlotOf<void(const std::string&)>(c, "SetBackgroundColor");
    // Resets the counters because the text slots used above may already have repainted.
    c.wholeRepaints = c.drawableRepaints = 0;
    setBackground("FF102030");
    setBackground("FF102030");
    EXPECT_EQ(c.Background().GetColour().getARGB(), 0xff102030u);
    // The second, equal colour is no change for the drawable, so it asks only once, but the slot
    // repaints the whole component on each call.
    EXPECT_EQ(c.drawableRepaints, 1);
    EXPECT_EQ(c.wholeRepaints, 2);

    // The integer is a switch: 3 counts as on, just like 1.
    SlotOf<void(int)>(c, "DisplayBorder")(3);
    EXPECT_TRUE(c.IsBorderShown());
    SlotOf<void(int)>(c, "SetUnderlined")(1);
    EXPECT_TRUE(c.Text().IsUnderlined());
    SlotOf<void(const std::string&)>(c, "SetTextDisableColor")("ff0000ff");
    EXPECT_EQ(c.GetDisableDrawable().GetTextColour().getARGB(), 0xff0000ffu);
}

TEST(SmartComponentSlots, OpenCloseSizeAlphaAndEnablement)
{
    // The position (1, 2) is not zero, so the size slots below can be seen to leave it alone.
    InParent tree({1, 2, 30, 40});
    SmartComponent& c = tree.c;

    const auto toggle = SlotOf<void()>(c, "OpenOrCloseVoid");
    toggle();
    EXPECT_FALSE(c.isVisible());
    toggle();
    EXPECT_TRUE(c.isVisible());
    struct SwitchCase {
        const char* slot;
        int value;
        bool visibleAfter;
    };
    // OpenOrClose opens for 1 and closes for 0 and also for -1, so a negative value is not "on"
    // here. CloseOrOpen works the other way: 2 closes and 0 opens.
    for (const SwitchCase& s : {SwitchCase{"OpenOrClose", 0, false}, SwitchCase{"OpenOrClose", -1, false},
                                SwitchCase{"OpenOrClose", 1, true}, SwitchCase{"CloseOrOpen", 2, false},
                                SwitchCase{"CloseOrOpen", 0, true}}) {
        SlotOf<void(int)>(c, s.slot)(s.value);
        EXPECT_EQ(c.isVisible(), s.visibleAfter) << s.slot << " " << s.value;
    }
    // The string is there only to fit the signature; its content has no effect.
    SlotOf<void(const std::string&)>(c, "CloseComponent")("ignored");
    EXPECT_FALSE(c.isVisible());
    SlotOf<void()>(c, "OpenComponentVoid")();
    EXPECT_TRUE(c.isVisible());

    SlotOf<void(int)>(c, "SetHeight")(25);
    SlotOf<void(int)>(c, "SetWidth")(15);
    EXPECT_EQ(c.getBounds(), juce::Rectangle<int>(1, 2, 15, 25));

    const auto setAlpha = SlotOf<void(int)>(c, "SetAlpha");
    // The integer is a byte-style alpha: 128 becomes 128 / 255, about 0.5. Values outside 0 to 255
    // are limited, so 300 gives 1 and -5 gives 0.
    for (const auto& [value, expected] : {std::pair{128, 128.0f / 255.0f}, std::pair{300, 1.0f}, std::pair{-5, 0.0f}}) {
        setAlpha(value);
        EXPECT_FLOAT_EQ(c.getAlpha(), expected) << value;
    }

    SlotOf<void(int)>(c, "SetDisabled")(1);
    EXPECT_FALSE(c.isEnabled());
    SlotOf<void()>(c, "SetEnabledVoid")();
    EXPECT_TRUE(c.isEnabled());
    SlotOf<void(int)>(c, "TooltipDisplayOnlyParamName")(1);
    EXPECT_TRUE(c.mTooltipDisplayOnlyParamName);
}

TEST(SmartComponentSlots, MouseSlots)
{
    InParent tree({0, 0, 50, 50});
    SmartComponent& c = tree.c;
    SmartComponent& parent = tree.parent;
    SignalTesting::Owner owner;
    ASSERT_TRUE(SignalConnector(c, owner).Connect("MouseClick", "T1"));
    // One simulated click emits the signal twice: 1 for the press, then 0 for the release.
    SlotOf<void()>(c, "SimulateMouseClick")();
    EXPECT_EQ(owner.Calls(), (std::vector<std::string>{"T1(1)", "T1(0)"}));

    SlotOf<void(int)>(c, "SimulateMouseHover")(1);
    EXPECT_TRUE(c.IsHovered());
    // Also has to drop the forced state, or the component would go on looking hovered without a
    // mouse.
    SlotOf<void(int)>(c, "SimulateMouseHover")(0);
    EXPECT_FALSE(c.mForcedHover);

    // A child of P at (10, 10): P refuses the click, the child takes it.
    parent.setVisible(true);
    // Declared after the tree, so it is destroyed before the component it is added to.
    SmartComponent child("C");
    child.setBounds(10, 10, 10, 10);
    c.addAndMakeVisible(child);
    // Here -1 does switch the mode on, unlike with OpenOrClose above.
    SlotOf<void(int)>(c, "SetNotInterceptMouseClickAllowClickOnChildren")(-1);
    // (15, 15) is inside the child, which covers 10 to 20, so the child is found. (40, 40) is
    // inside P only, and P lets it through to the parent. JUCE finds only visible components this
    // way, which is why the parent had to be shown.
    EXPECT_EQ(parent.getComponentAt(15, 15), &child);
    EXPECT_EQ(parent.getComponentAt(40, 40), &parent);
    SlotOf<void(int)>(c, "SetNotInterceptMouseClickAllowClickOnChildren")(0);
    EXPECT_EQ(parent.getComponentAt(40, 40), &c);
    // This slot turns off clicks for the children as well: (15, 15) now goes past both the child
    // and P to the parent.
    SlotOf<void(int)>(c, "SetInterceptMouseClick")(0);
    EXPECT_EQ(parent.getComponentAt(15, 15), &parent);
}

TEST(SmartComponentSlots, EffectSlotsFollowTheEffectStack)
{
    SmartComponent c("P");
    SignalInfo info;
    // Without an effect stack there are no effect slots at all.
    EXPECT_FALSE(c.GetSlot("ActivateComponentFX_1", info));

    SmartComponent withEffects("Q");
    auto stack = std::make_unique<ComponentFXStack>();
    // The order of adding decides the slot numbers: the drop shadow becomes 1 and the inner shadow
    // 2.
    stack->Add(ComponentFXStack::CreateEffect("drop-shadow", withEffects));
    stack->Add(ComponentFXStack::CreateEffect("inner-shadow", withEffects));
    withEffects.SetFXStack(std::move(stack));
    EXPECT_EQ(SignatureOf(withEffects, "ActivateComponentFX_1"), e_void_int);
    EXPECT_EQ(SignatureOf(withEffects, "ActivateComponentFX_2"), e_void_int);
    // Numbers start at 1 and end at the number of effects, so 0 and 3 are not found. Slot 2
    // therefore drives Effects()[1].
    EXPECT_EQ(SignatureOf(withEffects, "ActivateComponentFX_0"), -1);
    EXPECT_EQ(SignatureOf(withEffects, "ActivateComponentFX_3"), -1);
    SlotOf<void(int)>(withEffects, "ActivateComponentFX_2")(0);
    EXPECT_TRUE(withEffects.GetFXStack()->Effects()[0]->IsOn());
    EXPECT_FALSE(withEffects.GetFXStack()->Effects()[1]->IsOn());
    SlotOf<void(int)>(withEffects, "ActivateComponentFX_2")(1);
    EXPECT_TRUE(withEffects.GetFXStack()->Effects()[1]->IsOn());
}

TEST(SmartComponentSlots, CamelCaseNamesBecomeAttributeNames)
{
    // A run of capitals stays one word, and its last capital starts the next word if a small
    // letter follows: "URLPath" splits into "url" and "path". A name already written with hyphens
    // passes unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"BgImageMarginX", "bg-image-margin-x"},
        {"AlphaHitTestThreshold", "alpha-hit-test-threshold"},
        {"URLPath", "url-path"},
        {"URL", "url"},
        {"W", "w"},
        {"bg-color", "bg-color"},
    };
    for (const auto& [camel, attribute] : cases)
        EXPECT_EQ(SmartComponent::AttributeNameFromCamelCase(camel), attribute) << camel;
}

TEST(SmartComponentSlots, PerAttributeSlots)
{
    GuiLogRecorder log;
    CountingComponent c("P");
    // The attribute's type decides the slot's signature: a boolean takes an int, a float a double,
    // and a colour a string.
    EXPECT_EQ(SignatureOf(c, "SetBgImageCorners"), e_void_int);
    SlotOf<void(int)>(c, "SetBgImageCorners")(2);
    EXPECT_TRUE(c.mBgImageCorners);
    SlotOf<void(double)>(c, "SetBgImageMarginX")(2.5);
    EXPECT_FLOAT_EQ(c.mBgImageMarginX, 2.5f);
    SlotOf<void(const std::string&)>(c, "SetTextColor")("ff00ff00"); // the built-in wins
    SlotOf<void(const std::string&)>(c, "SetBgColor")("ff203040");  // a Colour attribute
    EXPECT_EQ(c.GetAttributesMap().GetEntry("bg-color").getter(c).ToARGB(), 0xff203040u);
    EXPECT_TRUE(log.Lines().empty());

    SignalInfo info;
    // The lookup itself fails and logs, before there is a slot to call. An unknown attribute is a
    // warning, a read-only one an error.
    EXPECT_FALSE(c.GetSlot("SetFooBar", info));
    EXPECT_EQ(log.CountGui("warning", "Slot SetFooBar: attribute 'foo-bar' not found in component 'P'"), 1u);
    EXPECT_FALSE(c.GetSlot("SetType", info));
    EXPECT_EQ(log.CountGui("error", "Slot SetType: attribute 'type' is read only in component 'P'"), 1u);
    EXPECT_FALSE(c.GetSlot("SetParamValue", info));
    EXPECT_EQ(log.CountGui("warning", "attribute 'param-value' not found in component 'P'"), 1u);

    // Cleared so that the count below covers only the next two lookups. "Set" with no attribute
    // name, and names that do not begin with "Set", fail without a log line.
    log.Clear();
    EXPECT_FALSE(c.GetSlot("Set", info));
    EXPECT_FALSE(c.GetSlot("GetText", info));
    EXPECT_EQ(log.CountGui("", "Slot "), 0u);

    // A setter's error is logged; the slot returns normally.
    SlotOf<void(int)>(c, "SetFragile")(1);
    EXPECT_EQ(log.CountGui("error", "Slot SetFragile: cannot set attribute 'fragile' in component 'P'"), 1u);
}

TEST(SmartComponentSlots, GenericAttributeSlots)
{
    GuiLogRecorder log;
    CountingComponent c("P");
    EXPECT_EQ(SignatureOf(c, "SetAttributeInt"), e_void_string_int);
    EXPECT_EQ(SignatureOf(c, "SetAttributeDouble"), e_void_string_double);
    EXPECT_EQ(SignatureOf(c, "SetAttributeStr"), e_void_string_string);
    // Colours share the two-string signature with SetAttributeStr, so the signature alone does not
    // tell these two slots apart.
    EXPECT_EQ(SignatureOf(c, "SetAttributeColor"), e_void_string_string);

    const auto setInt = SlotOf<void(const std::string&, int)>(c, "SetAttributeInt");
    setInt("bg-image-margin-x", 3);
    EXPECT_FLOAT_EQ(c.mBgImageMarginX, 3.0f);
    // The generic slots take the attribute name literally; there is no camel-case conversion, so
    // this is logged as not found and the margin keeps its 3. The two calls after it fail the same
    // way, one unknown and one read-only.
    setInt("BgImageMarginX", 4);
    setInt("foo", 3);
    setInt("type", 3);
    EXPECT_FLOAT_EQ(c.mBgImageMarginX, 3.0f);
    EXPECT_EQ(log.CountGui("error", "Slot SetAttributeInt: attribute 'foo' not found in component P"), 1u);
    EXPECT_EQ(log.CountGui("error", "Slot SetAttributeInt: attribute 'BgImageMarginX' not found in component P"), 1u);
    EXPECT_EQ(log.CountGui("error", "Slot SetAttributeInt: attribute 'type' is read only in component P"), 1u);

    SlotOf<void(const std::string&, double)>(c, "SetAttributeDouble")("bg-image-margin-y", 1.5);
    EXPECT_FLOAT_EQ(c.mBgImageMarginY, 1.5f);
    SlotOf<void(const std::string&, const std::string&)>(c, "SetAttributeStr")("tooltip", "hello");
    EXPECT_EQ(c.mTooltip, "hello");
    SlotOf<void(const std::string&, const std::string&)>(c, "SetAttributeColor")("text-color", "ff445566");
    EXPECT_EQ(c.GetTextColour().getARGB(), 0xff445566u);
    // A text that is no number, aimed at a number: logged, nothing thrown.
    SlotOf<void(const std::string&, const std::string&)>(c, "SetAttributeStr")("bg-image-margin-x", "wide");
    EXPECT_EQ(log.CountGui("error", "Slot SetAttributeStr: cannot set attribute 'bg-image-margin-x'"), 1u);
    // The refused text leaves the earlier margin as it was.
    EXPECT_FLOAT_EQ(c.mBgImageMarginX, 3.0f);
}

TEST(SmartComponentSlots, ImageSlots)
{
    CountingComponent c("P");
    // Drops repaints counted during construction, so the numbers below belong to the slots alone.
    c.wholeRepaints = 0;
    const auto both = SlotOf<void(const std::string&)>(c, "SetBackgroundAndHoverImages");
    // Both images are already empty, so nothing changes and no repaint follows. SetBackgroundImage
    // below repaints once even for the same empty path.
    both("");
    EXPECT_EQ(c.wholeRepaints, 0);
    EXPECT_EQ(c.GetImagePathForKey("bg-image"), "");
    EXPECT_EQ(c.GetImagePathForKey("bg-image-hover"), "");
    SlotOf<void(const std::string&)>(c, "SetBackgroundImage")("");
    EXPECT_EQ(c.wholeRepaints, 1);
    // Checks only that the slot exists with this signature and can be called with an empty path.
    SlotOf<void(const std::string&)>(c, "SetImage")("");
}

TEST(SmartComponentSlots, ConnectionsFromSignalsReachTheSlots)
{
    GuiLogRecorder log;
    SmartComponent parent("Parent");
    parent.setBounds(0, 0, 100, 100);
    CountingComponent source("S");
    CountingComponent target("T");
    source.setBounds(0, 0, 10, 10);
    target.setBounds(20, 0, 10, 10);
    parent.addAndMakeVisible(source);
    parent.addAndMakeVisible(target);
    SignalTesting::Owner owner;

    // Slots given without arguments receive the signal's own, while "$1" places the first argument
    // by hand. T1 is connected last on purpose: it runs after the throwing SetFragile and so shows
    // whether the emission went on.
    SignalConnector connector(source, target);
    ASSERT_TRUE(connector.Connect("MouseClick", "OpenOrClose"));
    ASSERT_TRUE(connector.Connect("MouseDown", "SetText($1)"));
    ASSERT_TRUE(connector.Connect("MouseClick", "SetAttributeInt('bg-image-margin-x',$1)"));
    ASSERT_TRUE(connector.Connect("MouseClick", "SetFragile"));
    ASSERT_TRUE(SignalConnector(source, owner).Connect("MouseClick", "T1"));

    // Starts hidden, so being visible after the press can only come from OpenOrClose.
    target.setVisible(false);
    SlotOf<void()>(source, "SimulateMouseDown")();
    // The press clicks 1: open, margin 1.
    EXPECT_TRUE(target.isVisible());
    // The first argument of MouseDown is the name of the source, which SetText($1) turns into the
    // target's text.
    EXPECT_EQ(target.GetText(), "S");
    EXPECT_FLOAT_EQ(target.mBgImageMarginX, 1.0f);
    SlotOf<void()>(source, "SimulateMouseUp")();
    // The release clicks 0: close, margin 0.
    EXPECT_FALSE(target.isVisible());
    EXPECT_FLOAT_EQ(target.mBgImageMarginX, 0.0f);
    // The throwing slot was logged each time, and the emission went on to the later slot.
    EXPECT_EQ(log.CountGui("error", "Slot SetFragile: cannot set attribute 'fragile'"), 2u);
    EXPECT_EQ(owner.Calls(), (std::vector<std::string>{"T1(1)", "T1(0)"}));
}

} // namespace
