// The parameter-bound toggle button "ibutton": value mapping, state changes
// and their signals, the mouse, hit testing with state images, effects per
// state, the attribute map and its drawing.
#include "ButtonTestSupport.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "graphics/effects/ComponentFXStack.h"
#include "widgets/buttons/IButton.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::IButton;
using Calls = std::vector<std::string>;

// Parameters by id: 0 continuous, 1 with five values, 2 with one value.
void AddParameters(ButtonBench& bench)
{
    // The position in this list is the id that turns up in the gesture journal: param='Disc5' is
    // journaled as "begin 1", "set 1 ...", "end 1". Reordering the entries breaks the expected
    // strings of the tables below.
    bench.mParameters = {FakeParameter{"Cont"}, FakeParameter{"Disc5", {"a", "b", "c", "d", "e"}},
                         FakeParameter{"One", {"x"}}};
}

// The attributes are spliced into the tag as they are, so they must be a well-formed run of
// name='value' pairs. A failed build throws, which ends the test with the bench's error text
// instead of going on without a button. The button is looked up in the bench, so the bench must
// outlive the returned reference.
IButton& BuildOne(ButtonBench& bench, const std::string& attributes)
{
    AddParameters(bench);
    if (!bench.Build("<ibutton title='b' x='0' y='0' w='40' h='20' " + attributes + "/>"))
        throw std::runtime_error(bench.Error());
    // While this flag is set, MIDI learn takes the press and a click changes nothing, as a row of
    // MouseTable shows.
    bench.Calls().takeMidiLearnPress = false;
    return bench.Get<IButton>("b");
}

// The host moves the parameter; the binding tells the button.
void HostSets(IButton& button, float value)
{
    // The value goes in first: UpdateViewFromModel is handed an id and no value, so the button has
    // to find the new value in its controller.
    ButtonBench::ControllerOf(button).SetValueFromHost(value);
    button.UpdateViewFromModel(DUI::kNoParamId);
}

// Journals a component's mouse handlers as SmartComponent reports them to listeners.
class MouseListener : public DUI::ISmartComponentListener {
public:
    MouseListener() { name = "mouse-listener"; }
    // An event that the button turns away leaves no entry, so an empty list in MouseTable means
    // that the listeners were told nothing.
    void onSmartComponentMouseEnter(DUI::SmartComponent*, const juce::MouseEvent&) override { calls.push_back("enter"); }
    void onSmartComponentMouseExit(DUI::SmartComponent*, const juce::MouseEvent&) override { calls.push_back("exit"); }
    void onSmartComponentMouseDown(DUI::SmartComponent*, const juce::MouseEvent&) override { calls.push_back("down"); }
    void onSmartComponentMouseUp(DUI::SmartComponent*, const juce::MouseEvent&) override { calls.push_back("up"); }
    Calls calls;
};

