// The "ibutton" factory and its compositions: the mouse-over group, the
// toggle switch's knob, the icon beside the text and the increment button.
#include "ButtonTestSupport.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "widgets/buttons/ButtonComposer.h"
#include "widgets/buttons/Buttons.h"
#include "widgets/buttons/IButton.h"
#include "widgets/buttons/features/WithIcon.h"
#include "widgets/buttons/features/WithMouseOverGroup.h"
#include "widgets/buttons/features/WithParamIncrement.h"
#include "widgets/buttons/features/WithToggleSwitch.h"

#include <set>

namespace {

using namespace OrvexTest;
namespace JL = Ondrel::JuceOndrelLib;
using JL::IButton;
using Calls = std::vector<std::string>;
using Rect = juce::Rectangle<float>;

// Has to run before the build, since the markup refers to parameters by name. "Cont" has no items;
// the five items of "Disc5" lie 0.25 apart, at 0, 0.25, 0.5, 0.75 and 1.
void AddParameters(ButtonBench& bench)
{
    bench.mParameters = {FakeParameter{"Cont"}, FakeParameter{"Disc5", {"a", "b", "c", "d", "e"}}};
}

// One "ibutton" named b of the given size; throws the build error.
IButton& Build(ButtonBench& bench, const std::string& attributes, int w = 60, int h = 20)
{
    AddParameters(bench);
    if (!bench.Build("<ibutton title='b' x='0' y='0' w='" + std::to_string(w) + "' h='" + std::to_string(h) + "' " +
                     attributes + "/>"))
        throw std::runtime_error(bench.Error());
    // Without this a test's first press could be taken by MIDI learn instead of acting on the
    // button.
    bench.Calls().takeMidiLearnPress = false;
    return bench.Get<IButton>("b");
}

// Gives the build error as text, or "built" on success, so that accepted and refused attributes
// can be checked with the same comparison. Only std::runtime_error is caught; another kind of
// exception reaches the test.
std::string BuildError(const std::string& attributes, int w = 60, int h = 20)
{
    ButtonBench bench;
    try {
        Build(bench, attributes, w, h);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "built";
}

// The names come back in a std::set because std::includes, used on them below, requires sorted
// ranges.
std::set<std::string> EntryNames(const JL::AttributesMap& map)
{
    std::set<std::string> names;
    for (const auto& entry : map.GetEntries())
        names.insert(entry.first);
    return names;
}

// --- the factory ---------------------------------------------------------------------------

TEST(ButtonFactory, TypeSelectsTheComposition)
{
    struct Case {
        std::string type;
        bool composed;
    };
    ButtonBench plainBench;
    // The entries of a button without a type are the baseline: each composition has to offer at
    // least these.
    const std::set<std::string> plainEntries = EntryNames(Build(plainBench, "").GetAttributesMap());
    for (const Case& c : std::vector<Case>{{"", false}, {"mousegroup", true}, {"toggle-switch", true},
                                           {"icon", true}, {"increment", true}}) {
        ButtonBench bench;
        IButton& button = Build(bench, "param='Disc5' type='" + c.type + "'");
        const JL::AttributesMap& map = button.GetAttributesMap();
        EXPECT_EQ(map.GetName(), "ibutton") << c.type;
        // An empty type gives the plain button, whose map has no "type" entry, so the checks
        // below, which read that entry, do not apply to it.
        if (!c.composed) {
            EXPECT_EQ(map.Find("type"), nullptr);
            continue;
        }
        ASSERT_NE(map.Find("type"), nullptr) << c.type;
        // The entry is read through the button itself, which shows that the map belongs to this
        // composition and reports the type it was built from.
        EXPECT_EQ(static_cast<std::string>(map.GetEntry("type").getter(button)), c.type);
        const std::set<std::string> entries = EntryNames(map);
        EXPECT_TRUE(std::includes(entries.begin(), entries.end(), plainEntries.begin(), plainEntries.end())) << c.type;
        if (c.type == "mousegroup") {
            std::set<std::string> expected = plainEntries;
            expected.insert("type");
            EXPECT_EQ(entries, expected) << "the mouse group adds nothing but its type";
        }
    }
    // Type names are case-sensitive: "mousegroup" is accepted above, "MouseGroup" is an error.
    EXPECT_EQ(BuildError("type='MouseGroup'"), "IButton: Button unknown type='MouseGroup'");
}

TEST(ButtonFactory, RecordsTheKindsItBuilds)
{
    ButtonBench bench;
    AddParameters(bench);
    // The flag has to be set before the build, because the kinds are recorded while the components
    // are created.
    bench.mFlags = DUI::UIBuilder::kFlagRecordUsedComponents;
    ASSERT_TRUE(bench.Build("<ibutton title='a' x='0' y='0' w='20' h='20'/>"
                            "<ibutton title='b' x='0' y='20' w='20' h='20' type='mousegroup'/>"))
        << bench.Error();
    // The plain button is recorded under its bare name and a composed one with its type appended
    // after an underscore, so the two kinds can be told apart.
    EXPECT_EQ(bench.Shared().mUsedComponents.count("IButton"), 1u);
    EXPECT_EQ(bench.Shared().mUsedComponents.count("IButton_mousegroup"), 1u);
}

// --- the mouse-over group ----------------------------------------------------------------

using MouseGroup = JL::ButtonComposer<JL::MouseGroupButton, JL::WithMouseOverGroup>;

// Enter and exit are called directly on the listener, without real mouse movement. "look" has a
// hover colour, so one enter and one exit ask for two repaints; "plain" looks the same in both
// states and asks for none, although its hover state still changes.
TEST(MouseGroupButton, GroupEnterAndExitDriveTheHoverLook)
{
    ButtonBench bench;
    AddParameters(bench);
    ASSERT_TRUE(bench.Build("<ibutton title='look' x='0' y='0' w='40' h='20' type='mousegroup' bg-color='ff000000' "
                            "hover-bg-color='ff00ff00'/>"
                            "<ibutton title='plain' x='0' y='20' w='40' h='20' type='mousegroup'/>"))
        << bench.Error();
    for (const auto& [name, repaints] : std::vector<std::pair<std::string, int>>{{"look", 2}, {"plain", 0}}) {
        auto& button = bench.Get<MouseGroup>(name);
        auto* group = button.GetMouseOverListener();
        ASSERT_NE(group, nullptr);
        const juce::MouseEvent e = MouseAt(button);
        group->OnGroupEnter(e);
        EXPECT_TRUE(button.IsHovered()) << name;
        group->OnGroupExit(e);
        EXPECT_FALSE(button.IsHovered()) << name;
        EXPECT_EQ(group->GetRepaintRequests(), repaints) << name << ": only a hover look repaints";
    }
    auto& look = bench.Get<MouseGroup>("look");
    // Entered again without an exit, so that the hover state is still on while the button is
    // painted.
    look.GetMouseOverListener()->OnGroupEnter(MouseAt(look));
    PaintProbe probe(40, 20);
    probe.PaintComponent(look);
    EXPECT_EQ(probe.At(20, 10), juce::Colour(0xff00ff00)) << "the hover look while the group is entered";
}

// --- the toggle switch --------------------------------------------------------------------

using Switch = JL::ButtonComposer<JL::ToggleSwitch, JL::WithToggleSwitch>;

TEST(ToggleSwitch, KnobPlacesTable)
{
    // off and on are the knob's rectangles in the two toggle states, in the button's own
    // coordinates.
    struct Case {
        int w, h;
        std::string attributes;
        Rect off, on;
    };
    const std::string knob = "switch-w='16' switch-h='16' ";
    // The knob is centred across the button and keeps that same margin at its end. For 60 by 20
    // with a knob of 16 the margin is (20 - 16) / 2 = 2, so on starts at 60 - 16 - 2 = 42. A knob
    // of 30 gives a margin of -5 and sticks out: -5 for off, 60 - 30 + 5 = 35 for on. With '1',
    // 'a' or '0' no side is applied and the knob stays at the origin.
    const std::vector<Case> cases{
        {60, 20, knob, {2, 2, 16, 16}, {42, 2, 16, 16}},
        {20, 60, knob + "switch-pos='t' switch-active-pos='b'", {2, 2, 16, 16}, {2, 42, 16, 16}},
        {20, 60, knob + "switch-pos='T' switch-active-pos='B'", {2, 2, 16, 16}, {2, 42, 16, 16}},
        {60, 20, knob + "switch-pos='1' switch-active-pos='a'", {0, 0, 16, 16}, {0, 0, 16, 16}},
        {60, 20, knob + "switch-active-pos='0'", {2, 2, 16, 16}, {0, 0, 16, 16}},
        {60, 20, "switch-w='30' switch-h='30'", {-5, -5, 30, 30}, {35, -5, 30, 30}},
    };
    for (const Case& c : cases) {
        ButtonBench bench;
        auto& button = dynamic_cast<Switch&>(Build(bench, "type='toggle-switch' " + c.attributes, c.w, c.h));
        EXPECT_EQ(button.GetSwitch().GetResolvedRect(), c.off) << c.attributes;
        EXPECT_EQ(button.GetSwitchActive().GetResolvedRect(), c.on) << c.attributes;
    }
    // A corner, two opposite sides and an unknown letter all make the build fail.
    for (const char* bad : {"tl", "tb", "x"}) {
        const std::string error = BuildError(std::string("type='toggle-switch' switch-pos='") + bad + "'");
        EXPECT_NE(error.find("drawable ibutton"), std::string::npos) << bad << ": " << error;
    }
}

TEST(ToggleSwitch, PositionSetThroughTheMapWaitsForTheNextReading)
{
    ButtonBench bench;
    auto& button = dynamic_cast<Switch&>(Build(bench, "type='toggle-switch' switch-w='16' switch-h='16'"));
    const auto& map = button.GetAttributesMap();
    // This is the path an attribute takes: the parser turns the text into a value and the setter
    // stores it. Storing does not lay the knob out again, so the getter already reports the right
    // side while the rectangle is still the one for the left.
    map.GetEntry("switch-pos").setter(button, map.GetEntry("switch-pos").parser("r", ""));
    EXPECT_EQ(button.GetSwitchPos(), JL::ADrawable::kRight);
    EXPECT_EQ(static_cast<unsigned>(map.GetEntry("switch-pos").getter(button)), JL::ADrawable::kRight);
    EXPECT_EQ(button.GetSwitch().GetResolvedRect(), Rect(2, 2, 16, 16)) << "the knob stays";
    // The parser itself refuses two sides, before a setter could store them.
    EXPECT_THROW(map.GetEntry("switch-active-pos").parser("lr", ""), std::exception);
}

TEST(ToggleSwitch, PaintsTheKnobOfItsStateWithItsShadow)
{
    ButtonBench bench;
    AddParameters(bench);
    // Shared by the four switches, so that a difference between them comes from the state or from
    // the attributes added to one of them.
    const std::string body = "type='toggle-switch' bg-color='ff404040' rounded-corners='a' rounded-corners-size='10' "
                             "switch-w='16' switch-h='16' switch-bg-color='ffffffff' switch-rounded-corners='a' "
                             "switch-rounded-corners-size='8' ";
    ASSERT_TRUE(bench.Build(
        "<smartcomponent title='panel' x='0' y='0' w='260' h='30' bg-color='ff101010'>"
        "<ibutton title='off' x='5' y='5' w='60' h='20' " + body + "/>"
        "<ibutton title='on' x='70' y='5' w='60' h='20' " + body + "active-bg-color='ff2080ff'/>"
        "<ibutton title='dis' x='135' y='5' w='60' h='20' " + body +
        "switch-disable-active-bg-color='ffff0000' switch-hover-active-bg-color='ff00ff00'/>"
        "<ibutton title='shadow' x='200' y='5' w='60' h='20' " + body +
        "switch-drop-shadow='true' switch-drop-shadow-radius='3' switch-drop-shadow-color='ffffff00'/>"
        "</smartcomponent>"))
        << bench.Error();
    bench.Get<IButton>("on").SetToggleState(true);
    auto& disabled = bench.Get<IButton>("dis");
    disabled.SetToggleState(true);
    // Disabled, on and hovered at once: both the disable-active and the hover-active colour could
    // apply, and the pixel read below shows which of them wins.
    disabled.mForcedHover = true;
    disabled.setEnabled(false);
    PaintProbe probe(260, 30, juce::Colours::black, "switches");
    probe.PaintComponent(*bench.Shared().mComponents.at("panel"));
    // The picture is saved only when this environment variable is set; the checks below do not
    // depend on it.
    if (std::getenv("ORVEX_BUTTON_GALLERY") != nullptr)
        probe.Save();
    // Samples are the switch's x plus an offset inside it. The off knob covers offsets 2 to 18 and
    // the on knob 42 to 58, so 10 and 50 hit the knob in one state and the bare body in the other.
    EXPECT_EQ(probe.At(5 + 10, 15), juce::Colours::white) << "off: knob on the left";
    EXPECT_EQ(probe.At(5 + 50, 15), juce::Colour(0xff404040));
    EXPECT_EQ(probe.At(70 + 50, 15), juce::Colours::white) << "on: the same knob on the right";
    EXPECT_EQ(probe.At(70 + 10, 15), juce::Colour(0xff2080ff));
    // Thresholds rather than an exact colour: they tell the red of disable-active from the green
    // of hover-active without fixing the precise shade.
    const juce::Colour knob = probe.At(135 + 50, 15);
    EXPECT_GT(knob.getRed(), 100) << "disabled and on paints the disable-active knob even while hovered";
    EXPECT_LT(knob.getGreen(), 100);
    // Just left of the knob, on the body: the yellow shadow lightens it.
    EXPECT_GT(probe.At(200 + 1, 15).getRed(), probe.At(5 + 1, 15).getRed() + 8);
}

// At scale 2 a radius of 0.4 becomes 0.8 and is cut to 0, so no shadow is painted, while 1 becomes
// 2 and shows. Truncating before scaling would give the same two results for these radii, but
// rounding 0.8 would wrongly give 1.
TEST(ToggleSwitch, ShadowRadiusIsScaledThenTruncated)
{
    for (const auto& [radius, expectShadow] : std::vector<std::pair<std::string, bool>>{{"0.4", false}, {"1", true}}) {
        ButtonBench bench;
        auto& button = dynamic_cast<Switch&>(Build(
            bench, "type='toggle-switch' switch-w='8' switch-h='8' switch-bg-color='ffffffff' switch-drop-shadow='true' "
                   "switch-drop-shadow-radius='" + radius + "'",
            40, 20));
        // The context lives on the stack and the button keeps a pointer to it, while the button
        // belongs to the bench and outlives it. That is why the context is detached again before
        // the end of the loop body.
        JL::DeclarativeUI::OndrelContext context;
        context.SetScale(2.0f);
        button.SetContext(&context);
        // The scale is taken into account by a new layout, so this has to follow SetContext and
        // come before painting.
        button.LayoutChildren();
        PaintProbe probe(40, 20);
        probe.PaintComponent(button);
        // Just left of the knob (x 6..13), where only a shadow can paint.
        EXPECT_EQ(probe.At(5, 10).getAlpha() != 0, expectShadow) << radius;
        button.SetContext(nullptr);
        button.LayoutChildren();
    }
}

// --- the icon button ----------------------------------------------------------------------

using Icon = JL::ButtonComposer<JL::IconButton, JL::WithIcon>;

// Calls ComputeLayout directly with made-up measures, so the arithmetic is checked without fonts
// or a built button.
TEST(IconButton, LayoutTable)
{
    // w and h are the button's size; icon and text are the rectangles expected back.
    struct Case {
        const char* what;
        JL::ADrawable::Sides side;
        float w, h, textWidth, gap;
        Rect icon, text;
    };
    const Rect iconSize(0, 0, 16, 14);
    // Icon, gap and text are centred as one group. Left: 16 + 10 + 40 = 66, so the group starts at
    // (100 - 66) / 2 = 17 and the text at 17 + 16 + 10 = 43. Top works the same way on heights: 14
    // + 10 + 14 = 38 starts at 11. When the group is too wide the icon keeps its width at its edge
    // and the text gets the rest: 100 - 26 = 74 on the left, but 84 on the right, where the gap is
    // not taken off. Empty text still counts the gap: (100 - 26) / 2 = 37.
    const std::vector<Case> cases{
        {"left", JL::ADrawable::kLeft, 100, 30, 40, 10, {17, 0, 16, 30}, {43, 0, 40, 30}},
        {"right", JL::ADrawable::kRight, 100, 30, 40, 10, {67, 0, 16, 30}, {17, 0, 40, 30}},
        {"top", JL::ADrawable::kTop, 40, 60, 40, 10, {0, 11, 40, 14}, {0, 35, 40, 14}},
        {"left, too wide", JL::ADrawable::kLeft, 100, 30, 90, 10, {0, 0, 16, 30}, {26, 0, 74, 30}},
        {"right, too wide", JL::ADrawable::kRight, 100, 30, 90, 10, {84, 0, 16, 30}, {0, 0, 84, 30}},
        {"bottom", JL::ADrawable::kBottom, 40, 60, 40, 10, {0, 35, 40, 14}, {0, 11, 40, 14}},
        {"empty text", JL::ADrawable::kLeft, 100, 30, 0, 10, {37, 0, 16, 30}, {63, 0, 0, 30}},
        {"several sides keep the measures", 15, 100, 30, 40, 10, iconSize, {3, 4, 40, 14}},
    };
    for (const Case& c : cases) {
        // The offset 3, 4 shows whether the measured position is used: it disappears when one side
        // is chosen and survives when several are. A width of 0 stands for empty text and gives an
        // empty rectangle.
        const Rect measuredText = c.textWidth > 0 ? Rect(3, 4, c.textWidth, 14) : Rect();
        const auto layout = JL::WithIcon::ComputeLayout(c.side, c.w, c.h, iconSize, measuredText, c.gap);
        EXPECT_EQ(layout.icon, c.icon) << c.what;
        EXPECT_EQ(layout.text, c.text) << c.what;
    }
}

TEST(IconButton, LaysTheIconOutBesideTheTextBeforePainting)
{
    struct Case {
        std::string attributes;
        float scale;
        float gap; // -1: no layout
    };
    // The default gap is 10 and grows with the scale, to 20 at scale 2. A padding of -5 gives a
    // gap of 0, so icon and text touch but do not overlap.
    for (const Case& c : std::vector<Case>{{"", 1.0f, 10.0f},
                                           {"icon-auto-position-padding='-5'", 1.0f, 0.0f},
                                           {"", 2.0f, 20.0f},
                                           {"icon-auto-position='0'", 1.0f, -1.0f}}) {
        ButtonBench bench;
        auto& button = dynamic_cast<Icon&>(
            Build(bench, "type='icon' text='Play' icon-text='>>' text-color='ffffffff' " + c.attributes, 120, 30));
        JL::DeclarativeUI::OndrelContext context;
        context.SetScale(c.scale);
        button.SetContext(&context);
        // BeforePaint does the layout, so the rectangles are read after it and while the context
        // that supplies the scale is still attached.
        button.BeforePaint();
        const Rect text = button.GetCurrentText().GetResolvedRect();
        const Rect icon = button.GetCurrentIcon().GetResolvedRect();
        button.SetContext(nullptr);
        if (c.gap < 0) {
            // With automatic positioning off, the icon's rectangle is the whole button.
            EXPECT_EQ(icon, Rect(0, 0, 120, 30)) << "no layout: where the attributes put it";
            continue;
        }
        EXPECT_FLOAT_EQ(text.getX() - icon.getRight(), c.gap) << c.attributes << " scale " << c.scale;
        // The free space left of the icon equals the free space right of the text. The tolerance
        // allows for measured text widths that are not whole numbers.
        EXPECT_NEAR(icon.getX(), 120.0f - text.getRight(), 0.01f) << "the group is centred";
        EXPECT_EQ(icon.getHeight(), 30.0f);
    }
}

TEST(IconButton, IconTakesTheTextColourOfItsState)
{
    ButtonBench bench;
    // The icon has no colour of its own here: it takes the text colour, and follows it when the
    // hover state changes.
    auto& linked = dynamic_cast<Icon&>(Build(bench, "type='icon' text='T' icon-text='I' text-color='ffffffff' "
                                                    "hover-text-color='ffff0000'"));
    linked.mForcedHover = true;
    linked.BeforePaint();
    EXPECT_EQ(linked.GetCurrentIcon().GetColour(), juce::Colour(0xffff0000));
    linked.mForcedHover = false;
    linked.BeforePaint();
    EXPECT_EQ(linked.GetCurrentIcon().GetColour(), juce::Colours::white);

    ButtonBench other;
    // With the link off, the icon uses its own colour attributes and ignores the white of the
    // text.
    auto& own = dynamic_cast<Icon&>(Build(other, "type='icon' icon-linked-text-colors='false' text='T' icon-text='I' "
                                                 "text-color='ffffffff' icon-text-color='ff00ff00' "
                                                 "icon-disable-active-text-color='ff0000ff'"));
    own.BeforePaint();
    EXPECT_EQ(own.GetCurrentIcon().GetColour(), juce::Colour(0xff00ff00));
    own.SetToggleState(true);
    own.mForcedHover = true;
    own.setEnabled(false);
    // There is no BeforePaint since the state changed: the current icon is chosen from the
    // button's state at the moment of the call.
    EXPECT_EQ(own.GetCurrentIcon().GetColour(), juce::Colour(0xff0000ff)) << "disable-active even while hovered";
}

// The letter 'a' and the number 1 give the same message, which quotes '1' in both cases, so the
// check works on the parsed value and not on the text. For 'lr' only the refusal is fixed, not its
// wording.
TEST(IconButton, AllSidesAreRefused)
{
    const std::string message =
        "[WithIcon] Cannot use '1' as a valid icon-auto-position. Must either be 't', 'b', 'l' or 'r'.";
    EXPECT_EQ(BuildError("type='icon' icon-auto-position='a'"), message);
    EXPECT_EQ(BuildError("type='icon' icon-auto-position='1'"), message);
    EXPECT_NE(BuildError("type='icon' icon-auto-position='lr'"), "built");
    EXPECT_EQ(BuildError("type='icon' icon-auto-position='2'"), "built") << "another number: no side";
}

TEST(IconButton, PaintsIconAndText)
{
    ButtonBench bench;
    AddParameters(bench);
    ASSERT_TRUE(bench.Build("<ibutton title='b' x='0' y='0' w='100' h='30' type='icon' text='Save' icon-text='&#xf0c7;' "
                            "icon-text-font='fontawesome-webfont.ttf' bg-color='ff303030' text-color='ffffffff' "
                            "active-text-color='ff40ff40'/>"))
        << bench.Error();
    auto& button = bench.Get<Icon>("b");
    // The active text colour is the only green in the markup, so toggling the button on makes its
    // glyphs easy to count.
    button.SetToggleState(true);
    PaintProbe probe(100, 30, juce::Colours::black, "icon");
    probe.PaintComponent(button);
    if (std::getenv("ORVEX_BUTTON_GALLERY") != nullptr)
        probe.Save();
    const Rect icon = button.GetCurrentIcon().GetResolvedRect();
    // Matches the active colour 40ff40 and leaves out both the grey background and the white of
    // the normal text, which has too much red.
    const int green = probe.Count([](juce::Colour c) { return c.getGreen() > 0xc0 && c.getRed() < 0x80; });
    EXPECT_GT(green, 40) << "icon and text in the active text colour";
    int iconPixels = 0;
    // The count above could be met by the text alone, so this one looks only at the columns of the
    // icon's rectangle, over the full height of the button.
    for (int x = static_cast<int>(icon.getX()); x < static_cast<int>(icon.getRight()); ++x)
        for (int y = 0; y < 30; ++y)
            iconPixels += probe.At(x, y).getGreen() > 0xc0 ? 1 : 0;
    EXPECT_GT(iconPixels, 10) << "the glyph inside the icon's rectangle";
}

// --- the increment button ------------------------------------------------------------------

TEST(IncrementButton, StepTable)
{
    // from and to are normalised: with five values, index k is k / 4.
    struct Case {
        std::string attributes;
        float from, to;
    };
    // Increment 7 from index 1 gives 8, which wraps to 3, or 0.75; increment 5 is a full turn and
    // ends where it began. With 0 and 4 skipped, a step from 3 goes past both to 1 when wrapping,
    // and stays on 3 when not, so a skipped last value is not written. The text '2.9' is read as
    // the value 2.
    const std::vector<Case> cases{
        {"", 0.5f, 0.75f},
        {"", 1.0f, 0.0f},
        {"wrap='false'", 1.0f, 1.0f},
        {"increment='-1'", 0.0f, 1.0f},
        {"increment='-1' wrap='false'", 0.0f, 0.0f},
        {"increment='7'", 0.25f, 0.75f},
        {"increment='5'", 0.5f, 0.5f},
        {"skip-values='3'", 0.5f, 1.0f},
        {"skip-values='0,4' wrap='false'", 0.75f, 0.75f},
        {"skip-values='0,4'", 0.75f, 0.25f},
        {"skip-values='2.9'", 0.25f, 0.75f},
        {"skip-values='1' increment='-1'", 0.5f, 0.0f},
        {"monostable='false'", 0.0f, 0.25f},
    };
    for (const Case& c : cases) {
        ButtonBench bench;
        IButton& button = Build(bench, "type='increment' param='Disc5' " + c.attributes);
        // The start value is set after the build, and the record is emptied after that, so only
        // the click's own writes remain.
        ButtonBench::ControllerOf(button).SetValueFromHost(c.from);
        bench.Calls().values.clear();
        Click(button);
        // Fatal on purpose: back() on an empty vector is undefined behaviour.
        ASSERT_FALSE(bench.Calls().values.empty()) << c.attributes;
        // Only the last write counts here, because press and release each write a value.
        EXPECT_FLOAT_EQ(bench.Calls().values.back().value, c.to) << c.attributes << " from " << c.from;
        EXPECT_FALSE(button.GetToggleState()) << "always monostable: " << c.attributes;
    }
}

// Both edges write, but only the triggering one steps. From 0.25, stepping on press writes 0.5 and
// then 0.5 again at the release; stepping on release first writes the unchanged 0.25 and then 0.5.
TEST(IncrementButton, StepsAtTheEdgeThatTriggers)
{
    for (const bool onPress : {false, true}) {
        ButtonBench bench;
        IButton& button = Build(bench, std::string("type='increment' param='Disc5' trig-on-mouse-down='") +
                                           (onPress ? "true" : "false") + "'");
        ButtonBench::ControllerOf(button).SetValueFromHost(0.25f);
        bench.Calls().values.clear();
        button.mouseDown(MouseAt(button));
        // Called between press and release on purpose: a refresh from the parameter while the
        // button is held must not drop its pressed state.
        button.UpdateViewFromModel(DUI::kNoParamId); // the parameter tells the button: the state stays
        EXPECT_TRUE(button.GetToggleState());
        button.mouseUp(MouseAt(button));
        std::vector<float> written;
        for (const auto& write : bench.Calls().values)
            written.push_back(write.value);
        EXPECT_EQ(written, onPress ? (std::vector<float>{0.5f, 0.5f}) : (std::vector<float>{0.25f, 0.5f}))
            << (onPress ? "step on press" : "step on release");
    }
}

// Each message names the button by its title, b. Valid skipped values are 0 to 4, so 5 is just
// outside. The text '-1' ends up as an unsigned 64-bit number, 2^64 - 1, and is refused by the
// same range check.
TEST(IncrementButton, Errors)
{
    const std::string start = "[WithParamIncrement] b";
    EXPECT_EQ(BuildError("type='increment'"), start + " doesn't control any parameter.");
    EXPECT_EQ(BuildError("type='increment' param='Cont'"), start + " doesn't control a discrete parameter.");
    EXPECT_EQ(BuildError("type='increment' param='Disc5' skip-values='5'"),
              start + ": invalid skipped value 5. Parameter only has 5 discrete values.");
    EXPECT_EQ(BuildError("type='increment' param='Disc5' skip-values='-1'"),
              start + ": invalid skipped value 18446744073709551615. Parameter only has 5 discrete values.");
    EXPECT_EQ(BuildError("type='increment' param='Disc5' skip-values='0,1,2,3,4'"),
              start + ": all its values are skipped, wtf bro ?");
}

// StepFrom takes the current normalised value and the number of values, and returns the normalised
// value to write. Calling it directly allows counts that differ from the five values the button
// was built with.
TEST(IncrementButton, StepStaysInsideTheValuesWhateverTheMapSetsOrTheParameterReports)
{
    ButtonBench bench;
    auto& button = dynamic_cast<JL::ButtonComposer<JL::IncrementButton, JL::WithParamIncrement>&>(
        Build(bench, "type='increment' param='Disc5' skip-values='1'"));
    const auto& map = button.GetAttributesMap();
    // Neither attribute is in the markup, so these are the defaults: a step of 1, with wrap.
    EXPECT_EQ(static_cast<int>(map.GetEntry("increment").getter(button)), 1);
    EXPECT_TRUE(static_cast<bool>(map.GetEntry("wrap").getter(button)));
    map.GetEntry("increment").setter(button, 12); // stored unreduced
    // The reduction happens in the step: 12 modulo 5 is 2, so index 0 goes to 2, or 0.5. In the
    // same way -7 modulo 5 is 3, or 0.75.
    EXPECT_FLOAT_EQ(button.StepFrom(0.0f, 5), 0.5f);
    map.GetEntry("increment").setter(button, -7);
    EXPECT_FLOAT_EQ(button.StepFrom(0.0f, 5), 0.75f);
    map.GetEntry("increment").setter(button, 1);
    // A single value would make the divisor count - 1 zero, and a count of zero has no index at
    // all; the latter returns its input unchanged.
    EXPECT_FLOAT_EQ(button.StepFrom(0.0f, 1), 0.0f) << "one value: always 0";
    EXPECT_FLOAT_EQ(button.StepFrom(0.3f, 0), 0.3f) << "no values: nothing to step";
    // The mask of five values with a parameter that now has eight: beyond the mask nothing is skipped.
    EXPECT_FLOAT_EQ(button.StepFrom(6.0f / 8.0f, 8), 7.0f / 7.0f);
    // From index 0 the step reaches 1, which the mask still marks as skipped, and goes on to 2, or
    // 2 / 7 with eight values.
    EXPECT_FLOAT_EQ(button.StepFrom(0.0f, 8), 2.0f / 7.0f) << "index 1 is still skipped";
}

} // namespace
