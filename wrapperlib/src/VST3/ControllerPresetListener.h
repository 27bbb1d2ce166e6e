#pragma once

#include "Preset/IPresetManager.h"

#include <atomic>

namespace Ondrel::WrapperLib {

// The controller's ear on its preset manager: the current preset and the
// current part changed. The manager's own change is of no interest to it.
// TEMPORARY: the hardware output manager's modified mark, screen signal and
// like LED follow these notifications once that manager exists; until then
// they are only counted.
class ControllerPresetListener : public IPresetManager::IListener {
public:
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override { mCurrentPresetChanges.fetch_add(1); }
    void OnCurrentPartChanged(const PresetDataId& /*identity*/, int /*part*/, int /*subPart*/) override
    {
        mCurrentPartChanges.fetch_add(1);
    }

    int GetCurrentPresetChanges() const { return mCurrentPresetChanges.load(); }
    int GetCurrentPartChanges() const { return mCurrentPartChanges.load(); }

private:
    std::atomic<int> mCurrentPresetChanges{0};
    std::atomic<int> mCurrentPartChanges{0};
};

} // namespace Ondrel::WrapperLib