// The steps of a case run on the same button, so an expected state depends on the steps before it;
// a new case starts with a fresh bench. Host steps expect no gestures, because a change that comes
// from the parameter is not written back.
TEST(IButton, ValueMappingTable)
{
    struct Step {
        // A click step leaves the value unused; the table fills it with 0.
        bool click;  // else the host sets value
        float value;
        bool stateAfter;
        // A bound click reads begin, set, end, with the parameter id and the normalized value
        // printed to six decimals.
        Calls gestures;
    };
    struct Case {
        const char* what;
        std::string attributes;
        std::vector<Step> steps;
    };
    const Calls none;
    // Disc5 has five values, so index i sits at i / 4: active index 2 is written as 0.5, while the
    // defaults write 1.0 for on and 0.0 for off. In these rows a host value turns the button on
    // when it matches the active value: 0.5 is off by default but on with active index 2, where
    // 0.75 and 1.0 are off. The unbound row gives both states 0.3, which a bound button would
    // refuse; without a parameter it still builds.
    const std::vector<Case> cases{
        {"unbound: toggles, writes nothing, ignores the value attributes",
         "invert='true' active-value='0.3' inactive-value='0.3'",
         {{true, 0, true, none}, {true, 0, false, none}}},
        {"continuous defaults", "param='Cont'",
         {{true, 0, true, {"begin 0", "set 0 1.000000", "end 0"}},
          {true, 0, false, {"begin 0", "set 0 0.000000", "end 0"}},
          {false, 1.0f, true, none},
          {false, 0.5f, false, none},
          {false, 1.0f, true, none}}},
        {"invert", "param='Cont' invert='true'",
         {{true, 0, true, {"begin 0", "set 0 0.000000", "end 0"}},
          {false, 1.0f, false, none},
          {false, 0.0f, true, none}}},
        {"discrete, no value attributes", "param='Disc5'",
         {{true, 0, true, {"begin 1", "set 1 1.000000", "end 1"}},
          {true, 0, false, {"begin 1", "set 1 0.000000", "end 1"}}}},
        {"discrete active index 2", "param='Disc5' active-discrete-value='2'",
         {{true, 0, true, {"begin 1", "set 1 0.500000", "end 1"}},
          {false, 0.75f, false, none},
          {false, 0.5f, true, none},
          {false, 1.0f, false, none}}},
        {"continuous values of its own", "param='Cont' active-value='0.8' inactive-value='0.2'",
         {{true, 0, true, {"begin 0", "set 0 0.800000", "end 0"}},
          {true, 0, false, {"begin 0", "set 0 0.200000", "end 0"}}}},
    };
    for (const Case& c : cases) {
        ButtonBench bench;
        IButton& button = BuildOne(bench, c.attributes);
        // The first step of each case is a click that expects true, so the rows rely on this
        // start, the inverted one too.
        EXPECT_FALSE(button.GetToggleState()) << c.what;
        int index = 0;
        for (const Step& step : c.steps) {
            // Emptied per step, so that a host step can show it wrote nothing even after an
            // earlier click left entries.
            bench.Calls().gestures.clear();
            if (step.click)
                Click(button);
            else
                HostSets(button, step.value);
            // Built once before the checks, so that both messages name the same step, counted from
            // 0.
            const std::string where = std::string(c.what) + ", step " + std::to_string(index++);
            EXPECT_EQ(button.GetToggleState(), step.stateAfter) << where;
            EXPECT_EQ(bench.Calls().gestures, step.gestures) << where;
        }
    }
}

// If on and off shared a value, the parameter could not tell the button which state to show, so
// the build has to fail. Three ways lead there: a parameter with a single value, equal continuous
// values and equal indices of a discrete parameter.
TEST(IButton, EqualActiveAndInactiveValuesFail)
{
    // The loop variable is a std::string, because the literals in the list could not be joined
    // with + below.
    for (const std::string attributes : {"param='One'", "param='Cont' active-value='0.4' inactive-value='0.4'",
                                         "param='Disc5' active-discrete-value='3' inactive-discrete-value='3'"}) {
        ButtonBench bench;
        AddParameters(bench);
        // Build is called directly, since BuildOne would turn the expected failure into an
        // exception.
        EXPECT_FALSE(bench.Build("<ibutton title='b' x='0' y='0' w='40' h='20' " + attributes + "/>"));
        EXPECT_EQ(bench.Error(), "[IButton] b: active-value and inactive-value cannot be the same.") << attributes;
    }
}

// Follows a change in both directions. A click and a host move run the same sequence:
// ToggleStateChanged with the new state as 0 or 1, then ToggledOn or ToggledOff, then the
// listener. The host move differs in leaving no gestures, so a parameter change cannot bounce back
// into the parameter.
TEST(IButton, StateChangesSignalInOrderAndNeverWriteBackTheParameter)
{
    ButtonBench bench;
    IButton& button = BuildOne(bench, "param='Cont'");
    SignalJournal journal;
    journal.Watch<int>(button, "ToggleStateChanged");
    journal.Watch<>(button, "ToggledOn");
    journal.Watch<>(button, "ToggledOff");
    // The listener writes into the same journal as the signals, which is what makes their relative
    // order testable.
    ToggleListener listener(journal);
    button.AddListener(&listener);

    Click(button);
    EXPECT_EQ(journal.Take(), (Calls{"ToggleStateChanged(1)", "ToggledOn()", "listener(b)"}));
    // Drops the gestures of the click, which did write the parameter. The journal is not cleared
    // again, so the two later checks cover the host moves and the init together.
    bench.Calls().gestures.clear();
    HostSets(button, 1.0f); // what the button shows already
    // An update that changes nothing is silent: no signal and no listener call.
    EXPECT_EQ(journal.Take(), Calls{});
    HostSets(button, 0.0f);
    EXPECT_EQ(journal.Take(), (Calls{"ToggleStateChanged(0)", "ToggledOff()", "listener(b)"}));
    EXPECT_EQ(bench.Calls().gestures, Calls{}) << "a change from the parameter is not written back";

    // The init announces the present state although nothing has changed, which gives receivers
    // connected by then a starting point. The listener is left out and the parameter is not
    // written.
    button.InitAfterAllGUILoaded(bench.Shared());
    EXPECT_EQ(journal.Take(), (Calls{"ToggleStateChanged(0)", "ToggledOff()"}));
    EXPECT_EQ(bench.Calls().gestures, Calls{});

    // The slot takes an int and treats 2 as on but 0 and -1 as off; a plain conversion to bool
    // would read -1 as on and fail here. The 2 in front of both off values switches the button on
    // first, so that switching off is a real change.
    for (const auto& [argument, expected] : std::vector<std::pair<int, bool>>{{2, true}, {-1, false}, {2, true}, {0, false}}) {
        CallSlot<void(int)>(button, "SetToggleState", argument);
        EXPECT_EQ(button.GetToggleState(), expected) << argument;
    }
    // The loop has left the button off, so SwitchOn has something to change as well.
    CallSlot<void()>(button, "SwitchOn");
    EXPECT_TRUE(button.GetToggleState());
    CallSlot<void()>(button, "SwitchOff");
    EXPECT_FALSE(button.GetToggleState());
}

