// The pure geometry of the OpenGL drawing utilities: ellipse fans, arcs,
// polyline bands, Bezier sampling, thick-line strips, segment batches and
// the error log lines.
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include "LogLines.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Ondrel::JuceOndrelLib;
namespace GL = Ondrel::JuceOndrelLib::OpenGLGraphicalUtility;
using GL::Point;

namespace {

std::vector<Point> Vertices(const GL::VertexList& list)
{
    std::vector<Point> points;
    // Two floats make one point; the i + 1 test keeps an odd last float from causing a read past
    // the end.
    for (size_t i = 0; i + 1 < list.size(); i += 2)
        points.emplace_back(list[i], list[i + 1]);
    return points;
}

void ExpectNear(Point actual, Point expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

} // namespace

TEST(OpenGLGeometry, EllipseFanUsesHalfTheLargerRadiusAtLeastTwentySegments)
{
    struct Case {
        float rx, ry;
        unsigned segments;
    };
    // Half of the larger radius, cut to a whole number and raised to 20 if below: 30 / 2 = 15
    // gives 20, 41.9 / 2 = 20.95 gives 20, 81 / 2 = 40.5 gives 40.
    for (const Case c : {Case{10.0f, 30.0f, 20u}, Case{100.0f, 100.0f, 50u}, Case{41.9f, 3.0f, 20u},
                         Case{3.0f, 81.0f, 40u}}) {
        EXPECT_EQ(GL::EllipseSegmentCount(c.rx, c.ry), c.segments) << c.rx << " x " << c.ry;
        const std::vector<Point> fan = Vertices(GL::EllipseFanVertices({5.0f, 6.0f}, c.rx, c.ry));
        // The centre, one point per segment, and the first perimeter point again to close the fan.
        // ASSERT stops here because the lines below index the list.
        ASSERT_EQ(fan.size(), c.segments + 2);
        ExpectNear(fan[0], {5.0f, 6.0f}, "centre");
        ExpectNear(fan[1], {5.0f, 6.0f + c.ry}, "first perimeter point");
        // Rounding over a full turn can show, so the closing point gets ten times the tolerance of
        // ExpectNear.
        EXPECT_NEAR(fan.back().x, fan[1].x, 1e-3);
        EXPECT_NEAR(fan.back().y, fan[1].y, 1e-3);
    }
}

TEST(OpenGLGeometry, ArcPointsAndEmptyArcs)
{
    GL::PointList points;
    GL::AddArcPoints(points, 4, {0.0f, 0.0f}, 2.0f, 0.0f, juce::MathConstants<float>::halfPi);
    ASSERT_EQ(points.size(), 5u);
    ExpectNear(points[0], {2.0f, 0.0f}, "start");
    ExpectNear(points[4], {0.0f, 2.0f}, "end");
    // An arc whose end equals its start or lies before it adds nothing, and the five points
    // already in the list stay.
    GL::AddArcPoints(points, 4, {0.0f, 0.0f}, 2.0f, 1.0f, 1.0f);
    GL::AddArcPoints(points, 4, {0.0f, 0.0f}, 2.0f, 1.0f, 0.5f);
    EXPECT_EQ(points.size(), 5u);
}

TEST(OpenGLGeometry, PolylineBandOffsetsAlongTheBisector)
{
    EXPECT_TRUE(GL::PolylineBandVertices({{0.0f, 0.0f}, {10.0f, 0.0f}}, 2.0f).empty());

    // Open: the ends use their one difference; the middle the bisector.
    const std::vector<Point> open = Vertices(GL::PolylineBandVertices({{0, 0}, {10, 0}, {10, 10}}, 2.0f));
    ASSERT_EQ(open.size(), 6u);
    // Each point gives two vertices, and the odd ones checked here are moved by the width along
    // (dy, -dx). Direction (1, 0) with width 2 gives (0, -2).
    ExpectNear(open[1], {0.0f, -2.0f}, "open start");
    // The normals (0, -1) and (1, 0) have the bisector (1, -1) / sqrt(2). The offset stays 2 long
    // on it and is not stretched to a miter, which would reach (12, -2).
    ExpectNear(open[3], {10.0f + std::sqrt(2.0f), -std::sqrt(2.0f)}, "corner");
    ExpectNear(open[5], {12.0f, 10.0f}, "open end");

    // Closed square: the joint at the repeated point uses its wrapped neighbours.
    const std::vector<Point> closed =
        Vertices(GL::PolylineBandVertices({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2.0f));
    ASSERT_EQ(closed.size(), 10u);
    const float d = std::sqrt(2.0f);
    // The side before this corner comes from (0, 10), since the repeated last point is stepped
    // over. Its normal (-1, 0) and the next side's (0, -1) give the bisector (-1, -1) / sqrt(2).
    ExpectNear(closed[1], {-d, -d}, "first corner");
    ExpectNear(closed[9], {-d, -d}, "last corner, same as the first");
}

TEST(OpenGLGeometry, BezierSamplesTwentyPointsPerSegmentAndTheEnd)
{
    GL::PointList points{{99.0f, 99.0f}};
    const GL::CubicSegment first{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const GL::CubicSegment second{{10, 0}, {10, -10}, {20, -10}, {20, 0}};
    GL::BezierToPoints({first}, points);
    // Twenty samples and the end point. The point put in beforehand is gone, so the output is
    // replaced, not extended.
    ASSERT_EQ(points.size(), 21u);
    ExpectNear(points[0], {0.0f, 0.0f}, "start");
    // Sample 10 is t = 10 / 20, where the weights are 1/8, 3/8, 3/8 and 1/8: x = (30 + 10) / 8 =
    // 5, y = (30 + 30) / 8 = 7.5.
    ExpectNear(points[10], {5.0f, 7.5f}, "t = 0.5");
    ExpectNear(points[20], {10.0f, 0.0f}, "p3");
    GL::BezierToPoints({first, second}, points);
    // 2 * 20 + 1, because the shared point is written once, as the start of the second segment.
    EXPECT_EQ(points.size(), 41u);
    ExpectNear(points[20], {10.0f, 0.0f}, "second start");
    GL::BezierToPoints({}, points);
    EXPECT_TRUE(points.empty());
}

TEST(OpenGLGeometry, StrokePolylineStrips)
{
    // The stray value shows that a line too short to draw still clears the output.
    GL::VertexList out{1.0f};
    GL::StrokePolyline({{1.0f, 1.0f}}, out, 4.0f);
    EXPECT_TRUE(out.empty());

    GL::StrokePolyline({{10.0f, 0.0f}, {20.0f, 0.0f}}, out, 4.0f);
    const std::vector<Point> line = Vertices(out);
    ASSERT_EQ(line.size(), 4u);
    // The width is the full one, so each side lies 4 / 2 = 2 from the line, and for a line towards
    // +x the +y vertex comes first.
    ExpectNear(line[0], {10, 2}, "0");
    ExpectNear(line[1], {10, -2}, "1");
    ExpectNear(line[2], {20, 2}, "2");
    ExpectNear(line[3], {20, -2}, "3");

    // Closed square: the four sides and the first again, mitred corners.
    GL::StrokePolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, out, 2.0f);
    const std::vector<Point> square = Vertices(out);
    // Four vertices per segment, and four sides plus the repeated one make 5 * 4 = 20.
    ASSERT_EQ(square.size(), 20u);
    ExpectNear(square[0], {1, 1}, "miter at the start, inner side");
    ExpectNear(square[1], {-1, -1}, "miter at the start, outer side");
    ExpectNear(square[2], {9, 1}, "inner corner");
    ExpectNear(square[3], {11, -1}, "outer corner");
    for (int i = 0; i < 4; ++i)
        ExpectNear(square[16 + i], square[i], "the first side again");

    // A turn back by about 173 degrees: a bevel of three vertices on the outer side.
    GL::StrokePolyline({{0, 0}, {10, 0}, {2, 1}}, out, 2.0f);
    const std::vector<Point> hairpin = Vertices(out);
    // Two segments of four vertices with the bevel's three between them. A miter at this turn
    // would reach about 16 units from the corner at a half width of 1.
    ASSERT_EQ(hairpin.size(), 11u);
    ExpectNear(hairpin[2], {10, 1}, "first segment ends square");
    ExpectNear(hairpin[3], {10, -1}, "first segment ends square");
    ExpectNear(hairpin[6], {10, 0}, "bevel apex");
    // The bevel's outer vertices lie on the right of both directions (the line turns left).
    const Point u1 = Point(-8.0f, 1.0f) / std::hypot(8.0f, 1.0f);
    ExpectNear(hairpin[4], Point(10, 0) - Point(-u1.y, u1.x), "bevel, outgoing side");
    ExpectNear(hairpin[5], {10, -1}, "bevel, incoming side");
    ExpectNear(hairpin[7], Point(10, 0) + Point(-u1.y, u1.x), "second segment start");

    // Consecutive segments meet: the end side of one is the start side of the next.
    GL::StrokePolyline({{0, 0}, {10, 0}, {20, 5}, {30, 0}}, out, 3.0f);
    const std::vector<Point> zigzag = Vertices(out);
    // Each inner joint is written twice, once by each segment, and the two copies must agree or
    // the strip would tear.
    ASSERT_EQ(zigzag.size(), 12u);
    ExpectNear(zigzag[2], zigzag[4], "joint 1, left");
    ExpectNear(zigzag[3], zigzag[5], "joint 1, right");
    ExpectNear(zigzag[6], zigzag[8], "joint 2, left");
    ExpectNear(zigzag[7], zigzag[9], "joint 2, right");
}

TEST(OpenGLGeometry, SegmentBatchesTileTheRangeWithTheMargin)
{
    // Pairs led by x. Only 100 are passed as the count, so the 64 zero pairs behind them must not
    // enter a batch: the last one ends at 59 + 41 = 100.
    std::vector<float> records;
    for (int i = 0; i < 100 + 64; ++i) {
        records.push_back(i < 100 ? static_cast<float>(i) : 0.0f);
        records.push_back(0.5f);
    }
    const std::vector<GL::SegmentBatch> batches = GL::PlanSegmentBatches(records.data(), 100, 2);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].start, 0);
    EXPECT_EQ(batches[0].count, 64);
    EXPECT_EQ(batches[0].left, 0.0f);
    // A full batch reads 64 records but stops the margin short of its last one: 63 - 2 = 61. The
    // next batch takes over at that x and reads from 61 - 2 = 59, so both have neighbours at the
    // seam.
    EXPECT_EQ(batches[0].right, 61.0f);
    EXPECT_EQ(batches[0].iteration, 0);
    EXPECT_EQ(batches[1].start, 59);
    EXPECT_EQ(batches[1].count, 41);
    EXPECT_EQ(batches[1].left, 61.0f);
    // With no batch to follow, the right edge goes the margin beyond the last x: 99 + 2 = 101, and
    // 9 + 3 = 12 in the ten-record plan below.
    EXPECT_EQ(batches[1].right, 101.0f);
    EXPECT_EQ(batches[1].iteration, 1);

