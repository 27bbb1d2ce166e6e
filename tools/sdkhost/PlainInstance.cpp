/*
 * Takes one plug-in instance through its life and runs blocks through it. Make has to answer kMade
 * before Play, Bounce, Parameters or Controller is used, since those use the interface pointers
 * unchecked; StopAndTerminate and then Release end it. Play and Bounce share RunBlocks and differ
 * in the thread that processes and in whether it keeps real time. Calls into the plug-in during
 * set-up, processing, listing and stopping are made under a HostCallDepth, so that a handler call
 * coming back from within them can be told apart.
 */
#include "PlainInstance.h"

#include "HostCallDepth.h"
#include "PlainModule.h"
#include "HostParameterChanges.h"

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>

using namespace Steinberg;

namespace {

constexpr double kRate = 44100.0;
constexpr int32 kBlock = 512;

// Stops at a zero or after 128 characters, so a title without a terminator is read no further;
// characters beyond ASCII become a question mark.
std::string Ascii(const Vst::String128 text)
{
    std::string ascii;
    for (int index = 0; index < 128 && text[index] != 0; ++index)
        ascii += text[index] < 128 ? static_cast<char>(text[index]) : '?';
    return ascii;
}

// One buffer per channel of every bus, and the block's process record.
struct Buses {
    // Makes silent buffers of kBlock samples and links them up for process. The records hold
    // pointers into the other two vectors, so a copy of this struct would still point into the
    // original's buffers.
    Buses(const std::vector<int32>& channels)
    {
        for (const int32 count : channels) {
            // A bus that reports no channels still gets two, to match the stereo arrangement Make
            // asks for.
            const int32 used = count > 0 ? count : 2;
            pointers.emplace_back();
            for (int32 channel = 0; channel < used; ++channel) {
                samples.emplace_back(kBlock, 0.0f);
                pointers.back().push_back(samples.back().data());
            }
        }
        // A second pass, because adding a channel can move a bus's pointer array; its address is
        // taken once the list is complete.
        for (auto& bus : pointers) {
            Vst::AudioBusBuffers buffers{};
            buffers.numChannels = static_cast<int32>(bus.size());
            buffers.channelBuffers32 = bus.data();
            records.push_back(buffers);
        }
    }
    std::vector<std::vector<float>> samples;
    std::vector<std::vector<float*>> pointers;
    std::vector<Vst::AudioBusBuffers> records;
};

} // namespace

PlainInstance::PlainInstance(PlainModule& module, FUnknown& context) : mModule(module), mContext(context) {}

// Walks the set-up in the order the interfaces expect, stopping at the first refusal. A component
// that was created stays in mComponent after a later refusal, so Release can still drop it.
PlainInstance::Made PlainInstance::Make(const std::function<void(PlainInstance&)>& beforeHandler)
{
    void* made = nullptr;
    {
        const HostCallDepth call;
        if (mModule.Factory().createInstance(mModule.AudioClass(), Vst::IComponent::iid, &made) != kResultOk
            || made == nullptr)
            return Made::kRefusedAtCreate;
    }
    mComponent = static_cast<Vst::IComponent*>(made);
    // Counts the rest of the set-up, beforeHandler included, as inside a call of the host's.
    const HostCallDepth call;
    if (mComponent->initialize(&mContext) != kResultOk)
        return Made::kRefusedAtInitialize;
    void* processor = nullptr;
    void* controller = nullptr;
    if (mComponent->queryInterface(Vst::IAudioProcessor::iid, &processor) != kResultOk
        || mComponent->queryInterface(Vst::IEditController::iid, &controller) != kResultOk)
        return Made::kIncomplete;
    mProcessor = static_cast<Vst::IAudioProcessor*>(processor);
    mController = static_cast<Vst::IEditController*>(controller);
    if (beforeHandler)
        beforeHandler(*this);
    // The handler learns its host thread before the plug-in has it, as the plug-in may call it
    // from within setComponentHandler.
    mHandler.SetHostThread(std::this_thread::get_id());
    mController->setComponentHandler(&mHandler);
    for (const auto direction : {Vst::kInput, Vst::kOutput}) {
        std::vector<int32>& channels = direction == Vst::kInput ? mInputChannels : mOutputChannels;
        for (int32 index = 0; index < mComponent->getBusCount(Vst::kAudio, direction); ++index) {
            Vst::BusInfo info{};
            mComponent->getBusInfo(Vst::kAudio, direction, index, info);
            channels.push_back(info.channelCount);
        }
    }
    std::vector<Vst::SpeakerArrangement> inputs(mInputChannels.size(), Vst::SpeakerArr::kStereo);
    std::vector<Vst::SpeakerArrangement> outputs(mOutputChannels.size(), Vst::SpeakerArr::kStereo);
    mProcessor->setBusArrangements(inputs.data(), static_cast<int32>(inputs.size()), outputs.data(),
                                   static_cast<int32>(outputs.size()));
    Vst::ProcessSetup setup{Vst::kRealtime, Vst::kSample32, kBlock, kRate};
    // Has to come before setActive: the processing set-up may only change while the component is
    // inactive.
    mProcessor->setupProcessing(setup);
    for (size_t index = 0; index < mOutputChannels.size(); ++index)
        mComponent->activateBus(Vst::kAudio, Vst::kOutput, static_cast<int32>(index), true);
    for (size_t index = 0; index < mInputChannels.size(); ++index)
        mComponent->activateBus(Vst::kAudio, Vst::kInput, static_cast<int32>(index), true);
    for (int32 index = 0; index < mComponent->getBusCount(Vst::kEvent, Vst::kInput); ++index)
        mComponent->activateBus(Vst::kEvent, Vst::kInput, index, true);
    mComponent->setActive(true);
    mProcessor->setProcessing(true);
    return Made::kMade;
}

