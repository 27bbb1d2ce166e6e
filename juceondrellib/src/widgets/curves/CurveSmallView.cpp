/*
 * Shows a curve parameter as a small line, with an optional fading tracking trail and markers for
 * voice positions. The constructor assigns parameters to roles by title, and
 * UpdateAfterChildrenLoading then takes the point count and history length from the sizes of their
 * data. From there UpdateViewFromModel rebuilds the paths and the trail gradient on each change,
 * and PaintContent only draws what was prepared. Data is checked against the sizes taken at load
 * before it is read, so a blob that changes length later is refused instead of overrun.
 */
#include "widgets/curves/CurveSmallView.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "xml/XMLUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::ParamId;

namespace {

// These titles are compared with the parameter names exactly, including case; they decide the role
// of each parameter.
constexpr const char* kCurveTitle = "Curve";
constexpr const char* kTrackingTitle = "Tracking";
constexpr const char* kRemanenceTitle = "Remanence";
constexpr const char* kQuantizationTitle = "Quantization";
constexpr const char* kActiveTitle = "Active";
// Quantisation divisors of the items 1..7; other items draw every sample.
constexpr int kDivisors[] = {16, 12, 8, 6, 4, 3, 2};
// Steps are counted on 48 points whatever the curve's length.
constexpr float kQuantisationPoints = 48.0f;

// Copies the bytes because the blob is untyped and need not be aligned for float. The caller has
// to check that the index lies inside the data.
float ReadFloat(const void* data, std::size_t index)
{
    float value = 0.0f;
    std::memcpy(&value, static_cast<const char*>(data) + index * sizeof(float), sizeof(float));
    return value;
}

// Fades by one hundredth per step: age 0 gives 255, age 20 gives 204, and from age 100 on the
// result is 0. The limits are tested before the cast so the byte cannot wrap.
juce::uint8 AlphaOfAge(int age)
{
    const float level = 1.0f - 0.01f * static_cast<float>(age);
    if (level <= 0.0f)
        return 0;
    if (level >= 1.0f)
        return 255;
    return static_cast<juce::uint8>(std::lround(255.0f * level));
}

// A circle of radius r around (x, y) from four cubic curves.
void AddMarker(juce::Path& path, float x, float y, float r, float k)
{
    // Starts at the top and runs clockwise, one quarter per curve. A control length k of about
    // 0.55 r brings the cubics close to a circle; the caller uses 4.4 for a radius of 8.
    path.startNewSubPath(x, y - r);
    path.cubicTo(x + k, y - r, x + r, y - k, x + r, y);
    path.cubicTo(x + r, y + k, x + k, y + r, x, y + r);
    path.cubicTo(x - k, y + r, x - r, y + k, x - r, y);
    path.cubicTo(x - r, y - k, x - k, y - r, x, y - r);
    path.closeSubPath();
}

} // namespace

juce::Colour CurveLightColour(juce::Colour colour)
{
    // Shortens each channel's distance to white to five sevenths: 0 becomes 72 and 255 stays 255.
    // Alpha is passed through unchanged.
    const auto lighter = [](juce::uint8 c) {
        return static_cast<juce::uint8>(255.0f - static_cast<float>(255 - c) * 0.71428573f);
    };
    return juce::Colour(lighter(colour.getRed()), lighter(colour.getGreen()), lighter(colour.getBlue()),
                        colour.getAlpha());
}

