#pragma once

#include "memory/HugePageResident.h"
#include "ControllerHandOver.h"
#include "HostEditEchoes.h"
#include "HostNumberSequence.h"
#include "HostSetsTaken.h"
#include "MessageDataArea.h"
#include "MessageThreadWaker.h"
#include "OndrelProcessor/plugins/SlotQueues.h"
#include "ControllerValueBatch.h"
#include "WaitingControllerValues.h"
#include "text/ZeroedArray.h"

#include <ProcessorMidiEvent.h>

#include "Utils/MessageLoopTimer.h"

#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Steinberg::Vst {
struct ProcessData;
class IParameterChanges;
class IParamValueQueue;
} // namespace Steinberg::Vst

namespace Ondrel::JuceOndrelLib {
class FeedbackStreamBuffer;
}

namespace Ondrel::WrapperLib {

using FeedbackBuffers = std::vector<std::unique_ptr<Ondrel::JuceOndrelLib::FeedbackStreamBuffer>>;

class IProcessHostController;
class OutputMidiManager;
class ParameterDescriptors;
class PlugInHandler;
class PlugInsManager;
class ProcessDataWithBuffers;
struct MidiAssignment;
struct ParameterDescriptor;

// Carries everything between the message thread, the host's audio thread and
// the slot worker threads for one plug-in instance: converts each host block
// into the engine's process data and back, and owns every queue between these
// threads, allocated once so that the audio side never allocates.
class ProcessDataManager : public Ondrel::JuceOndrelLib::MessageLoopTimer, public HugePageResident {
    friend class PlugInsMixer; // audio set-up of a lane and its load report

public:
    static constexpr uint32_t kSlotCount = 4;
    static constexpr uint32_t kValueSlotCount = 3;
    static constexpr uint32_t kNoteCount = 128;

    // The queues mark their input in `inputPending` where given (a word the audio thread reads
    // with other things it reads first), else in one of the manager's own.
    explicit ProcessDataManager(std::atomic<uint32_t>* inputPending = nullptr);
    ~ProcessDataManager() override;
    ProcessDataManager(const ProcessDataManager&) = delete;
    ProcessDataManager& operator=(const ProcessDataManager&) = delete;

    static constexpr int kTimerMs = 20;

    // Message thread, every 20 ms: drains what the engines sent back into the
    // controller's parameters. A tick that found nothing while the controller
    // reports the exchange idle (nothing waiting for a tick) and nothing is
    // queued stops the timer until WakeUp or WakeFromAudio.
    void timerCallback() override;
    // Starts the resting timer again: the controller calls it when the exchange
    // gets work (processing starts, an engine swap or release is requested).
    // Any thread but the audio side; nothing once the timer is closed.
    void WakeUp();
    // Audio side, after a block that left work for the message thread: while
    // the timer rests, the first call wakes it through the message loop (one
    // descriptor write); otherwise an atomic read. A block that told the host of a
    // controller's move (TellsHostOfMove) wakes it also while it runs, one wake-up in
    // flight at a time. No lock, no allocation. The wake-up runs a tick at once.
    void WakeFromAudio();
    // Audio side: the block told the host of a controller's move; the message thread takes the
    // report at the block's end, not at its next tick (a host that lent its loop hears of the
    // move from there before its next block).
    bool TellsHostOfMove() const { return mMoveTold; }
    // Audio side: slot 0's block begins, whether it sets up parameters or runs quiet. A hand-over doubted
    // on the message thread is settled by what the blocks take: the block's end wakes it.
    void NoteBlockBegun()
    {
        mBlockNumber = mHostSets.NoteBlock();
        if (mHostSets.HasDoubtful())
            mMoveTold = true;
    }
    // Whether the engines left anything in the queues the timer drains (their indices).
    bool HasQueuedOutput() const;
    // Asks for the lines a block reads of the rings (no effect on their contents).
    void Prefetch() const;
    // Audio side, the same question from one word: every push raises its ring's bit, the
    // timer clears a bit before it drains that ring and raises it again for what it left.
    bool HasPendingOutput() const { return (mOutputPending.load(std::memory_order_acquire) & kDrainedOutputMask) != 0; }
    bool IsResting() const { return mResting.load(); }
    // Stops the timer; from any thread but the message thread it also waits for
    // a tick under way, so nothing of this object runs on the message thread
    // once it returns (a host may take an instance down on its own thread).
    void StopTimerAndWait();
    // Message thread: a value or data block of an internal parameter for its
    // slot's engine, queued while processing runs, applied directly otherwise.
    // caughtUpHelper: a helper's value the message thread took from the host first (see
    // QueuedParamValue), -1 for any other value.
    bool PushParamDataToProcessorFromUIThread(uint32_t paramId, const void* data, uint32_t size,
                                              int32_t caughtUpHelper = -1);
    virtual void OnMidiHook(uint32_t /*slot*/, PlugInHandler* /*handler*/, Steinberg::Vst::ProcessData* /*host*/,
                            ProcessDataWithBuffers& /*data*/, uint32_t& /*transitionState*/)
    {
    }
    virtual void OnMidiOutputHook(uint32_t /*slot*/, ProcessDataWithBuffers& /*data*/,
                                  Steinberg::Vst::ProcessData* /*host*/)
    {
    }
    // True keeps an event other than a note.
    virtual bool FilterMidiEvent(uint32_t /*slot*/, PlugInHandler* /*handler*/, ProcessDataWithBuffers& /*data*/,
                                 uint32_t /*packed*/, int32_t /*sampleOffset*/, bool /*flag*/)
    {
        return true;
    }

