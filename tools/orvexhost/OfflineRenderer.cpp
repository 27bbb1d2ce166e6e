/*
 * Plays timed notes, controllers, parameter changes and state loads through a hosted plug-in block
 * by block, measures the level and writes a WAV file when given a path. The Add methods only
 * queue, in seconds; Render sorts the queues, prepares the plug-in and gives each block its state
 * loads, then its parameter changes, then its MIDI. The static helpers reach the plug-in's VST 3
 * interfaces behind JUCE's wrapper. The speed setting decides whether the message loop turns
 * between blocks, is paced by the clock or stays still until the end.
 */
#include "OfflineRenderer.h"

#include "HostParameterTable.h"
#include "MessageThreadGate.h"
#include "MidiControllerMap.h"
#include "PluginHostSession.h"
#include "ProcessorOnlyDelivery.h"
#include "SimulatedRunLoop.h"

#include <cstdlib>
#include <juce_audio_formats/juce_audio_formats.h>

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <stdexcept>

namespace juce {
// JUCE's Linux message loop step (no header declares it): dispatches one
// pending message, or answers false when none is waiting.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

OfflineRenderer::OfflineRenderer(juce::AudioPluginInstance& plugin, const Settings& settings)
    : mPlugin(plugin), mSettings(settings)
{
    const bool sizesValid =
        std::all_of(settings.blockSizes.begin(), settings.blockSizes.end(), [](int size) { return size > 0; });
    // The single block size must be positive even when a list of sizes will replace it. Zero
    // seconds is allowed and renders no block.
    if (settings.sampleRate <= 0.0 || settings.blockSize <= 0 || !sizesValid || settings.seconds < 0.0)
        throw std::invalid_argument("rate and block sizes must be positive, the duration not negative");
    // Preparation and the render buffer both use this size, so no block may be longer: sizes 64,
    // 512 and 100 give 512.
    if (!settings.blockSizes.empty()) // the host announces the largest
        mSettings.blockSize = *std::max_element(settings.blockSizes.begin(), settings.blockSizes.end());
}

void OfflineRenderer::AddNote(int noteNumber, int velocity, double startSeconds, double lengthSeconds)
{
    // Starts at 1 because MIDI reads a note-on of velocity 0 as a note-off.
    const auto velocityByte = static_cast<juce::uint8>(std::clamp(velocity, 1, 127));
    mEvents.addEvent(juce::MidiMessage::noteOn(1, noteNumber, velocityByte), startSeconds);
    mEvents.addEvent(juce::MidiMessage::noteOff(1, noteNumber), startSeconds + lengthSeconds);
}

bool OfflineRenderer::AddMidiFile(const std::string& path)
{
    juce::FileInputStream input(juce::File::getCurrentWorkingDirectory().getChildFile(path));
    juce::MidiFile file;
    if (!input.openedOk() || !file.readFrom(input))
        return false;
    // Needs the file's tempo events, so it comes before the loop below drops the meta events.
    // Render compares times in seconds, not ticks.
    file.convertTimestampTicksToSeconds();
    for (int track = 0; track < file.getNumTracks(); ++track)
        for (const auto* event : *file.getTrack(track))
            if (!event->message.isMetaEvent())
                mEvents.addEvent(event->message);
    return true;
}

void OfflineRenderer::AddController(int controller, int value, double timeSeconds)
{
    // VST 3's numbering: 128 channel pressure, 129 pitch bend (127 is its top, 16383).
    const int byte = std::clamp(value, 0, 127);
    if (controller == kChannelPressure)
        mEvents.addEvent(juce::MidiMessage::channelPressureChange(1, byte), timeSeconds);
    else if (controller == kPitchBend)
        mEvents.addEvent(juce::MidiMessage::pitchWheel(1, byte == 127 ? 16383 : byte * 128), timeSeconds);
    else
        mEvents.addEvent(juce::MidiMessage::controllerEvent(1, std::clamp(controller, 0, 127), byte), timeSeconds);
}

void OfflineRenderer::AddProgramChange(int program, double timeSeconds)
{
    mEvents.addEvent(juce::MidiMessage::programChange(1, std::clamp(program, 0, 127)), timeSeconds);
}

void OfflineRenderer::PumpMessages()
{
    // Runs until the queue is empty, including what a dispatched message posts in turn.
    while (juce::dispatchNextMessageOnSystemQueue(true)) {
    }
    // A run loop the host lends the plug-in turns with the host's own loop.
    if (SimulatedRunLoop* loop = SimulatedRunLoop::Served())
        loop->Serve();
}

// JUCE hands out the component only, so the controller is found by asking that object for its
// other interface; this suits a plug-in that has both in one object. A plug-in that is not VST 3
// leaves the finder's pointer null, and that ends in the same exception.
Steinberg::FUnknownPtr<Steinberg::Vst::IEditController>
OfflineRenderer::EditController(juce::AudioPluginInstance& plugin)
{
    struct ComponentFinder : juce::ExtensionsVisitor {
        void visitVST3Client(const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } finder;
    plugin.getExtensions(finder);
    Steinberg::FUnknownPtr<Steinberg::Vst::IEditController> controller(finder.component);
    if (!controller)
        throw std::runtime_error("the plug-in offers no edit controller on its component");
    return controller;
}

namespace {

// Goes back from the controller to the component, so it also throws whatever EditController
// throws.
Steinberg::FUnknownPtr<Steinberg::Vst::IComponent> Component(juce::AudioPluginInstance& plugin)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IComponent> component(OfflineRenderer::EditController(plugin));
    if (!component)
        throw std::runtime_error("the plug-in's edit controller is not its component");
    return component;
}

} // namespace

int OfflineRenderer::ProcessorLatency(juce::AudioPluginInstance& plugin)
{
    // Asked of the processor directly, because JUCE's own latency figure is a stored copy that may
    // lag behind the plug-in.
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor(Component(plugin));
    if (!processor)
        throw std::runtime_error("the plug-in's component is not an audio processor");
    return static_cast<int>(processor->getLatencySamples());
}

void OfflineRenderer::SetupProcessingAt(juce::AudioPluginInstance& plugin, double rate, int maxBlock)
{
    Steinberg::FUnknownPtr<Steinberg::Vst::IAudioProcessor> processor(Component(plugin));
    if (!processor)
        throw std::runtime_error("the plug-in's component is not an audio processor");
    // JUCE's wrapper is not told of this set-up. VST 3 expects the call while the component is
    // inactive, which is for the caller to see to.
    Steinberg::Vst::ProcessSetup setup{Steinberg::Vst::kRealtime, Steinberg::Vst::kSample32, maxBlock, rate};
    if (processor->setupProcessing(setup) != Steinberg::kResultOk)
        throw std::runtime_error("the plug-in refuses the processing set-up");
}

void OfflineRenderer::SetComponentState(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& bytes)
{
    // The stream works on the block's own memory without a copy, so the block must outlive the
    // call; const is cast away because the constructor takes a plain pointer. JUCE's parameter
    // values are not refreshed here.
    Steinberg::MemoryStream stream(const_cast<void*>(bytes.getData()), static_cast<Steinberg::TSize>(bytes.getSize()));
    if (Component(plugin)->setState(&stream) != Steinberg::kResultOk)
        throw std::runtime_error("the plug-in refused the state stream");
}

juce::MemoryBlock OfflineRenderer::GetComponentState(juce::AudioPluginInstance& plugin)
{
    Steinberg::MemoryStream stream;
    if (Component(plugin)->getState(&stream) != Steinberg::kResultOk)
        throw std::runtime_error("the plug-in did not write its state");
    // Copied out, since the stream frees its memory on return.
    return juce::MemoryBlock(stream.getData(), static_cast<size_t>(stream.getSize()));
}

double OfflineRenderer::ReadControllerValue(juce::AudioPluginInstance& plugin, const std::string& name)
{
    return ReadControllerValue(plugin, RequireParameter(plugin, name));
}

double OfflineRenderer::ReadControllerValue(juce::AudioPluginInstance& plugin,
                                            const juce::AudioProcessorParameter& parameter)
{
    const auto* hosted = dynamic_cast<const juce::AudioPluginInstance::HostedParameter*>(&parameter);
    if (hosted == nullptr)
        throw std::invalid_argument("not a parameter of the hosted plug-in");
    // The host's own copy of the value may be stale, so the controller is asked. JUCE gives the id
    // as decimal text, read through 64 bits because ids above 2147483647 do not fit an int.
    return EditController(plugin)->getParamNormalized(
        static_cast<Steinberg::Vst::ParamID>(hosted->getParameterID().getLargeIntValue()));
}

juce::AudioProcessorParameter* OfflineRenderer::FindParameter(juce::AudioPluginInstance& plugin,
                                                              const std::string& name)
{
    const HostParameterTable& table =
        HostParameterTable::ForBundle(plugin.getPluginDescription().fileOrIdentifier.toStdString());
    // The name is an identifier from the contents file, which JUCE does not know, so the search
    // goes through the host id: a name with id 12 becomes the text "12" and is compared with each
    // parameter's id. Null means that either the table or the plug-in lacks it.
    const auto hostId = table.HostId(name);
    if (!hostId)
        return nullptr;
    const juce::String id(static_cast<juce::int64>(*hostId));
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter))
            if (hosted->getParameterID() == id)
                return parameter;
    return nullptr;
}

