// Host -> engine: audio buses, queued and host parameter changes, MIDI events.
#include "OndrelProcessor/content/IParamMappingMgr.h"
#include "IProcessHostController.h"
#include "OndrelProcessor/content/MidiDataByte.h"
#include "OndrelProcessor/content/MidiMessageKinds.h"
#include "Midi/MidiAssignmentConfig.h"
#include "Midi/MidiRPN.h"
#include "Midi/TakeoverState.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "ProcessDataManager.h"
#include "Params/VstParam.h"
#include "ProcessDataWithBuffers.h"
#include "Rebufferizer.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"

#include "log/CLog.h"
#include "mapping/CheckedConversion.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Ondrel::WrapperLib {

namespace {
using Steinberg::Vst::Event;
using Steinberg::Vst::IParameterChanges;
using Steinberg::Vst::IParamValueQueue;
using Steinberg::Vst::ProcessData;

// Stride of the helper parameters: the helper of a channel and controller lies at channel * 130 +
// controller from the first one.
constexpr uint32_t kMidiControllersPerChannel = 130;
constexpr uint32_t kMidiControllerBlock = 16 * kMidiControllersPerChannel;
// Helper offsets computed here, 0 to 2079, also index the per-helper state of the class, so both
// counts have to agree.
static_assert(kMidiControllerBlock == ProcessDataManager::kHostHelperCount);
constexpr uint64_t kHostOrigin = 3;

// Packs a float's bits with a presence mark in bit 32. Without the mark a told 0.0f would be the
// word 0, which TakeOutputEcho reads as an empty place. 1.0f becomes 0x13F800000.
uint64_t OutputEchoWord(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (uint64_t{1} << 32) | bits;
}

// Refuses a record when the list is full and leaves the list as it was; the caller decides whether
// that is worth a message.
template <typename Record>
bool Append(ProcessDataList<Record>& list, uint32_t capacity, const Record& record)
{
    if (list.mCount >= capacity)
        return false;
    list.mRecords[list.mCount++] = record;
    return true;
}
} // namespace

// Prepares one slot's block: empties the lists, attaches the audio buffers and, if asked, fills in
// the parameter changes. Without parameters the queued values stay in their queues for a later
// call. The result is false when a host parameter could not be applied, but the rest of the block
// is prepared all the same.
bool ProcessDataManager::SetUpOndrelProcessData(ProcessData* host, ProcessDataWithBuffers& data, uint32_t slot,
                                                PlugInHandler* handler, bool withParameters)
{
    if (!IsSetUp())
        OLOG("message", CLog::kError, "you need to call setup first");
    if (slot >= kSlotCount)
        OLOG("process", CLog::kError,
             "This function be called from the audio thread, OR the audio thread ID is wrong which means another "
             "functions has been called from the wrong thread");
    // Resetting the counts is enough to empty the lists, as records are written from index 0
    // again.
    data.mMidiEvents.mCount = 0;
    data.mOutputMidiEvents.mCount = 0;
    data.mParameterChanges.mCount = 0;
    data.mOutputParameterChanges.mCount = 0;
    data.mOutputDataParameters.mCount = 0;
    data.mDataParameterChanges.mCount = 0;
    SetUpAudio(host, data, handler);
    bool result = true;
    if (withParameters && slot < kSlotCount) {
        // Block bookkeeping is tied to slot 0, so that it advances once per block and not once per
        // slot.
        if (slot == 0) {
            // The old mark has to be moved before the new one is read. With sequences 10, 14 and
            // 19 at three block starts, the third block has 14 here and 19 in
            // mHostSetsAtBlockStart.
            mHostSetsBeforeLastBlock = mHostSetsAtBlockStart;
            mHostSetsAtBlockStart = VstParam::HostHandOverSequence();
            NoteBlockBegun();
        }
        // The controllers applied here are told to the host in the same block where it listens.
        mHostOutputChanges = host != nullptr ? host->outputParameterChanges : nullptr;
        result = SetUpParams(host ? host->inputParameterChanges : nullptr, data, slot, handler);
        // The host's list belongs to this call. Clearing the pointer makes
        // TellHostOfAppliedController decline outside it.
        mHostOutputChanges = nullptr;
    }
    data.mOutputMidiEvents.mCount = 0;
    ClearEngineMidiOutputSlots(data, handler);
    return result;
}

// Brings the engine's number of slot outputs into the range the block supports: a negative number
// or a missing handler gives 0, and a number above the limit is logged and cut to it.
void ProcessDataManager::ClearEngineMidiOutputSlots(ProcessDataWithBuffers& data, PlugInHandler* handler)
{
    const uint32_t slotLists =
        handler ? static_cast<uint32_t>(std::max(0, handler->GetProcessorInfo().mMidiOutputSlots)) : 0;
    if (slotLists > ProcessDataWithBuffers::kMaxMidiOutputSlots)
        OLOG("midi", CLog::kError, "The engine requires ", slotLists,
             " slot midi outputs, but ProcessDataWithBuffers supports a maximum of ",
             ProcessDataWithBuffers::kMaxMidiOutputSlots);
    data.ClearMidiOutputSlots(std::min(slotLists, ProcessDataWithBuffers::kMaxMidiOutputSlots));
}

// Points the block at the host's channel buffers without copying samples. The input and auxiliary
// counts are read on entry as the layout the engine wants, then overwritten with what the host
// provides, so they must be set before each call. Without host data the block is left as it is.
void ProcessDataManager::SetUpAudio(ProcessData* host, ProcessDataWithBuffers& data, PlugInHandler* handler)
{
    if (host == nullptr)
        return;
    data.mFrameCount = static_cast<uint32_t>(std::max(0, host->numSamples));
    data.mOutputCount = host->numOutputs > 0 && host->outputs ? static_cast<uint32_t>(host->outputs[0].numChannels) : 0;
    // An engine of interface version 0 is treated as having no inputs, whatever the host connects.
    const bool noInputs = host->numInputs <= 0 || host->inputs == nullptr ||
                          (handler && handler->GetProcessorInfo().mInterfaceVersion == 0);
    Steinberg::Vst::AudioBusBuffers* auxBus = nullptr;
    if (noInputs) {
        data.mInputCount = 0;
        data.mAuxCount = 0;
    } else if (data.mInputCount == 0 && data.mAuxCount > 0) {
        // An engine with an auxiliary input but no main one takes the host's first bus as
        // auxiliary. Entering with counts 0 and 2 leads here; entering with 2 and 2 makes the
        // first bus the main input and the second the auxiliary.
        auxBus = &host->inputs[0];
        data.mAuxCount = static_cast<uint32_t>(auxBus->numChannels);
    } else {
        data.mInputCount = static_cast<uint32_t>(host->inputs[0].numChannels);
        auxBus = host->numInputs > 1 ? &host->inputs[1] : nullptr;
        data.mAuxCount = auxBus ? static_cast<uint32_t>(auxBus->numChannels) : 0;
    }
    if (host->numOutputs <= 0 || host->outputs == nullptr) {
        OLOG("process", CLog::kInfo, "no output bus ...");
        return;
    }
    if (data.mInputCount == 0) {
        data.mInputs = nullptr;
    } else if (data.mInputCount <= 2) {
        data.mInputs = host->inputs[0].channelBuffers32;
        // A host may announce a bus without giving it buffers. The count goes to zero together
        // with the pointer, so that the two agree.
        if (data.mInputs == nullptr || data.mInputs[0] == nullptr) {
            data.mInputCount = 0;
            data.mInputs = nullptr;
        }
    } else {
        OLOG("process", CLog::kInfo, "nb of channels not supported: ", data.mInputCount);
    }
    if (data.mOutputCount == 1 || data.mOutputCount == 2)
        data.mOutputs = host->outputs[0].channelBuffers32;
    else
        OLOG("process", CLog::kInfo, "nb of channels not supported: ", data.mOutputCount);
    if (data.mAuxCount >= 1 && data.mAuxCount <= 2) {
        // Same rule as for the main input, and it also covers a missing second bus.
        if (auxBus == nullptr || auxBus->channelBuffers32 == nullptr || auxBus->channelBuffers32[0] == nullptr) {
            data.mAuxCount = 0;
            data.mAuxInputs = nullptr;
        } else {
            data.mAuxInputs = auxBus->channelBuffers32;
        }
    } else if (data.mAuxCount > 2) {
        OLOG("process", CLog::kInfo, "nb of aux channels not supported: ", data.mAuxCount);
    }
    // The handler's own list, not a copy of it (a copy would allocate on the audio thread).
    data.mFeedbackCount = handler ? static_cast<uint32_t>(handler->GetFeedbackBufferPointers().size()) : 0;
    // Points into the handler's list, so it holds only as long as that list is not changed. An
    // empty list gives null.
    data.mFeedback =
        data.mFeedbackCount ? const_cast<float**>(handler->GetFeedbackBufferPointers().data()) : nullptr;
}

