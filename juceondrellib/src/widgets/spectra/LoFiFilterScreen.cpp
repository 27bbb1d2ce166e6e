/*
 * Draws two filter responses and a Nyquist marker over the live spectra, and turns mouse drags
 * into parameter changes. Parameter updates store values and raise rebuild flags; the render call
 * then recomputes the flagged curves from the analysis's point frequencies. Layout raises the same
 * flags, because the points and the height change with the size. The role ids are kept in Role
 * order, so an id's position in mFilterParamIds tells which parameter it is. The base class does
 * the stream reading, and its timer also serves the delayed return to the normal display mode.
 */
#include "widgets/spectra/LoFiFilterScreen.h"

#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "mapping/PotardMappingVariant.h"
#include "Utils/XMLNumericAttributes.h"
#include "xml/XMLUtils.h"

#include <juce_opengl/juce_opengl.h>

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;
namespace GL = OpenGLGraphicalUtility;

namespace {

// Must stay in the order of the Role enum: Create collects the ids in this order, and the
// enumerators later index the resulting list.
constexpr const char* kRoleNames[LoFiFilterScreen::RoleCount] = {
    "freq", "freq-cont", "jitter", "pre-filter-on", "pre-filter-freq", "post-filter-on", "post-filter-freq"};
// Both limits mean 16 pixels: horizontally a distance of 15 is still ignored, vertically anything
// below 16 is.
constexpr int kDeadZoneX = 15;
constexpr int kDeadZoneY = 16;

// Names and ids are parallel lists, matched by index; the loop stops at the shorter one. A role
// that is absent throws, so a screen is never built with a role missing.
DeclarativeUI::ParamId FindRole(const DeclarativeUI::ParametersAttributes::SParameterAttribute& record,
                                const std::string& role)
{
    for (size_t i = 0; i < record.paramNames.size() && i < record.paramIds.size(); ++i)
        if (record.paramNames[i] == role)
            return record.paramIds[i];
    throw CException(role + " param not defined", __FILE__, __LINE__);
}

// Scales the existing alpha instead of replacing it, so a translucent configured colour stays
// proportionally translucent. For example alpha 255 with factor 0.25 gives 63.75, rounded to 64.
// The cap keeps a factor above 1 from wrapping in the 8-bit cast.
juce::Colour WithAlphaFactor(juce::Colour colour, float factor)
{
    const float alpha = std::min(std::round(static_cast<float>(colour.getAlpha()) * factor), 255.0f);
    return colour.withAlpha(static_cast<juce::uint8>(alpha));
}

} // namespace

// The stream ids become the base class's curves, while the role ids stay here for the index
// lookup. Init therefore gets a copy of them.
LoFiFilterScreen::LoFiFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                   std::vector<DeclarativeUI::ParamId>&& streamIds,
                                   std::vector<DeclarativeUI::ParamId>&& roleIds)
    : Spectrum(name, generator, std::move(streamIds), 4.0f), mFilterParamIds(std::move(roleIds))
{
    mNyquistColours.normal = juce::Colour(0xFFFFFFFF);
    mFilterCurveColours.normal = juce::Colour(0xFF0000FF);
    Init(std::vector<DeclarativeUI::ParamId>(mFilterParamIds.begin(), mFilterParamIds.end()));
    RegisterSlot("SetDisplayMode", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& mode) { SetDisplayMode(mode); }));
}

std::unique_ptr<LoFiFilterScreen> LoFiFilterScreen::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                           DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    // The order fixes the curve numbers: the input is curve 0, the output curve 1.
    std::vector<DeclarativeUI::ParamId> streams{FindRole(record, "audio-input"), FindRole(record, "audio-output")};
    std::vector<DeclarativeUI::ParamId> roles;
    for (const char* role : kRoleNames)
        roles.push_back(FindRole(record, role));
    auto screen = std::make_unique<LoFiFilterScreen>(name, shared.mGenerator, std::move(streams), std::move(roles));
    // The count of 2 makes the base class read numbered colour attributes, such as
    // spectrum-color-1 for the input and spectrum-color-2 for the output.
    screen->ReadSpectrumAttributes(node, name, shared, 2);
    return screen;
}

void LoFiFilterScreen::ReadSpectrumAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                              DeclarativeUI::SShared& shared, size_t curveCount)
{
    Spectrum::ReadSpectrumAttributes(node, name, shared, curveCount);
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    mNyquistColours.ReadFromXml("nyquist-color", node, style, shared, this);
    mNyquistThickness =
        XMLUtils::GetAttribute<float>("nyquist-thickness", node, style, shared.mNumericConstants, 1.5f, FLT_MAX);
    mFilterCurveColours.ReadFromXml("filter-curve-color", node, style, shared, this);
    mFilterCurveThickness =
        XMLUtils::GetAttribute<float>("filter-curve-thickness", node, style, shared.mNumericConstants, 2.0f, FLT_MAX);
}

