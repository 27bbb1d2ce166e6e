/*
 * Fades a slider in when its main value changes and out again after an idle time. SetAttributes
 * reads the durations, builds the FadeTimer that copies them, registers the slot and makes the
 * slider transparent. OnParamChanged then starts the timer or reports activity to it, and
 * timerCallback moves through fade-in, idle checks and fade-out. A stopped timer stands for a
 * slider that is faded out or has not been shown yet, so callers test isTimerRunning to choose
 * between starting a fade and prolonging one.
 */
#include "WithAutoFade.h"

#include "DeclarativeUI/attributes/AttributesMap.h"
#include "DeclarativeUI/builder/SShared.h"
#include "DeclarativeUI/signals/SignalType.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "Utils/XMLTextAttributes.h"
#include "widgets/sliders/core/ISlider.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace Ondrel::JuceOndrelLib {

namespace {
// Durations from XML are bounded: an hour is longer than any fade.
constexpr double kLongestMs = 3600000.0;

// The formula's value truncated to whole milliseconds; fallback when absent.
uint32_t ReadMs(const char* attribute, const rapidxml::xml_node<char>* node, const rapidxml::xml_node<char>* style,
                uint32_t fallback)
{
    const auto [found, value] = XMLUtils::GetOptionalNumberAttribute(attribute, node, style);
    if (!found)
        return fallback;
    // NaN is caught first because clamp would pass it through, and the clamp comes before the cast
    // because converting an out-of-range double to an unsigned type is undefined. So -5 gives 0
    // and 99.9 gives 99.
    return std::isnan(value) ? 0u : static_cast<uint32_t>(std::clamp(value, 0.0, kLongestMs));
}
} // namespace

// --- the timer -----------------------------------------------------------------------------

WithAutoFade::FadeTimer::FadeTimer(DeclarativeUI::SmartComponent& slider, const SteadyClock& clock, int64_t fadeInMs,
                                   int64_t idleMs, int64_t fadeOutMs, bool hideWhenTransparent)
    : mFadeInMs(fadeInMs), mIdleMs(idleMs), mFadeOutMs(fadeOutMs), mHideWhenTransparent(hideWhenTransparent),
      mSlider(slider), mClock(clock)
{
}

WithAutoFade::FadeTimer::~FadeTimer()
{
    // No callback may arrive once this part of the object is being torn down.
    stopTimer();
}

int64_t WithAutoFade::FadeTimer::ElapsedMs(SteadyClock::TimePoint since) const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(mClock.Now() - since).count();
}

void WithAutoFade::FadeTimer::SetOpacity(float alpha)
{
    mSlider.SetAlpha(true, alpha);
}

void WithAutoFade::FadeTimer::StartFadeIn()
{
    mFadeInStart = mClock.Now();
    mFadingIn = true;
    startTimer(kFadePeriodMs);
    if (mHideWhenTransparent)
        mSlider.setVisible(true);
}

// Called while the timer already ticks at the fade period, so it is not restarted here.
void WithAutoFade::FadeTimer::ReverseFadeOut()
{
    const auto now = mClock.Now();
    const float elapsed = std::chrono::duration<float, std::milli>(now - mFadeOutStart).count();
    // The start of the fade-in is moved into the past so that its first step continues at the
    // current opacity. With a 200 ms fade-out reversed after 50 ms the opacity is 0.75; a 100 ms
    // fade-in is then dated 75 ms back and the next tick computes about 0.75 again.
    const float opacity = mFadeOutMs > 0 ? 1.0f - elapsed / static_cast<float>(mFadeOutMs) : 0.0f;
    mFadingIn = true;
    mFadingOut = false;
    mFadeInStart = now - std::chrono::nanoseconds(static_cast<int64_t>(static_cast<float>(mFadeInMs) * 1e6f *
                                                                       std::clamp(opacity, 0.0f, 1.0f)));
}

void WithAutoFade::FadeTimer::NotifyActivity()
{
    // Recorded in every state, since the idle check compares against it; during a fade-in or while
    // idle nothing more is needed.
    mLastActivity = mClock.Now();
    if (!mFadingOut)
        return;
    if (!isTimerRunning())
        StartFadeIn();
    else
        ReverseFadeOut();
}

void WithAutoFade::FadeTimer::SetForceFadeIn(bool force)
{
    // Releasing the force changes just the flag: the idle checks have kept running meanwhile, and
    // the next one may start the fade-out.
    mForceFadeIn = force;
    if (!force)
        return;
    mLastActivity = mClock.Now();
    if (!isTimerRunning())
        StartFadeIn();
    else if (mFadingOut)
        ReverseFadeOut();
}

