/*
 * Turns each block's MIDI and the queued parameter changes into one VST 3 process call. The
 * constructor gathers parameter ids and bus layouts once; between blocks AddParameterChange and
 * AddEveryValue fill mChanges, then Process adds what the block's MIDI yields, makes the call and
 * empties the queue. The buses keep raw pointers into mScratch and mScratchPointers, so neither
 * may be resized after construction.
 */
#include "ProcessorOnlyDelivery.h"

#include "OfflineRenderer.h"

#include <algorithm>
#include <stdexcept>

using namespace Steinberg;

ProcessorOnlyDelivery::ProcessorOnlyDelivery(juce::AudioPluginInstance& plugin, double sampleRate, int maxBlockSize)
    : mPlugin(plugin), mProcessor(OfflineRenderer::EditController(plugin)), mMapping(plugin),
      mChanges(static_cast<std::size_t>(std::max(OfflineRenderer::EditController(plugin)->getParameterCount(), 0)))
{
    // The processor is queried from the object EditController returns, so it is null when that
    // object does not offer IAudioProcessor as well.
    if (!mProcessor)
        throw std::runtime_error("the plug-in's component is not an audio processor");
    const auto controller = OfflineRenderer::EditController(plugin);
    for (int32 index = 0; index < controller->getParameterCount(); ++index) {
        Vst::ParameterInfo info{};
        if (controller->getParameterInfo(index, info) != kResultOk)
            continue;
        // Kept in index order, because AddMessage picks the id by channel number.
        if (info.flags & Vst::ParameterInfo::kIsProgramChange)
            mProgramChangeIds.push_back(info.id);
        if ((info.flags & Vst::ParameterInfo::kCanAutomate) && !(info.flags & Vst::ParameterInfo::kIsReadOnly))
            mAutomatableIds.push_back(info.id);
    }
    mContext.sampleRate = sampleRate;
    mContext.tempo = 120.0;
    mContext.timeSigNumerator = 4;
    mContext.timeSigDenominator = 4;
    // The flags declare only tempo and time signature valid, so the plug-in is not told of a
    // musical position.
    mContext.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid | Vst::ProcessContext::kTimeSigValid;
    // The buses as the JUCE host set them up; every channel but the main output's reads and writes scratch.
    int scratchChannels = 0;
    for (const bool input : {true, false})
        for (int bus = 0; bus < mPlugin.getBusCount(input); ++bus)
            scratchChannels += mPlugin.getChannelCountOfBus(input, bus);
    mScratch.setSize(std::max(1, scratchChannels), std::max(1, maxBlockSize));
    mOutputPointers.reserve(static_cast<std::size_t>(std::max(1, mPlugin.getTotalNumOutputChannels())));
    // This reserve must cover every channel: a reallocation during the push_backs below would
    // leave the channelBuffers32 of earlier buses dangling.
    mScratchPointers.reserve(static_cast<std::size_t>(scratchChannels));
    int next = 0;
    for (const bool input : {true, false}) {
        auto& buses = input ? mInputBuses : mOutputBuses;
        for (int bus = 0; bus < mPlugin.getBusCount(input); ++bus) {
            Vst::AudioBusBuffers buffers{};
            buffers.numChannels = mPlugin.getChannelCountOfBus(input, bus);
            float** first = mScratchPointers.data() + mScratchPointers.size();
            for (int channel = 0; channel < buffers.numChannels; ++channel)
                mScratchPointers.push_back(mScratch.getWritePointer(next++));
            buffers.channelBuffers32 = first;
            buses.push_back(buffers);
        }
    }
}

void ProcessorOnlyDelivery::AddParameterChange(Vst::ParamID id, double value)
{
    mChanges.Add(id, 0, value);
}

void ProcessorOnlyDelivery::AddEveryValue()
{
    const auto controller = OfflineRenderer::EditController(mPlugin);
    for (const Vst::ParamID id : mAutomatableIds)
        mChanges.Add(id, 0, controller->getParamNormalized(id));
}