// Order decides which value wins: queued GUI and cross-slot values enter the packet list first,
// the host's changes follow. The result is false if one or more host queues failed.
bool ProcessDataManager::SetUpParams(IParameterChanges* changes, ProcessDataWithBuffers& data, uint32_t slot,
                                     PlugInHandler* handler)
{
    // One look at the pending bits avoids touching the input rings when nothing was pushed.
    if (HasSignalledInput(slot)) {
        TakeQueuedMessages(data, slot);
        TakeQueuedValues(data, slot, handler);
    }
    TakeMappingReset();
    // Has to come before the host queues are applied, since ApplyHostQueue asks mEchoes whether a
    // value is one the plug-in told the host itself.
    if (slot == 0)
        mEchoes.TakeExpected();
    // Cleared for every slot, so a slot that collects nothing does not see the taken points of an
    // earlier call.
    mNumberSequence.Clear();
    // The controllers of one RPN message arrive in separate host queues, so all queues are read
    // before one is applied.
    if (slot == 0 && changes != nullptr)
        CollectNumberMessages(changes, handler);
    bool result = true;
    const int32_t queueCount = changes ? changes->getParameterCount() : 0;
    // The call stands left of the &&, so an earlier failure does not skip the queues that follow.
    for (int32_t index = 0; index < queueCount; ++index)
        result = ApplyHostQueue(changes, index, data, slot, handler) && result;
    return result;
}

// Empties the scratch lists of PropagateMapping when the mapping asks for a reset. clear() keeps
// their capacity, which PropagateMapping relies on to work without allocating.
void ProcessDataManager::TakeMappingReset()
{
    IParamMappingMgr* mapping = mController ? mController->GetParamMappingMgr() : nullptr;
    if (mapping && mapping->TakeResetFlag()) {
        mMappingStack.clear();
        mMappingVisited.clear();
    }
}

// Moves the queued pointers into the block without copying the data. Whoever consumes the record
// is then responsible for handing the data back.
void ProcessDataManager::TakeQueuedMessages(ProcessDataWithBuffers& data, uint32_t slot)
{
    auto& queue = mQueues[slot].mMessageInputQueue;
    if (!queue.TakeSignal())
        return;
    // Room is checked before the pop: a message popped with no place for it would lose its data
    // pointer. What remains is signalled again for the next block.
    while (data.mDataParameterChanges.mCount < ProcessDataWithBuffers::kMaxDataParameterChanges) {
        QueuedDataMessage message;
        if (!queue.Pop(message))
            break;
        data.mDataParameterChanges.mRecords[data.mDataParameterChanges.mCount++] =
            DataParameterChange{static_cast<uint32_t>(message.mParamIndex), message.mSize, message.mData};
    }
    queue.Resignal();
}

// Drains the GUI's values first and then those forwarded by other slots. Both stop when the packet
// list is nearly full, and the rest waits in its queue.
void ProcessDataManager::TakeQueuedValues(ProcessDataWithBuffers& data, uint32_t slot, PlugInHandler* handler)
{
    SlotQueues& queues = mQueues[slot];
    // Two free places are asked for because a value can produce two packets, one for the
    // parameter's engine index and one for its secondary index.
    auto hasRoom = [&] { return data.mParameterChanges.mCount + 2 <= ProcessDataWithBuffers::kMaxParameterChanges; };
    const bool values = queues.mParamInputQueue.TakeSignal();
    const uint32_t engineId = values && mController ? mController->GetSlotEngineId(slot) : 0;
    while (values && hasRoom()) {
        QueuedParamValue queued;
        if (!queues.mParamInputQueue.Pop(queued))
            break;
        // The value was queued for an instrument that no longer occupies the slot; its id could
        // mean another parameter in the new one.
        if (static_cast<uint32_t>(queued.mEngineId) != engineId) {
            OLOG("message", CLog::kError, " GUI pushed an internal parameter for the wrong instrument");
            continue;
        }
        // Taken late from the host's call to the edit controller: the host gave the processor the same
        // value, applied here before (an older one now would undo newer ones).
        if (queued.mCaughtUpHelper >= 0 && HostGaveHelper(static_cast<uint32_t>(queued.mCaughtUpHelper)))
            continue;
        const uint32_t id = static_cast<uint32_t>(queued.mParamId);
        if (const ParameterDescriptor* descriptor = DescriptorOfSlotParam(id, slot, handler)) {
            AppendPacket(*descriptor, queued.mValue, 0, handler, data);
            // Notes that the parameter was set directly, so that a controller move after it does
            // not start from an older handed-over value.
            if (slot == 0)
                mHandOver.Direct(id);
        }
    }
    if (values)
        queues.mParamInputQueue.Resignal();
    const bool forwarded = queues.mCrossSlotParamQueue.TakeSignal();
    while (forwarded && hasRoom()) {
        CrossSlotParamValue value;
        if (!queues.mCrossSlotParamQueue.Pop(value))
            break;
        const uint32_t id = static_cast<uint32_t>(value.mParamId);
        // Drops an id whose part lies outside the value slots before a descriptor is looked up for
        // it.
        if (ParamIds::GetPart(id) >= kValueSlotCount) {
            OLOG("internal", CLog::kError, "out of range param id ", id, ". Deduced slot id :", ParamIds::GetPart(id));
            continue;
        }
        // A forwarded value keeps the sample offset of its origin, unlike a GUI value, which
        // applies at the start of the block.
        if (const ParameterDescriptor* descriptor = DescriptorOfSlotParam(id, slot, handler))
            AppendPacket(*descriptor, value.mValue, value.mSampleOffset, handler, data);
    }
    if (forwarded)
        queues.mCrossSlotParamQueue.Resignal();
}

// Finds the descriptor through the instrument that owns the id's part. For the slot's own part the
// handler says which one is loaded; for other parts, or without a handler, the controller does.
// The result is null when the table has no entry for that instrument.
const ParameterDescriptor* ProcessDataManager::DescriptorOfSlotParam(uint32_t id, uint32_t slot,
                                                                     PlugInHandler* handler) const
{
    const uint32_t part = ParamIds::GetPart(id);
    uint32_t instrument = 0;
    if (part == slot && handler)
        instrument = static_cast<uint32_t>(handler->GetInstrumentId());
    else if (mController)
        instrument = mController->GetSlotEngineId(part);
    const ParameterDescriptors* descriptors = CSingleton<InstrumentParamDescArray>::GetInstance()->Find(instrument);
    if (descriptors == nullptr)
        return nullptr;
    // The descriptors are looked up by index within a part, so the part is removed, but the
    // internal flag is kept because it separates two groups of parameters.
    const uint32_t index = ParamIds::GetIndex(id) | (id & ParamIds::kInternalFlag);
    return &descriptors->GetDescriptor(index);
}

