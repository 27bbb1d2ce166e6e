#pragma once

#include "Preset/manager/IPresetManager.h"

#include <atomic>

namespace Ondrel::WrapperLib {

class BaseController;

// The controller's ear on its preset manager: the current preset and the
// current part changed reach the controller (the hardware controller's
// modified mark, screen and like LED follow them); the manager's own change is
// of no interest to it. The notifications are counted too.
class ControllerPresetListener : public IPresetManager::IListener {
public:
    explicit ControllerPresetListener(BaseController& controller) : mController(controller) {}

    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override;
    void OnCurrentPartChanged(const PresetDataId& identity, int part, int subPart) override;

    int GetCurrentPresetChanges() const { return mCurrentPresetChanges.load(); }
    int GetCurrentPartChanges() const { return mCurrentPartChanges.load(); }

private:
    BaseController& mController;
    std::atomic<int> mCurrentPresetChanges{0};
    std::atomic<int> mCurrentPartChanges{0};
};

} // namespace Ondrel::WrapperLib
