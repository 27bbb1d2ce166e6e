// Binding of the host's parameters to the engine's parameters by name, and the
// engine output tables of the parts.
#include "OndrelProcessor/content/IParametersModifier.h"
#include "PlugInHandler.h"
#include "PlugInsManager.h"
#include "PrePlugInHandler.h"
#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"
#include "SlotBindingContext.h"
#include "Params/BaseParameter.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/InstrumentParamDescProxy.h"
#include "Params/InternalParam.h"
#include "Params/ParamIds.h"

#include "log/CLog.h"

#include <IProcessor.h>

#include <thread>
#include <utility>

namespace Ondrel::WrapperLib {

namespace {
constexpr const char* kPresetLoadingName = "PresetLoading";
constexpr uint32_t kPresetLoadingReservedIndex = 4;

// An optional is returned because 0 can be a genuine index and could not also mean that the name
// is unknown.
std::optional<uint32_t> FindEngineIndex(const PlugInHandler& handler, const std::string& name)
{
    const auto& ids = handler.GetParameterIds();
    const auto found = ids.find(name);
    return found == ids.end() ? std::nullopt : std::optional<uint32_t>(found->second);
}

// The parameter object of an id within the part; null when the context has none.
const BaseParameter* ParameterObject(const SlotBindingContext& context, uint32_t index)
{
    // The flag picks the list and the remainder is the position in it: kInternalFlag + 3 reads the
    // fourth internal parameter, a plain 3 the fourth visible one. Internal parameters are stored
    // as objects and visible ones as pointers, hence the address-of in one branch only.
    const uint32_t position = ParamIds::WithoutInternalFlag(index);
    if (ParamIds::IsInternal(index))
        return context.mInternalParams && position < context.mInternalParams->size()
                   ? &(*context.mInternalParams)[position]
                   : nullptr;
    return context.mVstParams && position < context.mVstParams->size() ? (*context.mVstParams)[position] : nullptr;
}

// FNV-1a over a data value's bytes.
uint64_t DigestOf(const ParamValue& value)
{
    // A null or empty value keeps this starting constant, so two empty values compare as
    // unchanged.
    uint64_t digest = 14695981039346656037ull;
    const auto* bytes = static_cast<const unsigned char*>(value.GetData());
    for (size_t index = 0; bytes != nullptr && index < value.GetSize(); ++index)
        digest = (digest ^ bytes[index]) * 1099511628211ull;
    return digest;
}

// A value already scaled for the engine. The descriptor is only pointed to and must stay in place
// until the list has been sent.
struct FloatToSend {
    const ParameterDescriptor* mDescriptor;
    float mValue;
};
// Points at the live parameter value instead of copying it, since data can be large; the parameter
// must not go away between collecting and sending.
struct DataToSend {
    uint32_t mEngineIndex;
    const ParamValue* mValue;
};
} // namespace

// Binds each parameter of the instrument once per engine. The per-parameter call stands left of
// &&, so a failure marks the result but the remaining parameters are still bound.
bool PlugInsManager::InitSlotBindings(PluginSlot& slot, const SlotBindingContext& context)
{
    if (!slot.mNeedsBinding)
        return true;
    // Cleared before the work starts, so a binding that fails is not repeated on the next load;
    // only a newly initialised engine sets the mark again.
    slot.mNeedsBinding = 0;
    ParameterDescriptors* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(context.mInstrumentId);
    if (descriptors == nullptr)
        return false;
    const uint32_t part = context.mPart;
    bool result = true;
    const auto& internals = descriptors->GetInternalDescriptors();
    for (uint32_t i = 0; i < internals.size(); ++i) {
        // This index is counted within the part and carries the internal flag, which is how the
        // descriptor table addresses it. The id made below also contains the part, as the
        // controller needs it.
        const uint32_t index = ParamIds::kInternalFlag + i;
        result = InitBindingParamId(slot, ParamIds::Make(part, i, true), part, index, internals[i], *descriptors,
                                    context) && result;
    }
    const auto& visible = descriptors->GetVstDescriptors();
    for (uint32_t i = 0; i < visible.size(); ++i)
        result = InitBindingParamId(slot, ParamIds::Make(part, i, false), part, i, visible[i], *descriptors, context) &&
                 result;
    return result;
}

// Resolves the engine name to indices, records them in the descriptor, registers transition
// behaviour and finally gives the engine a first value. Parameters that do not concern this engine
// count as success.
bool PlugInsManager::InitBindingParamId(PluginSlot& slot, uint32_t id, uint32_t part, uint32_t index,
                                        const ParameterDescriptor& descriptor, ParameterDescriptors& descriptors,
                                        const SlotBindingContext& context)
{
    if (part >= mActiveSlots.size()) {
        OLOG("parameters", CLog::kError, "InitBindingParamId: slot id out of range: ", part);
        return false;
    }
    // An instrument's descriptors can address different processors, so the ones meant for another
    // processor are passed over without an error.
    if (!slot.mHandler || slot.mProcessorId != descriptor.mProcessorInstance ||
        descriptor.mProcessorTarget == ProcessorTarget::kNotSent)
        return true;
    PlugInHandler& handler = *slot.mHandler;
    const std::string& name = descriptor.mProcessorParamName;
    if (name.empty()) {
        OLOG("parameters", CLog::kError, "the parameter ", descriptor.mName,
             " did not provide processor_paramname informations and can't be connected");
        return true;
    }
    // BindParameters sends this parameter itself, 1 before the values and 0 after them. Excluding
    // it from normal sending keeps a stored value from disturbing that bracket.
    if (name == kPresetLoadingName) {
        descriptors.SetShouldBeSentToEngine(index, false);
        return true;
    }
    const int32_t target = descriptor.mProcessorTarget;
    // The main index belongs to the pre-processor for a pre-processor parameter and to the engine
    // otherwise. A shared name found at 12 in the engine and at 3 in the pre-processor gives main
    // 12 and secondary 3. A shared parameter without a pre-processor handler is bound to the
    // engine alone.
    uint32_t mainIndex = 0;
    std::optional<uint32_t> secondary;
    if (target == ProcessorTarget::kPreProcessor) {
        if (!mPreProcessorHandler) {
            OLOG("internal", CLog::kError, "could not set bindinginfo of the descriptor ");
            return false;
        }
        const std::optional<uint32_t> found = FindEngineIndex(*mPreProcessorHandler, name);
        if (!found)
            return ReportUnboundParameter(descriptors, index, descriptor, *mPreProcessorHandler);
        mainIndex = *found;
    } else {
        const std::optional<uint32_t> found = FindEngineIndex(handler, name);
        if (!found)
            return ReportUnboundParameter(descriptors, index, descriptor, handler);
        mainIndex = *found;
        if (target == ProcessorTarget::kShared && mPreProcessorHandler) {
            const std::optional<uint32_t> pre = FindEngineIndex(*mPreProcessorHandler, name);
            if (!pre)
                return ReportUnboundParameter(descriptors, index, descriptor, *mPreProcessorHandler);
            mPreProcessorHandler->SetSharedParameterLink(*pre, mainIndex);
            secondary = pre;
        }
    }
    // Has to come before the registrations below, which read the resolved indices back from the
    // descriptor.
    if (!descriptors.SetDescriptorPlugInsBinding(index, secondary, mainIndex)) {
        OLOG("internal", CLog::kError, "could not set bindinginfo of the descriptor ");
        return false;
    }
    // The pre-processor's own index is preferred: main 12 with secondary 3 registers 3, while a
    // parameter without a secondary index registers its main one.
    if (descriptor.mSendToPreproDuringTransition)
        handler.AddSendToPreProcessorDuringTransition(descriptor.mSecondaryEngineParamIndex.value_or(descriptor.mEngineParamIndex));
    // Both indices are registered, so a shared parameter is recognised as a trigger under either
    // number.
    if (descriptor.mTriggerTransition) {
        handler.AddTransitionTrigger(descriptor.mEngineParamIndex);
        if (descriptor.mSecondaryEngineParamIndex)
            handler.AddTransitionTrigger(*descriptor.mSecondaryEngineParamIndex);
    }
    // Such a parameter is bound by now but gets no initial value, so loading leaves the engine's
    // own setting alone.
    if (descriptor.HasFlag(ParamFlags::kIgnoreOnLoad))
        return true;
    if (descriptor.mDefaultValue.IsFloat()) {
        float value = descriptor.mDefaultValue.GetFloat();
        // The controller's current value takes precedence over the declared default, which is used
        // only when there is no controller. A controller that cannot give a value makes the
        // binding fail.
        if (mController) {
            const std::optional<float> current = mController->GetNormalizedValue(id, context);
            if (!current)
                return false;
            value = *current;
        }
        // The packet is built by the handler whose parameter list the index refers to, since the
        // same number can mean something else in the other one. Delivery still goes through the
        // slot's handler.
        PlugInHandler& packer = target == ProcessorTarget::kPreProcessor && mPreProcessorHandler ? *mPreProcessorHandler
                                                                                                  : handler;
        ParameterPacket packet;
        if (!packer.CreateParameterPacket(descriptor, packet, value) ||
            !handler.SetParameterValue(descriptor, packet.mValue)) {
            OLOG("parameters", CLog::kWarning, "set parameter failed for param ", descriptor.mName, " param id ", id);
            return false;
        }
        return true;
    }
    size_t size = descriptor.mDefaultValue.GetSize();
    const void* data = descriptor.mDefaultValue.GetData();
    if (mController)
        data = mController->GetParamData(id, size);
    // Data values of pre-processor parameters are not sent from here; the binding itself is
    // complete, so this is a success.
    if (target == ProcessorTarget::kPreProcessor)
        return true;
    // Sends the data under the main index and then, for a shared parameter, under the secondary
    // one.
    for (const std::optional<uint32_t> key : {std::optional<uint32_t>(descriptor.mEngineParamIndex),
                                             descriptor.mSecondaryEngineParamIndex.Load()}) {
        if (!key)
            continue;
        // Made anew for each call because it is passed by address, so a size changed by the first
        // call cannot reach the second.
        int32_t size32 = static_cast<int32_t>(size);
        if (!handler.SetParameterData(*key, data, &size32)) {
            OLOG("parameters", CLog::kWarning, "set parameter data failed for param ", descriptor.mName, " param id ",
                 id);
            return false;
        }
    }
    return true;
}

bool PlugInsManager::ReportUnboundParameter(ParameterDescriptors& descriptors, uint32_t index,
                                            const ParameterDescriptor& descriptor, const PlugInHandler& handler)
{
    // True for a shared parameter with at least one side unresolved, for example secondary 3 but
    // no main index. That case is an error even for a reserved parameter, and the log shows both
    // indices so the missing side can be seen.
    const bool sharedNotBound = descriptor.mProcessorTarget == ProcessorTarget::kShared &&
                                (!descriptor.mSecondaryEngineParamIndex ||
                                 descriptor.mEngineParamIndex == PlugInHandler::kNoParameter);
    if (!sharedNotBound) {
        // A reserved parameter may be absent from an engine: it is taken out of sending and
        // reported as success.
        if (descriptors.IsReservedParamIndex(index)) {
            descriptors.SetShouldBeSentToEngine(index, false);
            return true;
        }
        OLOG("parameters", CLog::kError, "param `", descriptor.mProcessorParamName, "` not found in the engine `",
             handler.GetName(), "`. Meaning VST not recognized");
        return false;
    }
    const std::optional<uint32_t> secondary = descriptor.mSecondaryEngineParamIndex;
    OLOG("parameters", CLog::kError, "param `", descriptor.mProcessorParamName,
         "` with flag `SharedByPreAndProcessor` not found in the engine `", handler.GetName(),
         "`. PreProcessorParamId is: `", secondary ? std::to_string(*secondary) : std::string("nullop"),
         "`. ProcessorParamId is: `", uint32_t(descriptor.mEngineParamIndex), "`");
    return false;
}

// Brings a slot's engine to the current parameter values. The order matters: announce the load,
// stop sounding notes, bind names, collect values, send data and then floats, end the
// announcement, and run the engine once. The hook is called between the long steps, and an empty
// slot is a success.
bool PlugInsManager::BindParameters(PluginSlot& slot, bool usePresetLists, const SlotBindingContext& context,
                                    const ProgressHook& hook)
{
    if (!slot.mHandler)
        return true;
    PlugInHandler& handler = *slot.mHandler;
    const uint32_t part = context.mPart;
    InstrumentParamDescArray& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    ParameterDescriptors* descriptors = table.Find(context.mInstrumentId);

    // The engine is told that a preset load is under way while the values arrive.
    std::optional<ParameterDescriptor> presetLoading;
    if (mController && part <= 2) {
        const std::optional<uint32_t> id =
            mController->GetReservedParamId(kPresetLoadingReservedIndex, part, mController->IsPreviewMode());
        if (id && *id != ParamIds::kInvalid) {
            const InstrumentParamDescProxy& proxy = mController->GetParamDescProxy();
            const uint32_t idPart = ParamIds::GetPart(*id);
            // The descriptor table counts within a part, so the part is dropped from the id while
            // the internal flag is kept to select the right kind.
            const uint32_t within = ParamIds::GetIndex(*id) | (*id & ParamIds::kInternalFlag);
            // Worked on as a copy, so the indices resolved below do not alter the shared
            // descriptor. They are looked up directly because InitSlotBindings has not run yet.
            ParameterDescriptor copy;
            if (idPart >= proxy.GetSlotCount())
                OLOG("internal", CLog::kError, "out of range param id ", *id, ". Deduced slot id :", idPart);
            else
                copy = proxy.GetDescriptor(context.mInstrumentId, within);
            const std::optional<uint32_t> main = FindEngineIndex(handler, copy.mProcessorParamName);
            const std::optional<uint32_t> pre = handler.GetPreProcessorParameterId(copy.mProcessorParamName);
            if (main || pre) {
                // Found at 7 in the engine only, the copy targets the processor with index 7.
                // Found at 2 in the pre-processor only, it targets that one with 2 as its main
                // index. Found in both, it becomes shared, with the pre-processor's index as
                // secondary.
                copy.mEngineParamIndex = main ? *main : *pre;
                copy.mSecondaryEngineParamIndex = main ? pre : std::nullopt;
                copy.mProcessorTarget = main ? (pre ? ProcessorTarget::kShared : ProcessorTarget::kProcessor)
                                             : ProcessorTarget::kPreProcessor;
                handler.SetParameterValue(copy, 1.0f);
                // Kept for the closing 0 at the end of the load. When neither side knows the name
                // it stays empty and no signal is sent at all.
                presetLoading = std::move(copy);
            }
        }
    }

    bool soundsOffResult = true;
    if (descriptors) {
        if (const std::optional<uint32_t> within = descriptors->FindParamId("VST3_CtrlAllSoundsOff")) {
            const ParameterDescriptor& descriptor = descriptors->GetDescriptor(*within);
            if (const std::optional<uint32_t> found = FindEngineIndex(handler, descriptor.mProcessorParamName)) {
                // This runs ahead of InitSlotBindings, so the descriptor may have no indices yet.
                // If either is missing, it is bound here so that the two sends below have a
                // target.
                if (!(static_cast<int32_t>(descriptor.mEngineParamIndex) >= 0 && descriptor.mSecondaryEngineParamIndex))
                    soundsOffResult = descriptors->SetDescriptorPlugInsBinding(
                        *within, handler.GetPreProcessorParameterId(descriptor.mProcessorParamName), *found);
                // A press and a release: the 1 asks for silence and the 0 makes the control ready
                // for the next request. Sent before the new values, it clears notes of the old
                // patch first.
                handler.SetParameterValue(descriptor, 1.0f);
                handler.SetParameterValue(descriptor, 0.0f);
            }
        }
    }

    // Must precede the collecting below, which copies engine indices out of the descriptors and
    // scales values with them.
    const bool bindingResult = InitSlotBindings(slot, context);
    // Follows the binding because the table entries copy the resolved engine indices. A reload
    // into the same processor keeps its tables.
    if (part < mReadTables.size() && mReadTables[part].mProcessorId != slot.mProcessorId)
        RebuildOutputTables(slot, context);
    if (hook)
        hook();

    // Everything is collected before anything is sent, so the engine receives the values in one
    // run without lookups in between.
    std::vector<FloatToSend> floats;
    std::vector<DataToSend> datas;
    if (descriptors) {
        auto listOf = [usePresetLists](const ParameterDescriptors::SaveLists& lists) -> const auto& {
            return usePresetLists ? lists.mPreset : lists.mState;
        };
        // The save lists keep indices without the internal flag: the list says which kind they are.
        auto collectFloat = [&](const ParameterDescriptors::IdRecord& record, uint32_t kindFlag) {
            const auto& [index, descriptor] = record;
            const BaseParameter* parameter = ParameterObject(context, index | kindFlag);
            if (parameter == nullptr || !parameter->GetValue().IsFloat())
                return;
            // An unchanged parameter marked for optimised loading is skipped only while the
            // transition kind is 0; with another kind it is sent like the rest.
            if (descriptor->HasFlag(ParamFlags::kOptimizedLoad) && !parameter->HasChanged() && mTransitionKind == 0)
                return;
            // Scaling works on this local copy, so the parameter object keeps its own value.
            float value = parameter->GetValue().GetFloat();
            handler.ScaleValueForProcessor(*descriptor, &value);
            floats.push_back({descriptor, value});
        };
        auto collectFloats = [&](const std::vector<ParameterDescriptors::IdRecord>& records, uint32_t kindFlag) {
            for (const auto& record : records)
                collectFloat(record, kindFlag);
        };
        // Held requests the load released go first, the last declared first: the engine groups
        // some of them (step, reset, run) and repeats the requests still held whenever one of its
        // group changes; released last first, the run request, a toggle, is never repeated (a
        // repeated reset is harmless: the end of the load resets the sequencer anyway).
        for (const auto* lists : {&descriptors->GetInternalFloatSaveLists(), &descriptors->GetVstSaveLists()}) {
            // The two lists are told apart by address, and the flag restores the kind that the
            // stored index leaves out. Without it an internal index 3 would read the fourth
            // visible parameter.
            const uint32_t kindFlag = lists == &descriptors->GetVstSaveLists() ? 0u : ParamIds::kInternalFlag;
            for (auto record = lists->mReset.rbegin(); record != lists->mReset.rend(); ++record)
                collectFloat(*record, kindFlag);
        }
        collectFloats(listOf(descriptors->GetInternalFloatSaveLists()), ParamIds::kInternalFlag);
        for (const auto& [index, descriptor] : listOf(descriptors->GetInternalDataSaveLists())) {
            if (const BaseParameter* parameter = ParameterObject(context, index | ParamIds::kInternalFlag))
                datas.push_back({descriptor->mEngineParamIndex, &parameter->GetValue()});
        }
        collectFloats(listOf(descriptors->GetVstSaveLists()), 0u);
        // Appended last, so a voice limit arrives after a value from the save lists for the same
        // parameter and takes effect over it.
        if (mController) {
            for (const auto& [id, normalised] : mController->GetVoiceLimitValues(part)) {
                const ParameterDescriptor& descriptor =
                    descriptors->GetDescriptor(ParamIds::GetIndex(id) | (id & ParamIds::kInternalFlag));
                if (descriptor.mProcessorTarget == ProcessorTarget::kNotSent)
                    continue;
                float value = normalised;
                handler.ScaleValueForProcessor(descriptor, &value);
                floats.push_back({&descriptor, value});
            }
        }
    }
    if (hook)
        hook();
    // Data blocks go ahead of the floats, so a float that refers to loaded data finds the new
    // content in the engine.
    for (const DataToSend& data : datas) {
        int32_t size = static_cast<int32_t>(data.mValue->GetSize());
        handler.SetParameterData(data.mEngineIndex, data.mValue->GetData(), &size);
    }
    for (const FloatToSend& value : floats)
        handler.SetParameterValue(*value.mDescriptor, value.mValue);
    if (hook)
        hook();
    // Comes after the last value, as the engine is meant to treat everything up to this 0 as part
    // of the load.
    if (presetLoading)
        handler.SetParameterValue(*presetLoading, 0.0f);
    // A load while playing: the old patch's rendered sound goes, the engine's blocks stay where the
    // host's frames put them (a new start restarts them in SetUpProcessing).
    handler.SilenceCarriedOutput();

    const bool result = bindingResult && soundsOffResult;
    if (result)
        OLOG("parameters", CLog::kNotice, "[XML] Binding between vst3 and engine parameters OK");
    else
        OLOG("parameters", CLog::kError, "[XML] Binding between vst3 and engine parameters FAILED for slot ", part);
    // Runs even when the binding failed, so the values that were accepted are still processed.
    RunBindingProcessCall(handler);
    return result;
}

// Gives both tables of a part a fresh, identical list of the engine values to watch, each entry
// starting from the parameter's current value.
void PlugInsManager::RebuildOutputTables(PluginSlot& slot, const SlotBindingContext& context)
{
    const uint32_t part = context.mPart;
    // The words of all parts are taken in rising order, the same order as in SwapOutputTables, so
    // the two cannot wait for each other in a circle.
    for (uint32_t other = 0; other < mActiveSlots.size(); ++other)
        LockWithYield(mLockC[other], 1);
    EngineOutputTable& write = mWriteTables[part];
    EngineOutputTable& read = mReadTables[part];
    for (EngineOutputTable* outputTable : {&write, &read}) {
        outputTable->mSavedEntries.clear();
        outputTable->mUnsavedEntries.clear();
        outputTable->mProcessorId = slot.mProcessorId;
        // Makes the next refresh report a change even if the engine's values equal the starting
        // ones, so the new set of entries reaches the reader.
        outputTable->mRebuilt = true;
    }
    if (const ParameterDescriptors* descriptors =
            CSingleton<InstrumentParamDescArray>::GetInstance()->Find(context.mInstrumentId)) {
        for (const auto& [index, descriptor] : descriptors->GetEngineListenerParams()) {
            const uint32_t engineIndex = descriptor->mEngineParamIndex;
            if (descriptor->mProcessorParamName.empty() || static_cast<int32_t>(engineIndex) <= 0)
                continue;
            const BaseParameter* parameter = ParameterObject(context, index);
            int32_t valueCount = 0;
            // The number of values comes from whichever side owns the index; an engine index
            // missing from the info map counts as 0 values.
            if (descriptor->mProcessorTarget == ProcessorTarget::kPreProcessor) {
                valueCount = static_cast<int32_t>(slot.mHandler->GetPreProcessorValueCount(engineIndex));
            } else {
                const auto& infos = slot.mHandler->GetParameterInfoMap(descriptor->mProcessorTarget);
                const auto found = infos.find(engineIndex);
                valueCount = found == infos.end() ? 0 : static_cast<int32_t>(found->second.mValueCount);
            }
            // The starting value also fixes the entry's kind, since RefreshOutputTable asks it
            // whether to read a float or data. Without a parameter object the entry starts as an
            // empty value.
            EngineOutputEntry entry{index, engineIndex, parameter ? parameter->GetValue() : ParamValue(), valueCount};
            // Entries in the saved list are read on each refresh, the others only while the
            // controller wants them, so this choice decides how current a value stays when no
            // editor shows the part.
            const bool saved = descriptor->HasFlag(ParamFlags::kSavedInState | ParamFlags::kSavedInPreset |
                                                   ParamFlags::kSavedInPrefFile);
            (saved ? write.mSavedEntries : write.mUnsavedEntries).push_back(std::move(entry));
        }
    }
    // Both tables need the same entries in the same order, because a swap turns one into the other
    // without matching them up.
    read.mSavedEntries = write.mSavedEntries;
    read.mUnsavedEntries = write.mUnsavedEntries;
    for (uint32_t other = 0; other < mActiveSlots.size(); ++other)
        mLockC[other].exchange(0);
}

// Gives the engine one offline process call after its parameters have been set. The output lands
// in scratch buffers and is not used.
void PlugInsManager::RunBindingProcessCall(PlugInHandler& handler)
{
    if (!handler.IsInitialised() || handler.GetProcessor() == nullptr)
        return;
    const Processor::Info_V6& info = handler.GetProcessorInfo();
    // The block is as long as the reported latency, so 64 gives 64 frames and 0 gives an empty
    // call. The clamp matters because a count of -1 would otherwise become 4294967295 when made
    // unsigned.
    const uint32_t frames = static_cast<uint32_t>(std::max(0, info.mLatency));
    const uint32_t counts[3] = {static_cast<uint32_t>(std::max(0, info.mInputCount)),
                                static_cast<uint32_t>(std::max(0, info.mOutputCount)),
                                static_cast<uint32_t>(std::max(0, info.mFeedbackStreamCount))};
    for (int kind = 0; kind < 3; ++kind) {
        mScratchBuffers[kind].resize(counts[kind]);
        mScratchPointers[kind].resize(counts[kind]);
        for (uint32_t n = 0; n < counts[kind]; ++n) {
            mScratchBuffers[kind][n].resize(frames, 0.0f);
            // Read after the resize, which may move the samples; a pointer kept from an earlier
            // call could refer to released memory.
            mScratchPointers[kind][n] = mScratchBuffers[kind][n].data();
        }
    }
    OndrelProcessData data{};
    data.mOffline = 1;
    data.mSampleRate = mSampleRate;
    data.mTempo = 120.0f;
    data.mPlaying = 0;
    data.mTransport = {1, mSampleRate, 120.0f, 0};
    data.mMusicalPosition = 0.0f;
    // A kind without channels is passed as null with count 0 rather than as a pointer into an
    // empty vector.
    data.mInputs = counts[0] ? mScratchPointers[0].data() : nullptr;
    data.mInputCount = counts[0];
    data.mOutputs = counts[1] ? mScratchPointers[1].data() : nullptr;
    data.mOutputCount = counts[1];
    data.mFeedback = counts[2] ? mScratchPointers[2].data() : nullptr;
    data.mFeedbackCount = counts[2];
    data.mFrameCount = frames;
    handler.GetProcessor()->Process(AsEngineRecord(data));
}

// Reads the engine's current values into the write table. It makes one attempt at the word and
// returns false when the table is being swapped or rebuilt, so the caller never waits and simply
// tries again later.
bool PlugInsManager::RefreshOutputTable(uint32_t part)
{
    if (part >= mActiveSlots.size() || !mActiveSlots[part].mHandler)
        return false;
    uint32_t expected = 0;
    if (!mLockC[part].compare_exchange_strong(expected, 1))
        return false;
    PlugInHandler& handler = *mActiveSlots[part].mHandler;
    EngineOutputTable& table = mWriteTables[part];
    // An engine at rest reports what the table already holds: then the message side is not woken for it.
    bool changed = std::exchange(table.mRebuilt, false);
    auto update = [&handler, &changed](std::vector<EngineOutputEntry>& entries) {
        for (EngineOutputEntry& entry : entries) {
            if (entry.mValue.IsFloat()) {
                float value = 0.0f;
                if (handler.GetParameterValue(entry.mEngineIndex, &value)) {
                    // Written as a negated equality so that NaN, which equals nothing, counts as a
                    // change.
                    changed = changed || !(value == entry.mValue.GetFloat());
                    entry.mValue.SetFloat(value);
                }
            } else {
                // The capacity is offered as room and the call returns the size used. The engine
                // writes straight into the entry's buffer, which overwrites the previous content
                // before it could be compared.
                int32_t size = static_cast<int32_t>(entry.mValue.GetCapacity());
                if (handler.GetParameterData(entry.mEngineIndex, const_cast<void*>(entry.mValue.GetData()), &size)) {
                    entry.mValue.SetData(entry.mValue.GetData(), static_cast<size_t>(size));
                    // Stands in for the overwritten content: comparing it with the digest of the
                    // last refresh shows a change without keeping a second copy of the data.
                    const uint64_t digest = DigestOf(entry.mValue);
                    changed = changed || digest != entry.mDigest;
                    entry.mDigest = digest;
                }
            }
        }
    };
    try {
        update(table.mSavedEntries);
        // Values that are not saved serve only the display, so they are not read while the
        // controller has no use for them.
        if (mController && mController->ShouldRefreshUnsavedOutputs(part))
            update(table.mUnsavedEntries);
    } catch (...) {
        // The word must be given back before the exception travels on; otherwise SwapOutputTables
        // and RebuildOutputTables would spin on this part without end.
        mLockC[part].exchange(0);
        throw;
    }
    // Set while the word is still held. Set after the release, it could outlive a swap that had
    // already taken these values and cause another swap back to the older table.
    if (changed)
        mTablesUpdated.exchange(1);
    mLockC[part].exchange(0);
    return true;
}

bool PlugInsManager::IsPartShown(uint32_t part) const
{
    // Without a controller no part counts as shown.
    return mController != nullptr && mController->ShouldRefreshUnsavedOutputs(part);
}

// Hands the newest values to the reader by exchanging the two table sets instead of copying them.
// With nothing new it returns the set from the previous swap, and the reader may use the result
// until its next call.
std::vector<EngineOutputTable>& PlugInsManager::SwapOutputTables()
{
    if (mTablesUpdated.load()) {
        // The exchange touches the tables of all parts at once, so each word is needed; a refresh
        // that finds its word taken skips its turn.
        for (uint32_t part = 0; part < mActiveSlots.size(); ++part)
            LockWithYield(mLockC[part], 2);
        // The write side now holds the older values. If 0.2 became 0.5, the next refresh compares
        // 0.5 with the old 0.2 and reports one more change; after that swap both sets hold 0.5 and
        // an engine at rest stays quiet.
        std::swap(mWriteTables, mReadTables);
        // Cleared before the words are released, so a refresh that gets in right afterwards can
        // set it again without losing its report.
        mTablesUpdated.exchange(0);
        for (uint32_t part = 0; part < mActiveSlots.size(); ++part)
            mLockC[part].exchange(0);
    }
    return mReadTables;
}

} // namespace Ondrel::WrapperLib