// Turns a value into one or more packets at the given offset. False means that nothing was added
// for the parameter's own index: no handler, a failed conversion, or a full list.
bool ProcessDataManager::AppendPacket(const ParameterDescriptor& descriptor, float value, int32_t offset,
                                      PlugInHandler* handler, ProcessDataWithBuffers& data)
{
    if (handler == nullptr)
        return false;
    ParameterPacket packet;
    if (!handler->CreateParameterPacket(descriptor, packet, value)) {
        OLOG("parameters", CLog::kError, "Failed to CreateParameterPacket for param : ", descriptor.mName);
        return false;
    }
    packet.mSampleOffset = offset;
    auto& list = data.mParameterChanges;
    // A step inside the block: a hold first, so that the value before stays up to its frame (the
    // rebufferizer's engines alone read holds; the pair is dropped whole when it does not fit).
    const bool hold = mStepping && offset > 0 && handler->GetProcessorInfo().mInterfaceVersion >= 2;
    // Used for both engine indexes: the packet is the same except for its key.
    const auto append = [&](uint32_t key) {
        ParameterPacket keyed = packet;
        keyed.mParamKey = key;
        if (hold) {
            // A hold without its value, or the reverse, would change what the engine plays, so
            // both places are secured first. A step to 0.8 at frame 64 adds a hold at 64 and then
            // 0.8 at 64.
            if (list.mCount + 2 > ProcessDataWithBuffers::kMaxParameterChanges)
                return false;
            Append(list, ProcessDataWithBuffers::kMaxParameterChanges,
                   ParameterPacket{key, offset, Rebufferizer::kHold});
        }
        return Append(list, ProcessDataWithBuffers::kMaxParameterChanges, keyed);
    };
    if (!append(packet.mParamKey)) {
        OLOG("process", CLog::kError, "too many param messages in input, overflow, param ", descriptor.mName,
             " ignored");
        return false;
    }
    // The second index receives the same value at the same offset. The return value speaks for the
    // first index alone.
    if (const std::optional<uint32_t> secondary = descriptor.mSecondaryEngineParamIndex)
        append(*secondary);
    return true;
}

// Works out what a controller's value does to its target without sending anything. A relative
// controller moves on from the current value. An absolute one is scaled into the assignment's
// range, so a host value of 0.25 with a range of 0.2 to 0.8 gives 0.35, and ConvertControllerValue
// then decides whether the target takes it.
ProcessDataManager::ControllerMove ProcessDataManager::MoveByController(const MidiAssignment& assignment,
                                                                        uint16_t controller, uint16_t channel,
                                                                        float hostValue, float current)
{
    ControllerMove move;
    if (assignment.mRelative) {
        move.mValue = JuceOndrelLib::MoveByRelativeController(current, hostValue, assignment.mMinimum,
                                                              assignment.mMaximum, assignment.mMode);
        move.mApplied = true;
        return move;
    }
    // Where the controller stands in the assignment's range; the pick-up decides what the target takes.
    move.mShown = hostValue * (assignment.mMaximum - assignment.mMinimum) + assignment.mMinimum;
    // Tells whether the controller's own position is worth showing. Without a pick-up mode, that
    // is so only when it differs from the current value.
    move.mShow = assignment.mMode != JuceOndrelLib::kTakeoverLegacyRelative &&
                 (assignment.mMode != JuceOndrelLib::kTakeoverNone || move.mShown != current);
    move.mValue = move.mShown;
    move.mApplied = mController->ConvertControllerValue(controller, channel, assignment.mMode, move.mValue, current);
    // A refused move reports the current value as its result, so the caller can hand it on as a
    // target that stayed in place.
    if (!move.mApplied)
        move.mValue = current;
    return move;
}

// Applies one host queue to the slot. A controller helper is first replaced by the parameter
// assigned to it; a plain parameter keeps its own id. The points are then converted and forwarded
// in order. False stands for an unknown or unconnected parameter; an empty queue, or a value that
// belongs elsewhere, is not a failure.
bool ProcessDataManager::ApplyHostQueue(IParameterChanges* changes, int32_t queueIndex, ProcessDataWithBuffers& data,
                                        uint32_t slot, PlugInHandler* handler)
{
    IParamValueQueue* queue = changes->getParameterData(queueIndex);
    if (queue == nullptr || queue->getPointCount() <= 0)
        return true;
    const int32_t pointCount = queue->getPointCount();
    // The target may change to the assigned parameter below, while helperId keeps the id the host
    // used, which the message thread needs.
    uint32_t target = queue->getParameterId();
    const uint32_t helperId = target;
    // The last point is the value the parameter has for the host after this block, so it alone is
    // noted.
    if (slot == 0 && !ParamIds::IsInternal(target) && ParamIds::GetPart(target) == 0) {
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue last = 0.0;
        if (queue->getPoint(pointCount - 1, offset, last) == Steinberg::kResultOk && !std::isnan(last))
            mHostSets.NoteHostValue(target, static_cast<float>(ClampedNormalised(last)));
    }
    std::optional<MidiAssignment> assignment;
    uint16_t midiChannel = 0;
    uint16_t midiController = 0;
    // Slot 0's helpers are the ones a host maps controllers to: an assigned one is applied here, at
    // its offset, and the message thread follows (learning and bank select stay there; an RPN
    // message's data entry was taken before).
    bool followed = false;
    if (IsSetUp()) {
        const uint32_t firstHelper = FirstControllerHelper(slot, handler);
        // An instrument without controller helpers has no block to compare with, and its ids are
        // all plain parameters.
        if (firstHelper != ParameterDescriptors::kUnset) {
            const uint32_t first = slot * ParamIds::kPartStride + firstHelper;
            if (target >= first && target < first + kMidiControllerBlock) {
                // Reverses the helper stride: an offset of 267 is channel 2, controller 7, because
                // 2 * 130 + 7 = 267.
                midiChannel = static_cast<uint16_t>((target - first) / kMidiControllersPerChannel);
                midiController = static_cast<uint16_t>((target - first) % kMidiControllersPerChannel);
                if (slot == 0) {
                    // The messages this queue's points completed play here, in the host's order.
                    mNumberSequence.ForEachTaken(queueIndex, [&](const HostNumberSequence::Point& point) {
                        ApplyNumberMessage(point, target, data, handler);
                    });
                    // Read before written: once the flag is set, later blocks leave the shared
                    // cache line alone.
                    if (!mHelpersReachProcessor.load(std::memory_order_relaxed))
                        mHelpersReachProcessor.store(true, std::memory_order_release);
                    std::atomic<uint8_t>& gave = mHostGaveHelper[target - first];
                    // Marks this helper as reaching the processor. HostGaveHelper relies on such
                    // marks to drop a value that also came through the edit controller.
                    if (gave.load(std::memory_order_relaxed) == 0)
                        gave.store(1, std::memory_order_release);
                    // These values have an effect beyond a parameter of the engine, so they are
                    // passed on unapplied and the message thread acts on them.
                    if (mController->IsMidiLearning() || IsMessageThreadController(midiController)) {
                        PassHelperValues(*queue, target, target - first, queueIndex);
                        return true;
                    }
                }
                assignment = mController->FindMidiAssignment(midiChannel, midiController);
                if (slot == 0 && !assignment) {
                    // The message thread logs it and shows the activity.
                    PassHelperValues(*queue, target, target - first, queueIndex);
                    return true;
                }
                // Reached without an assignment only in slots other than 0, where there is nothing
                // to apply and no report to make.
                if (!assignment || mController->IsMidiLearning())
                    return true;
                // Slot 0 alone reports to the message thread. The other slots see the same host
                // changes, and reports from them would repeat it.
                followed = slot == 0;
                target = assignment->mTargetId;
            }
        }
    }
    if (mController == nullptr)
        return true;
    // What the audio side cannot apply goes to the message thread as it came.
    const auto leave = [&](bool result) {
        // Applies to followed controllers only: for a plain parameter there is no helper value to
        // pass on.
        if (followed)
            PassHelperValues(*queue, helperId, midiChannel * kMidiControllersPerChannel + midiController, queueIndex);
        return result;
    };
    const ParameterDescriptor& descriptor = mController->GetParamDescriptor(target);
    // An empty name is how an unknown id shows itself, because the controller returns a reference
    // and cannot return null.
    if (descriptor.mName.empty()) {
        OLOG("process", CLog::kError, "error paramid unknown");
        return leave(false);
    }
    IParamMappingMgr* mapping = mController->GetParamMappingMgr();
    const bool isSource = mapping && mapping->IsMappingSource(target);
    const bool notSent = descriptor.mProcessorTarget == ProcessorTarget::kNotSent;
    // The outcomes differ in what the message thread hears. kNotHere ends silently, kElsewhere
    // passes the controller on and counts as success, and kUnconnected passes it on and counts as
    // failure.
    switch (ReachOf(descriptor, notSent || isSource, slot)) {
    case TargetReach::kNotHere:
        return true;
    case TargetReach::kElsewhere:
        return leave(true);
    case TargetReach::kUnconnected:
        return leave(false);
    case TargetReach::kReaches:
        break;
    }
    // Equals the helper's offset in its block, and serves as the key under which mHandOver and the
    // waiting values know this controller.
    const uint32_t helperIndex = midiChannel * kMidiControllersPerChannel + midiController;
    for (int32_t point = 0; point < pointCount; ++point) {
        // Points that completed or belonged to an RPN message were dealt with as a whole and must
        // not move the target a second time.
        if (followed && mNumberSequence.IsTaken(queueIndex, point))
            continue;
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue hostValue = 0.0;
        if (queue->getPoint(point, offset, hostValue) != Steinberg::kResultOk) {
            OLOG("process", CLog::kError, "error when reading event");
            continue;
        }
        // The host's double may be anything: NaN is dropped, the rest kept in
        // 0..1 before it narrows to float.
        if (std::isnan(hostValue))
            continue;
        float value = static_cast<float>(ClampedNormalised(hostValue));
        // Compared for plain parameters of slot 0: a value the host merely returns after being
        // told it would otherwise be applied twice.
        if (!assignment && slot == 0 && mEchoes.IsEcho(target, value))
            continue;
        if (assignment) {
            // The controller's copy follows on the message thread and can lag behind. For a
            // followed controller mHandOver supplies the value to start from, so that successive
            // moves build on each other.
            const float copy = mController->GetParamFloatValue(target);
            const float current = followed ? mHandOver.Current(helperIndex, target, copy) : copy;
            const ControllerMove move = MoveByController(*assignment, midiController, midiChannel, value, current);
            // Some assignments act on a change only, and a repeated value then counts as not
            // applied.
            const bool applied = move.mApplied && !(assignment->mOnlyIfChanged && move.mValue == current);
            if (followed) {
                // Filled by position, so the order must match the fields of HostControllerValue.
                // It is made for refused moves too, since the message thread may still have to
                // show where the controller stands.
                HostControllerValue passed{helperId,   ClampedNormalised(hostValue), true,        applied,
                                           move.mShow, helperIndex,                  target,      assignment->mMode,
                                           current,    move.mShown,                  move.mValue};
                // The host is told first because HandOverController stamps the value differently
                // once mToldHost is set.
                passed.mToldHost = applied && TellHostOfAppliedController(target, offset, move.mValue);
                HandOverController(passed);
            }
            if (!applied)
                continue;
            value = move.mValue;
        }
        ForwardTargetValue(target, descriptor, value, offset, pointCount, assignment.has_value(), slot, handler, data);
    }
    return true;
}