CurveSmallView::CurveSmallView(const std::string& name, const std::vector<ParamId>& ids,
                               const std::vector<std::string>& titles, juce::Colour colour,
                               DeclarativeUI::IParameterControllerGenerator* generator)
    : SmartComponent(name), IViewControlled(generator, ids, this), mColour(colour),
      mLightColour(CurveLightColour(colour))
{
    // Pairs each title with the member it fills, so a new role needs one more row here and no
    // change to the loop.
    const std::pair<const char*, ParamId Roles::*> roles[] = {
        {kCurveTitle, &Roles::curve},
        {kTrackingTitle, &Roles::tracking},
        {kRemanenceTitle, &Roles::remanence},
        {kQuantizationTitle, &Roles::quantization},
        {kActiveTitle, &Roles::active}};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // An id without a title gets an empty one, matches no role and is logged, but construction
        // goes on. If a title occurs twice, the later id wins.
        const std::string title = i < titles.size() ? titles[i] : std::string();
        const auto role = std::find_if(std::begin(roles), std::end(roles),
                                       [&title](const auto& entry) { return title == entry.first; });
        if (role == std::end(roles))
            OLOG("parameters", CLog::kError, "Invalid param name for curve view");
        else
            mRoles.*(role->second) = ids[i];
    }
}

CurveSmallView::~CurveSmallView() = default;

std::unique_ptr<CurveSmallView> CurveSmallView::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                       DeclarativeUI::SShared& shared)
{
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, XMLUtils::GetAttribute("predefined-style", node, nullptr));
    const auto* colour = XMLUtils::GetAttribute("color", node, style);
    return std::make_unique<CurveSmallView>(
        name, parameters.paramIds, parameters.paramNames,
        colour != nullptr ? AColour::GetColourFromAttribute(colour, shared) : juce::Colours::white, shared.mGenerator);
}

void CurveSmallView::UpdateAfterChildrenLoading()
{
    // The view has nothing to draw without a curve, so this stops loading, while the other roles
    // are optional.
    if (mRoles.curve == DeclarativeUI::kNoParamId)
        throw CException("Not curve param id for curve-small-view " + getName().toStdString(), __FILE__, __LINE__);
    // Four bytes make one sample. The count is fixed here, and IsCurveParamDataValid later refuses
    // data of another length.
    mPointCount = std::max<int32_t>(0, GetParameterController(mRoles.curve).GetData().second) / 4;
    mHalf = static_cast<float>(mPointCount - 1) * 0.5f;
    // The history length follows from the size of the blob: 1280 bytes give 10 positions per
    // voice. Without the parameter no length is set here.
    if (mRoles.remanence != DeclarativeUI::kNoParamId)
        mHistory = static_cast<int>(std::max<int32_t>(0, GetParameterController(mRoles.remanence).GetData().second) *
                                    0.0078125);
    if (mRoles.tracking != DeclarativeUI::kNoParamId) {
        // One age per point, and only with a tracking parameter; UpdateTrail takes an empty vector
        // as the sign that there is no trail.
        mAges.resize(static_cast<std::size_t>(std::max(mPointCount, 0)), 0);
        mLastTrackingIndex = 0;
    }
    // The height at load is the reference for SizeScale.
    mInitialHeight = getHeight();
}

bool CurveSmallView::IsCurveParamDataValid()
{
    if (mRoles.curve == DeclarativeUI::kNoParamId)
        return false;
    DeclarativeUI::IParameterController& curve = GetParameterController(mRoles.curve);
    const auto [data, size] = curve.GetData();
    if (data == nullptr) {
        OLOG("parameters", CLog::kError, "Data not found for parameter");
        return false;
    }
    // Requiring at least 4 bytes makes an empty curve invalid even when the expected count is 0.
    // Callers may therefore divide by the point count once this has returned true.
    if (size >= 4 && static_cast<int>(size / 4) == mPointCount)
        return true;
    OLOG("parameters", CLog::kError, "Data number incorrect" + curve.GetName());
    return false;
}

