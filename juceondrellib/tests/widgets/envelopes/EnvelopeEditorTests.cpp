// The multi-point envelope editor base over a model of plain arrays: inserting, dragging,
// removing and resetting points, following the model's count, the drawn path and its display
// scale, the segment handles, the bendable segment and the randomness marker.
#include "ButtonTestSupport.h"

#include "widgets/envelopes/BendableSegment.h"
#include "widgets/envelopes/EnvelopeShape.h"
#include "widgets/envelopes/IMultiPointEnvelopeEditor.h"

#include <cmath>

namespace {

using namespace OrvexTest;
using Ondrel::JuceOndrelLib::BendableSegment;
using Ondrel::JuceOndrelLib::DraggablePoint;
using Ondrel::JuceOndrelLib::IMultiPointEnvelopeEditor;
using Ondrel::JuceOndrelLib::RandomnessMarker;
namespace Shape = Ondrel::JuceOndrelLib::EnvelopeShape;

// With this size a time of 0.25 is 100 pixels and a level of 0.5 is 100 pixels, which the expected
// positions in the tests below rely on.
constexpr int kW = 400;
constexpr int kH = 200;

// An envelope whose model is three arrays; it records every write. Times are absolute, or
// relative to the previous point with x-relative.
class ArrayEnvelope : public IMultiPointEnvelopeEditor {
public:
    // maxPoints has to be at least 1, since the curve arrays get one entry fewer. The model
    // vectors are padded to the capacity with time 1, level 0 and curve 0.5, so a test may pass
    // just the points it uses and the Get methods still find an entry for each index below the
    // capacity.
    ArrayEnvelope(int maxPoints, std::vector<float> times, std::vector<float> levels, std::vector<float> curves)
        : IMultiPointEnvelopeEditor("env"), model{std::move(times), std::move(levels), std::move(curves)}
    {
        mMaxPoints = maxPoints;
        const auto n = static_cast<std::size_t>(maxPoints);
        for (auto* values : {&mTimes, &mLevels, &mRandomX, &mRandomY})
            values->assign(n, 0.0f);
        mSegmentCurves.assign(n - 1, 0.0f);
        model.times.resize(n, 1.0f);
        model.levels.resize(n, 0.0f);
        model.curves.resize(n - 1, 0.5f);
        // The predicate accepts every entry, so count starts as the padded size, maxPoints, until
        // Load replaces it.
        count = static_cast<int>(std::count_if(model.times.begin(), model.times.end(), [](float) { return true; }));
        setSize(kW, kH);
    }
    // Builds the components from the model as the builder's after-children pass does.
    ArrayEnvelope& Load(int points)
    {
        count = points;
        UpdateAfterChildrenLoading();
        // Drops what building recorded, so a test's expected list holds just the writes its own
        // actions cause.
        writes.clear();
        return *this;
    }

    // The Get overrides read the model, while the base's GetStored methods return the editor's own
    // copies. The two differ after a test has changed the model and before the editor is told, and
    // after an edit until a Send method has copied the value over.
    int GetModelPointCount() override { return count; }
    float GetTime(int i) override { return model.times[static_cast<std::size_t>(i)]; }
    float GetLevel(int i) override { return model.levels[static_cast<std::size_t>(i)]; }
    float GetSegmentCurve(int i) override { return model.curves[static_cast<std::size_t>(i)]; }
    // With mXRelative a time is the distance from the previous point; a negative previous means
    // there is none, and the left edge counts. With the previous point at 100, pixel 140 gives 40
    // / 400 = 0.1, against 0.35 in absolute mode.
    float PixelToTime(int x, int previous) override
    {
        const int from = mXRelative && previous >= 0 ? TimeToPixel(previous) : 0;
        return static_cast<float>(x - from) / static_cast<float>(getWidth());
    }
    // Screen y grows downwards, so level 1 is y 0 and level 0 is the full height. LevelToPixel is
    // the inverse, cut to whole pixels.
    float PixelToLevel(int y) override { return 1.0f - static_cast<float>(y) / static_cast<float>(getHeight()); }
    int TimeToPixel(int i) override
    {
        if (!mXRelative)
            return static_cast<int>(GetStoredTime(i) * static_cast<float>(getWidth()));
        // Relative times have to be summed up to and including i: 0, 0.25 and 0.25 put point 2 at
        // 0.5 * 400 = 200.
        float sum = 0.0f;
        for (int j = 0; j <= i; ++j)
            sum += GetStoredTime(j);
        return static_cast<int>(sum * static_cast<float>(getWidth()));
    }
    int LevelToPixel(int i) override { return static_cast<int>((1.0f - GetStoredLevel(i)) * static_cast<float>(getHeight())); }
    // The log entry lets a test check the order of the writes, and the copy into the model lets it
    // check the values that arrived.
    void SendPoint(int i) override
    {
        writes.push_back("point " + std::to_string(i));
        model.times[static_cast<std::size_t>(i)] = GetStoredTime(i);
        model.levels[static_cast<std::size_t>(i)] = GetStoredLevel(i);
    }
    // Leaves count alone, so GetModelPointCount keeps reporting what Load or the test set, even
    // after the editor has inserted a point.
    void SendPointCount() override { writes.push_back("count " + std::to_string(GetPointCount())); }
    void SendSegment(int i) override
    {
        // Runs before the copy below, so that the model receives the curve as stored by this call.
        StoreSegmentCurve(i);
        writes.push_back("segment " + std::to_string(i));
        model.curves[static_cast<std::size_t>(i)] = GetStoredCurve(i);
    }
    bool CanRemoveLastPoint() override { return removableLast; }

