/*
 * Draws a closed, smooth curve around the centre whose distance from it in each direction follows
 * one band's parameter, with a gradient fill inside. Values pass through two buffers:
 * UpdateViewFromModel fills the first under a lock and marks it dirty, and the render call copies
 * it to the second under the same lock, then builds the geometry without it. The built vertices
 * are kept and drawn again until a new change marks the curve dirty. The average level sets how
 * strongly the fill and the outline show.
 */
#include "widgets/displays/CircularBandsViewer.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/views/OndrelContext.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"

#include <juce_opengl/juce_opengl.h>

#include <rapidxml/rapidxml.hpp>

#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

using namespace juce::gl;

namespace {

constexpr std::size_t kMinimumBands = 4;
constexpr float kPi = juce::MathConstants<float>::pi;
constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
// Band radii run from 0.035 R (level 0) to 0.46 R (level 1).
constexpr float kRadiusRange = 0.425f;
// Keeps silent bands off the centre, so the curve does not collapse to a point.
constexpr float kRadiusFloor = 0.035f;
constexpr int kGradientSegments = 40;

// The unit vector of an angle: 0 points down, angles grow towards the right.
OpenGLGraphicalUtility::Point Direction(float angle)
{
    // The projection set up for drawing has y growing upwards, hence the minus for down at 0; a
    // quarter turn gives (1, 0), to the right.
    return {std::sin(angle), -std::cos(angle)};
}

// A free function because it runs inside the base class initialiser, before any member of the
// viewer exists.
DeclarativeUI::ParamAttributesWithExpectedNames RoleParams(const DeclarativeUI::ParamAttributesWithExpectedNames& given,
                                                           std::size_t bandCount)
{
    DeclarativeUI::ParamAttributesWithExpectedNames params = given;
    params.expectedNames = CircularBandsViewer::RoleNames(bandCount);
    return params;
}

} // namespace

CircularBandsViewer::CircularBandsViewer(const std::string& name,
                                         const DeclarativeUI::ParamAttributesWithExpectedNames& params,
                                         juce::Colour curveColour, std::size_t bandCount)
    : SmartComponent(name), IViewControlledWithParamList(RoleParams(params, bandCount), this),
      mBandValues(bandCount, 0.0f), mRenderValues(bandCount, 0.0f), mCurveColour(curveColour), mBandCount(bandCount)
{
    mUsesOpenGL = true;
    mBandAngles.reserve(bandCount);
    const auto n = static_cast<float>(bandCount);
    // The half-step offset centres each band in its slice: four bands sit at 45, 135, 225 and 315
    // degrees, so none points straight down.
    for (std::size_t j = 0; j < bandCount; ++j)
        mBandAngles.push_back(static_cast<float>(kPi / n) + (static_cast<float>(j) * kTwoPi) / n);
    mSegments.reserve(bandCount);
}

std::vector<std::string> CircularBandsViewer::RoleNames(std::size_t bandCount)
{
    std::vector<std::string> names;
    names.reserve(bandCount);
    // Four bands give "Band0" to "Band3"; the number is the index used throughout this class.
    for (std::size_t j = 0; j < bandCount; ++j)
        names.push_back("Band" + std::to_string(j));
    return names;
}

