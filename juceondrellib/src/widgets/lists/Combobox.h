#pragma once

#include "DeclarativeUI/views/IViewControlled.h"
#include "widgets/lists/ComboboxView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
namespace ParametersAttributes {
struct SParameterAttribute;
}
} // namespace DeclarativeUI

// What the XML of a combo box says about its menu and its writes.
struct ComboboxAttributes {
    bool mHeaderShown = true;                         // "header"
    bool mUsesIcon = false;                           // "uses-icon"
    juce::Colour mActiveBackground = kComboboxUnsetColour; // "bg-active-color"
    int mItemHeight = -1;                             // "item-height"; below 1: the menu's own
    bool mUpdateSelectedText = true;                  // "update-selected-text"
    bool mForceNotifyParam = false;                   // "force-notify-param"
    bool mAlignPopupRight = false;                    // "align-popup-right"
    std::string mHeaderName;                          // "header-name"
    bool mShowPopup = true;                           // "show-popup"
};

// A display slot range shown in its own sub-menu.
struct ComboboxSubMenu {
    std::string title;
    std::vector<unsigned> slots;
    bool enabled = true;
};

// The combo box of a discrete parameter (the main parameter) and optionally
// of an on/off parameter (the additional parameter): it shows the text of
// the current value and writes the value picked in its menu inside one edit
// gesture. Display slots map the values to their places in the menu (display
// order, exclusions, sub-menus). Message thread only.
class Combobox : public ComboboxView, public DeclarativeUI::IViewControlled, public ComboboxAttributes {
public:
    // Throws when the main parameter is not discrete.
    Combobox(const std::string& name, DeclarativeUI::IParameterControllerGenerator* generator,
             const std::vector<DeclarativeUI::ParamId>& ids);
    ~Combobox() override;

    // The creator of "combobox".
    static std::unique_ptr<Combobox> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                            DeclarativeUI::SShared& shared);
    // Every combo-box attribute, the display order, exclusions, disabled and
    // renamed values and the "submenu" children.
    void SetComboboxAttributes(rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared,
                               const DeclarativeUI::ParametersAttributes::SParameterAttribute& parameters,
                               bool rebuildParameterList);

    // Builds the menu and shows it without waiting; the choice is applied
    // when the menu closes and done (when given) then receives the chosen id,
    // 0 when dismissed. Returns 0 at once.
    int ShowMenu(std::function<void(int)> done = {});
    // The parameter value indices in display order; throws on an index out of range.
    void SetDisplayOrder(const std::vector<int>& order);
    // A sub-menu of the values listed (display-order grammar), on the slots after those in use; throws when not well formed or out of range.
    void AddSubMenu(const std::string& title, const std::string& order);
    // The value index of the current display slot; -1 when the value has none.
    int GetParamIdxDisplayed();
    // value i / (n - 1) (0 for one value) to the selected entries inside an
    // edit gesture, then announced, as a choice in the menu is.
    void SwitchToIndex(int index);

    void UpdateViewFromModel(DeclarativeUI::ParamId id) override;
    virtual void UpdateTextValue();
    // Writes the current display slot's value inside an edit gesture.
    virtual void ApplyDisplayedIndex();

    void mouseDown(const juce::MouseEvent& e) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void UpdateAfterChildrenLoading() override;
    const AttributesMap& GetAttributesMap() const override;
    void PaintAdditionalContent(juce::Graphics& g) override;

    // The slot reading of "display-order" (ranges expanded); throws when not well formed.
    static std::vector<int> ExpandIndexList(const std::string& text, const std::string& name, std::size_t valueCount,
                                            const char* function);

    int GetDisplayValue() const { return mDisplayValue; }
    const std::vector<int>& GetParamToDisplay() const { return mParamToDisplay; }
    const std::vector<unsigned>& GetDisplayToParam() const { return mDisplayToParam; }
    unsigned GetUsedSlotCount() const { return mUsedSlotCount; }
    uint64_t GetMainMenuSlotCount() const { return mMainMenuSlotCount; }
    const std::vector<bool>& GetDisabledItems() const { return mDisabledItems; }
    // Marks the item (its bit; outside the bits nothing) shown disabled in the menu.
    void SetItemDisabled(int index, int disabled);
    const std::vector<ComboboxSubMenu>& GetSubMenus() const { return mSubMenus; }
    bool HasAdditionalParameter() const { return mHasAdditionalParameter; }
    float GetIconItemHeightRatio() const { return mIconItemHeightRatio; }
    // The text shown instead of a value text, keyed by that value text.
    const std::unordered_map<std::string, std::string>& GetReplacementTexts() const { return mReplacementTexts; }

    // Reports the combo-box role to accessibility clients.
    class ComboboxAH : public SmartComponentAH {
    public:
        explicit ComboboxAH(Combobox& combobox);
    };

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;

    // The click hook of the main parameter's controller (popup-menu click); false without a controller.
    bool RunClickHook(const juce::MouseEvent& e);
    // The controller is there and has value texts.
    bool ControllerHasValues();
    // The menu text of a display slot: its item text, else its value text.
    std::string SlotText(unsigned slot);
    void EmitClickOnItem(int slot);
    void EmitClickOnItemString(const std::string& text);
    void ResetDisplayOrder(std::size_t valueCount);

    int mDisplayValue = 0;
    std::vector<int> mParamToDisplay;
    std::vector<unsigned> mDisplayToParam;
    unsigned mUsedSlotCount = 0;
    uint64_t mMainMenuSlotCount = 0;
    bool mHasAdditionalParameter = false;
    std::vector<bool> mDisabledItems;
    std::unordered_map<int, std::string> mItemTexts;
    std::unordered_map<std::string, std::string> mReplacementTexts;
    float mIconItemHeightRatio = 1.0f;
    std::vector<ComboboxSubMenu> mSubMenus;

private:
    friend class ComboboxMenu;
    friend class ComboboxXmlReader;

    void AddRenamedElements(const std::string& list);
    // Applies a menu result (the additional parameter's id toggles that parameter).
    void ApplyMenuResult(int result, int additionalId);

    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mSwitchIdx;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mClickOnItem;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mClickOnItemString;
};

} // namespace Ondrel::JuceOndrelLib
