// The patch bay and the effects lid on the real engine: cables drawn with the
// mouse and chosen from the jacks' menus reach the engine, and the engine's
// own reports reach the panel.
#include "widgets/patching/CableManager.h"
#include "widgets/windows/MessageManagerControlled.h"
#include "widgets/buttons/IButton.h"

// Read before the fixture, which brings X11's macros.
#include "HostProcessDataFakes.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "VST3/controller/ControllerAudioPath.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

#include "PanelEngineFixture.h"

#include <cmath>

using namespace PanelTest;
using Ondrel::JuceOndrelLib::IButton;

namespace {

constexpr uint32_t kAudio2FilterIndex = 194;
constexpr uint32_t kLidIndex = 260;

juce::MouseEvent MouseOn(juce::Component& component, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {3.0f, 4.0f}, mods, 0.0f, 0.0f, 0.0f,
                            0.0f, 0.0f, &component, &component, now, {3.0f, 4.0f}, now, 1, false);
}

// An item of the cable list as its normalised value.
double Item(int item)
{
    return item / 64.0;
}

} // namespace

TEST_F(PanelOnEngine, CablesFromStatesDragsAndMenusReachTheEngine)
{
    // A state with the filter's first audio input at "Osc 1 Sine" (item 2) shows its cable from "Patch Out 3".
    SetValue("IN_AUDIO1_FILTER", Item(2));
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    CableManager& patch = Patch();
    patch.SetPointerSource([this] { return CableManager::Pointer{mPointer, true}; });
    int connected = 0;
    for (int input = 0; input < patch.GetInputCount(); ++input)
        connected += patch.GetInputIndex(input) >= 2 ? 1 : 0;
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(patch.GetInputIndex(15), 2) << "Patch In 16 is IN_AUDIO1_FILTER, from Patch Out 3";
    EXPECT_EQ(&InputOf("IN_AUDIO1_FILTER"), &Widget("Patch In 16"));

    // A drag from "Patch Out 4" ("Osc 1 Saw") dropped on the second audio input writes item 3,
    // and the engine then holds 3/64 (its source 1).
    SmartComponent& saw = Widget("Patch Out 4");
    SmartComponent& audio2 = InputOf("IN_AUDIO2_FILTER");
    // Normalled, the input offers its bypass; the oscillator's PWM input, which has no default source, never does.
    EXPECT_NE(MenuOf(audio2).find("Bypass Default Connection"), std::string::npos) << MenuOf(audio2);
    EXPECT_EQ(MenuOf(InputOf("IN_PWM_OSC1")).find("Bypass Default Connection"), std::string::npos);
    patch.onSmartComponentMouseDrag(&saw, MouseOn(saw));
    PointAt(audio2);
    patch.onSmartComponentMouseDrag(&saw, MouseOn(saw));
    patch.onSmartComponentMouseUp(&saw, MouseOn(saw));
    EXPECT_FLOAT_EQ(ValueOf(IdOf("IN_AUDIO2_FILTER")).GetFloat(), 3.0f / 64.0f);
    EXPECT_FLOAT_EQ(EngineValueWhen(kAudio2FilterIndex, 3.0f / 64.0f), 3.0f / 64.0f);

    // "Remove Connection" writes the none index (Normalled, 1/64); "Bypass Default Connection" then cuts (0).
    EXPECT_NE(MenuOf(audio2).find("Remove Connection"), std::string::npos);
    patch.ApplyMenuResult(&audio2, 2);
    EXPECT_FLOAT_EQ(ValueOf(IdOf("IN_AUDIO2_FILTER")).GetFloat(), 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(EngineValueWhen(kAudio2FilterIndex, 1.0f / 64.0f), 1.0f / 64.0f);
    patch.ApplyMenuResult(&audio2, 1);
    EXPECT_FLOAT_EQ(ValueOf(IdOf("IN_AUDIO2_FILTER")).GetFloat(), 0.0f);
    EXPECT_FLOAT_EQ(EngineValueWhen(kAudio2FilterIndex, 0.0f), 0.0f);
    Close(view);
}

TEST_F(PanelOnEngine, TheEffectsLidWritesItsParameterAndFollowsTheEngine)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    IButton& lid = Widget<IButton>("TRAPPE_EFFETS");
    const uint32_t id = IdOf("TRAPPE_EFFETS");
    lid.mouseDown(MouseOn(lid));
    lid.mouseUp(MouseOn(lid));
    EXPECT_FLOAT_EQ(ValueOf(id).GetFloat(), 1.0f);
    EXPECT_FLOAT_EQ(EngineValueWhen(kLidIndex, 1.0f), 1.0f);
    // The engine's report of the lid (as after a preset load or its own change) keeps the switch in step.
    Ondrel::WrapperLib::ParamValue closed = Ondrel::WrapperLib::ParamValue::FromFloat(0.0f);
    mController->SetParamValue(Ondrel::WrapperLib::BaseController::kSourceEngine, id, closed);
    EXPECT_TRUE(PumpUntil([&] { return !lid.GetToggleState(); }));
    Close(view);
}