    void SetUp(IProcessHostController* controller, PlugInsManager* manager);
    bool IsSetUp() const { return mSetUp.load(std::memory_order_acquire) != 0; }

    // Empties every queue of the slot as its consumer would (MIDI queues only
    // with alsoMidi). Data-area blocks must come back in order: "forgot to
    // free" is thrown otherwise.
    void ClearQueues(uint32_t slot, bool alsoMidi);
    // One feedback ring per stream of the slot's engine: buffers beyond count
    // go, new ones start at rate 0 (no room) until SetFeedbackSampleRate.
    // Only while the audio side is away from the slot.
    void ResizeFeedbackBuffers(uint32_t slot, uint32_t count);
    // Sizes every ring of the slot for 0.2 s at the rate. Only while the audio
    // side is away from the slot (the processing set-up, the slot's transition).
    void SetFeedbackSampleRate(uint32_t slot, float rate);

    // Host -> engine, audio side (one call per host block and slot).
    bool SetUpOndrelProcessData(Steinberg::Vst::ProcessData* host, ProcessDataWithBuffers& data, uint32_t slot,
                                PlugInHandler* handler, bool withParameters);
    void SetUpMidi(Steinberg::Vst::ProcessData* host, ProcessDataWithBuffers& data, uint32_t slot,
                   PlugInHandler* handler, uint32_t& transitionState);
    // Engine -> host, audio side.
    bool TearDownOndrelProcessData(ProcessDataWithBuffers& data, Steinberg::Vst::ProcessData* host, uint32_t slot,
                                   PlugInHandler* handler, bool withParameters);
    // Message thread, for rows 0 to 2 once their processors are set up.
    void RefreshSlotParameters(uint32_t row);
    // Whether a host gave the processor a value of slot 0's MIDI CC helpers (any thread): the
    // processor then takes every controller from there.
    bool HelpersReachProcessor() const { return mHelpersReachProcessor.load(std::memory_order_acquire); }
    // Whether the host gave the processor a value of that helper (index in slot 0's helpers: 16 channels
    // of 130 controllers; any thread).
    static constexpr uint32_t kHostHelperCount = 16 * 130;
    bool HostGaveHelper(uint32_t index) const
    {
        return index < kHostHelperCount && mHostGaveHelper[index].load(std::memory_order_acquire) != 0;
    }
    // Message thread: the edit controller tells the host that slot 0's id holds value (a MIDI
    // controller moved it here); the host's echo of it in a later block is passed over.
    void ExpectHostEcho(uint32_t id, float value) { mEchoes.Expect(id, value); }
    // What a host value of id is to the controller values the audio side told the host as output
    // parameter changes (hosts hand those to the edit controller, late and maybe coalesced; any thread):
    // kNotTold: a value of the host's own. kTake: a told value handed back; the controller and the
    // host's copy take mValue, the newest value told (a hand-back that comes after newer blocks told
    // newer values is overtaken: the host hears of the newest instead, never of an older one again).
    // kBehind: a value taken already, with nothing newer told since: the host catching up, nothing to do.
    // reported: taken from the block's report of it (the host hears it as an edit then), not handed
    // back: the host's hand-back of it that follows is the host catching up.
    struct OutputEcho {
        enum Kind { kNotTold, kTake, kBehind };
        Kind mKind = kNotTold;
        float mValue = 0.0f;
    };
    OutputEcho TakeOutputEcho(uint32_t id, float value, bool reported = false);
    // The host's values as blocks took them, against the reports told as edits (message thread).
    HostSetsTaken& HostSets() { return mHostSets; }

