// The ADSR editor's two drawings: software painting, and the OpenGL pass with the voice's feedback.
#include "widgets/envelopes/ADSREnvelope.h"

#include "DeclarativeUI/views/OndrelContext.h"
#include "graphics/lookandfeel/ALookAndFeel.h"
#include "graphics/drawables/OpenGLGraphicalUtility.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// The alpha factor of vertical grid line i of n: every few lines stand out on the usual divisions.
float GridLineFactor(int n, int i)
{
    if (n <= 11)
        return 1.0f;
    if (n == 12)
        return i % 3 == 0 ? 1.0f : 0.35f;
    if (n == 16)
        return i % 4 == 0 ? 1.0f : 0.35f;
    if (n == 32)
        return i % 8 == 0 ? 1.0f : (i % 4 == 0 ? 0.675f : 0.35f);
    return i % 8 == 0 ? 1.0f : 0.35f;
}

juce::Colour ScaledAlpha(juce::Colour colour, float factor)
{
    // Limited to 0 ... 255 before narrowing to eight bits, where 300 would wrap to 44. As an
    // example, alpha 76 at factor 0.35 becomes 27.
    const int alpha = std::min(255, juce::roundToInt(static_cast<float>(colour.getAlpha()) * factor));
    return colour.withAlpha(static_cast<juce::uint8>(std::max(0, alpha)));
}

// Replaces just the FLT_MAX that the constructor puts in for unread values; any other value passes
// unchanged.
float Finite(float v)
{
    return v == FLT_MAX ? 0.0f : v;
}

// DrawSegments reads 64 records past the last one.
constexpr int kBatchPadding = 64;

} // namespace

// Without feedback this merely sets the flag, and callers ask for their own repaint. With OpenGL
// the snapshot is rebuilt first and the frame requested second, so that the frame finds the new
// state.
void ADSREnvelope::MarkDirty()
{
    mDirty = true;
    if (mFeedbackType == kNoFeedback)
        return;
    RefreshRenderSnapshot();
    TriggerOpenGLRepaint();
}

// Gathers what the curve builder needs as plain values, so both drawings start from the same
// shape.
ADSRCurve::Shape ADSREnvelope::CurveShape() const
{
    ADSRCurve::Shape shape;
    for (int i = 0; i < 5; ++i) {
        const juce::Point<int> c = Centre(i);
        shape.centres[static_cast<std::size_t>(i)] = {static_cast<float>(c.x), static_cast<float>(c.y)};
    }
    // The fallback applies to an unbound role. A bound one that has not been read yet gives 0, a
    // straight piece.
    const auto curve = [this](int role, float fallback) { return Bound(role) ? Finite(mValues[static_cast<std::size_t>(role)]) : fallback; };
    shape.bends[0] = curve(kAttackCurve, 0.0f);
    shape.bends[1] = curve(kDecayCurve, mFakeDecayReleaseCurve);
    // A fake release bend of 0 means "use the shared one": with 10 for decay and release together
    // and 0 for release, both pieces bend by 10.
    shape.bends[2] = curve(kReleaseCurve, mFakeReleaseCurve != 0.0f ? mFakeReleaseCurve : mFakeDecayReleaseCurve);
    shape.plateau = mSustainStyle == SustainStyle::kLine ? mSustainWidth : 0.0f;
    shape.height = static_cast<float>(getHeight());
    return shape;
}

// Builds the curve first, because the feedback point is located on the finished trace.
ADSRCurve::Trace ADSREnvelope::TraceCurve() const
{
    const ADSRCurve::Shape shape = CurveShape();
    ADSRCurve::Trace trace = ADSRCurve::Build(shape);
    ADSRCurve::Feedback feedback;
    // Phase 0 yields no feedback point, so an unbound or unread phase shows nothing.
    feedback.phase = Bound(kFeedbackPhase) ? static_cast<int>(Finite(mValues[kFeedbackPhase])) : 0;
    // The level is optional and is filled in just when its parameter is bound; an empty one leaves
    // the position to place the point. The constructor rules out both being bound.
    if (Bound(kFeedbackValue))
        feedback.level = Finite(mValues[kFeedbackValue]);
    feedback.position = Bound(kFeedbackPhasePosition) ? Finite(mValues[kFeedbackPhasePosition]) : 0.0f;
    trace.feedback = ADSRCurve::FeedbackPoint(shape, trace, feedback);
    return trace;
}

