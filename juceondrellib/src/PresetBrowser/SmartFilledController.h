#pragma once

#include "PresetBrowser/SqlStatement.h"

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
    bool firstFlag = true;
    bool secondFlag = false;
};

// TEMPORARY: the least of a filter category that the browser controller
// needs (settings, enabled flag, selection, registered views) until the
// filter categories come with their views.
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
    // leading "All" item.
    void SetItems(std::vector<std::string> items, bool hasAllItem);
    const std::vector<std::string>& GetItems() const { return mItems; }
    bool HasAllItem() const { return mHasAllItem; }
    // Empty outside the items.
    std::string GetItemName(int index) const;
    // The index `steps` items away from `index` (-1: none): around the ends
    // with `wrap`, else held at them; -1 without items.
    int MoveIndex(int index, int steps, bool wrap) const;
    // The name is selected or still offered.
    bool AcceptsName(const std::string& name) const;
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
};

} // namespace Ondrel::JuceOndrelLib
