/*
 * Animates the paddings of a fader between a folded and an unfolded pair as the pointer enters and
 * leaves the slider. SetAttributes lets WithFader read the normal paddings, keeps them as the
 * unfolded pair and then overwrites the live ones with the folded pair. The mouse callbacks call
 * Unfold and Fold, which go through Animate; it starts the timer, and each Tick writes the live
 * paddings that WithFader paints with, until the duration has passed.
 */
#include "WithAutoFoldFader.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLNumericAttributes.h"
#include "widgets/sliders/core/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace Ondrel::JuceOndrelLib {

WithAutoFoldFader::WithAutoFoldFader() = default;

WithAutoFoldFader::~WithAutoFoldFader()
{
    // Stopped first, so that no Tick reaches a slider being taken apart. The listener is removed
    // through the stored pointer because the composition that answers GetSlider is already
    // destroyed at this point.
    mFoldTimer.stopTimer();
    // The slider's component part outlives its mix-ins.
    if (mListened != nullptr)
        mListened->removeMouseListener(&mMouseListener);
}

void WithAutoFoldFader::AddAttributesToMap(AttributesMap& map)
{
    WithFader::AddAttributesToMap(map);
    map.DefReadWrite("fader-padding-fold-height", &WithAutoFoldFader::mFoldPaddingHeight, 0.0f);
    map.DefReadWrite("fader-padding-fold-width", &WithAutoFoldFader::mFoldPaddingWidth, 0.0f);
    map.DefReadWrite("fold-animation-duration-ms", &WithAutoFoldFader::mFoldAnimationDurationMs, uint64_t{500});
}

void WithAutoFoldFader::SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                      DeclarativeUI::SShared& shared,
                                      const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters)
{
    // Must come first: it fills mPaddingHeight and mPaddingWidth, which are saved on the next line
    // before the folded values replace them.
    WithFader::SetAttributes(node, name, shared, parameters);
    mUnfolded = {static_cast<float>(mPaddingHeight), static_cast<float>(mPaddingWidth)};
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto& constants = shared.mNumericConstants;
    mFoldPaddingHeight = XMLUtils::GetAttribute<float>("fader-padding-fold-height", node, style, constants,
                                                       mFoldPaddingHeight, FLT_MAX);
    mFoldPaddingWidth = XMLUtils::GetAttribute<float>("fader-padding-fold-width", node, style, constants,
                                                      mFoldPaddingWidth, FLT_MAX);
    // Bounded: a negative or absurd duration from the XML would never finish.
    const float duration = XMLUtils::GetAttribute<float>("fold-animation-duration-ms", node, style, constants,
                                                         static_cast<float>(mFoldAnimationDurationMs), FLT_MAX);
    // Checked for NaN and clamped before the cast, which is undefined for values out of range. A
    // duration of -20 becomes 0, which Tick treats as a jump to the target; the upper bound is one
    // hour.
    mFoldAnimationDurationMs = std::isnan(duration) ? 0u : static_cast<uint64_t>(std::clamp(duration, 0.0f, 3.6e6f));
    // The slider starts folded.
    mPaddingHeight = static_cast<int>(mFoldPaddingHeight);
    mPaddingWidth = static_cast<int>(mFoldPaddingWidth);
    mFoldTimer.mCallback = [this] { Tick(); };
    mMouseListener.mOnMouseEnter = [this](const juce::MouseEvent&) { Unfold(); };
    mMouseListener.mOnMouseExit = [this](const juce::MouseEvent&) { Fold(); };
    // Entering and leaving a child counts as well.
    mListened = &GetSlider();
    // Moving between the slider and a child can give a Fold directly followed by an Unfold; as
    // Animate starts from the current paddings, that causes no jump.
    mListened->addMouseListener(&mMouseListener, true);
}

void WithAutoFoldFader::Animate(Paddings target)
{
    // Starts from what is shown now, not from the opposite end. Turning back at height 6 on the
    // way from 2 to 10 runs from 6 to 2, again over the full duration.
    mAnimationFrom = {static_cast<float>(mPaddingHeight), static_cast<float>(mPaddingWidth)};
    mAnimationTarget = target;
    mAnimationStart = mClock.Now();
    mFoldTimer.startTimer(kTickMs);
}

void WithAutoFoldFader::Tick()
{
    const auto elapsed = mClock.Now() - mAnimationStart;
    // The zero test also keeps the division below from dividing by zero. The target is written
    // exactly, so no rounding of the last step remains.
    if (mFoldAnimationDurationMs == 0 || elapsed > std::chrono::milliseconds(mFoldAnimationDurationMs)) {
        mPaddingHeight = static_cast<int>(mAnimationTarget.height);
        mPaddingWidth = static_cast<int>(mAnimationTarget.width);
        mFoldTimer.stopTimer(); // nothing runs once folded or unfolded
    } else {
        const float t = std::chrono::duration<float, std::milli>(elapsed).count() /
                        static_cast<float>(mFoldAnimationDurationMs);
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives
        // 0.875. Going from 2 to 10, the padding at t = 0.25 is 2 + 0.125 * 8 = 3; fractions are
        // cut off.
        const float eased = t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
        mPaddingHeight =
            static_cast<int>(mAnimationFrom.height + eased * (mAnimationTarget.height - mAnimationFrom.height));
        mPaddingWidth = static_cast<int>(mAnimationFrom.width + eased * (mAnimationTarget.width - mAnimationFrom.width));
    }
    GetSlider().RepaintWholePaintingArea();
}

} // namespace Ondrel::JuceOndrelLib
