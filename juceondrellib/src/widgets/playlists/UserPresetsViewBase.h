#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "xml/XmlForward.h"
#include "dialogs/PopupsHelper.h"
#include "widgets/lists/ItemFocus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Button;

namespace DeclarativeUI {
class SShared;
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The common base of the browser's views of the user's own collections (the
// tag list, the playlists menu, the playlist editor): a vertical list of item
// buttons with one look, a selection and a keyboard anchor, separators, a
// hidden drop-position line, the shared popups and the "IsEmpty" signal.
// What a click, a context click or a drop does is the subclasses' business.
// Message thread only.
class UserPresetsViewBase : public DeclarativeUI::SmartComponent,
                            public PopupsHelper,
                            public DeclarativeUI::ISmartComponentListener,
                            public juce::DragAndDropTarget {
public:
    static constexpr int kDefaultItemHeight = 85;

    explicit UserPresetsViewBase(const std::string& name);
    ~UserPresetsViewBase() override;

    // The view attributes, from the node or else from its "predefined-style".
    void ReadViewAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);

    // The view owns the item from now on.
    void AddItem(std::unique_ptr<Button> item);
    void ApplyItemStyle(Button& item);
    virtual void ClearItems();
    virtual void UpdateItemsState();
    virtual bool IsItemActive(int index) const;
    virtual void OnItemClicked(int /*index*/) {}
    virtual void OpenItemContextMenu(const DeclarativeUI::SmartComponent* /*item*/) {}

    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    // The separators, and the focus ring round the item that the keys focused.
    void PaintOverlay(juce::Graphics& g) override;
    // An item gaining or losing the focus repaints its ring.
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentFocusLost(DeclarativeUI::SmartComponent* component) override;

    const std::vector<std::unique_ptr<Button>>& GetItems() const { return mItems; }
    // The index of the item, -1 for any other component.
    int IndexOfItem(const juce::Component* component) const;
    const std::set<int>& GetSelection() const { return mSelection; }
    int GetAnchor() const { return mAnchor; }
    juce::Component* GetMinimumHeightComponent() const { return mMinimumHeightComponent; }
    DeclarativeUI::SmartComponent& GetDraggingLine() { return *mDraggingLine; }
    const Button* GetKeptItem() const { return mKeptItem.get(); }

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    // Tab (or Shift+Tab) pressed on one of the items of a list that Tab reaches: it goes on along the
    // keyboard layers from the list itself. False for any other key.
    bool PassTabFromItem(const juce::KeyPress& key);
    // Up and Down without modifiers: the keyboard focus goes to the previous or next item (from the list
    // itself to the last or first), staying at the ends. False for any other key or without items.
    bool FocusNeighbourItem(const juce::KeyPress& key);
    ItemFocus::Items ItemComponents() const;
    // The item under the mouse while one of its buttons is held, else null;
    // asked of JUCE's main mouse source.
    virtual juce::Component* ComponentUnderHeldMouse() const;
    void DetachItem(Button& item);

    std::vector<std::unique_ptr<Button>> mItems;
    bool mDrawSeparators = true;
    int mDropHighlightIndex = -1;
    bool mIsDraggingOver = false;
    bool mSuppressScroll = false;
    std::set<int> mSelection;
    int mAnchor = -1;
    std::unique_ptr<DeclarativeUI::SmartComponent> mDraggingLine;
    juce::Colour mItemHoverColour{0u};
    juce::Colour mItemActiveColour{0u};
    juce::Colour mTextHoverColour{0u};
    juce::Colour mTextActiveColour{0u};
    juce::Colour mTextGreyColour{0u};
    juce::Colour mSeparatorColour{0u};
    int mItemHeight = kDefaultItemHeight;
    float mCornerSize = 0.0f;
    float mItemSpacing = 0.0f;
    std::string mMinimumHeightComponentName;
    juce::Component* mMinimumHeightComponent = nullptr;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mIsEmptySignal;
    // Taken out of mItems while a press runs on it (see ClearItems).
    std::unique_ptr<Button> mKeptItem;
};

} // namespace Ondrel::JuceOndrelLib