// A result with alpha 0 means "no tint", and callers test for that. A disable colour that is
// itself fully transparent therefore leaves the normal colours in place.
juce::Colour ADSREnvelope::DisabledColour() const
{
    return IsDisabledHere() && mDisableColour.getAlpha() != 0 ? mDisableColour : juce::Colour(0x00000000);
}

juce::Colour ADSREnvelope::CurveColour() const
{
    if (const juce::Colour disabled = DisabledColour(); disabled.getAlpha() != 0)
        return disabled;
    // withAlpha replaces the alpha rather than scaling it, so the default highlight 0x0000A8FF,
    // transparent by itself, is drawn as 0x9900A8FF. The background status keeps the alpha of the
    // default colour.
    switch (mStatus) {
    case 3: return Foreground().GetColour();
    case 2: return mHighlightColour.withAlpha(static_cast<juce::uint8>(0x99));
    case 1: return Foreground().GetColour().withAlpha(static_cast<juce::uint8>(0x4C));
    default: return mDefaultColour;
    }
}

// The horizontal count divides the width and so makes upright lines, both borders included: 4
// divisions at width 202 put them at x = 1, 51, 101, 151 and 201. The vertical count draws inner
// lines only: 4 divisions at height 102 give y = 26, 51 and 76.
void ADSREnvelope::PaintGrid(juce::Graphics& g) const
{
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    const int n = mHorizontalGrid;
    for (int i = 0; i <= n; ++i) {
        g.setColour(ScaledAlpha(mGridColour, GridLineFactor(n, i)));
        g.fillRoundedRectangle(1.0f + static_cast<float>(i) * (w - 2.0f) / static_cast<float>(n), 1.0f, 2.0f, h - 2.0f, 1.0f);
    }
    const int m = mVerticalGrid;
    if (m < 2)
        return;
    g.setColour(ScaledAlpha(mGridColour, 0.35f));
    for (int j = 1; j < m; ++j)
        g.fillRoundedRectangle(1.0f, 1.0f + static_cast<float>(j) * (h - 2.0f) / static_cast<float>(m), w - 2.0f, 2.0f, 1.0f);
}

