// The controller's audio side: buses, the processor host and its engine, the
// host's set-up and activation calls, and the per-block process call.
#include "BaseController.h"
#include "VST3/host/MessageLoopTurn.h"
#include "VST3/host/WrapperHostNames.h"
#include "VST3/parameters/HostParameterLookup.h"

#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PlugInsMixer.h"
#include "OndrelProcessor/exchange/ProcessDataManager.h"
#include "OndrelProcessor/plugins/SlotBindingContext.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Params/BaseParameter.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "Params/VstParam.h"
#include "Performance/PerformanceManagerImpl.h"
#include "ControllerAudioPath.h"
#include "ControllerEngineLink.h"
#include "ControllerLog.h"
#include "VST3/host/OutputSoftClipper.h"

#include <IProcessor.h>

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <exception>
#include <thread>

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

const std::string kSourceName = TraceSource(__FILE__);

std::string Location(int line, const char* function)
{
    return kSourceName + ":" + std::to_string(line) + " [" + function + "] ";
}

int32 SpeakerCount(Vst::SpeakerArrangement arrangement)
{
    int32 count = 0;
    for (; arrangement != 0; arrangement &= arrangement - 1)
        ++count;
    return count;
}

bool HasNoteEvent(Vst::IEventList* events)
{
    if (events == nullptr)
        return false;
    const int32 count = events->getEventCount();
    for (int32 index = 0; index < count; ++index) {
        Vst::Event event{};
        if (events->getEvent(index, event) != kResultOk)
            continue;
        if (event.type == Vst::Event::kNoteOnEvent || event.type == Vst::Event::kNoteOffEvent)
            return true;
    }
    return false;
}

} // namespace

void BaseController::AudioPathDeleter::operator()(ControllerAudioPath* audio) const
{
    delete audio;
}

void BaseController::EngineLinkDeleter::operator()(ControllerEngineLink* link) const
{
    delete link;
}

bool BaseController::InitProcessing()
{
    // 1: the buses every instance has.
    if (audioOutputs.empty())
        addAudioOutput(USTRING("Stereo Out"), Vst::SpeakerArr::kStereo);
    if (eventInputs.empty())
        addEventInput(USTRING("Midi In"), 16);
    // 2-4: a fresh processor host.
    if (!mAudio)
        mAudio.reset(new ControllerAudioPath(mRest.InputPendingWord()));
    mAudio->StopProcessorHostTimer(); // a left-over host's tick must not wait for our lock
    std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
    mAudio->CreateProcessorHost();
    if (!mEngineLink)
        mEngineLink.reset(new ControllerEngineLink(*this, *mAudio));
    // 5: part 0's limiter with the plug-in's own instrument, single mode.
    ApplyVoiceLimit(0, static_cast<int>(mSlotTables[0][0].mInstrumentId), false);
    bool result = true;
    PlugInsManager& manager = *mAudio->Manager();
    // 6
    if (!manager.Init(mEngineLink.get(), mPerformance.get())) {
        ControllerLog().LogArgs("init", CLog::kError, "mPlugInsManager->Init(this) failed: ",
                                Location(__LINE__, "InitProcessing"));
        result = false;
    }
    // 7
    const auto start = std::chrono::steady_clock::now();
    if (manager.LoadPlugInsFactories()) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (mPerformance)
            mPerformance->AddMeasurement(
                "Audio Engine Creation", "ms",
                static_cast<float>(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 1000000));
    } else {
        ControllerLog().LogArgs("init", CLog::kError, "mPlugInsManager->LoadPlugInsFactories() failed: ",
                                Location(__LINE__, "InitProcessing"));
        result = false;
    }
    // 8: part 0's engine cache settings (the other parts' are kept, never applied).
    ApplyEngineCacheSettings(manager);
    // 9-10
    mAudio->DataManager()->SetUp(mEngineLink.get(), &manager);
    const int cpuIndex = ReservedParamIds::InternalIndex("CPU");
    const uint64_t cpuId = cpuIndex < 0 ? 0 : GetReservedInternalParamId(cpuIndex, 0);
    if (OptionalParamId::IsFound(cpuId))
        mAudio->Mixer()->SetLoadReportParamId(static_cast<uint32_t>(OptionalParamId::IdOf(cpuId)));
    // 11-14: under slot 0's processor lock.
    manager.LockActiveSlot(0);
    try {
        if (PlugInHandler* handler = manager.GetSlotHandler(0)) {
            const Processor::Info_V6& info = handler->GetProcessorInfo();
            mAudio->DataManager()->ResizeFeedbackBuffers(0, static_cast<uint32_t>(std::max(info.mFeedbackStreamCount, 0)));
            mAudio->SetSampleRateRange(info.mMinSampleRate, info.mMaxSampleRate);
            mAudio->Words(0).mCurrentEngineId.store(mSlotTables[0][0].mInstrumentId);
            AddEngineBuses();
            result = LoadEngineOfSlot0() && result;
        }
    } catch (...) {
        manager.UnlockActiveSlot(0);
        throw;
    }
    manager.UnlockActiveSlot(0);
    return result;
}

