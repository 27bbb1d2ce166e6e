// The two-axis joystick of "joystick", built by the GUI builder's tag factory
// over fake parameters: the frame of its n x n grid for X and Y (square and
// diamond), drags with the fine-tune modifier, clamping, the double click,
// the tooltip, the value texts and the build errors.
#include "ButtonTestSupport.h"
#include "LogLines.h"
#include "widgets/curves/Joystick.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::Joystick;
using M = juce::ModifierKeys;

// X comes first, so axis 0 in the helpers below is X and axis 1 is Y.
const std::string kAxes = "<multiple_params param='X'/><multiple_params param='Y'/>";

// GoogleTest makes a new fixture for each test, so parameter values and names don't carry over
// between tests. Within one test, every joystick is built on the same bench.
class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() { mBench.mParameters = {FakeParameter{"X"}, FakeParameter{"Y"}, FakeParameter{"Z"}}; }
    // Each build names its joystick anew: names are unique in a builder.
    Joystick& Build(const std::string& attributes, const std::string& children = kAxes)
    {
        // The counter goes up before it is used, so titles run j1, j2 and so on, and never equal
        // the plain "j" that Error uses.
        const std::string name = "j" + std::to_string(++mBuilt);
        if (!mBench.Build("<joystick title='" + name + "' x='0' y='0' w='100' h='100' " + attributes + ">" +
                          children + "</joystick>"))
            throw std::runtime_error(mBench.Error());
        return mBench.Get<Joystick>(name);
    }
    // Keeps the fixed title "j" because some expected messages quote it. The build's result is
    // ignored; the caller compares the text instead.
    std::string Error(const std::string& attributes, const std::string& children = kAxes)
    {
        mBench.Build("<joystick title='j' x='0' y='0' w='100' h='100' " + attributes + ">" + children + "</joystick>");
        return mBench.Error();
    }
    // Acts as a change from the host: the parameter changes first, then the widget is told to read
    // that axis again. The reference cast throws if the controller is not a fake one.
    static void Set(Joystick& j, int axis, float value)
    {
        dynamic_cast<FakeController&>(j.GetParameterController(axis)).SetValueFromHost(value);
        j.UpdateViewFromModel(axis);
    }
    // Reads the parameter, not the widget, so a drag must have written its result through to pass.
    static float Value(Joystick& j, int axis) { return j.GetParameterController(axis).GetValue(); }
    // A press at (50, 50), then a drag to (50 + dx, 50 + dy) (screen y grows downwards).
    static void Drag(Joystick& j, float dx, float dy, int mods = 0)
    {
        const juce::Point<float> down{50.0f, 50.0f};
        j.mouseDown(OrvexTest::MouseAt(j, M(M::leftButtonModifier | mods), down.x, down.y));
        // Built by hand because the event has to carry the press position as well as the current
        // one; the drag distance is the difference between them. Here mods adds to the left
        // button, which stays held until the release.
        j.mouseDrag(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), down + juce::Point(dx, dy),
                                     M(M::leftButtonModifier | mods), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &j, &j,
                                     juce::Time(1000), down, juce::Time(1000), 1, true));
        j.mouseUp(OrvexTest::MouseAt(j, M(mods), down.x + dx, down.y + dy));
    }

    ButtonBench mBench;
    int mBuilt = 0;
};