// Hovering a control asks the engine for its value text (TOOLTIP_UPDATE); the bubble shows the engine's
// answer (TOOLTIP_TEXT), in the engine's own words for the control's current state, and the header's
// description line names the control.
TEST_F(PanelOnEngine, HoveringAControlShowsTheEnginesValueTextAndItsName)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    // The display's pointer sits off the panel: only the hovers below reach the message manager.
    const int screenWidth = DisplayWidth(mX.Get(), DefaultScreen(mX.Get()));
    const int screenHeight = DisplayHeight(mX.Get(), DefaultScreen(mX.Get()));
    XWarpPointer(mX.Get(), None, DefaultRootWindow(mX.Get()), 0, 0, 0, 0, screenWidth - 1, screenHeight - 1);
    XSync(mX.Get(), False);
    Pump(50);
    auto& manager = Widget<Ondrel::JuceOndrelLib::MessageManagerControlled>("Message Manager");
    struct Case {
        const char* control;
        std::vector<std::pair<const char*, float>> values;
        const char* text;
        const char* name;
    };
    const Case cases[] = {
        {"COARSE_TUNE_OSC1", {{"COARSE_TUNE_OSC1", 0.5f}}, "0 Semitones", "Osc 1 Coarse Tune"},
        {"RATE_SAMPLE_HOLD", {{"SYNCHRO_SAMPLE_HOLD", 0.0f}, {"RATE_SAMPLE_HOLD", 0.5f}}, "Tempo*2.0",
         "S&H Rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        for (const auto& [name, value] : c.values)
            SetValue(name, value);
        Play(2);
        SmartComponent& control = Widget(c.control);
        control.mouseEnter(MouseOn(control));
        const bool answered = PumpUntil([&] {
            Play(1);
            return manager.GetPopup().isVisible() && manager.GetPopup().GetText() == c.text;
        });
        EXPECT_TRUE(answered) << "bubble: \"" << manager.GetPopup().GetText() << "\"";
        EXPECT_EQ(manager.GetDescriptionText(), c.name);
        // The text stands out of the bubble (light text on the dark bubble).
        auto& bubble = manager.GetPopup();
        const juce::Image drawn = bubble.createComponentSnapshot(bubble.getLocalBounds(), false);
        int lit = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
                lit += drawn.getPixelAt(x, y).getPerceivedBrightness() > 0.5f ? 1 : 0;
        EXPECT_GT(lit, 20) << "no legible text in the bubble";
        control.mouseExit(MouseOn(control));
        EXPECT_FALSE(manager.GetPopup().isVisible());
        EXPECT_EQ(manager.GetDescriptionText(), "");
    }
    Close(view);
}