// Returns a copy of the samples, or an empty vector if the data is unusable, which callers test
// before they index it.
std::vector<float> CurveSmallView::ReadCurve()
{
    std::vector<float> samples;
    if (!IsCurveParamDataValid())
        return samples;
    const void* data = GetParameterController(mRoles.curve).GetData().first;
    samples.resize(static_cast<std::size_t>(mPointCount));
    for (std::size_t k = 0; k < samples.size(); ++k) {
        const float value = ReadFloat(data, k);
        // A preset is outside input: keep the drawing inside the widget whatever it holds.
        samples[k] = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    return samples;
}

void CurveSmallView::ReadQuantization()
{
    // Cleared first, so a missing parameter or an item outside 1..7 means no quantisation. Item 1
    // gives 16 and item 7 gives 2.
    mDivisor = 0;
    if (mRoles.quantization == DeclarativeUI::kNoParamId)
        return;
    const int item = GetParameterController(mRoles.quantization).GetItemIndex();
    if (item >= 1 && item <= static_cast<int>(std::size(kDivisors)))
        mDivisor = kDivisors[item - 1];
}

// Returns the first index of the step that holds i. With divisor 8 a step is 6 points, so 12 to 17
// all give 12. The listed divisors all divide 48, which keeps the result at or below i; a divisor
// of 5 would turn index 45 into 48 and could run past the curve.
int CurveSmallView::QuantisedIndex(int i) const
{
    if (mDivisor == 0)
        return i;
    const float step = kQuantisationPoints / static_cast<float>(mDivisor);
    const int whole = std::max(1, static_cast<int>(step));
    return static_cast<int>(static_cast<float>(i / whole) * step);
}

// 1 lies at the top and -1 at the bottom. The result is cut to a whole pixel: at height 101 a
// value of 0 lands on 50.
float CurveSmallView::SampleY(float value) const
{
    const float height = static_cast<float>(getHeight());
    return std::clamp(std::trunc((0.5f - 0.5f * value) * height), 0.0f, height);
}

// A view loaded at height 200 and now 300 high gives 1.5. Until a height has been recorded the
// scale is 1.
float CurveSmallView::SizeScale() const
{
    return mInitialHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mInitialHeight) : 1.0f;
}

void CurveSmallView::UpdateViewFromModel(ParamId)
{
    ReadQuantization();
    mCurvePath.clear();
    const std::vector<float> samples = ReadCurve();
    if (samples.empty())
        return;
    const auto sampleY = [&](int i) { return SampleY(samples[static_cast<std::size_t>(QuantisedIndex(i))]); };
    mCurvePath.startNewSubPath(0.0f, sampleY(0));
    for (int i = 0; i < mPointCount; ++i)
        mCurvePath.lineTo(static_cast<float>(i), sampleY(i));
    // The path is built with one unit per point and stretched to the width at the end, so 100
    // points in 200 pixels are scaled by 2. The heights are already in pixels and stay as they
    // are.
    mCurvePath.applyTransform(
        juce::AffineTransform::scale(static_cast<float>(getWidth()) / static_cast<float>(mPointCount), 1.0f));
    UpdateRemanence();
    if (mRoles.tracking != DeclarativeUI::kNoParamId)
        UpdateTrail();
    repaint();
}

// Both ends are included and cut to the curve, so callers may pass an empty range such as 0 to -1.
// mAges must hold one entry per point.
void CurveSmallView::ResetAges(int from, int to)
{
    for (int i = std::max(from, 0); i <= std::min(to, mPointCount - 1); ++i)
        mAges[static_cast<std::size_t>(i)] = 0;
}