    EXPECT_TRUE(GL::PlanSegmentBatches(records.data(), 0, 2).empty());
    const std::vector<GL::SegmentBatch> one = GL::PlanSegmentBatches(records.data(), 10, 3);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].right, 12.0f);
    // A margin too wide for the records cannot advance: one batch, no endless loop.
    EXPECT_EQ(GL::PlanSegmentBatches(records.data(), 100, 70).size(), 1u);
}

TEST(OpenGLGeometry, FlattenedPathGivesOneListPerClosedSubPath)
{
    std::vector<GL::PointList> lists;
    juce::Path moves;
    moves.startNewSubPath(1.0f, 1.0f);
    GL::FlattenPathToPolylines(moves, lists);
    EXPECT_TRUE(lists.empty());

    juce::Path squares;
    squares.addRectangle(0.0f, 0.0f, 10.0f, 10.0f);
    squares.addRectangle(20.0f, 0.0f, 5.0f, 5.0f);
    GL::FlattenPathToPolylines(squares, lists);
    ASSERT_EQ(lists.size(), 2u);
    // Four corners and the first again, the same closed form as the squares passed to
    // StrokePolyline above.
    EXPECT_EQ(lists[0].size(), 5u);
    EXPECT_EQ(lists[0].front(), lists[0].back());
    EXPECT_EQ(lists[1].size(), 5u);
    EXPECT_EQ(lists[1].front(), lists[1].back());
    EXPECT_EQ(lists[1].front().x, 20.0f);
}

