// The key range selector "rangeselector": its markers over the keyboard
// child, grabbing near the top edge (in the widget's coordinates, wherever
// the child lies), drags that hand over between the markers, the split
// parameters, the grab tolerance's scaling, the shading and markers it paints
// and its build errors.
#include "LogLines.h"
#include "NotifyingBench.h"

#include "DeclarativeUI/component/IDrawableComponent.h"
#include "images/OndrelImageManager.h"
#include "widgets/keyboards/RangeSelector.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::RangeSelector;

// Parameters: P0 start, P1 stop, P2 split stop, P3 split start.
class RangeBench : public NotifyingBench {
public:
    // Four parameters give ids 0 to 3. An id beyond them gets a null controller from the bench.
    RangeBench() : NotifyingBench(4) {}
    // The values go into the parameters before Build, because each controller receives a copy of
    // its parameter and would not see a later change. With the default child at x 20 and 201 wide,
    // the span is 200 pixels, so a value v lies at x 20 + 200 * v. A test that passes another
    // childX or childWidth must work out its pixels anew.
    bool BuildRange(float start, float stop, const std::string& extra = "", int childX = 20, int childWidth = 201)
    {
        mParameters[0].value = start;
        mParameters[1].value = stop;
        return Build("<rangeselector title='range' x='0' y='0' w='300' h='40' param-id-start='P0' param-id-stop='P1' " +
                     extra + "><smartcomponent title='range_Child' x='" + std::to_string(childX) + "' y='5' w='" +
                     std::to_string(childWidth) + "' h='30'/></rangeselector>");
    }
    RangeSelector& Range() { return Get<RangeSelector>("range"); }
    // The event names the child as its component and counts x and y from the child's corner, as
    // JUCE delivers it to a listener on that child.
    juce::MouseEvent OnChild(float x, float y)
    {
        return EventAt(*Range().GetKeyboardChild(), x, y);
    }
};

TEST(RangeSelector, PressesNearAMarkerInTheTopBandGrabIt)
{
    RangeBench bench;
    ASSERT_TRUE(bench.BuildRange(0.5f, 0.9f)) << bench.Error();
    RangeSelector& range = bench.Range();
    // 20 + 0.5 * (201 - 1) = 120. The stop marker at 0.9 lies at 200.
    EXPECT_FLOAT_EQ(range.MarkerPosition(0.5f), 120.0f);
    EXPECT_FLOAT_EQ(range.GetGrabTolerance(), 10.0f);
    // The reach is exclusive sideways and inclusive downwards: x 125 is 5 pixels from the start
    // marker and grabs it, x 130 is exactly 10 away and does not, y 10 still counts and y 11 no
    // longer does.
    const struct {
        float x, y;
        int grabbed; // parameter id, -1: none
    } cases[] = {{125, 5, 0}, {130, 5, -1}, {125, 11, -1}, {115, 10, 0}, {205, 0, 1}, {300, 0, -1}};
    for (const auto& c : cases) {
        range.mouseDown(EventAt(range, c.x, c.y));
        EXPECT_EQ(range.IsDragging(), c.grabbed >= 0) << c.x << "," << c.y;
        if (c.grabbed >= 0) {
            EXPECT_EQ(range.GetEditedParamId(), c.grabbed);
        }
        // The release ends the drag, so that a grab in one case can't make the next one look
        // grabbed.
        range.mouseUp(EventAt(range, c.x, c.y));
    }
    // Both markers in reach: the start wins.
    RangeBench close;
    // The markers lie at 120 and 124. The press at 123 is nearer to the stop, yet the start is
    // taken, so the order of the check decides and not the distance.
    ASSERT_TRUE(close.BuildRange(0.5f, 0.52f)) << close.Error();
    close.Range().mouseDown(EventAt(close.Range(), 123, 0));
    EXPECT_EQ(close.Range().GetEditedParamId(), 0);
}