std::unique_ptr<CircularBandsViewer> CircularBandsViewer::Create(rapidxml::xml_node<char>* node,
                                                                 const std::string& name,
                                                                 DeclarativeUI::SShared& shared)
{
    const auto record = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const float bands = XMLUtils::GetAttribute<float>("nb-bands", node, style, shared.mNumericConstants, 0.0f, FLT_MAX);
    // Truncated; anything below 4 (negative or not a number included) is refused.
    if (!(bands >= static_cast<float>(kMinimumBands)))
        throw Ondrel::CException(name + ": You must have at least 4 bands", __FILE__, __LINE__);
    // Each band costs a parameter role and a curve segment: far more than any GUI has is refused.
    constexpr float kMaximumBands = 4096.0f;
    if (bands > kMaximumBands)
        throw Ondrel::CException(name + ": too many bands", __FILE__, __LINE__);
    // Both limits were checked on the float, so the conversion cannot overflow; 12.7 becomes 12
    // bands.
    const auto bandCount = static_cast<std::size_t>(bands);
    // The curve colour is the node's own: a style does not give it.
    const auto* colourAttribute = node->first_attribute("curve-color");
    const juce::Colour colour =
        colourAttribute != nullptr ? AColour::GetColourFromAttribute(colourAttribute, shared) : juce::Colour(0xFFFF0000);
    DeclarativeUI::ParamAttributesWithExpectedNames params{{}, record.paramNames, record.paramIds, shared.mGenerator};
    return std::make_unique<CircularBandsViewer>(name, params, colour, bandCount);
}

float CircularBandsViewer::BandValue(std::size_t band)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(mParamIds[band]);
    // A band without a controller reads as 0 and is drawn at the smallest radius.
    return controller != nullptr ? controller->GetValue() : 0.0f;
}

// The id is ignored: any change reads all bands again, which lets LayoutChildren call this with no
// id at all.
void CircularBandsViewer::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    {
        const std::lock_guard<std::mutex> lock(mBandLock);
        for (std::size_t j = 0; j < mBandCount; ++j)
            mBandValues[j] = BandValue(j);
        // Set under the same lock as the values, so the renderer cannot see the flag without the
        // complete new set.
        mCurveDirty = true;
    }
    repaint();
    TriggerOpenGLRepaint();
}

void CircularBandsViewer::LayoutChildren()
{
    // The vertices are in pixels, so a new size needs a rebuild even when no value changed.
    // Marking the curve dirty here is what triggers it.
    UpdateViewFromModel(DeclarativeUI::kNoParamId);
}

// A cubic ease-in and ease-out: 0.25 gives 0.0625 and 0.75 gives 0.9375. Both halves meet at 0.5,
// so there is no jump between them.
float CircularBandsViewer::EasedAlpha(float level)
{
    if (level < 0.5f)
        return 4.0f * level * level * level;
    const float t = 2.0f * level - 2.0f;
    return t * t * t / 2.0f + 1.0f;
}

juce::Colour CircularBandsViewer::WithAlphaFraction(juce::Colour colour, float alpha)
{
    // The limits are handled before the conversion, since a value outside 0 to 255 would wrap in 8
    // bits. In between, 0.8 gives 204.
    if (alpha <= 0.0f)
        return colour.withAlpha(static_cast<juce::uint8>(0));
    if (alpha >= 1.0f)
        return colour.withAlpha(static_cast<juce::uint8>(255));
    return colour.withAlpha(static_cast<juce::uint8>(std::lround(255.0f * alpha)));
}

