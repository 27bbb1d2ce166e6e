#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// "sclist": the children named "<list>_Item_1", "<list>_Item_2", ... become a
// selectable list: a click makes an item active (Shift selects a range,
// Ctrl toggles), the arrow and page keys move the active item, active items
// take "active-color", an item's "<item>_Clean" button asks for the item's
// removal. "SCList_LastActive" and "SCList_CleanItem" carry the list's name
// and the index; "SCList_UpdateLastActive" selects from outside. With
// "fit-on-child-resize" the items are stretched to the list's width and
// stacked from a resized item downwards. Message thread only.
class SCList : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener {
public:
    struct Item {
        bool included = true;
        DeclarativeUI::SmartComponent* component = nullptr;
        bool owned = false;
    };

    // Whether a key is down now (JUCE's isKeyCurrentlyDown); tests replace it, empty restores it.
    using KeyProbe = std::function<bool(int keyCode)>;
    static KeyProbe SetKeyProbe(KeyProbe probe);

    SCList(const std::string& name, bool wantsKeyboardFocus);
    ~SCList() override;

    // The creator of "sclist": the attributes are read from the node only (errors throw Ondrel::CException).
    static std::unique_ptr<SCList> Create(rapidxml::xml_node<char>* node, const std::string& name,
                                          DeclarativeUI::SShared& shared);

    bool keyStateChanged(bool isKeyDown) override;
    void UpdateAfterChildrenLoading() override;
    void LayoutChildren() override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* clicked, const juce::MouseEvent& e) override;
    void onSmartComponentResized(DeclarativeUI::SmartComponent* item) override;
    bool onSmartComponentVisibilityChanging(DeclarativeUI::SmartComponent* item, bool visible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* component) override;

    virtual void Select(int index, bool notify);
    virtual void ClearSelection();
    // Stacks the visible items from first downwards and takes their height.
    void ReorganizeToFit(int first);

    int GetLastActive() const { return mLastActive; }
    const std::vector<int>& GetSelection() const { return mSelection; }
    const std::vector<Item>& GetItems() const { return mItems; }
    std::size_t GetVisibleItemCount() const { return mVisibleItemCount; }

    bool mAllowEmptySelection = true;
    bool mAllowMultipleSelection = true;
    // 1: the last active index follows the newest selected item; 0: it keeps the earlier one.
    int mSelectionOrderMode = 1;
    bool mFitOnChildResize = false;

protected:
    DeclarativeUI::SmartComponent* CleanButtonOf(const Item& item) const;
    void Paint(int index, juce::Colour colour);
    void Toggle(int index);
    void EmitLastActive();
    void HandleKey(const char* what, int index);

    int mLastActive = -1;
    std::vector<int> mSelection;
    bool mReorganizing = false;
    juce::Colour mActiveColour{0};
    juce::Colour mInactiveColour{0};
    std::size_t mVisibleItemCount = 0;
    bool mHasActiveColour = false;
    std::vector<Item> mItems;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&, int)>> mLastActiveSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&, int)>> mCleanItemSignal;
};

} // namespace Ondrel::JuceOndrelLib
