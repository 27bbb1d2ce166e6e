#pragma once

#include "DeclarativeUI/accessibility/IAccessibleList.h"
#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "widgets/buttons/ButtonAttributes.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class Button;
class EditableButton;
class IMessagePopup;
class TextInputPopup;
class ZoomableComponent;

namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
} // namespace DeclarativeUI

// The attributes of a filter list (ParseSimpleFilledComponentAttributes reads them).
struct FilledComponentData {
    int mElemByRow = 0;
    int mMaxRows = 0;
    int mPadding = 0;
    bool mBottomPadding = false;
    int mItemRoundedCornersSize = 0;
    int mItemBorderThickness = 0;
    juce::Colour mItemActiveColour = kUnsetColour;
    juce::Colour mTextColourHover = kUnsetColour;
    juce::Colour mTextColourActive = kUnsetColour;
    juce::Colour mBorderColourActive = kUnsetColour;
    juce::Colour mBorderHoverColour = kUnsetColour;
    juce::Colour mItemHoverColour = kUnsetColour;
    juce::Colour mHoverActiveColour = kUnsetColour;
    juce::Colour mItemBgColour = kUnsetColour;
    juce::Colour mItemDisableColour = kUnsetColour;
    juce::Colour mItemBgDisableColour = kUnsetColour;
    juce::Colour mItemBorderDisableColour = kUnsetColour;
    juce::Colour mTitleTextColour = kUnsetColour;
    juce::Colour mTitleTextSelectedColour = kUnsetColour;
    std::string mItemBgImgOn;
    std::string mItemBgImgOff;
    std::string mItemBgImgOnHover;
    std::string mItemBgImgOffHover;
    std::string mItemBgImgDisable;
    std::string mDefaultSelected;
    bool mLastElement = false;
    std::string mLastElementName;
    // What happens to a name that does not match the other filters: 0 shown, 1 obscured, 2 hidden.
    int mNotMatching = 1;
    IconAttribute mIcon;
    // Required in XML; lists built in code without a record use this height.
    int mItemH = 24;
    bool mMultipleSelection = true;
    bool mMultipleSelectionUsingCommand = true;
    bool mEnableIcon = false;
    int mNbCharBeforeEllipsize = 0;
    bool mDynamicWidth = false;
    bool mDisplayTitleOutOfElement = false;
    std::string mTitleBounds;
    float mTitleFontsizeRatio = 1.0f;
    int mTitleJustification = 36;
    bool mElementResize = false;
    std::string mElementBounds;
    std::string mImagePath;
    std::string mImageType = "png";
    bool mSeparator = false;
    bool mCross = false;
    juce::Colour mSeparatorColour = kUnsetColour;
    float mHighlightAlpha = 0.6f;
    bool mPreviewPanel = false;
    bool mCloseOnClick = true;
    bool mIsTitleButton = false;
    bool mAdaptToChildrenWidth = false;
};

