// The click-and-drag selector over real buttons and strip faders built from a
// GUI file: one stroke switches the buttons it passes over, or presses the
// faders under the pointer in turn (one host gesture each), the stroke's log
// lines, Shift and the row probe, the tooltips, and its build errors.
#include "BuildPassTestSupport.h"
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "actions/layout/ClickAndDragSelector.h"
#include "widgets/sliders/core/Slider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ondrel::JuceOndrelLib::Button;
using Ondrel::JuceOndrelLib::ClickAndDragSelector;
using Ondrel::JuceOndrelLib::Slider;
using Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent;
using OrvexTest::ButtonBench;
using OrvexTest::FakeParameter;
using OrvexTest::GuiFile;
using Strings = std::vector<std::string>;

// In the 400 x 300 container "row": buttons b0..b3 (at x 10, 60, 110, 160,
// y 10, 40 x 20), an unlisted button "x" at x 210 and a bound button "bc"
// ("Sw") at x 260; vertical faders f0..f2 over P0..P2 at x 10, 60, 110,
// y 100, 40 x 100.
const std::string kSelectorComponents =
    "<button title='b0' x='10' y='10' w='40' h='20' istrigonmousedown='1' alpha-hit-test='0'/>"
    "<button title='b1' x='60' y='10' w='40' h='20' istrigonmousedown='1' alpha-hit-test='0'/>"
    "<button title='b2' x='110' y='10' w='40' h='20' istrigonmousedown='1' alpha-hit-test='0'/>"
    "<button title='b3' x='160' y='10' w='40' h='20' istrigonmousedown='1' alpha-hit-test='0'/>"
    "<button title='x' x='210' y='10' w='40' h='20' alpha-hit-test='0'/>"
    "<buttoncontrolled title='bc' param='Sw' x='260' y='10' w='40' h='20' istrigonmousedown='1' alpha-hit-test='0'/>"
    "<fader title='f0' param='P0' style='kVerticalFader' x='10' y='100' w='40' h='100'/>"
    "<fader title='f1' param='P1' style='kVerticalFader' x='60' y='100' w='40' h='100'/>"
    "<fader title='f2' param='P2' style='kVerticalFader' x='110' y='100' w='40' h='100'/>";

const std::string kSelectorChildren = "<children component='b0'/><children component='b1'/><children component='b2'/>"
                              "<children component='b3'/><children component='bc'/><children component='f0'/>"
                              "<children component='f1'/><children component='f2'/>";

class SelectorStroke {
public:
    explicit SelectorStroke(const std::string& selector = "<click_and_drag_selector title='s' parent-name='row'>" + kSelectorChildren +
                                                  "</click_and_drag_selector>")
    {
        mBench.mParameters = {FakeParameter{"P0"}, FakeParameter{"P1"}, FakeParameter{"P2"}, FakeParameter{"Sw"}};
        const std::string path = mBench.Resources().Write(
            "gui.xml", GuiFile("<components x='0' y='0'><smartcomponent title='row' x='0' y='0' w='400' h='300'>" +
                               kSelectorComponents + "</smartcomponent></components><actions>" + selector + "</actions>"));
        mBuilt = mBench.BuildUI(path, "", "", false, nullptr);
        mBench.Calls().takeMidiLearnPress = false;
    }
    bool Built() const { return mBuilt; }
    std::string Error() const { return mBench.Error(); }
    template <class T = SmartComponent>
    T& Get(const std::string& name)
    {
        return mBench.Get<T>(name);
    }
    ClickAndDragSelector& Selector()
    {
        return dynamic_cast<ClickAndDragSelector&>(*mBench.Shared().mActions.at("s"));
    }
    // An event of the pressed component at a point of the row, pressed at another.
    juce::MouseEvent At(SmartComponent& pressed, juce::Point<int> inRow, juce::Point<int> downInRow,
                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const auto offset = pressed.getPosition().toFloat();
        return OrvexTest::MouseAtFrom(pressed, static_cast<float>(inRow.x) - offset.x,
                                      static_cast<float>(inRow.y) - offset.y, mods, downInRow.toFloat() - offset);
    }
    // A press on `pressed` at the first point, drags through the others, the release at the last.
    void Run(SmartComponent& pressed, const std::vector<juce::Point<int>>& points,
             juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        const juce::Point<int> down = points.front();
        pressed.mForcedHover = true;
        pressed.mouseDown(At(pressed, down, down, juce::ModifierKeys::leftButtonModifier));
        for (std::size_t i = 1; i < points.size(); ++i)
            pressed.mouseDrag(At(pressed, points[i], down, mods));
        pressed.mouseUp(At(pressed, points.back(), down, mods));
        pressed.mForcedHover = false;
    }
    // The gestures and writes so far, then none.
    Strings TakeGestures() { return std::exchange(mBench.Calls().gestures, {}); }
    ButtonBench& Bench() { return mBench; }

private:
    ButtonBench mBench;
    bool mBuilt = false;
};