juce::AudioProcessorParameter& OfflineRenderer::RequireParameter(juce::AudioPluginInstance& plugin,
                                                                 const std::string& name)
{
    if (auto* parameter = FindParameter(plugin, name))
        return *parameter;
    const HostParameterTable& table =
        HostParameterTable::ForBundle(plugin.getPluginDescription().fileOrIdentifier.toStdString());
    // Tested before Empty, which looks at host ids alone: a table holding nothing but settings
    // would otherwise be reported as unreadable.
    if (table.IsPluginSetting(name))
        throw std::invalid_argument("\"" + name + "\" is a setting the plug-in keeps itself (in its editor and its preference file), not a host parameter");
    if (table.Empty())
        throw std::invalid_argument("the bundle has no readable parameter table, so no parameter named \"" + name +
                                    "\" is known");
    throw std::invalid_argument("the plug-in has no parameter named \"" + name + "\"");
}

void OfflineRenderer::AddParameterChange(const std::string& name, float value, double timeSeconds)
{
    // Resolved when queued, so a wrong name throws here and not in the middle of a render. The
    // pointer belongs to the plug-in, which must outlive the queue.
    mChanges.push_back({&RequireParameter(mPlugin, name), std::clamp(value, 0.0f, 1.0f), timeSeconds});
}

