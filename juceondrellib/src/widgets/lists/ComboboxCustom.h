#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/ReferencePositionHandler.h"
#include "widgets/lists/Combobox.h"

#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class ButtonBase;

// A combo box whose choices are item buttons of a component declared
// elsewhere in the GUI (the custom component, typically a top-level panel)
// instead of a menu: a click opens that component at the combo box's
// reference position; an item click selects its value and, unless double
// clicks close it, closes the component. Message thread only.
class ComboboxCustom : public Combobox,
                       public DeclarativeUI::ISmartComponentListener,
                       public DeclarativeUI::ReferencePositionHandler {
public:
    ComboboxCustom(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
                   const std::vector<DeclarativeUI::ParamId>& ids, DeclarativeUI::SmartComponent* custom);
    ~ComboboxCustom() override;

    // The creator of "combobox-custom".
    static std::unique_ptr<ComboboxCustom> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                                  DeclarativeUI::SShared& shared);

    void mouseDown(const juce::MouseEvent& e) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;
    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentShowingChanged(DeclarativeUI::SmartComponent* component, bool showing) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    // Opens the custom component at the combo box's reference position.
    void OpenCustomComp();
    // Finds the item buttons: name + "_Item" + (i + 1), or name + "_" + value text i.
    void CollectItemComponents();
    // Toggle state, enablement, visibility and texts of the items from the values.
    void UpdateItemComponents();

    bool IsOpen() const { return mOpen; }
    DeclarativeUI::SmartComponent* GetCustomComponent() const { return mCustom; }
    const std::vector<ButtonBase*>& GetItemComponents() const { return mItems; }

    std::string mCustomText;
    bool mCloseOnClick = true;
    bool mCloseOnDoubleClick = false;
    bool mSetItemText = false;
    bool mItemNamesFromTexts = false;

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    void CloseCustomComp();
    void ForgetItems();
    // The item index of a component; -1 when it is none of the items.
    int ItemIndexOf(const DeclarativeUI::SmartComponent* component) const;
    void ChooseItem(int index);

    DeclarativeUI::SmartComponent* mCustom;
    DeclarativeUI::ReferencePositionHandler* mCustomHandler;
    bool mOpen = false;
    std::vector<ButtonBase*> mItems;
    ButtonBase* mCloseButton = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
