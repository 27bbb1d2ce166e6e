/*
 * Slides an overflowing text with a timer that runs between mouseEnter and mouseExit. Text, layout
 * and loading changes measure the text again; StartScrolling turns the overflow into a distance
 * and a duration, and each tick turns elapsed time into an offset. The elapsed time runs backwards
 * for the way back, so one formula serves both directions.
 */
#include "widgets/controls/AutoScrollLabel.h"

#include "log/CLog.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

namespace {

// The number (constants allowed) when it lies in [low, high]; else a warning and the current value.
float ReadRangedMs(const char* attribute, const char* what, rapidxml::xml_node<char>* node,
                   const rapidxml::xml_node<char>* style, const DeclarativeUI::SShared& shared,
                   const std::string& name, float current, float low, float high)
{
    const float value =
        XMLUtils::GetAttribute<float>(attribute, node, style, shared.mNumericConstants, current, 1.0e30f);
    // Both limits are allowed, and a NaN fails the comparison and so also ends in the current
    // value.
    if (value >= low && value <= high)
        return value;
    OLOG("GUI", CLog::kWarning, what, " for component : ", name, " is out of range. Using default value of ",
         current);
    return current;
}

} // namespace

AutoScrollLabel::AutoScrollLabel(const std::string& name) : SmartComponent(name) {}

AutoScrollLabel::~AutoScrollLabel()
{
    stopTimer();
}

std::unique_ptr<AutoScrollLabel> AutoScrollLabel::Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared)
{
    const rapidxml::xml_node<char>* style = DeclarativeUI::UIBuilderUtils::GetStyle(
        shared, node->first_attribute("predefined-style"));
    auto label = std::make_unique<AutoScrollLabel>(name);
    label->mScrollPeriod = ReadRangedMs("scroll-period", "Scroll Period", node, style, shared, name,
                                        label->mScrollPeriod, 10.0f, 1000.0f);
    label->mScrollDelay = ReadRangedMs("scroll-delay", "Scroll Delay", node, style, shared, name,
                                       label->mScrollDelay, 0.0f, 2000.0f);
    const rapidxml::xml_attribute<char>* reverse = node->first_attribute("reverse-scroll");
    // The node's own attribute wins over the style's; with neither, the default stays.
    if (reverse == nullptr && style != nullptr)
        reverse = style->first_attribute("reverse-scroll");
    if (reverse != nullptr)
        label->mReverseScroll = XMLUtils::ReadBoolAttribute(reverse, "reverse-scroll", shared);
    return label;
}

void AutoScrollLabel::UpdateTextWidth()
{
    // One space on each side is measured too, so a text that only just fits may still count as
    // overflowing.
    const std::string padded = " " + GetText() + " ";
    mTextWidth = Text().GetFont().getStringWidthFloat(juce::String::fromUTF8(padded.c_str()));
    mNeedsScrolling = static_cast<float>(getWidth()) < mTextWidth;
}

void AutoScrollLabel::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    UpdateTextWidth();
}

void AutoScrollLabel::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    UpdateTextWidth();
}

void AutoScrollLabel::SetText(std::string_view text)
{
    SmartComponent::SetText(text);
    UpdateTextWidth();
}

void AutoScrollLabel::mouseEnter(const juce::MouseEvent& e)
{
    SmartComponent::mouseEnter(e);
    StartScrolling();
}

void AutoScrollLabel::mouseExit(const juce::MouseEvent& e)
{
    StopScrolling();
    SmartComponent::mouseExit(e);
}

void AutoScrollLabel::StartScrolling()
{
    if (!mNeedsScrolling)
        return;
    // The offset is negative, as the text moves left: a label 100 wide with a text of 160 gives
    // -60.
    mMaxOffset = std::min(static_cast<float>(getWidth()) - mTextWidth, 0.0f);
    mDirection = 1.0f;
    if (mMaxOffset == 0.0f)
        return;
    mElapsed = 0.0f;
    // One period per pixel: 60 pixels at 60 ms take 3600 ms.
    mScrollDuration = -mMaxOffset * mScrollPeriod;
    startTimer(static_cast<int>(mScrollPeriod));
}

void AutoScrollLabel::StopScrolling()
{
    stopTimer();
    mOffset = 0.0f;
    PlaceText(0.0f);
    mElapsed = 0.0f;
}

void AutoScrollLabel::PlaceText(float offset)
{
    SetTextX(offset);
    // The width grows as the text moves left: at offset -60 a label of 100 gets a text width of
    // 160, so the right edge stays in place.
    SetTextWidth(static_cast<float>(getWidth()) - offset);
    UpdateDrawableBounds();
    repaint();
}

void AutoScrollLabel::timerCallback()
{
    if (!mNeedsScrolling)
        return;
    // With a delay of 500 and a duration of 3600, t is 0 up to 500, 0.5 at 2300 and 1 from 4100
    // on. The clamp makes the pauses at both ends.
    const float t = mScrollDuration > 0.0f ? std::clamp((mElapsed - mScrollDelay) / mScrollDuration, 0.0f, 1.0f)
                                           : 0.0f;
    mOffset = t * mMaxOffset;
    PlaceText(mOffset);
    // Time is counted in nominal periods, not measured, so late ticks slow the movement instead of
    // making it jump.
    mElapsed += mScrollPeriod * mDirection;
    // Without the way back the text rests at its end until StopScrolling.
    if (!mReverseScroll)
        return;
    // Turning half a delay past each end gives a full pause there. With the numbers above, time
    // runs from 4100 to 4350 and back, then from 500 down to about 250 and up again, about 500 ms
    // each.
    if (mDirection > 0.0f && mElapsed > 1.5f * mScrollDelay + mScrollDuration)
        mDirection = -1.0f;
    else if (mDirection < 0.0f && mElapsed <= 0.5f * mScrollDelay)
        mDirection = 1.0f;
}

} // namespace Ondrel::JuceOndrelLib
