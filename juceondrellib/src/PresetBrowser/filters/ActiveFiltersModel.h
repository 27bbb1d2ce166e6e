#pragma once

#include "FilterInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;
class SimpleFilledComponent;
class SoundStoreController;

// The browser's active filters, one chip per selected name of each filter
// category, kept in step with the categories' selections: older chips keep
// their place, new selections are appended. Each chip can remove itself.
// The chips' actions re-enter the model (a toggle rebuilds the chips).
// Message thread only.
class ActiveFiltersModel {
public:
    // Set when the page is bound; the chips list is never owned.
    void Bind(PresetBrowserController* browser, SoundStoreController* store, SimpleFilledComponent* view);
    // Brings the chips back to the categories' selections and shows them.
    void Rebuild();
    // One category's pass of Rebuild, read through its list.
    void AddFilter(SimpleFilledComponent* view, int64_t category);
    // Removes the chip at index (nothing outside the list), running its
    // action first when asked; the last chip leaves a subtype browsing
    // position of the hardware for its parent.
    void RemoveFilter(size_t index, bool invokeCallback);
    // Drops every chip without touching the categories (a rebuild brings back the selected ones).
    void Clear() { mFilters.clear(); }

    const std::vector<FilterInfo>& GetFilters() const { return mFilters; }
    std::vector<std::string> GetFilterNames() const;
    SimpleFilledComponent* GetView() const { return mView; }
    PresetBrowserController* GetBrowserController() const { return mBrowserController; }
    // How often a rebuild was asked for, bound or not.
    int GetRebuildCount() const { return mRebuilds; }

private:
    // The position of the chip of that category and name; npos when none.
    size_t Find(int64_t category, const std::string& name) const;

    std::vector<FilterInfo> mFilters;
    PresetBrowserController* mBrowserController = nullptr;
    SoundStoreController* mStoreController = nullptr;
    SimpleFilledComponent* mView = nullptr;
    int mRebuilds = 0;
};

} // namespace Ondrel::JuceOndrelLib