void OfflineRenderer::AddStateLoad(const juce::MemoryBlock& state, double timeSeconds)
{
    mStateLoads.push_back({state, timeSeconds});
}

void OfflineRenderer::AddValueLoad(const juce::MemoryBlock& state, double timeSeconds, size_t count)
{
    // The values the state holds, as another instance that took it reports them.
    PluginHostSession session;
    // A second instance of the same bundle takes the state, so its values can be read without
    // disturbing the plug-in under test. It is needed only until the values are in the queue.
    auto reader = session.Open(mPlugin.getPluginDescription().fileOrIdentifier.toStdString(), mSettings.sampleRate,
                               mSettings.blockSize);
    SetComponentState(*reader, state);
    PumpMessages();
    const auto from = EditController(*reader);
    // Links the reader's ids to this plug-in's parameters: the queue must not point into the
    // reader, which goes when this method returns.
    std::map<juce::String, juce::AudioProcessorParameter*> byId;
    for (auto* parameter : mPlugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter))
            byId[hosted->getParameterID()] = parameter;
    // Counts the changes queued, not the indices visited: with a count of 2 and a read-only
    // parameter at index 0, those at 1 and 2 are taken.
    size_t taken = 0;
    for (Steinberg::int32 index = 0; index < from->getParameterCount() && taken < count; ++index) {
        Steinberg::Vst::ParameterInfo info{};
        if (from->getParameterInfo(index, info) != Steinberg::kResultOk)
            continue;
        using Info = Steinberg::Vst::ParameterInfo;
        if ((info.flags & Info::kCanAutomate) == 0 || (info.flags & (Info::kIsReadOnly | Info::kIsProgramChange)) != 0)
            continue;
        const auto found = byId.find(juce::String(static_cast<juce::int64>(info.id)));
        if (found == byId.end())
            continue;
        mChanges.push_back({found->second, static_cast<float>(from->getParamNormalized(info.id)), timeSeconds});
        ++taken;
    }
}

