/*
 * Keeps a column of rows for one folder, tracks the selected row and passes clicks on as a signal.
 * SetListFolder empties the list, calls FillItems and sizes the list to the height LayoutItems
 * returns; clicks and MoveSelection both end in SelectItem. Deleting a row goes through a
 * confirmation popup looked up in InitAfterAllGUILoaded, so removal requests before that call do
 * nothing. Rows are owned by mItems and are child components as well, so both must change
 * together.
 */
#include "SampleBrowser/SampleBrowserList.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/builder/UIBuilderUtils.h"
#include "SampleBrowser/SampleDeleteConfirmation.h"
#include "SampleBrowser/SampleFolderListing.h"
#include "dialogs/MessagePopup.h"
#include "widgets/lists/ZoomableComponent.h"

#include <filesystem>
#include <stdexcept>

namespace Ondrel::JuceOndrelLib {

SampleBrowserList::SampleBrowserList(const std::string& name)
    : SmartComponent(name), mAdditionalElementClick(std::make_unique<DeclarativeUI::NamedSignal<void(int)>>())
{
    ISmartComponentListener::name = name;
    RegisterSignal("IsAdditionalElementClick", DeclarativeUI::e_void_int, mAdditionalElementClick.get());
}

SampleBrowserList::~SampleBrowserList() { RemoveAllItems(); }

void SampleBrowserList::RemoveAllItems()
{
    for (const auto& item : mItems)
        removeChildComponent(item.get());
    mItems.clear();
}

void SampleBrowserList::SetListFolder(const std::string& path, bool force, bool isProtected, bool addAdditional)
{
    // Compared first: an unchanged folder costs no file-system call.
    if (!force && path == mListFolder)
        return;
    // A missing folder leaves the current rows and mListFolder as they were, so a later call with
    // the same path tries again.
    if (!SampleFolderListing::Exists(path))
        return;
    mListFolder = path;
    RemoveAllItems();
    FillItems(isProtected, addAdditional);
    // setBounds can lead back into LayoutChildren; the guard stops that from laying the rows out a
    // second time, as LayoutItems has already run to give the height.
    mLayoutGuard = true;
    setBounds(getX(), getY(), getWidth(), LayoutItems());
    mLayoutGuard = false;
}

SampleBrowserItem& SampleBrowserList::AddItem(std::unique_ptr<SampleBrowserItem> item, std::optional<std::size_t> index)
{
    SampleBrowserItem& added = *item;
    // Without an index the row goes last, and an index that is too large is clamped: 10 in a list
    // of 3 inserts at 3.
    const std::size_t at = index.has_value() ? std::min(*index, mItems.size()) : mItems.size();
    mItems.insert(mItems.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
    added.setVisible(true);
    addChildComponent(&added, -1);
    added.AddListener(this);
    return added;
}

void SampleBrowserList::SelectItemByName(const std::string& name)
{
    if (name.empty()) {
        // The index is checked against the current rows because RemoveAllItems does not reset it.
        if (mSelectedIndex >= 0 && mSelectedIndex < static_cast<int64_t>(mItems.size()))
            mItems[static_cast<std::size_t>(mSelectedIndex)]->SetColours(mStyle.textColour, mStyle.borderColour);
        mSelectedIndex = -1;
        mSelectedName.clear();
        repaint();
        return;
    }
    mSelectedName.clear();
    mSelectedIndex = -1;
    const std::filesystem::path wanted(name);
    // The loop does not stop at a match, because it also returns the other rows to their normal
    // colours.
    for (std::size_t i = 0; i < mItems.size(); ++i) {
        SampleBrowserItem& item = *mItems[i];
        const std::filesystem::path path(item.getName().toStdString());
        const std::filesystem::path shown = mStyle.keepExtension ? path.filename() : path.stem().replace_extension();
        if (shown == wanted) {
            mSelectedName = name;
            mSelectedIndex = static_cast<int64_t>(i);
            item.SetColours(mStyle.selectedTextColour, mStyle.selectedBorderColour);
        } else {
            item.SetColours(mStyle.textColour, mStyle.borderColour);
        }
        item.repaint();
    }
}

void SampleBrowserList::ReadSelectedColours(const rapidxml::xml_node<char>* node, const DeclarativeUI::SShared& shared)
{
    mStyle.ReadSelectedColours(node, shared);
}

void SampleBrowserList::ApplyStyleToItem(SampleBrowserItem& item, const ItemStyle& style) const
{
    int logoWidth = 0;
    if (DeclarativeUI::SmartComponent* logo = item.GetLogo()) {
        logo->SetTextColour(style.textColour);
        // Truncated: a row 25 high gives 22. Rows without a logo pass 0.
        logoWidth = static_cast<int>(0.9 * item.getHeight());
    }
    style.ApplyTo(item, item.GetRemoveButton(), logoWidth);
}

void SampleBrowserList::onSmartComponentClicked(DeclarativeUI::SmartComponent* component, const juce::MouseEvent&)
{
    auto* item = dynamic_cast<SampleBrowserItem*>(component);
    if (item == nullptr)
        return;
    const std::string name = item->getName().toStdString();
    // Sample lists select by shown name (the stem), not by path: the row itself tells.
    const bool selectedRow = mSelectedIndex >= 0 && mSelectedIndex < static_cast<int64_t>(mItems.size()) &&
                             mItems[static_cast<std::size_t>(mSelectedIndex)].get() == item;
    if (name == mSelectedName || selectedRow)
        return;
    // The signal goes out before the selection changes, with 1 for the additional element and 0
    // for other rows.
    if (!name.empty())
        (*mAdditionalElementClick)(name == mAdditionalElementName ? 1 : 0);
    SelectItem(item);
}

void SampleBrowserList::onItemRemoved(SampleBrowserItem* item)
{
    if (item == nullptr || mPopup == nullptr)
        return;
    const std::string name = item->getName().toStdString();
    // The name is captured by value, so the callback does not depend on the row still existing
    // when it runs.
    SampleDeleteConfirmation::Ask(*mPopup, *this, GetDeleteConfirmationText(name), [this, name] { DeleteItem(name); });
}

void SampleBrowserList::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    mStyle.ReadFromList(*this);
}

void SampleBrowserList::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SmartComponent::InitAfterAllGUILoaded(shared);
    mPopup = DeclarativeUI::UIBuilderUtils::GetRequiredComponentAs<MessagePopup>(shared, "MessagePopup");
    juce::Component* parent = getParentComponent();
    // Plain JUCE components in between are skipped; the nearest SmartComponent above must be a
    // ZoomableComponent, otherwise this throws.
    while (parent != nullptr && dynamic_cast<DeclarativeUI::SmartComponent*>(parent) == nullptr)
        parent = parent->getParentComponent();
    mScrollContainer = dynamic_cast<ZoomableComponent*>(parent);
    if (mScrollContainer == nullptr)
        throw std::runtime_error("Parent of SampleBrowserList \"" + getName().toStdString() +
                                 "\" should be a zoomablecomponent");
}

