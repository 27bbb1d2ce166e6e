// The function editor's drawing: the grid and the sustain or loop overlay
// painted by JUCE, the curve, its play positions and the rubber band drawn
// with OpenGL, and the pencil cursor.
#include "widgets/sequencers/FunctionEditor.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

// Below 12 divisions the lines are equally strong. From 12 up a few stand out: every third line
// for 12, every fourth for 16, every eighth for 24, and the rest drop to 0.35.
float FunctionEditor::GridLineAlphaFactor(unsigned n, unsigned i)
{
    constexpr float kFaint = 0.35f;
    if (n < 12)
        return 1.0f;
    if (n == 32)
        return i % 8 == 4 ? 0.675f : (i % 4 != 0 ? kFaint : 1.0f);
    if (n == 16)
        return i % 4 != 0 ? kFaint : 1.0f;
    if (n == 12)
        return i % 3 != 0 ? kFaint : 1.0f;
    return i % 8 != 0 ? kFaint : 1.0f;
}

namespace {

juce::Colour ScaledAlpha(juce::Colour colour, float factor)
{
    // The cast selects withAlpha's 0 to 255 overload instead of the 0 to 1 float one, and the cap
    // stops a factor above 1 from wrapping. Alpha 255 at 0.35 becomes 89.
    return colour.withAlpha(static_cast<juce::uint8>(std::min(255L, std::lround(colour.getAlpha() * factor))));
}

} // namespace

void FunctionEditor::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    const float m = margin;
    const float w = points.UsableWidth();
    const float h = points.UsableHeight();
    const unsigned n = horizontalDivisions;
    juce::Colour line = mGridColour;
    // Running up to and including n draws both outer edges, so 16 divisions give 17 lines. The n >
    // 0 test also keeps the division by n from running on zero.
    for (unsigned i = 0; i <= n && n > 0; ++i) {
        line = ScaledAlpha(mGridColour, GridLineAlphaFactor(n, i));
        g.setColour(line);
        g.fillRect(juce::Rectangle<float>(static_cast<float>(i) * w / static_cast<float>(n) + m, m, 2.0f, h));
    }
    g.setColour(line);
    g.fillRect(juce::Rectangle<float>(m, m, w, 2.0f));
    g.fillRect(juce::Rectangle<float>(m, h + m, w, 2.0f));
    if (bipolar)
        g.fillRect(juce::Rectangle<float>(m, 0.5f * h + m, w, 2.0f));
    g.setColour(ScaledAlpha(mGridColour, 0.35f));
    // Starts at 1 and stops before the count because the top and bottom borders are already drawn.
    // One division draws nothing here; four over a height of 400 give lines at 100, 200 and 300
    // below the margin.
    for (unsigned i = 1; i < verticalDivisions; ++i)
        g.fillRect(juce::Rectangle<float>(m, static_cast<float>(i) * h / static_cast<float>(verticalDivisions) + m, w,
                                          2.0f));
}

void FunctionEditor::PaintOverlay(juce::Graphics& g)
{
    SmartComponent::PaintOverlay(g);
    const float m = margin;
    if (functionMode == 2) {
        LooperPin::DrawLoopRegion(*this, *mStartPin, *mEndPin, g, static_cast<int>(height - 2.0f * m),
                                  static_cast<int>((2.0f * m - static_cast<float>(mStartPin->getHeight())) * 0.5f));
    } else if (functionMode == 1) {
        // The sustain line takes its position from the end pin, so it follows wherever that pin is
        // placed. With the pin at 180, a margin of 20 and a line size of 4, x is 198.
        const float x = static_cast<float>(mEndPin->getX()) + m - std::max(0.5f * mPinLineSize, 1.0f);
        g.setColour(mPinColour);
        g.drawLine(x, m, x, height - m, mPinLineSize);
    }
}

// --- OpenGL ----------------------------------------------------------------------------------

FunctionEditor::RenderState FunctionEditor::CaptureRenderState() const
{
    // The snapshot holds values rather than component pointers, so the render pass can use its
    // copy without touching the points or segments.
    RenderState state;
    FunctionTrace& trace = state.trace;
    trace.width = width;
    trace.height = height;
    trace.margin = margin;
    trace.edgeContinuity = points.edgeContinuity;
    trace.sCurve = points.sCurveTension;
    trace.maxTension = points.maxTension;
    // The point list's size follows the component's, like the drawing area's; both ratios are 1 then.
    const float xs = points.width > 0.0f ? width / points.width : 1.0f;
    const float ys = points.height > 0.0f ? height / points.height : 1.0f;
    // std::clamp needs its lower bound not to exceed the upper one, so a negative maximum is
    // raised to 0, which flattens the bends.
    const float limit = std::max(points.maxTension, 0.0f);
    trace.nodes.reserve(points.size());
    for (const FunctionPoint& record : points) {
        // Point and segment are followed unchecked: each record needs both components before
        // anything is published.
        const juce::Point<int> centre = record.point->getBounds().getCentre();
        trace.nodes.push_back({static_cast<float>(centre.x) * xs, static_cast<float>(centre.y) * ys,
                               std::clamp(record.segment->GetBend(), -limit, limit)});
    }
    state.selection = selectionRectangle;
    state.bipolar = bipolar;
    state.curveColour = mCurveColour;
    state.feedbackColour = mFeedbackColour;
    state.scale = points.scale;
    return state;
}

