/*
 * Holds what the filter displays share: it binds parameters to roles, samples a logarithmic
 * frequency axis, and turns a subclass's response into OpenGL geometry. A subclass is constructed
 * first and then reads its attributes, which LayoutChildren relies on for the frequency range.
 * Parameter changes only store values and raise mNeedsUpdate; the next render calls RebuildCurve,
 * which asks ComputeResponse for the values and builds the vertices. Mouse drags write to a
 * control parameter and never touch the curve directly.
 */
#include "widgets/filterScreen/IFilterScreen.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "graphics/drawables/ADrawable.h"

#include <juce_opengl/juce_opengl.h>

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;
using MappingTools::PotardMappingVariant;

namespace {

constexpr float kDefaultDbMin = -80.0f;
constexpr float kDefaultDbMax = 60.0f;
constexpr float kPhaseLimit = 3.2986722f; // 1.05 pi
// Lets a power of ten be computed with exp2: 10^x is 2^(x * log2(10)).
constexpr float kLog2Of10 = 3.321928f;
// 1/750 of the range per dragged pixel.
constexpr float kDragStep = 0.0013333333f;
constexpr int kDeadZoneX = 15;
constexpr int kDeadZoneY = 16;
// Distance beyond the top or bottom edge at which out-of-range points are placed, so the line
// leaves the view there.
constexpr float kOutside = 10.0f;
constexpr float kFillFadeEnd = 0.15f;
constexpr float kGlowSigma = 8.0f;
constexpr float kGlowThickness = 3.0f;
constexpr float kShadeWidth = 60.0f;
constexpr float kShadeHeight = 30.0f;
constexpr float kShadeAlpha = 0.6f;
constexpr float kCutoffCurvature = 6.0f;
constexpr float kCutoffScale = 0.0024849116f; // 1 / (e^6 - 1)
constexpr float kQualityCurvature = 5.0f;
constexpr float kQualityScale = 0.0067836549f; // 1 / (e^5 - 1)
constexpr const char* kSource = "IFilterScreen.cpp";

// Puts the four shared names in front of the subclass's own, which is why subclass roles count
// from kFirstScreenRole. The order of the names must match the role constants.
DeclarativeUI::ParamAttributesWithExpectedNames WithBaseRoles(DeclarativeUI::ParamAttributesWithExpectedNames&& params)
{
    static const char* const kBaseRoles[] = {"Cutoff", "Cutoff_Cont", "Resonance", "Resonance_Cont"};
    params.expectedNames.insert(params.expectedNames.begin(), std::begin(kBaseRoles), std::end(kBaseRoles));
    return std::move(params);
}

void SetGLColour(juce::Colour colour)
{
    glColor4f(colour.getFloatRed(), colour.getFloatGreen(), colour.getFloatBlue(), colour.getFloatAlpha());
}

void DrawStrip(const OpenGLGraphicalUtility::VertexList& vertices)
{
    // Vertices are packed pairs of floats, hence the stride of 0 and the count of half the size.
    if (vertices.empty())
        return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertices.size() / 2));
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The fill colour of a drawable part, transparent white when nothing in its chain sets one.
juce::Colour ChainColour(const ColouredDrawable* part)
{
    if (part == nullptr)
        return juce::Colour(IFilterScreen::kUnsetColour);
    const juce::Colour colour = part->GetColour();
    return colour.getARGB() == 0 ? juce::Colour(IFilterScreen::kUnsetColour) : colour;
}

} // namespace