void BaseController::SetDirtyMarkParameter()
{
    // The host's first parameter marks its session changed where it offers no setDirty.
    if (parameters.getParameterCount() > 0)
        if (Vst::Parameter* first = parameters.getParameterByIndex(0))
            mHostHandler->SetDirtyMarkParameter(first->getInfo().id);
}

bool BaseController::HasMainEngine()
{
    PlugInsManager* manager = mAudio ? mAudio->Manager() : nullptr;
    if (manager != nullptr && manager->GetSlotHandler(0) != nullptr)
        return true;
    const ProcessorDescriptor* main = CSingleton<ProcessorDescriptors>::GetInstance()->FindMain();
    std::string why = main != nullptr && manager != nullptr ? manager->LibraryError(main->mId) : std::string();
    if (why.empty())
        why = "its engine did not start";
    const std::string path = main != nullptr ? std::filesystem::path(main->mLibPath).lexically_normal().string() : "";
    std::cerr << "Orvex V3: the engine library cannot be loaded: " << path << " (" << why << ")" << std::endl;
    return false;
}

void BaseController::AddEngineBuses()
{
    const Processor::Info_V6& info = mAudio->Manager()->GetSlotHandler(0)->GetProcessorInfo();
    if (info.mInputCount > 0 && audioInputs.empty())
        addAudioInput(USTRING("Stereo In"), Vst::SpeakerArr::kStereo);
    // From interface version 3 the record's host word is the engine's side-chain
    // input count: its audio reaches the external input and the envelope follower.
    if (info.mInterfaceVersion >= 3 && info.mHostOption > 0 && audioInputs.size() == (info.mInputCount > 0 ? 1u : 0u))
        addAudioInput(USTRING("Sidechain"), Vst::SpeakerArr::kStereo, Vst::kAux, Vst::BusInfo::kDefaultActive);
    if (info.mHostFlag != 0 && eventOutputs.empty())
        addEventOutput(USTRING("Midi Out"), 0);
}