TEST(OpenGLGeometry, ErrorLinesNameEachPendingError)
{
    LogLines log({"gui"});
    std::vector<unsigned> pending = {0x500, 0x502, 0x501, 0x505, 0x1234};
    // The callback acts like glGetError: a call takes the oldest error off the queue, and 0 means
    // that none is left, which ends the logging.
    GL::LogGLErrors("Widget.cpp", 42, [&pending] {
        if (pending.empty())
            return 0u;
        const unsigned error = pending.front();
        pending.erase(pending.begin());
        return error;
    });
    const std::vector<std::string> expected = {
        "[OpenGL Error] 1280: GL_INVALID_ENUM at Widget.cpp: 42",
        "[OpenGL Error] 1282: GL_INVALID_OPERATION at Widget.cpp: 42",
        "[OpenGL Error] 1281: GL_INVALID_VALUE at Widget.cpp: 42",
        "[OpenGL Error] 1285: GL_OUT_OF_MEMORY at Widget.cpp: 42",
        "[OpenGL Error] 4660: Unknown error at Widget.cpp: 42",
    };
    ASSERT_EQ(log.Lines().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Lines()[i].message, expected[i]);
        EXPECT_EQ(log.Lines()[i].category, "gui");
        EXPECT_EQ(log.Lines()[i].level, "warning");
    }
}
