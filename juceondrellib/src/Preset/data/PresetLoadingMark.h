#pragma once

#include "Preset/manager/IPresetManager.h"

namespace Ondrel {

// A part's preset-loading state, raised for a scope and lowered again
// whatever happens inside it.
class PresetLoadingMark {
public:
    PresetLoadingMark(IPresetManager& manager, int part) : mManager(manager), mPart(part)
    {
        mManager.SetPresetLoading(true, mPart);
    }
    ~PresetLoadingMark() { mManager.SetPresetLoading(false, mPart); }
    PresetLoadingMark(const PresetLoadingMark&) = delete;
    PresetLoadingMark& operator=(const PresetLoadingMark&) = delete;

private:
    IPresetManager& mManager;
    int mPart;
};

} // namespace Ondrel
