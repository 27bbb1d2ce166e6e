// The polyline editor: points inserted in x order and renumbered, drags kept between the
// neighbours and inside the widget, the fixed first point, gaps, resizing and removal.
#include "ButtonTestSupport.h"

#include "widgets/curves/BasicCurveEditor.h"

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::BasicCurveEditor;

// A 200 x 100 editor whose last point has been taken to the top right corner.
BasicCurveEditor& Build(ButtonBench& bench, const std::string& attributes = {})
{
    // The attributes land inside the element's own tag, so a test can set one option without
    // repeating the bounds.
    if (!bench.Build("<basiccurveeditor title='c' x='0' y='0' w='200' h='100' " + attributes + "/>"))
        throw std::runtime_error(bench.Error());
    BasicCurveEditor& editor = bench.Get<BasicCurveEditor>("c");
    // A fresh editor holds two points, so index 1 is its last. The tests below count on this end
    // at {200, 0}.
    editor.OnPointDragged(1, {200, 0});
    return editor;
}

void ClickAt(BasicCurveEditor& editor, float x, float y,
             juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    // Press and release share one position, so a click adds a point without also moving it.
    editor.mouseDown(MouseAt(editor, mods, x, y));
    editor.mouseUp(MouseAt(editor, mods, x, y));
}

std::vector<juce::Point<int>> Centres(BasicCurveEditor& editor)
{
    std::vector<juce::Point<int>> centres;
    for (int i = 0; i < editor.GetPointCount(); ++i) {
        // Reading the centres also checks the numbering: after an insertion or a removal, each
        // point's stored index must match its place in the list.
        EXPECT_EQ(editor.GetPoint(i).GetIndex(), i);
        centres.push_back(editor.GetCentre(i));
    }
    return centres;
}

using Centre = juce::Point<int>;

} // namespace

TEST(BasicCurveEditor, ClicksInsertPointsInXOrderUpToThirtyTwo)
{
    ButtonBench bench;
    BasicCurveEditor& editor = Build(bench, "text-color='0xffe8a33d'");
    EXPECT_EQ(editor.GetPointSize(), 50) << "no bg-image";
    EXPECT_EQ(Centres(editor), (std::vector<Centre>{{0, 1}, {200, 0}}));
    ClickAt(editor, 100, 50);
    // The second click lies left of the first, so it must take index 1 and push {100, 50} to index
    // 2.
    ClickAt(editor, 50, 80);
    EXPECT_EQ(Centres(editor), (std::vector<Centre>{{0, 1}, {50, 80}, {100, 50}, {200, 0}}));
    // The line joins the centres; the fill closes below them.
    EXPECT_EQ(editor.GetLinePath().getBounds(), juce::Rectangle<float>(0, 0, 200, 80));
    // The line's bounds end at its lowest point, y = 80, while the fill reaches the widget's
    // bottom edge at 100.
    EXPECT_EQ(editor.GetFillPath().getBounds(), juce::Rectangle<float>(0, 0, 200, 100));

    PaintProbe probe(200, 100, juce::Colours::black);
    probe.PaintComponent(editor);
    probe.Save("polyline");
    EXPECT_GT(probe.CountPainted(), 2000) << "glowing line and fading fill";

    // Four points exist already, so 40 more clicks would make 44. Those beyond the limit must add
    // nothing.
    for (int i = 0; i < 40; ++i)
        ClickAt(editor, 101.0f + static_cast<float>(i), 40.0f);
    EXPECT_EQ(editor.GetPointCount(), BasicCurveEditor::kMaxPoints);
}

