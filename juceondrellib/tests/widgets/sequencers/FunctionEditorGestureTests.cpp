// The function editor driven by synthetic mouse events: points added and
// dragged from the background, the selection (clicks, ctrl clicks, the rubber
// band) moving together, snapping, segments bent together, the pencil, the
// menus with their file-browser and copy items, and the preset-path slot.
#include "ComboboxTestSupport.h"
#include "FunctionEditorBench.h"
#include "MessagePopupTestSupport.h"

#include "dialogs/TextInputPopup.h"
#include "widgets/controls/CopyBlockComponent.h"
#include "widgets/files/MiniFileBrowser.h"
#include "widgets/textboxes/TextBox.h"

#include <gtest/gtest.h>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::DraggablePoint;

const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
// The modified gestures keep the left button's flag, since JUCE holds buttons and keys in one set
// of flags and a press with ctrl alone would have no button down.
const juce::ModifierKeys kCtrl(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
const juce::ModifierKeys kShift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys kRight = juce::ModifierKeys::rightButtonModifier;

// A gesture on the editor's background from `down` to `to`.
void BackgroundGesture(FunctionEditor& e, juce::Point<float> down, juce::Point<float> to, juce::ModifierKeys mods = kLeft)
{
    // The press position goes along with the drag and the release too, as the place where the
    // gesture began.
    e.mouseDown(MouseAtFrom(e, down.x, down.y, mods, down));
    e.mouseDrag(MouseAtFrom(e, to.x, to.y, mods, down));
    e.mouseUp(MouseAtFrom(e, to.x, to.y, mods, down));
}

// Five points across the editor at x 0, 0.25, 0.5, 0.75, 1 (pixels 10, 110, 210, 310, 410).
std::vector<char> FivePoints()
{
    // Levels 0, 1, 0.5, 0.2 and 0 lie at pixel y 210, 10, 110, 170 and 210, from y = 10 + 200 * (1
    // - level). Segment i runs from point i to point i + 1, so segments 1, 2 and 3 all descend.
    return BlockOf({{0.0f, 0.0f, 0.5f}, {0.25f, 1.0f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.75f, 0.2f, 0.5f},
                    {1.0f, 0.0f, 0.5f}});
}

TEST(FunctionEditorGestures, BackgroundPressAddsAPointThatFollowsTheDrag)
{
    EditorBench bench;
    auto& e = bench.Editor("edge-continuity='0'");
    ASSERT_EQ(e.points.size(), 2u);
    // Building the editor may already have written; clearing here lets the count below cover the
    // gesture alone.
    bench.Calls().data.clear();
    const juce::Point<float> down(110.0f, 60.0f);
    e.mouseDown(MouseAtFrom(e, down.x, down.y, kLeft, down));
    // An empty block without edge continuity starts with two end points, so the new one lands
    // between them at index 1.
    ASSERT_EQ(e.points.size(), 3u);
    EXPECT_EQ(e.grabbedPoint, e.points[1].point.get());
    EXPECT_EQ(e.points[1].screenPosition, down);
    e.mouseDrag(MouseAtFrom(e, 160.0f, 110.0f, kLeft, down));
    EXPECT_EQ(e.points[1].screenPosition, juce::Point<float>(160.0f, 110.0f));
    EXPECT_EQ(CentreOf(*e.points[1].point), juce::Point<float>(160.0f, 110.0f));
    e.mouseUp(MouseAtFrom(e, 160.0f, 110.0f, kLeft, down));
    EXPECT_EQ(e.points[1].point->GetLook().fillColour, e.mUnselectedFillPointColour);

    const FunctionImage written = bench.Written(e);
    ASSERT_EQ(written.GetCount(), 3u);
    // Pixel (160, 110) is x (160 - 10) / 400 = 0.375 and level 1 - (110 - 10) / 200 = 0.5. The
    // block has to hold the place the drag ended at, not the press at 0.25 and 0.75.
    EXPECT_FLOAT_EQ(written.GetRecord(1).x, 0.375f);
    EXPECT_FLOAT_EQ(written.GetRecord(1).y, 0.5f);
    EXPECT_EQ(bench.Calls().data.size(), 2u) << "one write for the press, one for the drag";

    // A double click removes the point.
    DraggablePoint& point = *e.points[1].point;
    // The double click takes the point out of the list, so the reference must not be used after
    // this call.
    point.mouseDoubleClick(MouseAt(point));
    EXPECT_EQ(e.points.size(), 2u);
}

TEST(FunctionEditorGestures, APressWithASelectionOnlyClearsItAndThePencilSkipsTheGesture)
{
    EditorBench bench;
    bench.Role("draw-mode", 1.0f);
    auto& e = bench.Editor("edge-continuity='0'");
    // Editor() refreshes the function data only; any other role needs its own update before the
    // editor knows the parameter's value.
    e.UpdateViewFromModel(EditorBench::IdOf(e, FunctionEditor::kDrawMode));
    ASSERT_EQ(e.drawMode, 1);
    EXPECT_EQ(e.getMouseCursor(), e.pencilCursor);
    e.selectedPoints = {e.points[0].point.get()};
    // Clearing the selection uses up the whole gesture: the drag must not start drawing halfway,
    // although draw mode is on. The flag that blocks it lasts until the release.
    BackgroundGesture(e, {110.0f, 60.0f}, {300.0f, 60.0f});
    EXPECT_TRUE(e.selectedPoints.empty());
    EXPECT_EQ(e.points.size(), 2u) << "neither the press nor the drag drew";
    EXPECT_FALSE(e.selectionOnlyClick) << "the release ends it";

    // The next press draws a step in column 4 (x 0.25 .. 0.3125) at level 0.75.
    e.mouseDown(MouseAtFrom(e, 110.0f, 60.0f, kLeft, {110.0f, 60.0f}));
    // Pixel 110 is column (110 - 10) / 25 = 4 of 16, from 4/16 to 5/16. Each edge holds two points
    // at the same x, the old level 0 on the outside and 0.75 on the inside, so the order in the
    // list decides which way the step goes. The values are exact in float, which allows a plain
    // comparison.
    const std::vector<juce::Point<float>> expected = {{0.0f, 0.0f},     {0.25f, 0.0f}, {0.25f, 0.75f},
                                                      {0.3125f, 0.75f}, {0.3125f, 0.0f}, {1.0f, 0.0f}};
    EXPECT_EQ(EditorBench::Positions(e), expected);
}

TEST(FunctionEditorGestures, ACtrlDragSelectsThePointsInsideTheRectangle)
{
    EditorBench bench;
    auto& e = bench.Editor("edge-continuity='0'", FivePoints());
    // The rectangle spans x 100 to 320 and so takes in the points at 110, 210 and 310, but not the
    // ends at 10 and 410.
    const juce::Point<float> down(100.0f, 0.0f), to(320.0f, 219.0f);
    e.mouseDown(MouseAtFrom(e, down.x, down.y, kCtrl, down));
    EXPECT_EQ(e.points.size(), 5u) << "a ctrl press adds no point";
    e.mouseDrag(MouseAtFrom(e, to.x, to.y, kCtrl, down));
    EXPECT_EQ(e.selectionRectangle, juce::Rectangle<int>(100, 0, 220, 219));
    // The selection is already up to date during the drag, before any release, and lists the
    // points from left to right.
    const std::vector<DraggablePoint*> expected = {e.points[1].point.get(), e.points[2].point.get(),
                                                   e.points[3].point.get()};
    EXPECT_EQ(e.selectedPoints, expected);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(e.points[i].point->GetLook().circled, i >= 1 && i <= 3) << i;
    // The handles of segments 1 and 2 lie between those points.
    EXPECT_TRUE(e.IsSelected(e.points[1].segment.get()));
    EXPECT_TRUE(e.points[1].segment->IsSelected());
    // Segment 3 runs from 310 to 410; its handle lies beyond the right edge of the rectangle.
    EXPECT_FALSE(e.IsSelected(e.points[3].segment.get()));
    e.mouseUp(MouseAtFrom(e, to.x, to.y, kCtrl, down));
    // The release removes the rectangle only; the selection it made stays.
    EXPECT_TRUE(e.selectionRectangle.isEmpty());
    EXPECT_EQ(e.selectedPoints.size(), 3u);
}

TEST(FunctionEditorGestures, DraggingAPointMovesTheOtherSelectedPoints)
{
    EditorBench bench;
    auto& e = bench.Editor("edge-continuity='0'", FivePoints());
    DraggablePoint& one = *e.points[1].point;
    DraggablePoint& two = *e.points[2].point;
    // Ctrl clicks add to the selection and take a second one away.
    for (DraggablePoint* point : {&one, &two, &one, &one}) {
        point->mouseDown(MouseAt(*point, kCtrl, 10.0f, 10.0f));
        point->mouseUp(MouseAt(*point, kCtrl, 10.0f, 10.0f));
    }
    // The clicks go one, two, one, one, so the selection passes through {one}, {one, two}, {two}
    // and {two, one}. A point added again goes to the back, and the comparison depends on that
    // order.
    ASSERT_EQ(e.selectedPoints, (std::vector<DraggablePoint*>{&two, &one}));
    const juce::Point<float> before1 = CentreOf(one), before2 = CentreOf(two);
    bench.Calls().data.clear();
    DragBy(one, {0.0f, 20.0f});
    EXPECT_EQ(CentreOf(one), before1 + juce::Point<float>(0.0f, 20.0f));
    EXPECT_EQ(CentreOf(two), before2 + juce::Point<float>(0.0f, 20.0f));
    // 20 pixels down are 20 / 200 = 0.1 of the level, so point two falls from 0.5 to 0.4. It is
    // checked in the written block because a companion that moved only on screen would be lost.
    EXPECT_FLOAT_EQ(bench.Written(e).GetRecord(2).y, 0.4f);
    EXPECT_EQ(e.selectedPoints.size(), 2u) << "a press on a selected point keeps the selection";
    EXPECT_EQ(one.GetLook().fillColour, e.mUnselectedFillPointColour) << "the release";

    // A plain press on a point outside the selection clears it.
    DraggablePoint& three = *e.points[3].point;
    DragBy(three, {0.0f, -10.0f});
    EXPECT_TRUE(e.selectedPoints.empty());
    // Point one stays where the earlier drag left it: with the selection cleared, only the pressed
    // point moves.
    EXPECT_EQ(CentreOf(one), before1 + juce::Point<float>(0.0f, 20.0f));
}

TEST(FunctionEditorGestures, SnappingFollowsTheParameterTurnedRoundByShift)
{
    // One combination of parameter and modifier. With bound false the "snap-to-grid" role is
    // missing altogether, and then shift has nothing to turn round.
    struct Case {
        bool bound;
        float value;
        juce::ModifierKeys mods;
        float expectedX;
    };
    // A drag by 3 pixels from x 110, a grid line (16 columns of 25 pixels; snap radius 6.25).
    for (const Case& c : {Case{true, 1.0f, kLeft, 110.0f}, Case{true, 1.0f, kShift, 113.0f},
                          Case{true, 0.0f, kLeft, 113.0f}, Case{true, 0.0f, kShift, 110.0f},
                          Case{false, 0.0f, kShift, 113.0f}}) {
        EditorBench bench;
        if (c.bound)
            bench.Role("snap-to-grid", c.value);
        auto& e = bench.Editor("edge-continuity='0'", FivePoints());
        if (c.bound)
            e.UpdateViewFromModel(EditorBench::IdOf(e, FunctionEditor::kSnapToGrid));
        // The drag ends at 113, 3 pixels from the grid line at 110 and inside the snap radius, so
        // snapping pulls it back to 110 and its absence leaves 113.
        DragBy(*e.points[1].point, {3.0f, 0.0f}, c.mods);
        EXPECT_EQ(e.points[1].screenPosition.x, c.expectedX) << c.bound << " " << c.value << " " << c.mods.isShiftDown();
        // Shift reverses snapping for the one gesture only. If the reversal outlived the release,
        // the next plain drag would snap against the parameter.
        EXPECT_EQ(e.points.snapEnabled, c.bound && c.value >= 0.5f) << "the release leaves the parameter's setting";
    }
}

TEST(FunctionEditorGestures, SelectedSegmentsBendTogether)
{
    EditorBench bench;
    auto& e = bench.Editor("edge-continuity='0'", FivePoints());
    auto& first = *e.points[1].segment;
    auto& second = *e.points[2].segment;
    // A ctrl press and release without a drag selects a segment and leaves its bend alone; the
    // second click adds to the first.
    for (auto* segment : {&first, &second}) {
        segment->mouseDown(MouseAt(*segment, kCtrl));
        segment->mouseUp(MouseAt(*segment, kCtrl));
    }
    ASSERT_TRUE(first.IsSelected());
    ASSERT_TRUE(second.IsSelected());
    DragBy(first, {0.0f, -20.0f});
    EXPECT_NE(first.GetBend(), 0.0f);
    EXPECT_NE(second.GetBend(), 0.0f);
    // Both segments descend: the same drag bends them the same way.
    EXPECT_FLOAT_EQ(first.GetBend(), second.GetBend());
    const FunctionImage written = bench.Written(e);
    EXPECT_FLOAT_EQ(written.GetRecord(1).tension, e.points[1].tension);
    EXPECT_FLOAT_EQ(written.GetRecord(2).tension, e.points[2].tension);
    // Only the first segment was dragged. A tension other than the straight 0.5 in record 2 shows
    // that its companion was bent and written as well.
    EXPECT_NE(written.GetRecord(2).tension, 0.5f);

    // A plain press on another segment clears the selection.
    auto& third = *e.points[3].segment;
    // The press alone clears the selection; no release is needed.
    third.mouseDown(MouseAt(third, kLeft));
    EXPECT_FALSE(first.IsSelected());
    EXPECT_TRUE(e.selectedSegments.empty());
}

TEST(FunctionEditorGestures, ASelectedSegmentShowsItsArrowsInFullAndBrighter)
{
    EditorBench bench;
    auto& e = bench.Editor("edge-continuity='0' curve-color='FF802000'", FivePoints());
    auto& segment = *e.points[1].segment;
    // With the arrows tied to hovering, an unselected segment without the mouse over it leaves
    // them out, which gives the selected one something to differ from.
    segment.mArrowsOnHoverOnly = true;
    const auto paint = [&segment] {
        // Each painting gets a probe of its own, so pixels of an earlier one cannot add to the
        // count.
        auto probe = std::make_unique<PaintProbe>(segment.getWidth(), segment.getHeight());
        probe->Paint([&segment](juce::Graphics& g) { segment.PaintContent(g); });
        return probe;
    };
    const auto plain = paint();
    segment.SetSelected(true);
    const auto selected = paint();
    EXPECT_GT(selected->CountPainted(), plain->CountPainted()) << "the arrows show without the mouse over it";
    // The tip of the lower arrow, in a brighter colour than the curve's.
    const int w = segment.getWidth(), h = segment.getHeight();
    // The tip is sampled 0.4 of the width below the centre. The curve colour has red 0x80, so a
    // higher value means brightened, and the same pixel is fully transparent while the segment is
    // not selected.
    const juce::Colour tip = selected->At(w / 2, h / 2 + static_cast<int>(0.4f * static_cast<float>(w)));
    EXPECT_GT(tip.getRed(), 0x80) << tip.toString();
    EXPECT_EQ(plain->At(w / 2, h / 2 + static_cast<int>(0.4f * static_cast<float>(w))).getAlpha(), 0);
}

TEST(FunctionEditorGestures, WhileAMenuShowsPressesAndDragsDoNothing)
{
    EditorBench bench;
    auto& e = bench.Editor("edge-continuity='0'", FivePoints());
    MenuRecorder menus;
    // Holding back the menu's answer keeps the menu open, so the events below arrive while it
    // shows.
    menus.Hold();
    e.mouseDown(MouseAt(e, kRight, 200.0f, 100.0f));
    ASSERT_TRUE(e.menuOpen);
    // On a free spot like this a left press would otherwise add a sixth point.
    e.mouseDown(MouseAt(e, kLeft, 150.0f, 100.0f));
    EXPECT_EQ(e.points.size(), 5u);
    const juce::Point<float> before = CentreOf(*e.points[2].point);
    DragBy(*e.points[2].point, {0.0f, 30.0f});
    EXPECT_EQ(CentreOf(*e.points[2].point), before);
    auto done = menus.TakeHeld();
    ASSERT_TRUE(done);
    // Result 0 is JUCE's answer for a menu closed without a choice. It has to end the menu state
    // as well, or the editor would go on ignoring the mouse; the same drag then works.
    done(0);
    EXPECT_FALSE(e.menuOpen);
    DragBy(*e.points[2].point, {0.0f, 30.0f});
    EXPECT_EQ(CentreOf(*e.points[2].point), before + juce::Point<float>(0.0f, 30.0f));
}

TEST(FunctionEditorGestures, PointMenusOpenOnARightPressOfAPoint)
{
    EditorBench bench;
    bench.Role("sustain-point").Role("loopstart-point");
    auto& e = bench.Editor("edge-continuity='0'", FivePoints());
    // The mode decides which markers the menu offers: the loop start is bound too, yet in mode 1
    // only the sustain item appears.
    e.SetFunctionMode(1);
    MenuRecorder menus;
    // The answer has to be set before the press, because the menu opens and is answered within
    // mouseDown.
    menus.Answer(4);
    DraggablePoint& point = *e.points[2].point;
    point.mouseDown(MouseAt(point, kRight));
    EXPECT_EQ(menus.Last(), (std::vector<std::string>{"1:Delete point", "4:Set sustain"}));
    // The sustain index is that of the pressed point, not of the menu item.
    EXPECT_EQ(e.sustainIndex, 2);
    EXPECT_FALSE(e.menuOpen);
}

TEST(FunctionEditorGestures, EditorMenuOffersSaveAsAndCopyToWithThoseChildren)
{
    EditorBench bench;
    // "Save as..." asks for the name in a popup that is looked up outside the editor, so the
    // popups are built before it.
    bench.Before(kMessagePopupXml + kTextInputPopupXml);
    auto& e = bench.Editor("", BlockOf({{0.5f, 0.5f, 0.5f}}),
                           "<mini_file_browser title='files' x='0' y='0' w='60' h='20' extension='.xml'>"
                           "<folder path='presets' create-if-doesnt-exist='1'/><save_as/></mini_file_browser>"
                           "<copyblockcomp title='copy' x='0' y='0' w='20' h='20' index='2' nb-blocks='3' "
                           "block-name='Fn'/>");
    ASSERT_NE(e.fileBrowser, nullptr);
    ASSERT_NE(e.copyBlock, nullptr);
    SignalJournal journal;
    journal.Watch<int, int>(*e.copyBlock, "PerformCopyPaste");
    // The copy component is block 2 of 3, so its own entry is left out: block n has id 5 + n,
    // which gives 6 and 8 and skips 7. "Copy to" is the submenu's title and has id 0.
    EXPECT_EQ(Items(e.BuildEditorMenu()),
              (std::vector<std::string>{"Reset#1", "Duplicate#2", "Horizontal Flip#3", "Vertical Flip#4",
                                        "Save as...#-1", "Copy to#0", "Fn 1#6", "Fn 3#8"}));
    MenuRecorder menus;
    menus.Answer(8);
    e.mouseDown(MouseAt(e, kRight, 200.0f, 100.0f));
    // The signal counts blocks from zero: the editor's own block 2 is 1, and the chosen block 3 is
    // 2.
    EXPECT_EQ(journal.Take(), std::vector<std::string>{"PerformCopyPaste(1,2)"});
    // Ids beyond the blocks copy nothing.
    e.ApplyEditorMenuResult(9);
    e.ApplyEditorMenuResult(100);
    EXPECT_TRUE(journal.Take().empty());

    // "Save as..." is the file browser's: it asks for a name and announces an ".xml" file.
    journal.Watch<const std::string&>(*e.fileBrowser, "SaveFile");
    menus.Answer(Ondrel::JuceOndrelLib::FunctionEditor::kSaveAsMenuId);
    e.mouseDown(MouseAt(e, kRight, 200.0f, 100.0f));
    auto& input = bench.Get<Ondrel::JuceOndrelLib::TextInputPopup>("TextInputPopup");
    ASSERT_TRUE(input.isVisible());
    input.GetTextBox()->SetText("Curve");
    // Clicking the first button confirms the name and leads to the file browser's signal.
    input.onSmartComponentClicked(input.GetButtons()[0].button, MouseAt(input));
    const std::vector<std::string> saved = journal.Take();
    ASSERT_FALSE(saved.empty());
    // Only the end of the path is compared, as what comes before the presets folder depends on the
    // bench. The extension has been added to the typed "Curve".
    EXPECT_NE(saved.front().find("presets/Curve.xml)"), std::string::npos) << saved.front();
}

TEST(FunctionEditorGestures, ThePencilRewritesEveryColumnItCrossesAndMovesTheEdgesOfOne)
{
    EditorBench bench;
    bench.Role("draw-mode", 1.0f);
    auto& e = bench.Editor("edge-continuity='0'");
    e.UpdateViewFromModel(EditorBench::IdOf(e, FunctionEditor::kDrawMode));
    bench.Calls().data.clear();
    // Column c spans x 10 + 25 c .. 10 + 25 (c + 1); level 0.75 at y 60.
    const juce::Point<float> down(72.0f, 60.0f);
    // (72 - 10) / 25 is 2.48, so column 2; the drag to 122 gives 4.48, column 4. No event falls in
    // column 3, yet it has to be filled as well, or a fast stroke would leave gaps.
    e.mouseDown(MouseAtFrom(e, down.x, down.y, kLeft, down)); // column 2
    e.mouseDrag(MouseAtFrom(e, 122.0f, 60.0f, kLeft, down));  // column 4: columns 3 and 4
    EXPECT_EQ(bench.Calls().data.size(), 2u) << "one write per event";
    const auto has = [&e](float x, float y) {
        for (const auto& record : e.points)
            if (std::abs(record.position.x - x) < 1e-6f && std::abs(record.position.y - y) < 1e-6f)
                return true;
        return false;
    };
    for (int c = 2; c <= 4; ++c) {
        EXPECT_TRUE(has(c / 16.0f, 0.75f)) << c;
        EXPECT_TRUE(has((c + 1) / 16.0f, 0.75f)) << c;
    }
    EXPECT_TRUE(has(2 / 16.0f, 0.0f)) << "the old level before the first column";
    EXPECT_TRUE(has(5 / 16.0f, 0.0f)) << "and after the last";
    // The two ends, a step up and down at the outer edges, and the inner edges of the columns.
    EXPECT_EQ(e.points.size(), 8u);

    // Up and down within column 4: only its two edge points follow.
    for (const float y : {160.0f, 20.0f}) {
        // Pixel y 160 is level (10 - 160) / 200 + 1 = 0.25, and y 20 is 0.95. Staying in one
        // column inserts nothing: two points change level and the list keeps its size, so
        // positions can be compared index by index.
        const std::vector<juce::Point<float>> before = EditorBench::Positions(e);
        e.mouseDrag(MouseAtFrom(e, 120.0f, y, kLeft, down));
        const std::vector<juce::Point<float>> after = EditorBench::Positions(e);
        ASSERT_EQ(after.size(), before.size());
        int changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (after[i] != before[i]) {
                ++changed;
                EXPECT_FLOAT_EQ(after[i].y, (10.0f - y) / 200.0f + 1.0f);
            }
        EXPECT_EQ(changed, 2) << y;
    }
    // Two writes from the first strokes plus one for each of the two moves.
    EXPECT_EQ(bench.Calls().data.size(), 4u);
    e.mouseUp(MouseAtFrom(e, 120.0f, 20.0f, kLeft, down));
    EXPECT_FALSE(e.pencilActive);
}

TEST(FunctionEditorGestures, RampsAndTheRoomTheyNeed)
{
    struct Case {
        float mode;
        float left, right;
    };
    // Mode 2 rises across the column from 0 to the level of the mouse, mode 3 falls from that
    // level to 0.
    for (const Case& c : {Case{2.0f, 0.0f, 0.75f}, Case{3.0f, 0.75f, 0.0f}}) {
        EditorBench bench;
        bench.Role("draw-mode", c.mode);
        auto& e = bench.Editor("", BlockOf({{0.5f, 0.5f, 0.5f}}));
        e.UpdateViewFromModel(EditorBench::IdOf(e, FunctionEditor::kDrawMode));
        e.mouseDown(MouseAt(e, kLeft, 110.0f, 60.0f)); // column 4 of a cyclic function of one point
        // The single point at x 0.5 gives level 0.5 everywhere. After the stroke it is gone from
        // the list, as the two outer points at the column's edges carry its level round the cycle.
        const std::vector<juce::Point<float>> expected = {
            {0.25f, 0.5f}, {0.25f, c.left}, {0.3125f, c.right}, {0.3125f, 0.5f}};
        EXPECT_EQ(EditorBench::Positions(e), expected) << c.mode;
    }

    // Without room for four more points the edges of the column follow instead.
    EditorBench bench;
    bench.Role("draw-mode", 1.0f);
    auto& e = bench.Editor("edge-continuity='0' points-limit='5'");
    e.UpdateViewFromModel(EditorBench::IdOf(e, FunctionEditor::kDrawMode));
    // Two points plus four would make six, over the limit of 5. No point sits on an edge of column
    // 4 either, so the stroke changes nothing.
    e.mouseDown(MouseAt(e, kLeft, 110.0f, 60.0f));
    EXPECT_EQ(e.points.size(), 2u);
}

TEST(FunctionEditorGestures, PointsRingWhenHoveredAndKeepItWhileSelected)
{
    EditorBench bench;
    auto& e = bench.Editor("edge-continuity='0'", FivePoints());
    DraggablePoint& point = *e.points[2].point;
    point.mouseEnter(MouseAt(point));
    EXPECT_TRUE(point.GetLook().circled);
    point.mouseExit(MouseAt(point));
    EXPECT_FALSE(point.GetLook().circled);
    // The ring has two reasons, hovering and selection; leaving the point takes away the first
    // only.
    e.selectedPoints = {&point};
    point.mouseEnter(MouseAt(point));
    point.mouseExit(MouseAt(point));
    EXPECT_TRUE(point.GetLook().circled);

    // The attribute is read when the editor is built, so switching the ring off takes a second
    // bench.
    EditorBench plain;
    auto& quiet = plain.Editor("edge-continuity='0' selected-point-circle-around='0'", FivePoints());
    quiet.points[2].point->mouseEnter(MouseAt(*quiet.points[2].point));
    EXPECT_FALSE(quiet.points[2].point->GetLook().circled);
}

TEST(FunctionEditorGestures, PresetPathSlotWritesTheRootFolderJoinedWithTheName)
{
    EditorBench bench;
    bench.TextRole("current-preset-path", 256);
    // Set before the editor is built, as both its root and preset folders start from this path.
    bench.Shared().mResourcesFolder = "/gui/resources";
    auto& e = bench.Editor("preset-folder='/presets/fn'");
    EXPECT_EQ(e.rootFolder, "/gui/resources");
    EXPECT_EQ(e.presetFolder, "/gui/resources/presets/fn") << "a leading separator stays inside the root";
    bench.Calls().data.clear();
    // The name is joined to the root folder and not to the preset folder, so "presets/fn" does not
    // appear in the result.
    CallSlot<void(const std::string&)>(e, "SetCurrentPresetRelativeToPresetRootFolder", std::string("a/b.xml"));
    ASSERT_EQ(bench.Calls().data.size(), 1u);
    const std::vector<char>& written = bench.Calls().data[0].second;
    // The whole parameter is written, not just the text. Reading it back as a C string relies on a
    // zero byte after the path within the 256.
    EXPECT_EQ(written.size(), 256u);
    EXPECT_EQ(std::string(written.data()), "/gui/resources/a/b.xml");

    // Unbound, the slot writes nothing.
    EditorBench unbound;
    auto& quiet = unbound.Editor();
    unbound.Calls().data.clear();
    CallSlot<void(const std::string&)>(quiet, "SetCurrentPresetRelativeToPresetRootFolder", std::string("a.xml"));
    EXPECT_TRUE(unbound.Calls().data.empty());
}

} // namespace
