/*
 * Reconciles the list of filter chips with what the category views report as selected, then hands
 * the chip names to the model's own view. Rebuild runs AddFilter once per category view; each pass
 * drops stale chips through RemoveFilter and appends new selections. A chip's action can change
 * mFilters while one of these methods is running, so they work on copies and look positions up
 * again after each action. Bind has to come first, since Rebuild without a browser controller only
 * counts the call.
 */
#include "ActiveFiltersModel.h"

#include "BrowseNode.h"
#include "PresetBrowser/controller/PresetBrowserController.h"
#include "SearchFilters.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <algorithm>
#include <string>

namespace Ondrel::JuceOndrelLib {

void ActiveFiltersModel::Bind(PresetBrowserController* browser, SoundStoreController* store,
                              SimpleFilledComponent* view)
{
    mBrowserController = browser;
    mStoreController = store;
    mView = view;
}

void ActiveFiltersModel::Rebuild()
{
    ++mRebuilds;
    if (mBrowserController == nullptr)
        return;
    PresetBrowserController& browser = *mBrowserController;
    // The order of these passes sets the order in which newly selected chips are appended.
    AddFilter(browser.GetTypesController().GetFirstView(), SearchFilters::Type);
    for (const auto& entry : browser.GetSubtypesController().GetTypeViews())
        AddFilter(entry.second, SearchFilters::Subtype);
    if (browser.GetVariationsController().IsAvailable())
        AddFilter(browser.GetVariationsController().GetFirstView(), SearchFilters::Instrument);
    for (const auto& entry : browser.GetCharacteristicsController().GetTypeViews())
        AddFilter(entry.second, SearchFilters::Style);
    AddFilter(browser.GetPacksController().GetFirstView(), SearchFilters::Bank);
    AddFilter(browser.GetDesignersController().GetFirstView(), SearchFilters::Designer);
    AddFilter(browser.GetArtistsController().GetFirstView(), SearchFilters::Artist);
    if (mView != nullptr)
        mView->SetItemNames(GetFilterNames(), false, true);
}

size_t ActiveFiltersModel::Find(int64_t category, const std::string& name) const
{
    const auto found = std::find_if(mFilters.begin(), mFilters.end(), [&](const FilterInfo& filter) {
        return filter.mCategory == category && filter.mName == name;
    });
    return found == mFilters.end() ? std::string::npos : static_cast<size_t>(found - mFilters.begin());
}

void ActiveFiltersModel::AddFilter(SimpleFilledComponent* view, int64_t category)
{
    if (view == nullptr)
        return;
    // A chip's action rebuilds the chips inside this walk: walk a snapshot of
    // this category's chips and find each one again by name afterwards.
    std::vector<FilterInfo> chips;
    for (const FilterInfo& filter : mFilters)
        if (filter.mCategory == category)
            chips.push_back(filter);
    const std::vector<std::string> all = view->GetAllNames();
    std::vector<std::string> stale;
    for (const FilterInfo& chip : chips) {
        const bool listed = std::find(all.begin(), all.end(), chip.mName) != all.end();
        if (!listed) {
            stale.push_back(chip.mName);
        } else if (view->IsNameSelected(chip.mName)) {
            // The name is selected yet disabled in the view: the chip's action runs instead of the
            // chip just being dropped.
            if (view->IsNameDisabled(chip.mName))
                chip.Invoke();
        } else {
            // IsNameSelected said no, but the list of selected names may still hold the name. Only
            // when both agree does the chip count as stale.
            const std::vector<std::string> selected = view->GetSelectedNames();
            if (std::find(selected.begin(), selected.end(), chip.mName) != selected.end())
                chip.Invoke();
            else
                stale.push_back(chip.mName);
        }
    }
    // Positions are looked up only now, because the actions above may have moved or removed chips.
    // A name already gone is skipped.
    std::vector<size_t> staleAt;
    for (const std::string& name : stale)
        if (const size_t at = Find(category, name); at != std::string::npos)
            staleAt.push_back(at);
    // Sorting the reversed range puts the highest position first. With stale chips at 1 and 3,
    // removing 3 leaves 1 valid, while removing 1 first would shift the other to 2.
    std::sort(staleAt.rbegin(), staleAt.rend());
    for (const size_t at : staleAt)
        RemoveFilter(at, false);
    // Find also sees the chips just appended, so a name gets one chip per category however often
    // it is listed.
    for (const std::string& name : view->GetSelectedNames())
        if (Find(category, name) == std::string::npos)
            mFilters.emplace_back(category, name, mBrowserController, mStoreController);
}

void ActiveFiltersModel::RemoveFilter(size_t index, bool invokeCallback)
{
    if (index >= mFilters.size())
        return;
    // A copy, not a reference: the action may rebuild the list and destroy the element.
    const FilterInfo chip = mFilters[index];
    if (invokeCallback)
        chip.Invoke();
    // The action may already have taken the chip away. With chips A and B, removing 0 can leave B
    // at 0; the comparison then stops B from being erased too.
    if (index >= mFilters.size() || mFilters[index].mCategory != chip.mCategory || mFilters[index].mName != chip.mName)
        return;
    if (mFilters.size() == 1) {
        if (mBrowserController != nullptr) {
            const BrowseNode* position = mBrowserController->GetCurrentBrowseNode();
            if (position != nullptr && position->kind == BrowseNode::kSubtypes)
                mBrowserController->MoveBrowsePositionUp();
        }
        // Clearing needs no index, so it holds even if moving the browse position changed the
        // list.
        mFilters.clear();
        return;
    }
    mFilters.erase(mFilters.begin() + static_cast<std::ptrdiff_t>(index));
}

std::vector<std::string> ActiveFiltersModel::GetFilterNames() const
{
    std::vector<std::string> names;
    // Names keep the chips' order, so a position among them is also an index for RemoveFilter.
    for (const FilterInfo& filter : mFilters)
        names.push_back(filter.mName);
    return names;
}

} // namespace Ondrel::JuceOndrelLib
