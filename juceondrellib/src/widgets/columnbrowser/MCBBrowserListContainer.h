#pragma once

#include "xml/XmlForward.h"
#include "widgets/lists/ZoomableComponent.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class IMCBBrowser;
class IMCBBrowserItem;
class MCBSeparator;

namespace DeclarativeUI {
class Flex;
class SShared;
} // namespace DeclarativeUI

// "MCBBrowserlistcontainer": one column of a column browser, a vertically
// scrolling list whose content flex holds the items of one tree level and,
// between them, separators. It knows only its row count and asks the browser
// for a row's name and flags when it makes that row's item. Items are made
// lazily, in a window around the first visible row, and stay until the next
// reset. "number-of-column" items share a row (a grid), with optional
// vertical separators between the items of a row and horizontal ones between
// rows. It tracks a selected and a pre-selected row and announces their
// labels through "SelectedItemText" and "PreSelectedItemText". Message
// thread only.
class MCBBrowserListContainer : public ZoomableComponent {
public:
    static constexpr uint64_t kNoRow = std::numeric_limits<uint64_t>::max();
    // SetItemCount's "one row fewer than now".
    static constexpr uint64_t kOneRowFewer = kNoRow - 2;

    // Makes the content of a new column (tests give one of another class).
    using ContentMaker = std::function<std::unique_ptr<DeclarativeUI::SmartComponent>(const std::string& name)>;

    MCBBrowserListContainer(const rapidxml::xml_node<char>* node, const std::string& name,
                            DeclarativeUI::SShared* shared, const ContentMaker& makeContent = {});
    ~MCBBrowserListContainer() override;

    // A negative "number-of-column" throws Ondrel::CException naming the attribute.
    static std::unique_ptr<MCBBrowserListContainer> Create(const rapidxml::xml_node<char>* node,
                                                           const std::string& name, DeclarativeUI::SShared& shared);
    // A new column with this one's look only (no column count, templates or items).
    virtual std::unique_ptr<MCBBrowserListContainer> Clone(const std::string& name,
                                                           const ContentMaker& makeContent = {}) const;

    void SetItemCount(uint64_t count);
    void CreateVisibleItems(int64_t firstRow);
    void SelectItem(uint64_t row, bool alsoPreSelect);
    void PreSelectItem(uint64_t row);
    void ScrollToPreSelectedItem(bool centre, bool upwards);
    void SetUpSeparator(MCBSeparator& separator, const MCBSeparator& separatorTemplate, uint64_t row,
                        uint64_t columnCount, int itemHeight, int itemWidth) const;
    void PlaceSeparator(MCBSeparator& separator, const MCBSeparator& separatorTemplate, uint64_t columnCount,
                        int itemHeight, int itemWidth) const;
    void SetItemsBGActiveColor(const std::string& text);
    // "ff112233", "0xff112233": an ARGB colour; any other text is transparent white ("no colour").
    static juce::Colour ParseActiveColour(const std::string& text);
    // Makes the items around the scroll position first, then auto-scrolls towards (x, y) of the content.
    void AutoScrollTo(int x, int y, int borderThickness, int maximumSpeed);

    // --- the browser's set-up ---------------------------------------------------------
    void SetBrowser(IMCBBrowser* browser) { mBrowser = browser; }
    IMCBBrowser* GetBrowser() const { return mBrowser; }
    void SetListIndex(int32_t index) { mListIndex = index; }
    int32_t GetListIndex() const { return mListIndex; }
    void SetItemTemplate(std::unique_ptr<IMCBBrowserItem> itemTemplate);
    void SetRowSeparatorTemplate(std::unique_ptr<MCBSeparator> separator);
    void SetColumnSeparatorTemplate(std::unique_ptr<MCBSeparator> separator);
    IMCBBrowserItem* GetItemTemplate() const { return mItemTemplate.get(); }

    uint64_t GetColumnCount() const { return mColumnCount; }
    uint64_t GetSelectedRow() const { return mSelectedRow; }
    uint64_t GetPreSelectedRow() const { return mPreSelectedRow; }
    const std::vector<IMCBBrowserItem*>& GetItems() const { return mItems; }
    DeclarativeUI::Flex* GetContentFlex() const { return mContent; }
    // Item size and row height in pixels at the current scale; 0 without templates.
    int ItemHeight() const;
    int ItemWidth() const;
    int RowHeight() const;

    // --- juce::Component / SmartComponent / ZoomableComponent ---------------------------
    void mouseEnter(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    // Whether Tab reaches the column through a keyboard-navigation layer.
    bool IsInAccessibilityLayer() const { return mAccessibilityLayer != nullptr; }
    // Focused by Tab, the column becomes the browser's current one: the arrows then move in it.
    void focusGained(FocusChangeType cause) override;
    // Each request of a text signal drops the connections made to it before.
    bool RegisterSignalImpl(const std::string& name) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void Open() override;
    void Close() override;
    void OnVisibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;
    // A column never zooms through its base's zoom buttons.
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

protected:
    bool RegisterSlotImpl(const std::string& name) override;

private:
    void AdoptContent(std::unique_ptr<DeclarativeUI::SmartComponent> content, bool required);
    // Deletes the items and separators, empties the table, forgets both rows.
    void ResetContent();
    // False (one error line per column) when the row height cannot place rows.
    bool RowHeightUsable();
    IMCBBrowserItem* ItemAt(uint64_t row);
    // The display state of a row's item: 2/3 when selected, 1/3 when pre-selected.
    int StateOf(uint64_t row) const;
    void MakeSeparatorBefore(int64_t row);
    void MakeItem(int64_t row);
    void EmitText(const std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>>& signal,
                  const IMCBBrowserItem& item);

    DeclarativeUI::Flex* mContent = nullptr;
    IMCBBrowser* mBrowser = nullptr;
    DeclarativeUI::SShared* mShared;
    std::unique_ptr<IMCBBrowserItem> mItemTemplate;
    std::unique_ptr<MCBSeparator> mRowSeparatorTemplate;
    std::unique_ptr<MCBSeparator> mColumnSeparatorTemplate;
    uint64_t mColumnCount = 1;
    uint64_t mSelectedRow = kNoRow;
    uint64_t mPreSelectedRow = kNoRow;
    int32_t mListIndex = -1;
    std::vector<IMCBBrowserItem*> mItems;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mPreSelectedText;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(const std::string&)>> mSelectedText;
    bool mRowHeightReported = false;
};

} // namespace Ondrel::JuceOndrelLib
