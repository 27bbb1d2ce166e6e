#pragma once

#include "Utils/SteadyClock.h"
#include "SliderFeature.h"
#include "SliderFeatureForward.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SmartComponent;
}

// The feature mix-in that keeps a slider transparent until its main value
// changes, fades it in, keeps it while the value keeps changing and fades it
// out after an idle time ("fade-in-time-ms", "idle-time-ms",
// "fade-out-time-ms"; "hide-when-transparent" also hides it). The slot
// "SetForceFadeIn" holds it visible.
class WithAutoFade : public SliderFeature {
public:
    static constexpr int kFadePeriodMs = 17;

    // The fade's timing: opacity steps every 17 ms while a fade runs, one idle check per idle period
    // between fades, nothing while faded out.
    class FadeTimer : public juce::Timer {
    public:
        FadeTimer(DeclarativeUI::SmartComponent& slider, const SteadyClock& clock, int64_t fadeInMs, int64_t idleMs,
                  int64_t fadeOutMs, bool hideWhenTransparent);
        ~FadeTimer() override;

        void timerCallback() override;
        // A value change while the slider shows: postpones the fade-out, or turns it back.
        void NotifyActivity();
        void StartFadeIn();
        void SetForceFadeIn(bool force);

        SteadyClock::TimePoint mFadeOutStart{};
        SteadyClock::TimePoint mLastActivity{};
        SteadyClock::TimePoint mFadeInStart{};
        int64_t mFadeInMs;
        int64_t mIdleMs;
        int64_t mFadeOutMs;
        bool mFadingIn = false;
        bool mFadingOut = false;
        bool mForceFadeIn = false;
        bool mHideWhenTransparent;

    private:
        // A running fade-out becomes a fade-in from the current opacity.
        void ReverseFadeOut();
        int64_t ElapsedMs(SteadyClock::TimePoint since) const;
        void SetOpacity(float alpha);

        DeclarativeUI::SmartComponent& mSlider;
        const SteadyClock& mClock;
    };

    WithAutoFade();
    ~WithAutoFade();

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);
    void OnParamChanged(int id);

    FadeTimer* GetFadeTimer() { return mFadeTimer.get(); }
    SteadyClock& GetClock() { return mClock; }

    uint32_t mFadeInTimeMs = 100u;
    uint32_t mIdleTimeMs = 100u;
    uint32_t mFadeOutTimeMs = 100u;
    bool mHideWhenTransparent = false;
    int mLastParamId = -1;
    float mLastValue = std::numeric_limits<float>::infinity();

private:
    SteadyClock mClock;
    std::unique_ptr<FadeTimer> mFadeTimer;
};

} // namespace Ondrel::JuceOndrelLib
