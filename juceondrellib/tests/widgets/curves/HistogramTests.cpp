// The histogram: its attributes and parameter count, the painting tools and the modifier
// choice, locked bars, the waveform slots, the animation, the shift between bar and parameter
// (continuous and list parameters), tooltips, double clicks and the painting.
#include "ButtonTestSupport.h"
#include "PaintProbe.h"

#include "widgets/curves/Histogram.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace juce {
// JUCE's own pump of one queued message (its Linux message loop).
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Histogram;

constexpr int kBarWidth = 10;
constexpr int kHeight = 100;

// n parameters "H0".."H<n-1>" (each given its value, or 0), a histogram of n bars 10 pixels
// wide and 100 high, red on black.
Histogram& Build(ButtonBench& bench, int n, const std::string& attributes = {}, std::vector<FakeParameter> given = {})
{
    bench.mParameters.clear();
    std::string children;
    for (int i = 0; i < n; ++i) {
        FakeParameter parameter = i < static_cast<int>(given.size()) ? given[static_cast<std::size_t>(i)] : FakeParameter{};
        parameter.name = "H" + std::to_string(i);
        children += "<multiple_params param='" + parameter.name + "'/>";
        bench.mParameters.push_back(std::move(parameter));
    }
    if (!bench.Build("<histogram title='h' x='0' y='0' w='" + std::to_string(n * kBarWidth) + "' h='" +
                     std::to_string(kHeight) + "' bg-color='0xff000000' fg-color='0xffff0000' " + attributes + ">" +
                     children + "</histogram>"))
        throw std::runtime_error(bench.Error());
    return bench.Get<Histogram>("h");
}

