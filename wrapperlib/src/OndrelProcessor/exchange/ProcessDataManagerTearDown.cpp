// Engine -> host: output data and values to the message thread, MIDI to the
// host and the hardware controller, feedback streams, note echo.
#include "IProcessHostController.h"
#include "Midi/OutputMidiManager.h"
#include "OndrelProcessor/plugins/PlugInHandler.h"
#include "ProcessDataManager.h"
#include "ProcessDataWithBuffers.h"
#include "Params/InstrumentParamDescArray.h"
#include "Params/ParamIds.h"
#include "graphics/effects/FeedbackStreamBuffer.h"

#include "log/CLog.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstevents.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace Ondrel::WrapperLib {

namespace {
constexpr uint32_t kMaxOutputMessages = SlotQueues::kMessageOutputCapacity;
// These three numbers lie above 127, so they cannot collide with a real MIDI controller number (0
// to 127) in the same controlNumber field. The poly pressure number also serves as the lookup key
// in EchoEventList.
constexpr uint8_t kPolyPressureController = 131;
constexpr uint8_t kChannelPressureController = 128;
constexpr uint8_t kPitchBendController = 129;

// Gives the value count that QueueOutputValues needs to scale an engine value. Pre-processor
// parameters are asked for by key; the other targets are looked up in their info map, where an
// unknown key gives 0 instead of an error.
uint32_t ValueCountOf(PlugInHandler& handler, const ParameterDescriptor& descriptor, uint32_t key)
{
    if (descriptor.mProcessorTarget == ProcessorTarget::kPreProcessor)
        return handler.GetPreProcessorValueCount(key);
    const auto& infos = handler.GetParameterInfoMap(descriptor.mProcessorTarget);
    const auto found = infos.find(key);
    return found == infos.end() ? 0 : found->second.mValueCount;
}
} // namespace

// Does not wait for space: when the slot's queue is full the value is lost and false is returned.
// QueueOutputValues reacts to that result, EchoNotes does not.
bool ProcessDataManager::PushOutputValue(uint32_t slot, const OutputParamValue& value)
{
    if (mQueues[slot].mParamOutputQueue.Push(value))
        return true;
    OLOG("parameters", CLog::kError, "No more space available in the parameter output queue");
    return false;
}

// A slot out of range, a null handler or an instrument without descriptors is refused before any
// list is queued or cleared. Past those checks the result is true, even if single records were
// dropped on the way.
bool ProcessDataManager::TearDownOndrelProcessData(ProcessDataWithBuffers& data, Steinberg::Vst::ProcessData* host,
                                                   uint32_t slot, PlugInHandler* handler, bool withParameters)
{
    if (slot >= kSlotCount) {
        OLOG("process", CLog::kError, "Wrong slot id in TearDownOndrelProcessData: ", slot);
        return false;
    }
    // A null handler leaves descriptors null and ends in the return below, so QueueOutputValues
    // can dereference its handler without a check.
    const ParameterDescriptors* descriptors =
        handler == nullptr
            ? nullptr
            : CSingleton<InstrumentParamDescArray>::GetInstance()->Find(static_cast<uint32_t>(handler->GetInstrumentId()));
    if (descriptors == nullptr) {
        OLOG("process", CLog::kError, "Wrong InstrumentId in TearDownOndrelProcessData: ",
             handler ? handler->GetName() : std::string());
        return false;
    }
    // Most blocks carry neither: the queues and the tables are not touched for them.
    if (withParameters && data.mOutputDataParameters.mCount != 0)
        QueueOutputDataBlocks(data, slot, *descriptors);
    if (withParameters && data.mOutputParameterChanges.mCount != 0)
        QueueOutputValues(data, slot, handler, *descriptors);
    // Both output lists are emptied even when withParameters is false: their records are then
    // dropped, and cannot be sent again with the next block.
    data.mOutputDataParameters.mCount = 0;
    data.mOutputParameterChanges.mCount = 0;
    // Consumed input blocks go back whatever withParameters says, because their return does not
    // depend on the output being wanted.
    ReturnConsumedData(data, slot);
    if (withParameters)
        WriteFeedbackStreams(data, slot);
    SendMidiToHost(data, host, slot);
    // Slot 0 echoes its notes even in a call without parameters; the other slots do so only with
    // them.
    if (withParameters || slot == 0)
        EchoNotes(data, slot, handler);
    // Comes last because QueueOutputValues and EchoNotes may both have added packets to the
    // manager's queue: one wake then covers the whole call.
    WakeMidiOutputIfPending();
    return true;
}

