// The EQ spectrum's control points: where they sit on the response, which
// one the pointer is on, and the gestures that edit their bands.
#include "widgets/spectra/EQSpectrum.h"

#include "DeclarativeUI/attributes/IParameterController.h"
#include "mapping/PotardMappingVariant.h"

#include <algorithm>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// Unscaled; HitTestControlPoint multiplies it by GetScale().
constexpr float kHitRadius = 20.0f;
// Right button or control key: the popup-menu click.
constexpr int kPopupMenuFlags = juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::ctrlModifier;

// Either flag is enough, so a left click with the control key held counts as well.
bool IsPopupClick(const juce::MouseEvent& e)
{
    return (e.mods.getRawFlags() & kPopupMenuFlags) != 0;
}

// Halves to even, as the press position is stored.
int RoundToInt(float value)
{
    // In the default rounding mode 10.5 becomes 10 and 11.5 becomes 12.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

// The feedback mode has no points, so the loops that draw and hit-test them do nothing there and a
// press never starts a drag.
int EQSpectrum::GetControlPointCount() const
{
    switch (mCurveType) {
    case ForceEq:
        return 3;
    case ForceFilter:
    case SimpleHpLp:
        return 2;
    default:
        return 0;
    }
}

float EQSpectrum::FrequencyToColumn(float frequency) const
{
    const SpectrumAnalysis& analysis = GetAnalysis();
    const float low = analysis.GetLowFrequency();
    const float high = analysis.GetHighFrequency();
    const auto last = static_cast<float>(analysis.GetPointCount()) - 1.0f;
    // An empty, reversed or non-positive axis would lead to a division by zero or a logarithm of
    // an invalid ratio, so every frequency maps to column 0 instead.
    if (!(high > low) || !(low > 0.0f))
        return 0.0f;
    // On an axis from 20 to 20480 Hz with 101 points, 640 Hz is 5 of 10 octaves up and lands at
    // about column 50; on the linear axis it lands near column 3.
    if (analysis.GetSettings().logFrequencyAxis)
        return last * SpectrumAnalysis::FastLog2(frequency / low) / SpectrumAnalysis::FastLog2(high / low);
    return last * (frequency - low) / (high - low);
}

// The index is not checked here, so callers must pass a point below GetControlPointCount(). In the
// EQ mode point 2 uses ids 6 and 7, with id 8 left to PointThirdParameter. Point 0 is the low-pass
// in the filter mode but the high-pass in the simple mode, so code shared by both must not assume
// one order.
std::pair<uint32_t, uint32_t> EQSpectrum::PointParameters(int point) const
{
    const auto i = static_cast<size_t>(point);
    switch (mCurveType) {
    case ForceEq:
        return {mEqParamIds[3 * i], mEqParamIds[3 * i + 1]};
    case ForceFilter:
        return {mFilterParamIds[2 * i], mFilterParamIds[2 * i + 1]};
    case SimpleHpLp:
        return {mHpLpParamIds[i], DeclarativeUI::kNoParamId};
    default:
        return {DeclarativeUI::kNoParamId, DeclarativeUI::kNoParamId};
    }
}

uint32_t EQSpectrum::PointThirdParameter(int point) const
{
    return mCurveType == ForceEq ? mEqParamIds[3 * static_cast<size_t>(point) + 2] : DeclarativeUI::kNoParamId;
}

juce::Point<float> EQSpectrum::GetControlPointPosition(int point) const
{
    if (point < 0 || point >= GetControlPointCount())
        return {};
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto [frequency, vertical] = PointParameters(point);
    const float x = FrequencyToColumn(DisplayValue(frequency));
    // The vertical rules here are the inverse of those in mouseDrag, and the two must change
    // together. The EQ mode uses the full height; the filter mode uses the upper half, so a
    // resonance of 0 sits at mid-height and 1 at the top. The simple mode has no vertical
    // parameter and keeps a fixed height.
    switch (mCurveType) {
    case ForceEq:
        return {x, h * NormalisedValue(vertical)};
    case ForceFilter:
        return {x, h * (0.5f * NormalisedValue(vertical) + 0.5f)};
    case SimpleHpLp:
        return {x + w * GetPaddingRatio(), 0.8f * h};
    default:
        return {};
    }
}

bool EQSpectrum::HitTestControlPoint(int point) const
{
    const juce::Point<float> p = GetControlPointPosition(point);
    const auto h = static_cast<float>(getHeight());
    const float dx = static_cast<float>(mMousePosition[0]) - p.x;
    // The pointer's y counts down from the top while the point's counts up from the bottom, so the
    // point is flipped before they are compared.
    const float dy = static_cast<float>(mMousePosition[1]) - std::abs(p.y - h);
    const float radius = kHitRadius * GetScale();
    // Comparing squares avoids a root. The edge is outside: at scale 1, a distance of 12 by 16
    // gives 400, which is not below 400, and misses.
    return dx * dx + dy * dy < radius * radius;
}

int EQSpectrum::HitControlPoint() const
{
    const int count = GetControlPointCount();
    for (int k = 0; k < count; ++k) {
        // The low-pass point wins over the high-pass one; elsewhere the lower index.
        const int i = mCurveType == SimpleHpLp ? count - 1 - k : k;
        if (HitTestControlPoint(i))
            return i;
    }
    return -1;
}

// Converts Hz to the parameter's position through its own mapping; an id without a controller is
// ignored. SetIfBound, in contrast, takes a value that is already normalised.
void EQSpectrum::SetFrequency(uint32_t id, float frequency)
{
    if (const DeclarativeUI::IParameterController* controller = FindParameterController(id))
        SetParamIdValue(id, true, controller->GetMapping().ValueToPosition(frequency));
}

void EQSpectrum::SetIfBound(uint32_t id, float value)
{
    if (FindParameterController(id) != nullptr)
        SetParamIdValue(id, true, value);
}

void EQSpectrum::ResetParameter(uint32_t id)
{
    const DeclarativeUI::IParameterController* controller = FindParameterController(id);
    if (controller != nullptr && controller->IsResetable())
        SetParamIdValue(id, true, controller->GetDefaultValue());
}

// Only stores the pointer; the hover look follows when DrawControlPoints next tests the points
// against it.
void EQSpectrum::mouseMove(const juce::MouseEvent& e)
{
    mMousePosition[0] = e.getPosition().x;
    mMousePosition[1] = e.getPosition().y;
}

void EQSpectrum::mouseDown(const juce::MouseEvent& e)
{
    mMousePosition[0] = RoundToInt(e.position.x);
    mMousePosition[1] = RoundToInt(e.position.y);
    const int hit = HitControlPoint();
    if (hit >= 0) {
        const juce::Point<float> p = GetControlPointPosition(hit);
        mDraggedPoint = hit;
        mEditedBand = hit;
        // The offset keeps the point from jumping to the pointer when grabbed off-centre. In y it
        // is chosen so that pointer plus offset gives the point's distance from the top: with a
        // height of 200, a point at 150 and a press at 55, it is 145 - 150 = -5, and 55 - 5 = 50.
        mDragOffset[0] = static_cast<int>(p.x) - mMousePosition[0];
        mDragOffset[1] = (getHeight() - mMousePosition[1]) - static_cast<int>(p.y);
    } else {
        mDraggedPoint = -1;
        mDragOffset[0] = mDragOffset[1] = 0;
    }
    if (mEditedBand >= 0 && mEditedBandParamId != -1) {
        // Spreads the band index over 0 to 1: three EQ points give 0, 0.5 and 1, while two points
        // already give 0 and 1.
        const float band = mCurveType == ForceEq ? static_cast<float>(mEditedBand) / 2.0f : static_cast<float>(mEditedBand);
        SetParamIdValue(static_cast<DeclarativeUI::ParamId>(mEditedBandParamId), false, band);
    }
}

void EQSpectrum::mouseDrag(const juce::MouseEvent& e)
{
    if (IsMouseBlocked() || mDraggedPoint == -1)
        return;
    mMousePosition[0] = e.getPosition().x;
    mMousePosition[1] = e.getPosition().y;
    const auto w = static_cast<float>(getWidth());
    const int h = getHeight();
    float column = static_cast<float>(mMousePosition[0] + mDragOffset[0]);
    if (mCurveType == SimpleHpLp) {
        const float pad = w * GetPaddingRatio();
        // Takes off the padding that GetControlPointPosition added, so the result is a spectrum
        // column again. With a width of 400 and a ratio of 0.1, positions 40 to 359 become columns
        // 0 to 319. The inner max keeps the clamp's upper bound from falling below its lower one
        // in a very narrow widget.
        column = std::clamp(column, pad, std::max(pad, (1.0f - GetPaddingRatio()) * w - 1.0f)) - pad;
    } else {
        column = std::clamp(column, 0.0f, std::max(0.0f, w - 1.0f));
    }
    const auto index = static_cast<size_t>(column);
    const std::vector<float>& edges = GetAnalysis().GetBandEdges();
    // The band edges serve as the table from column to frequency; an index past their end gives 0
    // instead of reading out of range.
    const float frequency = index < edges.size() ? edges[index] : 0.0f;
    const int y = mMousePosition[1] + mDragOffset[1];
    const auto [frequencyId, verticalId] = PointParameters(mDraggedPoint);
    switch (mCurveType) {
    case SimpleHpLp:
        // Neither cutoff can be dragged past the other: with the low-pass at 2000 Hz, pulling the
        // high-pass to 3000 Hz requests 2000 Hz.
        if (mDraggedPoint == 0)
            SetFrequency(frequencyId, std::min(frequency, DisplayValue(mHpLpParamIds[1])));
        else
            SetFrequency(frequencyId, std::max(frequency, DisplayValue(mHpLpParamIds[0])));
        break;
    case ForceFilter:
        SetFrequency(frequencyId, frequency);
        SetIfBound(verticalId, 1.0f - static_cast<float>(y) / static_cast<float>(h / 2));
        break;
    case ForceEq:
        if (IsPopupClick(e) && mRightClickControl) {
            const uint32_t third = PointThirdParameter(mDraggedPoint);
            SetIfBound(third, NormalisedValue(third));
        } else {
            SetFrequency(frequencyId, frequency);
            // Inverse of the EQ placement: 50 pixels from the top of a 200 pixel height gives
            // 0.75, which is drawn at 150 from the bottom.
            SetIfBound(verticalId, 1.0f - static_cast<float>(y) / static_cast<float>(h));
        }
        break;
    default:
        break;
    }
}

void EQSpectrum::mouseUp(const juce::MouseEvent& e)
{
    mMousePosition[0] = RoundToInt(e.mouseDownPosition.x);
    mMousePosition[1] = RoundToInt(e.mouseDownPosition.y);
    // Ends the drag only; mEditedBand stays, so the point keeps its edited look.
    mDraggedPoint = -1;
}

void EQSpectrum::mouseDoubleClick(const juce::MouseEvent& e)
{
    // Tested afresh because JUCE reports the double click after the second release, when mouseUp
    // has already cleared mDraggedPoint. The stored position is then that of the press.
    const int hit = HitControlPoint();
    if (hit < 0)
        return;
    const auto [frequencyId, verticalId] = PointParameters(hit);
    switch (mCurveType) {
    case SimpleHpLp:
        ResetParameter(frequencyId);
        break;
    case ForceFilter:
        // mResetFrequency guards only the frequency in the EQ and filter modes; the vertical
        // parameter is reset either way. The simple mode ignores the flag, as frequency is all its
        // points have.
        if (mResetFrequency)
            ResetParameter(frequencyId);
        ResetParameter(verticalId);
        break;
    case ForceEq:
        if (IsPopupClick(e) && mRightClickControl) {
            ResetParameter(PointThirdParameter(hit));
        } else {
            if (mResetFrequency)
                ResetParameter(frequencyId);
            ResetParameter(verticalId);
        }
        break;
    default:
        break;
    }
}

} // namespace Ondrel::JuceOndrelLib