void CurveSmallView::UpdateTrail()
{
    if (mRoles.active != DeclarativeUI::kNoParamId)
        mActive = GetParameterController(mRoles.active).GetValue() > 0.0f;
    if (!mActive || mAges.empty())
        return;
    // All points grow older first; those just passed are then set back to 0, which leaves the
    // fading tail behind the position.
    for (int& age : mAges)
        age = std::min(age + 1, kMaxAge);
    // The sender packs the direction into the value: 100.5 means position 0.5 moving forward,
    // -99.5 the same position moving backward. A value without the offset has no direction and is
    // treated as a jump.
    float position = GetParameterController(mRoles.tracking).GetValue();
    if (position > 50.0f) {
        mDirection = 1;
        position -= 100.0f;
    } else if (position < -50.0f) {
        mDirection = -1;
        position += 100.0f;
    } else {
        mDirection = 0;
    }
    // The sender keeps positions in -1..1; a bad one must still land on the curve.
    const int target = std::clamp(static_cast<int>(std::lround((position + 1.0f) * mHalf)), 0, mPointCount - 1);
    // A target on the far side of the last one, against the direction of travel, means the
    // position wrapped round the end. With 10 points, going forward from 8 to 2 resets 8 and 9,
    // then 0 and 1.
    const int last = mLastTrackingIndex;
    if (mDirection == 0) {
        ResetAges(0, mPointCount - 1);
    } else if (last == target) {
        ResetAges(target, target);
    } else if (last < target) {
        if (mDirection > 0) {
            ResetAges(last, target);
        } else {
            ResetAges(0, last - 1);
            ResetAges(target, mPointCount - 1);
        }
    } else if (mDirection < 0) {
        ResetAges(target, last);
    } else {
        ResetAges(last, mPointCount - 1);
        ResetAges(0, target - 1);
    }
    mLastTrackingIndex = target;
    UpdateTrailGradient();
}

// Turns the ages into a horizontal gradient along the width. Stops are set where the age changes
// direction and at intervals between, which keeps their number well below one per point on a long
// curve.
void CurveSmallView::UpdateTrailGradient()
{
    const float n = static_cast<float>(mPointCount);
    const auto at = [this](int age) { return mColour.withAlpha(AlphaOfAge(age)); };
    const auto age = [this](int i) { return mAges[static_cast<std::size_t>(i)]; };
    const float width = static_cast<float>(getWidth());
    if (mDirection == 0) {
        // A jump or a reset: the whole curve at full alpha.
        const juce::Colour full = mColour.withAlpha(juce::uint8(255));
        mTrailGradient = juce::ColourGradient(full, 0.0f, 0.0f, full, width, 0.0f, false);
        return;
    }
    // The outer stops come from the first and last point; the walk adds those in between.
    mTrailGradient = juce::ColourGradient(at(age(0)), 0.0f, 0.0f, at(age(mPointCount - 1)), width, 0.0f, false);
    // Walks the ages in the direction of travel: a stop where a falling run starts, one every
    // 11 points along it, and a pair where the age climbs again (the trail's head).
    const auto walk = [&](int from, int to, int step) {
        bool falling = false;
        int counter = 0;
        // Stops one step before the end because each round also looks at the next point.
        for (int j = from; j != to; j += step) {
            const int here = age(j);
            const int next = age(j + step);
            const double herePosition = j / n;
            if (!falling && next < here) {
                mTrailGradient.addColour(herePosition, at(here));
                falling = true;
                counter = 0;
            } else if (counter >= 11 && next < here) {
                mTrailGradient.addColour(herePosition, at(next));
                counter = 0;
            }
            if (next > here) {
                // Two stops on neighbouring points make the jump in age a sharp edge instead of a
                // long blend.
                mTrailGradient.addColour(herePosition, at(here));
                mTrailGradient.addColour((j + step) / n, at(next));
                falling = false;
                counter = 0;
            }
            ++counter;
        }
    };
    // Walking with the motion lets the ages fall towards the newest point in either direction.
    // JUCE sorts added stops by position, so the backward walk may add them in descending order.
    if (mDirection > 0)
        walk(0, mPointCount - 1, 1);
    else
        walk(mPointCount - 1, 0, -1);
}

