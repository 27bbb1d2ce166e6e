#pragma once

#include "Remote/ConsolePresetAccess.h"

namespace Ondrel::WrapperLib {

class BaseController;
class RemoteController;

// The console's preset access over the plug-in controller; the preset listing is the console's.
class ControllerPresetAccess : public ConsolePresetAccess {
public:
    ControllerPresetAccess(BaseController& controller, const RemoteController& console);

    IPresetManager* PresetManager() override;
    bool IsSlotChangePending() const override;
    bool SetPresetTransitionKind(std::uint32_t kind) override;
    // No processing settings configure a transition in this plug-in.
    std::uint32_t ConfiguredTransitionKind() const override { return 0; }
    std::string ListPresets(int mode, const std::string& bank, int instrument) override;

private:
    BaseController& mController;
    const RemoteController& mConsole;
};

} // namespace Ondrel::WrapperLib