TEST(BasicCurveEditor, DragsStopAtTheNeighboursAndTheEdges)
{
    struct Case { const char* attributes; Centre first; };
    // Only the value 1 pins the first point's x to 0, and even then its y follows the drag to 40.
    // The value 2 acts like no attribute.
    for (const Case c : {Case{"", {30, 40}}, Case{"firstxaxisfixed='1'", {0, 40}}, Case{"firstxaxisfixed='2'", {30, 40}}}) {
        ButtonBench bench;
        BasicCurveEditor& editor = Build(bench, c.attributes);
        ClickAt(editor, 50, 80);
        ClickAt(editor, 100, 50);
        // Index 1 sits at {50, 80} and its right neighbour at {100, 50}, so x = 150 is cut to 100
        // and y = 200 to the height, 100.
        editor.OnPointDragged(1, {150, 200});
        EXPECT_EQ(editor.GetCentre(1), Centre(100, 100)) << "stopped at the neighbour's x and the bottom";
        editor.OnPointDragged(0, {30, 40});
        EXPECT_EQ(editor.GetCentre(0), c.first) << c.attributes;
        editor.OnPointDragged(3, {-50, -20});
        EXPECT_EQ(editor.GetCentre(3), Centre(100, 0)) << "the last point stays right of its neighbour";
    }
    {
        // A drag on a new point: the press adds it, the point follows the mouse.
        ButtonBench bench;
        BasicCurveEditor& editor = Build(bench);
        editor.mouseDown(MouseAt(editor, juce::ModifierKeys::leftButtonModifier, 100, 50));
        const juce::Time now = juce::Time::getCurrentTime();
        // The event is built by hand because it needs a press position, {100, 50}, that differs
        // from the current one, and the flag that the mouse was dragged.
        editor.mouseDrag(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {120, 60},
                                          juce::ModifierKeys::leftButtonModifier, 0, 0, 0, 0, 0, &editor, &editor, now,
                                          {100, 50}, now, 1, true));
        EXPECT_EQ(editor.GetCentre(1), Centre(120, 60));
        editor.mouseUp(MouseAt(editor, juce::ModifierKeys::leftButtonModifier, 120, 60));
    }
}

TEST(BasicCurveEditor, CtrlOrRightClickRemovesButNeverTheEnds)
{
    ButtonBench bench;
    BasicCurveEditor& editor = Build(bench);
    ClickAt(editor, 100, 50);
    const juce::ModifierKeys ctrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
    // Ctrl with the left button is tried on the last point and a right click on the first. Both
    // are removal gestures, yet the count stays at 3.
    editor.GetPoint(2).mouseDown(MouseAt(editor.GetPoint(2), ctrl));
    editor.GetPoint(0).mouseDown(MouseAt(editor.GetPoint(0), juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(editor.GetPointCount(), 3);
    // The same right click removes an inner point. The last point then moves from index 2 to 1,
    // which Centres checks.
    editor.GetPoint(1).mouseDown(MouseAt(editor.GetPoint(1), juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(Centres(editor), (std::vector<Centre>{{0, 1}, {200, 0}}));
}

TEST(BasicCurveEditor, GapsAndResizingFollowTheHeightAtLoad)
{
    ButtonBench bench;
    BasicCurveEditor& editor = Build(bench, "gap-size='10'");
    ClickAt(editor, 100, 50);
    ClickAt(editor, 100, 50); // a second point on the first one: no segment between them
    editor.setSize(400, 200);
    EXPECT_EQ(editor.GetCentre(1), Centre(200, 100)) << "a point in the middle stays in the middle";
    std::vector<juce::Line<float>> segments;
    juce::Point<float> start;
    // Both ends of a line are cut short, so each line opens its own sub-path. The start is taken
    // from there and not moved on by a lineTo, which suits one line per sub-path.
    for (juce::Path::Iterator it(editor.GetLinePath()); it.next();) {
        if (it.elementType == juce::Path::Iterator::startNewSubPath)
            start = {it.x1, it.y1};
        else if (it.elementType == juce::Path::Iterator::lineTo)
            segments.emplace_back(start, juce::Point<float>(it.x1, it.y1));
    }
    // Four points make three neighbouring pairs, and the pair at the same place gives no line.
    ASSERT_EQ(segments.size(), 2u);
    // Each line stops 20 pixels (10 at twice the height) from both of its points.
    const std::vector<juce::Point<int>> centres = Centres(editor);
    EXPECT_NEAR(segments[0].getStart().getDistanceFrom(centres[0].toFloat()), 20.0f, 1.5f);
    EXPECT_NEAR(segments[0].getEnd().getDistanceFrom(centres[1].toFloat()), 20.0f, 1.5f);
    // The second segment ends at centre 3, because points 1 and 2 coincide.
    EXPECT_NEAR(segments[1].getEnd().getDistanceFrom(centres[3].toFloat()), 20.0f, 1.5f);
    EXPECT_EQ(editor.GetPoint(0).getWidth(), 100) << "points grow with the height";
}
