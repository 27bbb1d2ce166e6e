#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Plays notes, a MIDI file and parameter changes through a plug-in instance,
// block by block, into a WAV file.
class OfflineRenderer {
public:
    struct Settings {
        double sampleRate = 48000.0;
        int blockSize = 512;
        // When not empty, the block sizes used in turn (blockSize is then their largest).
        std::vector<int> blockSizes;
        double seconds = 2.0;
        // The WAV file's samples: 24-bit integers, or 32-bit floats (every bit the plug-in wrote).
        int bitsPerSample = 24;
        // Controllers as the JUCE host hands them (to the edit controller and the processor), or to
        // the processor only (ProcessorOnlyDelivery), parameter changes then too.
        bool processorOnly = false;
        // kTurns: the message loop runs after every block (and, for controllers to the processor
        // only, the host waits for the plug-in's message thread to take each one); kOffline: blocks
        // as fast as they compute while the host's message loop and the plug-in's message thread
        // are held, until the render ends; kRealtime: blocks at a sound card's pace, the message
        // loop running between them.
        enum class Speed { kTurns, kOffline, kRealtime };
        Speed speed = Speed::kTurns;
        // From this time to that (seconds of the render; none when the first is negative) the
        // plug-in's message thread is held while the host's message loop runs on, as a loaded
        // machine leaves the plug-in's thread behind: its work resumes, in its order, at the end.
        double holdMessagesFrom = -1.0;
        double holdMessagesUntil = -1.0;
        // At these times (seconds), in the processor-only delivery, every automatable parameter's
        // value goes to the processor in the block's changes, as a host hands them to a plug-in it
        // (re)activates.
        std::vector<double> everyValueAt;
    };
    struct Levels {
        float peak = 0.0f;
        float rms = 0.0f;
        juce::int64 samples = 0;
    };

    OfflineRenderer(juce::AudioPluginInstance& plugin, const Settings& settings);

    void AddNote(int noteNumber, int velocity, double startSeconds, double lengthSeconds);
    // Adds every event of the file's tracks; false when it cannot be read.
    bool AddMidiFile(const std::string& path);
    // Sets the parameter of that name (normalised value) at the given time;
    // throws when the plug-in has no such parameter.
    void AddParameterChange(const std::string& name, float value, double timeSeconds);
    // A control change (0..127) on MIDI channel 1 at the given time; controller 128 is channel
    // pressure, 129 pitch bend (value 0..127, 64 the centre, 127 the top), as VST 3 numbers them.
    static constexpr int kChannelPressure = 128;
    static constexpr int kPitchBend = 129;
    void AddController(int controller, int value, double timeSeconds);
    // A program change (0..127) on MIDI channel 1 at the given time.
    void AddProgramChange(int program, double timeSeconds);
    // At the given time, before that block, the host hands the component a whole state (setState),
    // as a host restoring a project or its own stored preset while it plays.
    void AddStateLoad(const juce::MemoryBlock& state, double timeSeconds);
    // At the given time the host sets every parameter it may automate to the value the state holds,
    // one by one, as a host restoring a preset it keeps as parameter values; at most `count` of
    // them, the first the plug-in lists, as a host automating that many lanes in one block.
    void AddValueLoad(const juce::MemoryBlock& state, double timeSeconds, size_t count = SIZE_MAX);

    // Renders into the WAV file (none when the path is empty).
    Levels Render(const std::string& wavPath);
    // One block of no samples, as hosts send to hand over parameter changes while no audio runs.
    void FlushParameterChanges();

    // The host parameter of that identifier (the key in the plug-in's parameter table, as
    // presets and the panel name it), found by its host id; null when there is none.
    static juce::AudioProcessorParameter* FindParameter(juce::AudioPluginInstance& plugin, const std::string& name);
    // As FindParameter, but throws a message that says why a name is not a host parameter.
    static juce::AudioProcessorParameter& RequireParameter(juce::AudioPluginInstance& plugin, const std::string& name);
    // The value the plug-in's edit controller holds for the named parameter
    // (not the host's cached copy); throws when there is no such parameter.
    static double ReadControllerValue(juce::AudioPluginInstance& plugin, const std::string& name);
    static double ReadControllerValue(juce::AudioPluginInstance& plugin, const juce::AudioProcessorParameter& parameter);
    // The plug-in's edit controller (its component, for a single-component
    // effect); throws when it offers none.
    static Steinberg::FUnknownPtr<Steinberg::Vst::IEditController> EditController(juce::AudioPluginInstance& plugin);
    // The latency the plug-in's audio processor answers itself (IAudioProcessor::getLatencySamples).
    static int ProcessorLatency(juce::AudioPluginInstance& plugin);
    // Hands the plug-in's audio processor a real-time set-up at rate, as a host does
    // between renders; throws when it refuses it.
    static void SetupProcessingAt(juce::AudioPluginInstance& plugin, double rate, int maxBlock = 512);
    // The bytes handed to the component's setState as the state stream (a
    // preset file is one such stream); throws when the plug-in refuses them.
    static void SetComponentState(juce::AudioPluginInstance& plugin, const juce::MemoryBlock& bytes);
    // The stream the component's getState writes; throws when it fails.
    static juce::MemoryBlock GetComponentState(juce::AudioPluginInstance& plugin);
    // A WAV writer of 24-bit samples into the file (replaced); throws when it cannot be written.
    static std::unique_ptr<juce::AudioFormatWriter> OpenWavWriter(const std::string& wavPath, double sampleRate, int channels,
                                                                  int bitsPerSample = 24);
    // Peak and RMS over every block added.
    class LevelMeter {
    public:
        void Add(const juce::AudioBuffer<float>& buffer, int channels, int length);
        Levels Result() const;

    private:
        Levels mLevels;
        double mSumOfSquares = 0.0;
        int mChannels = 1;
    };
    // Runs the message loop's pending work: JUCE's host hands parameter values
    // and mapped MIDI controllers to the edit controller from there.
    static void PumpMessages();

private:
    struct ParameterChange {
        juce::AudioProcessorParameter* parameter;
        float value;
        double time;
    };

    struct StateLoad {
        juce::MemoryBlock state;
        double time;
    };

    juce::AudioPluginInstance& mPlugin;
    Settings mSettings;
    juce::MidiMessageSequence mEvents;
    std::vector<ParameterChange> mChanges;
    std::vector<StateLoad> mStateLoads;
};