// A preset browser filter list: one toggle item (an EditableButton) per name
// of a filter category, laid out as a grid of a fixed number of columns, as a
// flow of text-sized chips, or as pages of a grid, with optional separators,
// titles and per-item images. It holds no filter logic: a controller or the
// browser page gives it the names and has items refreshed; the base answers
// the selection from the items' toggle states and counts every name as
// matching. Clicks, selection and layout changes go out as named signals;
// named slots drive it from the GUI XML. Message thread only.
class SimpleFilledComponent : public DeclarativeUI::SmartComponent,
                              public DeclarativeUI::ISmartComponentListener,
                              public DeclarativeUI::IAccessibleList {
public:
    enum NotMatching : int { kShow = 0, kObscure = 1, kHide = 2 };
    using SFilledComponentData = FilledComponentData;

    class SimpleFilledComponentDefaultAH : public SmartComponentAH {
    public:
        explicit SimpleFilledComponentDefaultAH(SmartComponent& c) : SmartComponentAH(c, juce::AccessibilityRole::button) {}
    };
    class SimpleFilledComponentIgnoredAH : public SmartComponentAH {
    public:
        explicit SimpleFilledComponentIgnoredAH(SmartComponent& c) : SmartComponentAH(c, juce::AccessibilityRole::ignored) {}
    };

    static constexpr const char* kItemMiddle = " filters button ";
    static constexpr const char* kTitleMiddle = " title ";
    static constexpr const char* kExpanderMiddle = " subtypes filter zoomable ";
    static constexpr const char* kArrowHelpText = ", use arrow keys to navigate through.";
    static constexpr const char* kTabHelpText = ", use tab to navigate through.";
    static constexpr const char* kIndexError = "SmartFilledComponent: index out of range";

    explicit SimpleFilledComponent(const std::string& name, const SFilledComponentData& data = {});
    ~SimpleFilledComponent() override;

    // The creator of "simplefilledcomponent".
    static std::unique_ptr<SimpleFilledComponent> Create(const rapidxml::xml_node<char>* node, const std::string& name,
                                                         DeclarativeUI::SShared& shared);

    // --- SmartComponent ------------------------------------------------------
    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;

    // --- names and selection -------------------------------------------------
    virtual std::vector<std::string> GetSelectedNames() const;
    virtual std::vector<std::string> GetAllNames() const;
    virtual bool IsNameMatching(const std::string& name) const;
    virtual bool IsNameSelected(const std::string& name) const;
    virtual bool IsNameDisabled(const std::string& name) const;
    // A typed name becomes a selected item, the add item after it.
    virtual void ConfirmNewName(const std::string& name);

    // --- listener of the items -----------------------------------------------
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onSmartComponentFocusGained(DeclarativeUI::SmartComponent* component) override;
    void onSmartComponentFocusLost(DeclarativeUI::SmartComponent* component) override;

    // --- keyboard ------------------------------------------------------------
    virtual void FocusFirstOrLastItem(bool first);
    virtual void FocusContainer();

    // --- items -----------------------------------------------------------------
    // The items show these names (the last-element name after them); only the
    // add item keeps its editor. trackChanges starts recording selection changes.
    virtual void SetItemNames(const std::vector<std::string>& names, bool trackChanges, bool clearChanges);
    virtual void SetItemCount(size_t count);
    // Selection, matching and look of one item; std::out_of_range past the items.
    virtual void UpdateItem(size_t index);
    virtual void HighlightItem(size_t index);
    virtual void ScrollToItem(size_t index);
    // Lays the items out and sets the list's height (or width); emits "Reorganized".
    virtual void Reorganize();
    virtual std::string GetAddItemText() const { return " + "; }
    virtual void AddOrRemoveName(bool added, const std::string& name, bool commandKey, bool notify);
    virtual void AddNames(const std::vector<std::string>& names, bool commandKey, bool notify);
    virtual void ClearSelection(bool refilter);
    virtual juce::Colour GetItemColour(size_t index, bool selected) const;
    // The image of the name in "image-path" (its hover variant in "hover/"),
    // else with useDefault the folder's "default" image; empty when none.
    virtual std::string GetItemImagePath(const std::string& name, bool hover, bool useDefault);
    // Element bounds, pill corners, border and outside title of one placed item.
    virtual void PlaceItemExtras(size_t index);
    virtual void OnItemUpdated(EditableButton& /*item*/, const std::string& /*name*/, bool /*selected*/,
                               bool /*matching*/)
    {
    }
    // Called for every item SetItemNames fills; nothing in the base.
    virtual void SetupItem(DeclarativeUI::SmartComponent& /*item*/, const std::string& /*text*/, int /*index*/) {}

    void SelectItems(const std::vector<std::string>& names, bool notify);
    // What a typed item name may hold, for the items there are and those made later.
    void SetItemEditLimits(int maxLength, const std::string& allowedCharacters);
    std::vector<std::string> GetVisibleNames() const;
    virtual void EmitTitleColour();
    void ClearHighlight();
    // The flow layout: rows, or the total width with "adapt-to-children-width"; 0 when nothing was placed.
    int LayoutFlow();

    // --- what the controllers and the bank tiles read ---------------------------
    std::vector<EditableButton*> GetItemButtons() const;
    EditableButton* GetItem(size_t index) const;
    bool IsItemButton(const DeclarativeUI::SmartComponent* component) const;
    // A click that selected nothing (a bank's menu) leaves the item lit as the selection has it: its
    // button's own toggle is drawn again from the selection.
    void ShowItemAsSelected(const DeclarativeUI::SmartComponent* component);
    // One of the items or an item's title (the parts a click picks by).
    bool IsItemOrTitle(const DeclarativeUI::SmartComponent* component) const;
    size_t GetItemSlotCount() const { return mItems.size(); }
    size_t GetVisibleCount() const { return mVisibleCount; }
    // The accessibility suffix of every item (kArrowHelpText by default).
    void SetItemHelpSuffix(const std::string& suffix) override;
    void SetArrowKeyNavigation(bool on) override { mArrowKeyNavigation = on; }
    const std::string& GetItemHelpSuffix() const { return mHelpText; }
    // The browser marks the lists that show their selection; kept for it.
    virtual void SetSelectionHighlight(bool on) { mSelectionHighlight = on; }
    const SFilledComponentData& GetData() const { return mData; }
    // The drawables every item copies (the list's own, taken at UpdateAfterChildrenLoading).
    const std::vector<std::unique_ptr<IDrawable>>& GetItemTemplate() const { return mDecorations; }
    int GetRowCount() const { return mRowCount; }
    const std::vector<int>& GetRowLengths() const { return mRowLengths; }
    const std::vector<int>& GetTitleBounds() const { return mTitleBoundsList; }
    const std::vector<int>& GetElementBounds() const { return mElementBoundsList; }
    int GetFirstIndex() const { return mFirstIndex; }
    bool IsShowingAll() const { return mShowAll; }
    float GetItemScale() const { return mScale; }
    const std::vector<std::pair<std::string, int>>& GetPendingChanges() const { return mPendingChanges; }
    const std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>>& GetSeparators() const { return mSeparators; }
    bool IsInitialised() const { return mInitialised; }
    // As InitAfterAllGUILoaded marks it (lists made after the GUI was built).
    void MarkInitialised() { mInitialised = true; }

    // Set by subclasses, the controllers and the browser page.
    int mEditWidth = 0;
    juce::Colour mEditTextColour{0xFFFFFFFFu};
    bool mCommandKeySelection = true;
    bool mConsumeTabKey = true;
    int mAccessibilityInsertOffset = 1;
    // Keyboard navigation and the widget's own accessibility handler.
    bool mArrowKeyNavigation = true;
    size_t mFocusIndex = 0;
    std::string mAllowedCharacters;
    int mMaxLength = 0;
    bool mShowSelectedOnly = false;
    // "IsEmpty" reports 1 when the item count equals this (0 or 1).
    size_t mEmptyCount = 0;
    // The folder of the item images ("image-path").
    std::string mImagePath;
    // Item images given by name.
    std::unordered_map<std::string, juce::Image> mItemImages;
    ZoomableComponent* mZoomableAncestor = nullptr;
    IMessagePopup* mMessagePopup = nullptr;
    TextInputPopup* mTextInputPopup = nullptr;

protected:
    bool RegisterSignalImpl(const std::string& name) override;
    bool RegisterSlotImpl(const std::string& name) override;
    // The colours, borders, corners and behaviour of a new item or title button.
    void ApplyItemColours(Button& item);
    // The named child of an item that holds its title; null when none.
    DeclarativeUI::SmartComponent* FindTitle(const EditableButton& item) const;
    bool IsItemOrItsTitle(const EditableButton& item, const DeclarativeUI::SmartComponent* component) const;
    std::string TitleName(const std::string& itemName) const;
    void FocusItem(size_t index);
    void MoveFocus(bool forwards);
    bool IsLayouting() const { return mLayouting; }
    // The highlighted item; false when none is.
    bool GetHighlight(size_t& index) const
    {
        index = mHighlightIndex;
        return mHighlightSet;
    }
    void ScrollPrevious();
    void ScrollNext();
    // The first shown index one page back (without layout).
    void StepBack();
    void ShowAll(int value);
    // The command key counts for this click.
    bool CommandKeyFor(const juce::MouseEvent& e) const;
    // "SelectedNames" with the selection joined by "," and "IsEmpty", when someone registered them.
    void EmitSelectedNames();
    void EmitIsEmpty();

    SFilledComponentData mData;
    std::vector<std::unique_ptr<EditableButton>> mItems;
    std::string mHelpText = kArrowHelpText;
    size_t mVisibleCount = 0;
    float mScale = 1.0f;
    int mFirstIndex = -1;
    bool mShowAll = true;
    bool mChangeTracking = false;
    std::vector<std::pair<std::string, int>> mPendingChanges;

private:
    // Grid layout: the rows placed.
    int LayoutGrid();
    void PlaceSeparators();
    void UpdateTitle(EditableButton& item, const std::string& name, bool selected, bool matching);
    void RemoveForeignChildren(EditableButton& item, const std::string& titleName, const std::string& expanderName);
    void CreateItem(size_t index);
    void AddToAccessibilityLayer(EditableButton& item);
    void SetTextColourActive(const std::string& text);
    // The item border colours of text-color-active and highlight-alpha.
    void ApplyItemBorderColours(Button& item) const;
    juce::Colour HighlightBorderColour(juce::Colour colour) const;
    bool HasPositiveBorder() const;
    float BorderWidth() const;
    static std::vector<int> SplitBounds(const std::string& text);
    std::string JoinedSelectedNames() const;

    std::vector<std::unique_ptr<DeclarativeUI::SmartComponent>> mSeparators;
    std::vector<int> mRowLengths;
    int mRowCount = 0;
    std::vector<int> mTitleBoundsList;
    std::vector<int> mElementBoundsList;
    std::vector<std::unique_ptr<IDrawable>> mDecorations;
    std::unordered_map<std::string, std::string> mImagePathCache;
    size_t mHighlightIndex = 0;
    bool mHighlightSet = false;
    bool mSelectionHighlight = false;
    bool mInitialised = false;
    bool mLayouting = false;

    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&, int)>> mAddOrRemoveNames;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSelectedNamesSignal;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mElementClicked;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mElementClickedString;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mLastAdditionalElementClicked;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mUpdateListenersColor;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mIsEmpty;
    std::unique_ptr<DeclarativeUI::NamedSignal<void()>> mReorganized;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mComponentChanged;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mDisablePrevious;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mDisableNext;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mHideSeeAll;
};

// The attribute record of a filter list's element (attributes on the
// element, else on its "predefined-style"); errors throw Ondrel::CException.
SimpleFilledComponent::SFilledComponentData ParseSimpleFilledComponentAttributes(const rapidxml::xml_node<char>* node,
                                                                                 DeclarativeUI::SShared& shared);

} // namespace Ondrel::JuceOndrelLib