    // Message side: gives back one element taken from the slot's message
    // output queue (data-area blocks in order; heap blocks freed).
    void ReleaseOutputMessage(uint32_t slot, OutputDataMessage& message);

    SlotQueues& GetQueues(uint32_t slot) { return mQueues[slot]; }
    MessageDataArea& GetDataArea(uint32_t slot) { return *mDataAreas[slot]; }
    bool IsOverflowing(uint32_t slot) const { return mOverflow[slot].load(std::memory_order_acquire) != 0; }
    void ClearOverflow(uint32_t slot) { mOverflow[slot].exchange(0); }
    FeedbackBuffers& GetFeedbackBuffers(uint32_t slot) { return mFeedbackBuffers[slot]; }
    uint32_t GetHeldNoteCount(uint32_t slot) const { return mHeldNotes[slot].mCount; }
    bool IsNoteHeld(uint32_t slot, uint8_t note) const;
    const std::vector<float>& GetSlotVstValues(uint32_t row) const { return mVstValues[row]; }
    const std::vector<int32_t>& GetSlotInternalValues(uint32_t row) const { return mInternalValues[row]; }
    std::optional<uint32_t> GetAllNotesOffParamId() const { return mAllNotesOffId; }
    std::optional<uint32_t> GetAllSoundsOffParamId() const { return mAllSoundsOffId; }
    std::optional<uint32_t> GetMidiChannelParamId() const { return mMidiChannelId; }
    IProcessHostController* GetController() const { return mController; }
    PlugInsManager* GetPlugInsManager() const { return mPlugInsManager; }

    // MIDI output routing of a slot: a channel word (256 and above: its low
    // byte replaces the event's channel) and a routing mode.
    void SetSlotMidiOutputRouting(uint32_t slot, uint16_t channel, int32_t mode) { mMidiRouting[slot] = {channel, mode}; }
    // Whether the engines' MIDI output reaches the host's output events (on at construction).
    void SetMidiOutputEnabled(bool on) { mMidiOutputEnabled = on ? 1 : 0; }
    bool IsMidiOutputEnabled() const { return mMidiOutputEnabled != 0; }

private:
    // True when it took anything from the queues.
    bool RunTimerTick();
    // Stops the timer after an idle tick, unless the controller woke meanwhile.
    void Rest();
    // Message thread: what WakeFromAudio posted.
    void OnWakeFromAudio();
    struct HeldNotes {
        uint64_t mMask[2] = {0, 0};
        uint32_t mCount = 0;
    };
    struct NoteEcho {
        int32_t mParamId = -1;
        float mValue = 0.0f;
        uint8_t mChannel = 0;
    };
    struct MidiRouting {
        uint16_t mChannel = 0;
        int32_t mMode = 1;
    };

    void ClearQueuesFromDestructor(uint32_t slot);
    void ClearMessageOutputQueue(uint32_t slot);
    static void FreeDataMessages(SlotQueues& queues);

