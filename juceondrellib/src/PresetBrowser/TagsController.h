#pragma once

#include "PresetBrowser/TagRecord.h"

#include <string>
#include <utility>
#include <vector>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserController;

// TEMPORARY: the tag list of the browser, re-read from the database, until
// the tag views exist.
class TagsController {
public:
    explicit TagsController(PresetBrowserController& owner) : mOwner(owner) {}

    // Re-reads the tag list from the database.
    void Reload();
    const std::vector<TagRecord>& GetTags() const { return mTags; }
    const std::string& GetCurrentTagName() const { return mCurrentTag; }
    void SetCurrentTagName(std::string name) { mCurrentTag = std::move(name); }
    int GetReloadCount() const { return mReloads; }

private:
    PresetBrowserController& mOwner;
    std::vector<TagRecord> mTags;
    std::string mCurrentTag;
    int mReloads = 0;
};

} // namespace Ondrel::JuceOndrelLib