// Decides whether a value for this parameter can be used in this slot, before a point is read. It
// logs when the slot is not active or the parameter has no engine index.
ProcessDataManager::TargetReach ProcessDataManager::ReachOf(const ParameterDescriptor& descriptor,
                                                            bool notSentOrSource, uint32_t slot) const
{
    // Parameters that are not sent, and mapping sources, act through other parameters, so the
    // engine index is not looked at. Slot 0 takes them all; another slot takes those bound to a
    // processor instance.
    if (notSentOrSource)
        return slot != 0 && descriptor.mProcessorInstance < 0 ? TargetReach::kNotHere : TargetReach::kReaches;
    // With two active slots, slot 2 comes in here. A parameter bound to an instance is reported as
    // elsewhere; an unbound one goes on to the check of its engine index.
    if (mPlugInsManager && slot >= mPlugInsManager->GetActiveSlotCount()) {
        OLOG("process", CLog::kError, "invalid processor slot id");
        if (descriptor.mProcessorInstance >= 0)
            return TargetReach::kElsewhere;
    } else if (mPlugInsManager && descriptor.mProcessorInstance != mPlugInsManager->GetActiveProcessorId(slot)) {
        return TargetReach::kElsewhere;
    }
    // Without an engine index there is no key under which a packet could be sent.
    if (descriptor.mEngineParamIndex == PlugInHandler::kNoParameter) {
        OLOG("process", CLog::kError, "can't forward parameter ", descriptor.mName,
             " as it was not connected to a processor param");
        return TargetReach::kUnconnected;
    }
    return TargetReach::kReaches;
}

// Sets mStepping around the forwarding. AppendPacket reads the flag several calls further down,
// where it decides about the hold packets.
void ProcessDataManager::ForwardTargetValue(uint32_t target, const ParameterDescriptor& descriptor, float value,
                                            int32_t offset, int32_t pointCount, bool assigned, uint32_t slot,
                                            PlugInHandler* handler, ProcessDataWithBuffers& data)
{
    // A controller's value is a step: one an assignment moves, and one of a parameter the instrument
    // declares for a MIDI controller (the host's mapping gives the controller to that parameter).
    if (!assigned && slot == 0)
        mHandOver.Direct(target);
    // The earlier state is put back afterwards, so packets appended outside this call are not
    // taken for steps.
    const bool stepping = mStepping;
    mStepping = assigned || (descriptor.mVstFlags & VstFlags::kMidiController) != 0;
    ForwardTargetPackets(target, descriptor, value, offset, pointCount, assigned, slot, handler, data);
    mStepping = stepping;
}

// One value can leave by up to three ways: as the target itself, as the parameter the mapping
// translates it to, and as a copy to mapped destinations. The ways do not exclude each other.
void ProcessDataManager::ForwardTargetPackets(uint32_t target, const ParameterDescriptor& descriptor, float value,
                                              int32_t offset, int32_t pointCount, bool assigned, uint32_t slot,
                                              PlugInHandler* handler, ProcessDataWithBuffers& data)
{
    // These two act as triggers: whatever value arrives, 1.0 is sent, and no mapping is followed.
    if (slot == 0 &&
        ((mAllNotesOffId && target == *mAllNotesOffId) || (mAllSoundsOffId && target == *mAllSoundsOffId))) {
        ForwardParameter(target, offset, 1.0f, slot, handler, data);
        return;
    }
    IParamMappingMgr* mapping = mController->GetParamMappingMgr();
    const bool isSource = mapping && mapping->IsMappingSource(target);
    const bool notSent = descriptor.mProcessorTarget == ProcessorTarget::kNotSent;
    // In slots other than 0 a parameter declared for a MIDI controller is held back here, unless
    // it is one that is not sent to the engine.
    if ((descriptor.mVstFlags & VstFlags::kMidiController) == 0 || slot == 0 || notSent) {
        ForwardParameter(target, offset, value, slot, handler, data);
        PropagateMapping(target, value, offset, slot, handler, data);
    }
    // A mapping source also drives the parameter it translates to, at the same offset. In slots
    // other than 0 this is left out when a parameter set has claimed the source.
    if (isSource && !(slot != 0 && mController->IsClaimedByParameterSet(target))) {
        if (const auto translated = mapping->TranslateParam(slot, target, value)) {
            ForwardParameter(translated->first, offset, translated->second, slot, handler, data);
            PropagateMapping(translated->first, translated->second, offset, slot, handler, data);
        }
    }
    // Compares with the whole mask, so a parameter with just one of the two flags does not
    // qualify.
    const bool mapAssignable = (descriptor.mMappingFlags & (MappingFlags::kMappable | MappingFlags::kMapAssignable)) ==
                               (MappingFlags::kMappable | MappingFlags::kMapAssignable);
    // A target moved by an assignment qualifies without those flags.
    if (mapping && (mapAssignable || assigned))
        ForwardToMappedDestinations(target, descriptor, value, offset, pointCount, slot, handler, data);
}

// Returns kUnset when the instrument has no descriptors, and callers have to test for it before
// doing arithmetic with the result. Without a handler the controller is asked, so it must be
// present then.
uint32_t ProcessDataManager::FirstControllerHelper(uint32_t slot, PlugInHandler* handler) const
{
    InstrumentParamDescArray& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    const uint32_t instrument =
        handler ? static_cast<uint32_t>(handler->GetInstrumentId()) : mController->GetSlotEngineId(slot);
    return table.Find(instrument) ? table.GetFirstMIDICCHelperVstIndex(instrument) : ParameterDescriptors::kUnset;
}