IFilterScreen::IFilterScreen(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                             DeclarativeUI::ParamAttributesWithExpectedNames&& params)
    : SmartComponent(name), IViewControlledWithParamList(
                                [&] {
                                    // The generator has to be in the record before it is moved
                                    // into the base class.
                                    params.generator = generator;
                                    return WithBaseRoles(std::move(params));
                                }(),
                                this)
{
    mDbMapping = LinearMapping(kDefaultDbMin, kDefaultDbMax);
    mPhaseMapping = LinearMapping(-kPhaseLimit, kPhaseLimit);
    mGlowBlur.mSigma = kGlowSigma;
    mGlowBlur.mGlowMultiplier = 1.0f;
    mUsesOpenGL = true;
    // The control parameter's mapping is preferred. Unlike in MappingOfRoles, having neither
    // parameter is no error: mResonanceMapping then keeps its initial state.
    if (const auto* controller = RoleController(kResonanceControlRole))
        mResonanceMapping = controller->GetMapping();
    else if (const auto* fallback = RoleController(kResonanceRole))
        mResonanceMapping = fallback->GetMapping();
    RegisterSlot("SetAlphaColor", DeclarativeUI::e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& text) {
                     // Text is read as hexadecimal ARGB, so "ffff8000" is an opaque orange. When
                     // no digit can be parsed, end stays at the start and the fill goes back to
                     // the curve colour. Only the fill changes, so a repaint is enough and the
                     // geometry is kept.
                     char* end = nullptr;
                     const unsigned long long value = std::strtoull(text.c_str(), &end, 16);
                     mAlphaColour = end == text.c_str() ? kUnsetColour : static_cast<uint32_t>(value);
                     TriggerOpenGLRepaint();
                 }));
}

IFilterScreen::~IFilterScreen() = default;

PotardMappingVariant IFilterScreen::LinearMapping(float lo, float hi)
{
    PotardMappingVariant mapping;
    mapping.SetRange(lo, hi);
    return mapping;
}

PotardMappingVariant IFilterScreen::ExponentialMapping(float curvature, float scale, float lo, float hi)
{
    PotardMappingVariant mapping;
    mapping.SetMapping(MappingTools::ExponentialPotardMapping(curvature, scale));
    mapping.SetRange(lo, hi);
    return mapping;
}

PotardMappingVariant IFilterScreen::QualityMapping(float lo, float hi)
{
    return ExponentialMapping(kQualityCurvature, kQualityScale, lo, hi);
}

void IFilterScreen::ReadAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared)
{
    // The style is handed to the lookups below along with the node.
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto& constants = shared.mNumericConstants;
    constexpr float kNoLimit = std::numeric_limits<float>::max();
    mDrawShadows = XMLUtils::GetBoolAttribute("draw-shadows", node, style, mDrawShadows, constants);
    mDrawGlow = XMLUtils::GetBoolAttribute("draw-glow", node, style, mDrawGlow, constants);
    const float dbMin = XMLUtils::GetFloatAttribute("dB-scale-min", node, style, constants, kDefaultDbMin, kNoLimit);
    const float dbMax = XMLUtils::GetFloatAttribute("dB-scale-max", node, style, constants, kDefaultDbMax, kNoLimit);
    // An empty or reversed range is ignored. The default pair needs no action, since the
    // constructor has already installed it.
    if (dbMin < dbMax && !(dbMin == kDefaultDbMin && dbMax == kDefaultDbMax))
        mDbMapping = LinearMapping(dbMin, dbMax);
    mAdaptiveYAxis = XMLUtils::GetBoolAttribute("adaptative-y-axis", node, style, mAdaptiveYAxis, constants);
    // Must follow the dB range above: this maximum is the level below which the adaptive top won't
    // fall.
    if (mAdaptiveYAxis)
        mAdaptiveMaxDb = mDbMapping.GetMax();
    const float freqMin = XMLUtils::GetFloatAttribute("freq-min", node, style, constants, mFreqMin, kNoLimit);
    const float freqMax = XMLUtils::GetFloatAttribute("freq-max", node, style, constants, mFreqMax, kNoLimit);
    // A logarithmic axis needs 0 < min < max: any other pair keeps the range (no NaN grid).
    if (freqMin > 0.0f && freqMin < freqMax) {
        mFreqMin = freqMin;
        mFreqMax = freqMax;
    }
    // For 20 to 20000 Hz this gives a start of 1.301 and a span of 3 decades.
    mLogFreqMin = std::log10(mFreqMin);
    mLogFreqSpan = std::log10(mFreqMax) - mLogFreqMin;
    const bool defaultCutoffMapping =
        XMLUtils::GetBoolAttribute("default-cutoff-mapping", node, style, false, constants);
    // With default-cutoff-mapping set, both bound parameters are passed over and the built-in 20
    // to 20000 Hz curve is used. Otherwise the control parameter's mapping wins over the displayed
    // one's.
    const DeclarativeUI::IParameterController* control =
        defaultCutoffMapping ? nullptr : RoleController(kCutoffControlRole);
    const DeclarativeUI::IParameterController* shown = defaultCutoffMapping ? nullptr : RoleController(kCutoffRole);
    if (control != nullptr)
        mCutoffMapping = control->GetMapping();
    else if (shown != nullptr)
        mCutoffMapping = shown->GetMapping();
    else
        mCutoffMapping = ExponentialMapping(kCutoffCurvature, kCutoffScale, 20.0f, 20000.0f);
    mLineThickness = XMLUtils::GetFloatAttribute("line-thickness", node, style, constants, mLineThickness, kNoLimit);
    mPrettyAlphaAmount =
        XMLUtils::GetFloatAttribute("pretty-alpha-amount", node, style, constants, mPrettyAlphaAmount, kNoLimit);
    if (const auto colour = AColour::GetOptionalColourAttribute("alpha-color", node, style, shared))
        mAlphaColour = colour->getARGB();
}