TEST(RangeSelector, PressesOnTheChildAreTakenIntoTheWidgetsCoordinates)
{
    RangeBench bench;
    ASSERT_TRUE(bench.BuildRange(0.5f, 0.9f)) << bench.Error();
    RangeSelector& range = bench.Range();
    // The child lies at (20, 5): its (105, 0) is the widget's (125, 5), on the start marker.
    range.mouseDown(bench.OnChild(105, 0));
    ASSERT_TRUE(range.IsDragging());
    EXPECT_EQ(range.GetEditedParamId(), 0);
    // Its (150, 0) is the widget's x 170, value 0.75.
    range.mouseDrag(bench.OnChild(150, 0));
    EXPECT_EQ(bench.WritesTo(0), std::vector<float>{0.75f});
    range.mouseUp(bench.OnChild(150, 0));
    // Its (105, 6) is the widget's y 11: below the band.
    range.mouseDown(bench.OnChild(105, 6));
    EXPECT_FALSE(range.IsDragging());
}

TEST(RangeSelector, DragsHandOverBetweenTheMarkersAndStayWithinTheChild)
{
    RangeBench bench;
    // The start marker lies at 120 and the stop marker at 160.
    ASSERT_TRUE(bench.BuildRange(0.5f, 0.7f)) << bench.Error();
    RangeSelector& range = bench.Range();
    GuiLogRecorder log;
    // Emptied here so that the exact comparison below sees only what the drag records.
    bench.Calls().gestures.clear();
    range.mouseDown(EventAt(range, 120, 0));
    range.mouseDrag(EventAt(range, 20 + 0.8f * 200, 0));
    EXPECT_EQ(bench.WritesTo(1), std::vector<float>{0.8f}) << "past the stop: the stop moves";
    EXPECT_TRUE(bench.WritesTo(0).empty());
    // Each write during a drag has its own begin and end. The gesture on P1 is already closed here
    // although the button is still down.
    EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 1", "set 1 0.800000", "end 1"}));
    // 0.3 lies below the start's 0.5, so the edit passes from P1 to P0 instead of pulling the stop
    // under the start.
    range.mouseDrag(EventAt(range, 20 + 0.3f * 200, 0));
    EXPECT_EQ(range.GetEditedParamId(), 0) << "back below the start: the start moves again";
    EXPECT_EQ(bench.WritesTo(0), std::vector<float>{0.3f});
    // Both ends are clamped. x -40 would give -0.3 and becomes 0 for the start; x 900 would give
    // 4.4 and becomes 1, which is past the stop at 0.8 and so goes to the stop.
    range.mouseDrag(EventAt(range, -40, 0));
    range.mouseDrag(EventAt(range, 900, 0));
    EXPECT_EQ(bench.WritesTo(0).back(), 0.0f);
    EXPECT_EQ(bench.WritesTo(1).back(), 1.0f);
    EXPECT_EQ(log.CountGui("notice", "Drag (range: val = 0.8 for param 1"), 1u) << log.All();
    // A write with notification would make the bench's controller call UpdateViewFromModel before
    // SetValue returns, in the middle of the drag.
    EXPECT_TRUE(std::none_of(bench.Calls().values.begin(), bench.Calls().values.end(),
                             [](const auto& write) { return write.notify; }));
}

TEST(RangeSelector, AChildWithoutSpanGivesNoValue)
{
    RangeBench bench;
    // A child one pixel wide has a span of 0, so a position can't be divided into a value and
    // ValueAt gives none.
    ASSERT_TRUE(bench.BuildRange(0.0f, 1.0f, "", 20, 1)) << bench.Error();
    RangeSelector& range = bench.Range();
    EXPECT_FALSE(range.ValueAt(30.0f).has_value());
    // Both markers collapse onto x 20, since finding a marker needs no division. The grab
    // therefore works, and only the drag has nothing to write.
    range.mouseDown(EventAt(range, 20, 0));
    ASSERT_TRUE(range.IsDragging());
    range.mouseDrag(EventAt(range, 60, 0));
    EXPECT_TRUE(bench.Calls().values.empty()) << "no value is written";
}

