/*
 * Plays an image strip, an opacity ramp or both on a target component when it is shown, hidden or
 * toggled. Create validates the settings, and the constructor starts listening to the target and
 * registers the signals and slots. A visibility change or the trigger slot leads through Start and
 * Launch to timerCallback, which draws one step and re-arms the timer until Finish ends the run or
 * loops it. mCurrentStep is the next step to draw, and mLastVisible is the visibility the run
 * leads to. The target is not owned, and its pointer is cleared when it is deleted.
 */
#include "Animation.h"

#include "log/CException.h"
#include "log/CLog.h"
#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "Utils/XMLNumericAttributes.h"
#include "Utils/XMLTextAttributes.h"
#include "xml/XMLUtils.h"
#include "actions/params/ActionAttributes.h"
#include "widgets/buttons/Button.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

namespace {

std::string NameOf(const SmartComponent& component)
{
    return component.getName().toStdString();
}

std::string StripNotFound(const std::string& path, const SmartComponent& target)
{
    return "Can't find image strip " + path + " for slider " + NameOf(target);
}

Animation::Settings ReadSettings(const rapidxml::xml_node<char>* node, const std::string& name,
                                 DeclarativeUI::SShared& shared)
{
    const auto& constants = shared.mNumericConstants;
    constexpr int kMax = std::numeric_limits<int>::max();
    Animation::Settings settings;
    settings.timeMs = XMLUtils::GetRequiredAttribute<int>("time-ms", node, nullptr, constants, kMax, "animation");
    settings.nbStep = XMLUtils::GetRequiredAttribute<int>("nb-step", node, nullptr, constants, kMax, "animation");
    settings.type = XMLUtils::GetRequiredAttributeString(shared, "type", node);
    settings.imgPath = XMLUtils::GetAttributeString(shared, "img-path", node, nullptr, "");
    if (!settings.imgPath.empty()) {
        settings.imgExt = XMLUtils::GetAttributeString(shared, "img-ext", node, nullptr, ".png");
        // Both "png" and ".png" end up as ".png", because LoadStrip simply appends the extension
        // to the path.
        if (settings.imgExt.empty() || settings.imgExt.front() != '.')
            settings.imgExt.insert(0, ".");
    }
    settings.reversed = ActionAttributes::ReadBool(node, shared, "reverse", false);
    settings.resetStepAtEnd = ActionAttributes::ReadBool(node, shared, "reset-step-at-end", true);
    const bool fading = ActionAttributes::ReadBool(node, shared, "alpha-fading", false);
    settings.preloadImages = ActionAttributes::ReadBool(node, shared, "preload-images", true);
    settings.drawAsImage = ActionAttributes::ReadBool(node, shared, "draw-as-image", false);
    const bool show = settings.type == "show";
    // alpha-fading only supplies defaults: 0 to 1 for "show", 1 to 0 for the other types. Without
    // it both default to -1, which timerCallback takes as leaving the opacity alone. Explicit
    // alpha-begin and alpha-end values override either case.
    const float begin = fading ? (show ? 0.0f : 1.0f) : -1.0f;
    const float end = fading ? (show ? 1.0f : 0.0f) : -1.0f;
    constexpr float kNoLimit = std::numeric_limits<float>::max();
    settings.alphaBegin = XMLUtils::GetFloatAttribute("alpha-begin", node, nullptr, constants, begin, kNoLimit);
    settings.alphaEnd = XMLUtils::GetFloatAttribute("alpha-end", node, nullptr, constants, end, kNoLimit);
    settings.easing = Easing::GetEasingTypeFromString(XMLUtils::GetStringAttribute("easing", node, nullptr, "Linear"));
    settings.trigOnSignal = ActionAttributes::ReadBool(node, shared, "trig-on-signal", false);
    settings.trigEvenOnFirstTime = ActionAttributes::ReadBool(node, shared, "trig-even-on-first-time", false);
    settings.loop = ActionAttributes::ReadBool(node, shared, "loop", false);
    settings.realTime = ActionAttributes::ReadBool(node, shared, "real-time", false);
    // The step period and the opacity both divide by nb-step - 1.
    if (settings.nbStep < 2)
        throw Ondrel::CException("Animation " + name + ": attribute nb-step must be at least 2", __FILE__, __LINE__);
    return settings;
}

} // namespace

