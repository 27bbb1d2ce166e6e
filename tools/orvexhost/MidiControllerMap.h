#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <optional>
#include <set>

// The plug-in's answer to which parameter a MIDI controller drives (its IMidiMapping), as hosts
// ask it, and which of those parameters are its MIDI CC helpers ("MIDI CC helper <n> [<c>]"),
// whose values its message thread takes from the processor.
class MidiControllerMap {
public:
    explicit MidiControllerMap(juce::AudioPluginInstance& plugin);

    // The parameter for controller (0..127, kAfterTouch, kPitchBend) on channel 0..15, if any.
    std::optional<Steinberg::Vst::ParamID> Find(int channel, int controller) const;
    bool IsHelper(Steinberg::Vst::ParamID id) const { return mHelpers.count(id) != 0; }

    // The helper and value of the block's last control change that the plug-in maps to a helper.
    struct HelperValue {
        Steinberg::Vst::ParamID id = 0;
        double value = 0.0;
    };
    std::optional<HelperValue> LastHelperValue(const juce::MidiBuffer& midi) const;

private:
    Steinberg::FUnknownPtr<Steinberg::Vst::IMidiMapping> mMapping;
    std::set<Steinberg::Vst::ParamID> mHelpers;
};
