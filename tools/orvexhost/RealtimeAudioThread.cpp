/*
 * Carries short MIDI messages from Queue to run through a ring with one writer and one reader:
 * mFifo hands out indices, mMessages holds the bytes. Each pass of run drains the ring into one
 * MIDI buffer, plays one block and then adds the drained count to mPlayed. A message has been
 * through a block once PlayedCount() reaches the number Queue returned for it.
 */
#include "RealtimeAudioThread.h"

#include <algorithm>
#include <chrono>
#include <thread>

RealtimeAudioThread::RealtimeAudioThread(juce::AudioPluginInstance& plugin, double sampleRate, int blockSize,
                                         bool processorOnly)
    : juce::Thread("orvexhost audio"), mPlugin(plugin), mSampleRate(sampleRate), mBlockSize(blockSize)
{
    mPlugin.setNonRealtime(false);
    mPlugin.prepareToPlay(mSampleRate, mBlockSize);
    if (processorOnly)
        mDirect = std::make_unique<ProcessorOnlyDelivery>(mPlugin, mSampleRate, mBlockSize);
    // Started last, because run reads mDirect and needs a prepared plug-in.
    startThread(juce::Thread::Priority::high);
}

RealtimeAudioThread::~RealtimeAudioThread()
{
    // A block lasts milliseconds: the loop sees the request within one.
    stopThread(5000);
    mPlugin.releaseResources();
}

std::uint64_t RealtimeAudioThread::Queue(const juce::MidiMessage& message)
{
    const int size = message.getRawDataSize();
    if (size < 1 || size > 3)
        return 0;
    // The slot is published when scope is destroyed on return, so run cannot see it half written.
    const auto scope = mFifo.write(1);
    if (scope.blockSize1 + scope.blockSize2 != 1)
        return 0;
    ShortMessage& slot = mMessages[static_cast<std::size_t>(scope.blockSize1 == 1 ? scope.startIndex1 : scope.startIndex2)];
    std::copy_n(message.getRawData(), size, slot.bytes.begin());
    slot.size = size;
    return ++mQueued;
}

void RealtimeAudioThread::run()
{
    // One buffer serves as input and output, so it takes the wider side.
    const int channels = std::max({1, mPlugin.getTotalNumOutputChannels(), mPlugin.getTotalNumInputChannels()});
    juce::AudioBuffer<float> buffer(channels, mBlockSize);
    juce::MidiBuffer midi;
    // Room for a full queue of messages: the loop itself allocates nothing.
    midi.ensureSize(static_cast<size_t>(kQueueSize) * 16);
    const auto blockTime = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(mBlockSize / mSampleRate));
    auto due = std::chrono::steady_clock::now();
    while (!threadShouldExit()) {
        midi.clear();
        std::uint64_t taken = 0;
        {
            // Leaving this block frees the slots, so Queue can refill them while the plug-in
            // processes.
            const auto scope = mFifo.read(mFifo.getNumReady());
            const auto add = [&](int start, int count) {
                for (int index = start; index < start + count; ++index) {
                    const ShortMessage& message = mMessages[static_cast<std::size_t>(index)];
                    midi.addEvent(message.bytes.data(), message.size, 0);
                    ++taken;
                }
            };
            add(scope.startIndex1, scope.blockSize1);
            add(scope.startIndex2, scope.blockSize2);
        }
        buffer.clear();
        if (mDirect != nullptr)
            mDirect->Process(buffer, midi);
        else
            mPlugin.processBlock(buffer, midi);
        if (taken > 0)
            mPlayed.fetch_add(taken, std::memory_order_release);
        // The next block is due one block length later; after a stall the pace starts again from now.
        due += blockTime;
        const auto now = std::chrono::steady_clock::now();
        // Shorter delays are caught up by blocks without sleep: 480 samples at 48000 Hz make 10 ms
        // blocks, so the pace restarts only beyond 80 ms.
        if (due < now - 8 * blockTime)
            due = now;
        std::this_thread::sleep_until(due);
    }
}
