#pragma once

#include "Utils/MouseListener.h"
#include "Utils/SteadyClock.h"
#include "Utils/Timer.h"
#include "WithFader.h"

#include <cstdint>
#include <string>

namespace Ondrel::JuceOndrelLib {

class AttributesMap;

// The fader whose thumb is drawn with small paddings ("fader-padding-fold-height",
// "fader-padding-fold-width") and grows to its normal paddings while the pointer
// is over the slider or one of its children, eased in and out over
// "fold-animation-duration-ms" each way.
class WithAutoFoldFader : public WithFader {
public:
    static constexpr int kTickMs = 10;
    struct Paddings {
        float height = 0.0f;
        float width = 0.0f;
    };

    WithAutoFoldFader();
    ~WithAutoFoldFader();

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);

    void Unfold() { Animate(mUnfolded); }
    void Fold() { Animate({mFoldPaddingHeight, mFoldPaddingWidth}); }
    // One animation step (the timer's callback).
    void Tick();

    Timer& GetFoldTimer() { return mFoldTimer; }
    SteadyClock& GetClock() { return mClock; }

    MouseListener mMouseListener;
    Timer mFoldTimer;
    SteadyClock::TimePoint mAnimationStart{};
    float mFoldPaddingHeight = 0.0f;
    float mFoldPaddingWidth = 0.0f;
    Paddings mUnfolded;
    Paddings mAnimationTarget;
    Paddings mAnimationFrom;
    uint64_t mFoldAnimationDurationMs = 500u;

private:
    void Animate(Paddings target);

    SteadyClock mClock;
    juce::Component* mListened = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