Strings SelectorLines(const LogLines& log)
{
    Strings lines;
    for (const LogLines::Line& line : log.Lines())
        if (line.message.find("ClickAndDragSelector") != std::string::npos)
            lines.push_back(line.level + ": " + line.message.substr(line.message.find("] ") + 2));
    return lines;
}

TEST(ClickAndDragSelector, AStrokeGivesThePassedButtonsThePressedButtonsState)
{
    SelectorStroke stroke;
    ASSERT_TRUE(stroke.Built()) << stroke.Error();
    EXPECT_EQ(stroke.Selector().GetChildren().size(), 8u);
    auto& b2 = stroke.Get<Button>("b2");
    b2.SetToggleState(true); // already on: neither switched nor logged
    LogLines log({"gui"});
    // From b0 (off, so on once pressed) over b1, b2, b3, the unlisted x and the bound bc.
    stroke.Run(stroke.Get("b0"), {{20, 20}, {70, 20}, {120, 20}, {170, 20}, {220, 20}, {270, 20}});
    for (const char* name : {"b0", "b1", "b2", "b3", "x", "bc"})
        EXPECT_TRUE(stroke.Get<Button>(name).GetToggleState()) << name;
    EXPECT_EQ(SelectorLines(log), (Strings{"debug: Click on button b0 on the ClickAndDragSelector : 1",
                                           "info: Drag on button b0->b1 on the ClickAndDragSelector : 1",
                                           "info: Drag on button b0->b3 on the ClickAndDragSelector : 1",
                                           "info: Drag on button b0->x on the ClickAndDragSelector : 1",
                                           "info: Drag on button b0->bc on the ClickAndDragSelector : 1"}));
    const auto click = std::find_if(log.Lines().begin(), log.Lines().end(), [](const LogLines::Line& line) {
        return line.message.find("Click on button b0") != std::string::npos;
    });
    ASSERT_NE(click, log.Lines().end());
    EXPECT_TRUE(LineIs(*click, "gui", "debug", "onSmartComponentClicked",
                       "Click on button b0 on the ClickAndDragSelector : 1"));
    EXPECT_EQ(stroke.TakeGestures(), (Strings{"begin 3", "set 3 1.000000", "end 3"})) << "bc writes its parameter";
    EXPECT_FLOAT_EQ(stroke.Selector().GetSelectionValue(), -1.0f) << "idle after the release";

    // Back from b1 (now on, off once pressed): the stroke switches them off again.
    stroke.Run(stroke.Get("b1"), {{70, 20}, {20, 20}, {120, 20}});
    EXPECT_FALSE(stroke.Get<Button>("b0").GetToggleState());
    EXPECT_FALSE(b2.GetToggleState());
    EXPECT_TRUE(stroke.Get<Button>("b3").GetToggleState());
}

TEST(ClickAndDragSelector, SlidersPassedOverJumpToThePointerWithOneGestureEach)
{
    SelectorStroke stroke;
    ASSERT_TRUE(stroke.Built()) << stroke.Error();
    auto& f0 = stroke.Get<Slider>("f0");
    auto& f1 = stroke.Get<Slider>("f1");
    auto& f2 = stroke.Get<Slider>("f2");
    EXPECT_FALSE(f1.mUnboundedDrag) << "children drag without hiding the cursor";
    const juce::Point<int> down{30, 150};
    f0.mForcedHover = true;
    f0.mouseDown(stroke.At(f0, down, down));
    EXPECT_FLOAT_EQ(stroke.Selector().GetSelectionValue(), 0.0f);
    EXPECT_TRUE(f0.mJumpOnlyAwayFromThumb);
    EXPECT_EQ(stroke.TakeGestures(), Strings{"begin 0"});

    // Onto f1 at 3/4 of its height, then lower on f1: f1 follows, f0 no more.
    f0.mouseDrag(stroke.At(f0, {80, 150}, down));
    EXPECT_TRUE(stroke.Selector().IsStrokeSwitched());
    EXPECT_TRUE(f0.mDragTakenOver);
    EXPECT_FALSE(f1.mJumpOnlyAwayFromThumb);
    EXPECT_FALSE(f0.mTooltipEnabled);
    EXPECT_FALSE(f1.mTooltipEnabled);
    f0.mouseDrag(stroke.At(f0, {80, 175}, down));
    f0.mouseDrag(stroke.At(f0, {130, 120}, down));
    EXPECT_FALSE(f2.mTooltipEnabled);
    EXPECT_EQ(stroke.TakeGestures(),
              (Strings{"begin 1", "set 1 0.500000", "set 1 0.250000", "begin 2", "set 2 0.800000"}));

    // JUCE releases f0; the selector releases f1 and f2.
    f0.mouseUp(stroke.At(f0, {130, 120}, down));
    EXPECT_EQ(stroke.TakeGestures(), (Strings{"end 0", "end 1", "end 2"}));
    for (Slider* slider : {&f0, &f1, &f2}) {
        EXPECT_TRUE(slider->mTooltipEnabled) << slider->getName();
        EXPECT_FALSE(slider->mDragTakenOver) << slider->getName();
        EXPECT_TRUE(slider->mJumpOnlyAwayFromThumb) << slider->getName();
    }
    EXPECT_FALSE(stroke.Selector().IsStrokeSwitched());
}

