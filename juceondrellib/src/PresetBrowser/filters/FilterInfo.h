#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;
class SoundStoreController;

// One active filter (a chip) or one search proposal: a category
// (SearchFilters::FiltersCategories), a name, and the action that toggles
// the name in its category on the controllers it was made for.
struct FilterInfo {
    using Callback = std::function<void(const std::string& name, PresetBrowserController* browser,
                                        SoundStoreController* store)>;

    // Throws std::runtime_error "Filter callback not found" for a category outside 0 to 8.
    FilterInfo(int64_t category, std::string name, PresetBrowserController* browser, SoundStoreController* store);

    // Runs the action with the record's own name and controllers.
    void Invoke() const { mCallback(mName, mBrowserController, mStoreController); }

    int64_t mCategory;
    std::string mName;
    Callback mCallback;
    PresetBrowserController* mBrowserController;
    SoundStoreController* mStoreController;
};

} // namespace Ondrel::JuceOndrelLib
