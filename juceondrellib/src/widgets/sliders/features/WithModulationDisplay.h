#pragma once

#include "actions/params/ModulationManagerDest.h"
#include "WithFeedback.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <string>
#include <vector>

namespace juce {
class MouseEvent;
}

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
struct ParamDisplayInfo;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The feature mix-in that makes a slider a destination of the modulation
// manager. In assign mode it shows the selected source's amount (the entry
// titled "mod-amount", 0.5 meaning none) as a span from the slider's value,
// and a drag with the configured modifiers edits the amount, with dead zones
// at zero amount and where the modulated range reaches an end of the travel.
// Outside assign mode it is the feedback display, whose data window may
// follow the destination index.
class WithModulationDisplay : public WithFeedback, public ModulationManagerDest {
public:
    WithModulationDisplay();
    ~WithModulationDisplay();

    static void AddAttributesToMap(AttributesMap& map);
    void SetAttributes(const rapidxml::xml_node<char>* node, const std::string& name, DeclarativeUI::SShared& shared,
                       const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters);

    // --- ModulationManagerDest ---------------------------------------------------
    int GetModAmountParamIndex() override { return mAmountParamIndex; }
    int GetModActivatedParamIndex() override { return mActivatedParamIndex; }
    int GetDestAssignedParamIndex() override { return mAssignedParamIndex; }
    void SetDestIndex(std::size_t index) override;
    float GetNeutralAmount() override { return 0.5f; }
    void SetModulationActive(bool active) override;

    // The slider's own value as shown (where the amount's span starts).
    virtual float GetModulationBase();
    // The drawn length of a scaled amount; unchanged here.
    virtual float AdjustDrawnAmount(float amount) { return amount; }

    // --- composition hooks -------------------------------------------------------
    void OnParamChanged(int paramId);
    void Paint(juce::Graphics& g);
    bool InterceptMouseEvent(int kind, const juce::MouseEvent& e, int* id);
    float GetDragSensitivity(const juce::MouseEvent& e, int id);
    ISlider::DragResult ApplyDragDelta(int id, float value, float delta);
    void AddParamTooltipInfos(std::vector<DeclarativeUI::ParamDisplayInfo>& infos);

    bool IsModulationActive() const { return mModulationActive; }

    juce::Colour mModColour{0xFFE88723u};
    juce::Colour mModInactiveColour{0xFFA0A0A0u};
    juce::Colour mModNoAmountColour{0xFFA0A0A0u};
    juce::Colour mModHoverColour{0x00FFFFFFu};
    int mAmountClickMods = 0;
    int mBaseClickMods = 1;
    bool mModReverse = false;
    bool mShowEmptyAmount = false;
    bool mUseDestIndexAsFeedbackOffset = false;
    float mRangeMultiplier = 1.0f;
    float mDeadZone = 0.075f;
    int mAmountParamIndex = 0;
    int mActivatedParamIndex = 0;
    bool mModulationActive = false;
    bool mAmountBipolar = false;
    bool mAssignAlwaysOn = false;
    float mLastAmount = 0.5f;
    bool mLastActivated = false;
    bool mShowSliderWhenAssigning = false;

private:
    DeclarativeUI::ParamId AmountId() const;
    DeclarativeUI::ParamId ActivatedId() const;
    // The amount's value as shown (1 - value with "reverse"); 0.5 without an amount parameter.
    float AmountValue();
    bool IsActivated();
    void RepaintIfAmountShown();
    void SetAmountBipolar(bool bipolar);

    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mHasModulationSignal;
};

} // namespace Ondrel::JuceOndrelLib