bool BaseController::LoadEngineOfSlot0()
{
    PlugInsManager& manager = *mAudio->Manager();
    PlugInHandler* handler = manager.GetSlotHandler(0);
    // A fresh engine has no patch until its first state load: the empty state
    // is its default patch, which the parameters' defaults then describe.
    if (handler->GetProcessor() == nullptr || !handler->GetProcessor()->SetState(nullptr, 0))
        ControllerLog().LogArgs("init", CLog::kError, Location(__LINE__, "InitProcessing"),
                                "the engine did not take its default patch");
    // The engine takes every value of slot 0's parameters, each holding its
    // default until a preset or a stored state replaces it.
    SlotRecord& record = mSlotTables[0][0];
    std::vector<BaseParameter*> visible;
    if (const ParameterDescriptors* descriptors =
            CSingleton<InstrumentParamDescArray>::GetInstance()->Find(record.mInstrumentId)) {
        visible.reserve(descriptors->GetVstDescriptors().size());
        for (uint32_t index = 0; index < descriptors->GetVstDescriptors().size(); ++index)
            visible.push_back(FindHostParameter(parameters, ParamIds::Make(0, index, false)));
    }
    SlotBindingContext context;
    context.mInstrumentId = record.mInstrumentId;
    context.mInternalParams = &record.mInternalParameters;
    context.mVstParams = &visible;
    context.mPart = 0;
    return manager.BindParameters(manager.GetActiveSlots().at(0), false, context);
}

tresult PLUGIN_API BaseController::setBusArrangements(Vst::SpeakerArrangement* inputs, int32 numIns,
                                                      Vst::SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns > 0 && (inputs == nullptr || SpeakerCount(inputs[0]) != 2))
        return kResultFalse;
    if (numOuts > 0 && (outputs == nullptr || SpeakerCount(outputs[0]) != 2))
        return kResultFalse;
    return kResultTrue;
}

tresult PLUGIN_API BaseController::canProcessSampleSize(int32 symbolicSampleSize)
{
    return symbolicSampleSize == Vst::kSample32 ? kResultTrue : kResultFalse;
}

uint32 PLUGIN_API BaseController::getTailSamples()
{
    return 0;
}

uint32 PLUGIN_API BaseController::getLatencySamples()
{
    const uint32 latency = CurrentLatency();
    mLatencyHostKnows.store(latency);
    return latency;
}

uint32 BaseController::CurrentLatency()
{
    if (!mAudio || mAudio->Manager() == nullptr)
        return 0;
    const PlugInHandler* handler = mAudio->Manager()->GetSlotHandler(0);
    if (handler == nullptr)
        return 0;
    const Processor::Info_V6& info = handler->GetProcessorInfo();
    // From interface version 4 the processor answers its latency itself.
    if (info.mInterfaceVersion >= 4 && handler->GetProcessor() != nullptr)
        return static_cast<uint32>(
            std::max(static_cast<Processor::IProcessor_V4*>(handler->GetProcessor())->GetLatency(), 0));
    return static_cast<uint32>(std::max(info.mLatency, 0));
}

tresult PLUGIN_API BaseController::setComponentHandler(Vst::IComponentHandler* handler)
{
    // The host's call: nothing goes to the host from inside it.
    const MessageLoopTurn::HostCall hostCall;
    mHostHandler->SetCurrentValueSource([this](Steinberg::Vst::ParamID id) { return MidiEditValue(id); });
    mHostHandler->SetHostValueSource([this](Steinberg::Vst::ParamID id) { return CurrentHostValue(id); });
    mHostHandler->SetHostCopy(
        [this](Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) {
            if (VstParam* parameter = FindVstParameter(id))
                parameter->NoteHeldByHost(value);
        },
        [this] { return HostCopyMayBeStale(); });
    SetDirtyMarkParameter();
    mHostHandler->AcceptCallsFromAnyThread(HostHandlerTakesAnyThread(GetHostName()));
    mHostHandler->SetHost(handler);
    const tresult result = SingleComponentEffect::setComponentHandler(handler != nullptr ? mHostHandler.get() : nullptr);
    // A new handler hears of the latency unless the host read it already.
    AnnounceLatencyChange();
    return result;
}

void BaseController::AnnounceLatencyChange()
{
    if (!HostAttached())
        return;
    const uint32 latency = CurrentLatency();
    uint32_t known = mLatencyHostKnows.load();
    if (known == latency || !mLatencyHostKnows.compare_exchange_strong(known, latency))
        return;
    mHostHandler->restartComponent(Vst::kLatencyChanged);
}

