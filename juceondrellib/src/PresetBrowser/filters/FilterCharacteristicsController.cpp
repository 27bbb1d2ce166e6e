/*
 * Keeps the characteristic names found by a query twice, as one flat list and grouped by type, and
 * shows each group in the views registered for its type. UpdateItems runs the query,
 * CollectCharacteristic fills both containers row by row, and RefreshViews passes the groups on.
 * The browsing methods go through CurrentTypeNames, which narrows them to the current type and
 * otherwise lets them fall back to the flat list or the base class. FilterCategoryCondition works
 * the other way and turns the selection into a condition on presets.
 */
#include "FilterCharacteristicsController.h"

#include "PresetBrowser/controller/PresetBrowserController.h"
#include "widgets/filters/SimpleFilledComponent.h"

#include <algorithm>

namespace Ondrel::JuceOndrelLib {
namespace {

// Carries the two containers to fill through the callback's void pointer; it owns neither and
// lives only for one execute call.
struct CharacteristicRows {
    std::vector<std::string>* items;
    std::map<std::string, std::vector<std::string>>* byType;
};

int CollectCharacteristic(void* user, int columnCount, char** texts, char** /*names*/)
{
    auto* rows = static_cast<CharacteristicRows*>(user);
    // The limit counts the flat list, including the entry for all that UpdateItems may have put
    // there before the query.
    if (columnCount < 1 || texts[0] == nullptr || rows->items->size() >= SmartFilledController::kMaxRows)
        return 0;
    rows->items->emplace_back(texts[0]);
    // A name without a type still enters the flat list, just no group. A name found under two
    // types arrives as two rows and enters both groups.
    if (columnCount >= 2 && texts[1] != nullptr)
        (*rows->byType)[texts[1]].emplace_back(texts[0]);
    return 0;
}

} // namespace

void FilterCharacteristicsController::AddTypeView(const std::string& typeName, SimpleFilledComponent* view)
{
    if (view == nullptr)
        return;
    // A view replaces an earlier one only if both the type and the component name match, so one
    // type can have several views. The stored pointers are read here, so a view must stay alive
    // until it is replaced or ForgetViews is called.
    const auto same = std::find_if(mTypeViews.begin(), mTypeViews.end(), [&](const auto& entry) {
        return entry.first == typeName && entry.second != nullptr && entry.second->getName() == view->getName();
    });
    if (same != mTypeViews.end()) {
        // Registering the same component again must not take it out of its parent.
        if (same->second != view)
            if (juce::Component* parent = same->second->getParentComponent())
                parent->removeChildComponent(same->second);
        mTypeViews.erase(same);
    }
    mTypeViews.emplace_back(typeName, view);
    view->SetItemNames(NamesForTypeView(typeName), false, true);
}

std::vector<std::string> FilterCharacteristicsController::NamesForTypeView(const std::string& typeName) const
{
    // Only the word after the last blank is looked up: "Bass Timbre" finds the group "Timbre", and
    // "Timbre" finds it as well.
    const size_t blank = typeName.rfind(' ');
    const auto names = mNamesByType.find(blank == std::string::npos ? typeName : typeName.substr(blank + 1));
    return names == mNamesByType.end() ? std::vector<std::string>() : names->second;
}

void FilterCharacteristicsController::ForgetViews()
{
    SmartFilledController::ForgetViews();
    mTypeViews.clear();
}

SqlStatement FilterCharacteristicsController::BuildMatchingNamesQuery(const SqlStatement& joins,
                                                                      const SqlStatement& where,
                                                                      const std::string& alias,
                                                                      const SqlStatement& extraColumns,
                                                                      const std::string& prefix) const
{
    // The characteristics of the presets found, with their type.
    SqlStatement query = NamesQueryFrame(
        prefix, "SELECT DISTINCT " + alias + ".name, ct.name FROM (SELECT pi.Name AS pName, pi.key_id AS pKey ",
        extraColumns, joins, where);
    // Closes the parenthesis opened by the inner select above. The DISTINCT outside it folds the
    // many presets that share a characteristic into one row.
    query += ") AS res JOIN Preset_Characteristics pc ON res.pKey = pc.preset_key JOIN Characteristics " + alias +
             " ON pc.characteristic_key = " + alias + ".key_id JOIN Characteristics_Types ct ON ct.key_id = " + alias +
             ".type_key ";
    return query;
}

void FilterCharacteristicsController::UpdateItems(const SqlStatement& query, bool /*pruneSelection*/)
{
    mItems.clear();
    mNamesByType.clear();
    // Added before the query runs, so the entry for all stands first in the list.
    if (ListsAll())
        mItems.push_back(kAllItem);
    if (PresetBrowserController* owner = GetOwner()) {
        CharacteristicRows rows{&mItems, &mNamesByType};
        owner->GetModel().GetDatabase().execute(query, CollectCharacteristic, &rows);
    }
    // Only the groups are sorted here, and before RefreshViews, which copies them into the views.
    for (auto& entry : mNamesByType)
        SortItems(entry.second);
    ResetMatchingNames(mItems);
    RefreshViews();
}

void FilterCharacteristicsController::RefreshViews()
{
    CountViewRefresh();
    // Every view registered under a type that returned rows is refilled, not just the first.
    for (const auto& entry : mNamesByType)
        for (const auto& [typeName, view] : mTypeViews)
            if (typeName == entry.first && view != nullptr)
                view->SetItemNames(NamesForTypeView(typeName), false, true);
}

void FilterCharacteristicsController::SetCurrentIndex(int index)
{
    // The base class takes the index first; afterwards the views of the current type highlight it,
    // and those of other types are left alone.
    SmartFilledController::SetCurrentIndex(index);
    for (const auto& [typeName, view] : mTypeViews)
        if (typeName == mCurrentType && view != nullptr)
            view->HighlightItem(index);
}

const std::vector<std::string>* FilterCharacteristicsController::CurrentTypeNames() const
{
    const auto names = mNamesByType.find(mCurrentType);
    // Null covers an unknown type and an empty group alike, so callers need a single test before
    // falling back. The pointer leads into mNamesByType and is good only until UpdateItems clears
    // it.
    return names != mNamesByType.end() && !names->second.empty() ? &names->second : nullptr;
}

const std::vector<std::string>& FilterCharacteristicsController::GetBrowsedItems() const
{
    const std::vector<std::string>* names = CurrentTypeNames();
    // A reference to a member list, not a copy: the next UpdateItems changes what it refers to.
    return names != nullptr ? *names : mItems;
}

std::vector<int> FilterCharacteristicsController::GetShownIndices() const
{
    const std::vector<std::string>* names = CurrentTypeNames();
    if (names == nullptr)
        return SmartFilledController::GetShownIndices();
    // The group holds only names from the last query, so each position counts: three names give 0,
    // 1 and 2.
    std::vector<int> indices(names->size());
    for (size_t index = 0; index < indices.size(); ++index)
        indices[index] = static_cast<int>(index);
    return indices;
}

std::vector<std::string> FilterCharacteristicsController::GetShownNames() const
{
    const std::vector<std::string>* names = CurrentTypeNames();
    if (names == nullptr)
        return SmartFilledController::GetShownNames();
    std::vector<std::string> shown;
    // Filtering keeps the group's sorted order.
    for (const std::string& name : *names)
        if (mMatching.count(name) != 0)
            shown.push_back(name);
    return shown;
}

int FilterCharacteristicsController::GetNextShownIndex(int from, int step, bool unitStep) const
{
    const std::vector<std::string>* names = CurrentTypeNames();
    // Walks the same list that GetBrowsedItems returns, so the resulting index fits that list.
    return WalkToShown(names != nullptr ? *names : mItems, from, step, unitStep);
}

std::string FilterCharacteristicsController::GetItemAt(int index) const
{
    const std::vector<std::string>* names = CurrentTypeNames();
    if (names != nullptr && index >= 0 && static_cast<size_t>(index) < names->size())
        return (*names)[static_cast<size_t>(index)];
    return SmartFilledController::GetItemAt(index);
}

int FilterCharacteristicsController::IndexOfItem(const std::string& name) const
{
    const std::vector<std::string> shown = GetShownNames();
    const auto found = std::find(shown.begin(), shown.end(), name);
    // The position is counted among the shown names, not in the full list. A name that is not
    // shown gives 0, the same as the first one.
    return found == shown.end() ? 0 : static_cast<int>(found - shown.begin());
}

SqlStatement FilterCharacteristicsController::FilterCategoryCondition(const std::string& /*separator*/,
                                                                      std::string& joins) const
{
    // Without a selection the joins stay untouched too, so presets that have no characteristic are
    // not lost to an inner join.
    if (mSelection.empty())
        return {};
    // The condition below names c0, so it is valid only together with these joins. Blanks at both
    // ends let other joins stand directly before or after.
    joins += " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
             "pc0.characteristic_key = c0.key_id JOIN Characteristics_Types ct0 ON c0.type_key = ct0.key_id ";
    // IN accepts a preset that has any one of the selected names. A preset with two of them comes
    // out of the joins twice.
    SqlStatement condition("c0.name IN ( ");
    condition += JoinPlaceholders(" , ", SqlValues(mSelection.begin(), mSelection.end()));
    condition += " )";
    return condition;
}

} // namespace Ondrel::JuceOndrelLib