void SampleBrowserList::LayoutChildren()
{
    SmartComponent::LayoutChildren();
    if (mLayoutGuard)
        return;
    mStyle.ReadScaledFromList(*this);
    LayoutItems();
}

int SampleBrowserList::StackItems(int itemWidth, int itemHeight, int pitch)
{
    int y = 0;
    for (const auto& item : mItems) {
        item->setBounds(0, y, itemWidth, itemHeight);
        ApplyStyleToItem(*item, mStyle);
        y += pitch;
    }
    // One pitch more than the rows take: 3 rows at pitch 22 sit at 0, 22 and 44 and return 88.
    return static_cast<int>(mItems.size() + 1) * pitch;
}

void SampleBrowserList::ScrollToAndFocus(const SampleBrowserItem& item)
{
    if (mScrollContainer != nullptr) {
        // Aims at the middle of the row: y 40 and height 20 give 50, with 10 as the half height.
        const int half = item.getHeight() / 2;
        mScrollContainer->AutoScrollAt(item.getX(), item.getY() + half, half, getHeight());
    }
    if (!hasKeyboardFocus(false)) {
        mWantedFocus = getWantsKeyboardFocus() && isEnabled();
        setWantsKeyboardFocus(true);
        DeclarativeUI::KeysRecord::Give(*this);
    }
}

void SampleBrowserList::MoveSelection(bool down)
{
    if (mItems.empty())
        return;
    // Down wraps and up does not: with 5 rows, down from 4 goes to 0, while up from 0 stays. With
    // nothing selected, either direction picks row 0.
    std::size_t target = 0;
    if (mSelectedIndex >= 0) {
        const auto selected = static_cast<std::size_t>(mSelectedIndex);
        if (!down && selected == 0)
            return;
        target = down ? (selected + 1) % mItems.size() : selected - 1;
    }
    SelectItem(mItems[target].get());
    // Set after SelectItem so that the index ends at the target row whatever SelectItem stored.
    mSelectedIndex = static_cast<int64_t>(target);
}

void SampleBrowserList::focusLost(FocusChangeType cause)
{
    setWantsKeyboardFocus(mWantedFocus);
    SmartComponent::focusLost(cause);
}

void SampleBrowserList::PaintContent(juce::Graphics&) {}

} // namespace Ondrel::JuceOndrelLib