TEST_F(JoystickTest, FramesOfTheGrid)
{
    struct Row {
        bool rotate;
        float x, y;
        int frame;
    };
    // In the square grid X picks the column and Y the row, with Y = 1 at the top: for 5 x 5, (0,
    // 0) is row 4, column 0, so 4 * 5 + 0 + 1 = 21. In the diamond, X = 1 with Y = 0 is the middle
    // of the top row, frame 3, and the reverse is the middle of the bottom row, 23.
    const Row rows[] = {
        {false, 0.0f, 0.0f, 21}, {false, 1.0f, 1.0f, 5}, {false, 0.5f, 0.5f, 13}, {false, 1.0f, 0.0f, 25},
        {false, 0.0f, 1.0f, 1},  {true, 1.0f, 0.0f, 3},  {true, 0.5f, 0.5f, 13}, {true, 0.0f, 1.0f, 23},
    };
    Joystick& j = Build("");
    // No image is loaded here; setting the count to 25 is enough to give a 5 x 5 grid.
    j.mImageNb = 25;
    for (const Row& r : rows) {
        j.mRotate = r.rotate;
        EXPECT_EQ(j.ComputeFrame(r.x, r.y), r.frame) << r.rotate << " " << r.x << " " << r.y;
    }

    // A strip whose name says 5 frames: a 2 x 2 grid, frames 1 to 4.
    // (A strip is its first frame's picture beside the frames' file.)
    mBench.Resources().Write("pad_5.png", EncodePng(20, 20, juce::Colours::green));
    mBench.Resources().Write("pad_5.astr",
                             EncodeStrip(20, 20, std::vector<std::string>(5, EncodePng(20, 20, juce::Colours::green))));
    Joystick& pad = Build("image='pad_5.png'");
    EXPECT_EQ(pad.mImageNb, 5);
    // Clears the height of 100 given by the attributes, so the 20 checked below can only come from
    // the frame.
    pad.setSize(0, 0);
    pad.SetSizeFromFrame();
    EXPECT_EQ(pad.getHeight(), 20); // the frame's height, not the strip's
    std::set<int> frames;
    // The set drops repeats from the 16 positions: what matters is that all four cells are reached
    // and the fifth frame never is.
    for (const float x : {0.0f, 0.3f, 0.6f, 1.0f})
        for (const float y : {0.0f, 0.3f, 0.6f, 1.0f})
            frames.insert(pad.ComputeFrame(x, y));
    EXPECT_EQ(frames, (std::set<int>{1, 2, 3, 4}));
    // The frame follows the parameters.
    Set(pad, 0, 1.0f);
    Set(pad, 1, 1.0f);
    // Both axes at 1 are the top right cell, the second frame of the first row.
    EXPECT_EQ(pad.GetFrame(), 2);
}

