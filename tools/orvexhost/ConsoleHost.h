#pragma once

#include "OfflineRenderer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// The standalone application as far as the plug-in's remote console needs it: attaches to the
// plug-in's standalone link, asks for the console (message 2), plays every MIDI message the
// console hands over (notification 3) into the plug-in at the next block, and renders in real
// time to nothing or a WAV file.
class ConsoleHost {
public:
    struct Settings {
        double sampleRate = 48000.0;
        int blockSize = 512;
        // 0: until Stop.
        double seconds = 0.0;
        std::string wavPath;
        // Each MIDI message played is printed ("midi: 90 3c 64").
        bool printNotes = false;
    };

    ConsoleHost(juce::AudioPluginInstance& plugin, Settings settings);
    ~ConsoleHost();
    ConsoleHost(const ConsoleHost&) = delete;
    ConsoleHost& operator=(const ConsoleHost&) = delete;

    // Renders block by block at the pace of the clock until the time is up or stop answers true.
    OfflineRenderer::Levels Run(const std::function<bool()>& stop);
    std::size_t PlayedMessageCount() const { return mPlayed; }

private:
    class Listener;
    void Receive(const juce::uint8* bytes, std::size_t count);
    // The messages received since the last block.
    std::vector<juce::MidiMessage> TakeReceived();

    juce::AudioPluginInstance& mPlugin;
    Settings mSettings;
    std::unique_ptr<Listener> mListener;
    std::mutex mMutex;
    std::vector<juce::MidiMessage> mReceived;
    std::size_t mPlayed = 0;
};
