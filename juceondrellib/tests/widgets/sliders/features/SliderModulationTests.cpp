// The modulation display mix-in: which parameter a drag edits in assign mode,
// the amount's dead zones, what it draws and reports, and its feedback part.
#include "GuiTestSupport.h"
#include "widgets/sliders/SliderFeatureBench.h"

#include <bit>

using namespace OrvexTest;
using namespace Ondrel::JuceOndrelLib;

namespace {

// The role entries put inside a slider's markup. Make always binds the slider itself to P0, so P0
// is the main parameter, P3 the modulation amount and P4 its on/off switch. A test that leaves
// kActivated out builds a slider without a switch, and P4 then plays no part.
const std::string kAmount = R"(<multiple_params param="P3" title="mod-amount"/>)";
const std::string kActivated = R"(<multiple_params param="P4" title="mod-activated"/>)";

// Builds sliders from markup over the bench's parameter table. Tests write positions straight into
// table.params, then paint, drag, notify or call a slot, and compare the journal lines, signals or
// table values that result.
class SliderModulation : public ::testing::Test, public SliderFeatureBench {
protected:
    // Position 0.5 is a zero amount: the amount is bipolar, (position - 0.5) * 2, so 0.75 means
    // +0.5 and 0.25 means -0.5.
    SliderModulation() { table.params[3].value = 0.5f; }
    // Enters or leaves assign mode explicitly, then empties the journal so that lines recorded
    // during the setup cannot mix with those a test looks at. An active of false has no effect on
    // a slider with "mod-assign-always-on".
    std::unique_ptr<HookJournalView> Make(const std::string& attributes, const std::string& roles = kAmount,
                                          bool active = true)
    {
        auto slider = Journal<Modulation>(R"(<slider param="P0" )" + attributes + ">" + roles + "</slider>");
        Of(*slider).SetModulationActive(active);
        slider->lines.clear();
        return slider;
    }
    static WithModulationDisplay& Of(ISlider& slider) { return dynamic_cast<WithModulationDisplay&>(slider); }
    // The parameter a press with mods would edit.
    static int Target(ISlider& slider, juce::ModifierKeys mods)
    {
        // Starting from 0 means that an id left untouched reads the same as a choice of the main
        // parameter P0.
        ParamId id = 0;
        slider.InterceptMouseEvent(ISlider::kPress, TimedMouseAt(slider, {5, 5}, {5, 5}, mods), id);
        return static_cast<int>(id);
    }
};

TEST_F(SliderModulation, ModifiersChooseTheEditedParameter)
{
    using M = juce::ModifierKeys;
    struct Case {
        const char* attributes;
        int mods;
        int target;
    };
    // The modifiers must match a combination exactly. With "alt" for the amount and "shift" for
    // the base, alt+shift gives P0, so holding alt among others is not enough; with "alt+shift"
    // for the amount the same press gives P3, although shift alone would mean the base. Without
    // attributes a plain press edits the amount and shift the main parameter.
    const Case cases[] = {
        {"", 0, 3},
        {"", M::shiftModifier, 0},
        {R"(mod-amount-click="alt" mod-base-click="shift")", M::altModifier, 3},
        {R"(mod-amount-click="alt" mod-base-click="shift")", M::shiftModifier, 0},
        {R"(mod-amount-click="alt" mod-base-click="shift")", M::altModifier | M::shiftModifier, 0},
        {R"(mod-amount-click="alt" mod-base-click="shift")", 0, 0},
        {R"(mod-amount-click="alt+shift" mod-base-click="shift")", M::altModifier | M::shiftModifier, 3},
    };
    // The slider is a temporary that lives until the end of the full expression, long enough for
    // Target to use the reference.
    for (const Case& c : cases)
        EXPECT_EQ(Target(*Make(c.attributes), M(c.mods)), c.target) << c.attributes << " mods " << c.mods;
    EXPECT_EQ(Target(*Make("", kAmount, false), M()), 0); // outside assign mode

    // A real drag: 75 px up moves the amount by 75/375, the main parameter stays.
    auto slider = Make("");
    slider->setBounds(0, 0, 40, 200);
    // The press has to come first, since it settles which parameter the drag edits. The drag event
    // then keeps the press position as its second point: 100 - 25 = 75 px upwards.
    slider->mouseDown(TimedMouseAt(*slider, {20, 100}, {20, 100}));
    slider->mouseDrag(TimedMouseAt(*slider, {20, 25}, {20, 100}));
    EXPECT_NEAR(table.params[3].value, 0.5f + 0.2f, 1e-4f);
    EXPECT_EQ(table.params[0].value, 0.0f);
    // "mod-reverse" only turns the sign, so an upward drag lowers the amount at the same 1/375 per
    // pixel.
    EXPECT_FLOAT_EQ(Make(R"(mod-reverse="1")")->GetDragSensitivity(TimedMouseAt(*slider, {1, 1}), 3), -1.0f / 375.0f);
    // Ctrl held down, or a question about P0 instead of P3, gives kNoSensitivity even in assign
    // mode.
    EXPECT_EQ(Make("")->GetDragSensitivity(TimedMouseAt(*slider, {1, 1}, {}, M::ctrlModifier), 3),
              ISlider::kNoSensitivity);
    EXPECT_EQ(Make("")->GetDragSensitivity(TimedMouseAt(*slider, {1, 1}), 0), ISlider::kNoSensitivity);
}

TEST_F(SliderModulation, DeadZonesAtZeroAmountAndAtTheRangeEnds)
{
    struct Case {
        float main, anchor, delta, value;
        bool reanchor;
    };
    // The zones are 0.075 wide. From 0.6, a delta of -0.15 passes 0.5 by 0.05 and sticks there;
    // -0.2 passes it by 0.1, and the 0.025 beyond the zone gives 0.475. With the main value at 0.8
    // only 0.2 is left to the top, which is position 0.6: a sum of 0.65 sticks at 0.6, while 0.75
    // overshoots by 0.15 and lands on 0.6 + 0.075 = 0.675. A drag that starts on 0.5 is not held
    // back.
    const Case cases[] = {
        {0.5f, 0.6f, -0.15f, 0.5f, false},  {0.5f, 0.6f, -0.2f, 0.475f, true}, {0.5f, 0.5f, 0.005f, 0.505f, false},
        {0.5f, 0.5f, 0.02f, 0.52f, true},   {0.8f, 0.55f, 0.1f, 0.6f, false},  {0.8f, 0.55f, 0.2f, 0.675f, true},
    };
    auto slider = Make("");
    for (const Case& c : cases) {
        // The main value decides where the range-end zone lies, so it is set before each call on
        // the shared slider.
        table.params[0].value = c.main;
        const ISlider::DragResult result = slider->ApplyDragDelta(3, c.anchor, c.delta);
        EXPECT_NEAR(result.value, c.value, 1e-5f) << c.main << " " << c.anchor << " " << c.delta;
        EXPECT_EQ(result.reanchor, c.reanchor) << c.main << " " << c.anchor << " " << c.delta;
    }
    // No dead zone, or another parameter: the plain sum.
    EXPECT_FLOAT_EQ(Make(R"(mod-dead-zone="0")")->ApplyDragDelta(3, 0.6f, -0.15f).value, 0.45f);
    // P0 gets the plain sum although this slider has its dead zones on, because they belong to the
    // amount alone.
    EXPECT_FLOAT_EQ(slider->ApplyDragDelta(0, 0.6f, -0.15f).value, 0.45f);
}

TEST_F(SliderModulation, DrawsTheAmountFromTheValue)
{
    table.params[0].value = 0.25f;
    table.params[1].value = 0.7f;
    const std::string roles = kAmount + R"(<multiple_params param="P1" title="feedback"/>)";
    // No amount: nothing, not even the feedback drawn over the modulation.
    EXPECT_TRUE(Make(R"(feedback-over-modulation="1")", roles)->PaintLines().empty());
    // The span starts at the main value, 0.25, and has length 0, drawn in the inactive colour.
    EXPECT_EQ(Make(R"(show-empty-amount="1")", roles)->PaintLines(),
              (std::vector<std::string>{"span c=FFA0A0A0 b=0 s=0.250 l=0.000"}));
    // An amount of (0.75 - 0.5) * 2 = 0.5. The multiplier 0.5 halves the drawn length to 0.25, and
    // "mod-reverse" makes it -0.5, while the start stays at the main value.
    table.params[3].value = 0.75f;
    EXPECT_EQ(Make(R"(feedback-over-modulation="1" mod-range-multiplier="0.5")", roles)->PaintLines(),
              (std::vector<std::string>{"span c=FFE88723 b=0 s=0.250 l=0.250", "marker c=FFFF0000 id=1 v=0.700"}));
    EXPECT_EQ(Make(R"(mod-reverse="1")", roles)->PaintLines(),
              (std::vector<std::string>{"span c=FFE88723 b=0 s=0.250 l=-0.500"}));
    // Switched off: the inactive colour; outside assign mode: the feedback.
    table.params[4].value = 0.0f;
    EXPECT_EQ(Make("", roles + kActivated)->PaintLines(),
              (std::vector<std::string>{"span c=FFA0A0A0 b=0 s=0.250 l=0.500"}));
    EXPECT_EQ(Make("", roles, false)->PaintLines(), (std::vector<std::string>{"marker c=FFFF0000 id=1 v=0.700"}));
    // The bipolar flag changes only b; start and length are those of the unipolar span. A colour
    // text that cannot be read leaves the modulation colour as it was.
    auto bipolar = Make("", roles);
    CallSlot<void()>(*bipolar, "SetAmountBipolar");
    CallSlot<void(const std::string&)>(*bipolar, "SetModColor", std::string("zz")); // kept
    EXPECT_EQ(bipolar->PaintLines(), (std::vector<std::string>{"span c=FFE88723 b=1 s=0.250 l=0.500"}));
}

TEST_F(SliderModulation, AssignModeSignalAndTooltip)
{
    // -1 is never emitted, so it tells a missing signal from an emitted 0.
    int last = -1;
    // Built outside assign mode so that the signal is connected before the entry that should emit
    // it.
    auto slider = Make("", kAmount + kActivated, false);
    ConnectSignal<void(int)>(*slider, "HasModulation", [&](int value) { last = value; });
    table.params[3].value = 0.7f;
    table.params[4].value = 1.0f;
    Of(*slider).SetModulationActive(true);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(slider->GetDisplayState(), 2);
    table.params[4].value = 0.0f;
    SliderFeatureBench::Notify(*slider, 4);
    EXPECT_EQ(last, 0);
    CallSlot<void(int)>(*slider, "ShowHideModulation", 0);
    EXPECT_FALSE(Of(*slider).IsModulationActive());
    EXPECT_EQ(slider->GetDisplayState(), 0);

    // Make has already asked this slider to leave assign mode, so the first check shows that
    // SetModulationActive(false) is ignored, and the second that the slot is too.
    auto always = Make(R"(mod-assign-always-on="1")", kAmount, false);
    EXPECT_TRUE(Of(*always).IsModulationActive());
    CallSlot<void(int)>(*always, "ShowHideModulation", 0);
    EXPECT_TRUE(Of(*always).IsModulationActive());

    // The amount's text in the tooltip, its sign turned over with "mod-reverse".
    table.params[3].mapping = LinearMapping(-1.0f, 1.0f);
    table.params[3].name = "Amount";
    // On the -1..1 mapping 0.625 is 0.25 and 0.375 is -0.25; the text shows each with its sign
    // turned.
    for (const auto& [value, text] : {std::pair{0.625f, "-0.250"}, std::pair{0.375f, "0.250"}}) {
        table.params[3].value = value;
        std::vector<DeclarativeUI::ParamDisplayInfo> infos;
        Make(R"(mod-reverse="1")")->GetParamDisplayInfos(infos);
        // Stops the test here on an empty list, because back() on an empty vector is undefined.
        // The amount's entry is the last one in the list.
        ASSERT_FALSE(infos.empty());
        EXPECT_EQ(infos.back().paramId, 3u);
        EXPECT_EQ(infos.back().name, "Amount");
        EXPECT_EQ(infos.back().text, text);
        EXPECT_EQ(infos.back().colour, 0xFFE88723u);
    }
}

// What "HasModulation" says, entering assign mode and on each notification in it.
class SliderHasModulation : public SliderModulation {
protected:
    // A slider outside assign mode whose "HasModulation" values land in emitted.
    std::unique_ptr<HookJournalView> Listen(const std::string& attributes, const std::string& roles)
    {
        // The signal is connected after Make, so nothing emitted while the slider is being set up
        // reaches the list. The handler captures this, so the slider must not outlive the fixture.
        auto slider = Make(attributes, roles, false);
        ConnectSignal<void(int)>(*slider, "HasModulation", [this](int value) { emitted.push_back(value); });
        return slider;
    }
    // The values emitted while f runs.
    template <class F>
    std::vector<int> During(F f)
    {
        // Clearing first keeps earlier emissions out, such as the one from entering assign mode;
        // the result is a copy that later calls do not change.
        emitted.clear();
        f();
        return emitted;
    }
    std::vector<int> emitted;
};

TEST_F(SliderHasModulation, EnteringAssignModeLooksAtTheAmountOnly)
{
    struct Case {
        const char* attributes;
        bool withSwitch;
        float amount;
        int onEntry;
    };
    // The switch is not consulted on entry; the slider's "reverse" leaves 0.5 at 0.5.
    const Case cases[] = {
        {"", false, 0.7f, 1},
        {"", false, 0.5f, 0},
        {"", true, 0.7f, 1},
        {R"(reverse="1")", false, 0.5f, 0},
        {R"(reverse="1")", false, 0.3f, 1},
    };
    for (const Case& c : cases) {
        table.params[3].value = c.amount;
        // Keeps the switch off in every row, so the third row's 1 can come only from the amount.
        table.params[4].value = 0.0f;
        auto slider = Listen(c.attributes, c.withSwitch ? kAmount + kActivated : kAmount);
        const std::string where = std::string(c.attributes) + " amount " + std::to_string(c.amount);
        // Only a change of mode emits: the first entry reports the amount, the first exit reports
        // 0 whatever was reported before, and a repeated entry or exit is silent.
        EXPECT_EQ(During([&] { Of(*slider).SetModulationActive(true); }), std::vector<int>{c.onEntry}) << where;
        EXPECT_TRUE(During([&] { Of(*slider).SetModulationActive(true); }).empty()) << where;
        EXPECT_EQ(During([&] { Of(*slider).SetModulationActive(false); }), std::vector<int>{0}) << where;
        EXPECT_TRUE(During([&] { Of(*slider).SetModulationActive(false); }).empty()) << where;
    }
}

TEST_F(SliderHasModulation, NotificationsOfTheAmountAndItsSwitch)
{
    struct Step {
        int param;
        float value;
        std::vector<int> emitted;
    };
    // In assign mode, from amount 0.7 switched on; every notification of the
    // amount or the switch reports, a repeated one too.
    const Step plain[] = {
        {0, 0.3f, {}},  {2, 0.9f, {}},  {3, 0.5f, {0}}, {3, 0.2f, {1}}, {3, 0.2f, {1}},
        {4, 0.0f, {0}}, {3, 0.9f, {0}}, {4, 1.0f, {1}}, {4, 0.6f, {1}}, {4, 0.4f, {0}},
    };
    // The slider's "reverse" turns the switch over too: 0.3 reads as on.
    const Step reversed[] = {{4, 0.3f, {1}}, {4, 0.7f, {0}}, {4, 0.0f, {1}}, {3, 0.5f, {0}}};
    // Copying both arrays into vectors gives the two pairs one type, which the braced list needs,
    // as the arrays differ in length.
    for (const auto& [attributes, steps] :
         {std::pair{"", std::vector<Step>(std::begin(plain), std::end(plain))},
          std::pair{R"(reverse="1")", std::vector<Step>(std::begin(reversed), std::end(reversed))}}) {
        // Each run starts from the same table, since the previous run's steps have overwritten it.
        // Under "reverse" the switch's 1.0 reads as off until the first step.
        table.params[3].value = 0.7f;
        table.params[4].value = 1.0f;
        auto slider = Listen(attributes, kAmount + kActivated);
        Of(*slider).SetModulationActive(true);
        for (const Step& step : steps) {
            table.params[static_cast<std::size_t>(step.param)].value = step.value;
            EXPECT_EQ(During([&] { SliderFeatureBench::Notify(*slider, step.param); }), step.emitted)
                << attributes << " P" << step.param << " = " << step.value;
        }
    }
}

TEST_F(SliderHasModulation, SilentOutsideAssignMode)
{
    table.params[3].value = 0.7f;
    table.params[4].value = 1.0f;
    auto slider = Listen("", kAmount + kActivated);
    for (int param : {3, 4, 0})
        EXPECT_TRUE(During([&] { SliderFeatureBench::Notify(*slider, param); }).empty()) << param;
    EXPECT_TRUE(During([&] { CallSlot<void(int)>(*slider, "ShowHideModulation", 0); }).empty());
    EXPECT_EQ(During([&] { CallSlot<void(int)>(*slider, "ShowHideModulation", 1); }), std::vector<int>{1});

    // Assign mode that is always on is never left, so it never reports leaving.
    auto always = Listen(R"(mod-assign-always-on="1")", kAmount);
    // The amount is still 0.7 from above and this slider has no switch, so a notification reports
    // 1.
    EXPECT_TRUE(During([&] { CallSlot<void(int)>(*always, "ShowHideModulation", 0); }).empty());
    EXPECT_EQ(During([&] { SliderFeatureBench::Notify(*always, 3); }), std::vector<int>{1});
}

TEST_F(SliderModulation, ShownWhileAssigningThoughNotAssigned)
{
    const std::string roles = kAmount + R"(<multiple_params param="P2" title="assigned"/>)";
    auto slider = Make(R"(hide-slider-if-not-assigned="1" show-slider-when-assigning="1")", roles, false);
    // JUCE components start out invisible, so without this the check after the notification would
    // pass even if nothing had hidden the slider.
    slider->setVisible(true);
    table.params[2].value = 0.0f;
    SliderFeatureBench::Notify(*slider, 2);
    EXPECT_FALSE(slider->isVisible());
    Of(*slider).SetModulationActive(true);
    EXPECT_TRUE(slider->isVisible());
    EXPECT_EQ(slider->GetDisplayState(), 2);
    // P2 is still 0, so leaving assign mode hides the slider again without a new notification.
    Of(*slider).SetModulationActive(false);
    EXPECT_FALSE(slider->isVisible());
    EXPECT_EQ(slider->GetDisplayState(), 0);
    // Without "hide-slider-if-not-assigned" the attribute is not read.
    EXPECT_FALSE(Of(*Make(R"(show-slider-when-assigning="1")", roles, false)).mShowSliderWhenAssigning);
}

TEST_F(SliderModulation, DestinationIndexMovesTheFeedbackWindow)
{
    // Eight bytes read through a window of two. Index 2 moves the window to byte 2 * 2 = 4, so the
    // next notification reads the bytes 5 and 6, each scaled by 1/255.
    Data(1, {1, 2, 3, 4, 5, 6, 7, 8});
    auto slider = Make(R"(feedback-data-type="byte" feedback-data-size="2" feedback-history-size="4"
                          use-dest-index-as-feedback-offset="1")",
                       kAmount + R"(<multiple_params param="P1" title="feedback"/>)", false);
    SliderFeatureBench::Notify(*slider, 1);
    EXPECT_EQ(Of(*slider).GetHistory().size(), 2u);
    Of(*slider).SetDestIndex(2);
    EXPECT_EQ(Of(*slider).mCurrentDataOffset, 4u);
    EXPECT_EQ(Of(*slider).mAssignedDataIndex, 2u);
    // Moving the window drops the values gathered at the old offset, and the history stays empty
    // until P1 is notified again.
    EXPECT_TRUE(Of(*slider).GetHistory().empty());
    SliderFeatureBench::Notify(*slider, 1);
    EXPECT_EQ(Of(*slider).GetHistory(), (std::vector<float>{5.0f / 255.0f, 6.0f / 255.0f}));

    // A slider without a "mod-amount" entry cannot be built. Only the start of the message is
    // compared, so text after it may vary.
    const std::string missing = "(s) : WithModulationDisplay requires a multiple-param with title \"mod-amount\" ";
    EXPECT_EQ(CExceptionMessage([&] { Make("", ""); }).substr(0, missing.size()), missing);
}

} // namespace
