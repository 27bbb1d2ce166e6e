// The stepping button of "circularbutton": the step table (wrap, skipped
// values, steps larger than the value count), the creation check of the
// skipped values, the run-time slot, press or release stepping, MIDI learn
// and a parameter that is no longer discrete.
#include "ButtonTestSupport.h"
#include "LogLines.h"

#include "widgets/buttons/CircularButton.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::CircularButton;

// The value is kept consistent with the index by spreading the values evenly over 0 to 1:
// Discrete(4, 1) holds v0 to v3 and the value 1/3. A count of 1 would divide by zero, so it gets 0
// instead.
FakeParameter Discrete(int count, int index)
{
    FakeParameter parameter{"Mode"};
    for (int i = 0; i < count; ++i)
        parameter.items.push_back("v" + std::to_string(i));
    parameter.index = index;
    parameter.value = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    return parameter;
}

// Throws on a failed build, so a test stops with the build error rather than with a missing
// component. The MIDI learn flag is lowered so that the next press reaches the button, and the
// gesture list is emptied so that a test sees just what its own clicks write.
CircularButton& BuildOne(ButtonBench& bench, const FakeParameter& parameter, const std::string& attributes)
{
    bench.mParameters = {parameter};
    if (!bench.Build("<circularbutton title='c' x='0' y='0' w='30' h='20' param='Mode' " + attributes + "/>"))
        throw std::runtime_error(bench.Error());
    auto& button = bench.Get<CircularButton>("c");
    bench.Calls().takeMidiLearnPress = false;
    bench.Calls().gestures.clear();
    return button;
}

// One complete gesture on parameter 0. The comparison is textual: std::to_string prints six
// decimals, so 1/3 has to appear as "0.333333".
std::vector<std::string> Written(float value)
{
    return {"begin 0", "set 0 " + std::to_string(value), "end 0"};
}

TEST(CircularButton, StepTable)
{
    // index is where the parameter starts and written is the normalised value expected after one
    // click, index / (count - 1).
    struct Case {
        int count;
        const char* attributes;
        int index;
        float written;
    };
    // With four values, step -9 from 1 gives -8, which wraps to 0, and step 6 from 3 gives 9,
    // which wraps to 1, hence 1/3. Without wrap, -5 from 2 gives -3 and is held at 0.
    const Case cases[] = {
        {4, "step='1' wrap='true'", 3, 0.0f},
        {4, "step='1' wrap='false'", 3, 1.0f},
        {4, "step='-1' wrap='true'", 0, 1.0f},
        {5, "step='1' wrap='true' values-skipped='1,2'", 0, 0.75f},
        // The search stops at the last value, written although skipped.
        {5, "step='1' wrap='false' values-skipped='3,4'", 2, 1.0f},
        {1, "", 0, 0.0f},
        // Steps longer than the value count wrap with a true modulo.
        {4, "step='-9'", 1, 0.0f},
        {4, "step='6'", 3, 1.0f / 3.0f},
        {4, "step='-5' wrap='false'", 2, 0.0f},
        // Backwards over skipped values, wrapping past the first.
        {5, "step='-1' values-skipped='0,4'", 1, 0.75f},
    };
    for (const Case& c : cases) {
        // A new bench for each row, so that neither the parameter's value nor recorded gestures
        // carry over.
        ButtonBench bench;
        CircularButton& button = BuildOne(bench, Discrete(c.count, c.index), c.attributes);
        Click(button);
        EXPECT_EQ(bench.Calls().gestures, Written(c.written)) << c.count << " values, " << c.attributes;
        EXPECT_FALSE(button.GetToggleState()) << "pressed only while held";
    }
}

