/*
 * Shows a parameter as an image, strip frame or plain bar that falls back over time, with an
 * optional held peak. Create reads the XML, loads the images and starts the timer if something has
 * to move by itself. Parameter changes and timer ticks both go through Update, which moves level
 * and peak in a fixed order and asks for a repaint when the picture would change; only ticks
 * advance the countdowns. The level and the peak share one fall step, so the order of the steps in
 * Update matters. Painting reads the resulting state and changes none of it.
 */
#include "widgets/meters/VuMeter.h"

#include "colours/AColour.h"
#include "DeclarativeUI/attributes/IParameterController.h"
#include "DeclarativeUI/attributes/ParametersAttributes.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "images/ImagePaths.h"
#include "mapping/PotardMappingVariant.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/meters/IVuMeter.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

namespace {

// Position changes up to this size count as no change and request no repaint.
constexpr float kRepaintEpsilon = 1e-5f;

// Divides by a tick count, by 1 when there are none.
float PerTick(float amount, int ticks)
{
    // A time of zero ticks thus gives the whole amount as one step.
    return amount / static_cast<float>(ticks < 1 ? 1 : ticks);
}

// The default peak path of a strip: a strip file takes the frame count in
// brackets, an image file the frame count before its extension.
std::string DefaultPeakPath(const std::string& foreground, int frameCount)
{
    // With fewer than two frames there is no strip to number, so the peak uses the same image as
    // the level.
    if (frameCount < 2)
        return foreground;
    if (ImagePaths::Extension(foreground) == ".astr")
        return foreground + "[" + std::to_string(frameCount) + "]";
    return ImagePaths::NumberedFrame(foreground, frameCount);
}

bool OnNodeOrStyle(const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style, const char* name)
{
    // Tests only that the attribute is present; its value, even false, plays no part.
    return node->first_attribute(name) != nullptr || (style != nullptr && style->first_attribute(name) != nullptr);
}

} // namespace

VuMeter::VuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                 DeclarativeUI::ParamId id)
    : SmartComponent(name), IViewControlled(generator, {id}, this)
{
}

VuMeter::~VuMeter()
{
    // Stopped here, while the members that timerCallback works on still exist.
    stopTimer();
}

std::unique_ptr<VuMeter> VuMeter::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                         DeclarativeUI::SShared& shared)
{
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    const auto flag = [&](const char* attribute, bool fallback) {
        return XMLUtils::GetBoolAttribute(attribute, node, style, fallback, constants);
    };
    // Times and sizes are bounded below by zero: a negative one would never end a fall.
    const auto number = [&](const char* attribute, int fallback, int maximum) {
        return std::max(0, XMLUtils::GetAttribute<int>(attribute, node, style, constants, fallback, maximum));
    };
    const auto parameters = DeclarativeUI::ParametersAttributes::ReadParameterAttributes(node, name, shared, "param");
    auto meter = std::make_unique<VuMeter>(name, shared.mGenerator, parameters.paramId);
    VuMeter& m = *meter;
    m.mVertical = !flag("horizontal", false);
    m.mInvert = flag("invert", false);
    m.mGoBackToZero = flag("go-back-to-zero", true);
    // Times are given in milliseconds and kept as whole ticks: 400 ms makes 10, and anything under
    // 40 ms makes 0, an immediate fall.
    m.mTimeToZeroTicks = number("time-to-zero", 400, INT_MAX) / kTickMs;
    m.mShowPeak = flag("show-peak", false);
    // The peak settings are read once show-peak is written at all, even as false. Otherwise the
    // member defaults stand: a cursor of 3 and a hold of 10 ticks.
    if (OnNodeOrStyle(node, style, "show-peak")) {
        m.mPeakCursorSize = number("peak-cursor-size", 3, INT_MAX);
        m.mTimeShowPeakTicks = number("time-show-peak", 400, INT_MAX) / kTickMs;
    }
    m.mEdgeSize = number("edge-size", 4, INT_MAX);
    m.mUseParamMapping = flag("use-param-mapping", false);
    const std::string foreground = XMLUtils::GetAttributeString(shared, kForegroundKey, node, style, {});
    // Bounded: the frame count sizes the peak frame table.
    m.mFrameCount = number("image-nb", foreground.empty() ? 0 : 1, 4096);
    std::string peak = XMLUtils::GetAttributeString(shared, kPeakKey, node, style, {});
    if (peak.empty())
        peak = DefaultPeakPath(foreground, m.mFrameCount);
    const int overlap = number("peak-image-overlap", 0, INT_MAX);
    if (const auto colour = AColour::GetOptionalColourAttribute("edge-color", node, style, shared))
        m.mEdgeColour = colour->getARGB();
    // Needs the frame count and the orientation, so it comes after both have been read.
    m.mPeakFrames = LoadImageMeterImages(m, kForegroundKey, foreground, kPeakKey, peak, m.mFrameCount, m.mVertical,
                                         overlap);
    // A meter that neither falls nor shows a peak changes only with its parameter and needs no
    // timer.
    if (m.mGoBackToZero || m.mShowPeak)
        m.startTimer(kTickMs);
    return meter;
}

