#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

// One engine slot of a slot table.
// TEMPORARY: only the fields the controller's construction and start-up use so
// far; the parameters, actions, samples manager, engine transition words and
// the preference store join with the parameter model and the processor host.
struct SlotRecord {
    uint32_t mInstrumentId = 0; // 0: empty slot
    std::string mInstrumentUI;
    // TEMPORARY: stands for the slot's preference store (its folder only).
    std::string mPreferencesFolder;
};

} // namespace Ondrel::WrapperLib
