#pragma once

#include "Remote/ConsolePresetAccess.h"

namespace Ondrel::WrapperLib {

class BaseController;

// The console's preset access over the plug-in controller.
class ControllerPresetAccess : public ConsolePresetAccess {
public:
    explicit ControllerPresetAccess(BaseController& controller);

    IPresetManager* PresetManager() override;
    bool IsSlotChangePending() const override;
    bool SetPresetTransitionKind(std::uint32_t kind) override;
    // No processing settings configure a transition in this plug-in.
    std::uint32_t ConfiguredTransitionKind() const override { return 0; }
    // MINIMAL form of the console's shared preset listing, to give way to the console's own.
    std::string ListPresets(int mode, const std::string& bank, int instrument) override;

private:
    BaseController& mController;
};

} // namespace Ondrel::WrapperLib
