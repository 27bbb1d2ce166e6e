#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/signals/Signals.h"
#include "DeclarativeUI/signals/Slots.h"
#include "xml/XmlForward.h"

#include <juce_events/juce_events.h>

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

class FakeComponent;
class FakeSlider;

// Plays a short show or hide animation of a panel's knobs and components
// without touching the real widgets: fakes of them, kept hidden in one
// container, are shown over the panel; on a timer the fake knobs turn from
// the middle to the real positions ("show") or back ("hide") while the fake
// components fade in or out; then the container is hidden again. Message
// thread only.
class KnobMover : public DeclarativeUI::ISmartComponentListener,
                  public DeclarativeUI::Slots,
                  public DeclarativeUI::Signals,
                  public juce::Timer {
public:
    // Owned by the caller; throws Ondrel::CException for missing or bad
    // attributes and unknown children.
    static KnobMover* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                             DeclarativeUI::SmartComponent* container, DeclarativeUI::SShared& shared);
    KnobMover(const std::string& name, DeclarativeUI::SmartComponent* container, int timeMs, int nbStep,
              std::string type);
    ~KnobMover() override;
    KnobMover(const KnobMover&) = delete;
    KnobMover& operator=(const KnobMover&) = delete;

    // Builds the fakes of the node's "knob" and "smartcomponent" children, hidden in the container.
    void GetComponents(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    void StartAnimation();
    void StopAnimation();
    // One step.
    void timerCallback() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    // The container gone: no animation any more; a real component gone: its fake paints nothing.
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    const std::vector<std::unique_ptr<FakeSlider>>& GetFakeSliders() const { return mFakeSliders; }
    const std::vector<std::unique_ptr<FakeComponent>>& GetFakeComponents() const { return mFakeComponents; }
    DeclarativeUI::SmartComponent* GetContainer() const { return mContainer; }
    int GetStep() const { return mStep; }
    // time-ms / nb-step in whole milliseconds, at least 1.
    int GetPeriodMs() const;

private:
    void DeleteFakes();

    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mAnimationEnded;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mAnimationLastStep;
    DeclarativeUI::SmartComponent* mContainer;
    int mTimeMs;
    int mNbStep;
    std::string mType;
    std::vector<std::unique_ptr<FakeSlider>> mFakeSliders;
    std::vector<std::unique_ptr<FakeComponent>> mFakeComponents;
    int mStep = 0;
};

} // namespace Ondrel::JuceOndrelLib
