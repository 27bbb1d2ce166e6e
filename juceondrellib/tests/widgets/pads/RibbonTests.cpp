// The ribbon built through the GUI builder over a fake parameter: the touch
// point snapping, the value a drag writes, the edit gesture, the cursor's
// place and its hiding a second after the value settles, and its errors.
#include "GuiFixtures.h"
#include "PadTestSupport.h"
#include "PaintProbe.h"

#include "widgets/pads/Ribbon.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Ribbon;

// Supplies one parameter at its centre, 0.5, and a cursor image. The image is solid red so that a
// painted pixel identifies it, and 10 pixels wide, a width the expected cursor positions include.
class RibbonBench : public PadBench {
public:
    RibbonBench() : PadBench({"Bend"})
    {
        Parameter("Bend").value = 0.5f;
        Resources().Write("cursor.png", EncodePng(10, 10, juce::Colours::red));
    }
    // Tests that compute positions use a width of 101, as W - 1 = 100 then makes one pixel one
    // hundredth of the strip.
    Ribbon& Make(int width)
    {
        return BuildOrThrow<Ribbon>("<ribbon title='R' x='0' y='0' w='" + std::to_string(width) +
                                        "' h='10' param='Bend' image='cursor.png'/>",
                                    "R");
    }
};

juce::MouseEvent At(juce::Component& c, int x)
{
    return MouseAt(c, juce::ModifierKeys::leftButtonModifier, static_cast<float>(x), 5.0f);
}

TEST(Ribbon, PressSnapsTheTouchPointToTheEnds)
{
    struct Case {
        int x;
        int touch;
    };
    // On a strip 100 wide, a press within 2 pixels of the left end counts as 0 and one from 98 on
    // as 100, the width itself. The values 3 and 97 are the nearest that stay as they are.
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 3}, Case{97, 97}, Case{98, 100}, Case{99, 100}}) {
        RibbonBench bench;
        Ribbon& ribbon = bench.Make(100);
        ribbon.mouseDown(At(ribbon, c.x));
        EXPECT_EQ(ribbon.GetTouchX(), c.touch) << c.x;
        EXPECT_TRUE(bench.TakeWrites().empty()) << "a press writes nothing";
    }
}

TEST(Ribbon, DragBendsAroundTheTouchPointAndReleaseSpringsBack)
{
    RibbonBench bench;
    Ribbon& ribbon = bench.Make(101);
    // Gestures recorded while building would otherwise stand before "begin 0" in the comparison at
    // the end.
    bench.Calls().gestures.clear();
    ribbon.mouseDown(At(ribbon, 50));
    ribbon.mouseDrag(At(ribbon, 100));
    // The drag covers 50 of 100 pixels from the touch point and adds 0.25 to the centre value: 0.5
    // + 0.25 = 0.75. An absolute scale would give 1.0.
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.7500!"}));
    EXPECT_EQ(ribbon.CursorLeft(), 90) << "the image slides to W - 1 - its width";
    ribbon.mouseDrag(At(ribbon, 500));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.7500!"})) << "clamped to the strip";
    // The release writes the centre value without notification, and that write must come before
    // "end 0" to belong to the gesture.
    ribbon.mouseUp(At(ribbon, 100));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.5000"}));
    EXPECT_EQ(bench.Calls().gestures,
              (std::vector<std::string>{"begin 0", "set 0 0.750000", "set 0 0.750000", "set 0 0.500000", "end 0"}));
}

TEST(Ribbon, CursorStaysAtTheTouchPointThenHides)
{
    RibbonBench bench;
    Ribbon& ribbon = bench.Make(101);
    ribbon.mouseDown(At(ribbon, 50));
    ribbon.mouseUp(At(ribbon, 50));
    EXPECT_TRUE(ribbon.isTimerRunning());
    // The image is shifted by its width in proportion to the touch point, so it stays inside the
    // strip: at 0 it would start at 0, and at 100 it would start at 90.
    EXPECT_EQ(ribbon.CursorLeft(), 45) << "50 - 10 x 50 / 100";
    PaintProbe shown(101, 10, juce::Colours::transparentBlack, "shown");
    shown.PaintComponent(ribbon);
    EXPECT_EQ(shown.At(50, 5), juce::Colours::red);
    // Called directly, so the test need not wait for the real timer.
    ribbon.timerCallback();
    EXPECT_FALSE(ribbon.IsCursorVisible());
    // -1 stands for no touch point, since 0 is a valid one at the left end.
    EXPECT_EQ(ribbon.GetTouchX(), -1);
    PaintProbe hidden(101, 10, juce::Colours::transparentBlack, "hidden");
    hidden.PaintComponent(ribbon);
    EXPECT_EQ(hidden.CountPainted(), 0);
}

TEST(Ribbon, AutomationShowsTheValueOnTheAbsoluteScale)
{
    RibbonBench bench;
    Ribbon& ribbon = bench.Make(101);
    // The host's value has to be set before the update call, which makes the ribbon read it.
    PadBench::ControllerOf(ribbon).SetValueFromHost(0.7f);
    ribbon.UpdateViewFromModel(0);
    EXPECT_TRUE(ribbon.IsCursorVisible());
    // Away from the centre the cursor stays for as long as the value does, so no timer may be
    // running.
    EXPECT_FALSE(ribbon.isTimerRunning());
    EXPECT_EQ(ribbon.CursorLeft(), 63) << "floor((101 - 1 - 10) x 0.7)";
    PadBench::ControllerOf(ribbon).SetValueFromHost(0.5f);
    ribbon.UpdateViewFromModel(0);
    EXPECT_TRUE(ribbon.isTimerRunning()) << "back at the centre: hidden a second later";
    EXPECT_TRUE(ribbon.IsCursorVisible());
    ribbon.timerCallback();
    EXPECT_FALSE(ribbon.IsCursorVisible());

    // A press while the timer runs keeps the cursor.
    ribbon.UpdateViewFromModel(0);
    // The update before this line shows the cursor again at the centre value. The press must keep
    // the callback from hiding it under the finger.
    ribbon.mouseDown(At(ribbon, 30));
    ribbon.timerCallback();
    EXPECT_TRUE(ribbon.IsCursorVisible());
}

TEST(Ribbon, DeclarationErrors)
{
    struct Case {
        std::string attributes;
        std::string error;
    };
    // The three cases are no image, an image that isn't in the resources, and no parameter. Each
    // gets its own bench, so Error() belongs to that build.
    for (const Case& c : {Case{"param='Bend'", "Attribute (image) required not defined"},
                          Case{"param='Bend' image='missing.png'", "Can't find image missing.png for ribbon R"},
                          Case{"image='cursor.png'", "Ribbon R: needs a param."}}) {
        RibbonBench bench;
        EXPECT_FALSE(bench.Build("<ribbon title='R' x='0' y='0' w='100' h='10' " + c.attributes + "/>"));
        EXPECT_EQ(bench.Error(), c.error) << c.attributes;
    }
}

} // namespace