    using IMultiPointEnvelopeEditor::mBipolar;
    using IMultiPointEnvelopeEditor::mConstrainedLastPoint;
    using IMultiPointEnvelopeEditor::mDrawAlpha;
    using IMultiPointEnvelopeEditor::mDrawGlow;
    using IMultiPointEnvelopeEditor::mFillBottom;
    using IMultiPointEnvelopeEditor::mHasLevel;
    using IMultiPointEnvelopeEditor::mMaxTension;
    using IMultiPointEnvelopeEditor::mMinPoints;
    using IMultiPointEnvelopeEditor::mPrettyAlpha;
    using IMultiPointEnvelopeEditor::mSegmentColour;
    using IMultiPointEnvelopeEditor::mShowRandom;
    using IMultiPointEnvelopeEditor::mWidgetsScale;
    using IMultiPointEnvelopeEditor::mXRelative;

    struct Model {
        std::vector<float> times, levels, curves;
    } model;
    // Set freely by the tests, even above the capacity, to play a model that disagrees with the
    // editor.
    int count = 0;
    bool removableLast = false;
    std::vector<std::string> writes;
};

// A listener that records and may veto removals.
class Listener : public IMultiPointEnvelopeEditor::EnvelopeListener {
public:
    explicit Listener(bool allow = true) : allow(allow) {}
    void PointAdded(int index) override { calls.push_back("added " + std::to_string(index)); }
    // The call is logged whatever the answer is, so a refusing listener still shows that it was
    // asked.
    bool PointRemoving(int index) override
    {
        calls.push_back("removing " + std::to_string(index));
        return allow;
    }
    // Not logged, so calls holds additions and removals only.
    void PointPlaced(DraggablePoint*, int) override {}
    bool allow;
    std::vector<std::string> calls;
};

// The event carries both the press position and the current one, in the component's own pixels,
// and is marked as dragged with a click count of 1. Passing the same pair twice gives a plain
// press.
juce::MouseEvent Drag(juce::Component& c, float downX, float downY, float x, float y,
                      juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {x, y}, mods, 0.0f, 0.0f, 0.0f, 0.0f,
                            0.0f, &c, &c, now, {downX, downY}, now, 1, true);
}

// Half the width is used for both axes, so a handle is taken to be square. The result is in the
// editor's pixels and can be compared with TimeToPixel and LevelToPixel.
juce::Point<int> CentreOf(IMultiPointEnvelopeEditor& editor, int i)
{
    DraggablePoint& point = editor.GetPoint(i);
    return {point.getX() + point.getWidth() / 2, point.getY() + point.getWidth() / 2};
}

// The path's line ends in order.
std::vector<juce::Point<float>> PathPoints(const juce::Path& path)
{
    // For a line element x1, y1 is its end; for a curve element it would be a control point, so
    // this fits paths built from lines.
    std::vector<juce::Point<float>> points;
    for (juce::Path::Iterator it(path); it.next();)
        points.emplace_back(it.x1, it.y1);
    return points;
}

// The drawn y at x, interpolated between the path's line ends (curves are drawn one pixel at a time).
float PathYAt(const juce::Path& path, float x)
{
    // The first stretch that runs rightwards across x decides. Vertical and leftward stretches are
    // skipped, which also keeps the divisor above 0, and -1 reports that no stretch covers x.
    const auto points = PathPoints(path);
    for (std::size_t i = 1; i < points.size(); ++i) {
        const juce::Point<float> a = points[i - 1];
        const juce::Point<float> b = points[i];
        if (a.x <= x && x <= b.x && a.x < b.x)
            return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
    return -1.0f;
}

} // namespace

