#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>

// Loads a VST3 bundle the way a host does, through JUCE's VST3 hosting.
class PluginHostSession {
public:
    PluginHostSession();

    // Every class of the bundle JUCE's scanner reports.
    juce::OwnedArray<juce::PluginDescription> Scan(const std::string& bundlePath);
    // The bundle's first instrument (or first plug-in), instantiated; throws on failure.
    std::unique_ptr<juce::AudioPluginInstance> Open(const std::string& bundlePath, double sampleRate, int blockSize);

private:
    juce::AudioPluginFormatManager mFormats;
};