    // Host -> engine steps.
    void SetUpAudio(Steinberg::Vst::ProcessData* host, ProcessDataWithBuffers& data, PlugInHandler* handler);
    bool SetUpParams(Steinberg::Vst::IParameterChanges* changes, ProcessDataWithBuffers& data, uint32_t slot,
                     PlugInHandler* handler);
    // Whether any input ring of the slot was signalled since its last take: a block with nothing
    // queued reads this word only, never the rings (each on pages of its own).
    bool HasSignalledInput(uint32_t slot) const
    {
        constexpr uint32_t kSlotBits = (1u << SlotQueues::kInputBitsPerSlot) - 1;
        return ((mInputPending.load(std::memory_order_acquire) >> (slot * SlotQueues::kInputBitsPerSlot)) &
                kSlotBits) != 0;
    }
    // A mapping change or a published snapshot since the last block empties the propagation's scratch.
    void TakeMappingReset();
    // Empties the MIDI output slot lists the slot's engine declares.
    static void ClearEngineMidiOutputSlots(ProcessDataWithBuffers& data, PlugInHandler* handler);
    // The MIDI output manager's work left by this block or another thread wakes its worker.
    void WakeMidiOutputIfPending();
    void TakeQueuedMessages(ProcessDataWithBuffers& data, uint32_t slot);
    void TakeQueuedValues(ProcessDataWithBuffers& data, uint32_t slot, PlugInHandler* handler);
    bool ApplyHostQueue(Steinberg::Vst::IParameterChanges* changes, int32_t queueIndex, ProcessDataWithBuffers& data,
                        uint32_t slot, PlugInHandler* handler);
    void ForwardParameter(uint32_t id, int32_t offset, float value, uint32_t slot, PlugInHandler* handler,
                          ProcessDataWithBuffers& data);
    // A slot-0 MIDI CC helper's points, for the message thread (lock-free; a full ring drops the rest);
    // those of an RPN message taken on the audio side (queueIndex given) stay here.
    void PassHelperValues(Steinberg::Vst::IParamValueQueue& queue, uint32_t helperId, uint32_t helperIndex,
                          int32_t queueIndex = -1);
    // To the message thread through the ring, or beside it when it is full (never lost).
    WaitingControllerValues::Kept PassController(const HostControllerValue& value);
    // The first slot-0 helper id of the slot's instrument, unset when it has none.
    uint32_t FirstControllerHelper(uint32_t slot, PlugInHandler* handler) const;
    // Slot 0's RPN and NRPN controllers of the block, fed in the order they sound.
    void CollectNumberMessages(Steinberg::Vst::IParameterChanges* changes, PlugInHandler* handler);
    // A completed message plays its parameter at the point's offset; the message thread follows.
    void ApplyNumberMessage(const HostNumberSequence::Point& point, uint32_t helperId, ProcessDataWithBuffers& data,
                            PlugInHandler* handler);
    // Whether a target's values reach the slot's engine (else they are left, and the answer says
    // whether that is an error).
    enum class TargetReach { kReaches, kElsewhere, kUnconnected, kNotHere };
    TargetReach ReachOf(const ParameterDescriptor& descriptor, bool notSentOrSource, uint32_t slot) const;
    // A value for target at offset: to the engine, the mappings and the mapped destinations. An
    // assigned controller's value is a step at its offset, not a point of a ramp.
    void ForwardTargetValue(uint32_t target, const ParameterDescriptor& descriptor, float value, int32_t offset,
                            int32_t pointCount, bool assigned, uint32_t slot, PlugInHandler* handler,
                            ProcessDataWithBuffers& data);
    void ForwardTargetPackets(uint32_t target, const ParameterDescriptor& descriptor, float value, int32_t offset,
                              int32_t pointCount, bool assigned, uint32_t slot, PlugInHandler* handler,
                              ProcessDataWithBuffers& data);
    // What an assigned controller's value makes of its target whose value is current.
    struct ControllerMove {
        float mValue = 0.0f;   // what the target takes (its current value when not applied)
        bool mApplied = false;
        bool mShow = false;    // the controller's position is shown on the target
        float mShown = 0.0f;   // that position, in the assignment's range
    };
    ControllerMove MoveByController(const MidiAssignment& assignment, uint16_t controller, uint16_t channel,
                                    float hostValue, float current);
    // Bank select (it selects a playlist or a song in the browser): handled on the message thread alone.
    static bool IsMessageThreadController(uint16_t controller);
    // A slot-0 controller value the audio side applied, for the message thread to follow.
    void HandOverController(const HostControllerValue& value);
    // The target's new value, as an output parameter change of the host's block (where it offers the list).
    // True when the host was told: it hands the value back to the controller itself.
    bool TellHostOfAppliedController(uint32_t target, int32_t offset, float value);
    // A host change of a reversed linked member (not sent itself): 1 - value to its master.
    void ForwardToReverseMaster(const ParameterDescriptor& descriptor, int32_t offset, float value, uint32_t part,
                                uint32_t slot, PlugInHandler* handler, ProcessDataWithBuffers& data);
    void PropagateMapping(uint32_t id, float value, int32_t offset, uint32_t slot, PlugInHandler* handler,
                          ProcessDataWithBuffers& data);
    void ForwardToMappedDestinations(uint32_t target, const ParameterDescriptor& descriptor, float value,
                                     int32_t offset, int32_t pointCount, uint32_t slot, PlugInHandler* handler,
                                     ProcessDataWithBuffers& data);
    bool AppendPacket(const ParameterDescriptor& descriptor, float value, int32_t offset, PlugInHandler* handler,
                      ProcessDataWithBuffers& data);
    const ParameterDescriptor* DescriptorOfSlotParam(uint32_t id, uint32_t slot, PlugInHandler* handler) const;
    void ConvertHostEvents(Steinberg::Vst::ProcessData* host, ProcessDataWithBuffers& data, uint32_t slot,
                           PlugInHandler* handler, uint32_t& transitionState);
    void AddMidiEvent(const Processor::ProcessorMidiEvent& event, ProcessDataWithBuffers& data, uint32_t slot,
                      PlugInHandler* handler, uint32_t& transitionState);
    uint32_t SelectedMidiChannel() const;

