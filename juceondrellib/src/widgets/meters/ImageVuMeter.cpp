/*
 * Draws a level and its peak either by cropping single images or, with two frames or more, by
 * picking strip frames. SetAttributes loads the images; after that the base class asks
 * NeedsRepaint and then calls the change hooks, which store the frame numbers that painting reads
 * through View. The level frame is stored as the index plus one and the peak frame as the index
 * minus one, and the comparisons depend on these shifts.
 */
#include "widgets/meters/ImageVuMeter.h"

#include "log/CException.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "images/ImagePaths.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <climits>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

ImageVuMeter::ImageVuMeter(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                           DeclarativeUI::ParamId id)
    : IVuMeter(name, generator, id)
{
}

ImageVuMeter::~ImageVuMeter() = default;

void ImageVuMeter::SetAttributes(const void* nodeData, const DeclarativeUI::SShared& shared)
{
    // Has to run first: the axis and the peak hold time it parses are used below.
    IVuMeter::SetAttributes(nodeData, shared);
    const auto* node = static_cast<const rapidxml::xml_node<char>*>(nodeData);
    const auto* style = DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    // Bounded: the frame count sizes the peak frame table.
    mFrameCount = XMLUtils::GetAttribute<int>("image-nb", node, style, constants, 0, 4096);
    const std::string foreground = XMLUtils::GetAttributeString(shared, kForegroundKey, node, style, {});
    const int overlap = XMLUtils::GetAttribute<int>("peak-image-overlap", node, style, constants, 0, INT_MAX);
    std::string peak = XMLUtils::GetAttributeString(shared, kPeakKey, node, style, {});
    // Without a peak image of its own, a single-image meter reuses the foreground, and a strip
    // meter asks NumberedFrame for a path built from the foreground and the frame count.
    if (peak.empty())
        peak = mFrameCount < 2 ? foreground : ImagePaths::NumberedFrame(foreground, mFrameCount);
    mPeakFrames = LoadImageMeterImages(*this, kForegroundKey, foreground, kPeakKey, peak, mFrameCount, mVertical, overlap);
    // The image meters draw a peak whenever it holds, whatever its cursor size.
    mPeakEnabled = mPeakHoldTicks > 0;
}

ImageMeterView ImageVuMeter::View() const
{
    return {getWidth(),  getHeight(), mVertical,    mInvert,           mFrameCount,
            mLevelFrame, mPeakFrame,  mPeakLevel, mPeakCursorFraction};
}

int ImageVuMeter::FrameOf(float position) const
{
    return StripFrameOf(mFrameCount, position);
}

bool ImageVuMeter::NeedsRepaint(bool isPeak, float oldPosition, float newPosition)
{
    // Applies the same shifts as the hooks below, or each tick would look like a change. With 10
    // frames, position 0.55 is index 5, stored as level frame 6 or peak frame 4.
    if (mFrameCount >= 2)
        return isPeak ? FrameOf(newPosition) - 1 != mPeakFrame : FrameOf(newPosition) + 1 != mLevelFrame;
    return std::abs(oldPosition - newPosition) > 1e-5f;
}

void ImageVuMeter::OnLevelChanged(float position)
{
    if (mFrameCount >= 2)
        mLevelFrame = FrameOf(position) + 1;
}

void ImageVuMeter::OnPeakChanged(float position)
{
    // Index 0 becomes -1, which means no peak frame.
    if (mFrameCount >= 2)
        mPeakFrame = FrameOf(position) - 1;
}

void ImageVuMeter::PaintContent(juce::Graphics& g)
{
    PaintForeground(g, std::clamp(mDisplayedLevel, 0.0f, 1.0f));
    // A peak at or below the displayed level is left out, so it never covers the lit part.
    if (mPeakEnabled && std::clamp(mPeakLevel, 0.0f, 1.0f) > mDisplayedLevel)
        PaintPeak(g);
}

void ImageVuMeter::PaintForeground(juce::Graphics& g, float level)
{
    const juce::Image image = mFrameCount >= 2 ? GetImageFromStrip(kForegroundKey, mLevelFrame) : GetImage(kForegroundKey);
    // Leaving here also skips the base class painting, which otherwise goes beneath the
    // foreground.
    if (!image.isValid())
        return;
    SmartComponent::PaintContent(g);
    DrawImageCrop(g, image, LitBounds(View(), level), getWidth(), getHeight());
}

juce::Rectangle<int> ImageVuMeter::PeakBand() const
{
    return PeakImageBand(View());
}

void ImageVuMeter::PaintPeak(juce::Graphics& g) const
{
    PaintImageMeterPeak(g, View(), mPeakFrames, GetImage(kPeakKey));
}

} // namespace Ondrel::JuceOndrelLib