TEST(EnvelopeEditorBase, BackgroundPressInsertsSplitsTheCurveAndDragsTheNewPoint)
{
    // The three points sit at x 0, 200 and 400, and the capacity of 5 leaves room for two
    // insertions.
    ArrayEnvelope env(5, {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.2f, 0.8f});
    env.Load(3);
    Listener listener;
    env.AddEnvelopeListener(&listener);
    env.AddEnvelopeListener(&listener); // held once
    SignalJournal journal;
    journal.Watch<int>(env, "PointMoved");

    // Pixel (100, 100) is time 100 / 400 = 0.25 and level 1 - 100 / 200 = 0.5. It falls between
    // the points at 0 and 200, so the new point gets index 1.
    env.mouseDown(Drag(env, 100.0f, 100.0f, 100.0f, 100.0f));
    ASSERT_EQ(env.GetPointCount(), 4);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"added 1"});
    EXPECT_EQ(env.GetSelectedPoint(), 1);
    EXPECT_FLOAT_EQ(env.GetStoredTime(1), 0.25f);
    EXPECT_FLOAT_EQ(env.GetStoredLevel(1), 0.5f);
    // The split segment's curve goes to the left part, 0.5 to the right, the rest shifts.
    EXPECT_FLOAT_EQ(env.GetStoredCurve(0), 0.2f);
    EXPECT_FLOAT_EQ(env.GetStoredCurve(1), 0.5f);
    EXPECT_FLOAT_EQ(env.GetStoredCurve(2), 0.8f);
    EXPECT_FLOAT_EQ(env.GetStoredTime(2), 0.5f);
    // The count goes first, followed by segment and point pairs from the split segment to the end,
    // because everything after the insertion has moved up one index. Point 0 has not changed and
    // is not sent.
    EXPECT_EQ(env.writes, (std::vector<std::string>{"count 4", "segment 0", "point 1", "segment 1", "point 2",
                                                    "segment 2", "point 3"}));
    EXPECT_FALSE(journal.Take().empty());

    // The same press drags the new point.
    env.writes.clear();
    env.mouseDrag(Drag(env, 100.0f, 100.0f, 140.0f, 60.0f));
    EXPECT_EQ(CentreOf(env, 1), juce::Point<int>(140, 60));
    EXPECT_FLOAT_EQ(env.GetStoredTime(1), 0.35f);
    EXPECT_FLOAT_EQ(env.GetStoredLevel(1), 0.7f);
    // Times are absolute here, so moving one point leaves its neighbours' values alone and a
    // single write is enough.
    EXPECT_EQ(env.writes, std::vector<std::string>{"point 1"});
    env.mouseUp(Drag(env, 100.0f, 100.0f, 140.0f, 60.0f));

    // Full: a press does nothing.
    env.mouseDown(Drag(env, 300.0f, 50.0f, 300.0f, 50.0f));
    env.mouseUp(Drag(env, 300.0f, 50.0f, 300.0f, 50.0f));
    // The press at 300 has taken the last free place, so the next one, at 250, finds the envelope
    // at its capacity.
    ASSERT_EQ(env.GetPointCount(), 5);
    env.writes.clear();
    env.mouseDown(Drag(env, 250.0f, 50.0f, 250.0f, 50.0f));
    EXPECT_EQ(env.GetPointCount(), 5);
    EXPECT_TRUE(env.writes.empty());
}

