/*
 * Keeps one filter category's state in memory: its items, its selection and the names still
 * matching the other filters. The selection becomes an SQL condition for the result list, while
 * browsing by index runs over GetBrowsedItems, which MoveIndex and GetItemName share so that an
 * index means the same item in both.
 */
#include "PresetBrowser/SmartFilledController.h"

#include <algorithm>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

void SmartFilledController::Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner)
{
    mSettings = settings;
    mOwner = owner;
}

SqlStatement SmartFilledController::FilterCategoryCondition(const std::string& separator, std::string& joins) const
{
    // No selection means no restriction, and `joins` stays untouched.
    if (mSelected.empty())
        return {};
    if (mSettings.name == "Characteristics") {
        joins += " JOIN Preset_Characteristics pc0 ON pi.key_id = pc0.preset_key JOIN Characteristics c0 ON "
                 "pc0.characteristic_key = c0.key_id JOIN Characteristics_Types ct0 ON c0.type_key = ct0.key_id ";
        SqlStatement condition("c0.name IN ( ");
        condition += JoinPlaceholders(" , ", SqlValues(mSelected.begin(), mSelected.end()));
        condition += " )";
        return condition;
    }
    SqlStatement condition("(");
    for (size_t index = 0; index < mSelected.size(); ++index) {
        if (index > 0)
            condition += separator;
        condition += mSettings.shortName + ".name = ";
        condition.Bind(mSelected[index]);
    }
    condition += ")";
    return condition;
}

void SmartFilledController::SetSelectedNames(const std::vector<std::string>& names, bool notify)
{
    // "All" counts as a clearing choice only where the category offers it; elsewhere it is kept
    // like an ordinary name.
    const bool all = mHasAllItem && std::find(names.begin(), names.end(), "All") != names.end();
    mSelected = all ? std::vector<std::string>() : names;
    if (notify)
        ++mNotifications;
}

void SmartFilledController::SetItems(std::vector<std::string> items, bool hasAllItem)
{
    mItems = std::move(items);
    mHasAllItem = hasAllItem;
    // GetBrowsedItems prefers these lists, so old ones would hide the new items. The reset comes
    // last because it reads both the items and the "All" flag.
    mNamesByType.clear();
    ResetMatchingNames();
}

const std::vector<std::string>& SmartFilledController::GetBrowsedItems() const
{
    const auto shown = mNamesByType.find(mShownType);
    return shown != mNamesByType.end() && !shown->second.empty() ? shown->second : mItems;
}

std::string SmartFilledController::GetItemName(int index) const
{
    const std::vector<std::string>& items = GetBrowsedItems();
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return {};
    return items[static_cast<size_t>(index)];
}

int SmartFilledController::MoveIndex(int index, int steps, bool wrap) const
{
    const auto count = static_cast<int64_t>(GetBrowsedItems().size());
    if (count == 0)
        return -1;
    const int64_t moved = static_cast<int64_t>(index) + steps;
    // The remainder of a negative number is negative in C++, hence the added count: with 5 items,
    // index 0 and -1 step, -1 % 5 + 5 gives 4. Without `wrap` the same move stays at 0.
    if (wrap)
        return static_cast<int>((moved % count + count) % count);
    return static_cast<int>(std::clamp<int64_t>(moved, 0, count - 1));
}

bool SmartFilledController::AcceptsName(const std::string& name) const
{
    // A selected name passes even when it no longer matches the other filters.
    if (std::find(mSelected.begin(), mSelected.end(), name) != mSelected.end())
        return true;
    const std::vector<std::string>& items = GetBrowsedItems();
    return mMatching.count(name) != 0 && std::find(items.begin(), items.end(), name) != items.end();
}

void SmartFilledController::SetEnabled(bool enabled)
{
    mEnabled = enabled;
    // Views registered later take the flag from mEnabled instead.
    for (View& view : mViews)
        view.shown = enabled;
}

void SmartFilledController::ForgetViews()
{
    mViews.clear();
    mCurrentView = nullptr;
    mItemsPerView.clear();
}

} // namespace Ondrel::JuceOndrelLib