void OfflineRenderer::FlushParameterChanges()
{
    const int channels = std::max({1, mPlugin.getTotalNumOutputChannels(), mPlugin.getTotalNumInputChannels()});
    mPlugin.setNonRealtime(true);
    mPlugin.prepareToPlay(mSettings.sampleRate, mSettings.blockSize);
    // A block of no samples, VST 3's way to hand over parameter changes without sound. It carries
    // what the host's parameters were set to before; the changes queued for Render stay queued.
    juce::AudioBuffer<float> buffer(channels, 0);
    juce::MidiBuffer midi;
    mPlugin.processBlock(buffer, midi);
    PumpMessages();
    mPlugin.releaseResources();
}

namespace {

// Until the edit controller holds the value (kept as a float), bounded: a loaded machine only
// delays it. False when it never came.
bool WaitForControllerValue(Steinberg::Vst::IEditController& controller, Steinberg::Vst::ParamID id, double value)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The tolerance covers the rounding to float, which for 64/127 is below 1e-7. A value already
    // there returns at once, without turning the message loop.
    while (std::abs(controller.getParamNormalized(id) - value) > 1e-6) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        OfflineRenderer::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Until the sound card would ask for the next block (the played time since started), running the
// message loop meanwhile.
void WaitForSoundCard(std::chrono::steady_clock::time_point started, double playedSeconds)
{
    // Reckoned from the start of the render and not from the previous block, so small delays do
    // not add up: after 44100 samples at 44100 Hz the next block is due one second after the
    // start.
    const auto due = started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double>(playedSeconds));
    // The body runs at least once, so the message loop gets its turn even when the render is late;
    // the negative remaining time then becomes a sleep of zero.
    do {
        OfflineRenderer::PumpMessages();
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            std::chrono::milliseconds(1), std::max<std::chrono::steady_clock::duration>(
                                              due - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero())));
    } while (std::chrono::steady_clock::now() < due);
}

} // namespace

