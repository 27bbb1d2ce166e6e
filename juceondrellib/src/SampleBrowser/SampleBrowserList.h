#pragma once

#include "DeclarativeUI/component/ISmartComponentListener.h"
#include "DeclarativeUI/component/SmartComponent.h"
#include "SampleBrowser/SampleBrowserItem.h"
#include "SampleBrowser/SampleItemStyle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class MessagePopup;
class ZoomableComponent;
namespace DeclarativeUI {
template <typename Sig>
class NamedSignal;
}

// The column of a first-generation sample browser: a vertical stack of rows
// filled from one folder, inside a scrolling zoomable view, with one
// selection, keyboard focus on selection and a confirmation before a row's
// deletion. Subclasses fill and place the rows and say what selection and
// deletion mean. Message thread only.
class SampleBrowserList : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public SampleBrowserItem::Container {
public:
    using ItemStyle = SampleItemStyle;

    explicit SampleBrowserList(const std::string& name);
    ~SampleBrowserList() override;

    // Refills from path when it exists and differs from the current folder
    // (or force is set), then fits the list's height to its rows; else nothing.
    void SetListFolder(const std::string& path, bool force, bool isProtected, bool addAdditional);
    // Highlights the row whose shown name is name (the last match wins);
    // empty: clears the selection.
    void SelectItemByName(const std::string& name);
    void ReadSelectedColours(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared);
    // The style record applied to one row (with its logo).
    void ApplyStyleToItem(SampleBrowserItem& item, const ItemStyle& style) const;

    const std::vector<std::unique_ptr<SampleBrowserItem>>& GetItems() const { return mItems; }
    int64_t GetSelectedIndex() const { return mSelectedIndex; }
    void SetSelectedIndex(int64_t index) { mSelectedIndex = index; }
    const std::string& GetSelectedName() const { return mSelectedName; }
    const std::string& GetListFolder() const { return mListFolder; }
    const ItemStyle& GetItemStyle() const { return mStyle; }
    const std::string& GetSampleType() const { return mSampleType; }
    const std::string& GetAdditionalElementName() const { return mAdditionalElementName; }
    ZoomableComponent* GetScrollContainer() const { return mScrollContainer; }
    // Called for a row by the lists and the browser.
    virtual void SelectItem(SampleBrowserItem* item) = 0;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onItemRemoved(SampleBrowserItem* item) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void focusLost(FocusChangeType cause) override;
    void PaintContent(juce::Graphics& g) override;

protected:
    virtual int LayoutItems() = 0;
    virtual void FillItems(bool isProtected, bool addAdditional) = 0;
    virtual void DeleteItem(const std::string& name) = 0;
    virtual std::string GetDeleteConfirmationText(const std::string& name) = 0;

    // Appends (or inserts at index) a row: visible, a child, listened to.
    SampleBrowserItem& AddItem(std::unique_ptr<SampleBrowserItem> item, std::optional<std::size_t> index = {});
    // Stacks the rows from the top, pitch apart, styles them and returns
    // the height they ask for: one spare pitch below the last row.
    int StackItems(int itemWidth, int itemHeight, int pitch);
    // Scrolls the row into view and takes the keyboard focus.
    void ScrollToAndFocus(const SampleBrowserItem& item);
    // The up (or down) arrow: selects the first row without a selection,
    // nothing on an empty list; down wraps, up stops at the first row.
    void MoveSelection(bool down);
    void RemoveAllItems();

    std::string mListFolder;
    std::string mSelectedName;
    bool mWantedFocus = false;
    int64_t mSelectedIndex = -1;
    std::vector<std::unique_ptr<SampleBrowserItem>> mItems;
    std::string mSampleType = "sample";
    std::string mAdditionalElementName;
    ZoomableComponent* mScrollContainer = nullptr;
    std::unique_ptr<DeclarativeUI::NamedSignal<void(int)>> mAdditionalElementClick;
    ItemStyle mStyle;
    bool mLayoutGuard = false;
    MessagePopup* mPopup = nullptr;
};

} // namespace Ondrel::JuceOndrelLib
