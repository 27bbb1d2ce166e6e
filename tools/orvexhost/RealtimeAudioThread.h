#pragma once

#include "ProcessorOnlyDelivery.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

// The host's audio thread while a script drives the open editor: plays the plug-in block by block
// at the pace of a sound card (into nothing), with the short MIDI messages handed to it placed at
// the start of the next block, in the block's MIDI buffer, as a host plays its tracks' events.
class RealtimeAudioThread : private juce::Thread {
public:
    // The most messages waiting for a block; more are refused until blocks have played them.
    static constexpr int kQueueSize = 256;

    // processorOnly: the messages reach the processor alone (ProcessorOnlyDelivery), else through the JUCE host.
    RealtimeAudioThread(juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, bool processorOnly = false);
    ~RealtimeAudioThread() override;
    RealtimeAudioThread(const RealtimeAudioThread&) = delete;
    RealtimeAudioThread& operator=(const RealtimeAudioThread&) = delete;

    // Queues a message of one to three bytes (one thread only, the message thread). Answers its
    // number in the order of playing (from 1), or 0 when it is no short message or the queue is full.
    std::uint64_t Queue(const juce::MidiMessage& message);
    // How many queued messages blocks have played so far (any thread).
    std::uint64_t PlayedCount() const { return mPlayed.load(std::memory_order_acquire); }

private:
    struct ShortMessage {
        std::array<juce::uint8, 3> bytes{};
        int size = 0;
    };

    void run() override;

    juce::AudioPluginInstance& mPlugin;
    const double mSampleRate;
    const int mBlockSize;
    std::unique_ptr<ProcessorOnlyDelivery> mDirect;
    juce::AbstractFifo mFifo{kQueueSize};
    std::array<ShortMessage, kQueueSize> mMessages{};
    std::uint64_t mQueued = 0;
    std::atomic<std::uint64_t> mPlayed{0};
};
