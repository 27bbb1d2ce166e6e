#pragma once

#include "Params/ParameterDescriptor.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Ondrel::WrapperLib {

class ParameterDescriptors;

// The parameters every instrument gets besides the ones its contents file
// declares, in their fixed order: the host's program-change parameters are
// made by the loader; here the reserved host parameters, the MPE parameters,
// the MIDI controller helpers and the automatic internal parameters, with the
// names, defaults and flags that give every instrument the same id layout.
class ReservedParameters {
public:
    // Adds one record to the section being read (its id is the section's size).
    using Insert = std::function<void(const ParameterDescriptor&)>;

    struct ControllerHelperName {
        const char* mName;
        int mController; // VST 3 controller number: 128 aftertouch, 129 pitch bend
    };

    struct AutomaticSettings {
        int32_t mMainProcessorId = -1;
        bool mPolyvaneParams = true;
        std::vector<std::string> mControllerNames; // items of "MIDI Controller"; "None" when empty
    };

    static constexpr int kChannelCount = 16;
    static constexpr int kControllerCount = 130; // MIDI controller numbers 0 to 127, aftertouch, pitch bend
    static constexpr int kReservedVstCount = 29;
    static constexpr int kMpeCount = 3 * kChannelCount + 1;
    static constexpr int kMidiHelperCount = kChannelCount * kControllerCount;

    // Names the MIDI controller helper tables register for their controllers.
    static const std::array<ControllerHelperName, 14>& MidiControllerHelperNames();
    // Host kinds, by value (the host detection's order).
    static const std::array<const char*, 48>& HostTypeNames();

    // The 29 reserved host parameters. With unusedPresetSteps the "Previous
    // Preset" and "Next Preset" rows are named "Unused" and "Unused2".
    static void AddReservedVstParameters(bool unusedPresetSteps, const Insert& insert);
    // The 49 MPE parameters, each registered as a channel's controller helper right after it is added.
    static void AddMpeParameters(int32_t mainProcessorId, ParameterDescriptors& descriptors, const Insert& insert);
    // One helper per MIDI channel and controller number, channel by channel.
    static void AddMidiControllerHelpers(const Insert& insert);
    // The automatic internal parameters. The first five are skipped, with a
    // warning, when the file already declared them; the others are not checked.
    static void AddAutomaticInternalParameters(const AutomaticSettings& settings, ParameterDescriptors& descriptors,
                                               const Insert& insert);
};

} // namespace Ondrel::WrapperLib
