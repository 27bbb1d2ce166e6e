#pragma once

#include "Utils/Easing.h"
#include "TabbedGroupControlled.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A parameter-driven tabbed group whose pages slide: when the parameter moves
// to another item, the page shown slides out of the group's area while the
// new one slides in from the other side, along x or y and an easing curve,
// with a motion blur that follows the speed (pages that are blurable
// components). The order of the pages gives the direction; in circular order
// the shorter way round is taken. One component per page. Message thread only.
class SlidingTabbedGroupControlled : public TabbedGroupControlled, public juce::Timer {
public:
    static constexpr int kTickMs = 50;

    // The parameter of the "default" child; owned by the caller.
    static SlidingTabbedGroupControlled* Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                SShared& shared);
    SlidingTabbedGroupControlled(const std::string& groupName, IParameterControllerGenerator* generator,
                                 ParamId paramId);
    ~SlidingTabbedGroupControlled() override;

    // Emits "SwitchVisible"; a page with more than one component throws.
    void onAllGUILoaded() override;
    // The parameter decides (the arguments are not used): the first selection
    // shows its page at once, later ones slide.
    void SelectTab(int index, bool byClick) override;
    // "predefined-style", "circular-order", "horizontal-sliding", "time-ms", "easing".
    void ReadXmlAttributes(const rapidxml::xml_node<char>* node, const std::string& name, SShared& shared) override;
    void UpdateViewFromModel(ParamId id) override;
    // One step of the slide.
    void timerCallback() override;

    int GetNbSteps() const { return mNbSteps; }
    int GetCurrentIdx() const { return mCurrentIdx; }
    int GetTargetIdx() const { return mTargetIdx; }
    float GetProgress() const { return mProgress; }
    bool IsBackwards() const { return mBackwards; }
    bool IsCircular() const { return mCircularOrder; }
    bool IsHorizontal() const { return mHorizontal; }

private:
    // The page component of a connection; null for none or an index outside the tabs.
    SmartComponent* PageOf(int index) const;
    void Blur(SmartComponent* page, float progressChange) const;
    static void ClearBlur(SmartComponent* page);
    void MoveStep(SmartComponent& leaving);
    void CloseStep(SmartComponent& leaving);
    void FinishStep();

    int mTickMs = kTickMs;
    int mTimeMs = 0;
    int mNbSteps = 1;
    Easing::EasingType mEasing = Easing::Linear;
    int mCurrentIdx = 0;
    int mTargetIdx = 0;
    int mStep = 0;
    float mProgress = 0.0f;
    bool mBackwards = true;
    bool mStarted = false;
    bool mCircularOrder = false;
    bool mHorizontal = true;
};

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
