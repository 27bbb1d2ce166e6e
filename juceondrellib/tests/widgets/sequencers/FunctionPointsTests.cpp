// The function editor's point list: inserting by x with renumbering and
// linking, the bounds of a dragged point, grid snapping, the segment handles
// on the curve and the wrapping segment, and the left-right mirror.
#include "GuiTestSupport.h"

#include "widgets/sequencers/FunctionPoints.h"

#include <gtest/gtest.h>

namespace {

using namespace Ondrel::JuceOndrelLib;

class Owners : public DraggablePoint::Owner, public BendableSegment::Owner {
public:
    void OnPointDragged(DraggablePoint*, int, juce::Point<int>, const juce::MouseEvent&) override {}
    int GetPointY(int) override { return 0; }
    void NotifyBendChanged(int) override {}
    void ApplyBend(int) override {}
    void UpdateSegment(int) override {}
    void OnBendEditEnded(int, bool) override {}
    float GetMaxBend() override { return 1000.0f; }
    void OnSegmentDragged(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) override {}
    void OnSegmentReleased(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) override {}
    void OnSegmentPressed(BendableSegment*, int, juce::Point<int>, const juce::MouseEvent&) override {}
};

// A 420 x 220 area with a margin of 10 (usable 400 x 200), points of 20 and handles of 10.
class FunctionPointList : public testing::Test {
protected:
    void SetUp() override
    {
        points.pointSize = 20;
        points.segmentHandleSize = 10;
        points.SetScreenProperty(420.0f, 220.0f, 10.0f);
    }
    FunctionPoint& Add(float nx, float ny, float curvature = 0.0f, bool beforeEqual = false)
    {
        return points.AddPoint(&owners, &owners, beforeEqual, nx, ny, curvature);
    }
    juce::Point<int> HandleCentre(std::size_t i) const { return points[i].segment->getBounds().getCentre(); }
    std::vector<float> Xs() const
    {
        std::vector<float> xs;
        for (const FunctionPoint& record : points)
            xs.push_back(record.position.x);
        return xs;
    }