void VuMeter::UpdateAfterChildrenLoading()
{
    const int length = mVertical ? getHeight() : getWidth();
    // The cursor size is given in pixels but kept as a fraction of the meter: 3 pixels on a length
    // of 150 give 0.02. Without a length the default fraction stays, which avoids a division by
    // zero.
    if (length > 0)
        mPeakCursorFraction = static_cast<float>(mPeakCursorSize) / static_cast<float>(length);
}

void VuMeter::LayoutChildren()
{
    // The peak frames follow the current display scale.
    RefreshPeakFrameImages(*this, kPeakKey, mPeakFrames);
    const float thickness = std::trunc(static_cast<float>(mEdgeSize) * GetScale());
    // The test comes before the cast because converting a float beyond the int range is undefined.
    // The edge is at least 1 pixel thick, even for an edge size of 0 or a small scale.
    mEdgeThickness = thickness >= static_cast<float>(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(thickness));
}

float VuMeter::MappedValue()
{
    if (!HasController())
        return 0.0f;
    DeclarativeUI::IParameterController& controller = GetParameterController(DeclarativeUI::kNoParamId);
    const float value = controller.GetValue();
    if (!mUseParamMapping)
        return IVuMeter::PpmPosition(value);
    // A value that is not finite must not get through: once in the displayed level, the smoothing
    // and the fall would carry it on.
    if (!std::isfinite(value))
        return 0.0f;
    const MappingTools::PotardMappingVariant& variant = controller.GetMapping();
    // A flipped mapping is undone on the input, before the curve is applied.
    const float v = std::clamp(variant.IsFlipped() ? 1.0f - value : value, 0.0f, 1.0f);
    const float mapped = variant.Mapping().Map(v);
    const float range = variant.GetMax() - variant.GetMin();
    if (range == 0.0f)
        return 0.0f;
    // A custom mapping returns a value in the parameter's units, so 5 on a range of 10 gives 0.5.
    // Otherwise the result is a fraction that is first scaled and offset by the minimum. The
    // position can leave 0 to 1; painting clamps it.
    const float position = variant.IsCustom() ? mapped / range : (mapped * range + variant.GetMin()) / range;
    return std::isfinite(position) ? position : 0.0f;
}

void VuMeter::UpdateViewFromModel(DeclarativeUI::ParamId)
{
    // Only FollowIncoming uses this value, and it runs only while the peak is shown.
    if (mShowPeak)
        mIncomingLevel = MappedValue();
    Update(false);
}

void VuMeter::timerCallback()
{
    Update(true);
}