// Static, so that a Create function can build the constructor's argument before the object exists.
DeclarativeUI::ParamAttributesWithExpectedNames IFilterScreen::ReadRoles(rapidxml::xml_node<char>* node,
                                                                         const std::string& name,
                                                                         DeclarativeUI::SShared& shared,
                                                                         std::vector<std::string> roleNames)
{
    auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    return {std::move(roleNames), std::move(record.paramNames), std::move(record.paramIds), shared.mGenerator};
}

bool IFilterScreen::ReadNodeFlag(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                                 const char* attribute)
{
    // No style is passed, so the flag counts only when it is on the node itself; an absent one is
    // false.
    return XMLUtils::GetBoolAttribute(attribute, node, nullptr, false, shared.mNumericConstants);
}

DeclarativeUI::ParamId IFilterScreen::RoleParamId(int role) const
{
    // A role past the end of the list counts as unbound instead of reading outside the vector.
    if (role < 0 || role >= static_cast<int>(mParamIds.size()))
        return DeclarativeUI::kNoParamId;
    return mParamIds[static_cast<std::size_t>(role)];
}

DeclarativeUI::IParameterController* IFilterScreen::RoleController(int role) const
{
    const ParamId id = RoleParamId(role);
    return id == DeclarativeUI::kNoParamId ? nullptr : FindParameterController(id);
}

PotardMappingVariant IFilterScreen::MappingOfRoles(int preferredRole, int fallbackRole) const
{
    if (const auto* preferred = RoleController(preferredRole))
        return preferred->GetMapping();
    if (const auto* fallback = RoleController(fallbackRole))
        return fallback->GetMapping();
    // For roles a screen can't work without: without a mapping no position could be converted, so
    // construction fails with the component's name.
    throw Ondrel::CException(getName().toStdString() + ": no parameter for role " + std::to_string(fallbackRole),
                             kSource, __LINE__);
}

void IFilterScreen::RequestRecompute()
{
    // Nothing is computed here. Several requests before the next render cost a single rebuild.
    mNeedsUpdate = true;
    TriggerOpenGLRepaint();
}