// Processes enough whole blocks to cover the time asked for and answers the largest absolute
// output sample. Paced blocks run in real-time mode at their due times; others run in offline
// mode, one straight after the other.
double PlainInstance::RunBlocks(double seconds, bool paced, const PlainBlockHooks& hooks)
{
    Buses outputs(mOutputChannels);
    Buses inputs(mInputChannels);
    HostEventList events;
    HostParameterChanges changes;
    Vst::ProcessContext context{};
    context.sampleRate = kRate;
    context.tempo = 120.0;
    context.state = Vst::ProcessContext::kPlaying | Vst::ProcessContext::kTempoValid;
    Vst::ProcessData data{};
    data.processMode = paced ? Vst::kRealtime : Vst::kOffline;
    data.symbolicSampleSize = Vst::kSample32;
    data.numSamples = kBlock;
    data.numInputs = static_cast<int32>(inputs.records.size());
    data.numOutputs = static_cast<int32>(outputs.records.size());
    data.inputs = inputs.records.empty() ? nullptr : inputs.records.data();
    data.outputs = outputs.records.empty() ? nullptr : outputs.records.data();
    data.inputEvents = &events;
    data.inputParameterChanges = &changes;
    data.processContext = &context;
    // Rounded up: 2 seconds are 88200 samples, 172.3 blocks of 512, so 173 are run.
    const long blocks = static_cast<long>(std::ceil(seconds * kRate / kBlock));
    const auto period = std::chrono::duration<double>(kBlock / kRate);
    auto next = std::chrono::steady_clock::now();
    double loudest = 0.0;
    for (long block = 0; block < blocks; ++block) {
        events.Clear();
        changes.Clear();
        // The first block passes without a note; key 60 starts with the second, so a run of a
        // single block plays none.
        if (block == 1)
            events.AddNote(0, true, 60, 100.0f / 127.0f);
        context.projectTimeSamples = block * kBlock;
        {
            // The lock covers readying the block and processing it, and is let go before the peak
            // is read and before the sleep, which is when another thread can get it.
            std::unique_lock<std::timed_mutex> held;
            if (hooks.blockLock != nullptr)
                held = std::unique_lock<std::timed_mutex>(*hooks.blockLock);
            // Runs outside the call count below; a hook that calls the plug-in makes its own
            // HostCallDepth.
            if (hooks.beforeBlock)
                hooks.beforeBlock(changes);
            const HostCallDepth call;
            mProcessor->process(data);
        }
        for (const auto& channel : outputs.samples)
            for (const float sample : channel)
                loudest = std::max(loudest, static_cast<double>(std::fabs(sample)));
        if (paced) {
            // Due times add up from the start, about 11.6 ms apart, so a late block does not push
            // back those after it; the next ones run without sleep until they have caught up.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
    }
    return loudest;
}

double PlainInstance::Play(double seconds, const std::function<void(double)>& serve, const PlainBlockHooks& hooks)
{
    std::atomic<double> peak{0.0};
    std::atomic<bool> done{false};
    // The audio thread, as a DAW's: the host's own thread serves its loop meanwhile.
    std::thread audio([&] {
        // Set on the new thread before its first block, so handler calls during processing already
        // find it.
        mHandler.SetAudioThread(std::this_thread::get_id());
        peak.store(RunBlocks(seconds, true, hooks));
        // Stored after the peak; the waiting thread leaves its loop on this and then joins. A
        // serve that does not return would hold that thread here after the audio has ended.
        done.store(true);
    });
    while (!done.load()) {
        if (serve)
            serve(0.005);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    audio.join();
    return peak.load();
}

double PlainInstance::Bounce(double seconds, const PlainBlockHooks& hooks)
{
    // Here the processing thread is also the caller's, so the handler is given that one as its
    // audio thread.
    mHandler.SetAudioThread(std::this_thread::get_id());
    return RunBlocks(seconds, false, hooks);
}

void PlainInstance::StopAndTerminate(bool takeHandlerBack)
{
    const HostCallDepth call;
    // Make sets the processor and controller together, after the component, so a processor here
    // means there is a component too. After a refusal these checks skip what was never obtained.
    if (mProcessor != nullptr) {
        mProcessor->setProcessing(false);
        mComponent->setActive(false);
    }
    // Comes before terminate, so that the plug-in no longer holds the handler while it shuts down.
    if (mController != nullptr && takeHandlerBack)
        mController->setComponentHandler(nullptr);
    if (mComponent != nullptr)
        mComponent->terminate();
}

void PlainInstance::Release()
{
    if (mProcessor != nullptr)
        mProcessor->release();
    if (mController != nullptr)
        mController->release();
    if (mComponent != nullptr)
        mComponent->release();
    // Cleared so that a second Release does nothing; Controller and Parameters must not be used
    // from here on.
    mProcessor = nullptr;
    mController = nullptr;
    mComponent = nullptr;
}

std::vector<PlainInstance::ParameterSeen> PlainInstance::Parameters()
{
    std::vector<ParameterSeen> seen;
    const HostCallDepth call;
    for (int32 index = 0; index < mController->getParameterCount(); ++index) {
        Vst::ParameterInfo info{};
        // An index the plug-in does not answer for is left out, so the list can be shorter than
        // its count and a position in it need not be the plug-in's index.
        if (mController->getParameterInfo(index, info) == kResultOk)
            seen.push_back({info.id, info.flags, info.defaultNormalizedValue, Ascii(info.title)});
    }
    return seen;
}