Animation* Animation::Create(const rapidxml::xml_node<char>* node, const std::string& name, SmartComponent* target,
                             DeclarativeUI::SShared& shared)
{
    if (target == nullptr)
        throw Ondrel::CException("Animation " + name + " has no component", __FILE__, __LINE__);
    const Settings settings = ReadSettings(node, name, shared);
    // These two types are started by onSmartComponentToggled, which reads the toggle state of a
    // Button, so another kind of component could never play them.
    if (settings.type == "on" || settings.type == "off") {
        if (dynamic_cast<Button*>(target) == nullptr)
            throw Ondrel::CException(name + " should be a button to have access to type on or off", __FILE__,
                                     __LINE__);
    } else if (settings.type != "show" && settings.type != "hide") {
        throw Ondrel::CException("Type not known for animation " + name + ". Enabled are show or hide", __FILE__,
                                 __LINE__);
    }
    auto animation = std::make_unique<Animation>(name, target, settings);
    // A strip that is named but cannot be loaded stops the build here, whereas SetImgPath only
    // logs the same failure. An animation without a path, such as a plain fade, needs no strip.
    if (!settings.imgPath.empty() && !animation->LoadStrip())
        throw Ondrel::CException(StripNotFound(settings.imgPath, *target), __FILE__, __LINE__);
    return animation.release();
}

