#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "Utils/Easing.h"
#include "Utils/SteadyClock.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// Animates one component in a fixed number of timed steps: it fades (along an
// easing curve) and/or steps through the frames of an image strip while it is
// shown ("show"), before it is hidden ("hide"), or when a toggle button is
// switched on ("on") or off ("off"). The first show or hide is let through
// unanimated unless asked otherwise. Message thread only.
class Animation : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  public juce::Timer {
public:
    struct Settings {
        int timeMs = 0;
        int nbStep = 2;
        std::string type;
        std::string imgPath;
        std::string imgExt = ".png";
        bool reversed = false;
        bool resetStepAtEnd = true;
        float alphaBegin = -1.0f;
        float alphaEnd = -1.0f;
        Easing::EasingType easing = Easing::Linear;
        bool trigOnSignal = false;
        bool trigEvenOnFirstTime = false;
        bool loop = false;
        bool realTime = false;
        bool preloadImages = true;
        bool drawAsImage = false;
    };

    static constexpr const char* kImageKey = "img-path";

    // Owned by the caller; throws Ondrel::CException for bad attributes, a
    // type the target cannot have and a strip that cannot be found.
    static Animation* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                             DeclarativeUI::SmartComponent* target, DeclarativeUI::SShared& shared);
    Animation(const std::string& name, DeclarativeUI::SmartComponent* target, const Settings& settings);
    ~Animation() override;
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentToggled(DeclarativeUI::SmartComponent* sender) override;
    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent* sender, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* sender) override;
    // One step.
    void timerCallback() override;

    SteadyClock& GetClock() { return mClock; }
    int GetCurrentStep() const { return mCurrentStep; }
    bool IsReversed() const { return mSettings.reversed; }
    float GetRelativeSpeed() const { return mRelativeSpeed; }

private:
    // Starts a show (visible) or hide animation; whether the visibility change may proceed.
    bool Start(bool visible);
    void Launch();
    void PreloadImages();
    // The strip under the target's image key; false when it cannot be found.
    bool LoadStrip();
    void ShowFrame();
    void Finish();
    void SetRelativeSpeed(double speed);
    void SetReversed(int value);
    void SetImgPath(const std::string& path);
    // The period of one step at the present speed, in milliseconds.
    int StepPeriodMs() const;
    void Freeze(bool frozen);

    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mAnimationStarted;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mAnimationEnded;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mAnimationLastStep;
    DeclarativeUI::SmartComponent* mTarget;
    Settings mSettings;
    SteadyClock mClock;
    SteadyClock::TimePoint mStartTime{};
    bool mEnabled = true;
    float mRelativeSpeed = 1.0f;
    bool mSpeedSet = false;
    bool mSeenFirstRequest = false;
    int mCurrentStep = 0;
    bool mLastVisible = false;
    bool mSkipNext = false;
    bool mPendingVisible = false;
};

} // namespace Ondrel::JuceOndrelLib
