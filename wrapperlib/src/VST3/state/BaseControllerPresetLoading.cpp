// What the preset manager's two-step load asks of the controller: the loading
// flags, the load-target records of an asynchronous load and their hand-over
// to the live records, the engine binding and the host's refresh.
#include "VST3/controller/BaseController.h"
#include "VST3/parameters/HostParameterLookup.h"
#include "VST3/controller/ControllerLog.h"

#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "OndrelProcessor/plugins/PluginSlot.h"
#include "OndrelProcessor/plugins/SlotBindingContext.h"
#include "Params/BaseParameter.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamFlags.h"
#include "Params/ParamIds.h"
#include "Params/ParameterDescriptor.h"
#include "VST3/controller/ControllerAudioPath.h"

#include <mutex>
#include <optional>

namespace Ondrel::WrapperLib {
namespace {

constexpr int32_t kSourceEndOfPresetLoad = 4;

bool IsLoadedByPreset(const ParameterDescriptor& descriptor)
{
    return descriptor.HasFlag(ParamFlags::kSavedInPreset) || descriptor.HasFlag(ParamFlags::kResetOnLoad);
}

// The live parameter takes the load-target one's value; marked changed when it differs.
void TakeLoadedValue(BaseParameter& live, const BaseParameter& loaded)
{
    if (live.GetValue() == loaded.GetValue() && loaded.GetValue().IsFloat())
        return;
    ParamValue value = loaded.GetValue();
    live.MarkChanged();
    live.SetValue(std::move(value), static_cast<uint32_t>(kSourceEndOfPresetLoad), BaseParameter::kNotifyNever);
}

} // namespace

bool BaseController::HasProcessor() const
{
    return mAudio && mAudio->Manager() != nullptr && mAudio->Manager()->GetActiveSlotCount() > 0 &&
           mAudio->Manager()->GetSlotHandler(0) != nullptr;
}

bool BaseController::IsProcessorRunning()
{
    return HasProcessor() && IsAudioRunning();
}

std::atomic<int32_t>* BaseController::GetFadeWord(uint32_t part)
{
    if (!mAudio || part >= static_cast<uint32_t>(kSlotCount))
        return nullptr;
    return &mAudio->Words(part).mFadeWord;
}

void BaseController::WakeRestingAudio()
{
    mRest.Hold();
}

bool BaseController::IsPartTransitionActive() const
{
    if (!mAudio)
        return false;
    for (uint32_t part = 0; part < static_cast<uint32_t>(kSlotCount); ++part)
        if (mAudio->Words(part).mTransitionWord.load() != 0)
            return true;
    return false;
}

void BaseController::PrepareLoadTargets()
{
    for (int part = 0; part < kSlotCount; ++part) {
        const uint32_t instrumentId = mSlotTables[0][static_cast<size_t>(part)].mInstrumentId;
        SlotRecord& target = mSlotTables[1][static_cast<size_t>(part)];
        if (target.mInstrumentId != instrumentId || target.mInternalParameters.empty())
            AddSlotParameters(1, part, instrumentId);
        // A part this load does not switch keeps its own folder and table when step 2 runs.
        target.mPreferencesFolder = mSlotTables[0][static_cast<size_t>(part)].mPreferencesFolder;
        const std::lock_guard<std::mutex> lock(mSlotMidiControllersLock);
        mLoadedSlotMidiControllers[static_cast<size_t>(part)] = mSlotMidiControllers[static_cast<size_t>(part)];
    }
}

void BaseController::RefreshParamsAfterPresetLoad(uint32_t part)
{
    if (part >= static_cast<uint32_t>(kSlotCount))
        return;
    const InstrumentParamDescArray& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    for (uint32_t each = part; each < static_cast<uint32_t>(kSlotCount); ++each) {
        const uint32_t instrumentId = mSlotTables[1][each].mInstrumentId;
        // A part switched to another instrument by the load: what the part held goes now (its
        // preferences saved to its own folder, its view closed), then the loaded instrument's
        // parameters, preference folder and MIDI controller table become the live ones.
        if (mSlotTables[0][each].mInstrumentId != instrumentId) {
            if (each != 0)
                ReleaseSlotContent(each);
            AddSlotParameters(0, static_cast<int>(each), instrumentId);
            TakeLoadedSlotSettings(each);
        }
        const ParameterDescriptors* descriptors = table.Find(instrumentId);
        if (descriptors != nullptr) {
            SlotData loaded = MakeSlotData(1, static_cast<int>(each));
            SlotData live = MakeSlotData(0, static_cast<int>(each));
            const auto take = [&](uint32_t id, const ParameterDescriptor& descriptor) {
                if (!IsLoadedByPreset(descriptor))
                    return;
                auto* from = dynamic_cast<BaseParameter*>(GetParamFromId(loaded, id));
                auto* to = dynamic_cast<BaseParameter*>(GetParamFromId(live, id));
                if (from != nullptr && to != nullptr)
                    TakeLoadedValue(*to, *from);
            };
            const auto& internal = descriptors->GetInternalDescriptors();
            for (uint32_t index = 0; index < internal.size(); ++index)
                take(ParamIds::Make(each, index, true), internal[index]);
            const auto& host = descriptors->GetVstDescriptors();
            for (uint32_t index = 0; index < host.size(); ++index)
                take(ParamIds::Make(each, index, false), host[index]);
        }
        // Part 0 stands for every part.
        if (part != 0)
            break;
    }
}

void BaseController::ApplySlotChange(uint32_t part, bool /*asynchronous*/)
{
    // Mapping rows and macros have no slot content of their own in this
    // instrument yet: only the listener registrations made during the load join.
    for (uint32_t each = part; each < static_cast<uint32_t>(kSlotCount); ++each) {
        mListenerRegistry.MergePending(each);
        if (part != 0)
            break;
    }
}

void BaseController::SetPresetLoadingFlag(bool loading)
{
    if (loading) {
        mHostValuesDuringLoad.Begin();
        mPresetLoading.store(true);
        return;
    }
    mPresetLoading.store(false);
    // What the host handed over since the preset's values went in (the load's own notice is out).
    if (ApplyHostValuesKeptDuringLoad(true) > 0)
        NotifyHostParamValuesChanged();
}

size_t BaseController::ApplyHostValuesKeptDuringLoad(bool stop)
{
    size_t applied = 0;
    const uint32_t first = FirstMidiHelper();
    for (const HostValuesDuringLoad::Kept& kept : mHostValuesDuringLoad.Take(stop)) {
        const VstParam* parameter = HostValueParameter(kept.mTag);
        if (parameter == nullptr || parameter->HostHandOvers() != kept.mHandOver)
            continue; // a newer host value came the usual way
        try {
            HandleHostValue(kept.mTag, kept.mValue, first);
            ++applied;
        } catch (const std::exception& error) {
            ControllerLog().LogArgs("parameters", CLog::kError, "a host value kept during a preset load: ", error.what());
        }
    }
    return applied;
}

void BaseController::NotifyHostParamValuesChanged()
{
    ForgetDoubtedHostValues();
    if (HostAttached())
        mHostHandler->restartComponent(Steinberg::Vst::kParamValuesChanged);
}

void BaseController::NotifyHostOfOwnValueChanges(Steinberg::int32 also)
{
    if (HostAttached())
        mHostHandler->TellOwnValueChanges(also);
}

bool BaseController::BindSlotEngine(uint32_t part, bool usePresetLists)
{
    if (!mAudio || mAudio->Manager() == nullptr)
        return true;
    std::lock_guard<std::recursive_mutex> hostLock(mAudio->HostLock());
    PlugInsManager& manager = *mAudio->Manager();
    if (part >= manager.GetActiveSlotCount() || part >= static_cast<uint32_t>(kSlotCount))
        return true;
    std::vector<BaseParameter*> visible;
    const std::optional<SlotBindingContext> context = MakeBindingContext(part, visible);
    if (!context)
        return true;
    return manager.BindParameters(manager.GetActiveSlots().at(part), usePresetLists, *context);
}

std::optional<SlotBindingContext> BaseController::MakeBindingContext(uint32_t part,
                                                                     std::vector<BaseParameter*>& visible)
{
    SlotRecord& record = mSlotTables[0][part];
    const ParameterDescriptors* descriptors =
        CSingleton<InstrumentParamDescArray>::GetInstance()->Find(record.mInstrumentId);
    if (descriptors == nullptr)
        return std::nullopt;
    visible.clear();
    visible.reserve(descriptors->GetVstDescriptors().size());
    for (uint32_t index = 0; index < descriptors->GetVstDescriptors().size(); ++index) {
        if (part == 0)
            visible.push_back(FindHostParameter(parameters, ParamIds::Make(0, index, false)));
        else
            visible.push_back(index < record.mSlotHostParameters.size() ? record.mSlotHostParameters[index].get()
                                                                        : nullptr);
    }
    SlotBindingContext context;
    context.mInstrumentId = record.mInstrumentId;
    context.mInternalParams = &record.mInternalParameters;
    context.mVstParams = &visible;
    context.mPart = part;
    return context;
}

} // namespace Ondrel::WrapperLib