void ProcessDataManager::WakeMidiOutputIfPending()
{
    if (mOutputMidiManager)
        mOutputMidiManager->WakeIfPending();
}

// Copies each engine data block into memory that outlives the call and queues a message pointing
// to it. The copy is needed because the message is read later, when the engine's own record may
// have changed.
void ProcessDataManager::QueueOutputDataBlocks(ProcessDataWithBuffers& data, uint32_t slot,
                                               const ParameterDescriptors& descriptors)
{
    uint32_t count = data.mOutputDataParameters.mCount;
    if (count > kMaxOutputMessages - std::min(count, kMaxOutputMessages)) {
        OLOG("process", CLog::kError, "overflow too many output messages");
        count = kMaxOutputMessages - std::min(count, kMaxOutputMessages);
    }
    auto& queue = mQueues[slot].mMessageOutputQueue;
    MessageDataArea& area = *mDataAreas[slot];
    const auto& byEngineIndex = descriptors.GetParamIdByEngineIndex();
    for (uint32_t index = 0; index < count; ++index) {
        const Processor::OutputDataParameter& change = data.mOutputDataParameters.mRecords[index];
        const auto found = byEngineIndex.find(static_cast<uint32_t>(change.mIndex));
        if (found == byEngineIndex.end()) {
            OLOG("parameters", CLog::kError, "Audio Engine parameter not found on processor (ProcessorParamId =",
                 change.mIndex, ")");
            continue;
        }
        // Checked before a block is taken, so that no memory is allocated for a message that could
        // not be queued. The remaining records are dropped.
        if (queue.FreeSpace() == 0)
            break;
        const ParameterDescriptor& descriptor = descriptors.GetDescriptor(found->second);
        // Travels with the message to tell where its block came from: 1 for the slot's data area,
        // 0 for malloc. The two must be released differently.
        uint8_t inArea = 1;
        void* block = area.Allocate(change.mSize);
        if (block == nullptr) {
            // A full area costs a message only where the descriptor permits the loss; for the
            // others the heap steps in.
            if (descriptor.mCanLoseMessageFromProcessor)
                continue;
            block = std::malloc(std::max<uint64_t>(change.mSize, 1)); // the one allocation allowed here
            inArea = 0;
        }
        // An empty block still sends its message, with size 0; the copy is skipped because mData
        // need not point to anything then.
        if (change.mSize)
            std::memcpy(block, change.mData, change.mSize);
        queue.Push(OutputDataMessage{static_cast<int32_t>(ParamIds::AddPart(found->second, slot)), inArea, change.mSize,
                                     block});
    }
}

void ProcessDataManager::QueueOutputValues(ProcessDataWithBuffers& data, uint32_t slot, PlugInHandler* handler,
                                           const ParameterDescriptors& descriptors)
{
    // While the slot is overflowing, the whole block's values are skipped, and the caller still
    // clears the list.
    if (IsOverflowing(slot))
        return;
    const auto& byEngineIndex = descriptors.GetParamIdByEngineIndex();
    for (uint32_t index = 0; index < data.mOutputParameterChanges.mCount; ++index) {
        const ParameterPacket& change = data.mOutputParameterChanges.mRecords[index];
        const auto found = byEngineIndex.find(change.mParamKey);
        if (found == byEngineIndex.end()) {
            OLOG("parameters", CLog::kError, "Audio Engine parameter not found on processor (ProcessorParamId =",
                 change.mParamKey, ")");
            continue;
        }
        const ParameterDescriptor& descriptor = descriptors.GetDescriptor(found->second);
        // The engine's value is converted to the parameter's range here, so that the host queue
        // and the MIDI output below both get the same scaled number.
        const float value = PlugInHandler::ScaleIProcessorValueToParam(
            descriptor, static_cast<int32_t>(ValueCountOf(*handler, descriptor, change.mParamKey)), change.mValue);
        // The descriptor id is the same for every slot running this instrument; AddPart puts the
        // slot into it, which keeps the slots' values apart.
        const OutputParamValue output{static_cast<int32_t>(ParamIds::AddPart(found->second, slot)),
                                      change.mSampleOffset, value};
        // The first failed push raises the overflow flag and ends the loop. Values queued before
        // it stay queued; the rest of the block is lost, including for the MIDI output.
        if (!PushOutputValue(slot, output)) {
            mOverflow[slot].exchange(1);
            return;
        }
        if (descriptor.HasFlag(ParamFlags::kRealTimeMidi) && mOutputMidiManager)
            mOutputMidiManager->AddParameterPacketOnAudioMidiOutputQueue(static_cast<uint32_t>(output.mParamId), value);
    }
}

