/*
 * Animates the change from one page to another with a timer, driven by the parameter's index.
 * SelectTab picks the leaving page (mCurrentIdx), the entering page (mTargetIdx) and the
 * direction, then starts the timer; timerCallback counts mStep and moves both pages, closes the
 * one that left and finally makes the target current. The very first selection skips the slide.
 * mCurrentIdx keeps naming the leaving page until the last tick, so a selection during a slide has
 * to settle it first.
 */
#include "SlidingTabbedGroupControlled.h"

#include "log/CException.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLDoubleAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "widgets/buttons/ButtonBase.h"
#include "widgets/wrappers/BlurableComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

SlidingTabbedGroupControlled* SlidingTabbedGroupControlled::Create(const rapidxml::xml_node<char>* node,
                                                                   const std::string& name, SShared& shared)
{
    // The parameter is looked up before construction, so a group without one is never created.
    const ParamId paramId = ParamIdOfDefault(node, name, shared);
    if (paramId == kNoParamId)
        throw Ondrel::CException("Sliding tabbed group " + name + " needs a default child with a param", __FILE__,
                                 __LINE__);
    auto group = std::make_unique<SlidingTabbedGroupControlled>(name, shared.mGenerator, paramId);
    group->ReadXmlAttributes(node, name, shared);
    return group.release();
}

SlidingTabbedGroupControlled::SlidingTabbedGroupControlled(const std::string& groupName,
                                                           IParameterControllerGenerator* generator, ParamId paramId)
    : TabbedGroupControlled(groupName, generator, paramId)
{
}

SlidingTabbedGroupControlled::~SlidingTabbedGroupControlled()
{
    // Stopped while the members that timerCallback reads still exist.
    stopTimer();
}

void SlidingTabbedGroupControlled::ReadXmlAttributes(const rapidxml::xml_node<char>* node, const std::string& name,
                                                     SShared& shared)
{
    TabbedGroupControlled::ReadXmlAttributes(node, name, shared);
    const rapidxml::xml_node<char>* style = UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    const auto number = [&](const char* attribute, double fallback) {
        return XMLUtils::GetDoubleAttributeWithMax(attribute, node, style, shared.mNumericConstants, fallback,
                                                   std::numeric_limits<double>::max());
    };
    // The member's present value is the fallback, so an absent attribute keeps the default. Any
    // non-zero number turns the flag on.
    mCircularOrder = number("circular-order", mCircularOrder ? 1.0 : 0.0) != 0.0;
    mHorizontal = number("horizontal-sliding", mHorizontal ? 1.0 : 0.0) != 0.0;
    if (XMLUtils::GetAttribute("time-ms", node, style) != nullptr) {
        // Fractions are cut and the value is clamped to the range of int before the cast, so a
        // negative time becomes 0 and a huge one cannot overflow.
        const double time = std::clamp(std::trunc(number("time-ms", 0.0)), 0.0,
                                       static_cast<double>(std::numeric_limits<int>::max()));
        // With 50 ms ticks, 320 ms gives 320 / 50 = 6 steps; 30 ms gives 0, which is raised to 1.
        mTimeMs = static_cast<int>(time);
        // A slide shorter than one tick still closes the page that left.
        mNbSteps = std::max(1, mTimeMs / kTickMs);
    }
    if (XMLUtils::GetAttribute("easing", node, style) != nullptr)
        mEasing = Easing::GetEasingTypeFromString(XMLUtils::GetStringAttribute("easing", node, style, ""));
}

SmartComponent* SlidingTabbedGroupControlled::PageOf(int index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mConnections.size())
        return nullptr;
    const auto& components = mConnections[static_cast<std::size_t>(index)].components;
    // The first component stands for the whole page; onAllGUILoaded refuses pages with more.
    return components.empty() ? nullptr : components.front();
}

void SlidingTabbedGroupControlled::UpdateViewFromModel(ParamId /*id*/)
{
    SelectTab(GetParameterIndex(), false);
}

void SlidingTabbedGroupControlled::SelectTab(int /*index*/, bool /*byClick*/)
{
    const int target = GetParameterIndex();
    const int count = static_cast<int>(mConnections.size());
    // A repeated notification for the same target leaves the running slide alone.
    if (isTimerRunning()) {
        if (target == mTargetIdx)
            return;
        // The running slide is cut short and the new one leaves from its target.
        ClearBlur(PageOf(mCurrentIdx));
        // If the slide from 0 to 1 is running and the parameter moves to 2, the new slide goes
        // from 1 to 2.
        mCurrentIdx = mTargetIdx;
    } else if (target == mCurrentIdx) {
        // Selecting the page that is already current counts as the first selection, so the next
        // change slides. Nothing is opened or closed here.
        mStarted = true;
        return;
    }
    mTargetIdx = target;
    if (mTargetIdx >= count || mCurrentIdx < 0 || mCurrentIdx >= count)
        return;
    if (SmartComponent* current = PageOf(mCurrentIdx))
        Open(current);
    // Closes whatever a cut slide left visible, and the target too: MoveStep opens it again once
    // it has been placed at its starting side.
    for (int j = 0; j < count; ++j)
        if (SmartComponent* page = PageOf(j); j != mCurrentIdx && page != nullptr && page->isVisible())
            Close(page);
    mStep = 0;
    if (mCircularOrder) {
        // Adding count before the second remainder keeps the distance non-negative. With 4 tabs, 0
        // to 3 gives forward 3 against 1 the other way, so it goes backwards; 3 to 0 gives 1 and
        // goes forwards. A tie, such as 0 to 2, goes forwards.
        const int forward = ((mTargetIdx - mCurrentIdx) % count + count) % count;
        mBackwards = forward > count - forward;
    } else {
        mBackwards = mCurrentIdx > mTargetIdx;
    }
    // After a cut slide the timer is still running and simply counts again from step 0.
    if (isTimerRunning())
        return;
    if (mStarted) {
        mProgress = mBackwards ? 0.0f : 1.0f;
        startTimer(mTickMs);
        return;
    }
    // The first selection is shown at once, buttons included.
    mStarted = true;
    for (int j = 0; j < count; ++j) {
        if (SmartComponent* page = PageOf(j))
            OpenOrClose(page, j == mTargetIdx);
        if (ButtonBase* button = mConnections[static_cast<std::size_t>(j)].button)
            button->SetToggleState(j == mTargetIdx);
    }
    // No timer runs for the first selection, so the current index has to catch up here. This path
    // emits none of the group's change signals.
    mCurrentIdx = mTargetIdx;
}

