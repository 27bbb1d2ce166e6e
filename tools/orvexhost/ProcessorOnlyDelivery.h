#pragma once

#include "HostEventList.h"
#include "HostParameterChanges.h"
#include "MidiControllerMap.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"

#include <vector>

// Plays blocks straight into the plug-in's audio processor, as hosts such as Qtractor do: notes as
// events, each MIDI controller (pitch bend and channel pressure too) as a change of the parameter
// the plug-in's IMidiMapping names for it, for the processor only: the edit controller hears nothing
// of it; a program change as a change of the channel's program-change parameter (the one flagged
// kIsProgramChange), for the processor only too. Set up after the JUCE host prepared the instance (buses, processing); the JUCE host's own
// processBlock is not called meanwhile. Allocates nothing per block.
class ProcessorOnlyDelivery {
public:
    ProcessorOnlyDelivery(juce::AudioPluginInstance& plugin, double sampleRate, int maxBlockSize);
    ProcessorOnlyDelivery(const ProcessorOnlyDelivery&) = delete;
    ProcessorOnlyDelivery& operator=(const ProcessorOnlyDelivery&) = delete;

    // A parameter change for the next block's processor (as a host's automation lane sends it).
    void AddParameterChange(Steinberg::Vst::ParamID id, double value);
    // Every automatable parameter's value as the edit controller holds it, for the next block's
    // processor: what a host hands a plug-in it (re)activates (Qtractor, on its real-time start).
    void AddEveryValue();
    // One block: the buffer's channels are the main output, the MIDI buffer's messages go as above.
    void Process(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi);

private:
    void AddMessage(const juce::MidiMessage& message, int offset);
    void AddMappedController(int channel, int controller, double value, int offset);

    juce::AudioPluginInstance& mPlugin;
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    MidiControllerMap mMapping;
    std::vector<Steinberg::Vst::ParamID> mProgramChangeIds; // in the plug-in's order: channel 1 first
    std::vector<Steinberg::Vst::ParamID> mAutomatableIds;
    HostParameterChanges mChanges;
    HostEventList mEvents;
    Steinberg::Vst::ProcessContext mContext{};
    std::vector<Steinberg::Vst::AudioBusBuffers> mInputBuses;
    std::vector<Steinberg::Vst::AudioBusBuffers> mOutputBuses;
    juce::AudioBuffer<float> mScratch;
    std::vector<float*> mScratchPointers;
    std::vector<float*> mOutputPointers;
};
