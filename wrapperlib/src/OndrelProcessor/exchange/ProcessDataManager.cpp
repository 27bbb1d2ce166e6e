#include "ProcessDataManager.h"

#include "graphics/effects/FeedbackStreamBuffer.h"

#include "IProcessHostController.h"

#include "log/CLog.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

namespace Ondrel::WrapperLib {

namespace {
constexpr size_t kMappingScratchBytes = 800;
constexpr size_t kMappingBuckets = 128;
constexpr uint32_t kReservedMidiChannel = 5;
} // namespace

ProcessDataManager::ProcessDataManager(std::atomic<uint32_t>* inputPending)
    : mInputPending(inputPending != nullptr ? *inputPending : mOwnInputPending),
      mGuiLibrary(std::make_unique<juce::ScopedJuceInitialiser_GUI>()),
      mQueues(MakeZeroedObjects<SlotQueues>(kSlotCount)),
      mOutputEchoes(MakeZeroedArray<uint64_t>(kOutputEchoIds * kOutputEchoDepth)),
      mOutputEchoNext(MakeZeroedArray<uint8_t>(kOutputEchoIds))
{
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        mQueues[slot].Attach(mInputPending, mOutputPending, slot);
    for (auto& area : mDataAreas)
        area = std::make_unique<MessageDataArea>();
    mMappingStack.reserve(kMappingScratchBytes / sizeof(uint32_t));
    mMappingValues.reserve(kMappingScratchBytes / sizeof(float));
    mMappingVisited.reserve(kMappingBuckets);
    startTimer(kTimerMs);
}

ProcessDataManager::~ProcessDataManager()
{
    OLOG("exit", CLog::kDebug, "In : ", __FILE__, " ", __func__);
    StopTimerAndWait();
    for (uint32_t slot = 0; slot < kSlotCount; ++slot)
        ClearQueuesFromDestructor(slot);
    OLOG("exit", CLog::kDebug, "Out : ", __FILE__, " ", __func__);
}

void ProcessDataManager::StopTimerAndWait()
{
    mTimerClosed.store(true);
    stopTimerAndWait(); // also a tick picked on the message thread just before the stop
    const juce::MessageManager* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (messages != nullptr && messages->isThisTheMessageThread())
        return; // a tick under way here would be our own caller
    while (mInTimerTick.load())
        std::this_thread::yield();
}

void ProcessDataManager::WakeUp()
{
    mResting.store(false);
    if (!mTimerClosed.load() && !isTimerRunning())
        startTimer(kTimerMs);
}

void ProcessDataManager::Rest()
{
    stopTimer();
    mResting.store(true);
    // A wake-up on the host's thread, or a block that queued something, between
    // the question and the stop is not lost: either the audio side sees the
    // mark and posts, or this sees its work.
    if (!mController->IsExchangeIdle() || HasQueuedOutput())
        WakeUp();
}

void ProcessDataManager::WakeFromAudio()
{
    // Orders the block's pushes before the look at the mark (Rest stores the mark before it looks at the queues).
    std::atomic_thread_fence(std::memory_order_seq_cst);
    const bool moveTold = std::exchange(mMoveTold, false);
    const bool resting = mResting.load(std::memory_order_relaxed) && mResting.exchange(false);
    if (resting || (moveTold && !mMoveWakePosted.exchange(true)))
        mWaker.Post();
}

void ProcessDataManager::OnWakeFromAudio()
{
    mMoveWakePosted.store(false);
    mInTimerTick.store(true);
    if (!mTimerClosed.load() && !isTimerRunning())
        startTimer(kTimerMs);
    if (mTimerClosed.load())
        stopTimer(); // closed while it started
    mInTimerTick.store(false);
    // What the block left is taken now, in this turn of the loop.
    if (!mTimerClosed.load())
        timerCallback();
}

bool ProcessDataManager::HasQueuedOutput() const
{
    // The host's MIDI controllers the processor passed on: a block that queued only those wakes the
    // resting timer too (a host that waits for the plug-in to take them renders no other block).
    if (!mQueues[0].mHostControllerQueue.Empty() || mWaitingControllers.IsAnyWaiting())
        return true;
    for (uint32_t slot = 0; slot < kValueSlotCount; ++slot) {
        const SlotQueues& queues = mQueues[slot];
        if (!queues.mMessageOutputQueue.Empty() || !queues.mParamOutputQueue.Empty() ||
            !queues.mDataReturnQueue.Empty())
            return true;
    }
    return false;
}

void ProcessDataManager::SetUp(IProcessHostController* controller, PlugInsManager* manager)
{
    if (controller == nullptr)
        return;
    if (IsSetUp())
        OLOG("internal", CLog::kError, "second call to this function processDataManager::SetUp should not happen");
    mController = controller;
    mOutputMidiManager = controller->GetOutputMidiManager();
    mMidiChannelId = controller->GetReservedInternalParamId(kReservedMidiChannel, 0);
    if (!mMidiChannelId)
        OLOG("internal", CLog::kError, "Couldn't find \"MIDI Channel\" reserved param.");
    // Played notes echo into the note parameters from the start; a slot refresh looks the bases up again.
    for (uint32_t row = 0; row < kValueSlotCount; ++row)
        mNoteBase[row] = controller->GetReservedParamId(0, row);
    mSlot0NoteBase = mNoteBase[0];
    mPlugInsManager = manager;
    // Published last: the message thread's timer reads everything above once it sees the mark.
    mSetUp.store(1, std::memory_order_release);
}

void ProcessDataManager::FreeDataMessages(SlotQueues& queues)
{
    QueuedDataMessage message;
    while (queues.mMessageInputQueue.Pop(message))
        std::free(message.mData);
    DataParameterChange consumed;
    while (queues.mDataReturnQueue.Pop(consumed))
        std::free(const_cast<void*>(consumed.mData));
}

void ProcessDataManager::ClearQueues(uint32_t slot, bool alsoMidi)
{
    SlotQueues& queues = mQueues[slot];
    FreeDataMessages(queues);
    queues.mParamInputQueue.DropAll();
    queues.mCrossSlotParamQueue.DropAll();
    queues.mParamOutputQueue.DropAll();
    if (alsoMidi) {
        queues.mGuiMidiQueue.DropAll();
        queues.mDeferredMidiQueue.DropAll();
    }
    ClearMessageOutputQueue(slot);
}

void ProcessDataManager::ClearMessageOutputQueue(uint32_t slot)
{
    auto& queue = mQueues[slot].mMessageOutputQueue;
    MessageDataArea& area = *mDataAreas[slot];
    while (OutputDataMessage* message = queue.Front()) {
        if (message->mInDataArea && message->mData != area.ReleasePosition())
            throw std::logic_error("forgot to free");
        ReleaseOutputMessage(slot, *message);
        queue.PopFront();
    }
}

// Throwing out of a destructor would end the host at shutdown: a fault in the
// order of the data area is reported and the area started afresh instead.
void ProcessDataManager::ClearQueuesFromDestructor(uint32_t slot)
{
    try {
        ClearQueues(slot, true);
    } catch (const std::exception& error) {
        OLOG("exit", CLog::kError, "could not clear the queues of slot ", slot, ": ", error.what());
        OutputDataMessage message;
        while (mQueues[slot].mMessageOutputQueue.Pop(message)) {
            if (!message.mInDataArea)
                std::free(message.mData);
        }
        mDataAreas[slot]->Reset();
    }
}

void ProcessDataManager::ReleaseOutputMessage(uint32_t slot, OutputDataMessage& message)
{
    if (message.mData == nullptr)
        throw std::logic_error("invalid free");
    if (message.mInDataArea)
        mDataAreas[slot]->Release(static_cast<const std::byte*>(message.mData), message.mSize);
    else
        std::free(message.mData);
    message = OutputDataMessage{};
}

void ProcessDataManager::ResizeFeedbackBuffers(uint32_t slot, uint32_t count)
{
    FeedbackBuffers& buffers = mFeedbackBuffers[slot];
    buffers.resize(std::min<size_t>(buffers.size(), count));
    while (buffers.size() < count) {
        buffers.push_back(std::make_unique<JuceOndrelLib::FeedbackStreamBuffer>());
        buffers.back()->SetSampleRate(0.0f);
    }
}

void ProcessDataManager::SetFeedbackSampleRate(uint32_t slot, float rate)
{
    for (const auto& buffer : mFeedbackBuffers[slot])
        buffer->SetSampleRate(rate);
}

bool ProcessDataManager::IsNoteHeld(uint32_t slot, uint8_t note) const
{
    const HeldNotes& held = mHeldNotes[slot];
    return (held.mMask[(note >> 6) & 1] >> (note & 63)) & 1;
}

} // namespace Ondrel::WrapperLib
