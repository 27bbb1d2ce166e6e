#pragma once

#include "widgets/filters/SimpleFilledComponent.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class SmartFilledController;

// A filter list bound to a filter category: once the browser gives it its
// controller, the controller's names, selection and matching names are the
// only record; the list shows them and passes clicks on to it. Without a
// controller it answers as the plain list. Message thread only.
class SmartFilledComponent : public SimpleFilledComponent {
public:
    explicit SmartFilledComponent(const std::string& name, const SFilledComponentData& data = {});

    // The creator of "smartfilledcomponent".
    static std::unique_ptr<SmartFilledComponent> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                        DeclarativeUI::SShared& shared);

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    std::vector<std::string> GetSelectedNames() const override;
    std::vector<std::string> GetAllNames() const override;
    bool IsNameMatching(const std::string& name) const override;
    bool IsNameSelected(const std::string& name) const override;
    void ConfirmNewName(const std::string& name) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void AddOrRemoveName(bool added, const std::string& name, bool keepOthers, bool notify) override;
    void AddNames(const std::vector<std::string>& names, bool keepOthers, bool notify) override;
    void ClearSelection(bool notify) override;
    juce::Colour GetItemColour(size_t index, bool selected) const override;

    void SetController(SmartFilledController* controller) { mController = controller; }
    SmartFilledController* GetController() const { return mController; }
    // The controller's preview of the item (preview-panel lists).
    void ShowItemPreview(DeclarativeUI::SmartComponent& item);

    bool mFocusResultsAfterClick = false;

protected:
    SmartFilledController* mController = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
