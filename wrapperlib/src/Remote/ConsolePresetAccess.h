#pragma once

#include <cstdint>
#include <string>

namespace Ondrel {
class IPresetManager;
}

namespace Ondrel::WrapperLib {

// What the console's preset commands need of the plug-in beyond its preset manager (which owns
// the preset browser controller): the engine-change flags, the processor host's preset
// transition, and the console's shared preset listing.
class ConsolePresetAccess {
public:
    virtual ~ConsolePresetAccess() = default;

    // Null before the controller's start-up made it.
    virtual IPresetManager* PresetManager() = 0;
    // The audio thread is still switching a part to newly loaded engines.
    virtual bool IsSlotChangePending() const = 0;
    // The processor host's transition between presets (0: none); false, nothing changed, without one.
    virtual bool SetPresetTransitionKind(std::uint32_t kind) = 0;
    // The transition the settings ask for when smooth transitions are on; 0 when none is configured.
    virtual std::uint32_t ConfiguredTransitionKind() const = 0;
    // One line per preset: "name" "bank" "instrument full name", LF. Mode 0 factory presets only,
    // 1 user presets only, 2 all; an empty bank is any bank, instrument 0 any instrument.
    virtual std::string ListPresets(int mode, const std::string& bank, int instrument) = 0;
};

} // namespace Ondrel::WrapperLib
