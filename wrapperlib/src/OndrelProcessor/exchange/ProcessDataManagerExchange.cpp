// Message thread <-> engines: values pushed by the GUI and the controller, and
// the 20 ms drain of what the engines sent back.
#include "IProcessHostController.h"
#include "OndrelProcessor/content/MidiDataByte.h"
#include "ParameterPacket.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "OndrelProcessor/plugins/PlugInsManager.h"
#include "ProcessDataManager.h"
#include "Params/ParamFlags.h"
#include "Params/ParamValue.h"
#include "Params/ParameterDescriptor.h"

#include "log/CLog.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace Ondrel::WrapperLib {

namespace {
using LogDetail::LogValue;
// Clears bit 31, so an id divides into slots the same way whether or not that bit is set.
constexpr uint32_t kIdMask = 0x7FFFFFFFu;
// An id holds its slot in the millions: 2000017 / 1000000 gives slot 2, with 17 left as the index
// inside the slot.
constexpr uint32_t kIdsPerSlot = 1000000u;
constexpr int32_t kEngineSource = 3;
constexpr uint64_t kGuiOrigin = 3;
constexpr uint32_t kDataReturnsPerTick = 4098;
constexpr int32_t kMessagesPerTick = 512;
constexpr uint32_t kValuesPerTick = 514;
constexpr uint32_t kDrainedSlots = 3;
} // namespace

// Takes one of three routes: a note parameter becomes a MIDI event, a float goes through
// mParamInputQueue, and other data goes through mMessageInputQueue. When the controller is not
// processing, the last two call the handler directly instead of queueing. True does not prove that
// something was queued: it is also returned for a parameter that is not handled here and for a
// value the host has already given.
bool ProcessDataManager::PushParamDataToProcessorFromUIThread(uint32_t paramId, const void* data, uint32_t size,
                                                              int32_t caughtUpHelper)
{
    if (!IsSetUp())
        OLOG("internal", CLog::kError, "you need to call setup first to use the base processor ptr");
    if (mController == nullptr)
        return false;
    uint32_t slot = (paramId & kIdMask) / kIdsPerSlot;
    if (!mController->GetSlotIdFromParamId(paramId, slot)) {
        OLOG("internal", CLog::kError, "out of range param id ", paramId, LogValue("slot_id", slot));
        return false;
    }
    const ParameterDescriptor& descriptor = mController->GetParamDescriptor(paramId);
    const std::string& name = descriptor.mName;
    if (name.empty()) {
        OLOG("internal", CLog::kError, "message could not be delivered because descriptor does not exist for param ",
             name);
        return false;
    }
    // Parameters that are not sent to the engine end in this branch. Among them, only ids from the
    // slot's reserved base up to base + kNoteCount mean something here: they are played as notes.
    if (descriptor.mProcessorTarget == ProcessorTarget::kNotSent) {
        const std::optional<uint32_t> base =
            slot < kValueSlotCount ? mController->GetReservedParamId(0, slot) : std::nullopt;
        if (!base || paramId < *base || paramId >= *base + kNoteCount) {
            OLOG("internal", CLog::kInfo, "this message is not handled yet for param ", name);
            return true;
        }
        float value = 0.0f;
        // At most four bytes are read. With shorter data the remaining bytes keep the zeros of the
        // initial value.
        std::memcpy(&value, data, sizeof(value) <= size ? sizeof(value) : size);
        const uint32_t velocity = ToMidiDataByte(value);
        const uint32_t note = paramId - *base;
        // A velocity of zero turns the event into a note-off. Note 60 at velocity 100 packs to
        // 0x90 | 0x3C00 | 0x640000 = 0x643C90.
        const uint32_t status = (velocity & 0xFFu) != 0 ? 0x90u : 0x80u;
        Processor::ProcessorMidiEvent event{};
        event.mMessage = status | (note << 8) | ((velocity & 0xFFu) << 16);
        event.mSampleOffset = 0;
        event.mHostTime = kGuiOrigin;
        // A note for slot 0 is copied to the GUI queue of every slot; a note for another slot goes
        // to that slot alone.
        if (slot >= 1) {
            mQueues[slot].mGuiMidiQueue.Push(event);
        } else {
            for (uint32_t target = 0; target < kSlotCount; ++target)
                mQueues[target].mGuiMidiQueue.Push(event);
        }
        return true;
    }
    const bool variableSize = descriptor.HasFlag(ParamFlags::kVariableSizeData);
    const size_t declaredSize = descriptor.mDefaultValue.IsFloat() ? sizeof(float) : descriptor.mDefaultValue.GetSize();
    // The declared size is an upper limit for parameters of fixed size: shorter data passes,
    // longer data is refused.
    if (declaredSize < size && !variableSize) {
        OLOG("internal", CLog::kError, "message and data size are not coherent for param ", name);
        return false;
    }
    if (slot >= kSlotCount) {
        OLOG("process", CLog::kError, "Slot id not defined ", slot);
        return false;
    }
    PlugInHandler* handler = nullptr;
    if (mPlugInsManager != nullptr) {
        handler = mPlugInsManager->GetSlotHandler(slot);
        if (slot >= mPlugInsManager->GetActiveSlotCount())
            OLOG("process", CLog::kError, "invalid processor slot id");
    }
    const bool processing = mController->IsProcessing();

    if (descriptor.mDefaultValue.IsFloat()) {
        float value = 0.0f;
        std::memcpy(&value, data, sizeof(value) <= size ? sizeof(value) : size);
        // A negative helper means that the value did not come from a controller helper, so this
        // test does not apply to it.
        if (caughtUpHelper >= 0 && HostGaveHelper(static_cast<uint32_t>(caughtUpHelper)))
            return true; // the processor has it from the host
        if (processing) {
            // The engine id travels with the value, so that TakeQueuedValues can drop it if the
            // slot holds another instrument by the time the block runs.
            const QueuedParamValue queued{static_cast<int32_t>(mController->GetSlotEngineId(slot)),
                                          static_cast<int32_t>(paramId), value, caughtUpHelper};
            if (mQueues[slot].mParamInputQueue.Push(queued))
                return true;
            OLOG("message", CLog::kError, "PushParamDataToProcessorFromUIThread",
                 " Push failed in mParamInputQueue for param ", name);
            return false;
        }
        ParameterPacket packet{};
        // The packet serves as a test that this value can be expressed for the slot; the handler
        // is then given the descriptor and the value, not the packet.
        if (handler != nullptr && mPlugInsManager->CreateSlotParameterPacket(slot, descriptor, packet, value))
            return handler->SetParameterValue(descriptor, value);
        OLOG("message", CLog::kError, "PushParamDataToProcessorFromUIThread", " CreateParamPacket failed for param ",
             name);
        return false;
    }

    OLOG("parameters", CLog::kInfo, "Controller::pushToProcessQueue Data (", name, ")");
    const auto engineIndex = static_cast<int32_t>(static_cast<uint32_t>(descriptor.mEngineParamIndex));
    if (processing) {
        // The queue carries a pointer, so the caller's buffer may go away after this call. The
        // block must come from malloc because RunTimerTick releases returned data with std::free.
        // An empty message still asks for one byte.
        void* copy = std::malloc(size > 0 ? size : 1);
        if (size > 0)
            std::memcpy(copy, data, size);
        OLOG("message", CLog::kDebug, " Push on message queue ", name, " : data ");
        if (mQueues[slot].mMessageInputQueue.Push(QueuedDataMessage{engineIndex, size, copy}))
            return true;
        // A failed push leaves the copy with this method, which has to release it.
        std::free(copy);
        OLOG("message", CLog::kError, "PushParamDataToProcessorFromUIThread",
             " Push failed in mMessageInputQueue for param ", name);
        return false;
    }
    if (handler == nullptr)
        return false;
    // The handler takes the size by pointer, so it gets a local copy.
    int32_t dataSize = static_cast<int32_t>(size);
    return handler->SetParameterData(static_cast<uint32_t>(engineIndex), data, &dataSize);
}

