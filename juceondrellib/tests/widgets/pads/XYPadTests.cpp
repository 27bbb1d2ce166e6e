// The XY pad and the parameter pin built through the GUI builder over fake
// parameters: their declaration errors, the value mapping of positions, the
// jump-to-mouse and drag rules, locking, gliding, tooltips and resets.
#include "GuiFixtures.h"
#include "LogLines.h"
#include "PadTestSupport.h"

#include "widgets/pads/XYPad.h"
#include "widgets/pads/XYParameterPin.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::XYPad;
using Ondrel::JuceOndrelLib::XYParameterPin;

// Parameter ids: X 0, Y 1, Lock 2.
const std::vector<std::string> kNames{"X", "Y", "Lock"};

// The lock role is optional: with lock false the pad still builds, which
// UnboundLockCountsAsUnlocked relies on.
std::string Roles(bool lock)
{
    return "<multiple_params title='XYPad X' param='X'/><multiple_params title='XYPad Y' param='Y'/>" +
           std::string(lock ? "<multiple_params title='XYPad Lock' param='Lock'/>" : "");
}

// A 200 x 100 pad with a 20 x 20 pin (holding its hover overlay).
std::string Pad(const std::string& attributes, bool lock = true, bool hover = true)
{
    // The pin leaves 200 - 20 = 180 pixels of travel across and 100 - 20 = 80 down, the divisors
    // behind the values and positions expected below. Both labels are found by their titles, which
    // begin with the pad's title P.
    return "<xypad title='P' x='0' y='0' w='200' h='100' " + attributes + ">" + Roles(lock) +
           "<label title='P Pin' x='0' y='0' w='20' h='20'>" +
           (hover ? "<label title='P Pin Hover' x='0' y='0' w='20' h='20'/>" : "") + "</label></xypad>";
}

juce::MouseEvent At(juce::Component& c, int x, int y)
{
    return MouseAt(c, juce::ModifierKeys::leftButtonModifier, static_cast<float>(x), static_cast<float>(y));
}

TEST(XYPad, DeclarationErrors)
{
    // The pin is present, so the missing Y is the only reason to fail.
    PadBench one(kNames);
    EXPECT_FALSE(one.Build("<xypad title='P' x='0' y='0' w='200' h='100'><multiple_params title='XYPad X' "
                           "param='X'/><label title='P Pin' w='20' h='20'/></xypad>"));
    EXPECT_EQ(one.Error(), "XYPad P: needs to have at least X and Y params.");

    PadBench noPin(kNames);
    EXPECT_FALSE(noPin.Build("<xypad title='P' x='0' y='0' w='200' h='100'>" + Roles(true) + "</xypad>"));
    EXPECT_NE(noPin.GetLastError().find("XYPad P: needs to have a Pin smartcomponent called \"P Pin\" inside it."),
              std::string::npos)
        << noPin.GetLastError();

    // The log has to exist before the build, as the warning comes while the pad is read. A missing
    // overlay is tolerated: the build succeeds and GetPinHover gives null.
    LogLines log;
    PadBench noHover(kNames);
    XYPad& pad = noHover.BuildOrThrow<XYPad>(Pad("", true, false), "P");
    EXPECT_EQ(pad.GetPinHover(), nullptr);
    bool warned = false;
    for (const LogLines::Line& line : log.Lines())
        warned |= line.category == "gui" && line.level == "warning" &&
                  line.message.find("XYPad P has no hovered pin overlay, if you want to add one, put a smartcomponent "
                                    "called \"P Pin Hover\"") != std::string::npos;
    EXPECT_TRUE(warned) << log.Dump();
}