void VuMeter::Update(bool fromTimer)
{
    // Taken before FollowIncoming changes the level, so that UpdateLevelFrame can tell whether it
    // moved.
    const float old = mDisplayedLevel;
    if (mShowPeak)
        FollowIncoming();
    UpdateLevelFrame(old);
    // The peak is caught before FollowParameter lowers the level, otherwise it would miss the top
    // of a rise.
    if (mShowPeak)
        CatchPeak();
    // Countdowns measure time in ticks, so an update caused by the parameter must not shorten
    // them.
    if (fromTimer) {
        // Bounded at the int range: a meter left resting for ever must not wrap around.
        mFallCountdown = std::max(INT_MIN + 1, mFallCountdown) - 1;
        mPeakCountdown = std::max(INT_MIN + 1, mPeakCountdown) - 1;
    }
    FollowParameter();
    // The strip frame also follows the level just read: without a running timer it would
    // otherwise show the value before the last one until the parameter moves again.
    if (mFrameCount >= 2)
        UpdateLevelFrame(mDisplayedLevel);
    // Runs last, with the step left by CatchPeak or, after a rise, by FollowParameter.
    if (mShowPeak)
        FallPeak();
}

void VuMeter::FollowIncoming()
{
    // Rises are taken at once, while a fall covers a fifth of the remaining distance per update:
    // from 1 towards 0 it goes 0.8, 0.64 and so on.
    if (mIncomingLevel < mDisplayedLevel)
        mDisplayedLevel += (mIncomingLevel - mDisplayedLevel) * 0.2f;
    else
        mDisplayedLevel = mIncomingLevel;
}

void VuMeter::UpdateLevelFrame(float old)
{
    if (mFrameCount >= 2) {
        // Level frames are numbered from 1. A strip repaints only when the frame changes, as
        // smaller movements would draw the same picture.
        const int frame = StripFrameOf(mFrameCount, mDisplayedLevel) + 1;
        if (mLevelFrame != frame) {
            mLevelFrame = frame;
            mRepaints.RequestIfShowing();
        }
    } else if (std::abs(old - mDisplayedLevel) > kRepaintEpsilon) {
        mRepaints.RequestIfShowing();
    }
}

void VuMeter::CatchPeak()
{
    // The stored peak is clamped to 1 but the level is not, so a level above 1 passes this test at
    // every update and keeps renewing the hold.
    if (mDisplayedLevel > mPeakLevel) {
        mPeakLevel = std::clamp(mDisplayedLevel, 0.0f, 1.0f);
        mPeakFrame = mFrameCount <= 0 ? -1 : StripFrameOf(mFrameCount, mPeakLevel) - 1;
        // Hold and fall share one countdown: with 10 ticks each it starts at 20, and the peak
        // begins to fall once 10 remain. The comparison keeps the sum from overflowing.
        mPeakCountdown = mTimeShowPeakTicks > INT_MAX - mTimeToZeroTicks ? INT_MAX : mTimeShowPeakTicks + mTimeToZeroTicks;
    }
    const float diff = mPeakLevel - mDisplayedLevel;
    // Spreads the distance to the level over the ticks left, at most the time to zero: 0.5 over 10
    // ticks gives 0.05. The divisor is at least 1, as the countdown may be zero or below.
    if (mTimeToZeroTicks > 0)
        mFallStep = diff / static_cast<float>(mPeakCountdown < 1 ? 1 : std::min(mPeakCountdown, mTimeToZeroTicks));
    else
        mFallStep = diff;
}

void VuMeter::FollowParameter()
{
    const float old = mDisplayedLevel;
    const float value = MappedValue();
    if (!mGoBackToZero) {
        mDisplayedLevel = value;
        if (std::abs(old - value) > kRepaintEpsilon)
            mRepaints.RequestIfShowing();
        return;
    }
    // The fall starts in the same update as the rise. With 10 ticks and no peak shown, a rise to
    // 0.8 sets a step of 0.08 and shows 0.72; while the parameter stays at 0.8, each update rises
    // and falls back to 0.72, so nothing is repainted.
    if (value > mDisplayedLevel) {
        mDisplayedLevel = value;
        mFallCountdown = mTimeToZeroTicks;
        mFallStep = PerTick(value, mTimeToZeroTicks);
        if (mFallCountdown < 0)
            return;
    } else if (mFallCountdown < 0) {
        return; // resting at zero
    }
    mDisplayedLevel -= mFallStep;
    if (mDisplayedLevel < 0.0f) {
        mDisplayedLevel = 0.0f;
        // Marks the level as resting, so that later updates return early until the parameter rises
        // above it.
        mFallCountdown = -1;
    }
    if (std::abs(old - mDisplayedLevel) > kRepaintEpsilon)
        mRepaints.RequestIfShowing();
}