// mInTimerTick is true for the whole tick, and because the exceptions are caught inside, it is
// cleared again after a failed one too.
void ProcessDataManager::timerCallback()
{
    mInTimerTick.store(true);
    try {
        // Evaluation order matters: before the set-up RunTimerTick returns true, so mController is
        // not read here. Resting needs both a tick that took nothing and an idle exchange.
        if (!mTimerClosed.load() && !RunTimerTick() && mController->IsExchangeIdle())
            Rest();
    } catch (...) {
        // Nothing may leave a message-loop callback.
        OLOG("message", CLog::kError, "ProcessDataManager::timerCallback working quit unexpectedly");
    }
    mInTimerTick.store(false);
}

// Returns whether there was work, which keeps the timer from resting. Controller values are taken
// first, then the output queues of the drained slots, and the engine's output values are applied
// at the end.
bool ProcessDataManager::RunTimerTick()
{
    // The set-up mark is published after the controller: reading the controller
    // before it would race a set-up on the host's thread.
    if (!IsSetUp()) {
        if (!mReportedNotSetUp)
            OLOG("message", CLog::kError, "you need to call setup first");
        // Limits the message to one per stretch without a set-up; the first tick after it arms the
        // message again.
        mReportedNotSetUp = true;
        return true; // nothing rests before the set-up
    }
    mReportedNotSetUp = false;
    OLOG("message", CLog::kDebug, "run ProcessDataManager::timerCallback");
    bool took = false;
    // One run takes what the ring holds (at most one ring's worth, as the audio side may go on
    // filling it) and, once it is empty, what waited beside it: the parameters take only the newest
    // of their values, in the order the engine played them.
    auto& ring = mQueues[0].mHostControllerQueue;
    // Taken before the pops, so that a value pushed during the drain raises the signal anew.
    ring.TakeSignal();
    mTakenControllers.Clear();
    HostControllerValue controllerValue;
    // The count is tested before Pop, so no value is removed from the ring and then left
    // unhandled.
    for (size_t count = 0; count < SlotQueues::kHostControllerCapacity && ring.Pop(controllerValue); ++count)
        mTakenControllers.Add(controllerValue, controllerValue.mHandled);
    // Values beside the ring are newer than those of the same controller inside it, since
    // PassController keeps a waiting controller out of the ring. Taking them earlier would reverse
    // their order.
    if (ring.Empty())
        mWaitingControllers.TakeAll(
            [&](const HostControllerValue& value, bool counted) { mTakenControllers.Add(value, counted); });
    mTakenControllers.Settle();
    for (const ControllerValueBatch::Entry& entry : mTakenControllers.Entries()) {
        mController->TakeProcessorHelperValue(entry.mValue);
        // Balances the Queued or Replaced call that HandOverController made on the audio side.
        // Values from PassHelperValues were not counted there.
        if (entry.mCounted)
            mHandOver.Taken(entry.mValue.mIndex);
        took = true;
    }
    if (took)
        mController->ProcessorHelperValuesTaken();
    // Doubted hand-overs keep the ticks going until the blocks settle them.
    if (mHostSets.HasDoubtful()) {
        mController->SettleHostHandOvers();
        took = true;
    }
    mQueues[0].mHostControllerQueue.Resignal();
    for (uint32_t slot = 0; slot < kDrainedSlots; ++slot) {
        SlotQueues& queues = mQueues[slot];
        OutputDataMessage message{};
        // True from the pop until just before the release, so that the handler below releases a
        // message exactly when an exception interrupted its delivery.
        bool holding = false;
        // Bits cleared before the drains; raised again below for what a bounded drain left.
        queues.mDataReturnQueue.TakeSignal();
        queues.mMessageOutputQueue.TakeSignal();
        queues.mParamOutputQueue.TakeSignal();
        try {
            DataParameterChange consumed;
            for (uint32_t count = 0; count < kDataReturnsPerTick && queues.mDataReturnQueue.Pop(consumed); ++count) {
                // Completes the life of the copy made for mMessageInputQueue: freeing is left to
                // this thread, not to the audio thread.
                std::free(const_cast<void*>(consumed.mData));
                took = true;
            }

            // 512 plus two: the 513th and 514th are still delivered, with the
            // condition message; the rest waits for the next tick.
            int32_t budget = kMessagesPerTick;
            while (queues.mMessageOutputQueue.Pop(message)) {
                holding = true;
                took = true;
                // Messages stored in the slot's data area are released in the order they were
                // written, so the one just popped must sit at the release position.
                if (message.mInDataArea != 0 && message.mData != mDataAreas[slot]->ReleasePosition())
                    throw std::logic_error("forgot to free");
                const ParamValue value = ParamValue::FromData(message.mData, message.mSize);
                mController->SetParamValue(static_cast<uint32_t>(message.mParamId), value, kEngineSource);
                holding = false;
                ReleaseOutputMessage(slot, message);
                // After message 512 the budget is 0, after 513 it is -1, and after 514 it is -2,
                // which ends the loop.
                --budget;
                if (budget < 0)
                    OLOG("message", CLog::kError, "Condition failed  => ", "nb_messages_max >= 0", "\n",
                         "in file : ", "ProcessDataManager.cpp", ":", __LINE__);
                if (budget < -1)
                    break;
            }
            if (budget < 0)
                OLOG("message", CLog::kError, "too many messages pushed on mMessageOutputQueue by audioengine");

            OutputParamValue output;
            for (uint32_t count = 0; count < kValuesPerTick && queues.mParamOutputQueue.Pop(output); ++count) {
                mController->SetParamValue(static_cast<uint32_t>(output.mParamId),
                                           ParamValue::FromFloat(output.mValue), kEngineSource);
                took = true;
            }
            ClearOverflow(slot);
        } catch (const std::exception&) {
            // The exception is caught per slot, so the remaining slots are still drained in this
            // tick.
            if (holding)
                ReleaseOutputMessage(slot, message);
            OLOG("message", CLog::kError, "ProcessDataManager::timerCallback working quit unexpectedly");
        }
        // Placed after the handler, so that what an exception left in the queues is also signalled
        // for the next tick.
        queues.mDataReturnQueue.Resignal();
        queues.mMessageOutputQueue.Resignal();
        queues.mParamOutputQueue.Resignal();
    }
    mController->ApplyEngineOutputValues();
    return took;
}

} // namespace Ondrel::WrapperLib