void WithAutoFade::FadeTimer::timerCallback()
{
    if (mFadingIn) {
        const int64_t elapsed = ElapsedMs(mFadeInStart);
        if (elapsed > mFadeInMs) {
            mFadingIn = false;
            SetOpacity(1.0f);
            // From here the timer ticks once per idle period, at least 1 ms. A change is therefore
            // noticed late: with 100 ms, a change 10 ms after one check is 90 ms old at the next,
            // and the fade-out starts at the one after.
            startTimer(static_cast<int>(std::max<int64_t>(mIdleMs, 1)));
        } else {
            SetOpacity(static_cast<float>(elapsed) / static_cast<float>(mFadeInMs));
        }
    } else if (mFadingOut) {
        const int64_t elapsed = ElapsedMs(mFadeOutStart);
        if (elapsed > mFadeOutMs) {
            mFadingOut = false;
            SetOpacity(0.0f);
            if (mHideWhenTransparent)
                mSlider.setVisible(false);
            stopTimer(); // nothing runs while faded out
        } else {
            SetOpacity(1.0f - static_cast<float>(elapsed) / static_cast<float>(mFadeOutMs));
        }
    } else if (ElapsedMs(mLastActivity) > mIdleMs && !mForceFadeIn) {
        mFadingOut = true;
        mFadeOutStart = mClock.Now();
        // Back from the slow idle period to the short one, so that the opacity moves in small
        // steps.
        startTimer(kFadePeriodMs);
    }
}

// --- the feature ---------------------------------------------------------------------------

WithAutoFade::WithAutoFade() = default;
WithAutoFade::~WithAutoFade() = default;

void WithAutoFade::AddAttributesToMap(AttributesMap& map)
{
    map.DefReadWrite("fade-in-time-ms", &WithAutoFade::mFadeInTimeMs, 100u);
    map.DefReadWrite("idle-time-ms", &WithAutoFade::mIdleTimeMs, 100u);
    map.DefReadWrite("fade-out-time-ms", &WithAutoFade::mFadeOutTimeMs, 100u);
    map.DefReadWrite("hide-when-transparent", &WithAutoFade::mHideWhenTransparent, false);
}

void WithAutoFade::SetAttributes(const rapidxml::xml_node<char>* node, const std::string&,
                                 DeclarativeUI::SShared& shared,
                                 const DeclarativeUI::ParametersAttributes::SParameterAttribute&)
{
    const rapidxml::xml_node<char>* style =
        DeclarativeUI::UIBuilderUtils::GetStyle(shared, node->first_attribute("predefined-style"));
    // The member's present value is the fallback, so an absent attribute keeps the default.
    mFadeInTimeMs = ReadMs("fade-in-time-ms", node, style, mFadeInTimeMs);
    // Without an idle time of its own the slider stays as long as it took to appear.
    mIdleTimeMs = ReadMs("idle-time-ms", node, style, mFadeInTimeMs);
    mFadeOutTimeMs = ReadMs("fade-out-time-ms", node, style, mFadeOutTimeMs);
    const auto [hasHide, hide] = XMLUtils::GetOptionalNumberAttribute("hide-when-transparent", node, style);
    if (hasHide)
        mHideWhenTransparent = hide != 0.0;

    ISlider& slider = GetSlider();
    // Built after all four values are read, because the timer takes copies; later changes of the
    // members do not reach it.
    mFadeTimer = std::make_unique<FadeTimer>(slider, mClock, mFadeInTimeMs, mIdleTimeMs, mFadeOutTimeMs,
                                             mHideWhenTransparent);
    // mFadeTimer is looked up when the slot is called, so the slot also works with a timer built
    // later. Any non-zero number forces, negative ones included.
    slider.RegisterSlot("SetForceFadeIn", DeclarativeUI::e_void_int,
                        std::function<void(int)>([this](int n) { mFadeTimer->SetForceFadeIn(n != 0); }));
    slider.SetAlpha(true, 0.0f);
}

// id is just remembered for the next call, while the value compared is the main one whichever
// parameter changed. With main id 3, the calls 3 (0.2) and 3 (0.5) show the slider at the second;
// had the first been for id 7, the second would merely store 0.5.
void WithAutoFade::OnParamChanged(int id)
{
    ISlider& slider = GetSlider();
    const DeclarativeUI::ParamId main = slider.GetMainParamId();
    const float v = slider.GetDisplayValue(main);
    const int previous = mLastParamId;
    mLastParamId = id;
    // Only a change of the main value seen twice in a row shows the slider: the
    // factory's first notification leaves it transparent.
    if (v != mLastValue && previous == static_cast<int>(main) && mFadeTimer != nullptr) {
        if (!mFadeTimer->isTimerRunning())
            mFadeTimer->StartFadeIn();
        else
            mFadeTimer->NotifyActivity();
    }
    mLastValue = v;
}

} // namespace Ondrel::JuceOndrelLib