void ProcessDataManager::ReturnConsumedData(ProcessDataWithBuffers& data, uint32_t slot)
{
    auto& queue = mQueues[slot].mDataReturnQueue;
    for (uint32_t index = 0; index < data.mDataParameterChanges.mCount; ++index) {
        if (!queue.Push(data.mDataParameterChanges.mRecords[index]))
            break;
    }
    data.mDataParameterChanges.mCount = 0;
}

void ProcessDataManager::WriteFeedbackStreams(ProcessDataWithBuffers& data, uint32_t slot)
{
    // With more engine streams than buffers nothing is written at all, not even the streams that
    // would have a buffer.
    FeedbackBuffers& buffers = mFeedbackBuffers[slot];
    if (buffers.size() < data.mFeedbackCount) {
        OLOG("param", CLog::kError, "Too many feedback streams in the engine");
        return;
    }
    if (data.mFeedback == nullptr)
        return;
    // What does not fit is dropped: the audio side never waits for a display.
    for (uint32_t stream = 0; stream < data.mFeedbackCount; ++stream)
        buffers[stream]->Write(data.mFeedback[stream], data.mFrameCount);
}

void ProcessDataManager::SendMidiToHost(ProcessDataWithBuffers& data, Steinberg::Vst::ProcessData* host, uint32_t slot)
{
    if (host == nullptr || host->outputEvents == nullptr || !mMidiOutputEnabled || mMidiOutputMode == 0)
        return;
    // The hook runs before the mode and routing checks below, so it also sees blocks whose events
    // are then not sent.
    OnMidiOutputHook(slot, data, host);
    const MidiRouting& routing = mMidiRouting[slot];
    // Output mode 3 sends nothing from here, mode 1 lets only slot 0 through, and routing mode 2
    // silences the single slot.
    if (mMidiOutputMode == 3 || (mMidiOutputMode == 1 && slot != 0) || routing.mMode == 2)
        return;
    // The engine's own output events are sent only if the slot's routing mode is not 0 and the
    // output mode is not 1. Otherwise the events that went into the engine are passed on.
    const MidiEventList& events =
        (routing.mMode != 0 && mMidiOutputMode != 1) ? data.mOutputMidiEvents : data.mMidiEvents;
    // A word of 256 or more forces the channel held in its low byte; a smaller one forces nothing.
    // A slot without a forced channel takes slot 0's word. With 5 in slot 2 and 259 in slot 0,
    // slot 2 sends on channel 259 & 0xFF = 3, counted from 0; if slot 0 held 5 too, each event
    // would keep its own channel.
    const uint16_t channelWord = routing.mChannel >= 256 || slot == 0 ? routing.mChannel : mMidiRouting[0].mChannel;
    for (uint32_t index = 0; index < events.mCount; ++index) {
        const Processor::ProcessorMidiEvent& event = events.mRecords[index];
        const uint8_t kind = event.Status() & 0xF0;
        const int16_t channel = channelWord >= 256 ? static_cast<int16_t>(channelWord & 0xFF)
                                                   : static_cast<int16_t>(event.Status() & 0x0F);
        Steinberg::Vst::Event out{};
        out.sampleOffset = event.mSampleOffset;
        // A note-on with velocity 0 means note-off in MIDI, so it falls through to the next
        // branch. Velocity 64 becomes 64 / 127, about 0.504; the final -1 means the note has no
        // id.
        if (kind == 0x90 && event.Data2() != 0) {
            out.type = Steinberg::Vst::Event::kNoteOnEvent;
            out.noteOn = {channel, static_cast<int16_t>(event.Data1()), 0.0f, event.Data2() / 127.0f, 0, -1};
        } else if (kind == 0x80 || kind == 0x90) {
            out.type = Steinberg::Vst::Event::kNoteOffEvent;
            out.noteOff = {channel, static_cast<int16_t>(event.Data1()), event.Data2() / 127.0f, -1, 0.0f};
        } else if (kind == 0xA0 || kind == 0xB0 || kind == 0xD0 || kind == 0xE0) {
            out.type = Steinberg::Vst::Event::kLegacyMIDICCOutEvent;
            out.midiCCOut.channel = static_cast<Steinberg::int8>(channel);
            // Data bytes in their incoming order suit poly pressure (note, pressure) and pitch
            // bend (low 7 bits, high 7 bits). A centred bend, 0 and 64, goes out as value 0 and
            // value2 64. The other two kinds correct the fields below.
            out.midiCCOut.value = static_cast<Steinberg::int8>(event.Data1());
            out.midiCCOut.value2 = static_cast<Steinberg::int8>(event.Data2());
            if (kind == 0xA0)
                out.midiCCOut.controlNumber = kPolyPressureController;
            else if (kind == 0xB0) {
                // For a control change the first data byte is the controller number, so the value
                // has to come from the second.
                out.midiCCOut.controlNumber = event.Data1();
                out.midiCCOut.value = static_cast<Steinberg::int8>(event.Data2());
                out.midiCCOut.value2 = 0;
            } else if (kind == 0xD0) {
                out.midiCCOut.controlNumber = kChannelPressureController;
                out.midiCCOut.value2 = 0;
            } else {
                out.midiCCOut.controlNumber = kPitchBendController;
            }
        } else {
            continue; // program changes and system messages are not sent
        }
        host->outputEvents->addEvent(out);
    }
}

