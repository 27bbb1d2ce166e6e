#pragma once

#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/modulation/ModulationDragDest.h"

#include <memory>
#include <string>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// "modulation_drag_dest": the plain container that makes the knob or slider
// inside it a modulation destination, and reports the pointer over it
// through "MouseIsOverGroup" (1 on entering, 0 on leaving). Message thread only.
class ModulationDragDestComponent : public DeclarativeUI::SmartComponent, public ModulationDragDest {
public:
    ModulationDragDestComponent(const std::string& name, const rapidxml::xml_node<char>* node,
                                DeclarativeUI::SShared& shared);
    ~ModulationDragDestComponent() override;

    static std::unique_ptr<ModulationDragDestComponent> Create(const rapidxml::xml_node<char>* node,
                                                               const std::string& name, DeclarativeUI::SShared& shared);

    void MouseEnteredGroup(const juce::MouseEvent& e) override;
    void MouseExitedGroup(const juce::MouseEvent& e) override;
    juce::Component* GetComponent() override { return this; }
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;

protected:
    bool RegisterSignalImpl(const std::string& name) override;

private:
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mMouseIsOverGroup;
};

} // namespace Ondrel::JuceOndrelLib