TEST(RangeSelector, AChildThatEditsByMouseIsPausedDuringAGrab)
{
    struct EditingChild : Ondrel::JuceOndrelLib::DeclarativeUI::SmartComponent,
                          Ondrel::JuceOndrelLib::DeclarativeUI::IDrawableComponent {
        EditingChild() : SmartComponent("range_Child") {}
    };
    RangeBench bench;
    ASSERT_TRUE(bench.BuildRange(0.5f, 0.9f)) << bench.Error();
    RangeSelector& range = bench.Range();
    // The built child is a plain component; a widget that edits by mouse takes its flag from the grab.
    auto child = std::make_unique<EditingChild>();
    child->setBounds(20, 5, 201, 30);
    // The built child must go first, because the replacement bears the same name, range_Child.
    range.RemoveAllSmartChildren();
    // The range owns the child from here on, and the returned pointer is only borrowed for the
    // checks.
    auto* editing = static_cast<EditingChild*>(range.AddSmartChild(std::move(child)));
    range.addAndMakeVisible(editing);
    // Called by hand because the swap comes after the build; the range has to take up the new
    // child before the press.
    range.UpdateAfterChildrenLoading();
    range.mouseDown(EventAt(range, 120, 0));
    EXPECT_FALSE(editing->IsMouseEditingEnabled());
    range.mouseUp(EventAt(range, 120, 0));
    EXPECT_TRUE(editing->IsMouseEditingEnabled());
}

TEST(RangeSelector, SplitParametersDriveTheMarkers)
{
    RangeBench bench;
    ASSERT_TRUE(bench.BuildRange(0.2f, 0.9f, "split-param-stop='P2' split-param-start='P3'")) << bench.Error();
    RangeSelector& range = bench.Range();
    ASSERT_EQ(range.GetEntries().size(), 4u);
    // Setting the value from the host does not tell the widget, so the UpdateViewFromModel call
    // that follows plays the binding's part.
    bench.Controller(range, 2).SetValueFromHost(0.4f);
    range.UpdateViewFromModel(2);
    EXPECT_EQ(bench.Value(range, 1), 0.4f);
    // The split stop's value is passed on to P1 as a complete gesture, and P2 itself is not
    // written.
    EXPECT_EQ(bench.Calls().gestures, (std::vector<std::string>{"begin 1", "set 1 0.400000", "end 1"}));
    // Written without notification, so the update of one parameter does not call back into the
    // range for the other.
    EXPECT_FALSE(bench.Calls().values.back().notify);
    bench.Controller(range, 3).SetValueFromHost(0.1f);
    range.UpdateViewFromModel(3);
    EXPECT_EQ(bench.Value(range, 0), 0.1f);
    EXPECT_EQ(range.GetEditedParamId(), 0);
    // Without split parameters a start or stop with id 0 is never taken for one.
    RangeBench plain;
    ASSERT_TRUE(plain.BuildRange(0.2f, 0.9f)) << plain.Error();
    plain.Range().UpdateViewFromModel(0);
    EXPECT_TRUE(plain.Calls().values.empty());
}

TEST(RangeSelector, TheToleranceScalesWithTheWidth)
{
    RangeBench bench;
    ASSERT_TRUE(bench.BuildRange(0.5f, 0.9f)) << bench.Error();
    RangeSelector& range = bench.Range();
    range.setSize(600, 40);
    // The tolerance was 10 at the built width of 300, so 600 doubles it.
    EXPECT_FLOAT_EQ(range.GetGrabTolerance(), 20.0f);
}