void ProcessDataManager::EchoNotes(ProcessDataWithBuffers& data, uint32_t slot, PlugInHandler* /*handler*/)
{
    // The bases are set by RefreshSlotParameters; until both slot 0's and this slot's are known
    // there are no parameter ids to echo to.
    if (slot >= kValueSlotCount || !mSlot0NoteBase || !mNoteBase[slot])
        return;
    // A block without events echoes nothing: the table of notes is not looked through.
    if (data.mOutputMidiEvents.mCount == 0 && data.mMidiEvents.mCount == 0)
        return;
    // The table is shared by the slots, so entries of an earlier call must go first, or their
    // notes would be echoed again under another slot's ids.
    for (NoteEcho& entry : mNoteEcho)
        entry.mParamId = -1;
    // The order decides who wins: a note found in both lists keeps the value from mMidiEvents,
    // which is read second.
    EchoEventList(data.mOutputMidiEvents, slot);
    EchoEventList(data.mMidiEvents, slot);
    for (uint32_t note = 0; note < kNoteCount; ++note) {
        const NoteEcho& entry = mNoteEcho[note];
        // -1 marks a note without an event; the note parameters are internal, so their ids have the top bit set.
        if (entry.mParamId == -1)
            continue;
        PushOutputValue(slot, OutputParamValue{entry.mParamId, 0, entry.mValue});
        // Notes of the other slots are mirrored onto slot 0's note parameters: note 60 in slot 2
        // sets slot 2's base + 60 and slot 0's base + 60.
        if (slot != 0)
            PushOutputValue(slot, OutputParamValue{static_cast<int32_t>(*mSlot0NoteBase + note), 0, entry.mValue});
    }
}