void FunctionEditor::PublishRenderState()
{
    // Passing false never clears renderDirty, so a rebuild that is still pending stays pending.
    Publish(false);
}

void FunctionEditor::MarkRenderDirty()
{
    Publish(true);
}

void FunctionEditor::Publish(bool rebuild)
{
    // Captured before locking, so the render pass waits only for a swap. The replaced state is
    // destroyed after the lock is released.
    RenderState state = CaptureRenderState();
    {
        const std::lock_guard<std::mutex> lock(mRenderLock);
        std::swap(mPublished, state);
        // Under the lock: the render pass takes the flag with the state it belongs to.
        if (rebuild)
            renderDirty = true;
    }
    // Set after the state is stored. Set earlier, the render pass could clear the flag, copy the
    // old state and miss the new one until the next publish.
    mStateDirty = true;
    TriggerOpenGLRepaint();
}

FunctionTrace::Marker FunctionEditor::ComputeFeedbackMarker(bool primary) const
{
    const RenderState state = CaptureRenderState();
    // DrawCurve computes the same side length, so the two must change together. A point size of 40
    // at scale 1 gives 20.
    const float side = state.scale * static_cast<float>(mPointSize) * 0.5f;
    return primary ? state.trace.ComputeMarker(feedbackSegment, feedbackPhase, side)
                   : state.trace.ComputeMarker(feedbackSegmentAdditional, feedbackPhaseAdditional, side);
}

void FunctionEditor::SetCurveUniforms(const RenderState& state, const FunctionTrace::Marker& primary,
                                      const FunctionTrace::Marker& additional, float time,
                                      const UniformSetter& set) const
{
    const auto one = [&set](const char* name, float value) { set(name, &value, 1); };
    const auto colour = [&set](const char* name, juce::Colour c) {
        // The array lives only for this call, so a setter must use or copy the values at once.
        const float rgba[] = {c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha()};
        set(name, rgba, 4);
    };
    const float scale = state.scale;
    // Only an explicit width is scaled, as a tenth of the editor's width already follows its size.
    // At width 800 a setting of -1 gives 80; a setting of 30 at scale 1.5 gives 45.
    const float feedbackWidth =
        std::max(1.0f, mFeedbackWidth < 0.0f ? 0.1f * state.trace.width : mFeedbackWidth * scale);
    const auto centreX = [](const FunctionTrace::Marker& marker) {
        return marker.valid ? std::floor(marker.x + marker.width / 2.0f) : 0.0f;
    };
    // Primary segment 0 turns the feedback off on both curve and fill, whatever the additional
    // position holds.
    const bool feedbackOn = feedbackSegment != 0;
    one("time", time);
    one("looped", mEdgeContinuity ? 1.0f : 0.0f);
    one("thickness", std::max(1.0f, 2.4f * scale));
    one("glow_size", 6.0f * scale);
    one("fill_under_curve", 1.0f);
    one("alpha_fill", 1.0f);
    one("bipolar", state.bipolar ? 1.0f : 0.0f);
    colour("color", state.curveColour);
    one("curve_feedback", feedbackOn ? 1.0f : 0.0f);
    one("fill_feedback", feedbackOn ? 1.0f : 0.0f);
    one("feedback_width", feedbackWidth);
    one("feedback_x0", centreX(primary));
    one("feedback_x1", mStereoFeedback ? centreX(additional) : 0.0f);
    colour("feedback_color", state.feedbackColour);
    // The point type sends the same 0 as the smooth scanner; its round markers are drawn
    // separately in DrawCurve.
    one("feedback_type", mFeedbackType == kPoint ? 0.0f : static_cast<float>(mFeedbackType));
    one("stereo", mStereoFeedback ? 1.0f : 0.0f);
    one("margin_bottom", static_cast<float>(mPointSize) * 0.43f * scale);
}

void FunctionEditor::RenderOpenGLWithinParentContext()
{
    // Leaving before the flags are read keeps a published state waiting for a later frame.
    DeclarativeUI::OndrelContext* context = GetContext();
    if (context == nullptr)
        return;
    bool rebuild = false;
    // The flag is cleared before the copy, so a publish that arrives meanwhile sets it again and
    // the next frame picks it up.
    if (mStateDirty.exchange(false)) {
        const std::lock_guard<std::mutex> lock(mRenderLock);
        // Copy assignment keeps the frame copy's storage once it is large enough.
        mFrame = mPublished;
        rebuild = renderDirty.exchange(false);
    }
    // Without a rebuild the old vertices are drawn with the new settings, which keeps rubber band
    // and colour changes cheap.
    if (rebuild)
        vertexCount = mFrame.trace.BuildVertices(curveVertices);
    if (vertexCount < 1)
        return;
    DrawCurve();
}