// Gathers the RPN controller points of all host queues and lets mNumberSequence combine them into
// messages. Every point carries its queue and point index; ApplyHostQueue uses them to play a
// completed message in the right place and to skip the points it used up.
void ProcessDataManager::CollectNumberMessages(IParameterChanges* changes, PlugInHandler* handler)
{
    if (!IsSetUp())
        return;
    const uint32_t first = FirstControllerHelper(0, handler);
    if (first == ParameterDescriptors::kUnset)
        return;
    const int32_t queueCount = changes->getParameterCount();
    for (int32_t index = 0; index < queueCount; ++index) {
        IParamValueQueue* queue = changes->getParameterData(index);
        const uint32_t id = queue ? queue->getParameterId() : 0;
        // The same block test as in ApplyHostQueue; other ids are plain parameters and carry no
        // RPN data.
        if (queue == nullptr || id < first || id >= first + kMidiControllerBlock)
            continue;
        const auto controller = static_cast<uint16_t>((id - first) % kMidiControllersPerChannel);
        if (!JuceOndrelLib::MidiRPN::IsRpnController(controller))
            continue;
        const auto channel = static_cast<uint16_t>((id - first) / kMidiControllersPerChannel);
        for (int32_t point = 0; point < queue->getPointCount(); ++point) {
            Steinberg::int32 offset = 0;
            Steinberg::Vst::ParamValue value = 0.0;
            // An unreadable or NaN point is left out of the sequence, as it is when the queue is
            // applied.
            if (queue->getPoint(point, offset, value) != Steinberg::kResultOk || std::isnan(value))
                continue;
            HostNumberSequence::Point added;
            added.mOffset = offset;
            added.mController = controller;
            added.mChannel = channel;
            added.mValue = ClampedNormalised(value);
            added.mQueue = index;
            added.mPoint = point;
            // A point that was not added is not marked as taken, so ApplyHostQueue still treats it
            // as an ordinary controller value.
            if (!mNumberSequence.Add(added)) {
                OLOG("midi", CLog::kError, "too many RPN controller values in one block, the rest taken as controllers");
                break;
            }
        }
    }
    // Runs after the last queue was read, because a message may be completed by a point from any
    // of them.
    mNumberSequence.Run();
}

// Plays one completed RPN or NRPN message on the parameter assigned to its number. The report goes
// to the message thread in every case; without a reachable target it carries kInvalid and is not
// marked as applied.
void ProcessDataManager::ApplyNumberMessage(const HostNumberSequence::Point& point, uint32_t helperId,
                                            ProcessDataWithBuffers& data, PlugInHandler* handler)
{
    const JuceOndrelLib::RpnMessage& message = point.mMessage;
    HostControllerValue passed;
    passed.mHelperId = helperId;
    passed.mValue = point.mValue;
    // Marks the value as counted, so that RunTimerTick answers the hand-over with a matching
    // Taken.
    passed.mHandled = true;
    passed.mNumber = true;
    passed.mIndex = point.mChannel * kMidiControllersPerChannel + point.mController;
    passed.mTargetId = ParamIds::kInvalid;
    const std::optional<uint32_t> target =
        mController->FindNumberAssignment(message.mIsNrpn != 0, message.mNumber, static_cast<uint16_t>(message.mChannel));
    const ParameterDescriptor* descriptor = target ? &mController->GetParamDescriptor(*target) : nullptr;
    // Both a missing assignment and an assignment to an unknown parameter skip the forwarding.
    if (descriptor != nullptr && !descriptor->mName.empty()) {
        IParamMappingMgr* mapping = mController->GetParamMappingMgr();
        const bool notSentOrSource =
            descriptor->mProcessorTarget == ProcessorTarget::kNotSent || (mapping && mapping->IsMappingSource(*target));
        if (ReachOf(*descriptor, notSentOrSource, 0) == TargetReach::kReaches) {
            // Data entry has 14 bits, so 16383 is full scale: 0 gives 0.0, 8192 gives about
            // 0.50003 and 16383 gives 1.0.
            const float value = std::min(static_cast<float>(message.mValue) / 16383.0f, 1.0f);
            passed.mTargetId = *target;
            // Read before the value is forwarded, so that the report holds what the target had
            // before this message.
            passed.mBasis = mHandOver.Current(passed.mIndex, *target, mController->GetParamFloatValue(*target));
            passed.mApplied = true;
            passed.mResult = value;
            // Forwarded as a single assigned point in slot 0, which makes it a step at the offset
            // of the completing point.
            ForwardTargetValue(*target, *descriptor, value, point.mOffset, 1, true, 0, handler, data);
            passed.mToldHost = TellHostOfAppliedController(*target, point.mOffset, value);
        }
    }
    HandOverController(passed);
}

// Names the controllers whose values ApplyHostQueue passes on in slot 0 without looking for an
// assignment.
bool ProcessDataManager::IsMessageThreadController(uint16_t controller)
{
    constexpr uint16_t kBankSelectMsb = 0;
    constexpr uint16_t kBankSelectLsb = 32;
    return controller == kBankSelectMsb || controller == kBankSelectLsb;
}

// Writes the new value into the host's output changes and remembers it, so that its return can be
// recognised. True means the host accepted the point; in all other cases nothing is remembered.
bool ProcessDataManager::TellHostOfAppliedController(uint32_t target, int32_t offset, float value)
{
    // A host-visible parameter of part 0: the host's copy follows at once (an offline bounce may end
    // before the message thread's edit reaches the host).
    if (mHostOutputChanges == nullptr || ParamIds::IsInternal(target) || ParamIds::GetPart(target) != 0)
        return false;
    Steinberg::int32 index = 0;
    IParamValueQueue* queue = mHostOutputChanges->addParameterData(target, index);
    if (queue == nullptr)
        return false;
    const float told = static_cast<float>(ClampedNormalised(value));

    // An offset below zero is moved to the start of the block.
    if (queue->addPoint(std::max<int32_t>(offset, 0), told, index) != Steinberg::kResultOk)
        return false;
    // Comes after the accepted point: an expected echo for a value the host did not get could
    // swallow a real change later.
    mEchoes.Told(target);
    // Larger ids have no echo page, and TakeOutputEcho treats their values as the host's own.
    if (target < kOutputEchoIds) {
        const std::atomic_ref<uint8_t> next(mOutputEchoNext[target]);
        const uint8_t slot = next.load(std::memory_order_relaxed);
        // The word is stored before the index moves on. TakeOutputEcho loads the index with
        // acquire, so when it sees the new index it also sees this word.
        std::atomic_ref<uint64_t>(mOutputEchoes[target * kOutputEchoDepth + slot])
            .store(OutputEchoWord(told), std::memory_order_release);
        // The index names the place to be written next and wraps around, so the newest word lies
        // just before it.
        next.store(static_cast<uint8_t>((slot + 1) % kOutputEchoDepth), std::memory_order_release);
    }
    return true;
}