void ProcessorOnlyDelivery::AddMappedController(int channel, int controller, double value, int offset)
{
    // A controller the plug-in maps to no parameter is dropped.
    if (const auto id = mMapping.Find(channel, controller))
        mChanges.Add(*id, offset, value);
}

void ProcessorOnlyDelivery::AddMessage(const juce::MidiMessage& message, int offset)
{
    // JUCE counts channels from 1, VST 3 from 0: channel 10 becomes 9.
    const int channel = message.getChannel() - 1;
    if (message.isNoteOnOrOff()) {
        Vst::Event event{};
        event.sampleOffset = offset;
        // JUCE's isNoteOn is false for a note-on of velocity 0, so that message leaves as a
        // note-off event. The note id is -1 both ways, which leaves channel and pitch to match the
        // pair.
        if (message.isNoteOn()) {
            event.type = Vst::Event::kNoteOnEvent;
            event.noteOn = {static_cast<int16>(channel), static_cast<int16>(message.getNoteNumber()),
                            0.0f, message.getFloatVelocity(), 0, -1};
        } else {
            event.type = Vst::Event::kNoteOffEvent;
            event.noteOff = {static_cast<int16>(channel), static_cast<int16>(message.getNoteNumber()),
                             message.getFloatVelocity(), -1, 0.0f};
        }
        mEvents.addEvent(event);
    } else if (message.isController()) {
        AddMappedController(channel, message.getControllerNumber(), message.getControllerValue() / 127.0, offset);
    } else if (message.isPitchWheel()) {
        // The 14-bit wheel spans 0 to 16383, so the centre, 8192, arrives as about 0.50003.
        AddMappedController(channel, Vst::kPitchBend, message.getPitchWheelValue() / 16383.0, offset);
    } else if (message.isChannelPressure()) {
        AddMappedController(channel, Vst::kAfterTouch, message.getChannelPressureValue() / 127.0, offset);
    } else if (message.isProgramChange() && static_cast<size_t>(channel) < mProgramChangeIds.size()) {
        // Program 127 becomes 1.0; a channel beyond the listed program-change parameters is
        // ignored.
        mChanges.Add(mProgramChangeIds[static_cast<size_t>(channel)], offset, message.getProgramChangeNumber() / 127.0);
    }
}

void ProcessorOnlyDelivery::Process(juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi)
{
    // Events are cleared before the block but changes only after it, since changes may already
    // have been queued for this call.
    mEvents.Clear();
    for (const auto metadata : midi)
        AddMessage(metadata.getMessage(), metadata.samplePosition);
    const int length = buffer.getNumSamples();
    // Gives the input buses silence, whatever the last block left in the scratch.
    mScratch.clear();
    if (!mOutputBuses.empty()) {
        // The smaller channel count wins: a stereo buffer on a six-channel bus passes two
        // pointers.
        mOutputPointers.assign(buffer.getArrayOfWritePointers(),
                               buffer.getArrayOfWritePointers() + std::min(buffer.getNumChannels(), mOutputBuses[0].numChannels));
        mOutputBuses[0].numChannels = static_cast<int32>(mOutputPointers.size());
        mOutputBuses[0].channelBuffers32 = mOutputPointers.data();
    }
    Vst::ProcessData data;
    data.processMode = mPlugin.isNonRealtime() ? Vst::kOffline : Vst::kRealtime;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = length;
    data.numInputs = static_cast<int32>(mInputBuses.size());
    data.inputs = mInputBuses.data();
    data.numOutputs = static_cast<int32>(mOutputBuses.size());
    data.outputs = mOutputBuses.data();
    data.inputParameterChanges = &mChanges;
    data.outputParameterChanges = nullptr;
    data.inputEvents = &mEvents;
    data.outputEvents = nullptr;
    data.processContext = &mContext;
    mProcessor->process(data);
    // Moves the transport on by the block just played: blocks of 512 start at 0, 512, 1024.
    mContext.projectTimeSamples += length;
    mChanges.Clear();
}
