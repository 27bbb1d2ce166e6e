#pragma once

#include "DeclarativeUI/attributes/IParamTooltipRegistry.h"
#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/windows/TooltipManager.h"

#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class MessageManagerControlled;

// Shows, while the mouse is over a parameter-bound widget, the names, values
// and descriptions of its parameters in the message panel (its
// "show-description": 0 the names, 1 names with descriptions, 2 names with
// value texts and the descriptions in brackets), and in the panel's popup
// for widgets whose tooltip popup is on. On a panel bound to parameters it
// follows enter, move, drag and exit instead of the 50 ms refresh.
// The widget factories register their widgets with AddComponent (through the
// builder's registration, which reads "param-tooltip" and its companions).
class ParamTooltipManager : public TooltipManager<DeclarativeUI::IViewControlled>,
                            public DeclarativeUI::IParamTooltipRegistry {
public:
    using TooltipManager::TooltipManager;

    void RegisterComponent(DeclarativeUI::SmartComponent* component, DeclarativeUI::IViewControlled* binding) override
    {
        AddComponent(component, binding);
    }

    void ShowTooltip(DeclarativeUI::IViewControlled* source, DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseMove(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;
    void onSmartComponentMouseExit(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& event) override;

    // The panel text of source for the panel's "show-description" mode.
    std::string ComposeMessageText(DeclarativeUI::IViewControlled& source, const MessageManager& panel);

private:
    MessageManagerControlled* GetControlledPanel() const;
    // The widget itself when it is parameter-bound, else its registered source.
    DeclarativeUI::IViewControlled* SourceOf(DeclarativeUI::SmartComponent* component) const;
    void ShowParamTooltipFor(MessageManagerControlled& panel, DeclarativeUI::SmartComponent* component);

    std::vector<DeclarativeUI::ParamDisplayInfo> mPopupInfos;
    std::vector<DeclarativeUI::ParamDisplayInfo> mTextInfos;
};

} // namespace Ondrel::JuceOndrelLib