void ADSREnvelope::PaintContent(juce::Graphics& g)
{
    // With a feedback type set, the OpenGL pass draws everything, background included.
    if (mFeedbackType != kNoFeedback)
        return;
    const float h = static_cast<float>(getHeight());
    // Keeps line, glow and dot in proportion when the widget is resized: loaded at height 200 and
    // now 300 high, all three grow by 1.5.
    const float r = mHeightAtLoad > 0 ? h / static_cast<float>(mHeightAtLoad) : 1.0f;
    g.fillAll(Background().GetColour());
    PaintGrid(g);
    const ADSRCurve::Trace trace = TraceCurve();
    juce::Path path;
    // Relies on the trace holding at least one point.
    path.startNewSubPath(trace.points.front());
    for (std::size_t i = 1; i < trace.points.size(); ++i)
        path.lineTo(trace.points[i]);
    const juce::Colour colour = CurveColour();
    // The fill and the feedback dot use this colour, without the disabled tint or the status alpha
    // that the line gets.
    const juce::Colour base = mStatus == 2 ? mHighlightColour : Foreground().GetColour();
    if (mFillBelow && mStatus >= 1 && mStatus <= 3) {
        // Closing happens on a copy, so the stroke below follows the curve and not the edges along
        // the bottom and sides.
        juce::Path fill(path);
        fill.lineTo(static_cast<float>(Centre(4).x), h);
        fill.lineTo(0.0f, h);
        fill.closeSubPath();
        // The gradient runs from the top of the widget, not of the curve, and has faded out at 90
        // % of the height.
        if (mPrettyAlpha)
            g.setGradientFill(juce::ColourGradient(base.withAlpha(mPrettyAlphaAmount), 0.0f, 0.0f, base.withAlpha(0.0f),
                                                   0.0f, 0.9f * h, false));
        else
            g.setColour(base.withAlpha(mStatus == 3 ? 0.1f : 0.2f));
        g.fillPath(fill);
    }
    const juce::PathStrokeType stroke(mLineThickness * r, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    if (mStatus == 3 && mDrawGlow)
        ALookAndFeel::GetInstance()->StrokePathTypeWithGlow(g, path, colour, stroke, 32.0f * r);
    else {
        g.setColour(colour);
        g.strokePath(path, stroke);
    }
    if (trace.feedback) {
        const juce::Colour dot = mStatus == 3 ? base : ScaledAlpha(base, 0.4f);
        // The trace gives the dot's centre, while the ellipse is placed by its corner, hence the
        // half diameters below.
        const float diameter = r * mFeedbackPointSize;
        g.setColour(dot);
        g.fillEllipse(trace.feedback->x - diameter / 2.0f, trace.feedback->y - diameter / 2.0f, diameter, diameter);
    }
}

// --- OpenGL ------------------------------------------------------------------------------------------------

void ADSREnvelope::RefreshRenderSnapshot()
{
    // Assembled in a local object so that the lock is held for the swap alone and the render
    // thread hardly waits. Runs in full on each call, whatever mDirty says.
    RenderSnapshot next;
    const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
    // Half the scaled line thickness. Curve and feedback position are both shifted right by it, so
    // they must keep using the same value to stay aligned.
    const float m = GetScale() * mLineThickness / 2.0f;
    const ADSRCurve::Trace trace = TraceCurve();
    next.vertices.reserve(2 * (trace.points.size() + kBatchPadding));
    for (const juce::Point<float>& p : trace.points) {
        next.vertices.push_back(p.x + m);
        // Flipped because the OpenGL projection has y = 0 at the bottom: at height 200 a screen y
        // of 50 becomes 150.
        next.vertices.push_back(h - p.y);
    }
    // Counts the real points, without the padding appended next, so the padding is never taken for
    // part of the curve.
    next.vertexCount = static_cast<int>(trace.points.size());
    next.vertices.resize(next.vertices.size() + 2 * kBatchPadding, 0.0f);
    next.width = w;
    next.height = h;
    next.background = Background().GetColour();
    next.grid = mGridColour;
    const juce::Colour disabled = DisabledColour();
    next.curve = disabled.getAlpha() != 0 ? disabled : Foreground().GetColour();
    next.feedback = mFeedbackColour;
    next.horizontalGrid = mHorizontalGrid;
    next.verticalGrid = mVerticalGrid;
    next.thickness = GetScale() * mLineThickness;
    next.glowSize = mDrawGlow ? GetScale() * 6.0f : 0.0f;
    // For a width of 400 and no feedback-width attribute this gives 100.
    next.feedbackWidth = mFeedbackWidth < 0.0f ? w * 0.25f : GetScale() * mFeedbackWidth;
    next.feedbackX = trace.feedback ? trace.feedback->x + m : 0.0f;
    // The shader gets 0 for "none"; whether feedback shows is told by separate uniforms.
    next.feedbackType = mFeedbackType == kNoFeedback ? 0 : mFeedbackType;
    {
        const std::lock_guard<std::mutex> lock(mSnapshotLock);
        // The old snapshot ends up in next and is freed when the function returns, after the lock
        // has been released.
        std::swap(mSnapshot, next);
    }
    ++mSnapshotBuilds;
    mDirty = false;
}

// Returns a full copy, vertices included, so the caller may keep it while newer snapshots are
// built.
ADSREnvelope::RenderSnapshot ADSREnvelope::GetRenderSnapshot() const
{
    const std::lock_guard<std::mutex> lock(mSnapshotLock);
    return mSnapshot;
}

// Passes one value for a plain uniform and four for a colour; the setter in the OpenGL pass tells
// them apart by that length. A uniform of two or three values would need a new case there.
void ADSREnvelope::SetCurveUniforms(const RenderSnapshot& s, float time, const UniformSetter& set) const
{
    const auto rgba = [](juce::Colour c) {
        return std::vector<float>{c.getFloatRed(), c.getFloatGreen(), c.getFloatBlue(), c.getFloatAlpha()};
    };
    const float feedbackOn = mFeedbackType != kNoFeedback ? 1.0f : 0.0f;
    set("time", {time});
    set("looped", {0.0f});
    set("thickness", {s.thickness});
    set("glow_size", {s.glowSize});
    set("fill_under_curve", {1.0f});
    set("alpha_fill", {1.0f});
    set("bipolar", {0.0f});
    set("color", rgba(s.curve));
    set("curve_feedback", {feedbackOn});
    set("fill_feedback", {feedbackOn});
    set("feedback_width", {s.feedbackWidth});
    set("feedback_x0", {s.feedbackX});
    set("feedback_x1", {s.feedbackX});
    set("feedback_color", rgba(s.feedback));
    set("feedback_type", {static_cast<float>(s.feedbackType)});
    set("stereo", {0.0f});
    set("margin_bottom", {1.0f});
}

void ADSREnvelope::RenderOpenGLWithinParentContext()
{
    using namespace juce::gl;
    namespace GL = OpenGLGraphicalUtility;
    DeclarativeUI::OndrelContext* context = GetContext();
    if (mFeedbackType == kNoFeedback || context == nullptr)
        return;
    // The render thread's own copy: the message thread may build the next snapshot meanwhile.
    static thread_local RenderSnapshot frame;
    {
        const std::lock_guard<std::mutex> lock(mSnapshotLock);
        frame = mSnapshot;
    }
    // No snapshot has been built yet.
    if (frame.vertexCount == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    // On the first frame there is no earlier time, and the difference would be the clock's whole
    // running time. Later frames add their distance in seconds: 20000 microseconds add 0.02.
    if (mLastFrameTime.time_since_epoch().count() != 0)
        mAnimationTime += static_cast<float>(
                              std::chrono::duration_cast<std::chrono::microseconds>(now - mLastFrameTime).count()) /
                          1.0e6f;
    mLastFrameTime = now;

    const float w = frame.width, h = frame.height;
    // Multiplies the current matrix instead of replacing it, so the result depends on the matrix
    // the parent's pass has left. The origin is at the bottom left, matching the flipped vertices.
    glOrtho(0.0, w, 0.0, h, -10.0, 10.0);
    GL::FillRect({0.0f, 0.0f, w, h}, frame.background);
    // The default grid colour is fully transparent, which skips these rectangles altogether.
    if (frame.grid.getAlpha() != 0) {
        const int n = frame.horizontalGrid;
        for (int i = 0; i <= n; ++i) {
            const float x = static_cast<float>(i) * w / static_cast<float>(n);
            GL::FillRect({x, 0.0f, 2.0f, h}, ScaledAlpha(frame.grid, GridLineFactor(n, i)));
        }
        for (int j = 1; j < frame.verticalGrid && frame.verticalGrid >= 2; ++j)
            GL::FillRect({0.0f, static_cast<float>(j) * h / static_cast<float>(frame.verticalGrid), w, 2.0f},
                         ScaledAlpha(frame.grid, 0.35f));
    }
    context->UseShader("common/FunctionTracer");
    if (juce::OpenGLShaderProgram* program = context->GetCurrentShaderProgram()) {
        // Room around the curve for the wider of line and glow, rounded up to whole pixels: a
        // thickness of 4.5 without glow gives 5.
        const int padding = static_cast<int>(std::ceil(std::max(frame.thickness, frame.glowSize)));
        const float time = mAnimationTime;
        GL::DrawSegments(frame.vertices.data(), frame.vertexCount, padding, {0.0f, 0.0f, w, h},
                         [&](juce::OpenGLShaderProgram& used) {
                             SetCurveUniforms(frame, time, [&used](const char* name, const std::vector<float>& v) {
                                 if (v.size() == 4)
                                     used.setUniform(name, v[0], v[1], v[2], v[3]);
                                 else
                                     used.setUniform(name, v[0]);
                             });
                         },
                         *program);
    }
    // Outside the condition above, so the default shader is selected again even when no program
    // was available.
    context->UseShader("common/Default");
}

} // namespace Ondrel::JuceOndrelLib