TEST(CircularButton, SkippedValuesAtCreationAndThroughTheSlot)
{
    {
        ButtonBench bench;
        // Duplicates and blanks are accepted: the three entries name two distinct values, which
        // leaves 0 reachable. Counting entries instead would give 3 of 3 and refuse the button.
        EXPECT_NO_THROW(BuildOne(bench, Discrete(3, 0), "values-skipped='1, 1,2'"));
    }
    // The second pair has a parameter without items: zero values with zero skipped is refused with
    // the same message as three out of three.
    const std::pair<FakeParameter, const char*> failing[] = {{Discrete(3, 0), "values-skipped='0,1,2'"},
                                                             {FakeParameter{"Mode"}, ""}};
    for (const auto& [parameter, attributes] : failing) {
        ButtonBench bench;
        // Built by hand because BuildOne would throw, and the error text is what is checked here.
        bench.mParameters = {parameter};
        EXPECT_FALSE(bench.Build(std::string("<circularbutton title='c' x='0' y='0' w='30' h='20' param='Mode' ") +
                                 attributes + "/>"));
        EXPECT_EQ(bench.Error(), "[CircularButton] You should not skip as many values as the number of discrete "
                                 "values of the parameter controlled")
            << attributes;
    }

    ButtonBench bench;
    CircularButton& button = BuildOne(bench, Discrete(4, 1), "");
    // The slot takes the value, then 1 to skip it. From index 1 the click passes 2 and lands on 3,
    // the last value, so 1.0 is written.
    CallSlot<void(int, int)>(button, "SetValueSkipped", 2, 1);
    Click(button);
    EXPECT_EQ(bench.Calls().gestures, Written(1.0f)) << "2 is passed over";
    // Both 0 and 5 lift the skip. The value is skipped again at the start of each round, so the
    // second round does not pass merely because of the first.
    for (int reachable : {0, 5}) {
        CallSlot<void(int, int)>(button, "SetValueSkipped", 2, 1);
        CallSlot<void(int, int)>(button, "SetValueSkipped", 2, reachable);
        EXPECT_EQ(button.mSkippedValues.count(2), 0u) << reachable;
    }
    // Every value skipped by the slot: a wrapping button keeps its value instead of searching for ever.
    for (int value = 0; value < 4; ++value)
        CallSlot<void(int, int)>(button, "SetValueSkipped", value, 1);
    // The earlier click moved the parameter to its last value; this puts it back on index 1. The
    // gesture expected below therefore rewrites 1/3, the value already held.
    dynamic_cast<FakeController&>(button.GetParameterController(-1)).SetValueFromHost(1.0f / 3.0f);
    bench.Calls().gestures.clear();
    Click(button);
    EXPECT_EQ(bench.Calls().gestures, Written(1.0f / 3.0f));
}

TEST(CircularButton, StepsAtPressOrReleaseAndNotForMidiLearn)
{
    {
        ButtonBench bench;
        CircularButton& button = BuildOne(bench, Discrete(4, 0), "istrigonmousedown='true'");
        button.mouseDown(MouseAt(button));
        EXPECT_TRUE(button.GetToggleState());
        // The three entries of the gesture are there before the release, which is why the size is
        // still 3 after it.
        EXPECT_EQ(bench.Calls().gestures, Written(1.0f / 3.0f));
        button.mouseUp(MouseAt(button));
        EXPECT_FALSE(button.GetToggleState());
        EXPECT_EQ(bench.Calls().gestures.size(), 3u) << "the release does nothing more";
    }
    {
        ButtonBench bench;
        CircularButton& button = BuildOne(bench, Discrete(4, 0), "");
        button.mouseDown(MouseAt(button));
        EXPECT_TRUE(bench.Calls().gestures.empty());
        // A release outside still steps, and right clicks step too.
        button.mouseUp(MouseAt(button, juce::ModifierKeys::rightButtonModifier, -5.0f, -5.0f));
        EXPECT_EQ(bench.Calls().gestures, Written(1.0f / 3.0f));
    }
    {
        ButtonBench bench;
        CircularButton& button = BuildOne(bench, Discrete(4, 0), "istrigonmousedown='true'");
        // Raised after BuildOne, which lowers it. The press is then recorded as a MIDI selection,
        // and neither it nor the release writes a value.
        bench.Calls().takeMidiLearnPress = true;
        button.mouseDown(MouseAt(button));
        EXPECT_FALSE(button.GetToggleState()) << "no pressed look";
        button.mouseUp(MouseAt(button));
        EXPECT_TRUE(bench.Calls().gestures.empty());
        EXPECT_EQ(bench.Calls().midiSelections.size(), 1u);
    }
}

TEST(CircularButton, AParameterNoLongerDiscreteIsLoggedAndNotWritten)
{
    ButtonBench bench;
    CircularButton& button = BuildOne(bench, Discrete(4, 0), "");
    LogLines log({"param"});
    // The new parameter has no items, so the check made at creation no longer holds and the click
    // itself has to notice it.
    dynamic_cast<FakeController&>(button.GetParameterController(-1)).Rebind(FakeParameter{"Cutoff"}, 0);
    Click(button);
    EXPECT_TRUE(bench.Calls().gestures.empty());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, "error");
    EXPECT_NE(log.Lines()[0].message.find("Parameter is not discrete for circular button"), std::string::npos);
}

TEST(CircularButton, StepSignal)
{
    ButtonBench bench;
    CircularButton& button = BuildOne(bench, Discrete(3, 0), "");
    SignalJournal journal;
    journal.Watch<int, float>(button, "ParameterValueChangedWithParamId");
    Click(button);
    // The signal carries the parameter id and the new normalised value: index 1 of three values is
    // 1 / 2.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"ParameterValueChangedWithParamId(0,0.500000)"}));
}

} // namespace