TEST(ClickAndDragSelector, ShiftKeepsTheLastTargetAndTheRowIsProbedOffIt)
{
    SelectorStroke stroke;
    ASSERT_TRUE(stroke.Built()) << stroke.Error();
    const auto shift = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    // Onto f1, then over f2 with Shift held: f1 is still driven.
    stroke.Run(stroke.Get("f0"), {{30, 150}, {80, 150}, {130, 125}}, shift);
    EXPECT_EQ(stroke.TakeGestures(),
              (Strings{"begin 0", "begin 1", "set 1 0.500000", "set 1 0.750000", "end 0", "end 1"}));

    // Onto f1, then above the row in f2's column and below it in f1's: the slider of the column is found.
    stroke.Run(stroke.Get("f0"), {{30, 150}, {80, 150}, {130, 60}, {80, 260}});
    EXPECT_EQ(stroke.TakeGestures(), (Strings{"begin 0", "begin 1", "set 1 0.500000", "begin 2", "set 2 1.000000",
                                              "set 1 0.000000", "end 0", "end 1", "end 2"}));

    // A drag that stays on the pressed slider presses nothing else.
    stroke.Run(stroke.Get("f1"), {{80, 150}, {85, 150}, {90, 150}});
    EXPECT_EQ(stroke.TakeGestures(), (Strings{"begin 1", "end 1"}));
}

TEST(ClickAndDragSelector, NothingHappensOnceAListenedComponentIsGone)
{
    SelectorStroke stroke;
    ASSERT_TRUE(stroke.Built()) << stroke.Error();
    auto& row = stroke.Get("row");
    SmartComponent& b3 = stroke.Get("b3");
    stroke.Bench().Shared().mComponents.erase("b3");
    row.RemoveSmartChild(&b3);
    EXPECT_EQ(stroke.Selector().GetParent(), nullptr);
    EXPECT_TRUE(stroke.Selector().GetChildren().empty());
    stroke.Run(stroke.Get("b0"), {{20, 20}, {70, 20}});
    EXPECT_FALSE(stroke.Get<Button>("b1").GetToggleState());
    stroke.Run(stroke.Get("f0"), {{30, 150}, {80, 150}});
    EXPECT_EQ(stroke.TakeGestures(), (Strings{"begin 0", "end 0"}));
}

TEST(ClickAndDragSelector, BuildErrors)
{
    const struct {
        std::string node, error;
    } cases[] = {
        {"<click_and_drag_selector title='s'/>", "Attribute (parent-name) required not defined"},
        {"<click_and_drag_selector title='s' parent-name='nope'/>",
         "Parentcomponent nope not found for ClickAndDragSelector s"},
        {"<click_and_drag_selector title='s' parent-name='row'><children/></click_and_drag_selector>",
         "Attribute (component) required not defined"},
        {"<click_and_drag_selector title='s' parent-name='row'><children component='zz'/></click_and_drag_selector>",
         "Child component zz not found for ClickAndDragSelector s"},
        {"<click_and_drag_selector title='s' parent-name='row'><children component='x'/></click_and_drag_selector>",
         "Button x should be istrigonmousedown=\"1\" to be used on ClickAndDragSelector"},
    };
    for (const auto& c : cases) {
        SelectorStroke stroke(c.node);
        EXPECT_FALSE(stroke.Built()) << c.node;
        EXPECT_NE(stroke.Error().find(c.error), std::string::npos) << stroke.Error();
    }
    // Sliders report their clicks on the press; one that does not is refused too.
    SelectorStroke stroke;
    ASSERT_TRUE(stroke.Built()) << stroke.Error();
    auto& f1 = stroke.Get<Slider>("f1");
    f1.mClickOnMouseDown = false;
    ClickAndDragSelector selector("t", &stroke.Get("row"));
    EXPECT_EQ(CExceptionMessage([&] { selector.AddChild(&f1); }),
              "Button f1 should be istrigonmousedown=\"1\" to be used on ClickAndDragSelector");
}

} // namespace