// Decides what a value handed back by the host means, by comparing it with the values it was told
// for this id. An empty result leaves it as an ordinary host value, kTake replaces it with the
// newest told value, and kBehind marks it as late. Passing reported as true also marks the values
// taken now as coming from the block's report.
ProcessDataManager::OutputEcho ProcessDataManager::TakeOutputEcho(uint32_t id, float value, bool reported)
{
    if (id >= kOutputEchoIds)
        return {};
    // The marks lie above the presence bit, so masking them off leaves exactly the word that
    // OutputEchoWord made.
    constexpr uint64_t kTaken = uint64_t{1} << 33;
    constexpr uint64_t kReported = uint64_t{1} << 34; // taken from the block's report, before the host handed it back
    constexpr uint64_t kMarks = kTaken | kReported;
    const uint64_t handed = OutputEchoWord(value);
    uint64_t* const echoes = &mOutputEchoes[id * kOutputEchoDepth];
    // Adds the depth before subtracting, because the index is unsigned: the place before 0 is the
    // last one.
    const auto before = [](uint32_t slot) { return (slot + kOutputEchoDepth - 1) % kOutputEchoDepth; };
    const uint32_t newest = before(std::atomic_ref<uint8_t>(mOutputEchoNext[id]).load(std::memory_order_acquire));
    // Newest first, read before any write: a host value with no echo waiting leaves the page untouched.
    // The slot after the newest is the one the audio side writes next: left alone.
    constexpr uint32_t kLooked = kOutputEchoDepth - 1;
    // Place 0 of both arrays is the newest value and higher places are older. The decisions below
    // rest on this one reading, not on words that may have changed since.
    std::array<uint64_t, kLooked> seen{};
    std::array<uint32_t, kLooked> slots{};
    int matched = -1;
    int waiting = -1; // the newest value not taken yet
    int takenNewest = -1;
    uint32_t slot = newest;
    for (uint32_t at = 0; at < kLooked; ++at, slot = before(slot)) {
        slots[at] = slot;
        seen[at] = std::atomic_ref<uint64_t>(echoes[slot]).load(std::memory_order_acquire);
        // A zero word is an empty place: not told yet, or already cleared.
        if (seen[at] == 0)
            continue;
        const bool taken = (seen[at] & kTaken) != 0;
        // The scan runs from new to old, so the first hit is the newest; the same goes for the
        // other two searches.
        if (!taken && waiting < 0)
            waiting = static_cast<int>(at);
        if (taken && takenNewest < 0)
            takenNewest = static_cast<int>(at);
        // When the same value was told more than once, this picks the latest of them. The marks
        // are ignored, so a value already taken matches too.
        if (matched < 0 && (seen[at] & ~kMarks) == handed)
            matched = static_cast<int>(at);
    }
    // Each word changes only from what was read: a value the audio side told meanwhile stays.
    const auto change = [&](int at, uint64_t word) {
        // Leaves empty places and unchanged words without a write.
        if (seen[at] == 0 || seen[at] == word)
            return;
        // If the audio side has replaced the word since it was read, the exchange fails and the
        // newer word stays. The failure needs no retry.
        uint64_t expected = seen[at];
        std::atomic_ref<uint64_t>(echoes[slots[at]]).compare_exchange_strong(expected, word, std::memory_order_acq_rel);
    };
    // Clears from the given place to the oldest one looked at; a negative start counts as 0.
    const auto clearFrom = [&](int first) {
        for (int at = std::max(first, 0); at < static_cast<int>(kLooked); ++at)
            change(at, 0);
    };
    // Clears what was already taken and keeps values still waiting, as the host may yet hand those
    // back.
    if (matched < 0) {
        // A value of the host's own: it moved on from what it was told and took.
        for (int at = 0; at < static_cast<int>(kLooked); ++at)
            if ((seen[at] & kTaken) != 0)
                change(at, 0);
        return {};
    }
    // Values taken are older than those still waiting (a take leaves nothing waiting before it): one
    // taken after a value still waiting would be a page the audio side rewrote meanwhile. Nothing to do.
    if (waiting > matched)
        return {OutputEcho::kBehind, 0.0f};
    // Example: 0.6, 0.4 and 0.2 wait at places 0, 1 and 2, and the host hands back 0.4. Places 1
    // and 2 are cleared, place 0 is marked as taken, and 0.6 is returned.
    if (waiting >= 0) {
        // The host hands back a told value, maybe after newer ones were told: it takes the newest. The
        // one handed back and those before it are behind the host now; those after it are taken, and
        // known as late when the host hands them back still.
        const int last = std::max(waiting, matched - 1);
        // When the match is itself the newest waiting value it stays, marked as taken, and
        // clearing starts after it.
        clearFrom(matched > waiting ? matched : matched + 1);
        for (int at = waiting; at <= last; ++at)
            change(at, seen[at] | kTaken | (reported ? kReported : 0));
        // The low 32 bits are the float itself; the presence bit and the marks are cut off.
        uint32_t bits = static_cast<uint32_t>(seen[waiting] & 0xFFFFFFFFu);
        OutputEcho echo{OutputEcho::kTake, 0.0f};
        std::memcpy(&echo.mValue, &bits, sizeof bits);
        return echo;
    }
    // Only values taken already: the newest of them handed back is the host level with the plug-in
    // (the page is done, and the value a set of the host's own as before); an older one is late.
    if (matched == takenNewest) {
        // Clearing changes the shared words but not the array seen, so the mark tested next is
        // still the one read above.
        clearFrom(0);
        // The host hands back what it heard as an edit from the report: it is catching up.
        if ((seen[matched] & kReported) != 0)
            return {OutputEcho::kBehind, 0.0f};
        return {};
    }
    // Newer values that were taken stay on the page, so the host can still be recognised when it
    // catches up to them.
    clearFrom(matched);
    return {OutputEcho::kBehind, 0.0f};
}

// Passes an applied or refused controller move on and keeps mHandOver in step with what the
// message thread will take. The count must match the Taken calls of RunTimerTick, otherwise later
// moves would start from the wrong value.
void ProcessDataManager::HandOverController(const HostControllerValue& reported)
{
    HostControllerValue value = reported;
    if (value.mToldHost) {
        mMoveTold = true;
        // Stamps the sequence noted at the start of the previous block, together with the current
        // block number, so the receiver can tell which host sets came before the told value.
        value.mHostSetsSeen = mHostSetsBeforeLastBlock;
        value.mBlock = mBlockNumber;
    }
    switch (PassController(value)) {
    // A refused value will not be taken, so it must not be counted.
    case WaitingControllerValues::Kept::kRefused:
        return;
    // The new value took the place of one already counted. One Taken will answer both, so the
    // count stays and the other details are renewed.
    case WaitingControllerValues::Kept::kReplacedCounted:
        mHandOver.Replaced(value.mIndex, value.mTargetId, value.mResult, value.mApplied, value.mToldHost);
        return;
    default:
        // Covers a value pushed into the ring as well as one newly kept beside it: both are
        // answered by a Taken of their own.
        mHandOver.Queued(value.mIndex, value.mTargetId, value.mResult, value.mApplied, value.mToldHost);
        return;
    }
}

// Pushes a value for the message thread, or keeps it beside the ring when that is full. The result
// tells HandOverController how to count it.
WaitingControllerValues::Kept ProcessDataManager::PassController(const HostControllerValue& value)
{
    // A controller that waits beside the ring keeps waiting there, so that its values stay in order.
    auto& ring = mQueues[0].mHostControllerQueue;
    HostControllerValue stamped = value;
    // The number grows with every value passed, so order can be restored between the ring and the
    // values beside it.
    stamped.mSequence = ++mPassedControllers;
    // The waiting test comes first: if an older value of this controller still waits, a newer one
    // in the ring would overtake it.
    if (!mWaitingControllers.IsWaiting(value.mIndex) && ring.Push(stamped))
        return WaitingControllerValues::Kept::kNew;
    const WaitingControllerValues::Kept kept = mWaitingControllers.Keep(stamped);
    if (kept == WaitingControllerValues::Kept::kRefused)
        OLOG("midi", CLog::kError, "too many MIDI controller values for the message thread, value dropped");
    // Keeping a value beside the ring does not push anything, so the signal is raised by hand for
    // the timer to come and look.
    ring.Signal();
    return kept;
}

// Sends the raw points of a helper to the message thread without applying them. It calls
// PassController directly, so mHandOver does not count these values. A negative queueIndex
// switches off the test for points used by an RPN message.
void ProcessDataManager::PassHelperValues(IParamValueQueue& queue, uint32_t helperId, uint32_t helperIndex,
                                          int32_t queueIndex)
{
    const int32_t pointCount = queue.getPointCount();
    for (int32_t point = 0; point < pointCount; ++point) {
        if (queueIndex >= 0 && mNumberSequence.IsTaken(queueIndex, point))
            continue;
        Steinberg::int32 offset = 0;
        Steinberg::Vst::ParamValue value = 0.0;
        if (queue.getPoint(point, offset, value) != Steinberg::kResultOk || std::isnan(value))
            continue;
        HostControllerValue passed;
        passed.mHelperId = helperId;
        passed.mValue = ClampedNormalised(value);
        passed.mIndex = helperIndex;
        PassController(passed);
    }
}

