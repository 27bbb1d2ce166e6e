#pragma once

#include "Preset/data/PresetData.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace Ondrel::WrapperLib {

// What the controller keeps of the host state between reading it and applying it.
struct ControllerHostState {
    // Parsed by the last successful setState; applied by the state message.
    // The host's thread stores it while the message thread may be applying
    // the previous one: both hold the mutex (never the audio thread).
    PresetData hostStateRecord;
    std::mutex hostStateMutex;
    // Numbers of the last stored and the last applied host state: while they
    // differ, getState answers with the stored one, which the instance is
    // about to take (a host saving right after restoring keeps its state).
    uint64_t storedGeneration = 0;
    uint64_t appliedGeneration = 0;
    // Parsed by setComponentState (one host arrangement); merged into the next host state.
    PresetData componentStateRecord;
    // Whether componentStateRecord came from a stream (never stored in an archive).
    bool componentStateFromStream = false;
    // Set by the first successful setState, never cleared.
    std::atomic<bool> hostStateReceived{false};
    // True while a record is applied: no modified marks, no host notifications.
    std::atomic<bool> stateBeingApplied{false};
    // Numbers the dump files of received streams.
    int dumpCounter = 0;
    // Filled by InitDefaultPreset.
    PresetData defaultPreset;
    // The result of applying the default preset at start-up.
    bool defaultPresetResult = true;
};

} // namespace Ondrel::WrapperLib