OfflineRenderer::Levels OfflineRenderer::Render(const std::string& wavPath)
{
    // The block loop walks each list with an index that only moves forward, so an entry out of
    // time order would be delivered late.
    mEvents.sort();
    std::sort(mSettings.everyValueAt.begin(), mSettings.everyValueAt.end());
    // Stable, so that changes queued for the same time keep the order they were added in and the
    // last one wins. The state loads below rely on the same.
    std::stable_sort(mChanges.begin(), mChanges.end(),
                     [](const ParameterChange& a, const ParameterChange& b) { return a.time < b.time; });
    std::stable_sort(mStateLoads.begin(), mStateLoads.end(),
                     [](const StateLoad& a, const StateLoad& b) { return a.time < b.time; });

    const int channels = std::max(1, mPlugin.getTotalNumOutputChannels());
    // The plug-in works in one buffer for input and output, but only the outputs are measured and
    // written: two outputs and four inputs make a buffer of four channels and a file of two.
    const int bufferChannels = std::max(channels, mPlugin.getTotalNumInputChannels());
    // Set before prepareToPlay, so the plug-in is prepared in the mode it will run in.
    mPlugin.setNonRealtime(mSettings.speed != Settings::Speed::kRealtime);
    mPlugin.prepareToPlay(mSettings.sampleRate, mSettings.blockSize);

    std::unique_ptr<juce::AudioFormatWriter> writer;
    if (!wavPath.empty())
        writer = OpenWavWriter(wavPath, mSettings.sampleRate, channels, mSettings.bitsPerSample);

    // Rounded, as a product just under a whole number would otherwise lose a sample.
    const auto total = static_cast<juce::int64>(std::llround(mSettings.seconds * mSettings.sampleRate));
    juce::AudioBuffer<float> buffer(bufferChannels, mSettings.blockSize);
    juce::MidiBuffer midi;
    std::unique_ptr<ProcessorOnlyDelivery> direct;
    if (mSettings.processorOnly)
        direct = std::make_unique<ProcessorOnlyDelivery>(mPlugin, mSettings.sampleRate, mSettings.blockSize);
    const auto controller = EditController(mPlugin);
    const MidiControllerMap controllers(mPlugin);
    bool waitForHelpers = mSettings.speed == Settings::Speed::kTurns;
    std::unique_ptr<MessageThreadGate> gate;
    // Held from here until after the last block. Since a second gate throws while one is closed, a
    // timed hold cannot begin during a kOffline render.
    if (mSettings.speed == Settings::Speed::kOffline)
        gate = std::make_unique<MessageThreadGate>();
    std::unique_ptr<MessageThreadGate> held;
    // A negative start means no hold at all. Once a hold has ended the flag stays set, or the next
    // block, also past the start time, would begin another.
    bool holdDone = mSettings.holdMessagesFrom < 0.0;
    const auto started = std::chrono::steady_clock::now();
    LevelMeter meter;
    int nextEvent = 0;
    size_t nextChange = 0;
    size_t nextStateLoad = 0;
    size_t nextEveryValue = 0;
    size_t nextSize = 0;
    int length = 0;
    for (juce::int64 start = 0; start < total; start += length) {
        int size = mSettings.blockSize;
        // Sizes are used in turn and the last block is cut to fit: 64 and 100 over 200 samples
        // give 64, 100 and 36.
        if (!mSettings.blockSizes.empty())
            size = mSettings.blockSizes[nextSize++ % mSettings.blockSizes.size()];
        length = static_cast<int>(std::min<juce::int64>(size, total - start));
        const double blockEnd = static_cast<double>(start + length) / mSettings.sampleRate;
        const double blockStart = static_cast<double>(start) / mSettings.sampleRate;
        // Holds begin and end on block starts: with blocks of 512 at 48000 Hz, a hold from 0.02 s
        // begins at sample 1024, about 0.0213 s.
        if (!holdDone && held == nullptr && blockStart >= mSettings.holdMessagesFrom)
            held = std::make_unique<MessageThreadGate>();
        if (held != nullptr && blockStart >= mSettings.holdMessagesUntil) {
            held.reset();
            holdDone = true;
        }
        // Loads come before the parameter changes, so a change in the same block lands on top of
        // the loaded state, even when its time is the earlier one. Both act at the block's start.
        for (; nextStateLoad < mStateLoads.size() && mStateLoads[nextStateLoad].time < blockEnd; ++nextStateLoad)
            SetComponentState(mPlugin, mStateLoads[nextStateLoad].state);
        for (; nextChange < mChanges.size() && mChanges[nextChange].time < blockEnd; ++nextChange) {
            const ParameterChange& change = mChanges[nextChange];
            if (direct == nullptr) {
                change.parameter->setValueNotifyingHost(change.value);
                continue;
            }
            // As a host that is not JUCE: the edit controller and the processor each hear of it.
            const auto* hosted = dynamic_cast<const juce::AudioPluginInstance::HostedParameter*>(change.parameter);
            // The cast does not give null here: AddParameterChange and AddValueLoad queue only
            // parameters that have passed the same one.
            const auto id = static_cast<Steinberg::Vst::ParamID>(hosted->getParameterID().getLargeIntValue());
            controller->setParamNormalized(id, change.value);
            direct->AddParameterChange(id, change.value);
        }
        // The index advances without direct delivery too, but these times then have no effect.
        for (; nextEveryValue < mSettings.everyValueAt.size() && mSettings.everyValueAt[nextEveryValue] < blockEnd;
             ++nextEveryValue)
            if (direct != nullptr)
                direct->AddEveryValue();
        midi.clear();
        for (; nextEvent < mEvents.getNumEvents(); ++nextEvent) {
            const auto& message = mEvents.getEventPointer(nextEvent)->message;
            // An event exactly at the end belongs to the next block, at offset 0.
            if (message.getTimeStamp() >= blockEnd)
                break;
            // At 48000 Hz an event at 0.25 s is sample 12000, so a block starting at 11776 gets it
            // at offset 224. The clamp keeps events with a negative time, and any that rounding
            // moves past an edge, inside the block.
            const auto offset = static_cast<juce::int64>(message.getTimeStamp() * mSettings.sampleRate) - start;
            midi.addEvent(message, static_cast<int>(std::clamp<juce::int64>(offset, 0, length - 1)));
        }
        // The last argument keeps the memory when a short block shrinks the buffer, so changing
        // sizes do not reallocate. Clearing gives the plug-in silent inputs.
        buffer.setSize(bufferChannels, length, false, false, true);
        buffer.clear();
        // Read before the block: the JUCE host hands back the plug-in's MIDI output in the buffer.
        const auto helper = controllers.LastHelperValue(midi);
        if (direct != nullptr)
            direct->Process(buffer, midi);
        else
            mPlugin.processBlock(buffer, midi);
        // The plug-in's message thread takes its helpers' values from the processor: before the next
        // block it has them, as a real-time host's pace would leave it the time.
        // (Not while its message thread is held: it takes them when let go.)
        if (helper && waitForHelpers && held == nullptr) {
            if (!WaitForControllerValue(*controller, helper->id, helper->value)) {
                std::fprintf(stderr, "orvexhost: the plug-in never took controller value %f of parameter %u\n",
                             helper->value, static_cast<unsigned>(helper->id));
                // One time-out ends the waiting for the rest of the render; otherwise each later
                // controller could cost another 20 seconds.
                waitForHelpers = false;
            }
        }
        // With the kOffline gate closed neither branch runs, so messages for the host's loop pile
        // up until the render is over.
        if (mSettings.speed == Settings::Speed::kRealtime)
            WaitForSoundCard(started, static_cast<double>(start + length) / mSettings.sampleRate);
        else if (gate == nullptr)
            PumpMessages();
        meter.Add(buffer, channels, length);
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer(buffer, 0, length);
    }
    // Ends a hold that reaches past the last block, so the plug-in's thread runs again before the
    // resources are released.
    held.reset();
    if (gate != nullptr) {
        // Opened before pumping, so that the plug-in's thread can run again while the host's loop
        // catches up.
        gate->Open();
        PumpMessages();
    }
    mPlugin.releaseResources();
    return meter.Result();
}

