/*
 * Converts a parameter's value to a meter position and animates a displayed level and a peak
 * toward it. UpdateViewFromModel stores the target, and Tick, run by the timer or directly when no
 * timer runs, moves both values and calls the subclass hooks. SetAttributes must come before
 * UpdateAfterChildrenLoading, which uses the parsed times to decide whether a timer is needed. The
 * same segment table serves linear levels and dB values, so marks placed by dB line up with the
 * level shown.
 */
#include "widgets/meters/IVuMeter.h"

#include "colours/AColour.h"
#include "log/CException.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "mapping/PotardMappingVariant.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// One segment of the PPM scale: levels above `floor` (linear) sit on
// slope * dB + offset, that is slope * 20 * log10(level) + offset.
struct PpmSegment {
    float floor;
    float slopePerDB;
    float offset;
};

// Must stay ordered from loudest to quietest, since SegmentOf takes the first match. Neighbouring
// lines meet at their shared floor, so the position does not jump: at -20 dB both 0.025 * -20 + 1
// and 0.02 * -20 + 0.9 give 0.5.
constexpr std::array<PpmSegment, 6> kPpmSegments{{
    {0.1f, 0.025f, 1.0f},           // above -20 dB
    {0.031622775f, 0.02f, 0.9f},    // -30 to -20 dB
    {0.01f, 0.015f, 0.75f},         // -40 to -30 dB
    {0.0031622776f, 0.0075f, 0.45f}, // -50 to -40 dB
    {0.001f, 0.0025f, 0.2f},         // -60 to -50 dB
    {0.00031622776f, 0.005f, 0.35f}, // -70 to -60 dB
}};

const PpmSegment* SegmentOf(float level)
{
    for (const PpmSegment& segment : kPpmSegments)
        if (level > segment.floor)
            return &segment;
    return nullptr; // below -70 dB, or not a number
}

// Milliseconds to whole 40 ms ticks.
int TicksOf(float ms)
{
    // The factor is 1 / kTickMs and has to change with it: 400 ms gives 10 ticks, 39 ms gives
    // none.
    const float ticks = std::trunc(ms * 0.025f);
    // Written as a negation so that a NaN time also ends up as 0 ticks; the upper bound below is
    // tested before the cast because converting an out-of-range float to int is undefined.
    if (!(ticks > 0.0f))
        return 0;
    return ticks >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(ticks);
}

// One linear fall of `ticks` ticks per full scale from `from` toward `to`, never below `to` nor above 1.
float Fall(float from, float to, int ticks)
{
    // A rise is instant, and so is a fall when the release time is under one tick.
    if (!(from > to) || ticks <= 0)
        return to;
    // The step is a share of full scale and not of the remaining distance: with 10 ticks, a fall
    // from 1 to 0.75 goes 0.9, 0.8, 0.75.
    const float next = from - 1.0f / static_cast<float>(ticks);
    return next < to ? to : std::min(next, 1.0f);
}

} // namespace

IVuMeter::IVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   DeclarativeUI::ParamId id)
    : SmartComponent(name), IViewControlled(generator, {id}, this)
{
}

IVuMeter::~IVuMeter()
{
    stopTimer();
}

float IVuMeter::PpmPosition(float level)
{
    const PpmSegment* segment = SegmentOf(level);
    // A level of 0.5 is about -6.02 dB and lands near 0.85. The result is not capped at 1: a level
    // of 2 gives about 1.15, so users of the position have to clamp it.
    return segment == nullptr ? 0.0f : segment->slopePerDB * 20.0f * std::log10(level) + segment->offset;
}

float IVuMeter::PositionFromDB(float dB)
{
    if (mMapping == kPpm) {
        // 0.1660964 is log2(10) / 20, which makes this 10^(dB / 20). The linear level just picks
        // the segment; the position is then computed from dB directly.
        const PpmSegment* segment = SegmentOf(std::pow(2.0f, 0.1660964f * dB));
        return segment == nullptr ? 0.0f : segment->slopePerDB * dB + segment->offset;
    }
    if (!HasController() || !std::isfinite(dB))
        return 0.0f;
    const MappingTools::PotardMappingVariant& variant = GetParameterController(DeclarativeUI::kNoParamId).GetMapping();
    float value = dB;
    // A custom mapping receives the dB value unchanged, while others expect a share of their
    // range: -24 in a range of -60 to 12 gives 0.5. Sorting the bounds for the clamp lets a range
    // with min above max work, and equal bounds give 0 instead of a division by zero.
    if (!variant.IsCustom()) {
        const float low = variant.GetMin();
        const float high = variant.GetMax();
        value = high == low ? 0.0f : (std::clamp(dB, std::min(low, high), std::max(low, high)) - low) / (high - low);
    }
    float position = variant.Mapping().Unmap(value);
    if (variant.IsFlipped())
        position = 1.0f - position;
    return std::isfinite(position) ? std::clamp(position, 0.0f, 1.0f) : 0.0f;
}