tresult PLUGIN_API BaseController::setupProcessing(Vst::ProcessSetup& setup)
{
    // No exception may reach the host from here.
    try {
        ControllerLog().LogArgs("init", CLog::kNotice, Location(__LINE__, "setupProcessing"));
        tresult result = kResultOk;
        if (canProcessSampleSize(setup.symbolicSampleSize) != kResultTrue) {
            ControllerLog().LogArgs("init", CLog::kError, Location(__LINE__, "setupProcessing"),
                                    "AudioEffect::setupProcessing failed ");
            result = kResultFalse;
        } else {
            processSetup = setup;
        }
        if (!mAudio)
            return result;
        mRest.Hold();
        std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
        float rate = static_cast<float>(setup.sampleRate);
        if (mAudio->UpdateSampleRateSupport(rate)) {
            // Without an editor the log line is all the user gets of the popup.
            ControllerLog().LogArgs("init", CLog::kWarning, "Unsupported Sample Rate: ", rate, " Hz, the engine runs from ",
                                    mAudio->MinSampleRate(), " to ", mAudio->MaxSampleRate(), " Hz");
            PostMessageToMessageQueue(kMessageSampleRateUnsupported, 3, 0, ParamValue::FromFloat(0.0f));
        } else if (mAudio->IsSampleRateSupported()) {
            // Back in range: an open sample-rate popup closes, on the message thread.
            juce::MessageManager::callAsync(
                WhileAlive([](BaseController& controller) { controller.ShowSampleRateUnsupportedPopup(); }));
        }
        rate = mAudio->ClampSampleRate(rate);
        if (mAudio->Mixer() == nullptr) {
            ControllerLog().LogArgs("init", CLog::kError, Location(__LINE__, "setupProcessing"),
                                    "No plugin mixer at this stage ");
        } else {
            std::optional<uint32_t> blockSize;
            if (mHostName == "Standalone Ondrel" && setup.maxSamplesPerBlock >= 1 && setup.maxSamplesPerBlock <= 4095)
                blockSize = static_cast<uint32_t>(setup.maxSamplesPerBlock);
            mAudio->Mixer()->SetSampleRate(blockSize, rate);
            // Every block's statistics go to this instance's recorder from now on.
            mAudio->StatisticsSink().SetRecorder(GetPerformanceManager());
            mAudio->Mixer()->SetStatisticsSink(&mAudio->StatisticsSink());
        }
        if (mAudio->DataManager() != nullptr) {
            // The host is not processing now: the rings may be replaced.
            for (uint32_t slot = 0; slot < ProcessDataManager::kSlotCount; ++slot)
                mAudio->DataManager()->SetFeedbackSampleRate(slot, rate);
            EngineStreamTransfer(mSlotTables[0][0].mInstrumentId, 0);
            for (uint32_t slot = 1; slot < static_cast<uint32_t>(kSlotCount); ++slot)
                if (mSlotTables[0][slot].mInstrumentId != 0)
                    EngineStreamTransfer(mSlotTables[0][slot].mInstrumentId, slot);
        }
        mAudio->SizeInputCopies(setup.maxSamplesPerBlock);
        // A chunk of a long block carries at most one queue per parameter.
        mAudio->Splitter().Prepare(getParameterCount());
        mAudio->Mix().SetFadeSteps(rate);
        mAudio->GatherBlockLines();
        AnnounceLatencyChange();
        CollapseFilledArenaChunksLater();
        return result;
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, "assert fail  => ", error.what(), "\n", "at file : ",
                                kSourceName, ":", __LINE__, "\n");
    } catch (...) {
        ControllerLog().LogArgs("internal", CLog::kError, "assert fail  => ", "false", "\n", "at file : ",
                                kSourceName, ":", __LINE__, "\n");
    }
    return kResultFalse;
}