void CurveSmallView::UpdateRemanence()
{
    mMarkerPath.clear();
    if (mHistory == 0)
        return;
    const auto [data, size] = GetParameterController(mRoles.remanence).GetData();
    if (data == nullptr) {
        OLOG("parameters", CLog::kError, "Data not found for parameter");
        return;
    }
    // The blob holds one record of mHistory floats per voice, newest position first. With a
    // history of 10, voice 2 starts at float 20.
    const std::size_t needed = static_cast<std::size_t>(kVoices) * static_cast<std::size_t>(mHistory);
    const std::vector<float> samples = ReadCurve();
    // The blob may have shrunk since load: never read past it.
    if (size < 0 || static_cast<std::size_t>(size) / sizeof(float) < needed || samples.empty())
        return;
    // One path per step back in time, shared by all voices, so PaintTrails can give each step its
    // own alpha. Path 0 stays empty because the loop below starts at 1.
    mTrailPaths.resize(static_cast<std::size_t>(mHistory));
    for (juce::Path& trail : mTrailPaths)
        trail.clear();
    const float s = SizeScale();
    const float step = static_cast<float>(getWidth()) / static_cast<float>(mPointCount);
    const auto onCurve = [this](int index) { return index >= 0 && index < mPointCount; };
    const auto sampleY = [&](int index) { return SampleY(samples[static_cast<std::size_t>(QuantisedIndex(index))]); };
    for (int voice = 0; voice < kVoices; ++voice) {
        const std::size_t record = static_cast<std::size_t>(voice) * static_cast<std::size_t>(mHistory);
        int newest = static_cast<int>(ReadFloat(data, record));
        // Positions come from the engine or a preset: one off the curve is skipped, not followed.
        if (newest == 0 || newest == -1 || !onCurve(newest))
            continue;
        // Markers are placed in pixels at once, while the trails are built in points and scaled at
        // the end; scaling the markers too would stretch the circles.
        AddMarker(mMarkerPath, static_cast<float>(newest) * step, sampleY(newest), 8.0f * s, 4.4f * s);
        for (int l = 1; l < mHistory; ++l) {
            const int older = static_cast<int>(ReadFloat(data, record + static_cast<std::size_t>(l)));
            // The first position off the curve ends this voice's trail, since the entries after it
            // would have nothing to connect to.
            if (!onCurve(older))
                break;
            juce::Path& trail = mTrailPaths[static_cast<std::size_t>(l)];
            // A newer position left of the older one is a jump back, such as a loop restart, so no
            // line is drawn across it. Otherwise the trail follows the curve from the newer point
            // down to the older.
            if (newest < older) {
                trail.startNewSubPath(static_cast<float>(older), sampleY(older));
            } else {
                trail.startNewSubPath(static_cast<float>(newest), sampleY(newest));
                for (int i = newest; i >= older; --i)
                    trail.lineTo(static_cast<float>(i), sampleY(i));
            }
            newest = older;
        }
    }
    for (juce::Path& trail : mTrailPaths)
        trail.applyTransform(juce::AffineTransform::scale(step, 1.0f));
}

void CurveSmallView::PaintTrails(juce::Graphics& g, float thickness) const
{
    if (mRoles.remanence == DeclarativeUI::kNoParamId)
        return;
    float alpha = 255.0f;
    // Each path is drawn at four fifths of the alpha before it: 255, 204, 163, 130 and so on.
    for (const juce::Path& trail : mTrailPaths) {
        g.setColour(mLightColour.withAlpha(static_cast<juce::uint8>(std::min(255.0f, alpha))));
        g.strokePath(trail, juce::PathStrokeType(thickness));
        alpha = std::min(255.0f, std::round(alpha * 0.8f));
    }
}

void CurveSmallView::PaintContent(juce::Graphics& g)
{
    SmartComponent::PaintContent(g);
    PaintTrails(g, 1.5f);
    // Without tracking the curve has its plain colour, and with it the gradient made by
    // UpdateTrailGradient. When tracking is there but not active the curve is left out, though the
    // trails are already painted.
    if (mRoles.tracking == DeclarativeUI::kNoParamId)
        g.setColour(mColour);
    else if (mActive)
        g.setGradientFill(mTrailGradient);
    else
        return;
    g.strokePath(mCurvePath, juce::PathStrokeType(1.0f));
}

} // namespace Ondrel::JuceOndrelLib