void VuMeter::FallPeak()
{
    // The peak falls once its hold is over: while the countdown is within the time to zero.
    if (mPeakCountdown < 0 || mPeakCountdown > mTimeToZeroTicks)
        return;
    const float oldPeak = mPeakLevel;
    mPeakLevel -= mFallStep;
    if (mPeakLevel <= 0.0f) {
        mPeakLevel = 0.0f;
        // A negative countdown puts the peak to rest until CatchPeak finds a higher level.
        mPeakCountdown = -1;
    } else if (mPeakCountdown == 0) {
        // The time has run out but the peak is still above zero. A countdown of 1 lets the next
        // tick bring it back to 0, so the peak goes on falling instead of stopping in mid-air.
        mFallStep = PerTick(mPeakLevel - mDisplayedLevel, mTimeToZeroTicks);
        mPeakCountdown = 1;
    }
    if (mFrameCount >= 2) {
        const int frame = StripFrameOf(mFrameCount, mPeakLevel) - 1;
        if (frame != mPeakFrame) {
            mPeakFrame = frame;
            mRepaints.RequestIfShowing();
        }
    } else if (std::abs(oldPeak - mPeakLevel) > kRepaintEpsilon) {
        mRepaints.RequestIfShowing();
    }
}

ImageMeterView VuMeter::View() const
{
    // Filled by position, so the order must match the fields of ImageMeterView.
    return {getWidth(),  getHeight(), mVertical,  mInvert,           mFrameCount,
            mLevelFrame, mPeakFrame,  mPeakLevel, mPeakCursorFraction};
}

juce::Rectangle<int> VuMeter::PeakBand() const
{
    return PeakImageBand(View());
}

void VuMeter::PaintContent(juce::Graphics& g)
{
    // The displayed level can lie outside 0 to 1 when it comes through a parameter mapping.
    const float level = std::clamp(mDisplayedLevel, 0.0f, 1.0f);
    const ImageMeterView view = View();
    const juce::Rectangle<int> lit = LitBounds(view, level);
    const juce::Image image = mFrameCount >= 2 ? GetImageFromStrip(kForegroundKey, mLevelFrame) : GetImage(kForegroundKey);
    if (image.isValid()) {
        // The base paints first, so that its content shows where the cropped image does not reach.
        SmartComponent::PaintContent(g);
        DrawImageCrop(g, image, lit, getWidth(), getHeight());
    } else {
        g.setColour(Background().GetColour());
        g.fillRect(lit);
    }
    PaintEdge(g, lit);
    if (!mShowPeak || !(std::clamp(mPeakLevel, 0.0f, 1.0f) > mDisplayedLevel))
        return;
    // When no peak image could be drawn, a plain band in the background colour marks the peak
    // instead.
    if (!PaintImageMeterPeak(g, view, mPeakFrames, GetImage(kPeakKey))) {
        g.setColour(Background().GetColour());
        g.fillRect(PeakImageBand(view));
    }
}

void VuMeter::PaintEdge(juce::Graphics& g, juce::Rectangle<int> lit) const
{
    // The default edge colour has zero alpha, so a meter without an edge colour draws no edge.
    if (juce::Colour(mEdgeColour).isTransparent() || lit.isEmpty())
        return;
    juce::Rectangle<int> edge = lit;
    // The removeFrom calls return the strip they cut off, and that strip is the edge: for a lit
    // bar 30 pixels high and a thickness of 4, the top 4 rows. Inverting moves it to the opposite
    // end.
    if (mVertical)
        edge = mInvert ? edge.removeFromBottom(mEdgeThickness) : edge.removeFromTop(mEdgeThickness);
    else
        edge = mInvert ? edge.removeFromLeft(mEdgeThickness) : edge.removeFromRight(mEdgeThickness);
    g.setColour(juce::Colour(mEdgeColour));
    g.fillRect(edge);
}

} // namespace Ondrel::JuceOndrelLib