// Sends a value to where its parameter lives: into this block for the slot's own part, through a
// queue for another part, or along a special way for parameters the engine does not receive.
// Without a set-up the value is dropped.
void ProcessDataManager::ForwardParameter(uint32_t id, int32_t offset, float value, uint32_t slot,
                                          PlugInHandler* handler, ProcessDataWithBuffers& data)
{
    if (!IsSetUp())
        return;
    const uint32_t part = ParamIds::GetPart(id);
    // The part is used as an index into mQueues below, so it is checked first.
    if (part >= kValueSlotCount) {
        OLOG("internal", CLog::kError, "out of range param id ", id, ". Deduced slot id :", part);
        return;
    }
    const ParameterDescriptor* descriptor = DescriptorOfSlotParam(id, slot, handler);
    if (descriptor == nullptr)
        return;
    // A parameter the engine does not receive: a program change goes back to the message
    // thread, a reversed member of a linked group reaches its master as the complement.
    if (descriptor->mProcessorTarget == ProcessorTarget::kNotSent) {
        if (descriptor->mVstFlags & VstFlags::kProgramChange)
            PushOutputValue(slot, OutputParamValue{static_cast<int32_t>(id), 0, value});
        else
            ForwardToReverseMaster(*descriptor, offset, value, part, slot, handler, data);
        return;
    }
    if (part == slot) {
        AppendPacket(*descriptor, value, offset, handler, data);
        return;
    }
    // Another part's block is not filled from here. TakeQueuedValues picks the value up when that
    // slot is set up, with the same offset.
    mQueues[part].mCrossSlotParamQueue.Push(CrossSlotParamValue{static_cast<int32_t>(id), value, offset});
}

// Sets the master of a linked group to the complement of a reversed member: 0.25 on the member
// sends 0.75 to the master at the same offset.
void ProcessDataManager::ForwardToReverseMaster(const ParameterDescriptor& descriptor, int32_t offset, float value,
                                                uint32_t part, uint32_t slot, PlugInHandler* handler,
                                                ProcessDataWithBuffers& data)
{
    const uint32_t master = descriptor.mReverseMasterId;
    // Every lane sees the host's changes: the lane of the member's own part sends them, once.
    if (master == ParameterDescriptor::kNoReverseMaster || part != slot)
        return;
    // The master id is stored without a part, so the member's part is added to reach the master in
    // the same slot.
    const ParameterDescriptor* masterDescriptor = DescriptorOfSlotParam(ParamIds::AddPart(master, part), slot, handler);
    // One step only: a master the engine does not receive ends here (groups could name each other).
    if (masterDescriptor == nullptr || masterDescriptor->mProcessorTarget == ProcessorTarget::kNotSent)
        return;
    AppendPacket(*masterDescriptor, 1.0f - value, offset, handler, data);
}

// Stores a value and carries it along the mapping to all parameters that depend on it, also
// through destinations that are sources themselves.
void ProcessDataManager::PropagateMapping(uint32_t id, float value, int32_t offset, uint32_t slot,
                                          PlugInHandler* handler, ProcessDataWithBuffers& data)
{
    // Stored before the walk, because GetDestinationValue is given the destination's id and not
    // the new value.
    mController->WriteSlotValue(id, value);
    IParamMappingMgr* mapping = mController->GetParamMappingMgr();
    if (mapping == nullptr || !mapping->IsMappingSource(id))
        return;
    // Depth-first over the sources reached, each once, in the preallocated scratch lists.
    mMappingStack.clear();
    mMappingVisited.clear();
    mMappingStack.push_back(id);
    mMappingVisited.push_back(id);
    while (!mMappingStack.empty()) {
        const uint32_t source = mMappingStack.back();
        mMappingStack.pop_back();
        uint32_t destination = 0;
        // With A to B, B to C and C back to A, starting at A forwards B, C and then A once more. A
        // is already in the visited list, so it is not followed again and the walk ends.
        for (uint32_t n = 0; mapping->GetMappedDestinationParamIdAt(source, destination, n); ++n) {
            const float destinationValue = mapping->GetDestinationValue(destination);
            ForwardParameter(destination, offset, destinationValue, slot, handler, data);
            mController->WriteSlotValue(destination, destinationValue);
            const bool seen =
                std::find(mMappingVisited.begin(), mMappingVisited.end(), destination) != mMappingVisited.end();
            // The size checks keep push_back within the reserved capacity, so the audio thread
            // does not allocate. A source that no longer fits still gets its own value, but its
            // destinations are not followed.
            if (!seen && mapping->IsMappingSource(destination) &&
                mMappingVisited.size() < mMappingVisited.capacity() &&
                mMappingStack.size() < mMappingStack.capacity()) {
                mMappingVisited.push_back(destination);
                mMappingStack.push_back(destination);
            }
        }
    }
}

// Gives the target's value unchanged to the destinations mapped to it, one step deep, for those
// that belong to this slot.
void ProcessDataManager::ForwardToMappedDestinations(uint32_t target, const ParameterDescriptor& descriptor,
                                                     float value, int32_t offset, int32_t pointCount, uint32_t slot,
                                                     PlugInHandler* handler, ProcessDataWithBuffers& data)
{
    IParamMappingMgr* mapping = mController->GetParamMappingMgr();
    uint32_t destination = 0;
    uint32_t count = 0;
    // Destinations are counted first, because the room for them is checked before one packet is
    // added.
    while (mapping->GetMappedDestinationParamIdAt(target, destination, count))
        ++count;
    // The room is asked for the whole host queue, not just this point: 8 points with 3
    // destinations need 24 places. The product is made in 64 bits so that it cannot wrap.
    if (data.mParameterChanges.mCount + static_cast<uint64_t>(pointCount) * count >
        ProcessDataWithBuffers::kMaxParameterChanges) {
        OLOG("process", CLog::kError, "too many param messages in input, overflow, mappable param ", descriptor.mName,
             " ignored");
        return;
    }
    for (uint32_t n = 0; n < count && mapping->GetMappedDestinationParamIdAt(target, destination, n); ++n) {
        // The packet list belongs to this slot's engine, so a key of another part has no place in
        // it.
        if (ParamIds::GetPart(destination) != slot)
            continue;
        const ParameterDescriptor* destinationDescriptor = DescriptorOfSlotParam(destination, slot, handler);
        if (destinationDescriptor == nullptr || destinationDescriptor->mProcessorTarget == ProcessorTarget::kNotSent)
            continue;
        mController->WriteSlotValue(destination, value);
        AppendPacket(*destinationDescriptor, value, offset, handler, data);
    }
}

// Returns 0 for all channels or 1 to 16 for a single one; a parameter value of 0.25 gives channel
// 4. Without the parameter or the controller every channel is accepted.
uint32_t ProcessDataManager::SelectedMidiChannel() const
{
    if (!mMidiChannelId || mController == nullptr)
        return 0;
    return ClampedToInt<uint32_t>(mController->GetParamFloatValue(*mMidiChannelId) * 16.0f, 0, 16);
}

// Collects the block's MIDI in a fixed order: events deferred earlier, what the hook adds, the
// GUI's notes, then the host's events. A transitionState of 2 defers whatever AddMidiEvent
// receives, and 1 waits for a note-on to switch to 2.
void ProcessDataManager::SetUpMidi(ProcessData* host, ProcessDataWithBuffers& data, uint32_t slot,
                                   PlugInHandler* handler, uint32_t& transitionState)
{
    Processor::ProcessorMidiEvent event;
    auto& deferred = mQueues[slot].mDeferredMidiQueue;
    if (transitionState != 2 && HasSignalledInput(slot) && deferred.TakeSignal()) {
        // The state is tested before each pop. In state 2 AddMidiEvent pushes the event back into
        // this same queue, and the loop would go round without end.
        while (transitionState != 2 && deferred.Pop(event))
            AddMidiEvent(event, data, slot, handler, transitionState);
        deferred.Resignal();
    }
    OnMidiHook(slot, handler, host, data, transitionState);
    auto& gui = mQueues[slot].mGuiMidiQueue;
    // The hook is handed the state and may have changed it, so it is tested again. In state 2 the
    // GUI's notes simply stay in their own queue.
    if (transitionState != 2 && HasSignalledInput(slot) && gui.TakeSignal()) {
        while (transitionState != 2 && gui.Pop(event))
            AddMidiEvent(event, data, slot, handler, transitionState);
        gui.Resignal();
    }
    ConvertHostEvents(host, data, slot, handler, transitionState);
}

