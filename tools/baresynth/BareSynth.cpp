/*
 * Turns each process call into stereo sound: volume changes and notes are read first, then every
 * sounding BareVoice is added into cleared buffers and the sum is scaled by the volume. Event and
 * parameter offsets within a block are not used, so changes apply from its first sample. The
 * voices and the volume carry over from call to call, and deactivating the effect resets the
 * voices.
 */
#include "BareSynth.h"

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>

using namespace Steinberg;
using namespace Steinberg::Vst;

FUnknown* BareSynth::CreateInstance(void* /*context*/)
{
    // Going through IAudioProcessor settles which FUnknown base is meant, as an effect that
    // combines several VST interfaces has more than one.
    return static_cast<IAudioProcessor*>(new BareSynth);
}

tresult PLUGIN_API BareSynth::initialize(FUnknown* context)
{
    const tresult result = SingleComponentEffect::initialize(context);
    if (result != kResultOk)
        return result;
    addEventInput(STR16("Notes"), 1);
    addAudioOutput(STR16("Output"), SpeakerArr::kStereo);
    // The default of 1.0 has to agree with the initial mVolume, since process hears of the volume
    // only when it changes. A step count of 0 makes the parameter continuous.
    parameters.addParameter(STR16("Volume"), nullptr, 0, 1.0, ParameterInfo::kCanAutomate, kVolume);
    return kResultOk;
}

tresult PLUGIN_API BareSynth::setActive(TBool state)
{
    // Stopping cuts the voices off without their release, so no old note sounds after the next
    // activation.
    if (!state)
        AllOff();
    return kResultOk;
}

tresult PLUGIN_API BareSynth::setProcessing(TBool /*state*/)
{
    return kResultOk;
}

tresult PLUGIN_API BareSynth::process(ProcessData& data)
{
    // Both are read before the early return, so changes that come with a call without samples or
    // outputs are not lost.
    ReadVolume(data.inputParameterChanges);
    ReadNotes(data.inputEvents);
    if (data.numOutputs < 1 || data.outputs[0].numChannels < 2 || data.numSamples <= 0)
        return kResultOk;
    AudioBusBuffers& output = data.outputs[0];
    float* left = output.channelBuffers32[0];
    float* right = output.channelBuffers32[1];
    // Voices add to what is there, so the buffers have to start at zero.
    std::fill_n(left, data.numSamples, 0.0f);
    std::fill_n(right, data.numSamples, 0.0f);
    bool sounding = false;
    for (BareVoice& voice : mVoices)
        if (voice.Sounding()) {
            voice.AddTo(left, right, data.numSamples);
            sounding = true;
        }
    if (!sounding) {
        // Bits 0 and 1 stand for the left and right channels; the buffers hold zeros as well.
        output.silenceFlags = 0x3;
        return kResultOk;
    }
    output.silenceFlags = 0;
    for (int32 frame = 0; frame < data.numSamples; ++frame) {
        left[frame] *= mVolume;
        right[frame] *= mVolume;
    }
    return kResultOk;
}

void BareSynth::ReadVolume(IParameterChanges* changes)
{
    if (changes == nullptr)
        return;
    const int32 count = changes->getParameterCount();
    for (int32 index = 0; index < count; ++index) {
        IParamValueQueue* queue = changes->getParameterData(index);
        if (queue == nullptr || queue->getParameterId() != kVolume || queue->getPointCount() <= 0)
            continue;
        int32 offset = 0;
        ParamValue value = 0.0;
        // Only the queue's last point counts; earlier ones in the block are passed over.
        if (queue->getPoint(queue->getPointCount() - 1, offset, value) == kResultOk)
            mVolume = static_cast<float>(std::clamp(value, 0.0, 1.0));
    }
}

void BareSynth::ReadNotes(IEventList* events)
{
    if (events == nullptr)
        return;
    const int32 count = events->getEventCount();
    for (int32 index = 0; index < count; ++index) {
        Event event{};
        if (events->getEvent(index, event) != kResultOk)
            continue;
        // A note-on with velocity 0 is treated as a note-off.
        if (event.type == Event::kNoteOnEvent && event.noteOn.velocity > 0.0f)
            NoteOn(event.noteOn.pitch, event.noteOn.velocity);
        else if (event.type == Event::kNoteOnEvent)
            NoteOff(event.noteOn.pitch);
        else if (event.type == Event::kNoteOffEvent)
            NoteOff(event.noteOff.pitch);
    }
}

void BareSynth::NoteOn(int16 pitch, float velocity)
{
    if (pitch < 0 || pitch > 127)
        return;
    // With all eight voices busy, a ninth note takes over the first one, whose sound breaks off at
    // once.
    auto free = std::find_if(mVoices.begin(), mVoices.end(), [](const BareVoice& voice) { return !voice.Sounding(); });
    BareVoice& voice = free != mVoices.end() ? *free : mVoices.front();
    const double sampleRate = processSetup.sampleRate > 0.0 ? processSetup.sampleRate : 44100.0;
    voice.Start(pitch, std::clamp(velocity, 0.0f, 1.0f), sampleRate);
}

void BareSynth::NoteOff(int16 pitch)
{
    // Every voice with this pitch is released, so one note-off ends a key that was struck twice.
    for (BareVoice& voice : mVoices)
        if (voice.Pitch() == pitch)
            voice.Release();
}

void BareSynth::AllOff()
{
    mVoices = {};
}