void IFilterScreen::OnParamChanged(ParamId id)
{
    if (id == DeclarativeUI::kNoParamId)
        return;
    // Cutoff is tested first, so a parameter bound to both roles acts as the cutoff.
    const bool cutoff = IsRole(id, kCutoffRole);
    const bool resonance = !cutoff && IsRole(id, kResonanceRole);
    if (cutoff || resonance) {
        const auto* controller = FindParameterController(id);
        if (controller == nullptr)
            return;
        const PotardMappingVariant& mapping = cutoff ? mCutoffMapping : mResonanceMapping;
        const float value = mapping.PositionToValue(controller->GetValue());
        float& stored = cutoff ? mCutoff : mResonance;
        if (value != stored) {
            stored = value;
            mNeedsUpdate = true;
            // Resonance changes the height of the peaks, while a new cutoff is not treated as a
            // reason to refit the axis.
            if (resonance)
                mYAxisNeedsUpdate = true;
        }
    } else if (!IsRole(id, kCutoffControlRole) && !IsRole(id, kResonanceControlRole)) {
        OnFilterParamChanged(id, mNeedsUpdate);
    }
    if (mNeedsUpdate)
        TriggerOpenGLRepaint();
}

void IFilterScreen::UpdateAfterChildrenLoading()
{
    // Feeds the current values through the normal path, so the curve needn't wait for the first
    // change of either parameter.
    for (const int role : {kCutoffRole, kResonanceRole})
        if (IsRoleBound(role))
            OnParamChanged(RoleParamId(role));
}

void IFilterScreen::LayoutChildren()
{
    // Two samples per pixel of width; a width of 0 leaves the list empty and the loop, with its
    // division by n, is not entered.
    const std::size_t n = static_cast<std::size_t>(std::max(0, 2 * getWidth()));
    mFrequencies.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = std::min(static_cast<float>(i) / static_cast<float>(n), 1.0f);
        // Equal steps in the logarithm: with 20 to 20000 Hz the middle sample has exponent 2.801,
        // or 632 Hz. The clamp below removes rounding errors at the ends.
        const float exponent = mLogFreqMin + mLogFreqSpan * t;
        mFrequencies[i] = std::clamp(std::exp2(exponent * kLog2Of10), mFreqMin, mFreqMax);
    }
    RequestRecompute();
}

float IFilterScreen::ValueToY(const PotardMappingVariant& axis, float value, float height)
{
    // Sorted, because an axis may run from high to low. For -80 to 60 dB and a height of 200, -100
    // dB gives -10 and 75 dB gives 210, as does plus infinity.
    const float lo = std::min(axis.GetMin(), axis.GetMax());
    const float hi = std::max(axis.GetMin(), axis.GetMax());
    // Not a number draws like a value below the axis, so that no vertex carries it.
    if (std::isnan(value) || value < lo)
        return -kOutside;
    if (value > hi)
        return height + kOutside;
    return axis.ValueToPosition(value) * height;
}

void IFilterScreen::ApplyAdaptiveAxis()
{
    if (mAdaptiveYAxis && mYAxisNeedsUpdate && !mResponse.empty()) {
        // Only finite values count: an infinite peak would make the axis infinite.
        float highest = -std::numeric_limits<float>::infinity();
        for (const float value : mResponse)
            if (std::isfinite(value))
                highest = std::max(highest, value);
        // Leaves 3 dB of headroom but never goes below the configured maximum: with 20 dB
        // configured, a peak of 24 gives 27 and a peak of 10 gives 20. If no value is finite, the
        // configured maximum is used.
        const float top = std::max(highest + 3.0f, mAdaptiveMaxDb);
        const float bottom = mDbMapping.GetMin();
        if (top > bottom && !(bottom == kDefaultDbMin && top == kDefaultDbMax))
            mDbMapping = LinearMapping(bottom, top);
    }
    mYAxisNeedsUpdate = false;
}