// Translates the host's note and pressure events to MIDI messages and hands them to AddMidiEvent.
// Data events are logged and skipped; a program change is turned into a parameter value.
void ProcessDataManager::ConvertHostEvents(ProcessData* host, ProcessDataWithBuffers& data, uint32_t slot,
                                           PlugInHandler* handler, uint32_t& transitionState)
{
    if (host == nullptr || host->inputEvents == nullptr)
        return;
    int32_t count = host->inputEvents->getEventCount();
    // Counts the free places once, before the loop. With 10 places left and 14 host events, the
    // last 4 are not read.
    const int32_t room = static_cast<int32_t>(ProcessDataWithBuffers::kMaxMidiEvents - data.mMidiEvents.mCount);
    if (count > room) {
        OLOG("process", CLog::kError, "too many midi messages in input, overflow, some message are ignored");
        count = room;
    }
    const uint32_t selected = SelectedMidiChannel();
    for (int32_t index = 0; index < count; ++index) {
        Event hostEvent{};
        if (host->inputEvents->getEvent(index, hostEvent) != Steinberg::kResultOk) {
            OLOG("process", CLog::kError, "error when reading event");
            continue;
        }
        uint8_t status = 0;
        uint8_t first = 0;
        uint8_t second = 0;
        switch (hostEvent.type) {
        case Event::kNoteOnEvent:
            // The low four bits take the channel, counted from 0: channel 2 gives 0x92. Masking
            // keeps an odd host value from reaching the message type.
            status = static_cast<uint8_t>(0x90 | (hostEvent.noteOn.channel & 0x0F));
            first = static_cast<uint8_t>(hostEvent.noteOn.pitch & 0x7F);
            second = ToMidiDataByte(hostEvent.noteOn.velocity);
            OLOG("midi", CLog::kNotice, "SteinbergToOndrelMIDIPacket", __LINE__, " send note ON ", int(first), " vel ",
                 hostEvent.noteOn.velocity);
            break;
        case Event::kNoteOffEvent:
            status = static_cast<uint8_t>(0x80 | (hostEvent.noteOff.channel & 0x0F));
            first = static_cast<uint8_t>(hostEvent.noteOff.pitch & 0x7F);
            second = ToMidiDataByte(hostEvent.noteOff.velocity);
            OLOG("midi", CLog::kNotice, " send note OFF");
            break;
        case Event::kPolyPressureEvent:
            status = static_cast<uint8_t>(0xA0 | (hostEvent.polyPressure.channel & 0x0F));
            first = static_cast<uint8_t>(hostEvent.polyPressure.pitch & 0x7F);
            second = ToMidiDataByte(hostEvent.polyPressure.pressure);
            OLOG("midi", CLog::kNotice, " send PolyPressure ", int(first), " vel ", hostEvent.polyPressure.pressure);
            break;
        case Event::kDataEvent: {
            // A missing or empty buffer reads as 0, which matches none of the status ranges below.
            const uint8_t leading = hostEvent.data.bytes && hostEvent.data.size ? hostEvent.data.bytes[0] : 0;
            if (hostEvent.data.type == 0 || leading >= 0xF0)
                OLOG("midi", CLog::kNotice, "Receive Sysex Data : ignored");
            else if (leading >= 0xA0 && leading <= 0xAF)
                OLOG("midi", CLog::kNotice, "Receive Polyphonic aftertouch event : ignored");
            else if (leading >= 0xB0 && leading <= 0xBF)
                OLOG("midi", CLog::kNotice, "Receive CC event : ignored");
            else if (leading >= 0xC0 && leading <= 0xCF)
                OLOG("midi", CLog::kNotice, "Receive Program change event : already processed in processor");
            else if (leading >= 0xD0 && leading <= 0xDF)
                OLOG("midi", CLog::kNotice, "Receive Channel Aftertouch event : ignored");
            else if (leading >= 0xE0 && leading <= 0xEF)
                OLOG("midi", CLog::kNotice, "Receive Pitchbend event : ignored");
            else
                OLOG("midi", CLog::kNotice, "send data event not implemented");
            continue;
        }
        case Event::kLegacyMIDICCOutEvent:
            // JUCE's hosts pass a MIDI program change so: it selects a preset on the message thread,
            // as the channel's program-change parameter does.
            if (const std::optional<uint32_t> programs = slot == 0 && mController ? mController->GetProgramChangeParamId()
                                                                                   : std::nullopt;
                programs && hostEvent.midiCCOut.controlNumber == Steinberg::Vst::kCtrlProgramChange &&
                hostEvent.midiCCOut.channel >= 0 && hostEvent.midiCCOut.channel < 16) {
                // The program-change parameters of the 16 channels follow one another. Program 5
                // on channel 3 sets the base id plus 3 to 5 / 127, about 0.039.
                const uint32_t id = *programs + static_cast<uint32_t>(hostEvent.midiCCOut.channel);
                PushOutputValue(slot, OutputParamValue{static_cast<int32_t>(id), hostEvent.sampleOffset,
                                                       static_cast<float>(hostEvent.midiCCOut.value & 0x7F) / 127.0f});
            } else {
                OLOG("midi", CLog::kInfo, "Legacy MIDI controller event ", int(hostEvent.midiCCOut.controlNumber),
                     " : ignored");
            }
            continue;
        default:
            OLOG("midi", CLog::kInfo, "This case is not handled here, steinberg event type is ", hostEvent.type);
            continue;
        }
        const uint32_t channel = status & 0x0Fu;
        OLOG("midi", CLog::kInfo, "Note on channel ", channel, " - selected channel = ", selected);
        // The selection counts from 1 and the status byte from 0, so a selection of 3 lets 0x92
        // through. A selection of 0 accepts everything.
        if (selected != 0 && selected != channel + 1)
            continue;
        const Processor::ProcessorMidiEvent converted{Processor::ProcessorMidiEvent::Pack(status, first, second),
                                                      hostEvent.sampleOffset, kHostOrigin};
        AddMidiEvent(converted, data, slot, handler, transitionState);
    }
}

// Decides what becomes of one event: added to the block, deferred or dropped. It also keeps the
// slot's record of held notes. The order of the steps matters, because a deferred event comes
// through here again later.
void ProcessDataManager::AddMidiEvent(const Processor::ProcessorMidiEvent& event, ProcessDataWithBuffers& data,
                                      uint32_t slot, PlugInHandler* handler, uint32_t& transitionState)
{
    // Returns before the held notes are touched: the event is recorded when it is replayed.
    if (transitionState == 2) {
        mQueues[slot].mDeferredMidiQueue.Push(event);
        return;
    }
    const bool noteOn = MidiMessageKinds::IsNoteOn(event.mMessage);
    bool keep = true;
    if (noteOn || MidiMessageKinds::IsNoteOff(event.mMessage)) {
        HeldNotes& held = mHeldNotes[slot];
        const uint8_t note = event.Data1() & 0x7F;
        // Two words of 64 bits cover the 128 notes: note 60 is bit 60 of word 0, and note 100 is
        // bit 36 of word 1.
        uint64_t& word = held.mMask[note >> 6];
        const uint64_t bit = uint64_t{1} << (note & 63);
        // The count moves only together with the bit. A repeated note-on does not count twice, and
        // a note-off without its note-on does not take the count below zero.
        if (noteOn && !(word & bit)) {
            word |= bit;
            ++held.mCount;
        } else if (!noteOn && (word & bit)) {
            word &= ~bit;
            --held.mCount;
        }
    } else {
        // Messages other than notes go through the filter, which can use them up and keep them
        // from the engine.
        keep = FilterMidiEvent(slot, handler, data, event.mMessage, event.mSampleOffset, false);
    }
    // A further slot without a handler has no engine to play the event, unless a smooth transition
    // is running. Its held notes are up to date by now all the same.
    if (slot != 0 && handler == nullptr && !(mController && mController->IsSmoothTransitionRunning()))
        return;
    // In state 1 a note-on is kept out of this block because it is deferred just below; other
    // events still go to the engine.
    if (keep && !(transitionState == 1 && noteOn))
        Append(data.mMidiEvents, ProcessDataWithBuffers::kMaxMidiEvents, event);
    if (transitionState == 1 && noteOn) {
        // This note-on is already marked as held. When it is replayed its bit is set, so it is not
        // counted a second time.
        mQueues[slot].mDeferredMidiQueue.Push(event);
        // From here on all events of the slot are deferred, so that what follows the note-on, its
        // note-off included, stays behind it.
        transitionState = 2;
    }
}

} // namespace Ondrel::WrapperLib