// Press, release, enter and exit are sent one by one, because the rows differ in which of them
// flips the state. The last row shows the plain course, with neither monostable nor
// trig-on-mouse-down set: the press leaves the state alone and the release flips it.
TEST(IButton, MouseTable)
{
    enum Action { Down, Up, Enter, Exit };
    struct Step {
        Action action;
        bool stateAfter;
    };
    struct Case {
        const char* what;
        std::string attributes;
        bool disabled;
        // Lets MIDI learn take the press. The release has to be swallowed with it: it is where a
        // plain button flips, so it would otherwise toggle the button at the end of a learn press.
        bool learnTakesPress;
        std::vector<Step> steps;
        Calls handlers; // what SmartComponent's handlers reported
        // Gestures of the whole row, compared after its last step, unlike those of
        // ValueMappingTable, which belong to a single step.
        Calls gestures;
    };
    // The first two rows expect the same six entries by different ways: monostable writes 1 at the
    // press and 0 at the release, trig-on-mouse-down needs two presses. With both attributes the
    // release switches off again, which trig-on-mouse-down alone would not do; that row has no
    // parameter, so the state changes without gestures.
    const std::vector<Case> cases{
        {"monostable: on while pressed, off at release", "param='Cont' monostable='true'", false, false,
         {{Down, true}, {Up, false}},
         {"down", "up"},
         {"begin 0", "set 0 1.000000", "end 0", "begin 0", "set 0 0.000000", "end 0"}},
        {"trig-on-mouse-down: flips at the press only", "param='Cont' trig-on-mouse-down='true'", false, false,
         {{Down, true}, {Up, true}, {Down, false}, {Up, false}},
         {"down", "up", "down", "up"},
         {"begin 0", "set 0 1.000000", "end 0", "begin 0", "set 0 0.000000", "end 0"}},
        {"monostable wins over trig-on-mouse-down", "monostable='true' trig-on-mouse-down='true'", false, false,
         {{Down, true}, {Up, false}},
         {"down", "up"},
         {}},
        {"MIDI learn takes the press and its release", "param='Cont'", false, true,
         {{Down, false}, {Up, false}},
         {},
         {}},
        {"disabled ignores everything", "param='Cont'", true, false,
         {{Enter, false}, {Down, false}, {Up, false}, {Exit, false}},
         {},
         {}},
        {"disabled but reacting when disabled", "param='Cont' react-to-mouse-when-disabled='true'", true, false,
         {{Enter, false}, {Down, false}, {Up, true}, {Exit, true}},
         {"enter", "down", "up", "exit"},
         {"begin 0", "set 0 1.000000", "end 0"}},
    };
    for (const Case& c : cases) {
        ButtonBench bench;
        IButton& button = BuildOne(bench, c.attributes);
        // Has to follow BuildOne, which switches the flag off.
        bench.Calls().takeMidiLearnPress = c.learnTakesPress;
        bench.Calls().gestures.clear();
        // The handlers are called directly below, so it is the button's own code that has to look
        // at the enablement.
        button.setEnabled(!c.disabled);
        MouseListener listener;
        button.AddListener(&listener);
        int index = 0;
        for (const Step& step : c.steps) {
            const juce::MouseEvent e = MouseAt(button);
            switch (step.action) {
            case Down: button.mouseDown(e); break;
            case Up: button.mouseUp(e); break;
            case Enter: button.mouseEnter(e); break;
            case Exit: button.mouseExit(e); break;
            }
            EXPECT_EQ(button.GetToggleState(), step.stateAfter) << c.what << ", step " << index++;
        }
        EXPECT_EQ(listener.calls, c.handlers) << c.what;
        EXPECT_EQ(bench.Calls().gestures, c.gestures) << c.what;
    }
}