void IFilterScreen::RebuildCurve(float width, float height, float scale)
{
    const std::size_t n = mFrequencies.size();
    // The zeros matter, since a response may add to its output, as the notch bank does.
    mResponse.assign(n, 0.0f);
    ComputeResponse(mFrequencies, mResponse);
    ApplyAdaptiveAxis();
    // Heights are worked out only now because both calls above can replace mDbMapping.
    const PotardMappingVariant& axis = mShowPhase ? mPhaseMapping : mDbMapping;
    mPoints.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        mPoints[i] = {static_cast<float>(i), ValueToY(axis, mResponse[i], height)};
    OpenGLGraphicalUtility::StrokePolyline(mPoints, mCurveVertices, scale * mLineThickness);
    if (mDrawGlow)
        OpenGLGraphicalUtility::StrokePolyline(mPoints, mGlowVertices, kGlowThickness * scale * mLineThickness);
    else
        mGlowVertices.clear();
    mFillVertices.clear();
    // Two floats for each curve point and for the three closing corners.
    mFillVertices.reserve(2 * (n + 3));
    for (const auto& point : mPoints)
        OpenGLGraphicalUtility::AddVertex(mFillVertices, point);
    if (n > 0) {
        // Closes the outline along the bottom and back up to the first point, so that the fan
        // covers the area under the curve.
        OpenGLGraphicalUtility::AddVertex(mFillVertices, {width, 0.0f});
        OpenGLGraphicalUtility::AddVertex(mFillVertices, {0.0f, 0.0f});
        OpenGLGraphicalUtility::AddVertex(mFillVertices, {0.0f, mPoints.front().y});
    }
    mNeedsUpdate = false;
}

void IFilterScreen::DrawFillGradient() const
{
    const juce::Colour base =
        mAlphaColour != kUnsetColour ? juce::Colour(mAlphaColour) : mPassCurveColour;
    // Rounded to a step of 1/255, so an amount of 0.5 becomes 128/255. The alpha channel of the
    // base colour itself is not used.
    const float alpha = std::round(std::clamp(mPrettyAlphaAmount, 0.0f, 1.0f) * 255.0f) / 255.0f;
    const float r = base.getFloatRed(), g = base.getFloatGreen(), b = base.getFloatBlue();
    const float w = mPassWidth, h = mPassHeight;
    // Strongest at the top edge and fully transparent at 15% of the height, with nothing painted
    // below. The stencil set up by the caller cuts this rectangle to the area under the curve.
    glBegin(GL_QUADS);
    glColor4f(r, g, b, alpha);
    glVertex2f(0.0f, h);
    glVertex2f(w, h);
    glColor4f(r, g, b, 0.0f);
    glVertex2f(w, kFillFadeEnd * h);
    glVertex2f(0.0f, kFillFadeEnd * h);
    glEnd();
}

void IFilterScreen::DrawGlowCurve() const
{
    // Runs as a callback of the blur pass, so it sets its own projection, with the same extent as
    // the main one.
    glOrtho(0.0, mPassWidth, 0.0, mPassHeight, -1.0, 1.0);
    SetGLColour(mPassCurveColour);
    DrawStrip(mGlowVertices);
}

void IFilterScreen::RenderOpenGLWithinParentContext()
{
    DeclarativeUI::OndrelContext* context = GetContext();
    if (context == nullptr)
        return;
    const float w = 2.0f * static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const ADrawable* drawable = GetCurrentDrawable();
    // Colour and size are kept in members because the fill and glow callbacks take no arguments.
    // The foreground part colours the curve, the background part the 0 dB line.
    mPassCurveColour = ChainColour(drawable != nullptr ? &drawable->Foreground() : nullptr);
    const juce::Colour lineColour = ChainColour(drawable != nullptr ? &drawable->Background() : nullptr);
    mPassWidth = w;
    mPassHeight = h;
    // Empty vertices also force a rebuild, which covers a first render without any pending
    // request.
    if (mNeedsUpdate || mCurveVertices.empty())
        RebuildCurve(w, h, GetScale());

    glOrtho(0.0, w, 0.0, h, -1.0, 1.0);
    // Taken after the rebuild, which may have changed the range. If 0 dB is off the axis, the line
    // falls outside the view.
    const float zeroY = ValueToY(mDbMapping, 0.0f, h);
    SetGLColour(lineColour);
    glRectf(0.0f, zeroY - 1.0f, w, zeroY);
    // From here the order is back to front: fill, glow, the sharp curve over both, and the edge
    // shade on top.
    if (!mFillVertices.empty())
        OpenGLGraphicalUtility::FillWithStencil(mFillVertices.data(), static_cast<int>(mFillVertices.size() / 2), 0,
                                                0, [this] { DrawFillGradient(); },
                                                OpenGLGraphicalUtility::kTriangleFan);
    if (mDrawGlow)
        mGlowBlur.Apply(context, {0.0f, 0.0f, w, h}, [this] { DrawGlowCurve(); });
    SetGLColour(mPassCurveColour);
    DrawStrip(mCurveVertices);
    if (mDrawShadows) {
        const float scale = GetScale();
        OpenGLGraphicalUtility::DrawEdgeShade(w, h, kShadeWidth * scale, kShadeHeight * scale, kShadeAlpha);
    }
    OpenGLGraphicalUtility::CheckGLError(kSource, __LINE__);
}

