#pragma once

#include "PresetBrowser/SqlStatement.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;

// The settings of one filter category of the browser.
struct SmartFilledControllerSettings {
    std::string name;
    std::string column;
    std::string displayName;
    std::string shortName;
    std::string text5;
    std::string text6;
    int value = 0;
    // The loaded items are sorted by name (else kept in the query's order).
    bool sort = true;
    bool multiSelect = false;
};

// TEMPORARY: the least of a filter category that the browser controller
// needs (settings, enabled flag, selection, registered views, the items read
// from the database and the names still matching the other filters) until
// the filter categories come with their views. The categories' own ways of
// querying and ordering their items are chosen by the category's table.
class SmartFilledController {
public:
    struct View {
        void* component = nullptr;
        bool shown = true;
    };

    void Init(const SmartFilledControllerSettings& settings, PresetBrowserController* owner);
    const SmartFilledControllerSettings& GetSettings() const { return mSettings; }
    PresetBrowserController* GetOwner() const { return mOwner; }
    // Asks the views to show the category again (TEMPORARY: counted, the views have no refresh yet).
    void RefreshViews() { ++mViewRefreshes; }
    int GetViewRefreshCount() const { return mViewRefreshes; }
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    void RegisterView(void* component) { mViews.push_back({component, mEnabled}); }
    const std::vector<View>& GetViews() const { return mViews; }
    // Forgets every view and the current one, and the items kept per view.
    void ForgetViews();
    // Replaces the selection; a list holding "All" clears it when the
    // category offers an "All" item. With `notify` the listeners are told.
    void SetSelectedNames(const std::vector<std::string>& names, bool notify = false);
    const std::vector<std::string>& GetSelectedNames() const { return mSelected; }
    // How often the listeners were told of a new selection.
    int GetNotifyCount() const { return mNotifications; }

    // The items the category offers (its filter list), with or without a
    // leading "All" item; every item matches.
    void SetItems(std::vector<std::string> items, bool hasAllItem);
    const std::vector<std::string>& GetItems() const { return mItems; }
    bool HasAllItem() const { return mHasAllItem; }
    // The items a hardware controller browses: the characteristics of the
    // shown type when the category has them, else every item.
    const std::vector<std::string>& GetBrowsedItems() const;
    // Empty outside the browsed items.
    std::string GetItemName(int index) const;
    // The index `steps` items away from `index` (-1: none) among the browsed
    // items: around the ends with `wrap`, else held at them; -1 without items.
    int MoveIndex(int index, int steps, bool wrap) const;
    // The name is selected, or is an item that still matches the other filters.
    bool AcceptsName(const std::string& name) const;

    // Loading the items (SmartFilledControllerItems.cpp).
    // The category's statement of the names found among the presets that
    // `joins` and `where` give: the WITH `prefix`, the select of the name
    // column (with `extraColumns`), " FROM Preset_Id pi ", the joins and the
    // conditions; banks add their order, characteristics read (name, type)
    // of the presets found.
    SqlStatement BuildMatchingNamesQuery(const SqlStatement& joins, const SqlStatement& where,
                                         const std::string& alias, const SqlStatement& extraColumns,
                                         const std::string& prefix) const;
    // Replaces the items by the first column of the query's rows (on the
    // owner's database; without an owner nothing is read), orders them, makes
    // every item match and, with `pruneSelection`, drops selected names that
    // are no longer items.
    void UpdateItems(const SqlStatement& query, bool pruneSelection);
    // The names that still find presets under the other categories' filters.
    void SetMatchingNames(std::set<std::string> names);
    const std::set<std::string>& GetMatchingNames() const { return mMatching; }
    // The characteristics by type (characteristics category only).
    const std::map<std::string, std::vector<std::string>>& GetNamesByType() const { return mNamesByType; }
    // The category exists for this product (false: never refreshed).
    bool IsInUse() const { return mInUse; }
    void SetInUse(bool inUse) { mInUse = inUse; }
    // The category's filter panel is on screen: its matching names are kept
    // up to date. The page opens the panels: none is open without it.
    bool IsPanelShown() const { return mPanelShown; }
    void SetPanelShown(bool shown) { mPanelShown = shown; }
    // The categories whose filter list runs around its ends.
    bool WrapsAround() const { return mWrapAround; }
    void SetWrapAround(bool wrap) { mWrapAround = wrap; }
    // The characteristics category: the characteristic type it shows.
    const std::string& GetShownType() const { return mShownType; }
    void SetShownType(std::string type) { mShownType = std::move(type); }
    size_t GetSelectedCount() const { return mSelected.size(); }
    // The result list's condition on this category: empty when nothing is
    // selected; else the selected names, bound, as alternatives joined with
    // `separator` over the name column of the category's table (its short
    // name is the table's alias in the list statement). The characteristics
    // give one IN list over their own joins, which are appended to `joins`.
    SqlStatement FilterCategoryCondition(const std::string& separator, std::string& joins) const;

private:
    SmartFilledControllerSettings mSettings;
    PresetBrowserController* mOwner = nullptr;
    bool mEnabled = true;
    std::vector<View> mViews;
    void* mCurrentView = nullptr;
    std::vector<std::vector<std::string>> mItemsPerView;
    std::vector<std::string> mSelected;
    int mViewRefreshes = 0;
    std::vector<std::string> mItems;
    bool mHasAllItem = false;
    bool mWrapAround = false;
    std::string mShownType;
    int mNotifications = 0;
    std::set<std::string> mMatching;
    std::map<std::string, std::vector<std::string>> mNamesByType;
    bool mInUse = true;
    bool mPanelShown = false;

    // The items in the category's order.
    void SortItems(std::vector<std::string>& items) const;
    // Designers: those credited with enough presets, most credited first.
    void SortDesigners(std::vector<std::string>& items) const;
    void ResetMatchingNames();
};

} // namespace Ondrel::JuceOndrelLib
