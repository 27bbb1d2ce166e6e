#pragma once

#include "Midi/MidiAssignmentConfig.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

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
// The tables are shared read-only with every snapshot, of any instance, that
// holds equal ones (most instances hold the same factory layout and no
// requests); a changed configuration makes a table of its own. Snapshots are
// made and freed on the message thread only, so the audio thread never
// touches a table's owner count.
struct MidiLookupSnapshot {
    using Entries = std::array<CCAssignment, MidiAssignmentConfig::kNbAssignableControllers>;
    using ResetCounters = std::array<uint32_t, MidiAssignmentConfig::kNbAssignableControllers>;
    // An RPN or NRPN table: (key, parameter id) by key, entries without a parameter left out.
    using NumberEntries = std::vector<std::pair<int32_t, int32_t>>;

    MidiLookupSnapshot();

    struct Side {
        std::shared_ptr<const Entries> entries; // never null
        bool hasName = false;
        bool isGenericOrDefault = false;
        bool readOnly = true;
        std::shared_ptr<const NumberEntries> rpn;  // never null
        std::shared_ptr<const NumberEntries> nrpn; // never null

        void CopyFrom(const MidiAssignmentConfig& config);
        LookupView View(int index) const;
    };

    Side current;
    Side fallback;
    bool configsLoaded = false;
    int32_t defaultTakeoverMode = kTakeoverNone;
    std::shared_ptr<const ResetCounters> resetCounters; // never null

    // The shared table equal to `counters`.
    static std::shared_ptr<const ResetCounters> SharedCounters(const ResetCounters& counters);

    // Not assigned for a controller above 129 or a channel above 15.
    AssignmentInfo Find(int controller, int channel) const;
    // The parameter an RPN (or NRPN) number on a channel drives in the hardware controller's
    // configuration (the fallback side), -1 for none or a side without a name.
    int32_t FindNumber(bool nrpn, int number, int channel) const;
};

} // namespace Ondrel::JuceOndrelLib
