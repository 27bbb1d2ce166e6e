/*
 * Connects the plain filter list to a controller that holds the names, the selection and the
 * matching set. Queries go to the controller when there is one and to the base class otherwise, so
 * drawing and clicks share one record. Clicks pass through preview and context-menu checks before
 * they reach the base class, while selection changes are applied to the controller first. New
 * names are written to the controller's sets and then shown by refreshing its views.
 */
#include "widgets/filters/SmartFilledComponent.h"
#include "DeclarativeUI/component/KeysRecord.h"

#include "DeclarativeUI/signals/NamedSignal.h"
#include "DeclarativeUI/signals/OwnedSignal.h"
#include "PresetBrowser/controller/IPresetBrowserPage.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "PresetBrowser/filters/SmartFilledController.h"
#include "widgets/buttons/Button.h"
#include "widgets/controls/EditableButton.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {

using DeclarativeUI::SmartComponent;

SmartFilledComponent::SmartFilledComponent(const std::string& name, const SFilledComponentData& data)
    : SimpleFilledComponent(name, data)
{
}

std::unique_ptr<SmartFilledComponent> SmartFilledComponent::Create(const rapidxml::xml_node<char>* node,
                                                                   const std::string& name,
                                                                   DeclarativeUI::SShared& shared)
{
    return std::make_unique<SmartFilledComponent>(name, ParseSimpleFilledComponentAttributes(node, shared));
}

void SmartFilledComponent::InitAfterAllGUILoaded(DeclarativeUI::SShared& shared)
{
    SimpleFilledComponent::InitAfterAllGUILoaded(shared);
    // The default is selected after the base initialisation and before the layout, so the first
    // layout already sees it. The selection is then announced explicitly.
    if (!mData.mDefaultSelected.empty()) {
        if (mController != nullptr)
            mController->SetSelectedNames({mData.mDefaultSelected}, true);
        else
            SelectItems({mData.mDefaultSelected}, false);
        EmitSelectedNames();
    }
    LayoutChildren();
    EmitIsEmpty();
}

std::vector<std::string> SmartFilledComponent::GetSelectedNames() const
{
    return mController != nullptr ? mController->GetSelectedNames() : SimpleFilledComponent::GetSelectedNames();
}

std::vector<std::string> SmartFilledComponent::GetAllNames() const
{
    return mController != nullptr ? mController->GetItems() : SimpleFilledComponent::GetAllNames();
}

bool SmartFilledComponent::IsNameMatching(const std::string& name) const
{
    // The add item is no name of the category: it always stays usable.
    return mController == nullptr || name == GetAddItemText() || mController->GetMatchingNames().count(name) != 0;
}

bool SmartFilledComponent::IsNameSelected(const std::string& name) const
{
    return mController != nullptr ? mController->IsSelected(name) : SimpleFilledComponent::IsNameSelected(name);
}

void SmartFilledComponent::ConfirmNewName(const std::string& name)
{
    if (mController == nullptr) {
        SimpleFilledComponent::ConfirmNewName(name);
        return;
    }
    // Works on copies of the controller's sets and writes them back one by one. The new name is
    // made matching and selected before it joins the items, and the views are refreshed once at
    // the end, when all three agree.
    std::set<std::string> matching = mController->GetMatchingNames();
    matching.insert(name);
    mController->SetMatchingNames(std::move(matching));
    std::vector<std::string> selection = mController->GetSelectedNames();
    // A name already selected is not added a second time.
    if (std::find(selection.begin(), selection.end(), name) == selection.end())
        selection.push_back(name);
    mController->SetSelectedNames(selection, false);
    std::vector<std::string> items = mController->GetItems();
    items.push_back(name);
    mController->SetItems(items, mController->HasAllItem());
    mController->ResetMatchingNames(items);
    mController->RefreshViews();
}