    // Engine -> host steps.
    void QueueOutputDataBlocks(ProcessDataWithBuffers& data, uint32_t slot, const ParameterDescriptors& descriptors);
    void QueueOutputValues(ProcessDataWithBuffers& data, uint32_t slot, PlugInHandler* handler,
                           const ParameterDescriptors& descriptors);
    void ReturnConsumedData(ProcessDataWithBuffers& data, uint32_t slot);
    void WriteFeedbackStreams(ProcessDataWithBuffers& data, uint32_t slot);
    void SendMidiToHost(ProcessDataWithBuffers& data, Steinberg::Vst::ProcessData* host, uint32_t slot);
    void EchoNotes(ProcessDataWithBuffers& data, uint32_t slot, PlugInHandler* handler);
    void EchoEventList(const MidiEventList& events, uint32_t slot);
    bool PushOutputValue(uint32_t slot, const OutputParamValue& value);

    // The rings HasQueuedOutput looks at: the host controller ring of slot 0, and the message,
    // value and data-return rings of the value slots.
    static constexpr uint32_t kDrainedOutputMask = [] {
        uint32_t mask = 1u << 3;
        for (uint32_t slot = 0; slot < kValueSlotCount; ++slot)
            mask |= 7u << (slot * SlotQueues::kOutputBitsPerSlot);
        return mask;
    }();