tresult PLUGIN_API BaseController::setActive(TBool state)
{
    std::unique_lock<std::recursive_mutex> hostLock;
    if (mAudio)
        hostLock = std::unique_lock<std::recursive_mutex>(mAudio->HostLock());
    mRest.Hold();
    if (mAudio) {
        mAudio->SetHostActive(state != 0);
        mAudio->GatherBlockLines();
    }
    if (mAudio && mAudio->Mixer() != nullptr) {
        mAudio->Mixer()->SetProcessing(state != 0);
        // Blocks will come (or swaps must be completed): the exchange timer runs again.
        WakeExchange();
        if (state == 0) {
            // Pending swaps are completed on the message thread.
            MixState& mix = mAudio->Mix();
            for (uint32_t slot = 0; slot < ControllerAudioPath::kSlotCount; ++slot) {
                mix.mPartState[slot] = MixState::kNormal;
                mix.mPartFade[slot] = MixState::kNoFade;
                mAudio->Words(slot).mFadeWord.store(0);
                mAudio->Words(slot).mTransitionWord.store(3);
            }
        }
    }
    if (state != 0 && mHostName == "Ondrel AAX Wrapper" && mPanicParamId != -1) {
        ParamValue on = ParamValue::FromFloat(1.0f);
        SetParamValue(kSourceController, static_cast<uint32_t>(mPanicParamId), on);
        ParamValue off = ParamValue::FromFloat(0.0f);
        SetParamValue(kSourceController, static_cast<uint32_t>(mPanicParamId), off);
    }
    return kResultOk;
}

tresult PLUGIN_API BaseController::setProcessing(TBool state)
{
    // Paused processing holds no slot and runs no worker, as when inactive; the engines keep their state.
    std::unique_lock<std::recursive_mutex> hostLock;
    if (mAudio)
        hostLock = std::unique_lock<std::recursive_mutex>(mAudio->HostLock());
    mRest.Hold();
    if (mAudio && mAudio->Mixer() != nullptr && (state == 0 || mAudio->IsHostActive())) {
        mAudio->Mixer()->SetProcessing(state != 0);
        mAudio->GatherBlockLines();
        WakeExchange();
    }
    return kResultOk;
}

bool BaseController::IsAudioRunning()
{
    // Both taken: blocks that ran mark the audio path, blocks at rest their own line.
    const bool rested = mRest.TakeRan();
    return mAudio && (mAudio->TakeAudioRunning() || rested);
}

bool BaseController::ProcessEngine(Vst::ProcessData& data)
{
    PlugInsMixer* mixer = mAudio->Mixer();
    if (mixer == nullptr || mAudio->Manager() == nullptr)
        return false;
    RunTransitionStep();
    const bool rendered = mixer->Process(data, mAudio->Mix());
    RunFadeStep(data.numSamples);
    return rendered;
}

bool BaseController::RenderBlock(Vst::ProcessData& data)
{
    const bool rendered = ProcessEngine(data);
    // Whatever was not rendered leaves as zeros, never as the host's buffer contents.
    if (!rendered || !mIsInitialised || !mAudio->IsSampleRateSupported()) {
        ControllerAudioPath::SilenceOutputs(data);
        return true;
    }
    return mAudio->Mixer()->IsLastOutputZero();
}

