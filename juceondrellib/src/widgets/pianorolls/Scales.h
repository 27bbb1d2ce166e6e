#pragma once

#include "DeclarativeUI/views/IViewControlledWithParamList.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/builder/SharedConstants.h"
#include "DeclarativeUI/component/SmartComponent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ButtonBase;
class SoftBar;

// "scales": a scale held in parameters, edited on twelve note buttons (children
// <name>_C .. <name>_B) and, optionally, twelve weight sliders (the SoftBar
// children met depth first, discrete with 6 values). "user-scale-data" holds
// the 12-bit note mask as an index of 4096; "scale-preset", when bound, picks
// one of the scales of "scales-to-use" (or of its own value names but
// "Custom"), and any edit turns it to the custom choice. Draws nothing itself.
class Scales : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlledWithParamList,
               public DeclarativeUI::ISmartComponentListener {
public:
    enum Role : int { kScaleData = 0, kScalePreset, kRoleCount };
    static constexpr int kWeightValues = 6;

    Scales(const std::string& name, const DeclarativeUI::ParamAttributesWithExpectedNames& parameters);
    ~Scales() override;

    // The creator of "scales". Bad XML throws Ondrel::CException.
    static std::unique_ptr<DeclarativeUI::SmartComponent> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                                 DeclarativeUI::SShared& shared);
    // Binds the note buttons and weight sliders (errors throw), then shows the scale.
    void UpdateAfterChildrenLoading() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;

    // Appends every SoftBar below the component, depth first in child order.
    static void FindWeightSliders(const DeclarativeUI::SmartComponent& component, std::vector<SoftBar*>& sliders);

    const std::vector<ScaleDefinition>& GetScales() const { return mScales; }
    const std::array<bool, 12>& GetNoteStates() const { return mNoteStates; }
    const std::array<uint8_t, 12>& GetWeights() const { return mWeights; }
    const std::vector<SoftBar*>& GetWeightSliders() const { return mWeightSliders; }

private:
    DeclarativeUI::IParameterController* RoleController(int role) const;
    int Mask() const;
    void WriteMask();
    int ButtonIndex(const DeclarativeUI::SmartComponent* component) const;
    int SliderIndex(const DeclarativeUI::SmartComponent* component) const;
    uint8_t WeightOf(const SoftBar& slider) const;
    void ShowBits(int mask, int from);

    std::array<ButtonBase*, 12> mButtons{};
    std::vector<SoftBar*> mWeightSliders;
    std::array<bool, 12> mNoteStates{};
    std::array<uint8_t, 12> mWeights{};
    std::vector<ScaleDefinition> mScales;
    std::vector<std::string> mScaleNames;
    float mCustomPresetValue = 1.0f;
};

} // namespace Ondrel::JuceOndrelLib