std::unique_ptr<juce::AudioFormatWriter> OfflineRenderer::OpenWavWriter(const std::string& wavPath, double sampleRate,
                                                                        int channels, int bitsPerSample)
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(wavPath);
    // JUCE's file stream writes on at the end of an existing file, so an old one has to go first.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream>(file);
    if (!stream->openedOk())
        throw std::runtime_error("cannot write " + wavPath);
    juce::WavAudioFormat wav;
    // The stream passes to the writer only on success; when the format is refused, the unique_ptr
    // still frees it.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(stream.get(), sampleRate, static_cast<unsigned>(channels), bitsPerSample, {}, 0));
    if (writer == nullptr)
        throw std::runtime_error("cannot write a WAV file with " + std::to_string(channels) + " channels");
    stream.release(); // the writer owns it now
    return writer;
}

void OfflineRenderer::LevelMeter::Add(const juce::AudioBuffer<float>& buffer, int channels, int length)
{
    mChannels = channels;
    // In locals: the sums' order and so their bits as before, without a store per sample.
    float peak = mLevels.peak;
    double sumOfSquares = mSumOfSquares;
    // Channels beyond the given count, such as extra inputs in the buffer, are left out of the
    // level.
    for (int channel = 0; channel < channels; ++channel) {
        const float* samples = buffer.getReadPointer(channel);
        for (int i = 0; i < length; ++i) {
            peak = std::max(peak, std::abs(samples[i]));
            sumOfSquares += static_cast<double>(samples[i]) * samples[i];
        }
    }
    mLevels.peak = peak;
    mSumOfSquares = sumOfSquares;
    // Counts sample frames, not values per channel; Result multiplies by the channels.
    mLevels.samples += length;
}

OfflineRenderer::Levels OfflineRenderer::LevelMeter::Result() const
{
    Levels levels = mLevels;
    // Two channels of 100 frames all at 0.5 give a sum of 50 over 200 values, so an rms of 0.5.
    // With nothing measured the result is 0, not a division by zero.
    const double count = static_cast<double>(levels.samples) * mChannels;
    levels.rms = count > 0 ? static_cast<float>(std::sqrt(mSumOfSquares / count)) : 0.0f;
    return levels;
}