void SmartFilledComponent::onSmartComponentClicked(SmartComponent* component, const juce::MouseEvent& e)
{
    if (mData.mPreviewPanel) {
        // A preview item does not stay on: the click only shows the preview.
        if (auto* item = dynamic_cast<Button*>(component); item != nullptr && IsItemButton(component)) {
            item->SetToggleState(false);
            ShowItemPreview(*component);
        }
        return;
    }
    // A context click picks nothing (its press did not toggle the item): the item is drawn as the
    // selection has it, and the filter stays.
    if (e.mods.isPopupMenu() && IsItemOrTitle(component)) {
        ShowItemAsSelected(component);
        return;
    }
    // The controller hears of the click before the base class acts on it.
    if (mController != nullptr)
        mController->OnItemClicked(mData.mCloseOnClick);
    // Handling the click may delete this list, so members are read afterwards only if the pointer
    // still holds.
    const juce::Component::SafePointer<juce::Component> self(this);
    SimpleFilledComponent::onSmartComponentClicked(component, e);
    if (self == nullptr || !mFocusResultsAfterClick || mController == nullptr)
        return;
    PresetBrowserController* owner = mController->GetOwner();
    IPresetBrowserPage* page = owner != nullptr ? owner->GetBrowserComponent() : nullptr;
    // Keyboard focus moves to the results only if each link from the controller to the page's
    // results component exists; otherwise it stays where it is.
    if (page != nullptr)
        if (SmartComponent* results = page->FindComponent("PRL Body"))
            DeclarativeUI::KeysRecord::Give(*results);
}

void SmartFilledComponent::ShowItemPreview(SmartComponent& item)
{
    if (mController == nullptr)
        return;
    const float offset = mData.mElementResize ? 100.0f : 10.0f * mScale;
    int index = -1;
    // Items are matched by text, so the first one with the same name gives the index. If none is
    // found, first and last both stay false.
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i]->GetText() == item.GetText()) {
            index = static_cast<int>(i);
            break;
        }
    const int v = mData.mElemByRow;
    bool first = false;
    bool last = false;
    if (v > 0 && index >= 0) {
        // Tells the preview whether the item is at a row's edge. With 4 per row and a first index
        // of 3, a list with a row limit marks items 3 and 6; without a limit, items 4 and 7 are
        // the edges of the second row.
        if (mData.mMaxRows != 0) {
            first = index == mFirstIndex;
            last = index + 1 == mFirstIndex + v;
        } else {
            first = index % v == 0;
            last = (index + 1) % v == 0;
        }
    }
    mController->ShowPreview(&item, first, last, offset);
}

void SmartFilledComponent::AddOrRemoveName(bool added, const std::string& name, bool keepOthers, bool notify)
{
    // Empty names and the add item are turned away here, so neither the controller nor the base
    // class gets them as a selection. AddNames relies on this for each of its names.
    if (name.empty() || name == GetAddItemText())
        return;
    if (mController != nullptr)
        mController->ToggleSelection(name, keepOthers, true, true);
    SimpleFilledComponent::AddOrRemoveName(added, name, false, notify);
}

void SmartFilledComponent::AddNames(const std::vector<std::string>& names, bool keepOthers, bool notify)
{
    if (mController != nullptr) {
        // The empty name clears a single-selection category; it must not stay selected itself.
        mController->ToggleSelection({}, keepOthers, false, true);
        if (mController->IsSelected({})) {
            std::vector<std::string> selection = mController->GetSelectedNames();
            selection.erase(std::remove(selection.begin(), selection.end(), std::string()), selection.end());
            mController->SetSelectedNames(selection, false);
        }
    }
    for (const std::string& name : names)
        AddOrRemoveName(true, name, keepOthers, notify);
}

void SmartFilledComponent::ClearSelection(bool notify)
{
    if (mController != nullptr)
        mController->ClearSelection(notify);
    else
        SimpleFilledComponent::ClearSelection(notify);
}

juce::Colour SmartFilledComponent::GetItemColour(size_t index, bool selected) const
{
    // The controller's current item takes the hover colour whether or not it is selected. Without
    // a configured colour it is white at 40% opacity, since 0x66 is 102 of 255.
    if (mController != nullptr && mController->GetCurrentIndex() == static_cast<int>(index))
        return mData.mItemHoverColour != kUnsetColour ? mData.mItemHoverColour : juce::Colour(0x66FFFFFFu);
    return SimpleFilledComponent::GetItemColour(index, selected);
}

} // namespace Ondrel::JuceOndrelLib