tresult PLUGIN_API BaseController::process(Vst::ProcessData& data)
{
    // A block at rest: answered with zeros, its frames passed down with the next block that runs.
    if (mRest.Take(data))
        return kResultOk;
    if (!mAudio) {
        // Not initialised: silence.
        ControllerAudioPath::SilenceOutputs(data);
        return kResultOk;
    }
    PrefetchBlock();
    mAudio->MarkAudioRunning();
    tresult result = kResultOk;
    bool silent = false; // the first output bus known to hold +0: not clipped, flagged for the host
    try {
        PassRestedBlocks();
        mAudio->HideSilentInputs(data);
        mAudio->ProtectInputs(data);
        if (data.numSamples > 0 && data.numOutputs > 0) {
            if (data.numSamples <= static_cast<int32>(PlugInsMixer::kMaxFrames)) {
                silent = RenderBlock(data);
            } else {
                // Offline bounces pass longer blocks than the mixer takes: rendered in consecutive chunks.
                silent = true;
                for (int32 start = 0; start < data.numSamples; start += static_cast<int32>(PlugInsMixer::kMaxFrames)) {
                    const int32 frames = std::min(data.numSamples - start, static_cast<int32>(PlugInsMixer::kMaxFrames));
                    silent = RenderBlock(mAudio->Splitter().Chunk(data, start, frames)) && silent;
                }
            }
        } else if (data.inputParameterChanges != nullptr && mAudio->Mixer() != nullptr) {
            mAudio->Mixer()->FlushSlotParameters(data.inputParameterChanges);
        }
        // The note-activity parameter is set from the processor host's timer.
        if (HasNoteEvent(data.inputEvents))
            mAudio->MarkNoteActivity();
        mAudio->WakeExchangeIfPending();
    } catch (const std::exception& error) {
        ControllerLog().LogArgs("internal", CLog::kError, "assert fail  => ", "false", "\n", "at file : ",
                                kSourceName, ":", __LINE__, "\n", "Error in BaseController process : ", error.what());
        silent = false;
        result = kResultFalse;
    } catch (...) {
        ControllerLog().LogArgs("internal", CLog::kError, "assert fail  => ", "false", "\n", "at file : ",
                                kSourceName, ":", __LINE__, "\n", "Unknown error in BaseController process");
        silent = false;
        result = kResultFalse;
    }
    if (data.numSamples > 0 && data.numOutputs > 0)
        ControllerAudioPath::FlagFirstBusSilence(data, silent);
    OutputSoftClipper::ClipOutputs(data, silent ? 1 : 0);
    mAudio->RestoreInputs(data);
    ArmRest(data, silent && result == kResultOk);
    return result;
}

void BaseController::ArmRest(const Vst::ProcessData& data, bool silent)
{
    // Only after a block the engine took as a still run, on the mixer's one pass.
    const PlugInsMixer* mixer = mAudio->Mixer();
    if (silent && mixer != nullptr && mIsInitialised && mAudio->IsSampleRateSupported() &&
        data.numSamples <= static_cast<int32>(PlugInsMixer::kMaxFrames) && mixer->WasLastBlockStill())
        mRest.Arm(data, mixer->LastStillHearsNoInput());
    else
        mRest.Disarm();
}

void BaseController::PassRestedBlocks()
{
    const auto owed = static_cast<uint32_t>(mRest.OwedBlocks());
    if (owed == 0)
        return;
    mRest.ClearOwed();
    if (PlugInsMixer* mixer = mAudio->Mixer()) {
        RestingHostBlocks::OwedBlock block(mRest);
        mixer->PassRestedBlocks(block.Data(), owed, mAudio->Mix());
    }
}

void BaseController::ApplyNoteActivity()
{
    if (!mAudio || !mAudio->TakeNoteActivity())
        return;
    static const int kMidiEventIndex = ReservedParamIds::CommonIndex("MidiEvent");
    const uint64_t id = kMidiEventIndex < 0 ? 0 : GetCommonParamId(kMidiEventIndex, 0);
    if (!OptionalParamId::IsFound(id))
        return;
    ParamValue on = ParamValue::FromFloat(1.0f);
    SetParamValue(kSourceMidi, static_cast<uint32_t>(OptionalParamId::IdOf(id)), on);
}

void BaseController::StopProcessorHost()
{
    if (!mAudio)
        return;
    // The mixer and the manager stop before the data manager they read goes. The
    // holder itself stays until the controller goes: its lock keeps the processor
    // host's timer, on the message thread, from reading what is being freed.
    mAudio->StopProcessorHostTimer();
    std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
    mAudio->DestroyProcessorHost();
}

} // namespace Ondrel::WrapperLib