std::vector<FakeParameter> WithValues(const std::vector<float>& values)
{
    std::vector<FakeParameter> parameters(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
        parameters[i].value = values[i];
    return parameters;
}

int XOf(int bar)
{
    return bar * kBarWidth + kBarWidth / 2;
}

// A pixel height of a level (0 at the bottom, 1 at the top).
int YOf(float level)
{
    return static_cast<int>(std::lround(static_cast<float>(kHeight) * (1.0f - level)));
}

juce::MouseEvent At(Histogram& h, int bar, float level, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    return MouseAt(h, mods, static_cast<float>(XOf(bar)), static_cast<float>(YOf(level)));
}

// A press at one bar and level, drags through the others, a release at the last.
void Stroke(Histogram& h, const std::vector<std::pair<int, float>>& points,
            juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    h.mouseDown(At(h, points.front().first, points.front().second, mods));
    for (std::size_t i = 1; i < points.size(); ++i)
        h.mouseDrag(At(h, points[i].first, points[i].second, mods));
    h.mouseUp(At(h, points.back().first, points.back().second, mods));
}

void ExpectLevels(const Histogram& h, const std::vector<float>& expected, float tolerance = 1e-6f)
{
    ASSERT_EQ(h.GetValues().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(h.GetValues()[i], expected[i], tolerance) << "bar " << i;
}

// Pumps the message queue until the histogram's animation timer stops (or 3 s pass). The
// dispatch loop is not used: once stopped, it stays stopped for every later test.
void RunAnimationToTheEnd(Histogram& h)
{
    // A generous ceiling: on a loaded machine the timer's ticks come late, never wrongly.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (h.isTimerRunning() && std::chrono::steady_clock::now() < end)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

TEST(Histogram, AttributesAndTheParameterCount)
{
    struct Case {
        int parameters;
        std::string attributes;
        std::string error; // empty: builds
        bool isSigned = false;
        bool feedback = false;
        float shift = 0.0f;
    };
    const std::vector<Case> cases{
        {16, "", ""},
        {15, "", "Histogram: The number of bars is different from the number of parameters"},
        {4, "bars-count='4'", ""},
        {4, "bars-count='5'", "Histogram: The number of bars is different from the number of parameters"},
        {4, "bars-count='4' signed='true' feedback-mode='yes'", "", false, false},
        {4, "bars-count='4' signed='1' feedback-mode='1'", "", true, true},
        {4, "bars-count='4' shift='0.5'", "", false, false, 0.5f},
        {4, "bars-count='4' shift='half'", "stof"},
    };
    for (const Case& c : cases) {
        ButtonBench bench;
        SCOPED_TRACE(c.attributes);
        if (!c.error.empty()) {
            EXPECT_THROW(Build(bench, c.parameters, c.attributes), std::runtime_error);
            EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
            continue;
        }
        Histogram& h = Build(bench, c.parameters, c.attributes);
        EXPECT_EQ(h.GetBarCount(), c.parameters);
        EXPECT_EQ(h.IsSigned(), c.isSigned);
        EXPECT_EQ(h.IsFeedbackMode(), c.feedback);
        EXPECT_FLOAT_EQ(h.GetShift(), c.shift);
        EXPECT_FLOAT_EQ(h.GetZeroLevel(), c.isSigned ? 0.5f : 0.0f);
        // Parameters at 0 show 0 + shift (modulo 1), also in a signed histogram.
        ExpectLevels(h, std::vector<float>(static_cast<std::size_t>(c.parameters), c.shift));
    }
}

TEST(Histogram, StartsFromTheParametersAndFollowsOnlyItsOwn)
{
    ButtonBench bench;
    Histogram& h = Build(bench, 4, "bars-count='4'", WithValues({0.25f, 0.5f, 0.75f, 1.0f}));
    ExpectLevels(h, {0.25f, 0.5f, 0.75f, 1.0f});
    dynamic_cast<FakeController&>(h.GetParameterController(2)).SetValueFromHost(0.1f);
    h.UpdateViewFromModel(2);
    h.UpdateViewFromModel(99); // not a bar
    ExpectLevels(h, {0.25f, 0.5f, 0.1f, 1.0f});
}

TEST(Histogram, DrawAndLineToolsWriteTheBarsTheyCross)
{
    {
        // Drawing: each bar under the pointer takes the pointer's height, written without notification.
        ButtonBench bench;
        Histogram& h = Build(bench, 8, "bars-count='8'");
        Stroke(h, {{1, 0.2f}, {2, 0.4f}, {5, 0.9f}});
        ExpectLevels(h, {0, 0.2f, 0.4f, 0, 0, 0.9f, 0, 0});
        ASSERT_EQ(bench.Calls().values.size(), 3u);
        EXPECT_EQ(bench.Calls().values[2].id, 5);
        EXPECT_NEAR(bench.Calls().values[2].value, 0.9f, 1e-6f);
        EXPECT_FALSE(bench.Calls().values[2].notify);
    }
    {
        // The line tool from bar 2 at full height to bar 6 at zero, and back the other way.
        ButtonBench bench;
        Histogram& h = Build(bench, 8, "bars-count='8'");
        CallSlot<void(int)>(h, "SwitchTool", Histogram::kLine);
        Stroke(h, {{2, 1.0f}, {4, 0.3f}, {6, 0.0f}});
        ExpectLevels(h, {0, 0, 1.0f, 0.75f, 0.5f, 0.25f, 0, 0});
        Stroke(h, {{6, 1.0f}, {4, 0.0f}});
        ExpectLevels(h, {0, 0, 1.0f, 0.75f, 0, 0.5f, 1.0f, 0});
    }
}

TEST(Histogram, ModifierToolChoiceAndTheScaleTool)
{
    using Mods = juce::ModifierKeys;
    const int left = Mods::leftButtonModifier;
    struct Case {
        const char* what;
        int mods;
        std::vector<float> expected;
    };
    // Bars 0.2, 0.4, 0, 0.8; a stroke from bar 0 at level 1 to bar 2 at level 0.5.
    const std::vector<Case> cases{
        {"plain: draw", left, {1.0f, 0.4f, 0.5f, 0.8f}},
        {"shift: line", left | Mods::shiftModifier, {1.0f, 0.75f, 0.5f, 0.8f}},
        {"ctrl: erase", left | Mods::ctrlModifier, {0, 0, 0, 0.8f}},
        {"right button: erase", Mods::rightButtonModifier, {0, 0, 0, 0.8f}},
        // Alt scales every non-empty bar by 1 + dy / height: up by 0.5 of the height is x1.5.
        {"alt: scale", left | Mods::altModifier, {0.3f, 0.6f, 0, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonBench bench;
        Histogram& h = Build(bench, 4, "bars-count='4'", WithValues({0.2f, 0.4f, 0.0f, 0.8f}));
        CallSlot<void(int)>(h, "SwitchTool", Histogram::kByModifiers);
        if (std::string(c.what).rfind("alt", 0) == 0) {
            Stroke(h, {{0, 0.25f}, {2, 0.75f}}, Mods(c.mods));
        } else {
            h.mouseDown(At(h, 0, 1.0f, Mods(c.mods)));
            h.mouseDrag(At(h, 2, 0.5f, Mods(c.mods)));
            h.mouseUp(At(h, 2, 0.5f, Mods(c.mods)));
        }
        ExpectLevels(h, c.expected, 1e-5f);
    }
    {
        // Scaling keeps its unclamped reference during one drag: up past the top, then back down.
        ButtonBench bench;
        Histogram& h = Build(bench, 4, "bars-count='4'", WithValues({0.2f, 0.4f, 0.0f, 0.8f}));
        CallSlot<void(int)>(h, "SwitchTool", Histogram::kScale);
        h.mouseDown(At(h, 1, 0.2f));
        h.mouseDrag(At(h, 1, 0.7f)); // x1.5
        ExpectLevels(h, {0.3f, 0.6f, 0, 1.0f}, 1e-5f);
        h.mouseDrag(At(h, 1, 0.3f)); // x0.6 of the unclamped 1.2 for the last bar
        ExpectLevels(h, {0.18f, 0.36f, 0, 0.72f}, 1e-5f);
    }
}

TEST(Histogram, LockedBarsKeepTheirValuesExceptForDoubleClicks)
{
    ButtonBench bench;
    std::vector<FakeParameter> parameters = WithValues(std::vector<float>(16, 0.25f));
    parameters[5].defaultValue = 0.6f;
    Histogram& h = Build(bench, 16, {}, parameters);
    CallSlot<void(int)>(h, "SwitchRestriction", 3); // harmonics 1, 2, 4, 8, 16 editable
    std::vector<std::pair<int, float>> stroke;
    for (int bar = 0; bar < 16; ++bar)
        stroke.emplace_back(bar, 0.5f);
    Stroke(h, stroke);
    std::vector<float> expected(16, 0.25f);
    for (const int editable : {0, 1, 3, 7, 15})
        expected[static_cast<std::size_t>(editable)] = 0.5f;
    ExpectLevels(h, expected);
    CallSlot<void(int)>(h, "SwitchTool", Histogram::kLine);
    Stroke(h, {{0, 1.0f}, {15, 1.0f}});
    for (const int editable : {0, 1, 3, 7, 15})
        expected[static_cast<std::size_t>(editable)] = 1.0f;
    ExpectLevels(h, expected);

    struct Pattern {
        int type;
        std::vector<int> editableHarmonics; // of the first 12
    };
    for (const Pattern& p : std::vector<Pattern>{{1, {1, 3, 5, 7, 9, 11}},
                                                 {2, {2, 4, 6, 8, 10, 12}},
                                                 {3, {1, 2, 4, 8}},
                                                 {4, {3, 6, 12}},
                                                 {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}}) {
        h.SetRestriction(p.type);
        for (int n = 1; n <= 12; ++n) {
            const bool editable =
                std::find(p.editableHarmonics.begin(), p.editableHarmonics.end(), n) != p.editableHarmonics.end();
            EXPECT_EQ(h.IsRestricted(n - 1), !editable) << "pattern " << p.type << " harmonic " << n;
        }
    }

    // A double click writes the default with notification, locked or not.
    h.SetRestriction(1);
    ASSERT_TRUE(h.IsRestricted(5));
    bench.Calls().values.clear();
    h.mouseDoubleClick(At(h, 5, 0.9f));
    ASSERT_EQ(bench.Calls().values.size(), 1u);
    EXPECT_EQ(bench.Calls().values[0].id, 5);
    EXPECT_FLOAT_EQ(bench.Calls().values[0].value, 0.6f);
    EXPECT_TRUE(bench.Calls().values[0].notify);
}

TEST(Histogram, WaveformSlotsFillEveryBarAndNotify)
{
    const float third = 1.0f / 3.0f;
    struct Case {
        const char* slot;
        int bars;
        std::vector<float> expected;
    };
    const std::vector<Case> cases{
        {"SineHarmonics", 4, {1, 0, 0, 0}},
        {"SawtoothHarmonics", 4, {1, 0.5f, third, 0.25f}},
        {"TriangleHarmonics", 5, {1, 0, 1.0f / 9.0f, 0, 1.0f / 25.0f}},
        {"SquareHarmonics", 5, {1, 0, third, 0, 0.2f}},
        {"TrianglePhases", 8, {0, 0, 0.5f, 0, 0, 0, 0.5f, 0}},
        {"Reset", 4, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ButtonBench bench;
        // Signed, shifted and all locked: the slots ignore all three.
        Histogram& h = Build(bench, c.bars, "bars-count='" + std::to_string(c.bars) + "' signed='1' shift='0.5'",
                             WithValues(std::vector<float>(static_cast<std::size_t>(c.bars), 0.7f)));
        h.SetRestriction(2);
        h.SetRestriction(1);
        bench.Calls().values.clear();
        CallSlot<void()>(h, c.slot);
        ExpectLevels(h, c.expected);
        ASSERT_EQ(bench.Calls().values.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(bench.Calls().values[i].id, static_cast<int>(i));
            EXPECT_NEAR(bench.Calls().values[i].value, c.expected[i], 1e-6f);
            EXPECT_TRUE(bench.Calls().values[i].notify);
        }
    }
}

TEST(Histogram, AnimationRisesToTheExactValuesAndStops)
{
    {
        // Stepped by hand: ten steps of the eased curve, then exactly the previous values.
        ButtonBench bench;
        const std::vector<float> levels{0.9f, 0.3f, 0.0f, 0.61f};
        Histogram& h = Build(bench, 4, "bars-count='4'", WithValues(levels));
        SignalJournal journal;
        journal.Watch<>(h, "AnimationTriggered");
        CallSlot<void()>(h, "Animate");
        EXPECT_EQ(journal.Take(), std::vector<std::string>{"AnimationTriggered()"});
        ASSERT_TRUE(h.isTimerRunning());
        EXPECT_EQ(h.getTimerInterval(), Histogram::kAnimationPeriodMs);
        ExpectLevels(h, {0, 0, 0, 0});
        h.timerCallback(); // step 0: e = 0
        h.timerCallback(); // step 1: e = 8 * 0.1^4
        EXPECT_NEAR(h.GetValues()[0], 0.9f * 0.0008f, 1e-6f);
        CallSlot<void()>(h, "Animate"); // running: nothing restarts, no second signal
        EXPECT_TRUE(journal.Take().empty());
        EXPECT_NEAR(h.GetValues()[0], 0.9f * 0.0008f, 1e-6f);
        int ticks = 2;
        while (h.isTimerRunning() && ticks < 40) {
            h.timerCallback();
            ++ticks;
        }
        EXPECT_EQ(ticks, 11) << "the tenth step reaches the values";
        EXPECT_EQ(h.GetValues(), levels);
    }
    {
        // Signed bars below the middle grow downwards; the real timer runs it out.
        ButtonBench bench;
        const std::vector<float> levels{0.1f, 0.5f, 0.95f, 0.3f};
        Histogram& h = Build(bench, 4, "bars-count='4' signed='1'", WithValues(levels));
        CallSlot<void()>(h, "Animate");
        ExpectLevels(h, {0.5f, 0.5f, 0.5f, 0.5f});
        for (int step = 0; step < 5; ++step)
            h.timerCallback();
        EXPECT_LT(h.GetValues()[0], 0.5f);
        EXPECT_GT(h.GetValues()[0], 0.1f);
        EXPECT_GT(h.GetValues()[2], 0.5f);
        RunAnimationToTheEnd(h);
        EXPECT_FALSE(h.isTimerRunning());
        EXPECT_EQ(h.GetValues(), levels);
    }
    {
        // A parameter change during the run retargets it.
        ButtonBench bench;
        Histogram& h = Build(bench, 2, "bars-count='2'", WithValues({0.4f, 0.8f}));
        CallSlot<void()>(h, "Animate");
        h.timerCallback();
        dynamic_cast<FakeController&>(h.GetParameterController(1)).SetValueFromHost(0.2f);
        h.UpdateViewFromModel(1);
        RunAnimationToTheEnd(h);
        EXPECT_EQ(h.GetValues(), (std::vector<float>{0.4f, 0.2f}));
    }
}

TEST(Histogram, ShiftBetweenBarAndParameterIsInvertedByTheDisplay)
{
    {
        // Continuous, shift 0.5: the parameter gets level + 0.5 modulo 1, the bar shows the level;
        // a full bar (parameter 0.5) shows 1 only when the bar was above the zero line before.
        ButtonBench bench;
        Histogram& h = Build(bench, 2, "bars-count='2' shift='0.5'", WithValues({0.0f, 0.5f}));
        ExpectLevels(h, {0.5f, 0.0f});
        Stroke(h, {{0, 0.8f}});
        EXPECT_NEAR(ButtonBench::ControllerOf(h).GetValue(), 0.3f, 1e-6f);
        EXPECT_NEAR(h.GetValues()[0], 0.8f, 1e-6f);
        Stroke(h, {{0, 1.0f}});
        EXPECT_FLOAT_EQ(h.GetValues()[0], 1.0f);
        Stroke(h, {{1, 1.0f}}); // from an empty bar
        EXPECT_FLOAT_EQ(h.GetValues()[1], 0.0f);
    }
    // List parameters: the bar level picks an item, the written value shows that same item,
    // with and without a shift, for even and odd item counts; the write notifies.
    for (const int items : {2, 3, 4, 5}) {
        for (const char* shift : {"0", "0.5"}) {
            SCOPED_TRACE(std::to_string(items) + " items, shift " + shift);
            FakeParameter list;
            for (int k = 0; k < items; ++k)
                list.items.push_back("item" + std::to_string(k));
            ButtonBench bench;
            Histogram& h = Build(bench, 1, std::string("bars-count='1' shift='") + shift + "'", {list});
            for (int k = 0; k < items; ++k) {
                const float level = (static_cast<float>(k) + 0.5f) / static_cast<float>(items);
                Stroke(h, {{0, level}});
                const float shown = static_cast<float>(k) / static_cast<float>(items - 1);
                EXPECT_NEAR(h.GetValues()[0], shown, 1e-6f) << "item " << k;
                EXPECT_TRUE(bench.Calls().values.back().notify);
                // The same value coming back from the host shows the same level.
                h.UpdateViewFromModel(0);
                EXPECT_NEAR(h.GetValues()[0], shown, 1e-6f) << "item " << k << " read back";
            }
        }
    }
}

TEST(Histogram, TooltipNamesTheHarmonicAndItsLevel)
{
    {
        ButtonBench bench;
        Histogram& h = Build(bench, 4, "bars-count='4'", WithValues({0, 0, 1.0f / 3.0f, 0}));
        h.mouseMove(At(h, 2, 0.5f));
        EXPECT_EQ(h.mTooltip, "Harmonic 3 Level: 0.333");
        Stroke(h, {{0, 0.25f}});
        h.mouseMove(At(h, 0, 0.9f));
        EXPECT_EQ(h.mTooltip, "Harmonic 1 Level: 0.250");
    }
    {
        ButtonBench bench;
        FakeParameter list;
        list.items = {"Off", "Half", "Full"};
        list.index = 1;
        Histogram& h = Build(bench, 2, "bars-count='2' tooltip-text='Phase'", {FakeParameter{}, list});
        h.mouseMove(At(h, 1, 0.5f));
        EXPECT_EQ(h.mTooltip, "Harmonic 2 Phase: Half");
        dynamic_cast<FakeController&>(h.GetParameterController(1)).SetIndexFromHost(7); // outside the names
        h.mouseMove(At(h, 1, 0.5f));
        EXPECT_EQ(h.mTooltip, "Harmonic 2 Phase: 0.000");
    }
}

TEST(Histogram, PaintsColumnsBarsLockedBarsAndTheZeroLine)
{
    const juce::Colour red(0xffff0000);
    // Unsigned: bars 0.25 (editable) and 0.25 (locked), the column tint above them, the line at the bottom.
    {
        ButtonBench bench;
        Histogram& h = Build(bench, 4, "bars-count='4'", WithValues({0.25f, 0.25f, 1.0f, 0.0f}));
        h.SetRestriction(1); // bar 1 (harmonic 2) locked
        PaintProbe probe(h.getWidth(), h.getHeight(), juce::Colours::black, "unsigned");
        probe.PaintComponent(h);
        probe.Save("unsigned");
        EXPECT_TRUE(NearColour(probe.At(XOf(0), 90), red));
        EXPECT_NEAR(probe.At(XOf(1), 90).getRed(), 141, 6) << "half alpha over the column tint";
        EXPECT_NEAR(probe.At(XOf(0), 40).getRed(), 26, 3) << "column tint above the bar";
        EXPECT_TRUE(NearColour(probe.At(XOf(2), 1), red)) << "a full bar reaches the top";
        EXPECT_TRUE(NearColour(probe.At(XOf(3), kHeight - 1), red)) << "zero line";
        EXPECT_NEAR(probe.At(XOf(3), kHeight - 2).getRed(), 26, 3) << "an empty bar is only its column";
        EXPECT_EQ(probe.At(0, 50).getRed(), 0) << "the gap left of the first column";
    }
    // Signed: up from the middle above 0.5, down below, the zero line in the middle.
    {
        ButtonBench bench;
        Histogram& h = Build(bench, 4, "bars-count='4' signed='1'", WithValues({1.0f, 0.0f, 0.5f, 0.75f}));
        PaintProbe probe(h.getWidth(), h.getHeight(), juce::Colours::black, "signed");
        probe.PaintComponent(h);
        probe.Save("signed");
        EXPECT_TRUE(NearColour(probe.At(XOf(0), 1), red));
        EXPECT_TRUE(NearColour(probe.At(XOf(0), 49), red));
        EXPECT_NEAR(probe.At(XOf(0), 70).getRed(), 26, 3);
        EXPECT_TRUE(NearColour(probe.At(XOf(1), 99), red));
        EXPECT_NEAR(probe.At(XOf(1), 30).getRed(), 26, 3);
        EXPECT_TRUE(NearColour(probe.At(XOf(2), 50), red)) << "zero line";
        EXPECT_NEAR(probe.At(XOf(2), 40).getRed(), 26, 3);
        EXPECT_TRUE(NearColour(probe.At(XOf(3), 30), red));
        EXPECT_NEAR(probe.At(XOf(3), 20).getRed(), 26, 3);
    }
    // Feedback mode: a 4-pixel marker above each bar's top (below a signed bar going down), nothing else.
    {
        ButtonBench bench;
        Histogram& h = Build(bench, 2, "bars-count='2' feedback-mode='1'", WithValues({0.25f, 0.0f}));
        PaintProbe probe(h.getWidth(), h.getHeight(), juce::Colours::black, "feedback");
        probe.PaintComponent(h);
        probe.Save("feedback");
        EXPECT_TRUE(NearColour(probe.At(XOf(0), 71), red));
        EXPECT_TRUE(NearColour(probe.At(XOf(0), 74), red));
        EXPECT_EQ(probe.At(XOf(0), 70).getRed(), 0);
        EXPECT_EQ(probe.At(XOf(0), 80).getRed(), 0);
        EXPECT_EQ(probe.At(XOf(1), kHeight - 1).getRed(), 0) << "no zero line, no marker for an empty bar";
    }
}
