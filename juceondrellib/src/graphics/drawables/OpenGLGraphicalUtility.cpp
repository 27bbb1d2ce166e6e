/*
 * Turns points, paths and curves into flat x, y vertex lists on the CPU, then draws those lists
 * with fixed-function OpenGL in the coordinates the caller has set up. Most drawing functions
 * build a list, set the current colour and pass the list to DrawVertexArray. Concave or
 * self-crossing polygons go through FillWithStencil, and long record curves are split by
 * PlanSegmentBatches into pieces that a shader draws one quad at a time. The frame buffer and
 * texture functions redirect where that drawing lands and put back the matrix they pushed.
 * OpenGL's own state (colour, bindings, stencil, matrices) is what the drawing calls share, so the
 * order of the GL calls matters.
 */
#include "OpenGLGraphicalUtility.h"

#include "log/CLog.h"
#include "threads/CSingleton.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib::OpenGLGraphicalUtility {

using namespace juce::gl;

namespace {

constexpr float kByteToFloat = 0.003921569f;
// Records per shader upload. PlanSegmentBatches cuts the records by it and DrawSegments sizes the
// "segments" upload with it, so the shader's array has to agree with this number.
constexpr int kSegmentBatch = 64;

// The length of v; a plain root, as the coordinates never come near overflow (hypot is several times slower).
float Length(Point v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The unit vector of v; zero for a zero vector.
Point Normalised(Point v)
{
    // The test keeps repeated points from dividing by zero; the zero vector it yields then marks
    // "no direction" for the join code.
    const float length = Length(v);
    return length > 0.0f ? v / length : Point();
}

float Dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

// A quarter turn that keeps the length: (1, 0) becomes (0, 1). The stroke code takes the plus side
// of a segment from this, so the sign also decides which side a bevel goes on.
Point Perpendicular(Point v)
{
    return {-v.y, v.x};
}

// The side of a join at a point where direction u0 turns into u1, as a
// normal and a length along it, for a line of half width h and a segment of
// normal segmentNormal: the miter, or segmentNormal itself when the turn is
// too sharp (the bevel covers it) or the directions cancel.
struct JoinSide {
    Point normal;
    float length;
};

// Compared with the dot product of two unit directions, that is the cosine of the turn. At this
// limit a miter is h / sqrt((1 - 0.75) / 2), about 2.83 h long; sharper turns would grow spikes
// without bound.
constexpr float kBevelBelow = -0.75f;

// For a right-angle turn from (1, 0) to (0, 1) the sum is (1, 1), so m is (-0.707, 0.707). Its
// projection on the segment normal (-1, 0) is 0.707 and the length becomes 1.414 h: the corner
// lands at (-h, h), exactly h away from both centre lines.
inline JoinSide MiterSide(Point u0, Point u1, Point segmentNormal, float h)
{
    if (Dot(u0, u1) < kBevelBelow)
        return {segmentNormal, h};
    const Point s = u0 + u1;
    const float sLength = Length(s);
    // Opposite directions have already left through the bevel test, so a sum this short means that
    // both directions are zero, as with three coinciding points.
    if (sLength < 1e-6f)
        return {segmentNormal, h};
    const Point m = Perpendicular(s) / sLength;
    const float projection = Dot(m, segmentNormal);
    // A zero-length segment has a zero normal and therefore a zero projection; returning here
    // avoids dividing by it.
    if (std::abs(projection) < 1e-6f)
        return {segmentNormal, h};
    return {m, h / projection};
}

// The vertices stay in client memory and are read during glDrawArrays, so they need to live only
// until this returns. No buffer may be bound to GL_ARRAY_BUFFER, or the pointer would be taken as
// an offset into it. A stride of 0 means tightly packed pairs.
void DrawVertexArray(const float* vertices, int first, int count, int strideBytes, GLenum mode)
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, strideBytes, vertices);
    glDrawArrays(mode, first, count);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

// Sets neither colour, texture nor program: whatever is current applies. The corners go round the
// perimeter, as GL_QUADS needs.
void TexturedQuad(const juce::Rectangle<float>& area)
{
    const float x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(x, y);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(x, y + h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(x + w, y + h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(x + w, y);
    glEnd();
}

// --- pure geometry -----------------------------------------------------------------

unsigned EllipseSegmentCount(float rx, float ry)
{
    // The cast drops the fraction: a radius of 30 gives the minimum of 20, a radius of 101 gives
    // 50. From radius 40 up, a circle's segment stays near 12.6 units long.
    return static_cast<unsigned>(std::max(0.5f * std::max(rx, ry), 20.0f));
}

VertexList EllipseFanVertices(Point centre, float rx, float ry)
{
    const unsigned n = EllipseSegmentCount(rx, ry);
    const float step = juce::MathConstants<float>::twoPi / static_cast<float>(n);
    // One sine and cosine serve the whole perimeter: each unit vector is the previous one turned
    // by step, which saves two trigonometric calls per point.
    const float c = std::cos(step), s = std::sin(step);
    VertexList vertices;
    vertices.reserve(2 * (n + 2));
    AddVertex(vertices, centre);
    Point u(0.0f, 1.0f);
    // The loop runs to n inclusive so that the last point falls on the first again (up to
    // rounding) and closes the fan.
    for (unsigned i = 0; i <= n; ++i) {
        AddVertex(vertices, {centre.x + rx * u.x, centre.y + ry * u.y});
        u = {u.x * c - u.y * s, u.x * s + u.y * c};
    }
    return vertices;
}

void AddArcPoints(PointList& points, int n, Point centre, float radius, float start, float end)
{
    // The n test also guards the division below. Arcs have to be given with rising angles; a
    // reversed pair yields no points.
    if (start >= end || n <= 0)
        return;
    for (int i = 0; i <= n; ++i) {
        // Each angle is computed from i instead of being added up, so rounding does not build up
        // along the arc.
        const float angle = start + static_cast<float>(i) * (end - start) / static_cast<float>(n);
        points.emplace_back(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    }
}

// The far points lie to the side (s.y, -s.x) of the direction s, opposite to Perpendicular: a line
// running along +x gets its band towards smaller y. The offset is width long at every point with a
// direction, without the lengthening a mitred corner would have.
VertexList PolylineBandVertices(const PointList& points, float width)
{
    VertexList vertices;
    const size_t count = points.size();
    if (count < 3)
        return vertices;
    // An exact comparison, so a loop counts as closed only if its last point is a copy of the
    // first.
    const bool closed = points.front() == points.back();
    vertices.reserve(4 * count);
    for (size_t i = 0; i < count; ++i) {
        const Point current = points[i];
        // In a closed line the last point repeats the first, so the neighbour before point 0 is
        // count - 2 and the one after the last is point 1. Using the duplicate itself would give a
        // zero difference and a wrong direction at the seam.
        const Point previous = i > 0 ? points[i - 1] : (closed ? points[count - 2] : points[0]);
        const Point next = i + 1 < count ? points[i + 1] : (closed ? points[1] : points[count - 1]);
        // At an open end one difference is zero: the other one alone gives the direction.
        const Point s = Normalised(current - previous) + Normalised(next - current);
        const float length = Length(s);
        // Where the line doubles straight back the two directions cancel, and the band narrows to
        // the line itself at that point.
        const Point offset = length > 0.0f ? Point(s.y, -s.x) * (width / length) : Point();
        AddVertex(vertices, current);
        AddVertex(vertices, current + offset);
    }
    return vertices;
}

void FlattenPathToPolylines(const juce::Path& path, std::vector<PointList>& out)
{
    bool hasSegment = false;
    for (juce::Path::Iterator it(path); it.next();)
        if (it.elementType == juce::Path::Iterator::lineTo || it.elementType == juce::Path::Iterator::quadraticTo ||
            it.elementType == juce::Path::Iterator::cubicTo)
            hasSegment = true;
    // A path of bare moves and closes adds no list at all, so out keeps what it had.
    if (!hasSegment)
        return;
    juce::PathFlatteningIterator flattened(path, juce::AffineTransform(), 0.6f);
    bool startNew = true;
    while (flattened.next()) {
        if (startNew)
            out.emplace_back();
        // A segment adds only its start, since its end is the start of the next one; the closing
        // segment adds its end too. A closed triangle A B C thus becomes A, B, C, A, with the
        // first point repeated as the closed-line tests expect.
        out.back().emplace_back(flattened.x1, flattened.y1);
        startNew = flattened.closesSubPath;
        if (flattened.closesSubPath)
            out.back().emplace_back(flattened.x2, flattened.y2);
    }
}

void BezierToPoints(const std::vector<CubicSegment>& segments, PointList& out)
{
    out.clear();
    for (const CubicSegment& segment : segments) {
        for (float t = 0.0f; t < 1.0f; t += 0.05f) {
            const float u = 1.0f - t;
            // The cubic Bernstein weights, which sum to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and
            // 1/8. A segment's own end is left out because the next segment is expected to start
            // there.
            out.push_back(segment.p0 * (u * u * u) + segment.p1 * (3.0f * u * u * t) +
                          segment.p2 * (3.0f * u * t * t) + segment.p3 * (t * t * t));
        }
    }
    if (!segments.empty())
        out.push_back(segments.back().p3);
}

void AddVertex(VertexList& vertices, Point point)
{
    vertices.push_back(point.x);
    vertices.push_back(point.y);
}

void StrokePolyline(const PointList& points, VertexList& out, float width)
{
    // Kept per thread: a render pass that strokes every frame allocates only while the lines grow.
    thread_local PointList scratch;
    StrokePolyline(points, out, width, scratch);
}

// Pads the points with neighbours at both ends so that the loop treats each segment alike: segment
// i runs from extended[i] to extended[i + 1] and also reads extended[i - 1] and extended[i + 2].
// The padded list must therefore hold segments + 3 points, which both branches below provide.
void StrokePolyline(const PointList& points, VertexList& out, float width, PointList& extended)
{
    out.clear();
    const size_t N = points.size();
    if (N < 2)
        return;
    extended.clear();
    extended.reserve(N + 3);
    size_t segments = 0;
    // N > 2 is needed because the closed branch reads extended[3]. The small tolerance accepts
    // loops whose end was computed rather than copied.
    const bool closed = N > 2 && points.front().getDistanceFrom(points.back()) < 0.0001f;
    if (closed) {
        // The square A B C D A (N = 5) becomes D A B C D A B C. The five segments are its four
        // sides and then A B once more, which carries the strip over the seam at A.
        extended.push_back(points[N - 2]);
        extended.insert(extended.end(), points.begin(), points.end());
        // Snaps a nearly equal end onto the start. It has to come before the copies below: with N
        // = 3, extended[3] is this very point.
        extended[N] = points.front();
        extended.push_back(extended[2]);
        extended.push_back(extended[3]);
        segments = N;
    } else {
        // Mirrors the neighbour through the end point, so the line seems to run straight on and
        // the end gets a plain perpendicular edge. For (0, 0), (10, 0) the added points are (-10,
        // 0) and (20, 0).
        extended.push_back(points[0] * 2.0f - points[1]);
        extended.insert(extended.end(), points.begin(), points.end());
        extended.push_back(points[N - 1] * 2.0f - points[N - 2]);
        segments = N - 1;
    }
    const float h = width / 2.0f;
    // At most seven vertices a segment, written in place (no capacity check per vertex).
    out.resize(2 * (7 * segments));
    // A raw pointer into out, valid because out is not resized again until the final trim.
    float* write = out.data();
    const auto put = [&write](Point p) {
        write[0] = p.x;
        write[1] = p.y;
        write += 2;
    };
    // Each direction is normalised once and handed on to the next segment.
    Point u0 = Normalised(extended[1] - extended[0]);
    Point u1 = Normalised(extended[2] - extended[1]);
    for (size_t i = 1; i <= segments; ++i) {
        const Point b = extended[i], c = extended[i + 1];
        const Point u2 = Normalised(extended[i + 2] - c);
        const Point nSeg = Perpendicular(u1);
        const Point nIn = Perpendicular(u0);
        // With a bevel the segment keeps this plain perpendicular start; otherwise the miter
        // replaces it.
        JoinSide startSide{nSeg, h};
        if (Dot(u0, u1) < kBevelBelow) {
            // The bevel goes on the outer side of the turn.
            const float cross = u0.x * u1.y - u0.y * u1.x;
            // A positive cross product means the line turns towards its Perpendicular side, so the
            // outer side is the minus side. Turning from (1, 0) to (-0.8, 0.6) gives a dot of -0.8
            // and a cross of 0.6: the bevel spans (0.6 h, 0.8 h) and (0, -h) from b, and b itself
            // completes the triangle.
            if (cross > 0.0f) {
                put(b - nSeg * h);
                put(b - nIn * h);
            } else {
                put(b + nIn * h);
                put(b + nSeg * h);
            }
            put(b);
        } else {
            startSide = MiterSide(u0, u1, nSeg, h);
        }
        // The end side meets the next segment's start side.
        const JoinSide endSide = MiterSide(u1, u2, nSeg, h);
        const Point startOffset = startSide.normal * startSide.length;
        const Point endOffset = endSide.normal * endSide.length;
        // Plus and minus sides alternate, as a triangle strip needs; the four points form this
        // segment's two triangles, and the strip continues into the next segment's points.
        put(b + startOffset);
        put(b - startOffset);
        put(c + endOffset);
        put(c - endOffset);
        u0 = u1;
        u1 = u2;
    }
    // Cuts off the room reserved for bevels that did not occur; the pointer difference counts
    // floats, not vertices.
    out.resize(static_cast<size_t>(write - out.data()));
}

std::vector<SegmentBatch> PlanSegmentBatches(const float* records, int count, int margin)
{
    std::vector<SegmentBatch> batches;
    PlanSegmentBatches(records, count, margin, batches);
    return batches;
}

// Expects x to rise from record to record. With x = 0 to 99 and a margin of 2, the first batch
// uploads records 0 to 63 but its quad ends at 61. The next starts at record 59, and its quad runs
// from 61 to 99 + 2 = 101. Neighbouring quads share an edge, while their records overlap by the
// margin on both sides of it.
void PlanSegmentBatches(const float* records, int count, int margin, std::vector<SegmentBatch>& batches)
{
    batches.clear();
    if (count <= 0 || records == nullptr)
        return;
    const auto x = [records](int index) { return records[2 * index]; };
    // Walking back from index (itself included): the first record at or left of limit.
    const auto walkBack = [&x](int index, float limit) {
        while (index > 0 && x(index) > limit)
            --index;
        return index;
    };
    const float m = static_cast<float>(margin);
    int start = 0;
    int remaining = count;
    int iteration = 0;
    float x0 = x(0);
    for (;;) {
        const int n = std::min(remaining, kSegmentBatch);
        int last = 0;
        float right = 0.0f;
        if (remaining <= kSegmentBatch) {
            last = start + n - 1;
            right = x(last) + m;
        } else {
            const float xl = x(start + n - 1);
            // The quad stops a margin short of the last uploaded record, so what lies just right
            // of its edge is still among the batch's records.
            last = walkBack(start + n - 1, xl - m);
            right = x(last);
        }
        batches.push_back({start, n, x0, right, iteration});
        if (remaining <= n)
            break;
        // Steps back a further margin from the edge, so the next batch also knows the records just
        // left of its quad.
        const int next = walkBack(last, right - m);
        if (next <= start)
            break; // the batches would not advance: the margin is too wide for the records
        start = next;
        // Taken from last, not from the new start: the quad begins where the previous one ended,
        // although its records begin earlier.
        x0 = x(last);
        remaining = count - start;
        ++iteration;
    }
}

// --- drawing -----------------------------------------------------------------------

void SetColour(juce::Colour colour)
{
    glColor4f(colour.getRed() * kByteToFloat, colour.getGreen() * kByteToFloat, colour.getBlue() * kByteToFloat,
              colour.getAlpha() * kByteToFloat);
}

void DrawVertices(const VertexList& vertices, juce::Colour colour, unsigned mode)
{
    // Fewer than two floats hold no vertex. The colour set below remains the current GL colour
    // after the call.
    if (vertices.size() < 2)
        return;
    SetColour(colour);
    DrawVertexArray(vertices.data(), 0, static_cast<int>(vertices.size() / 2), 0, mode);
}

// Changes only the colour and the vertex array state, so FillPath can run it as the cover pass
// under the stencil test.
void FillRect(const juce::Rectangle<float>& rectangle, juce::Colour colour)
{
    const float x = rectangle.getX(), y = rectangle.getY();
    const float w = rectangle.getWidth(), h = rectangle.getHeight();
    const float corners[] = {x, y, x + w, y, x + w, y + h, x, y + h};
    SetColour(colour);
    DrawVertexArray(corners, 0, 4, 0, GL_QUADS);
}

void DrawEllipse(juce::Colour colour, Point centre, float rx, float ry)
{
    const VertexList vertices = EllipseFanVertices(centre, rx, ry);
    SetColour(colour);
    DrawVertexArray(vertices.data(), 0, static_cast<int>(vertices.size() / 2), 0, GL_TRIANGLE_FAN);
}

void DrawEllipseOutline(juce::Colour colour, Point centre, float rx, float ry, float lineWidth)
{
    const unsigned n = EllipseSegmentCount(rx, ry);
    const float step = juce::MathConstants<float>::twoPi / static_cast<float>(n);
    const float c = std::cos(step), s = std::sin(step);
    // The line is centred on the ellipse: with a radius of 50 and a line width of 4 the strip runs
    // between radii 52 and 48.
    const float h = lineWidth / 2.0f;
    VertexList vertices;
    vertices.reserve(4 * (n + 1));
    Point u(0.0f, 1.0f);
    for (unsigned i = 0; i <= n; ++i) {
        AddVertex(vertices, {centre.x + u.x * (rx + h), centre.y + u.y * (ry + h)});
        AddVertex(vertices, {centre.x + u.x * (rx - h), centre.y + u.y * (ry - h)});
        u = {u.x * c - u.y * s, u.x * s + u.y * c};
    }
    SetColour(colour);
    DrawVertexArray(vertices.data(), 0, static_cast<int>(vertices.size() / 2), 0, GL_QUAD_STRIP);
}

void DrawRingSegment(int n, juce::Colour colourA, juce::Colour colourB, Point centre, float radiusA, float radiusB,
                     float start, float end)
{
    PointList arcA, arcB;
    AddArcPoints(arcA, n, centre, radiusA, start, end);
    AddArcPoints(arcB, n, centre, radiusB, start, end);
    // Checking one arc is enough: both are built with the same n, start and end, so they are empty
    // together and their points pair up by index.
    if (arcA.size() < 2)
        return;
    glBegin(GL_QUADS);
    for (size_t i = 0; i + 1 < arcA.size(); ++i) {
        SetColour(colourA);
        glVertex2f(arcA[i].x, arcA[i].y);
        glVertex2f(arcA[i + 1].x, arcA[i + 1].y);
        SetColour(colourB);
        glVertex2f(arcB[i + 1].x, arcB[i + 1].y);
        glVertex2f(arcB[i].x, arcB[i].y);
    }
    glEnd();
}

void DrawPolylineBand(const PointList& points, juce::Colour colourA, juce::Colour colourB, float width)
{
    const VertexList vertices = PolylineBandVertices(points, width);
    if (vertices.empty())
        return;
    glBegin(GL_QUAD_STRIP);
    // Four floats per line point: the point in colour A, then its far point in colour B. OpenGL
    // blends the colours across the band.
    for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
        SetColour(colourA);
        glVertex2f(vertices[i], vertices[i + 1]);
        SetColour(colourB);
        glVertex2f(vertices[i + 2], vertices[i + 3]);
    }
    glEnd();
}

// Works in two passes and needs a target with a stencil buffer, as without one the stencil test
// passes everywhere. The first pass draws the shape into the stencil only, the second runs cover
// on the marked pixels.
void FillWithStencil(const float* vertices, int count, int first, int strideBytes, const std::function<void()>& cover,
                     unsigned mode)
{
    if (vertices == nullptr || count == 0)
        return;
    glEnable(GL_STENCIL_TEST);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // The test fails for every pixel on purpose, so the first operation, GL_INVERT, applies to
    // each one a primitive touches. A pixel under three fan triangles ends up set and counts as
    // inside; one under two is back at 0 and counts as outside.
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    DrawVertexArray(vertices, first, count, strideBytes, mode);
    // Colour writes must be on again before cover runs, or it would paint nothing.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    // Resets a pixel as soon as it is covered, so a cover that overlaps itself paints each pixel
    // only once and a translucent colour is not blended twice.
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    cover();
    glDisable(GL_STENCIL_TEST);
    glClear(GL_STENCIL_BUFFER_BIT);
}

// The bounds have to enclose the whole polygon, since any part outside them is marked but not
// painted.
void FillPath(const VertexList& vertices, const juce::Rectangle<float>& bounds, juce::Colour colour, unsigned mode)
{
    if (vertices.empty())
        return;
    // The cover pass: one quad of the bounds, limited to the marked inside by the stencil test.
    const auto cover = [bounds, colour] { FillRect(bounds, colour); };
    FillWithStencil(vertices.data(), static_cast<int>(vertices.size() / 2), 0, 0, cover, mode);
}

void DrawSegments(const float* records, int count, int margin, const juce::Rectangle<float>& area,
                  const std::function<void(juce::OpenGLShaderProgram&)>& setUniforms,
                  juce::OpenGLShaderProgram& program)
{
    std::vector<SegmentBatch> batches;
    DrawSegments(records, count, margin, area, setUniforms, program, batches);
}

void DrawSegments(const float* records, int count, int margin, const juce::Rectangle<float>& area,
                  const std::function<void(juce::OpenGLShaderProgram&)>& setUniforms,
                  juce::OpenGLShaderProgram& program, std::vector<SegmentBatch>& batches)
{
    PlanSegmentBatches(records, count, margin, batches);
    for (const SegmentBatch& batch : batches) {
        // Uniforms go to the program in use, so it is activated before they are set.
        program.use();
        // Uploads 64 records whatever the batch's count. A last batch of 41 records starting at 59
        // out of 100 reads 23 records past the end, which is why zero records must follow the
        // data.
        program.setUniform("segments", records + 2 * batch.start, 2 * kSegmentBatch);
        program.setUniform("nb_segments", static_cast<GLint>(batch.count));
        program.setUniform("width", batch.right - batch.left);
        program.setUniform("total_width", area.getWidth());
        program.setUniform("offset_x", batch.left);
        program.setUniform("height", area.getHeight());
        program.setUniform("iter", static_cast<GLint>(batch.iteration));
        // Runs after the uniforms above and before the quad, so a caller can add its own values or
        // replace these for each batch.
        setUniforms(program);
        // Only the size of area is used: the quad starts at y = 0, and its x range comes from the
        // batch in the records' own units.
        TexturedQuad({batch.left, 0.0f, batch.right - batch.left, area.getHeight()});
    }
}

void RenderToFrameBuffer(juce::OpenGLFrameBuffer* frameBuffer, const std::function<void()>& draw,
                         juce::Colour clearColour)
{
    if (frameBuffer == nullptr)
        return;
    // The current matrix (the model-view one where the views render): callers draw with their own glOrtho.
    glPushMatrix();
    // Saves the viewport, scissor, blending, clear colour and matrix mode that are changed below
    // or by draw.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    int width = 0, height = 0;
    // An invalid frame buffer leaves the size at 0 x 0. The scissor then keeps the clear and the
    // drawing off whatever target is current, though draw is still called.
    const bool bound = frameBuffer->isValid();
    if (bound) {
        frameBuffer->makeCurrentRenderingTarget();
        width = frameBuffer->getWidth();
        height = frameBuffer->getHeight();
    }
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    // glClear ignores the viewport but obeys the scissor, so the scissor box has to cover the
    // frame buffer before the clear.
    glScissor(0, 0, width, height);
    glLoadIdentity();
    glEnable(GL_BLEND);
    // Colour blends as usual, while alpha adds up as coverage: 0.5 drawn over 0.5 gives 0.5 * (1 -
    // 0.5) + 0.5 = 0.75. Plain alpha blending would give 0.5 and leave the image too transparent
    // when it is composed later.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_ONE);
    glClearColor(clearColour.getFloatRed(), clearColour.getFloatGreen(), clearColour.getFloatBlue(),
                 clearColour.getFloatAlpha());
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    if (bound)
        frameBuffer->releaseAsRenderingTarget();
    // Comes before glPopMatrix because it restores the matrix mode too; the pop then acts on the
    // stack that was pushed, even if draw switched modes.
    glPopAttrib();
    glPopMatrix();
}

void DrawTexture(unsigned texture, int width, int height, bool rotate, bool clear)
{
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Multiplies the current matrix instead of replacing it, so the caller must have loaded the
    // identity, or a matrix it wants combined, beforehand.
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (clear)
        glClear(GL_COLOR_BUFFER_BIT);
    // Texture coordinates run as (1 - x / w, 1 - y / h), which turns the picture by half a turn;
    // it is not a mirror image.
    if (rotate) {
        glBegin(GL_QUADS);
        glTexCoord2f(1.0f, 1.0f);
        glVertex2f(0.0f, 0.0f);
        glTexCoord2f(1.0f, 0.0f);
        glVertex2f(0.0f, h);
        glTexCoord2f(0.0f, 0.0f);
        glVertex2f(w, h);
        glTexCoord2f(0.0f, 1.0f);
        glVertex2f(w, 0.0f);
        glEnd();
    } else {
        TexturedQuad({0.0f, 0.0f, w, h});
    }
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Leaves the viewport to the caller, and source and target must be different textures. It ends
// with frame buffer 0 bound, not the one bound before.
void RenderTextureIntoTexture(unsigned source, unsigned target, unsigned frameBufferId, int width, int height,
                              bool rotate, bool clear)
{
    glActiveTexture(GL_TEXTURE0);
    glPushMatrix();
    glLoadIdentity();
    glBindFramebuffer(GL_FRAMEBUFFER, frameBufferId);
    glBindTexture(GL_TEXTURE_2D, target);
    // The default minifying filter expects mipmaps; with only level 0 allocated, the target could
    // not be sampled without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Allocates new storage on every call, so the target's earlier picture is lost and its
    // contents are undefined until drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    DrawTexture(source, width, height, rotate, clear);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPopMatrix();
}

void DrawEdgeShade(float width, float height, float fadeX, float fadeY, float alpha)
{
    // Clamps alpha to 0 to 1 and rounds it to a whole 255th: 0.5 becomes 128 / 255, about 0.502. A
    // NaN fails both comparisons and gives 0.
    float a = 0.0f;
    if (alpha >= 1.0f)
        a = 1.0f;
    else if (alpha > 0.0f)
        a = static_cast<float>(std::lround(alpha * 255.0f)) / 255.0f;
    const auto edge = [a] { glColor4f(0.0f, 0.0f, 0.0f, a); };
    const auto inner = [] { glColor4f(0.0f, 0.0f, 0.0f, 0.0f); };
    const float w = width, h = height, fx = fadeX, fy = fadeY;
    // The fade needs blending switched on by the caller. The strips overlap in the corners, where
    // both darken the picture: with a = 0.5 the outermost corner reaches 0.75.
    glBegin(GL_QUADS);
    // left, right, top, bottom: outer vertices in the edge colour, inner ones transparent
    edge(), glVertex2f(0.0f, 0.0f), glVertex2f(0.0f, h), inner(), glVertex2f(fx, h), glVertex2f(fx, 0.0f);
    edge(), glVertex2f(w, 0.0f), glVertex2f(w, h), inner(), glVertex2f(w - fx, h), glVertex2f(w - fx, 0.0f);
    edge(), glVertex2f(0.0f, 0.0f), glVertex2f(w, 0.0f), inner(), glVertex2f(w, fy), glVertex2f(0.0f, fy);
    edge(), glVertex2f(0.0f, h), glVertex2f(w, h), inner(), glVertex2f(w, h - fy), glVertex2f(0.0f, h - fy);
    glEnd();
}

void CheckGLError(const char* file, int line)
{
    LogGLErrors(file, line, [] { return static_cast<unsigned>(glGetError()); });
}

void LogGLErrors(const char* file, int line, const std::function<unsigned()>& nextError)
{
    // OpenGL can hold several error flags and hands out one per call, clearing it, so the source
    // is asked until it reports none.
    for (unsigned error = nextError(); error != GL_NO_ERROR; error = nextError()) {
        const char* name = "Unknown error";
        switch (error) {
        case GL_INVALID_ENUM: name = "GL_INVALID_ENUM"; break;
        case GL_INVALID_VALUE: name = "GL_INVALID_VALUE"; break;
        case GL_INVALID_OPERATION: name = "GL_INVALID_OPERATION"; break;
        case GL_OUT_OF_MEMORY: name = "GL_OUT_OF_MEMORY"; break;
        // Other codes, such as stack overflow, keep the generic name; the number logged beside it
        // still identifies them.
        default: break;
        }
        CSingleton<CLog>::GetInstance()->LogArgs("gui", CLog::kWarning, "[OpenGL Error] ", error, ": ", name, " at ",
                                                 file, ": ", line);
    }
}

} // namespace Ondrel::JuceOndrelLib::OpenGLGraphicalUtility
