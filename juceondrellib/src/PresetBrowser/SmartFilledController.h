#pragma once

#include "PresetBrowser/SqlStatement.h"

#include <string>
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
    void SetSelectedNames(const std::vector<std::string>& names) { mSelected = names; }
    const std::vector<std::string>& GetSelectedNames() const { return mSelected; }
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
};

} // namespace Ondrel::JuceOndrelLib
