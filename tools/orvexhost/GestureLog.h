#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>

// What the host hears of the plug-in's edit gestures, per parameter: gestures begun and ended, and
// value changes heard while that parameter's gesture was open. Message thread.
class GestureLog : private juce::AudioProcessorParameter::Listener {
public:
    struct Counts {
        int begun = 0;
        int ended = 0;
        int editsInGesture = 0;
        int editsOutside = 0;
    };

    explicit GestureLog(juce::AudioPluginInstance& plugin);
    ~GestureLog() override;
    GestureLog(const GestureLog&) = delete;
    GestureLog& operator=(const GestureLog&) = delete;

    Counts For(const juce::AudioProcessorParameter& parameter) const;

private:
    void parameterValueChanged(int index, float value) override;
    void parameterGestureChanged(int index, bool starting) override;

    juce::AudioPluginInstance& mPlugin;
    std::map<int, Counts> mCounts;
};