TEST(XYPad, PositionsMapToValuesAndBack)
{
    PadBench bench(kNames);
    XYPad& pad = bench.BuildOrThrow<XYPad>(Pad(""), "P");
    float x = 0.0f;
    float y = 0.0f;
    // The pin is centred on the position, so half its size comes off first: (110 - 10) / 180 =
    // 0.5556. Y grows upwards while pixels grow downwards: 1 - (50 - 10) / 80 = 0.5.
    pad.PositionToValues(110, 50, x, y);
    EXPECT_NEAR(x, 100.0f / 180.0f, 1e-6f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    // Positions outside the pad clamp to the ends: below the lower edge Y is 0, above the upper
    // edge it is 1.
    pad.PositionToValues(-50, 500, x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    pad.PositionToValues(500, -50, x, y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);

    // The way back: 0.3 * 180 = 54 and (1 - 0.25) * 80 = 60 give the pin's top left corner. The
    // popup point is the middle of the pin's right edge, 54 + 20 = 74 and 60 + 10 = 70.
    PadBench::EntryController(pad, XYPad::kX).SetValueFromHost(0.3f);
    PadBench::EntryController(pad, XYPad::kY).SetValueFromHost(0.25f);
    pad.UpdateViewFromModel(0);
    EXPECT_EQ(pad.GetPin()->getPosition(), juce::Point<int>(54, 100 - 20 - 20));
    EXPECT_EQ(pad.GetPinPopupPosition(), juce::Point<int>(74, 70));
}

TEST(XYPad, PinAsLargeAsThePadGivesZero)
{
    // A pin that fills the pad has 50 - 50 = 0 pixels of travel, and a plain division by that
    // would give infinity or NaN. The share counts as 0 instead, which the upward Y axis turns
    // into 1.
    PadBench bench(kNames);
    XYPad& pad = bench.BuildOrThrow<XYPad>("<xypad title='P' x='0' y='0' w='50' h='50'>" + Roles(true) +
                                               "<label title='P Pin' x='0' y='0' w='50' h='50'/></xypad>",
                                           "P");
    // Started outside the value range, so a result left unwritten would show.
    float x = -1.0f;
    float y = -1.0f;
    pad.PositionToValues(40, 10, x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
}

TEST(XYPad, JumpToMouseAndDrags)
{
    {
        PadBench bench(kNames);
        XYPad& pad = bench.BuildOrThrow<XYPad>(Pad(""), "P");
        // Drops the writes of the build, so the comparison below sees the press alone.
        bench.TakeWrites();
        // The press centres the pin on the mouse, at (110 - 10, 50 - 10), writes X 100 / 180 and Y
        // 1 - 40 / 80, and carries on as a drag.
        pad.mouseDown(At(pad, 110, 50));
        EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.5556", "1=0.5000"})) << "X then Y, notify off";
        EXPECT_EQ(pad.GetPin()->getPosition(), juce::Point<int>(100, 40));
        EXPECT_TRUE(pad.IsDraggingPin()) << "the pin jumped under the press";
    }
    PadBench bench(kNames);
    XYPad& pad = bench.BuildOrThrow<XYPad>(Pad("jump-to-mouse='false'"), "P");
    EXPECT_FALSE(pad.JumpsToMouse());
    bench.TakeWrites();
    // Without jumping, a press outside the pin starts no drag, so the move after it writes nothing
    // either.
    pad.mouseDown(At(pad, 150, 20)); // the pin sits at (0, 80)
    pad.mouseDrag(At(pad, 160, 30));
    EXPECT_TRUE(bench.TakeWrites().empty());
    pad.mouseUp(At(pad, 160, 30));

    pad.mouseDown(At(pad, 5, 85));
    EXPECT_TRUE(pad.IsDraggingPin());
    EXPECT_TRUE(bench.TakeWrites().empty()) << "a press on the pin moves nothing";
    // The pin centres on the mouse although it was pressed near its corner: its left is 100 - 10 =
    // 90, so X is 90 / 180 = 0.5, and Y is 1 - 40 / 80 = 0.5.
    pad.mouseDrag(At(pad, 100, 50));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.5000", "1=0.5000"}));
    EXPECT_EQ(pad.GetPin()->getPosition(), juce::Point<int>(90, 40));
    pad.mouseUp(At(pad, 100, 50));
    EXPECT_FALSE(pad.IsDraggingPin());
}

TEST(XYPad, LockShowsAndHidesThePin)
{
    PadBench bench(kNames);
    XYPad& pad = bench.BuildOrThrow<XYPad>(Pad("force-lock='0'"), "P");
    auto& pin = *pad.GetPin();
    EXPECT_FALSE(pin.isVisible()) << "hidden until pressed";
    pad.mouseDown(At(pad, 50, 50));
    EXPECT_TRUE(pin.isVisible());
    pad.mouseUp(At(pad, 50, 50));
    EXPECT_FALSE(pin.isVisible()) << "unlocked: hidden at the release";

    // The pad takes up the new value in the update for id 2, the lock's own parameter.
    PadBench::EntryController(pad, XYPad::kLock).SetValueFromHost(1.0f);
    pad.UpdateViewFromModel(2);
    EXPECT_TRUE(pin.isVisible()) << "the lock shows it";
    pad.mouseDown(At(pad, 50, 50));
    pad.mouseUp(At(pad, 50, 50));
    EXPECT_TRUE(pin.isVisible()) << "locked: kept at the release";
    pad.OpenOrClosePin(0);
    EXPECT_TRUE(pin.isVisible());

    // No view update follows this change, so OpenOrClosePin has to read the lock's present value
    // and not one remembered from the last update.
    PadBench::EntryController(pad, XYPad::kLock).SetValueFromHost(0.0f);
    pad.OpenOrClosePin(0);
    EXPECT_FALSE(pin.isVisible());
    pad.OpenOrClosePin(1);
    EXPECT_TRUE(pin.isVisible());
    // The forced lock wins over the parameter, which still reads 0. Taking the force away hides
    // the pin at once, without another release or close request.
    pad.ForceLock(1);
    pad.mouseUp(At(pad, 50, 50));
    pad.OpenOrClosePin(0);
    EXPECT_TRUE(pin.isVisible()) << "forced for good";
    pad.ForceLock(0);
    EXPECT_FALSE(pin.isVisible());
}

TEST(XYPad, UnboundLockCountsAsUnlocked)
{
    PadBench bench(kNames);
    XYPad& pad = bench.BuildOrThrow<XYPad>(Pad("force-lock='0'", false), "P");
    // If the absent lock fell back on the first parameter, X would be read as the lock. X is
    // nonzero before the press and (150 - 10) / 180 = 0.78 after it, so that mistake would keep
    // the pin shown.
    PadBench::EntryController(pad, XYPad::kX).SetValueFromHost(0.7f);
    pad.mouseDown(At(pad, 150, 50));
    pad.mouseUp(At(pad, 150, 50));
    EXPECT_FALSE(pad.GetPin()->isVisible()) << "X is not the lock";
}

TEST(XYPad, HoverOverlayFollowsThePin)
{
    PadBench bench(kNames);
    XYPad& pad = bench.BuildOrThrow<XYPad>(Pad(""), "P");
    ASSERT_NE(pad.GetPinHover(), nullptr);
    // With both values at 0 the pin covers x 0 to 20 and y 80 to 100, so the first point is on it
    // and the second is off. The pad gets the moves and works out the hover from the position.
    pad.mouseMove(At(pad, 10, 90));
    EXPECT_TRUE(pad.IsPinHovered());
    EXPECT_TRUE(pad.GetPinHover()->isVisible());
    pad.mouseMove(At(pad, 100, 10));
    EXPECT_FALSE(pad.IsPinHovered());
    EXPECT_FALSE(pad.GetPinHover()->isVisible());
}

// A pin of 20 x 20 in a 200 x 100 parent, over X and Y.
std::string Pin(const std::string& attributes)
{
    // The pin moves within its parent, so the travel is again 180 by 80 pixels. The parameters
    // carry no role titles here: the first listed is X, the second Y.
    return "<label title='Parent' x='0' y='0' w='200' h='100'><xyparameterpin title='Q' x='0' y='0' w='20' h='20' " +
           attributes +
           "><multiple_params param='X'/><multiple_params param='Y'/></xyparameterpin></label>";
}

TEST(XYParameterPin, NeedsTwoParameters)
{
    PadBench bench(kNames);
    EXPECT_FALSE(bench.Build("<xyparameterpin title='Q' w='20' h='20' param='X'/>"));
    EXPECT_EQ(bench.Error(), "XYParameterPin Q: needs to have at least X and Y params.");
}

TEST(XYParameterPin, GlidesOnParameterChangesAndNotOnDrags)
{
    PadBench bench(kNames);
    // Set before the build, so the first placing goes straight to the top left corner.
    bench.Parameter("X").value = 0.0f;
    bench.Parameter("Y").value = 1.0f;
    XYParameterPin& pin = bench.BuildOrThrow<XYParameterPin>(Pin("time-ms='200'"), "Q");
    using Clock = std::chrono::steady_clock;
    Clock::time_point now = Clock::now();
    // The pin reads its time from the test's variable, captured by reference, so each step sees
    // exactly the milliseconds added and no real waiting is needed.
    pin.Clock().Replace([&now] { return now; });
    EXPECT_EQ(pin.GetGlideMs(), 200);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 0)) << "placed at once";
    EXPECT_FALSE(pin.IsGliding());

    // Both values change before the single update for X, and that update takes up the two of them:
    // the glide runs to (180, 80).
    PadBench::EntryController(pin, 0).SetValueFromHost(1.0f);
    PadBench::EntryController(pin, 1).SetValueFromHost(0.0f);
    pin.UpdateViewFromModel(0);
    EXPECT_TRUE(pin.IsGliding());
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(0, 0)) << "not moved yet";
    // 50 of 200 ms is a quarter of the way: 0.25 * 180 = 45 and 0.25 * 80 = 20. StepGlide gives
    // false while the glide goes on.
    now += std::chrono::milliseconds(50);
    EXPECT_FALSE(pin.StepGlide());
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(45, 20));
    // The share counts from the start of the glide, not from the last step: 150 / 200 = 0.75 gives
    // 135 and 60.
    now += std::chrono::milliseconds(100);
    EXPECT_FALSE(pin.StepGlide());
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(135, 60));
    // 210 ms is past the end, so the share has to stop at 1 or the pin would overshoot. True
    // reports the end.
    now += std::chrono::milliseconds(60);
    EXPECT_TRUE(pin.StepGlide());
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(180, 80)) << "ends exactly on the target";

    bench.TakeWrites();
    pin.mouseDown(At(pin, 5, 5));
    // Pressed and dragged at the same point of the pin, so it stays where it is, yet X and Y are
    // both written.
    pin.mouseDrag(MouseAt(pin, juce::ModifierKeys::leftButtonModifier, 5.0f, 5.0f));
    const auto writes = bench.TakeWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(180, 80)) << "a drag places without gliding";
}