// mLastVisible starts from the target's present visibility, so that the first request can be told
// apart from a repeat of the current state.
Animation::Animation(const std::string& actionName, SmartComponent* target, const Settings& settings)
    : mAnimationStarted(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mAnimationEnded(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mAnimationLastStep(std::make_unique<DeclarativeUI::NamedSignal<void()>>()),
      mTarget(target),
      mSettings(settings),
      mLastVisible(target != nullptr && target->isVisible())
{
    using namespace DeclarativeUI;
    name = actionName;
    if (mTarget != nullptr)
        mTarget->AddListener(this);
    RegisterSignal("AnimationStarted", e_void_void, mAnimationStarted.get());
    RegisterSignal("AnimationEnded", e_void_void, mAnimationEnded.get());
    RegisterSignal("AnimationLastStep", e_void_void, mAnimationLastStep.get());
    // Plays the visibility that onSmartComponentVisibilityChanging held back in mPendingVisible;
    // without trig-on-signal the slot does nothing.
    RegisterSlot("TrigAnimation", e_void_void, std::function<void()>([this] {
                     if (mSettings.trigOnSignal)
                         Start(mPendingVisible);
                 }));
    RegisterSlot("SetImgPath", e_void_string,
                 std::function<void(const std::string&)>([this](const std::string& path) { SetImgPath(path); }));
    // Cancels the next Start, not one already running. Start clears the flag when it uses it, so a
    // single run is skipped.
    RegisterSlot("CancelAnimation", e_void_void, std::function<void()>([this] { mSkipNext = true; }));
    RegisterSlot("ResetAnimationCancelled", e_void_void, std::function<void()>([this] { mSkipNext = false; }));
    RegisterSlot("SetRelativeSpeed", e_void_double,
                 std::function<void(double)>([this](double speed) { SetRelativeSpeed(speed); }));
    RegisterSlot("SetReversed", e_void_int, std::function<void(int)>([this](int value) { SetReversed(value); }));
    RegisterSlot("SetEnabled", e_void_int, std::function<void(int)>([this](int value) { mEnabled = value != 0; }));
}

Animation::~Animation()
{
    // The timer and the slots both call into this object, so both are ended before its members are
    // destroyed.
    stopTimer();
    EndSlotConnections();
}

bool Animation::LoadStrip()
{
    return mTarget != nullptr && mTarget->LoadImageForKey(kImageKey, mSettings.imgPath + mSettings.imgExt);
}

// Returning true lets the change proceed as usual; false means that the animation handles it, or
// that nothing changes. Requests from other components, or while disabled, pass with true.
bool Animation::onSmartComponentVisibilityChanging(SmartComponent* sender, bool visible)
{
    if (!mEnabled || sender != mTarget)
        return true;
    // The first request normally just records the state, so a component being set up does not
    // animate. With trig-even-on-first-time it goes on to the checks below.
    if (!mSeenFirstRequest) {
        mSeenFirstRequest = true;
        if (!mSettings.trigEvenOnFirstTime) {
            mLastVisible = visible;
            return true;
        }
    }
    if (visible == mLastVisible)
        return false;
    if (!mSettings.trigOnSignal)
        return Start(visible);
    // mLastVisible is left alone for a held-back change. The same request made again therefore
    // gets here again instead of being dropped as a repeat.
    mPendingVisible = visible;
    // Only the change that the animation plays waits for the signal.
    if ((mSettings.type == "hide" && visible) || (mSettings.type == "show" && !visible)) {
        mLastVisible = visible;
        return true;
    }
    return false;
}

// Starts a run towards the given visibility. The result has the same meaning as in
// onSmartComponentVisibilityChanging, which passes it on; the slot and the loop ignore it.
bool Animation::Start(bool visible)
{
    if (!mEnabled || mTarget == nullptr)
        return false;
    // A skipped run leaves mLastVisible as it was, because the visibility it stood for was not
    // reached.
    if (mSkipNext) {
        mSkipNext = false;
        return false;
    }
    mLastVisible = visible;
    OLOG("gui", CLog::kNotice, "I'm visible ", visible ? 1 : 0, " :", NameOf(*mTarget), " for animation ", name);
    mCurrentStep = 0;
    mStartTime = mClock.Now();
    stopTimer();
    const bool animated = mSettings.type == (visible ? "show" : "hide");
    // The target must be visible before the first step is drawn. Hiding is left to Finish, so that
    // the component can be seen while its hide animation plays.
    if (visible)
        mTarget->juce::Component::setVisible(true);
    if (animated) {
        Launch();
        return false;
    }
    // Reached when this change is not the one the animation plays. Hiding returns true, and so
    // does showing with type "hide"; for "on" and "off" showing returns false, the target having
    // been made visible above.
    return !visible || mSettings.type == "hide";
}

void Animation::Launch()
{
    PreloadImages();
    if (mSettings.drawAsImage)
        Freeze(true);
    (*mAnimationStarted)();
    // The first step is drawn at once instead of one period later. At speed 0 the run stays at
    // step 0 until SetRelativeSpeed gives it a speed again.
    if (mRelativeSpeed != 0.0f)
        timerCallback();
}

// Launch freezes and Finish unfreezes, both only with draw-as-image. The target must not be null
// here.
void Animation::Freeze(bool frozen)
{
    mTarget->mFrozenToSnapshot = frozen;
    mTarget->mSnapshotRequested = true;
    if (!frozen)
        mTarget->repaint();
}

void Animation::PreloadImages()
{
    if (!mSettings.preloadImages || mSettings.imgPath.empty() || mTarget == nullptr)
        return;
    // A strip shorter than nb-step has no more frames to give: a huge nb-step costs no more than the strip.
    for (int frame = 1; frame <= mSettings.nbStep; ++frame)
        if (!mTarget->GetImageFromStrip(kImageKey, frame).isValid())
            break;
}

// Goes directly to timerCallback rather than through Start, so AnimationStarted is not emitted and
// mLastVisible keeps its value. Toggling again in mid-run restarts from step 0.
void Animation::onSmartComponentToggled(SmartComponent* sender)
{
    const auto* button = dynamic_cast<Button*>(sender);
    if (button == nullptr || sender != mTarget)
        return;
    const bool on = button->GetToggleState();
    if ((on && mSettings.type == "on") || (!on && mSettings.type == "off")) {
        mCurrentStep = 0;
        // Real-time mode measures from this restart.
        mStartTime = mClock.Now();
        stopTimer();
        timerCallback();
    }
}

void Animation::onSmartComponentDeleted(SmartComponent* sender)
{
    if (sender != mTarget)
        return;
    // No step may run against a deleted component. The null pointer also makes Start, LoadStrip
    // and SetImgPath leave early from now on.
    stopTimer();
    mTarget = nullptr;
}

int Animation::StepPeriodMs() const
{
    // nb-step frames have nb-step - 1 gaps between them: 500 ms with 11 steps gives 50 ms, or 25
    // ms at speed 2.
    const float period =
        static_cast<float>(mSettings.timeMs) / (static_cast<float>(mSettings.nbStep - 1) * mRelativeSpeed);
    // A zero speed gives infinity or NaN and a negative one a negative period; all of them end up
    // at the 1 ms minimum.
    if (!std::isfinite(period) || period < 1.0f)
        return 1;
    // Converting a float beyond the int range is undefined, so the limit is checked before the
    // cast.
    return period >= static_cast<float>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(period);
}

void Animation::ShowFrame()
{
    if (mSettings.imgPath.empty() || mSettings.drawAsImage)
        return;
    // With 10 steps, steps 0 to 9 show frames 1 to 10, or 10 down to 1 when reversed.
    const int frame = mSettings.reversed ? mSettings.nbStep - mCurrentStep : mCurrentStep + 1;
    mTarget->SetImage(mTarget->GetImageFromStrip(kImageKey, frame));
}

void Animation::timerCallback()
{
    if (mTarget == nullptr) {
        stopTimer();
        return;
    }
    const int nbStep = mSettings.nbStep;
    if (mSettings.realTime) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(mClock.Now() - mStartTime).count();
        // The step follows the clock, so late ticks skip frames instead of stretching the run: 10
        // steps over 500 ms are at step 2 after 120 ms. A duration of 0 goes straight to the end.
        const float step = mSettings.timeMs > 0 ? static_cast<float>(nbStep) * static_cast<float>(elapsed) /
                                                      static_cast<float>(mSettings.timeMs)
                                                : static_cast<float>(nbStep);
        mCurrentStep = step >= static_cast<float>(nbStep) ? nbStep : std::max(0, static_cast<int>(step));
    }
    // The end is noticed one tick after the last frame, which therefore stays up for a full
    // period. Outside real-time mode, 11 steps over 500 ms draw the last frame at about 500 ms and
    // finish at about 550.
    if (mCurrentStep >= nbStep) {
        Finish();
        return;
    }
    if (mCurrentStep == nbStep - 1)
        (*mAnimationLastStep)();
    if (mSettings.alphaBegin >= 0.0f && mSettings.alphaEnd >= 0.0f) {
        // With opacity 0 to 1 and 11 steps, step 5 gives 0.5. The easing is applied to this
        // opacity, not to the progress, and the clamp holds results outside 0 to 1.
        const float t = mSettings.alphaBegin + (mSettings.alphaEnd - mSettings.alphaBegin) *
                                                   static_cast<float>(mCurrentStep) / static_cast<float>(nbStep - 1);
        mTarget->setAlpha(std::clamp(Easing::ApplyEasing(mSettings.easing, t), 0.0f, 1.0f));
    }
    ShowFrame();
    mTarget->repaint();
    ++mCurrentStep;
    if (mSpeedSet)
        mStartTime = mClock.Now();
    // Re-arming at each step lets a changed speed take effect from the next period on.
    startTimer(StepPeriodMs());
}

// AnimationEnded is emitted first, while the target is still visible and, with draw-as-image,
// still frozen. The timer is stopped before a loop can start it again.
void Animation::Finish()
{
    (*mAnimationEnded)();
    if (mSettings.resetStepAtEnd)
        mCurrentStep = 0;
    if (mSettings.drawAsImage)
        Freeze(false);
    stopTimer();
    bool looped = false;
    if (!mLastVisible) {
        mTarget->juce::Component::setVisible(false);
        if (mSettings.loop) {
            Start(false);
            looped = true;
        }
    } else if (mSettings.loop) {
        Start(true);
        looped = true;
    }
    // A looped run may already have drawn its first frame, which clearing the image would wipe
    // out. Without reset-step-at-end the last frame stays on the target. The pointer is tested
    // because the calls above can lead to the target's deletion.
    if (!looped && mSettings.resetStepAtEnd && mTarget != nullptr) {
        mTarget->SetImage({});
        mTarget->repaint();
    }
}

void Animation::SetRelativeSpeed(double speed)
{
    mSpeedSet = true;
    // Pauses without touching mCurrentStep, so the next non-zero speed carries on from the same
    // step.
    if (speed == 0.0 || std::isnan(speed)) {
        stopTimer();
        mRelativeSpeed = 0.0f;
        return;
    }
    const bool wasPaused = mRelativeSpeed == 0.0f;
    mRelativeSpeed = static_cast<float>(speed);
    if (wasPaused) {
        timerCallback();
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(mClock.Now() - mStartTime).count();
    // The time since mStartTime is taken off the new period: 20 ms of 50 leaves 30. The difference
    // can be negative, hence the minimum of 1.
    startTimer(static_cast<int>(std::max<long long>(1, StepPeriodMs() - elapsed)));
}

void Animation::SetReversed(int value)
{
    const bool reversed = value > 0;
    if (reversed == mSettings.reversed)
        return;
    mSettings.reversed = reversed;
    // Mirrors the position so that the picture does not jump. With 10 steps and step 4 next, the
    // new step is 5, and both stand for frame 5; the frames then count down. After the last step
    // the result would be -1, hence the max.
    if (isTimerRunning())
        mCurrentStep = std::max(0, mSettings.nbStep - 1 - mCurrentStep);
    else
        Start(true);
}

void Animation::SetImgPath(const std::string& path)
{
    // Stored even without a target. The extension is kept from the settings, so the new path must
    // come without one.
    mSettings.imgPath = path;
    if (mTarget == nullptr)
        return;
    if (path.empty() || !LoadStrip())
        OLOG("gui", CLog::kError, StripNotFound(path, *mTarget));
    // Redraws the current step at once, so the new strip appears without waiting for the next tick
    // or while no run is active.
    if (!path.empty() && !mSettings.drawAsImage) {
        ShowFrame();
        mTarget->repaint();
    }
}

} // namespace Ondrel::JuceOndrelLib
