// The sequencer module's step sequencer on the real engine: sixteen bars
// painted with the mouse reach the step parameters as host edits, host
// automation moves its own bar, and the tool buttons choose the tool and
// change every step.
#include "widgets/sequencers/StepSequencer.h"
#include "widgets/sliders/core/ISlider.h"

#include "PanelEditorFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace PanelTest;
using Ondrel::JuceOndrelLib::ISlider;
using Ondrel::JuceOndrelLib::StepSequencer;

namespace {

juce::MouseEvent MouseOn(juce::Component& component, juce::Point<float> down, juce::Point<float> at)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                            juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                            &component, now, down, now, 1, down != at);
}

std::string StepName(int step)
{
    return "SET_PAS" + std::to_string(step + 1) + "_SEQUENCEUR";
}

// The host's begin and end calls for id since from, and whether every change came between them.
struct HostGesture {
    int begins = 0;
    int ends = 0;
    int changes = 0;
    bool changesInside = true;
};

HostGesture GestureOf(const RecordingComponentHandler& handler, std::size_t from, uint32_t id)
{
    HostGesture gesture;
    int open = 0;
    const std::vector<std::string> all = handler.Calls();
    const std::string suffix = " " + std::to_string(id);
    for (std::size_t i = from; i < all.size(); ++i) {
        const std::string& call = all[i];
        if (call.size() <= suffix.size() || call.compare(call.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string what = call.substr(0, call.find(' '));
        if (what == "begin") {
            ++gesture.begins;
            ++open;
        } else if (what == "end") {
            ++gesture.ends;
            --open;
        } else {
            ++gesture.changes;
            gesture.changesInside = gesture.changesInside && open > 0;
        }
    }
    return gesture;
}

// A click on a button: press and release at its centre.
void Press(juce::Component& button)
{
    const juce::Point<float> centre = button.getLocalBounds().getCentre().toFloat();
    button.mouseDown(MouseOn(button, centre, centre));
    button.mouseUp(MouseOn(button, centre, centre));
}

} // namespace

TEST_F(PanelEditor, TheStepSequencerLineDragWritesEveryStepAsOneHostGesture)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    auto& sequencer = Widget<StepSequencer>("Step Sequencer");
    std::vector<ISlider*> bars;
    for (int step = 0; step < 16; ++step)
        bars.push_back(&Widget<ISlider>(StepName(step)));
    EXPECT_EQ(sequencer.GetSmartChildren().size(), 16u);
    // The bars run left to right across the sequencer.
    for (int step = 1; step < 16; ++step)
        EXPECT_GT(bars[static_cast<std::size_t>(step)]->getX(), bars[static_cast<std::size_t>(step - 1)]->getRight());

    // The tool buttons choose the tool at their press.
    Press(Widget<SmartComponent>("Step Sequencer Erase"));
    EXPECT_EQ(sequencer.GetTool(), StepSequencer::kErase);
    Press(Widget<SmartComponent>("Step Sequencer Line"));
    EXPECT_EQ(sequencer.GetTool(), StepSequencer::kLine);
    const std::size_t from = mHandler.Calls().size();
    ISlider& first = *bars.front();
    const juce::Point<float> down(first.getWidth() / 2.0f, static_cast<float>(sequencer.getHeight()));
    first.mouseDown(MouseOn(first, down, down));
    const ISlider& last = *bars.back();
    const juce::Point<float> top(static_cast<float>(last.getX() + last.getWidth() / 2 - first.getX()), 0.0f);
    first.mouseDrag(MouseOn(first, down, {top.x / 2.0f, sequencer.getHeight() / 2.0f}));
    first.mouseDrag(MouseOn(first, down, top));
    first.mouseUp(MouseOn(first, down, top));
    Pump(30);
    for (int step = 0; step < 16; ++step) {
        SCOPED_TRACE(StepName(step));
        const uint32_t id = IdOf(StepName(step));
        EXPECT_NEAR(ValueOf(id).GetFloat(), static_cast<float>(step) / 15.0f, 0.02f);
        const HostGesture gesture = GestureOf(mHandler, from, id);
        EXPECT_EQ(gesture.begins, 1);
        EXPECT_EQ(gesture.ends, 1);
        EXPECT_TRUE(gesture.changesInside);
    }

    // Host automation of step 5 moves bar 5 only.
    std::vector<float> shown;
    for (ISlider* bar : bars)
        shown.push_back(bar->GetDisplayValue(bar->GetMainParamId()));
    mController->setParamNormalized(IdOf(StepName(4)), 0.9);
    EXPECT_TRUE(PumpUntil([&] { return std::abs(bars[4]->GetDisplayValue(bars[4]->GetMainParamId()) - 0.9f) < 0.01f; }));
    for (int step = 0; step < 16; ++step)
        if (step != 4) {
            EXPECT_FLOAT_EQ(bars[static_cast<std::size_t>(step)]->GetDisplayValue(
                                bars[static_cast<std::size_t>(step)]->GetMainParamId()),
                            shown[static_cast<std::size_t>(step)])
                << step;
        }

    // "Randomize" changes every step, each in a gesture of its own.
    const std::size_t before = mHandler.Calls().size();
    Press(Widget<SmartComponent>("Step Sequencer Random"));
    Pump(30);
    for (int step = 0; step < 16; ++step) {
        const HostGesture gesture = GestureOf(mHandler, before, IdOf(StepName(step)));
        EXPECT_EQ(gesture.begins, 1) << step;
        EXPECT_EQ(gesture.ends, 1) << step;
        EXPECT_GE(gesture.changes, 1) << step;
        EXPECT_TRUE(gesture.changesInside) << step;
    }
    for (int index = 0; index < 3; ++index) {
        ChooseGuiSize(index);
        WriteSnapshot(*mController->GetViewComponent(), "step-sequencer-" + std::to_string(index) + ".png");
    }
    Close(view);
}