float IVuMeter::PositionOfValue(float value) const
{
    if (mMapping == kPpm)
        return PpmPosition(value);
    // A parameter that is not a number shows as an empty meter rather than poisoning the ballistics.
    return std::isfinite(value) ? value : 0.0f;
}

void IVuMeter::SetAttributes(const void* nodeData, const DeclarativeUI::SShared& shared)
{
    // The cast is unchecked, so callers must pass a rapidxml::xml_node<char>.
    const auto* node = static_cast<const rapidxml::xml_node<char>*>(nodeData);
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    const auto number = [&](const char* name, float fallback) {
        return XMLUtils::GetAttribute<float>(name, node, style, constants, fallback, FLT_MAX);
    };
    mVertical = !XMLUtils::GetBoolAttribute("horizontal", node, style, false, constants);
    mReleaseTicks = TicksOf(number("release-time", 400.0f));
    // The default is the level's release after rounding to ticks, so a release of 410 ms gives the
    // peak 10 ticks as well.
    mPeakReleaseTicks = TicksOf(number("peak-release-time", static_cast<float>(mReleaseTicks) * kTickMs));
    mPeakHoldTicks = TicksOf(number("peak-hold-time", 400.0f));
    mPeakCursorSize = XMLUtils::GetAttribute<int>("peak-cursor-size", node, style, constants, 0, INT_MAX);
    mInfinitePeak = XMLUtils::GetBoolAttribute("infinite-peak", node, style, false, constants);
    if (const auto colour = AColour::GetOptionalColourAttribute("peak-color", node, style, shared)) {
        mPeakColour = colour->getARGB();
        mHasPeakColour = true;
    }
    // The cursor size defaults to 0, so a peak has to be asked for; a subclass may override this
    // decision after calling the base method.
    mPeakEnabled = mPeakHoldTicks > 0 && mPeakCursorSize > 0;
    mInvert = XMLUtils::GetBoolAttribute("invert", node, style, false, constants);
    const std::string mapping = XMLUtils::GetAttributeString(shared, "vu-mapping", node, style, "ppm");
    if (mapping == "ppm")
        mMapping = kPpm;
    else if (mapping == "param")
        mMapping = kParam;
    else
        throw Ondrel::CException("vu-mappingargument for component " + getName().toStdString() +
                                     "is not a valid vu-meter mapping.",
                                 __FILE__, __LINE__);
}

void IVuMeter::UpdateAfterChildrenLoading()
{
    // The length is known once the component has its bounds; a 4 pixel cursor on a 200 pixel meter
    // gives 0.02. With no length the default fraction stays.
    const int length = MeterLength();
    if (length > 0)
        mPeakCursorFraction = static_cast<float>(mPeakCursorSize) / static_cast<float>(length);
    // With neither a release nor a peak there is nothing to animate, and UpdateViewFromModel
    // applies each change at once.
    if (mReleaseTicks > 0 || mPeakEnabled)
        startTimer(kTickMs);
}

void IVuMeter::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    if (!HasController())
        return;
    mTargetLevel = PositionOfValue(GetParameterController(DeclarativeUI::kNoParamId).GetValue());
    if (!isTimerRunning())
        Tick();
}

void IVuMeter::timerCallback()
{
    Tick();
}

void IVuMeter::Tick()
{
    // The old level is kept for the repaint decision, which needs both ends of the move.
    const float old = mDisplayedLevel;
    mDisplayedLevel = Fall(old, mTargetLevel, mReleaseTicks);
    // Asked before the hook: a subclass may compare against what its hook stores.
    const bool repaintLevel = mRepaints.IsShowing() && NeedsRepaint(false, old, mDisplayedLevel);
    OnLevelChanged(mDisplayedLevel);
    EmitParameterValueChanged(static_cast<double>(mDisplayedLevel));
    if (repaintLevel) {
        RequestRepaint();
    }
    if (!mPeakEnabled)
        return;
    const float oldPeak = mPeakLevel;
    // A level equal to the peak also rearms the hold. With 10 hold ticks the peak stays for 10
    // ticks below it and starts to fall on the eleventh.
    if (mTargetLevel >= mPeakLevel) {
        mPeakLevel = mTargetLevel;
        mHoldCounter = mPeakHoldTicks;
    } else if (mInfinitePeak) {
        // the peak stays
    } else if (mHoldCounter > 0) {
        --mHoldCounter;
    } else {
        mPeakLevel = Fall(mPeakLevel, mTargetLevel, mPeakReleaseTicks);
    }
    const bool repaintPeak = mRepaints.IsShowing() && NeedsRepaint(true, oldPeak, mPeakLevel);
    OnPeakChanged(mPeakLevel);
    if (repaintPeak) {
        RequestRepaint();
    }
}

} // namespace Ondrel::JuceOndrelLib
