#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace juce {
class OpenGLFrameBuffer;
class OpenGLShaderProgram;
} // namespace juce

namespace Ondrel::JuceOndrelLib::DeclarativeUI {
class OndrelContext;
}

// Drawing functions for widgets that render themselves with OpenGL: the
// fixed-function pipeline (immediate mode, client vertex arrays, stencil) in
// the coordinates the caller set up. Every function that draws must run on
// the thread that owns the current OpenGL context (the GUI's render thread).
// The geometry helpers (vertex lists, batch plans) are pure and run anywhere.
namespace Ondrel::JuceOndrelLib::OpenGLGraphicalUtility {

using Point = juce::Point<float>;
using PointList = std::vector<Point>;
// x0, y0, x1, y1, ...
using VertexList = std::vector<float>;

// Primitive modes callers pass to the stencil fills (GL_TRIANGLE_FAN, GL_TRIANGLE_STRIP).
constexpr unsigned kTriangleStrip = 5;
constexpr unsigned kTriangleFan = 6;

struct CubicSegment {
    Point p0, p1, p2, p3;
};

// --- pure geometry -----------------------------------------------------------------
// Segments of an ellipse's perimeter: half the larger radius, at least 20.
unsigned EllipseSegmentCount(float rx, float ry);
// The centre, then the n + 1 perimeter points from (0, ry) round and back to it.
VertexList EllipseFanVertices(Point centre, float rx, float ry);
// Appends n + 1 points on the arc from start to end (radians); nothing when start >= end.
void AddArcPoints(PointList& points, int n, Point centre, float radius, float start, float end);
// The band along a polyline on one side: (line point, far point) pairs; empty below 3 points.
VertexList PolylineBandVertices(const PointList& points, float width);
// One point list per closed sub-path (tolerance 0.6), appended to out.
void FlattenPathToPolylines(const juce::Path& path, std::vector<PointList>& out);
// 20 points per segment (t = 0 ... 0.95) and the last segment's end.
void BezierToPoints(const std::vector<CubicSegment>& segments, PointList& out);
// The triangle strip of a thick line: square ends when open, mitred joins,
// a bevel on the outer side of turns sharper than about 139 degrees.
void StrokePolyline(const PointList& points, VertexList& out, float width);
// The same with the caller's scratch list: a caller that keeps both lists allocates nothing per call.
void StrokePolyline(const PointList& points, VertexList& out, float width, PointList& scratch);
void AddVertex(VertexList& vertices, Point point);

// One batch of DrawSegments: the records it uploads and the quad it covers.
struct SegmentBatch {
    int start;    // first uploaded record
    int count;    // "nb_segments"
    float left;   // "offset_x": where the quad begins
    float right;  // where it ends ("width" = right - left)
    int iteration;
};
// Batches of at most 64 records whose quads tile the records' x range plus the margin.
std::vector<SegmentBatch> PlanSegmentBatches(const float* records, int count, int margin);
// The same plan into out, reusing its storage (a frame that allocates nothing once warm).
void PlanSegmentBatches(const float* records, int count, int margin, std::vector<SegmentBatch>& out);

// --- drawing -----------------------------------------------------------------------
// One GL_QUADS quad over the rectangle with texture coordinates (0, 0) at its
// origin corner to (1, 1) at the opposite one (the texture passes' quad).
void TexturedQuad(const juce::Rectangle<float>& area);
// glColor4f with the colour's bytes / 255.
void SetColour(juce::Colour colour);
// The vertex list (x, y pairs) drawn as one primitive of the mode in the colour.
void DrawVertices(const VertexList& vertices, juce::Colour colour, unsigned mode);
void FillRect(const juce::Rectangle<float>& rectangle, juce::Colour colour);
void DrawEllipse(juce::Colour colour, Point centre, float rx, float ry);
void DrawEllipseOutline(juce::Colour colour, Point centre, float rx, float ry, float lineWidth);
// A ring sector shaded from colour A at radius A to colour B at radius B.
void DrawRingSegment(int n, juce::Colour colourA, juce::Colour colourB, Point centre, float radiusA, float radiusB,
                     float start, float end);
void DrawPolylineBand(const PointList& points, juce::Colour colourA, juce::Colour colourB, float width);
// Marks the inside (even-odd) of the drawn primitives in the stencil buffer,
// then runs cover where it is marked; nothing for a null pointer or no vertex.
void FillWithStencil(const float* vertices, int count, int first, int strideBytes, const std::function<void()>& cover,
                     unsigned mode);
// The polygon of a vertex list filled by the even-odd rule (callers pass kTriangleFan).
void FillPath(const VertexList& vertices, const juce::Rectangle<float>& bounds, juce::Colour colour, unsigned mode);
// Shader-drawn segment records (x, value) in batches of 64; records must be
// followed by 64 zero records.
void DrawSegments(const float* records, int count, int margin, const juce::Rectangle<float>& area,
                  const std::function<void(juce::OpenGLShaderProgram&)>& setUniforms,
                  juce::OpenGLShaderProgram& program);
// The same, planning into the caller's batch storage.
void DrawSegments(const float* records, int count, int margin, const juce::Rectangle<float>& area,
                  const std::function<void(juce::OpenGLShaderProgram&)>& setUniforms,
                  juce::OpenGLShaderProgram& program, std::vector<SegmentBatch>& batches);
// Draws into the frame buffer (cleared first); nothing for a null one.
void RenderToFrameBuffer(juce::OpenGLFrameBuffer* frameBuffer, const std::function<void()>& draw,
                         juce::Colour clearColour);
void DrawTexture(unsigned texture, int width, int height, bool rotate, bool clear);
void RenderTextureIntoTexture(unsigned source, unsigned target, unsigned frameBufferId, int width, int height,
                              bool rotate, bool clear);
// Darkens the borders of (0, 0)-(w, h) towards the edges.
void DrawEdgeShade(float width, float height, float fadeX, float fadeY, float alpha);

// Logs every pending OpenGL error ("gui", warning).
void CheckGLError(const char* file, int line);
// The logging loop of CheckGLError over any error source (0 ends it).
void LogGLErrors(const char* file, int line, const std::function<unsigned()>& nextError);

} // namespace Ondrel::JuceOndrelLib::OpenGLGraphicalUtility