// Keeps the last event per note in mNoteEcho, so a note switched on and off within one block is
// echoed as 0 only. The relay to the MIDI output happens per event and still carries both. Needs
// mNoteBase[slot] to be set, which EchoNotes has checked.
void ProcessDataManager::EchoEventList(const MidiEventList& events, uint32_t slot)
{
    const bool outputEnabled = mOutputMidiManager && mOutputMidiManager->IsNoteRelayEnabled();
    for (uint32_t index = 0; index < events.mCount; ++index) {
        const Processor::ProcessorMidiEvent& event = events.mRecords[index];
        const uint8_t kind = event.Status() & 0xF0;
        const uint8_t channel = event.Status() & 0x0F;
        // The mask keeps the index into the note table below 128, whatever the data byte holds.
        const uint8_t note = event.Data1() & 0x7F;
        if (kind == 0x90 || kind == 0x80) {
            const bool on = kind == 0x90 && event.Data2() != 0;
            NoteEcho& entry = mNoteEcho[note];
            entry = {static_cast<int32_t>(*mNoteBase[slot] + note), on ? event.Data2() / 127.0f : 0.0f, channel};
            if (outputEnabled) {
                mOutputMidiManager->AddParameterPacketOnAudioMidiOutputQueue(static_cast<uint32_t>(entry.mParamId),
                                                                             entry.mValue);
                if (mOutputMidiManager->GetMidiForwardMode() == OutputMidiManager::kForwardAll)
                    mOutputMidiManager->AddMidiNoteOnAudioMidiOutputQueue(
                        note, static_cast<uint8_t>(entry.mValue * 127.0f), on, slot, channel);
            }
        } else if (kind == 0xA0 && outputEnabled) {
            // The controller is asked once and the answer kept. The flag is set before the result
            // is known, so a lookup that finds nothing is not repeated for each pressure event.
            if (!mPolyPressureLookedUp) {
                mPolyPressureLookedUp = true;
                const std::optional<MidiAssignment> assignment =
                    mController ? mController->FindMidiAssignment(0, kPolyPressureController) : std::nullopt;
                if (assignment)
                    mPolyPressureParamId = assignment->mTargetId;
            }
            // One parameter receives the pressure of every note: the event's note number is not
            // passed on.
            if (mPolyPressureParamId)
                mOutputMidiManager->AddParameterPacketOnAudioMidiOutputQueue(*mPolyPressureParamId,
                                                                             event.Data2() / 127.0f);
        }
    }
}

void ProcessDataManager::RefreshSlotParameters(uint32_t row)
{
    // The manager sends it only while it relays engine notes to a controller that forwards parts.
    if (row == 0 && mOutputMidiManager)
        mOutputMidiManager->SendAllNotesOffOnAudioMidiOutputQueue();
    // Stands after the all-notes-off call, which therefore goes out for row 0 even without a
    // controller.
    if (mController == nullptr || row >= kValueSlotCount)
        return;
    InstrumentParamDescArray& table = *CSingleton<InstrumentParamDescArray>::GetInstance();
    const uint32_t instrument = mController->GetSlotEngineId(row);
    // For an instrument without descriptors the cached values and the two ids keep their old
    // contents; the note base below is still renewed.
    if (const ParameterDescriptors* descriptors = table.Find(instrument)) {
        const size_t vstCount = descriptors->GetVstDescriptors().size();
        const size_t internalCount = descriptors->GetInternalDescriptors().size();
        mVstValues[row].assign(vstCount, 0.0f);
        mInternalValues[row].assign(internalCount, 0);
        for (size_t index = 0; index < vstCount; ++index)
            mVstValues[row][index] =
                mController->GetParamFloatValue(ParamIds::Make(row, static_cast<uint32_t>(index), false));
        for (size_t index = 0; index < internalCount; ++index) {
            // An internal parameter is cached only if its data is exactly the size of an int32_t.
            // Missing data or another size leaves the 0 assigned above.
            size_t size = 0;
            const void* bytes = mController->GetParamData(ParamIds::Make(row, static_cast<uint32_t>(index), true), size);
            if (bytes && size == sizeof(int32_t))
                std::memcpy(&mInternalValues[row][index], bytes, sizeof(int32_t));
        }
        // Adds the row to an id but lets an empty result stay empty, so an instrument without such
        // a parameter clears the stored id instead of leaving an old one.
        auto full = [row](std::optional<uint32_t> id) -> std::optional<uint32_t> {
            return id ? std::optional<uint32_t>(ParamIds::AddPart(*id, row)) : std::nullopt;
        };
        if (row == 0) {
            mAllSoundsOffId = full(descriptors->FindParamId("VST3_CtrlAllSoundsOff"));
            mAllNotesOffId = full(descriptors->FindParamId("VST3_CtrlAllNotesOff"));
        }
    }
    mNoteBase[row] = mController->GetReservedParamId(0, row);
    // EchoNotes reads this copy when it mirrors notes of other slots, so it has to follow every
    // change of row 0's base.
    if (row == 0)
        mSlot0NoteBase = mNoteBase[0];
}

} // namespace Ondrel::WrapperLib
