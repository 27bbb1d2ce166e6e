#pragma once

#include "Midi/MidiAssignmentConfig.h"

#include <array>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

// What the lookup needs of one working configuration for one controller.
struct LookupView {
    AssignmentInfo info;
    bool hasName = false;
    // Named "Generic 9 Knobs + 9 Faders" or "Default": such a layout lets a named current configuration answer.
    bool isGenericOrDefault = false;
    bool readOnly = true;
};

// The lookup order of the two working configurations: the fallback
// configuration first, unless the configurations are loaded and the current one
// assigns the controller; a read-only fallback hides the current configuration
// for every controller it does not assign.
AssignmentInfo ResolveAssignment(const LookupView& current, const LookupView& fallback, bool useFallback,
                                 bool configsLoaded, int32_t defaultTakeoverMode);
bool IsGenericOrDefaultLayoutName(const std::string& name);

// An immutable copy, for the audio thread, of what the lookup and the
// conversion read: both working configurations' CC entries as flat tables,
// their flags, and the per-controller requests to forget the pick-up state.
struct MidiLookupSnapshot {
    struct Side {
        std::array<CCAssignment, MidiAssignmentConfig::kNbAssignableControllers> entries{};
        bool hasName = false;
        bool isGenericOrDefault = false;
        bool readOnly = true;

        void CopyFrom(const MidiAssignmentConfig& config);
        LookupView View(int index) const;
    };

    Side current;
    Side fallback;
    bool configsLoaded = false;
    int32_t defaultTakeoverMode = kTakeoverNone;
    std::array<uint32_t, MidiAssignmentConfig::kNbAssignableControllers> resetCounters{};

    // Not assigned for a controller above 129 or a channel above 15.
    AssignmentInfo Find(int controller, int channel) const;
};

} // namespace Ondrel::JuceOndrelLib
