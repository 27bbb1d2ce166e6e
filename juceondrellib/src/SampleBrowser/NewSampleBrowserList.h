#pragma once

#include "SampleBrowser/NewSampleBrowserItem.h"
#include "xml/XmlForward.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class MessagePopup;
class ZoomableComponent;
namespace DeclarativeUI {
class SShared;
}

// The base of the second-generation sample columns: a vertical stack of
// owned rows inside a zoomable view, the rows' style taken from the list's
// own drawable and attributes, the selection with its colours, and the
// deletion confirmation through the shared message popup. Subclasses fill,
// lay out and select. Message thread only.
class NewSampleBrowserList : public DeclarativeUI::SmartComponent,
                             public DeclarativeUI::ISmartComponentListener,
                             public NewSampleBrowserItem::Container {
public:
    using ItemStyle = NewSampleBrowserItemStyle;

    NewSampleBrowserList(const std::string& name, DeclarativeUI::SShared& shared);
    ~NewSampleBrowserList() override;

    // The selected colours, sizes, paddings and icons (node first, then its style).
    void ReadAttributes(const rapidxml::xml_node<char>* node, DeclarativeUI::SShared& shared);
    // Drops every row and, when the folder exists, refills and lays out;
    // nothing when the folder is the same and force is clear.
    void SetFolder(const std::string& path, bool force, bool isProtected, bool addAdditional);
    void ClearSelection();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent& e) override;
    void onItemRemoved(NewSampleBrowserItem* item) override;
    virtual void SelectItemByName(const std::string& name, bool cue);
    virtual int64_t GetSelectedIndex() const { return mSelectedIndex; }
    virtual void SetSelectedIndex(int64_t index) { mSelectedIndex = index; }
    // Lays the rows out and gives the content height.
    virtual int LayoutItems() = 0;
    virtual void FillItems(bool isProtected, bool addAdditional) = 0;
    virtual void DeleteItem(const std::string& name) = 0;
    virtual void ItemSelected(NewSampleBrowserItem* item, bool notify) = 0;
    virtual std::string GetDeleteConfirmationText(const std::string& name) = 0;
    // Told of every row the list drops.
    virtual void ForgetItem(NewSampleBrowserItem* /*item*/) {}

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SShared& shared) override;
    void LayoutChildren() override;
    void focusLost(FocusChangeType cause) override;
    void PaintContent(juce::Graphics& g) override;

    const std::vector<std::unique_ptr<NewSampleBrowserItem>>& GetItems() const { return mItems; }
    const std::string& GetListFolder() const { return mListFolder; }
    const std::string& GetSelectedName() const { return mSelectedName; }
    const ItemStyle& GetStyle() const { return mStyle; }
    ItemStyle& GetStyle() { return mStyle; }
    ZoomableComponent* GetScrollContainer() const { return mScrollContainer; }
    MessagePopup* GetPopup() const { return mPopup; }

    bool mFocusFlag = false;
    std::string mSampleType = "sample";

protected:
    // Appends (or inserts at index) a row, shown, on top, listened to.
    NewSampleBrowserItem& AddItem(std::unique_ptr<NewSampleBrowserItem> item, int64_t index = -1);
    // Takes a row out of the children and the listeners, then deletes it.
    void DestroyItem(std::size_t index);
    // Every row's look from the style, at every layout.
    void ApplyStyleToItem(NewSampleBrowserItem& item);
    // Rows by their state: the selected look or the normal one.
    void ShowItemSelected(NewSampleBrowserItem& item, bool selected, bool withBorder);
    void ShowItemBorder(NewSampleBrowserItem& item, bool selected);
    // Scrolls the row into view (centre, half its height as border, at most the list's height per step).
    void ScrollToItem(const NewSampleBrowserItem& item);
    // Gives the list the keyboard focus, remembering whether it wanted it.
    void GrabFocus();
    bool IndexIsValid(int64_t index) const { return index >= 0 && index < static_cast<int64_t>(mItems.size()); }
    // The look of the selected row (the selected colours and border).
    virtual void ShowSelectionLook(NewSampleBrowserItem& item);

    std::string mListFolder;
    std::string mSelectedName;
    int64_t mSelectedIndex = -1;
    std::vector<std::unique_ptr<NewSampleBrowserItem>> mItems;
    ZoomableComponent* mScrollContainer = nullptr;
    ItemStyle mStyle;
    bool mLayoutGuard = false;
    MessagePopup* mPopup = nullptr;

private:
    class ScrollOnEnter;

    // The style parts that change with the scale.
    void ReadScaledStyle();
    // The mouse came over the list: the selected row scrolls into view.
    void ScrollToSelectionOnEnter();

    std::unique_ptr<ScrollOnEnter> mScrollOnEnter;
};

} // namespace Ondrel::JuceOndrelLib