TEST(RangeSelector, PaintsTheShadingAndTheMarkers)
{
    RangeBench bench;
    bench.Resources().Write("marker.png", EncodePng(6, 10, juce::Colours::red));
    const std::string markerPath = bench.Resources().Path() + "marker.png";
    // The manager is asked for the picture before the build, under the same path string that the
    // attribute carries.
    Ondrel::JuceOndrelLib::OndrelImageManager::GetInstance()->GetImage(markerPath);
    // Only selector-img-path2 is given, and the start marker uses it. The markers lie at 20 + 0.25
    // * 200 = 70 and 20 + 0.75 * 200 = 170.
    ASSERT_TRUE(bench.BuildRange(0.25f, 0.75f, "selector-img-path2='" + markerPath + "' selector-color='FF00FF00'"))
        << bench.Error();
    RangeSelector& range = bench.Range();
    PaintProbe probe(300, 40, juce::Colours::white, "range");
    probe.Paint([&](juce::Graphics& g) { range.PaintOverlay(g); });
    const juce::Colour shaded = juce::Colours::white.overlaidWith(juce::Colour(0x80555555u));
    EXPECT_TRUE(NearColour(probe.At(30, 30), shaded)) << probe.At(30, 30).toDisplayString(true);
    // x 280 is past the child's right edge at 221, so the shading runs on over the widget and does
    // not stop with the keyboard.
    EXPECT_TRUE(NearColour(probe.At(280, 30), shaded));
    EXPECT_EQ(probe.At(150, 30), juce::Colours::white) << "inside the range: unshaded";
    // The start marker (x 70) is the picture, at the shading's alpha, stretched over the height.
    const juce::Colour picture = juce::Colours::white.overlaidWith(juce::Colours::red.withAlpha(juce::uint8(0x80)));
    // The picture is 10 pixels high, so red at y 35 can only come from stretching it.
    EXPECT_TRUE(NearColour(probe.At(72, 35), picture)) << probe.At(72, 35).toDisplayString(true);
    // The stop marker (x 170) falls back to the line in the marker colour.
    EXPECT_TRUE(NearColour(probe.At(170, 30), juce::Colours::lime)) << probe.At(170, 30).toDisplayString(true);
    // y 2 is above the child, which begins at y 5: the line starts at the widget's top, where the
    // markers are grabbed.
    EXPECT_TRUE(NearColour(probe.At(170, 2), juce::Colours::lime));
}

TEST(RangeSelector, BuildErrorsTable)
{
    // A case with an empty element goes through BuildRange with its two values; the others build
    // their element as it stands and ignore start and stop. The first case uses 1.5 twice, so the
    // order of the two values can't be what fails.
    const struct {
        float start, stop;
        std::string element, error;
    } cases[] = {
        {1.5f, 1.5f, "", "Param Value should be normalized 1.500000"},
        {0.6f, 0.4f, "", "Value param 1 is lower than value param 0"},
        {0.2f, 1.2f, "", "Param Value should be normalized 1.200000"},
        {0.2f, 0.4f, "<rangeselector title='range' x='0' y='0' w='10' h='10' param-id-start='P0' param-id-stop='P1'/>",
         "Midi Zone should have a keyboard child name range_Child"},
        {0.2f, 0.4f, "<rangeselector title='range' x='0' y='0' w='10' h='10' param-id-stop='P1'/>",
         "Attribute (param-id-start) required not defined"},
        {0.2f, 0.4f, "<rangeselector title='range' x='0' y='0' w='10' h='10' param-id-start='P0'/>",
         "Attribute (param-id-stop) required not defined"},
    };
    for (const auto& c : cases) {
        // A fresh bench for each case keeps the error of one build out of the next.
        RangeBench bench;
        const bool built = c.element.empty() ? bench.BuildRange(c.start, c.stop) : bench.Build(c.element);
        EXPECT_FALSE(built) << c.error;
        EXPECT_NE(bench.Error().find(c.error), std::string::npos) << bench.Error();
    }
}

} // namespace