// A button with an active image answers hitTest from what its present state draws, so the same
// point can be a hit while off and a miss while on. A button without one takes its whole rectangle
// in both states.
TEST(IButton, HitTestFollowsTheStateImageOnlyWithAnActiveImage)
{
    ButtonBench bench;
    // The last argument clears the image to transparent, and the next line fills columns 10 to 19.
    // Scaled to the 40 pixel wide button, the split lies at x = 20, so the probes at x = 5 and x =
    // 35 fall on different halves.
    juce::Image half(juce::Image::ARGB, 20, 20, true);
    half.clear({10, 0, 10, 20}, juce::Colours::white); // the left half stays transparent
    // The image must exist before Build, which resolves the attribute by file name and fails when
    // it finds nothing.
    bench.Resources().Write("half.png", EncodePng(half));
    AddParameters(bench);
    ASSERT_TRUE(bench.Build("<ibutton title='img' x='0' y='0' w='40' h='20' active-bg-image='half.png' "
                            "bg-color='ff000000'/>"
                            "<ibutton title='plain' x='0' y='20' w='40' h='20'/>"))
        << bench.Error();
    auto& withImage = bench.Get<IButton>("img");
    auto& plain = bench.Get<IButton>("plain");
    EXPECT_TRUE(withImage.hitTest(5, 5)) << "off: the opaque background fill";
    withImage.SetToggleState(true);
    EXPECT_FALSE(withImage.hitTest(5, 5)) << "on: a transparent pixel of the active image";
    EXPECT_TRUE(withImage.hitTest(35, 5));
    for (bool on : {false, true}) {
        plain.SetToggleState(on);
        // Points just inside two opposite corners, in the button's own coordinates even though it
        // sits at y = 20.
        EXPECT_TRUE(plain.hitTest(1, 1) && plain.hitTest(39, 19)) << "no active image: the whole rectangle, on=" << on;
    }
}

// A missing image stops the build, even one for a look that shows just while an active button is
// hovered, instead of turning up at the first paint that needs it.
TEST(IButton, UnresolvableImagesFail)
{
    ButtonBench bench;
    AddParameters(bench);
    EXPECT_FALSE(bench.Build("<ibutton title='b' x='0' y='0' w='40' h='20' hover-active-bg-image='gone.png'/>"));
    EXPECT_EQ(bench.Error(), "Can't find image gone.png for component b");
}

// The button keeps an on/off flag per effect in two lists, one for each state. fx2-on='0' makes
// the inactive list 1, 0, 1, and active-fx2-on='true' makes the active one 1, 1, 1; the first and
// third effect have no active setting and keep their 1. The second effect therefore tells which
// list is in force.
TEST(IButton, EffectsSwitchWithTheState)
{
    ButtonBench bench;
    IButton& button = BuildOne(bench, "fx1='drop-shadow' fx1-drop-shadow-radius='2' fx2='drop-shadow' fx2-on='0' "
                                      "fx3='inner-shadow' active-fx2-on='true'");
    // ASSERT rather than EXPECT, since the following lines dereference the stack and index three
    // effects.
    ASSERT_NE(button.GetFXStack(), nullptr);
    const auto& effects = button.GetFXStack()->Effects();
    ASSERT_EQ(effects.size(), 3u);
    EXPECT_EQ(button.GetInactiveFxOn(), (std::vector<uint8_t>{1, 0, 1}));
    EXPECT_EQ(button.GetActiveFxOn(), (std::vector<uint8_t>{1, 1, 1}));
    PaintProbe probe(40, 20);
    button.SetToggleState(true);
    // The flags are read after a paint, so the check holds whether they are applied at the state
    // change or while drawing.
    probe.PaintComponent(button);
    EXPECT_TRUE(effects[1]->IsOn());
    button.SetToggleState(false);
    probe.PaintComponent(button);
    EXPECT_FALSE(effects[1]->IsOn());
    EXPECT_TRUE(effects[0]->IsOn() && effects[2]->IsOn());
}