TEST_F(JoystickTest, DragsClampAndDoubleClicks)
{
    struct Row {
        const char* what;
        bool rotate;
        float dx, dy;
        int mods;
        float x, y; // from 0.5, 0.5
    };
    // A plain drag divides pixels by 250, so 25 pixels move an axis by 0.1. Ctrl or the right
    // button divides by 4000: 25 / 4000 = 0.00625. Far left would give 0.5 - 2 = -1.5, which is
    // held at 0.
    const Row rows[] = {
        {"right", false, 25.0f, 0.0f, 0, 0.6f, 0.5f},
        {"up", false, 0.0f, -25.0f, 0, 0.5f, 0.6f},
        {"right with Ctrl", false, 25.0f, 0.0f, M::ctrlModifier, 0.50625f, 0.5f},
        {"up with the right button", false, 0.0f, -25.0f, M::rightButtonModifier, 0.5f, 0.50625f},
        {"far left: clamped", false, -500.0f, 0.0f, 0, 0.0f, 0.5f},
        {"diamond: right raises both", true, 25.0f, 0.0f, 0, 0.6f, 0.6f},
        {"diamond: up raises X, lowers Y", true, 0.0f, -25.0f, 0, 0.6f, 0.4f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Joystick& j = Build(r.rotate ? "rotate='1'" : "");
        Set(j, 0, 0.5f);
        Set(j, 1, 0.5f);
        Drag(j, r.dx, r.dy, r.mods);
        EXPECT_NEAR(Value(j, 0), r.x, 1e-4f);
        EXPECT_NEAR(Value(j, 1), r.y, 1e-4f);
    }

    // A double click centres both axes (not their defaults); with Ctrl each keeps its value, unannounced.
    mBench.mParameters[0].defaultValue = 0.2f;
    Joystick& j = Build("");
    // Both start away from the centre and from X's default of 0.2, so keeping, centring and
    // resetting give different results.
    Set(j, 0, 0.9f);
    Set(j, 1, 0.1f);
    mBench.Calls().values.clear();
    j.mouseDoubleClick(OrvexTest::MouseAt(j, M(M::leftButtonModifier | M::ctrlModifier)));
    EXPECT_EQ(Value(j, 0), 0.9f);
    EXPECT_EQ(Value(j, 1), 0.1f);
    // Any write made here must be silent; making no write at all passes too.
    for (const auto& write : mBench.Calls().values)
        EXPECT_FALSE(write.notify);
    j.mouseDoubleClick(OrvexTest::MouseAt(j));
    EXPECT_EQ(Value(j, 0), 0.5f);
    EXPECT_EQ(Value(j, 1), 0.5f);
}

TEST_F(JoystickTest, ADragLogsEachAxisWithItsDividerAndOffset)
{
    Joystick& j = Build("");
    Set(j, 0, 0.5f);
    Set(j, 1, 0.25f);
    LogLines log({"gui_event"});
    // The drag's own entries (the component's mouse events are logged there too, at "info").
    const auto dragLines = [&log] {
        // Clearing after the copy lets the next drag be counted on its own.
        std::vector<LogLines::Line> lines;
        for (const LogLines::Line& line : log.Lines())
            if (line.level == "notice")
                lines.push_back(line);
        log.Clear();
        return lines;
    };
    Drag(j, 25.0f, -50.0f); // right and up: both offsets positive
    std::vector<LogLines::Line> lines = dragLines();
    ASSERT_EQ(lines.size(), 2u) << log.Dump();
    EXPECT_TRUE(LineIs(lines[0], "gui_event", "notice", "LogDrag",
                       "Joystick::MouseDrag mGuiOldValueNormalizedX=0.5 - mParamFloatValue=0.6\n"
                       "[LOG] ## sensitivity = 250\n[LOG] ## mouseDiffX = 0.1\n[LOG] ## offsetX = 25"));
    // Moving up by 50 pixels is logged as +50, and 50 / 250 = 0.2 takes Y from 0.25 to 0.45.
    EXPECT_TRUE(LineIs(lines[1], "gui_event", "notice", "LogDrag",
                       "Joystick::MouseDrag mGuiOldValueNormalizedY=0.25 - mParamFloatValue=0.45\n"
                       "[LOG] ## sensitivity = 250\n[LOG] ## mouseDiffY = 0.2\n[LOG] ## offsetY = 50"));
    Drag(j, 40.0f, 0.0f, M::ctrlModifier);
    lines = dragLines();
    // Y does not move in this drag, yet it still gets its entry.
    ASSERT_EQ(lines.size(), 2u);
    // 40 / 4000 = 0.01. The closing line break in the pattern rules out longer numbers such as
    // 0.016.
    EXPECT_NE(lines[0].message.find("\n[LOG] ## sensitivity = 4000\n[LOG] ## mouseDiffX = 0.01\n"), std::string::npos)
        << "fine: " << lines[0].message;
}

TEST_F(JoystickTest, TooltipAndValueTexts)
{
    Joystick& j = Build("mapping-min='-1' mapping-max='1' mapping-precision='2'");
    Set(j, 0, 0.75f);
    Set(j, 1, 0.25f);
    // Starts with three entries to show that the call leaves just one, whatever the list held
    // before.
    std::vector<Ondrel::JuceOndrelLib::DeclarativeUI::ParamDisplayInfo> infos(3);
    j.GetParamDisplayInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    // The range -1 to 1 maps 0.75 to -1 + 0.75 * 2 = 0.5 and 0.25 to -0.5. This text has three
    // decimals, while GetValueText follows the mapping precision of 2.
    EXPECT_EQ(infos[0].text, "X:0.500, Y:-0.500");
    EXPECT_EQ(infos[0].paramId, 0u);
    EXPECT_EQ(j.GetValueText(0), "0.50");
    EXPECT_EQ(j.GetValueText(1), "-0.50");
    // An index that is no axis gives a plain zero text, not the mapped minimum.
    EXPECT_EQ(j.GetValueText(7), "0.00");
}

TEST_F(JoystickTest, BuildErrors)
{
    mBench.Resources().Write("pad.png", EncodePng(20, 20, juce::Colours::green));
    // The two mapping bounds go together: giving either one alone is refused, and the message
    // names the other.
    EXPECT_EQ(Error("mapping-min='0'"), "Attribute (mapping-max) required not defined");
    EXPECT_EQ(Error("mapping-max='1'"), "Attribute (mapping-min) required not defined");
    // This name carries no frame count, so image-nb is needed; "gone_9.png" carries one and fails
    // on the absent picture instead.
    EXPECT_EQ(Error("image='pad.png'"), "Attribute (image-nb) required not defined");
    EXPECT_EQ(Error("image='gone_9.png'"), "Can't find image gone_9.png for joystick j");
    EXPECT_EQ(Error("", "<multiple_params param='X'/>"), "Joystick j needs two parameters, X and Y");
    // The same picture builds once the count is given as an attribute.
    EXPECT_NO_THROW(Build("image='pad.png' image-nb='4'"));
}

} // namespace