void SlidingTabbedGroupControlled::Blur(SmartComponent* page, float progressChange) const
{
    // Pages that are not blurable slide without blur; the cast also turns a null page into null.
    auto* blurable = dynamic_cast<BlurableComponent*>(page);
    if (blurable == nullptr)
        return;
    if (blurable->mBlurMode == BlurableComponent::None)
        blurable->StartBlur();
    blurable->StepBlur(mHorizontal, progressChange);
}

void SlidingTabbedGroupControlled::ClearBlur(SmartComponent* page)
{
    // EndBlur is called just for a page with a blur on, so this may be used on a null page or one
    // that never moved.
    if (auto* blurable = dynamic_cast<BlurableComponent*>(page); blurable != nullptr &&
                                                                 blurable->mBlurMode != BlurableComponent::None)
        blurable->EndBlur();
}

void SlidingTabbedGroupControlled::timerCallback()
{
    // Ticks count from 1. With 6 steps, ticks 1 to 5 move the pages, tick 6 closes the leaving one
    // and tick 7 finishes; with 1 step nothing moves, tick 1 closes and tick 2 finishes.
    ++mStep;
    SmartComponent* leaving = PageOf(mCurrentIdx);
    // The tabs may have been forgotten (a listened component went away).
    if (leaving == nullptr || PageOf(mTargetIdx) == nullptr) {
        // The step methods dereference the entering page without a check, so the slide must end
        // here when either page is gone.
        stopTimer();
        return;
    }
    if (mStep < mNbSteps)
        MoveStep(*leaving);
    else if (mStep == mNbSteps)
        CloseStep(*leaving);
    else
        FinishStep();
}

void SlidingTabbedGroupControlled::MoveStep(SmartComponent& leaving)
{
    const float f = Easing::ApplyEasing(mEasing, static_cast<float>(mStep) / static_cast<float>(mNbSteps));
    const auto w = static_cast<float>(leaving.getWidth());
    const auto h = static_cast<float>(leaving.getHeight());
    // x is the right-hand page's left edge, y the lower page's top edge. With a width of 300 and f
    // = 0.25, forwards gives x = 225, so the leaving page sits at -75 and the entering one at 225;
    // backwards gives x = 75, with the leaving page at 75 and the entering one at -225. The
    // leaving page's size is used for both, which keeps them edge to edge.
    const float x = mBackwards ? f * w : w - f * w;
    const float y = mBackwards ? f * h : h - f * h;
    SmartComponent* entering = PageOf(mTargetIdx);
    // The blur follows the distance covered since the previous tick, not the total progress.
    const float change = f - mProgress;
    mProgress = f;
    Blur(&leaving, change);
    Blur(entering, change);
    if (mHorizontal) {
        leaving.setTopLeftPosition(static_cast<int>(mBackwards ? x : x - w), 0);
        entering->setTopLeftPosition(static_cast<int>(mBackwards ? x - w : x), 0);
    } else {
        leaving.setTopLeftPosition(0, static_cast<int>(mBackwards ? y : y - h));
        entering->setTopLeftPosition(0, static_cast<int>(mBackwards ? y - h : y));
    }
    // Opened after being positioned, so the entering page does not appear at its old place first.
    for (SmartComponent* page : {&leaving, entering})
        if (!page->isVisible())
            Open(page);
}

void SlidingTabbedGroupControlled::CloseStep(SmartComponent& leaving)
{
    // Both blurs end before the signals go out, and the leaving page closes after them. Listeners
    // called here still get the old page from GetCurrentIdx.
    ClearBlur(&leaving);
    ClearBlur(PageOf(mTargetIdx));
    (*mSwitchVisible)(mTargetIdx);
    (*mChangeFinishedForComponent)(mTargetIdx);
    Close(&leaving);
}

void SlidingTabbedGroupControlled::FinishStep()
{
    // The timer is stopped and the current index updated before ChangeFinished, so a listener that
    // moves the parameter starts a fresh slide from the page now shown.
    stopTimer();
    SmartComponent* entering = PageOf(mTargetIdx);
    // The last moving tick stops short of the end: with 6 linear steps and a width of 300, the
    // entering page is still about 50 pixels away.
    entering->setTopLeftPosition(0, 0);
    entering->repaint();
    mCurrentIdx = mTargetIdx;
    (*mChangeFinished)();
}

void SlidingTabbedGroupControlled::onAllGUILoaded()
{
    TabbedGroupControlled::onAllGUILoaded();
    for (const Connection& connection : mConnections)
        if (connection.components.size() > 1)
            throw Ondrel::CException(
                "SlidingTabbedGroupControlled can only deal with 1 component per controller. Name:" + name,
                "onAllGUILoaded", __LINE__);
}

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