TEST(EnvelopeEditorBase, PointsStayBetweenTheirNeighboursAndTheEndsArePinned)
{
    ArrayEnvelope env(6, {0.0f, 0.25f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
    env.Load(4);
    // The target is passed separately and the event's own coordinates are all 0, so it is the
    // position argument that places the point.
    const auto drag = [&](int i, int x, int y, bool shift = false) {
        const auto mods = shift ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier)
                                : juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
        env.OnPointDragged(&env.GetPoint(i), i, {x, y}, Drag(env, 0.0f, 0.0f, 0.0f, 0.0f, mods));
    };
    drag(0, 50, 100);
    EXPECT_EQ(CentreOf(env, 0).x, 0);
    drag(3, 200, 100);
    EXPECT_EQ(CentreOf(env, 3).x, kW);
    EXPECT_FLOAT_EQ(env.GetStoredTime(3), 1.0f);
    drag(1, 300, 100); // right neighbour's centre is 200
    EXPECT_EQ(CentreOf(env, 1).x, 200);
    drag(2, 50, 100); // left neighbour now at 200 too
    EXPECT_EQ(CentreOf(env, 2).x, 200);
    // With the left neighbour at 0 and the right one at 200, 40 lies inside the allowed range and
    // is taken as it is.
    drag(1, 40, 100);
    EXPECT_EQ(CentreOf(env, 1).x, 40);

    // The pinned last point is not removable.
    env.OnPointPressed(&env.GetPoint(3), 3, {}, Drag(env, 0, 0, 0, 0, juce::ModifierKeys::rightButtonModifier));
    // A removal is carried out on release after a press with the popup button, so both calls are
    // needed before the unchanged count means anything.
    env.OnPointReleased(&env.GetPoint(3), 3, {}, Drag(env, 0, 0, 0, 0, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ(env.GetPointCount(), 4);
}

TEST(EnvelopeEditorBase, ShiftDragPushesTheFollowingPointsAndXRelativeKeepsThemInPlace)
{
    {
        ArrayEnvelope env(6, {0.0f, 0.25f, 0.5f, 0.75f}, {0.0f, 1.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
        // Frees the last point from the right edge. Pinned, it would already sit at 400 and could
        // not show the push from 300.
        env.mConstrainedLastPoint = false;
        env.Load(4);
        const auto shift = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
        // Point 1 goes from 100 to 200, a shift of 0.25 that the following points share: 0.5
        // becomes 0.75 and 0.75 becomes 1.
        env.OnPointDragged(&env.GetPoint(1), 1, {200, 100}, Drag(env, 0, 0, 0, 0, shift));
        EXPECT_FLOAT_EQ(env.GetStoredTime(1), 0.5f);
        EXPECT_FLOAT_EQ(env.GetStoredTime(2), 0.75f);
        EXPECT_FLOAT_EQ(env.GetStoredTime(3), 1.0f); // at most 1
        EXPECT_FLOAT_EQ(env.model.times[3], 1.0f);
        // Back to the left: each following point stays at or after its predecessor.
        env.OnPointDragged(&env.GetPoint(1), 1, {40, 100}, Drag(env, 0, 0, 0, 0, shift));
        for (int i = 1; i < 4; ++i)
            EXPECT_GE(env.GetStoredTime(i), env.GetStoredTime(i - 1)) << i;
    }
    {
        ArrayEnvelope env(6, {0.0f, 0.25f, 0.25f, 0.5f}, {0.0f, 1.0f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.5f});
        env.mXRelative = true;
        env.mConstrainedLastPoint = false;
        env.Load(4);
        const juce::Point<int> third = CentreOf(env, 2);
        // Point 1 moves from 100 to 140, which adds 0.1 to its own time. The next time gives up
        // the same 0.1, from 0.25 to 0.15, so their sum stays 0.5 and point 2 stays at pixel 200.
        env.OnPointDragged(&env.GetPoint(1), 1, {140, 100}, Drag(env, 0, 0, 0, 0));
        EXPECT_FLOAT_EQ(env.GetStoredTime(1), 0.35f);
        EXPECT_NEAR(env.GetStoredTime(2), 0.15f, 1e-6f); // the opposite amount
        EXPECT_EQ(CentreOf(env, 2).x, third.x);
    }
}

TEST(EnvelopeEditorBase, RemovalsOnReleaseRespectTheMinimumAndEveryListener)
{
    ArrayEnvelope env(6, {0.0f, 0.25f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.5f, 0.0f}, {0.1f, 0.2f, 0.3f});
    env.Load(4);
    Listener yes;
    Listener no(false);
    // The refusing listener is registered first, so the log of the second one shows whether the
    // asking goes on after a no.
    env.AddEnvelopeListener(&no);
    env.AddEnvelopeListener(&yes);
    const auto popup = [&](int i) {
        const auto e = Drag(env, 0, 0, 0, 0, juce::ModifierKeys::rightButtonModifier);
        env.OnPointPressed(&env.GetPoint(i), i, {}, e);
        env.OnPointReleased(&env.GetPoint(i), i, {}, e);
    };
    popup(2);
    EXPECT_EQ(env.GetPointCount(), 4);
    EXPECT_EQ(yes.calls, std::vector<std::string>{"removing 2"}); // asked although the first said no
    no.allow = true;
    popup(0); // never the first point
    EXPECT_EQ(env.GetPointCount(), 4);
    // The times become 0, 0.25 and 1 and the curves 0.1 and 0.2; the curve 0.3, which led away
    // from the removed point, is dropped.
    popup(2);
    ASSERT_EQ(env.GetPointCount(), 3);
    EXPECT_FLOAT_EQ(env.GetStoredCurve(1), 0.2f); // the merged segment keeps segment i - 1's curve
    EXPECT_FLOAT_EQ(env.GetStoredTime(2), 1.0f);
    // The selection moves to the point before the removed one, here 2 - 1.
    EXPECT_EQ(env.GetSelectedPoint(), 1);
    env.mMinPoints = 3;
    popup(1);
    EXPECT_EQ(env.GetPointCount(), 3);
    // Components are numbered without gaps, so after the removal of index 2 the remaining ones are
    // 0 to 2 and the highest ID is the one that is gone.
    EXPECT_EQ(env.findChildWithID("Point 3"), nullptr);
}

TEST(EnvelopeEditorBase, DoubleClickResetsTheLevelToTheNeutralOne)
{
    struct Case {
        bool bipolar;
        bool withLevel;
        float level;
    };
    // The neutral level is 0 for a unipolar envelope and 0.5 for a bipolar one. Without levels it
    // is 0.5 too, the height at which such points sit. The model is checked as well, so the reset
    // has to be sent and not just stored.
    for (const Case c : {Case{false, true, 0.0f}, Case{true, true, 0.5f}, Case{false, false, 0.5f}}) {
        ArrayEnvelope env(4, {0.0f, 0.5f, 1.0f}, {0.0f, 0.8f, 0.0f}, {0.5f, 0.5f});
        env.mBipolar = c.bipolar;
        env.mHasLevel = c.withLevel;
        env.Load(3);
        env.OnPointDoubleClicked(&env.GetPoint(1), 1, Drag(env, 0, 0, 0, 0));
        EXPECT_FLOAT_EQ(env.GetStoredLevel(1), c.level);
        EXPECT_FLOAT_EQ(env.model.levels[1], c.level);
    }
}

TEST(EnvelopeEditorBase, ModelCountsAddAtTheModelsPlacesAndRemoveBeforeTheLast)
{
    ArrayEnvelope env(6, {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f}, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f},
                      {0.1f, 0.2f, 0.3f, 0.4f, 0.5f});
    env.Load(6);
    // The model changes first and the editor is told the count afterwards. Entry 2 now equals the
    // old last point (1.0, 0.5), whereas the old point 2 was (0.4, 0.2), so the checks show that
    // the last point survives and those before it are taken out.
    env.model.times = {0.0f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f};
    env.model.levels = {0.0f, 0.1f, 0.5f, 0.0f, 0.0f, 0.0f};
    env.SetNumberOfPoints(3);
    ASSERT_EQ(env.GetPointCount(), 3);
    EXPECT_FLOAT_EQ(env.GetStoredTime(2), 1.0f);
    EXPECT_FLOAT_EQ(env.GetStoredLevel(2), 0.5f);
    EXPECT_TRUE(env.writes.empty()); // nothing written back
    env.model.times = {0.0f, 0.2f, 0.5f, 0.7f, 1.0f, 1.0f};
    env.model.levels = {0.0f, 0.1f, 0.9f, 0.3f, 0.5f, 0.0f};
    // Growing from 3 to 5 has to bring in points at the model's places (0.5, 0.9) and (0.7, 0.3),
    // while the last point stays at (1.0, 0.5) under its new index 4.
    env.SetNumberOfPoints(5);
    ASSERT_EQ(env.GetPointCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(env.GetStoredTime(i), env.model.times[static_cast<std::size_t>(i)]) << i;
        EXPECT_FLOAT_EQ(env.GetStoredLevel(i), env.model.levels[static_cast<std::size_t>(i)]) << i;
    }
    // A count beyond the capacity is held to it.
    env.count = 40;
    env.RebuildAll(false);
    EXPECT_EQ(env.GetPointCount(), 6);
    env.SetNumberOfPoints(40);
    EXPECT_EQ(env.GetPointCount(), 6);
}

TEST(EnvelopeEditorBase, ComponentsAreNamedAndSizedAndWithoutLevelsPointsSitMidHeight)
{
    ArrayEnvelope env(5, {0.0f, 0.5f, 1.0f}, {0.0f, 0.8f, 0.0f}, {0.5f, 0.5f});
    env.mShowRandom = true;
    env.mWidgetsScale = 0.5f;
    env.Load(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(env.GetPoint(i).getName(), "Point " + juce::String(i));
        EXPECT_EQ(env.GetPoint(i).getWidth(), 32);
        ASSERT_NE(env.GetMarker(i), nullptr);
        EXPECT_EQ(env.GetMarker(i)->getName(), "RandMarker " + juce::String(i));
        EXPECT_EQ(env.GetMarker(i)->getBounds().getWidth(), kW / 4);
    }
    EXPECT_EQ(env.GetSegment(1).getName(), "Segment 1");
    EXPECT_EQ(env.GetSegment(1).getWidth(), 13);
    EXPECT_EQ(env.GetSegment(1).getHeight(), 19);
    // A segment made by hand has the unscaled size, twice the 13 by 19 that the editor gives its
    // own at a scale of 0.5.
    IMultiPointEnvelopeEditor::BendableSegment fresh("s", &env, 0);
    EXPECT_EQ(fresh.getBounds(), juce::Rectangle<int>(0, 0, 26, 38));

    ArrayEnvelope flat(5, {0.0f, 1.0f}, {0.5f, 0.5f}, {0.5f});
    flat.mHasLevel = false;
    flat.Load(2);
    // A y of 20 would mean level 0.9, but without levels the new point goes to y 100, and the drag
    // to y 5 below does not change its level either.
    flat.mouseDown(Drag(flat, 200.0f, 20.0f, 200.0f, 20.0f));
    EXPECT_EQ(CentreOf(flat, 1).y, kH / 2);
    flat.mouseDrag(Drag(flat, 200.0f, 20.0f, 220.0f, 5.0f));
    EXPECT_FLOAT_EQ(flat.GetStoredLevel(1), 0.5f);
}

TEST(EnvelopeDrawing, SegmentShapesFollowTheirTension)
{
    // A tension of 0 is straight; t and -t are point-symmetric about the segment's middle.
    for (const float t : {0.5f, 3.0f, 10.0f}) {
        for (const float u : {0.1f, 0.3f, 0.5f, 0.8f}) {
            // The segment runs from y 150 to y 50, so two points mirrored about its middle must
            // add up to 150 + 50 = 200.
            const float a = Shape::SegmentY(100.0f + 200.0f * u, 100.0f, 150.0f, 300.0f, 50.0f, t);
            const float b = Shape::SegmentY(100.0f + 200.0f * (1.0f - u), 100.0f, 150.0f, 300.0f, 50.0f, -t);
            EXPECT_NEAR(a + b, 200.0f, 1e-3f) << t << " " << u;
            EXPECT_GE(a, 50.0f);
            EXPECT_LE(a, 150.0f);
        }
    }
    // A quarter of the way along a straight segment from 150 to 50 is 150 - 25 = 125.
    EXPECT_FLOAT_EQ(Shape::SegmentY(150.0f, 100.0f, 150.0f, 300.0f, 50.0f, 0.0f), 125.0f);

    // Through the editor: 0.5 straight, 0 and 1 the extremes, steps from 1000 on, equal x a jump.
    ArrayEnvelope env(4, {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.5f, 0.0f});
    env.mFillBottom = true;
    env.Load(3);
    const juce::Path& path = env.GetEnvelopePath();
    const juce::Point<int> a = CentreOf(env, 0);
    const juce::Point<int> b = CentreOf(env, 1);
    const float mid = PathYAt(path, static_cast<float>(a.x + b.x) / 2.0f);
    EXPECT_NEAR(mid, static_cast<float>(a.y + b.y) / 2.0f, 1.0f);
    // A curve of 0 gives the negative extreme, so -10 here shows the maximum tension that applies
    // when mMaxTension is not set.
    EXPECT_FLOAT_EQ(env.GetSegment(1).GetTension(), -10.0f);

    ArrayEnvelope steps(4, {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f});
    // Raises the extremes to +1000 for a curve of 1 and -1000 for a curve of 0, where the segments
    // turn into steps. It is set before Load so that the path is built with it.
    steps.mMaxTension = 1000.0f;
    steps.Load(3);
    const juce::Point<int> s0 = CentreOf(steps, 0);
    const juce::Point<int> s1 = CentreOf(steps, 1);
    const juce::Point<int> s2 = CentreOf(steps, 2);
    // Tension +1000 stays at the start and jumps at the end; -1000 jumps right after the start.
    EXPECT_FLOAT_EQ(PathYAt(steps.GetEnvelopePath(), static_cast<float>(s1.x - 5)), static_cast<float>(s0.y));
    EXPECT_FLOAT_EQ(PathYAt(steps.GetEnvelopePath(), static_cast<float>(s1.x + 5)), static_cast<float>(s2.y));

    ArrayEnvelope jump(4, {0.0f, 0.5f, 0.5f, 1.0f}, {0.0f, 0.2f, 0.9f, 0.0f}, {0.5f, 0.0f, 0.5f});
    jump.Load(4);
    const auto points = PathPoints(jump.GetEnvelopePath());
    const juce::Point<int> j2 = CentreOf(jump, 2);
    bool vertical = false;
    // Points 1 and 2 share the time 0.5, so the path must hold two successive ends at x 200 with
    // different heights, the second of them on point 2.
    for (std::size_t i = 1; i < points.size(); ++i)
        vertical = vertical || (points[i - 1].x == points[i].x && points[i].x == static_cast<float>(j2.x) &&
                                points[i].y == static_cast<float>(j2.y) && points[i - 1].y != points[i].y);
    EXPECT_TRUE(vertical);
}

TEST(EnvelopeDrawing, DisplayScaleMovesTheCurveNotThePoints)
{
    ArrayEnvelope env(4, {0.0f, 0.5f, 1.0f}, {1.0f, 0.0f, 0.5f}, {0.5f, 0.5f});
    env.Load(3);
    EXPECT_FLOAT_EQ(env.DisplayY(0.0f), 0.0f);
    // A negative scale turns the curve over: level 1 lands on the bottom edge and level 0 at half
    // height, so the drawing is squeezed into the lower half.
    env.SetDisplayScale(-0.5f);
    EXPECT_FLOAT_EQ(env.DisplayY(0.0f), static_cast<float>(kH));     // top drawn at the bottom edge
    EXPECT_FLOAT_EQ(env.DisplayY(static_cast<float>(kH)), kH / 2.0f); // bottom drawn at half height
    env.mBipolar = true;
    env.SetDisplayScale(-1.0f);
    // The first point has level 1 and sits at y 0, so its mirrored curve end is drawn at 200 while
    // the handle keeps its place.
    const juce::Point<int> first = CentreOf(env, 0);
    EXPECT_FLOAT_EQ(env.DisplayY(static_cast<float>(first.y)), static_cast<float>(kH - first.y)); // mirrored
    EXPECT_EQ(CentreOf(env, 0), first);                                                          // the point stays

    // A rebuild that gives the same path does not repaint.
    const int repaints = env.GetPathRepaintCount();
    env.RebuildPath();
    env.RebuildPath();
    EXPECT_EQ(env.GetPathRepaintCount(), repaints);
}

TEST(EnvelopeDrawing, HandlesBendUpwardsWhenDraggedUpAndStraightenOnDoubleClick)
{
    // Segment 0 rises, segment 1 falls.
    ArrayEnvelope env(4, {0.0f, 0.5f, 1.0f}, {0.0f, 1.0f, 0.0f}, {0.5f, 0.5f});
    env.Load(3);
    for (const int index : {0, 1}) {
        auto& handle = env.GetSegment(index);
        const juce::Point<int> a = CentreOf(env, index);
        const juce::Point<int> b = CentreOf(env, index + 1);
        const float midX = static_cast<float>(a.x + b.x) / 2.0f;
        const float straight = PathYAt(env.GetEnvelopePath(), midX);
        handle.mouseDown(Drag(handle, 10.0f, 10.0f, 10.0f, 10.0f));
        // Positions are relative to the handle, so going from 10 to 0 is a move up. A pixel counts
        // 0.02 in the exponent: the rising segment gets e^-0.2 - 1, about -0.181, and the falling
        // one e^0.2 - 1, about 0.221. The opposite signs are what bends both upwards on screen.
        handle.mouseDrag(Drag(handle, 10.0f, 10.0f, 10.0f, 0.0f)); // 10 pixels up
        handle.mouseUp(Drag(handle, 10.0f, 10.0f, 10.0f, 0.0f));
        EXPECT_LT(PathYAt(env.GetEnvelopePath(), midX), straight - 1.0f) << index; // drawn higher on screen
        const float coarse = std::abs(handle.GetTension());
        EXPECT_NEAR(coarse, index == 0 ? 0.181269f : 0.221403f, 1e-4f);
        handle.mouseDoubleClick(Drag(handle, 0, 0, 0, 0));
        // A straight segment is stored as curve 0.5, and the double click has to send it, since
        // this reads the model.
        EXPECT_FLOAT_EQ(env.model.curves[static_cast<std::size_t>(index)], 0.5f);
        handle.mouseDown(Drag(handle, 10.0f, 10.0f, 10.0f, 10.0f, juce::ModifierKeys::ctrlModifier));
        handle.mouseDrag(Drag(handle, 10.0f, 10.0f, 10.0f, 0.0f, juce::ModifierKeys::ctrlModifier));
        // With ctrl the same 10 pixels count 0.02 instead of 0.2, ten times finer. Starting from a
        // straight segment matters, because the expected value assumes a bend of 0 at the press.
        EXPECT_NEAR(std::abs(handle.GetTension()), std::abs(std::expm1(index == 0 ? -0.02f : 0.02f)), 1e-5f);
        handle.mouseDoubleClick(Drag(handle, 0, 0, 0, 0));
    }
}

TEST(EnvelopeDrawing, FourPointsWithGlowAndPrettyFill)
{
    ArrayEnvelope env(6, {0.0f, 0.2f, 0.55f, 1.0f}, {0.1f, 0.95f, 0.45f, 0.0f}, {0.5f, 0.25f, 0.8f});
    env.mPrettyAlpha = true;
    env.mSegmentColour = juce::Colour(0xFF4FC3F7);
    env.Load(4);
    PaintProbe probe(kW, kH, juce::Colour(0xFF1B1F24), "envelope-four-points");
    probe.PaintComponent(env);
    probe.Save();
    const juce::Image& image = probe.Image();
    // The fill fades from the curve to the bottom: brighter under the top point than near the bottom.
    const juce::Point<int> top = CentreOf(env, 1);
    // One column is read at two heights, 20 pixels below the top handle's centre and 4 above the
    // bottom edge. The segment colour has far more blue than the ground, so more blue means a
    // denser fill.
    const int x = top.x + 3;
    EXPECT_GT(image.getPixelAt(x, top.y + 20).getBlue(), image.getPixelAt(x, kH - 4).getBlue());
}

// --- the bendable segment and the randomness marker ------------------------------------------------------

namespace {

// The segment learns from GetPointY of its two ends whether it rises or falls, so a test turns it
// round by swapping ys. NotifyBendChanged is not logged, and calls therefore holds just the
// applying, updating and ending of edits.
class SegmentOwner : public BendableSegment::Owner {
public:
    int GetPointY(int index) override { return ys[static_cast<std::size_t>(index)]; }
    void NotifyBendChanged(int) override {}
    void ApplyBend(int) override { calls.push_back("apply"); }
    void UpdateSegment(int) override { calls.push_back("update"); }
    void OnBendEditEnded(int, bool ended) override { calls.push_back(ended ? "ended" : "not ended"); }
    float GetMaxBend() override { return maxBend; }
    void OnSegmentDragged(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) override {}
    void OnSegmentReleased(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) override {}
    void OnSegmentPressed(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) override {}
    std::vector<int> ys{100, 20}; // rising: the end lies higher on screen
    float maxBend = 1.0f;
    std::vector<std::string> calls;
};

} // namespace

TEST(BendableSegment, BendsExponentiallyWithinTheOwnersRange)
{
    SegmentOwner owner;
    BendableSegment segment("s", &owner, 0);
    EXPECT_EQ(segment.getBounds(), juce::Rectangle<int>(0, 0, 26, 38));
    segment.ApplyVerticalDrag(false, -10.0f); // 10 pixels up on a rising segment
    EXPECT_NEAR(segment.GetBend(), std::exp(-0.2f) - 1.0f, 1e-6f);
    segment.SetBend(0.0f);
    owner.ys = {20, 100}; // falling
    // The second argument is a position, not a step: what counts is the change since the last
    // call. This brings the remembered position from -10 back to 0, and the SetBend after it
    // clears the bend that the move caused.
    segment.ApplyVerticalDrag(false, 0.0f);
    segment.SetBend(0.0f);
    segment.ApplyVerticalDrag(false, -10.0f);
    EXPECT_NEAR(segment.GetBend(), std::exp(0.2f) - 1.0f, 1e-6f);
    segment.SetBend(0.0f);
    // From -10 to -20 is again 10 pixels up, which counts 0.02 in fine mode.
    segment.ApplyVerticalDrag(true, -20.0f); // fine: ten times less
    EXPECT_NEAR(segment.GetBend(), std::exp(0.02f) - 1.0f, 1e-6f);

    // Far drags stay within +-1 and come back smoothly through 0.
    float previous = segment.GetBend();
    for (int y = -20; y > -400; y -= 10) {
        segment.ApplyVerticalDrag(false, static_cast<float>(y));
        EXPECT_LE(segment.GetBend(), 1.0f);
        previous = segment.GetBend();
    }
    EXPECT_FLOAT_EQ(previous, 1.0f);
    bool crossed = false;
    // Starts at -390, where the loop above ended, so the way back begins without a jump in
    // position. A crossing is counted when a single step takes the bend from above 0 to below it.
    for (int y = -390; y < 400; y += 10) {
        const float before = segment.GetBend();
        segment.ApplyVerticalDrag(false, static_cast<float>(y));
        EXPECT_LT(std::abs(segment.GetBend() - before), 0.37f); // at most 2 (1 - e^-0.2) a step, no jump at 0
        EXPECT_GE(segment.GetBend(), -1.0f);
        crossed = crossed || (before > 0.0f && segment.GetBend() < 0.0f);
    }
    EXPECT_TRUE(crossed);

    segment.mouseDoubleClick(Drag(segment, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(segment.GetBend(), 0.0f);
    // The direct ApplyVerticalDrag calls above have left no entry, so these three come from the
    // double click alone: the bend is applied, the segment updated, and the edit then reported as
    // ended.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"apply", "update", "ended"}));
}

TEST(RandomnessMarker, DrawsOnlyRangesLongerThanItsSize)
{
    // Returns the number of painted pixels: the image starts fully transparent, so any alpha above
    // 0 comes from the marker. In the 100 by 100 box an amount of 0.08 is 8 pixels and 0.6 is 60,
    // to be compared with the marker size of 10.
    const auto render = [](float horizontal, float vertical) {
        RandomnessMarker marker("m", 0);
        marker.setBounds(0, 0, 100, 100);
        marker.mMarkerSize = 10;
        marker.SetAmounts(horizontal, vertical);
        juce::Image image(juce::Image::ARGB, 100, 100, true);
        juce::Graphics g(image);
        marker.PaintContent(g);
        int painted = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x)
                painted += image.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
        return painted;
    };
    EXPECT_EQ(render(0.0f, 0.0f), 0);
    EXPECT_EQ(render(0.0f, 0.08f), 0); // 8 pixels: shorter than the 10-pixel marker
    EXPECT_GT(render(0.0f, 0.6f), 100);
    EXPECT_GT(render(0.6f, 0.0f), 100);
}
