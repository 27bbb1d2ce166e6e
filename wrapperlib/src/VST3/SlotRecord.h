#pragma once

#include "Params/InternalParam.h"
#include "Params/Preferences.h"
#include "Params/VstParam.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

// One engine slot (part) of a slot table.
// TEMPORARY: only the fields the controller's start-up and shut-down use so
// far; the actions, samples manager, poly limiter and engine transition words
// join with their subsystems.
struct SlotRecord {
    uint32_t mInstrumentId = 0; // 0: empty slot
    std::string mInstrumentUI;
    // The folder the preference store was given (its file is tmp/plugin.pref.xml beside it).
    std::string mPreferencesFolder;
    Preferences mPreferences;
    std::vector<InternalParam> mInternalParameters;
    // Host-visible parameters of parts 1 and 2; the host never sees them.
    std::vector<std::unique_ptr<VstParam>> mSlotHostParameters;
    // Set while the slot's GUI is built: the controller is busy meanwhile.
    bool mGuiLoading = false;
};

} // namespace Ondrel::WrapperLib