// Joins each pair of neighbouring bands with one cubic Bezier segment, then turns the segments
// into points and a stroked outline. The values must hold one level per band. For four bands k is
// tan(pi / 8) x 4 / 3 = 0.5523, the usual handle length for a quarter circle, so equal levels come
// out as a near circle.
void CircularBandsViewer::BuildCurve(const std::vector<float>& values, float width, float height, float scale)
{
    using OpenGLGraphicalUtility::Point;
    const std::size_t n = mBandCount;
    const float radius = std::min(width, height);
    const Point centre{width / 2.0f, height / 2.0f};
    // The handle length, relative to the radius, of a cubic arc spanning 2 pi / n.
    const float k = static_cast<float>(std::tan(juce::MathConstants<double>::pi / (2.0 * static_cast<double>(n)))) *
                    1.3333334f;
    // With a radius of 200, level 0.5 gives (0.2125 + 0.035) x 200 = 49.5 pixels.
    const auto bandRadius = [&](std::size_t j) { return (values[j] * kRadiusRange + kRadiusFloor) * radius; };
    const auto bandPoint = [&](std::size_t j) { return centre + Direction(mBandAngles[j]) * bandRadius(j); };
    mSegments.clear();
    float sum = 0.0f;
    for (std::size_t j = 0; j < n; ++j) {
        // The wrap joins the last band to the first and closes the curve.
        const std::size_t next = (j + 1) % n;
        const Point from = bandPoint(j);
        const Point to = bandPoint(next);
        // Handles leave each band point at right angles to its direction, forwards here and
        // backwards for the next one. The two handles at a shared point lie on one line, so the
        // curve has no corner there.
        const Point control1 = from + Direction(mBandAngles[j] + kPi / 2.0f) * (k * bandRadius(j));
        const Point control2 = to + Direction(mBandAngles[next] - kPi / 2.0f) * (k * bandRadius(next));
        mSegments.push_back({from, control1, control2, to});
        sum += values[j];
    }
    const float mean = sum / static_cast<float>(n);
    // Equals 1 - (1 - mean)^3, which lifts low averages: 0.5 becomes 0.875, while 0 and 1 stay as
    // they are.
    mLevel = (mean - 1.0f) * (mean - 1.0f) * (mean - 1.0f) + 1.0f;
    OpenGLGraphicalUtility::BezierToPoints(mSegments, mPoints);
    OpenGLGraphicalUtility::StrokePolyline(mPoints, mCurveVertices, 2.0f * scale);
}

void CircularBandsViewer::RenderOpenGLWithinParentContext()
{
    if (GetContext() == nullptr)
        return;
    const auto width = static_cast<float>(getWidth());
    const auto height = static_cast<float>(getHeight());
    bool rebuild = false;
    {
        // Held for the copy only, so a parameter update does not wait while the curve is being
        // built.
        const std::lock_guard<std::mutex> lock(mBandLock);
        if (mCurveDirty) {
            mRenderValues.assign(mBandValues.begin(), mBandValues.end());
            mCurveDirty = false;
            rebuild = true;
        }
    }
    // Runs after the lock is released and works on the render copy alone.
    if (rebuild)
        BuildCurve(mRenderValues, width, height, GetScale());
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    const float alpha = EasedAlpha(mLevel);
    // Empty until the first build, so there is nothing to draw before that.
    if (!mCurveVertices.empty()) {
        const float radius = std::min(width, height);
        // A disc as wide as the shorter side. Band points reach at most 0.46 of that side for
        // levels up to 1, so they stay within its radius of 0.5; the stencil then cuts the disc to
        // the curve's shape.
        const auto cover = [&] {
            OpenGLGraphicalUtility::DrawRingSegment(kGradientSegments, WithAlphaFraction(mCurveColour, 0.8f * alpha),
                                                    WithAlphaFraction(mCurveColour, 0.1f * alpha),
                                                    {width / 2.0f, height / 2.0f}, radius / 2.0f, 0.0f, 0.0f, kTwoPi);
        };
        // Two floats make one vertex.
        const int count = static_cast<int>(mCurveVertices.size() / 2);
        // The outline's own vertices serve twice: as a fan for the stencil here and as a strip for
        // the line below.
        OpenGLGraphicalUtility::FillWithStencil(mCurveVertices.data(), count, 0, 0, cover,
                                                OpenGLGraphicalUtility::kTriangleFan);
        // Uses the level without the easing, so the line outlasts the fill when it is quiet: at a
        // mean of 0.1 the line has alpha 0.271, while the fill is scaled by only about 0.08.
        const juce::Colour outline = WithAlphaFraction(mCurveColour, mLevel);
        glColor4f(outline.getFloatRed(), outline.getFloatGreen(), outline.getFloatBlue(), outline.getFloatAlpha());
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, mCurveVertices.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        glDisableClientState(GL_VERTEX_ARRAY);
    }
}

} // namespace Ondrel::JuceOndrelLib