TEST(XYParameterPin, TooltipTextAndNegativeTime)
{
    PadBench bench(kNames);
    bench.Parameter("X").value = 0.25f;
    bench.Parameter("Y").value = 0.75f;
    XYParameterPin& pin = bench.BuildOrThrow<XYParameterPin>(Pin("time-ms='-5'"), "Q");
    pin.UpdatePosition(false);
    // Three entries to begin with, so the call has to cut the list down to the one that covers
    // both parameters.
    std::vector<DUI::ParamDisplayInfo> infos(3);
    pin.GetParamDisplayInfos(infos);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].text, "X:0.250, Y:0.750");
    EXPECT_EQ(infos[0].paramId, 0u);
    EXPECT_EQ(pin.GetGlideMs(), 0) << "a negative time is no glide";
    pin.UpdateViewFromModel(0);
    EXPECT_FALSE(pin.IsGliding());
}

TEST(XYParameterPin, DoubleClickOnTheParentResets)
{
    PadBench bench(kNames);
    // A reset needs the parameter's permission, and 0.9 differs from the default so that the reset
    // can be seen.
    for (const char* name : {"X", "Y"}) {
        bench.Parameter(name).value = 0.9f;
        bench.Parameter(name).defaultValue = 0.5f;
        bench.Parameter(name).resetable = true;
    }
    XYParameterPin& pin = bench.BuildOrThrow<XYParameterPin>(Pin("reset-from-parent='true'"), "Q");
    EXPECT_TRUE(pin.ResetsFromParent());
    auto& parent = bench.Get<DUI::SmartComponent>("Parent");
    bench.TakeWrites();

    // MIDI learn on one parameter holds back the reset of both, so Y is not reset alone.
    pin.GetMidiAssignable(0).SetMidiLearnOn(true);
    parent.mouseDoubleClick(At(parent, 150, 10));
    EXPECT_TRUE(bench.TakeWrites().empty()) << "MIDI learn on X";
    pin.GetMidiAssignable(0).SetMidiLearnOn(false);

    parent.mouseDoubleClick(At(parent, 150, 10));
    EXPECT_EQ(bench.TakeWrites(), (std::vector<std::string>{"0=0.5000", "1=0.5000"}));
    EXPECT_EQ(pin.getPosition(), juce::Point<int>(90, 40));

    // These parameters stay as the fixture makes them, without the resetable mark set above, so
    // the same double click writes nothing.
    PadBench forbidding(kNames);
    XYParameterPin& other = forbidding.BuildOrThrow<XYParameterPin>(Pin("reset-from-parent='1'"), "Q");
    forbidding.TakeWrites();
    forbidding.Get<DUI::SmartComponent>("Parent").mouseDoubleClick(At(other, 1, 1));
    EXPECT_TRUE(forbidding.TakeWrites().empty()) << "X forbids a reset";
}

} // namespace
