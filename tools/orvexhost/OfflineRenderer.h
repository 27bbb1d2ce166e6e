#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

// Plays notes, a MIDI file and parameter changes through a plug-in instance,
// block by block, into a WAV file.
class OfflineRenderer {
public:
    struct Settings {
        double sampleRate = 48000.0;
        int blockSize = 512;
        double seconds = 2.0;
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

    // Renders into the WAV file (none when the path is empty).
    Levels Render(const std::string& wavPath);

    static juce::AudioProcessorParameter* FindParameter(juce::AudioPluginInstance& plugin, const std::string& name);

private:
    struct ParameterChange {
        juce::AudioProcessorParameter* parameter;
        float value;
        double time;
    };

    juce::AudioPluginInstance& mPlugin;
    Settings mSettings;
    juce::MidiMessageSequence mEvents;
    std::vector<ParameterChange> mChanges;
};