namespace {

// The bars run from the sequencer's left edge to its right one (within its border), and
// the picture of the sequencer at that moment for a look.
void ExpectBarsFillTheFrame(StepSequencer& sequencer, const std::string& picture)
{
    const auto& children = sequencer.GetSmartChildren();
    ASSERT_EQ(children.size(), 16u);
    const juce::Component& first = *children.front().child;
    const juce::Component& last = *children.back().child;
    EXPECT_LE(first.getX(), 2) << picture;
    EXPECT_LE(sequencer.getWidth() - last.getRight(), 2)
        << picture << ": an empty strip right of the last bar, " << sequencer.getWidth() << " wide, last bar ends at "
        << last.getRight();
    WriteSnapshot(sequencer, picture);
}

} // namespace

// At a fresh 100 % opening the sizes match the description's, so nothing is resized: the bars
// must fill the frame all the same, as they do at the other sizes and after a live switch.
TEST_F(PanelEditor, TheStepBarsFillTheSequencerFromTheFirstPaintAtEachSize)
{
    JucedBaseView* view = Open();
    ASSERT_NE(view, nullptr);
    ExpectBarsFillTheFrame(Widget<StepSequencer>("Step Sequencer"), "step-bars-fresh-100.png");
    Close(view);
    for (const int item : {0, 1}) {
        ChooseGuiSize(item);
        view = Open();
        ASSERT_NE(view, nullptr);
        ExpectBarsFillTheFrame(Widget<StepSequencer>("Step Sequencer"), "step-bars-opened-" + std::to_string(item) + ".png");
        Close(view);
    }
    view = Open();
    ASSERT_NE(view, nullptr);
    ChooseGuiSize(2);
    ExpectBarsFillTheFrame(Widget<StepSequencer>("Step Sequencer"), "step-bars-live-100.png");
    Close(view);
}
