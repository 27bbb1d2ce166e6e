#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "Utils/Easing.h"
#include "Utils/SteadyClock.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
class SmartComponent;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// Moves and scales components through sequences of steps, each component
// its own: forward from the first step to the last (each from its initial to
// its final rectangle) or backward. Rectangles are fractions of a root
// component's size, so they follow it when it is resized; components are
// shown through their transform (their bounds never change). A position
// parameter or the "animate" slots choose the direction, a disable parameter
// makes them jump to the end of their sequence. Message thread only.
class MultipleStepComponentAnimator : public DeclarativeUI::ISmartComponentListener,
                                      public DeclarativeUI::Slots,
                                      public DeclarativeUI::Signals,
                                      public DeclarativeUI::IViewControlled,
                                      public juce::Timer {
public:
    static constexpr int kTickMs = 40;

    struct Step {
        juce::Rectangle<double> initial; // fractions of the root's width (x, width) and height (y, height)
        juce::Rectangle<double> final;
        double timeMs = 0.0;
        Easing::EasingType easing = Easing::Linear;
        bool drawAsImage = true; // the first step's value counts
        bool toFront = false;
        bool noStart = false; // starts from where the component is shown
    };

    struct RunningStep {
        int stepIndex = -1;
        int direction = 0; // 1 forward, 0 backward
        juce::Rectangle<double> from; // pixels in the component's parent
        juce::Rectangle<double> to;
        double durationMs = 0.0;
        Easing::EasingType easing = Easing::Linear;
        int64_t lastTick = 0; // steady clock, nanoseconds; 0 before the first tick
        double elapsedMs = 0.0;
        bool active = false;
    };

    // Owned by the caller; throws Ondrel::CException for an unknown root or
    // component and for malformed attributes.
    static MultipleStepComponentAnimator* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                 DeclarativeUI::SShared& shared);
    MultipleStepComponentAnimator(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                                  const std::vector<DeclarativeUI::ParamId>& ids, DeclarativeUI::SmartComponent* root);
    ~MultipleStepComponentAnimator() override;
    MultipleStepComponentAnimator(const MultipleStepComponentAnimator&) = delete;
    MultipleStepComponentAnimator& operator=(const MultipleStepComponentAnimator&) = delete;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // The root resized: every component is placed again at its present step.
    void onSmartComponentResized(DeclarativeUI::SmartComponent* sender) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* sender) override;
    void onAllGUILoaded() override;
    void timerCallback() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    // Appends a step to a component's sequence.
    void AddStep(DeclarativeUI::SmartComponent* component, const Step& step);
    void SetInitStep(DeclarativeUI::SmartComponent* component, std::size_t step) { mInitStep[component] = step; }
    void SetOneWay(bool oneWay) { mIsOneWay = oneWay; }

    SteadyClock& GetClock() { return mClock; }
    bool IsDisabled() const { return mDisabled; }
    // While suspended (a tutorial runs) a request puts the component straight
    // at the end of its sequence and the timer does nothing.
    void SetSuspended(bool suspended) { mSuspended = suspended; }
    bool IsSuspended() const { return mSuspended; }
    bool GetDirection() const { return mDirection; }
    DeclarativeUI::ParamId GetDisableParamId() const { return mDisableParamId; }
    DeclarativeUI::ParamId GetPositionParamId() const { return mPositionParamId; }
    const std::map<DeclarativeUI::SmartComponent*, RunningStep>& GetRunning() const { return mRunning; }

private:
    // The slots and the position parameter: one request for every component, then a tick at once.
    void RequestAll(int request);
    void Animate(DeclarativeUI::SmartComponent* component, int request);
    void StartStep(DeclarativeUI::SmartComponent* component, int direction, int index);
    void ApplyStep(DeclarativeUI::SmartComponent* component, std::size_t index, bool useFinal);
    // A step's rectangle in pixels of the root.
    juce::Rectangle<double> Scaled(const juce::Rectangle<double>& fractions) const;
    // Shows the component at the rectangle through its transform.
    static void Display(DeclarativeUI::SmartComponent& component, const juce::Rectangle<double>& place);
    static void DrawFromSnapshot(DeclarativeUI::SmartComponent& component, bool on);
    void IdentifyParameters(const std::vector<DeclarativeUI::ParamId>& ids);

    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mIsRunning;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mEnded;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mDirectionSignal;
    DeclarativeUI::SmartComponent* mRoot;
    DeclarativeUI::ParamId mDisableParamId = DeclarativeUI::kNoParamId;
    DeclarativeUI::ParamId mPositionParamId = DeclarativeUI::kNoParamId;
    bool mDisabled = false;
    bool mSuspended = false;
    bool mIsOneWay = false;
    bool mInitialised = false;
    bool mDirection = false;
    SteadyClock mClock;
    std::map<DeclarativeUI::SmartComponent*, RunningStep> mRunning;
    std::map<DeclarativeUI::SmartComponent*, std::vector<Step>> mSteps;
    std::map<DeclarativeUI::SmartComponent*, std::size_t> mInitStep;
    std::map<DeclarativeUI::SmartComponent*, std::size_t> mCurrentStep;
};

} // namespace Ondrel::JuceOndrelLib