    Owners owners;
    FunctionPoints points;
};

TEST_F(FunctionPointList, PointsAreInsertedByXRenumberedAndLinkedInACircle)
{
    EXPECT_FLOAT_EQ(points.snapRadius.x, 400.0f / 64.0f);
    EXPECT_FLOAT_EQ(points.snapRadius.y, 200.0f / 24.0f);
    Add(0.5f, 0.5f);
    Add(0.25f, 1.0f);
    Add(2.0f, -1.0f, 5000.0f); // clamped to (1, 0) and to the tension limit
    Add(0.5f, 0.0f, 0.0f, true);
    EXPECT_EQ(Xs(), (std::vector<float>{0.25f, 0.5f, 0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(points[1].position.y, 0.0f) << "inserted before the equal x";
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].index, static_cast<int>(i));
        EXPECT_EQ(points[i].point->GetIndex(), static_cast<int>(i));
        EXPECT_EQ(points[i].segment->GetIndex(), static_cast<int>(i));
        EXPECT_EQ(points[i].next, points[(i + 1) % points.size()].point.get());
        EXPECT_EQ(points[i].screen, &points);
        EXPECT_EQ(points[i].point->getWidth(), 20);
        EXPECT_EQ(points[i].segment->getWidth(), 10);
    }
    EXPECT_FLOAT_EQ(points[3].segment->GetBend(), 1000.0f);
    EXPECT_FLOAT_EQ(points[3].tension, 1.0f);
    // Pixels: x = 10 + 400 nx, y = 10 + 200 (1 - ny), the component centred there.
    EXPECT_EQ(points[0].screenPosition, juce::Point<float>(110.0f, 10.0f));
    EXPECT_EQ(points[0].point->getBounds().getCentre(), juce::Point<int>(110, 10));
}

TEST_F(FunctionPointList, DraggedPointsStayBetweenTheirNeighboursAndEdgesArePinnedWhenNotCyclic)
{
    points.edgeContinuity = false;
    Add(0.0f, 0.5f);
    Add(0.5f, 0.5f);
    Add(1.0f, 0.5f);
    points.MovePoint(1, 500.0f, -40.0f, false);
    EXPECT_EQ(points[1].screenPosition, juce::Point<float>(410.0f, 10.0f)) << "up to the next point, the top margin";
    EXPECT_EQ(points[1].position, juce::Point<float>(1.0f, 1.0f));
    points.MovePoint(0, 200.0f, 100.0f, false);
    EXPECT_FLOAT_EQ(points[0].position.x, 0.0f) << "the first point stays at x = 0";
    points.MovePoint(2, 100.0f, 300.0f, false);
    EXPECT_FLOAT_EQ(points[2].position.x, 1.0f) << "the last point stays at x = 1";
    EXPECT_FLOAT_EQ(points[2].position.y, 0.0f);

    // Cyclic: the first point may move up to its neighbour.
    points.edgeContinuity = true;
    points.MovePoint(0, 200.0f, 100.0f, false);
    EXPECT_FLOAT_EQ(points[0].screenPosition.x, 200.0f);
}

TEST_F(FunctionPointList, SnappingTakesTheGridWithinTheRadiusPerAxis)
{
    Add(0.5f, 0.5f);
    points.snapEnabled = true;
    points.horizontalDivisions = 4; // lines every 100 pixels from 10
    points.verticalDivisions = 2;   // every 100 pixels from 10
    points.MovePoint(0, 214.0f, 105.0f, false);
    EXPECT_EQ(points[0].screenPosition, juce::Point<float>(210.0f, 110.0f));
    points.MovePoint(0, 250.0f, 105.0f, false);
    EXPECT_EQ(points[0].screenPosition, juce::Point<float>(250.0f, 110.0f)) << "x beyond the radius stays";
    points.MovePoint(0, 214.0f, 105.0f, true);
    EXPECT_EQ(points[0].screenPosition, juce::Point<float>(214.0f, 105.0f)) << "no snap when asked";
}

TEST_F(FunctionPointList, HandlesSitOnTheCurveAndTheWrappingSegmentShowsOnlyWhenCyclic)
{
    Add(0.0f, 0.0f);
    Add(0.5f, 1.0f);
    // Straight: the middle of (10, 210) - (210, 10).
    EXPECT_EQ(HandleCentre(0), juce::Point<int>(110, 110));
    // Held at the start level: the handle at the first point's height.
    points[0].segment->SetBend(1000.0f);
    points.UpdateSegmentHandle(0);
    EXPECT_EQ(HandleCentre(0).y, 210);
    // The wrapping segment runs to the first point moved right by the usable width: (210, 10) - (410, 210).
    EXPECT_EQ(HandleCentre(1), juce::Point<int>(310, 110));
    EXPECT_TRUE(points[1].segment->isVisible());
    points.edgeContinuity = false;
    points.ApplyLastSegmentRule();
    EXPECT_FALSE(points[1].segment->isVisible());
    points.UpdateSegmentHandle(7); // beyond the list: nothing
}

TEST_F(FunctionPointList, MirrorReversesThePointsAndKeepsEachSegmentsShape)
{
    Add(0.0f, 0.0f, 100.0f);
    Add(0.25f, 1.0f, -200.0f);
    Add(0.75f, 0.5f, 300.0f);
    points.MirrorHorizontal();
    EXPECT_EQ(Xs(), (std::vector<float>{0.25f, 0.75f, 1.0f}));
    EXPECT_FLOAT_EQ(points[0].position.y, 0.5f);
    EXPECT_FLOAT_EQ(points[2].position.y, 0.0f);
    // New segment 0 is old segment 1 backwards, new 1 is old 0, the wrapping one stays the wrapping one.
    EXPECT_FLOAT_EQ(points[0].segment->GetBend(), 200.0f);
    EXPECT_FLOAT_EQ(points[1].segment->GetBend(), -100.0f);
    EXPECT_FLOAT_EQ(points[2].segment->GetBend(), -300.0f);
    EXPECT_FLOAT_EQ(points[1].tension, 0.45f);
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].index, static_cast<int>(i));
        EXPECT_EQ(points[i].next, points[(i + 1) % points.size()].point.get());
    }
    EXPECT_EQ(points[2].screenPosition, juce::Point<float>(410.0f, 210.0f));
}

} // namespace