// The map reaches a live button by attribute name. A colour given in the XML is read back through
// a getter; the setters are checked on the button itself.
TEST(IButton, AttributeMapReachesTheActiveLooks)
{
    ButtonBench bench;
    IButton& button = BuildOne(bench, "active-bg-color='ff00ff00'");
    const auto& map = button.GetAttributesMap();
    EXPECT_EQ(map.GetName(), "ibutton");
    for (const char* name : {"active-bg-color", "hover-active-text-color", "disable-active-border-color", "monostable",
                             "active-bg-image", "hover-active-bg-image", "disable-active-bg-image",
                             "trig-on-mouse-down", "hover-bg-color", "bg-color"})
        EXPECT_NE(map.Find(name), nullptr) << name;
    // Find answers null for a name that the map does not hold.
    EXPECT_EQ(map.Find("type"), nullptr);
    // The getter hands back a general value, which has to be cast to a colour before it can be
    // compared.
    EXPECT_EQ(static_cast<juce::Colour>(map.GetEntry("active-bg-color").getter(button)), juce::Colour(0xff00ff00));
    map.GetEntry("hover-active-bg-color").setter(button, juce::Colour(0xff0000ff));
    EXPECT_EQ(button.GetHoverActiveDrawable().Background().GetColour(), juce::Colour(0xff0000ff));
    map.GetEntry("trig-on-mouse-down").setter(button, true);
    EXPECT_TRUE(button.mClickOnMouseDown);
    map.GetEntry("monostable").setter(button, true);
    EXPECT_TRUE(button.IsMonostable());
}

// Each button is sampled two pixels inside its top left corner, for example 50 + 2 and 5 + 2 for
// "on", to read the background rather than the text. "off" has active colours as well, so its grey
// shows that they stay out of use while the button is off.
TEST(IButton, PaintsTheLookOfItsStateAndTheLearnOverlay)
{
    ButtonBench bench;
    AddParameters(bench);
    ASSERT_TRUE(bench.Build(
        "<smartcomponent title='panel' x='0' y='0' w='200' h='30' bg-color='ff101010'>"
        "<ibutton title='off' x='5' y='5' w='40' h='20' text='Off' text-color='ffffffff' bg-color='ff404040' "
        "active-bg-color='ff2080ff' hover-active-bg-color='ff80c0ff'/>"
        "<ibutton title='on' x='50' y='5' w='40' h='20' text='On' text-color='ffffffff' bg-color='ff404040' "
        "active-bg-color='ff2080ff' active-text-color='ff000000' hover-active-bg-color='ff80c0ff'/>"
        "<ibutton title='hovered' x='95' y='5' w='40' h='20' text='Hov' text-color='ffffffff' bg-color='ff404040' "
        "active-bg-color='ff2080ff' hover-active-bg-color='ff80c0ff'/>"
        "<ibutton title='learn' x='140' y='5' w='40' h='20' param='Cont' bg-color='ff404040'/>"
        "</smartcomponent>"))
        << bench.Error();
    bench.Get<IButton>("on").SetToggleState(true);
    auto& hovered = bench.Get<IButton>("hovered");
    hovered.SetToggleState(true);
    // Gives the hover look without a mouse event, so the picture does not depend on where the
    // pointer is.
    hovered.mForcedHover = true;
    auto& learn = bench.Get<IButton>("learn");
    learn.GetMidiAssignable(DUI::kNoParamId).SetMidiLearnOn(true);
    PaintProbe probe(200, 30, juce::Colours::black, "ibuttons");
    probe.PaintComponent(*bench.Shared().mComponents.at("panel"));
    // Saving the picture is for viewing and depends on the environment; the checks below run
    // either way.
    if (std::getenv("ORVEX_BUTTON_GALLERY") != nullptr)
        probe.Save();
    EXPECT_EQ(probe.At(7, 7), juce::Colour(0xff404040));
    EXPECT_EQ(probe.At(52, 7), juce::Colour(0xff2080ff));
    EXPECT_EQ(probe.At(97, 7), juce::Colour(0xff80c0ff));
    const juce::Colour overlay = probe.At(142, 7);
    EXPECT_NE(overlay, juce::Colour(0xff404040)) << "the learn overlay tints the bound button";
    // The overlay's exact colour is left open. The grey underneath has equal green and blue, so
    // more blue than green shows the tint.
    EXPECT_GT(overlay.getBlue(), overlay.getGreen());
}

} // namespace