// Microseconds from the injected clock if one is set, otherwise from the system clock. Both ends
// of the idle delay must be taken from here to be comparable.
int64_t LoFiFilterScreen::Now() const
{
    if (mClock)
        return mClock();
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The two filter modes take effect at once; any other text except "idle" is ignored.
void LoFiFilterScreen::SetDisplayMode(const std::string& mode)
{
    if (mode == "pre-filter") {
        mFilterDisplayMode = PreFilter;
        TriggerOpenGLRepaint();
    } else if (mode == "post-filter") {
        mFilterDisplayMode = PostFilter;
        TriggerOpenGLRepaint();
    } else if (mode == "idle") {
        // Only the moment is noted here. The mode stays as it is until timerCallback finds that
        // kIdleDelayMs has passed.
        mIdlePending = true;
        mIdleTime = Now();
    }
}

// Takes over the roles that change the drawing. The streams, the two drag targets FreqCont and
// Jitter, and ids without a controller go to the base class, which ignores those that are not its
// streams.
void LoFiFilterScreen::UpdateViewFromModel(DeclarativeUI::ParamId id)
{
    const auto role = std::find(mFilterParamIds.begin(), mFilterParamIds.end(), id);
    const auto index = static_cast<size_t>(role - mFilterParamIds.begin());
    const DeclarativeUI::IParameterController* controller =
        role != mFilterParamIds.end() ? FindParameterController(id) : nullptr;
    if (controller == nullptr || index == FreqCont || index == Jitter) {
        Spectrum::UpdateViewFromModel(id);
    } else if (index == PreFilterOn || index == PostFilterOn) {
        const bool on = controller->GetValue() > 0.5f;
        bool& stored = index == PreFilterOn ? mPreFilterOn : mPostFilterOn;
        if (on != stored) {
            // Switching on requests a rebuild, since changes made while the filter was off did
            // not. Switching off also drops a pending rebuild, and the repaint below removes the
            // curve.
            stored = on;
            (index == PreFilterOn ? mRebuildPreCurve : mRebuildPostCurve) = on;
            repaint();
        }
    } else if (index == PreFilterFreq || index == PostFilterFreq) {
        // Maps the 0 to 1 position to -4 to +4 octaves around the Nyquist frequency: 0.5 gives 0,
        // 0.75 gives +2.
        const float octaves = controller->GetValue() * 8.0f - 4.0f;
        float& stored = index == PreFilterFreq ? mPreFilterOctaves : mPostFilterOctaves;
        if (octaves != stored) {
            stored = octaves;
            // A hidden curve is not rebuilt; the new offset is stored and used once the filter is
            // switched on.
            if (index == PreFilterFreq)
                mRebuildPreCurve = mPreFilterOn;
            else
                mRebuildPostCurve = mPostFilterOn;
        }
    } else if (index == Freq) {
        // The mapping turns the position into a sample rate, and half of it is the Nyquist
        // frequency: 44100 gives 22050. Both cutoffs are relative to it, so both visible curves
        // need rebuilding.
        mNyquist = controller->GetMapping().PositionToValue(controller->GetValue()) * 0.5f;
        mRebuildPreCurve = mPreFilterOn;
        mRebuildPostCurve = mPostFilterOn;
    }
    if (mRebuildPreCurve || mRebuildPostCurve)
        TriggerOpenGLRepaint();
}

void LoFiFilterScreen::timerCallback()
{
    // Latches once the analysis has point frequencies; the Nyquist marker is not drawn before
    // that.
    if (!mHasFrequencies && !GetAnalysis().GetPointFrequencies().empty())
        mHasFrequencies = true;
    // Whole milliseconds are compared, so 299999 microseconds count as 299 and still wait. This
    // runs ahead of the base callback, which returns early when the screen is hidden or a stream
    // is missing.
    if (mIdlePending && (Now() - mIdleTime) / 1000 >= kIdleDelayMs) {
        mIdlePending = false;
        mFilterDisplayMode = Normal;
        repaint();
    }
    Spectrum::timerCallback();
}

void LoFiFilterScreen::LayoutChildren()
{
    // The base layout must come first: it sets the point count that the reservations below are
    // based on.
    Spectrum::LayoutChildren();
    mRebuildPreCurve = mPreFilterOn;
    mRebuildPostCurve = mPostFilterOn;
    const size_t points = GetAnalysis().GetPointCount();
    for (auto* list : {&mPrePoints, &mPostPoints, &mStrokeScratch})
        list->reserve(points + 3);
    for (auto* list : {&mPreCurveVertices, &mPostCurveVertices})
        list->reserve(14 * (points + 1));
    // Two floats per vertex, for the curve's points plus the three that close the outline in
    // RebuildCurve.
    mPostFillVertices.reserve(2 * (points + 3));
}

// Each octave doubles the frequency: +1 at a Nyquist of 5000 gives 10000, cut to maxFrequency if
// that is lower. The inner max keeps the upper bound from falling below the lower one, which
// std::clamp does not allow.
float LoFiFilterScreen::CutoffOf(float octaves) const
{
    const SpectrumAnalysis::Settings& settings = GetAnalysis().GetSettings();
    return std::clamp(std::exp2(octaves) * mNyquist, settings.minFrequency,
                      std::max(settings.minFrequency, settings.maxFrequency));
}

void LoFiFilterScreen::BuildFilterPoints(float cutoff, const std::vector<float>& frequencies, float height,
                                         GL::PointList& out)
{
    // With the fourth powers, c / (f^4 + c) is the power gain of a second-order low-pass. Far
    // below the cutoff it is 1 and the height is 0.9 of the screen. At the cutoff it is 0.5, so
    // the height is about 0.45 of the screen. Beyond -6 dB the heights turn negative and leave the
    // visible area.
    const float c = cutoff * cutoff * cutoff * cutoff;
    out.resize(frequencies.size());
    for (size_t i = 0; i < frequencies.size(); ++i) {
        const float f2 = frequencies[i] * frequencies[i];
        out[i] = {static_cast<float>(i), (1.0f + 1.6666667f * std::log10(c / (f2 * f2 + c))) * 0.9f * height};
    }
}

// Computes the points first, then derives the stroked strip from them, and for the post-filter
// also the fill outline. The pre-filter passes no fill list and ends early.
void LoFiFilterScreen::RebuildCurve(float octaves, GL::PointList& points, GL::VertexList& strip, GL::VertexList* fill)
{
    const auto height = static_cast<float>(getHeight());
    BuildFilterPoints(CutoffOf(octaves), GetAnalysis().GetPointFrequencies(), height, points);
    GL::StrokePolyline(points, strip, mFilterCurveThickness * GetScale(), mStrokeScratch);
    if (fill == nullptr)
        return;
    // Cleared before the test for empty points, so an earlier outline does not survive a rebuild
    // without frequencies.
    fill->clear();
    for (const GL::Point& point : points)
        GL::AddVertex(*fill, point);
    if (points.empty())
        return;
    // Closes the outline along y = 0: right corner, left corner, then up to the height of the
    // first point.
    GL::AddVertex(*fill, {static_cast<float>(getWidth()), 0.0f});
    GL::AddVertex(*fill, {0.0f, 0.0f});
    GL::AddVertex(*fill, {0.0f, points.front().y});
}

float LoFiFilterScreen::NyquistMarkerX() const
{
    const SpectrumAnalysis& analysis = GetAnalysis();
    const float low = analysis.GetSettings().minFrequency;
    const float upper = analysis.GetHighFrequency();
    // The marker must use the same axis as the spectra. On a log axis from 20 to 20480, a Nyquist
    // of 640 lies 5 of 10 octaves up, so 101 points put it at about x = 50.
    const float position = analysis.GetSettings().logFrequencyAxis
        ? SpectrumAnalysis::FastLog2(mNyquist / low) / SpectrumAnalysis::FastLog2(upper / low)
        : (mNyquist - low) / (upper - low);
    return (static_cast<float>(analysis.GetPointCount()) - 1.0f) * position;
}

void LoFiFilterScreen::DrawPostGroup(juce::Colour colour, float stripFactor, float width, float height) const
{
    if (!mPostFilterOn)
        return;
    // Paints a vertical gradient over the whole width, from a fifth of the colour's alpha at full
    // height to none at 0.15 of it. The vertex list passed to FillWithStencil gives it the area
    // under the curve.
    const auto cover = [colour, width, height] {
        glBegin(GL_QUADS);
        GL::SetColour(WithAlphaFactor(colour, 0.2f));
        glVertex2f(0.0f, height);
        glVertex2f(width, height);
        GL::SetColour(colour.withAlpha(static_cast<juce::uint8>(0)));
        glVertex2f(width, 0.15f * height);
        glVertex2f(0.0f, 0.15f * height);
        glEnd();
    };
    GL::FillWithStencil(mPostFillVertices.data(), static_cast<int>(mPostFillVertices.size() / 2), 0, 0, cover,
                        GL::kTriangleFan);
    GL::DrawVertices(mPostCurveVertices, WithAlphaFactor(colour, stripFactor), GL::kTriangleStrip);
}

void LoFiFilterScreen::RenderOpenGLWithinParentContext()
{
    if (GetContext() == nullptr)
        return;
    // Rebuilding here lets several parameter changes between two frames cost one rebuild per
    // curve.
    if (mRebuildPreCurve) {
        RebuildCurve(mPreFilterOctaves, mPrePoints, mPreCurveVertices, nullptr);
        mRebuildPreCurve = false;
    }
    if (mRebuildPostCurve) {
        RebuildCurve(mPostFilterOctaves, mPostPoints, mPostCurveVertices, &mPostFillVertices);
        mRebuildPostCurve = false;
    }
    Spectrum::RenderOpenGLWithinParentContext();
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    const juce::Colour colour = mFilterCurveColours.GetColour();
    // The filter being edited is drawn last and at full strength. In pre-filter mode the post
    // curve drops to half alpha if the pre-filter is on; in the other two modes the pre curve
    // drops to a quarter and lies underneath.
    if (mFilterDisplayMode == PreFilter) {
        DrawPostGroup(colour, mPreFilterOn ? 0.5f : 1.0f, width, height);
        if (mPreFilterOn)
            GL::DrawVertices(mPreCurveVertices, WithAlphaFactor(colour, 1.0f), GL::kTriangleStrip);
    } else {
        if (mPreFilterOn)
            GL::DrawVertices(mPreCurveVertices, WithAlphaFactor(colour, 0.25f), GL::kTriangleStrip);
        DrawPostGroup(colour, 1.0f, width, height);
    }
    if (mHasFrequencies) {
        const float x = NyquistMarkerX();
        const float t = mNyquistThickness * GetScale();
        GL::FillRect({x - t / 2.0f, 0.0f, t, height}, mNyquistColours.GetColour());
    }
}

void LoFiFilterScreen::mouseDown(const juce::MouseEvent& e)
{
    Spectrum::mouseDown(e);
    mLastMousePosition[0] = static_cast<int32_t>(std::nearbyint(e.position.x));
    mLastMousePosition[1] = static_cast<int32_t>(std::nearbyint(e.position.y));
    // Unbounded movement lets a drag continue past the edge of the display; mouseUp puts the
    // pointer back afterwards.
    e.source.enableUnboundedMouseMovement(true, false);
}

void LoFiFilterScreen::mouseDrag(const juce::MouseEvent& e)
{
    const int x = e.getPosition().x;
    const int y = e.getPosition().y;
    // The bias makes the current axis sticky: the other one must lead by two pixels to take over.
    // In a horizontal drag, dx 3 with dy 4 stays horizontal, while dy 5 switches to vertical.
    int bias = 0;
    if (mDragHorizontal) {
        bias = -1;
    } else if (mDragVertical) {
        bias = 2;
    } else {
        const int ax = std::abs(x - mLastMousePosition[0]);
        if (ax <= kDeadZoneX && std::abs(y - mLastMousePosition[1]) < kDeadZoneY)
            return;
        bias = ax > kDeadZoneX ? -1 : 2;
        // Restarting from here drops the dead zone's travel, so the value does not jump. Both
        // differences are then 0, and the bias alone picks the axis: 0 >= -1 is horizontal, 0 >= 2
        // is not.
        mLastMousePosition[0] = x;
        mLastMousePosition[1] = y;
    }
    const int dx = x - mLastMousePosition[0];
    // Reversed against dx because y grows downwards: moving up raises the jitter.
    const int dy = mLastMousePosition[1] - y;
    const bool horizontal = std::abs(dx) >= std::abs(dy) + bias;
    mDragHorizontal = horizontal;
    mDragVertical = !horizontal;
    const uint32_t target = mFilterParamIds[horizontal ? FreqCont : Jitter];
    // Steps are added to the controller's present value, so 750 pixels cover the full range.
    // Clamping each step means that reversing after an overshoot takes effect at once.
    if (const DeclarativeUI::IParameterController* controller = FindParameterController(target)) {
        const float value =
            std::clamp(controller->GetValue() + static_cast<float>(horizontal ? dx : dy) * kDragPerPixel, 0.0f, 1.0f);
        SetParamIdValue(target, true, value);
    }
    mLastMousePosition[0] = x;
    mLastMousePosition[1] = y;
}

void LoFiFilterScreen::mouseUp(const juce::MouseEvent& e)
{
    // Forgetting the axis makes the next drag pass the dead zone again.
    mDragHorizontal = false;
    mDragVertical = false;
    SmartComponent::mouseUp(e);
    SetMouseScreenPosition(e, e.getMouseDownPosition(), false);
}

} // namespace Ondrel::JuceOndrelLib