void IFilterScreen::OnOpenGLDetached()
{
    SmartComponent::OnOpenGLDetached();
    // The blur's buffers belong to the context that is going away, so they can't be kept for the
    // next one.
    mGlowBlur.ReleaseBuffers();
}

void IFilterScreen::mouseDown(const juce::MouseEvent& e)
{
    mLastMousePosition = e.getMouseDownPosition().roundToInt();
    // Lets a drag continue past the edge of the screen, with the cursor hidden meanwhile.
    e.source.enableUnboundedMouseMovement(true, false);
}

void IFilterScreen::mouseDrag(const juce::MouseEvent& e)
{
    const juce::Point<int> position = e.getPosition();
    int bias = 0;
    // No axis is chosen until the pointer has moved 16 pixels either way. Resetting the last
    // position then makes this first step zero, so the value doesn't jump, and the bias alone
    // decides the axis.
    if (!mDragHorizontal && !mDragVertical) {
        if (std::abs(position.x - mLastMousePosition.x) > kDeadZoneX)
            bias = -1;
        else if (std::abs(position.y - mLastMousePosition.y) >= kDeadZoneY)
            bias = 2;
        else
            return;
        mLastMousePosition = position;
    } else {
        bias = mDragHorizontal ? -1 : 2;
    }
    const int dx = position.x - mLastMousePosition.x;
    // Screen y grows downwards, so the sign is turned to make an upward drag raise the value.
    const int dy = mLastMousePosition.y - position.y;
    // The bias favours the axis in use. A step of 3 across and 4 up stays horizontal, as 3 >= 4 -
    // 1, but also stays vertical, as 3 < 4 + 2; a clearer move can still switch axes in mid-drag.
    mDragHorizontal = std::abs(dx) >= std::abs(dy) + bias;
    mDragVertical = !mDragHorizontal;
    const ParamId id = mDragHorizontal ? GetHorizontalDragParamIdx() : GetVerticalDragParamIdx();
    if (id != DeclarativeUI::kNoParamId) {
        if (const auto* controller = FindParameterController(id)) {
            // A move of 75 pixels changes the position by 0.1.
            const float delta = static_cast<float>(mDragHorizontal ? dx : dy) * kDragStep;
            SetParamIdValue(id, true, std::clamp(controller->GetValue() + delta, 0.0f, 1.0f));
        }
    }
    // Updated even when no parameter was moved, so each event measures only its own step.
    mLastMousePosition = position;
}

void IFilterScreen::mouseUp(const juce::MouseEvent& e)
{
    // With both flags down, the next drag has to leave the dead zone again.
    mDragHorizontal = false;
    mDragVertical = false;
    // The press position is passed on because the unbounded drag has carried the pointer away from
    // it.
    SetMouseScreenPosition(e, e.getMouseDownPosition().roundToInt(), false);
}

} // namespace Ondrel::JuceOndrelLib