    // One bit per ring (SlotQueues::Attach), raised after each push: a block with nothing
    // queued reads these two words, not the rings' indices.
    alignas(64) std::atomic<uint32_t> mOwnInputPending{0};
    std::atomic<uint32_t>& mInputPending;
    std::atomic<uint32_t> mOutputPending{0};
    std::atomic<uint8_t> mSetUp{0};
    // A tick checks the closed mark after raising its own; the stopper sets the
    // mark and then waits for the tick's: one of them always sees the other.
    std::atomic<bool> mTimerClosed{false};
    std::atomic<bool> mInTimerTick{false};
    // Set while the timer is stopped for want of work: the audio side's first
    // wake-up clears it and posts to the message thread.
    std::atomic<bool> mResting{false};
    bool mMoveTold = false; // audio side: this block told the host of a controller's move
    // The host's value hand-overs (VstParam::HostHandOverSequence) as this block and the one before
    // it began (audio side): every value handed over by the earlier moment reached the engine before
    // this block's controllers.
    uint64_t mHostSetsAtBlockStart = 0;
    uint64_t mHostSetsBeforeLastBlock = 0;
    std::atomic<bool> mMoveWakePosted{false}; // a wake-up for a move is on its way to the message thread
    // The timer's "not set up" report is written once per wait, not every tick
    // (hosts may open the editor long before they set processing up).
    bool mReportedNotSetUp = false;
    IProcessHostController* mController = nullptr;
    PlugInsManager* mPlugInsManager = nullptr;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mGuiLibrary;
    // One zeroed block: ring indices are written by their constructors, ring
    // places stay untouched zero pages until a push writes them.
    ZeroedObjects<SlotQueues> mQueues;
    std::array<std::unique_ptr<MessageDataArea>, kSlotCount> mDataAreas;
    std::array<FeedbackBuffers, kSlotCount> mFeedbackBuffers;
    std::array<std::atomic<uint8_t>, kSlotCount> mOverflow{};
    // Scratch of the mapping propagation on the audio side, reserved up front.
    // (flat lists: a node-based set would allocate per insertion).
    std::vector<uint32_t> mMappingStack;
    std::vector<float> mMappingValues;
    std::vector<uint32_t> mMappingVisited;
    std::array<std::vector<float>, kValueSlotCount> mVstValues;
    std::array<std::vector<int32_t>, kValueSlotCount> mInternalValues;
    std::optional<uint32_t> mAllSoundsOffId;
    std::optional<uint32_t> mAllNotesOffId;
    std::optional<uint32_t> mSlot0NoteBase;
    std::array<std::optional<uint32_t>, kValueSlotCount> mNoteBase;
    std::optional<uint32_t> mMidiChannelId;
    std::optional<uint32_t> mPolyPressureParamId; // parameter assigned to MIDI controller 131
    bool mPolyPressureLookedUp = false;
    uint8_t mMidiOutputEnabled = 1;
    int32_t mMidiOutputMode = 2;
    std::array<MidiRouting, kSlotCount> mMidiRouting{};
    OutputMidiManager* mOutputMidiManager = nullptr;
    std::array<NoteEcho, kNoteCount> mNoteEcho{};
    std::array<HeldNotes, kSlotCount> mHeldNotes{};
    ControllerHandOver mHandOver;
    HostEditEchoes mEchoes;
    HostSetsTaken mHostSets;
    uint64_t mBlockNumber = 0; // slot 0's block being set up (audio side)
    HostNumberSequence mNumberSequence; // slot 0's RPN and NRPN controllers (audio side)
    WaitingControllerValues mWaitingControllers;
    uint32_t mPassedControllers = 0; // audio side: the sequence of the values passed to the message thread
    ControllerValueBatch mTakenControllers; // message thread
    std::atomic<bool> mHelpersReachProcessor{false};
    std::array<std::atomic<uint8_t>, kHostHelperCount> mHostGaveHelper{};
    // While a controller's value is forwarded (audio side): each packet at an offset is a step there,
    // so a hold comes before it (the value before stays up to the step's frame).
    bool mStepping = false;
    // The host's output parameter changes of the block being set up (audio side), or none.
    Steinberg::Vst::IParameterChanges* mHostOutputChanges = nullptr;
    // The last values told that way per host parameter of part 0 (the float's bits, bit 32 set, bit 33
    // once taken), 0: none, kOutputEchoDepth of them a parameter: a host hands them back late and
    // coalesced (JUCE's dispatcher flushes what it cached a moment ago, Ardour what its copy held when it
    // read it), so an echo may be of a value told several blocks before. A taken value stays until the
    // host hands back it or a newer one: a later hand-back of it is known as late.
    // On zero pages (through std::atomic_ref): a page costs memory once a controller's value was told there.
    static constexpr uint32_t kOutputEchoIds = 4096;
    static constexpr uint32_t kOutputEchoDepth = 32;
    ZeroedArray<uint64_t> mOutputEchoes;
    // Where each parameter's next told value goes among its kOutputEchoDepth (audio thread only).
    ZeroedArray<uint8_t> mOutputEchoNext;
    // Last: it goes first, so that no wake-up reaches a half-destroyed object.
    MessageThreadWaker mWaker{[this] { OnWakeFromAudio(); }};
};

} // namespace Ondrel::WrapperLib