void FunctionEditor::DrawCurve()
{
    using namespace juce::gl;
    namespace GL = OpenGLGraphicalUtility;
    // Dereferenced without a check: the caller has already made sure that a context exists.
    DeclarativeUI::OndrelContext& context = *GetContext();
    const RenderState& state = mFrame;
    const float w = state.trace.width;
    const float h = state.trace.height;

    const auto now = std::chrono::steady_clock::now();
    // The first frame starts the clock (adding the clock's whole count would leave the shader's
    // time too large for float precision).
    if (lastFrameTime != std::chrono::steady_clock::time_point{})
        animationTime +=
            static_cast<float>(std::chrono::duration_cast<std::chrono::microseconds>(now - lastFrameTime).count()) *
            1e-6f;
    lastFrameTime = now;

    struct Frame {
        FunctionTrace::Marker primary;
        FunctionTrace::Marker additional;
        float time;
    } frame;
    const float side = state.scale * static_cast<float>(mPointSize) * 0.5f;
    // Markers are computed per frame from the atomics, so a moving play position needs no new
    // published state.
    frame.primary = state.trace.ComputeMarker(feedbackSegment, feedbackPhase, side);
    if (mStereoFeedback)
        frame.additional = state.trace.ComputeMarker(feedbackSegmentAdditional, feedbackPhaseAdditional, side);
    frame.time = animationTime;

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit is one pixel with y pointing up from the bottom edge, while component coordinates
    // point down. That is why the shapes below subtract their y from h.
    glOrtho(0.0, w, 0.0, h, -w, w);
    glMatrixMode(GL_MODELVIEW);
    context.UseShader("common/FunctionTracer");
    // If there is no program only the curve is skipped; the rubber band and markers are still
    // drawn.
    if (juce::OpenGLShaderProgram* program = context.GetCurrentShaderProgram()) {
        // Matches the glow_size uniform rounded up to whole pixels: 6 at scale 1, 9 at scale 1.5.
        const int overlap = static_cast<int>(std::ceil(6.0f * state.scale));
        // Two captures: the call stays within std::function's own storage (no allocation).
        GL::DrawSegments(
            curveVertices.data(), vertexCount, overlap, {0.0f, 0.0f, w, h},
            [this, &frame](juce::OpenGLShaderProgram& used) {
                SetCurveUniforms(mFrame, frame.primary, frame.additional, frame.time,
                                 [&used](const char* name, const float* values, int count) {
                                     // Four values go out as a colour and anything else as a
                                     // single float, so a uniform with two or three values would
                                     // need its own branch.
                                     if (count == 4)
                                         used.setUniform(name, values[0], values[1], values[2], values[3]);
                                     else
                                         used.setUniform(name, values[0]);
                                 });
            },
            *program, mBatches);
    }
    context.UseShader("common/Default");
    const juce::Rectangle<int>& band = state.selection;
    // The lower edge becomes the rectangle's origin: in a height of 400, a band from y 50 to 150
    // starts at 250.
    if (band.getWidth() > 0 && band.getHeight() > 0)
        GL::FillRect({static_cast<float>(band.getX()), h - static_cast<float>(band.getBottom()),
                      static_cast<float>(band.getWidth()), static_cast<float>(band.getHeight())},
                     juce::Colours::white.withAlpha(0.5f));
    if (mFeedbackType == kPoint) {
        const float radius = static_cast<float>(mFeedbackPointSize) * 0.5f * state.scale;
        // The marker supplies only the centre, its width serving for both axes; the radius comes
        // from the feedback point size, 17.5 for 35 at scale 1.
        for (const FunctionTrace::Marker* marker : {&frame.primary, &frame.additional})
            if (marker->valid)
                GL::DrawEllipse(state.curveColour,
                                {marker->x + marker->width / 2.0f, h - marker->y - marker->width / 2.0f}, radius,
                                radius);
    }
    // glPopMatrix acts on the stack of the current mode, so projection must be selected again to
    // undo the push above.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

juce::Image FunctionEditor::MakePencilImage(const juce::Font& iconFont)
{
    // The last argument clears the image to transparent, so only the glyph shows in the cursor.
    juce::Image image(juce::Image::ARGB, kPencilCursorSize, kPencilCursorSize, true);
    juce::Graphics g(image);
    g.setColour(juce::Colours::black);
    g.setFont(iconFont.withHeight(static_cast<float>(kPencilCursorSize)));
    // The baseline lies on the image's bottom edge and the glyph is moved 5 pixels left. The hot
    // spot is the bottom left pixel, so moving the glyph shifts it against the point that draws.
    g.drawSingleLineText(juce::String::charToString(kPencilGlyph), -5, kPencilCursorSize,
                         juce::Justification::left);
    return image;
}

} // namespace Ondrel::JuceOndrelLib
