#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// What the host hears of the plug-in's "my state changed" (VST 3's setDirty, which JUCE's hosting
// turns into a change of the processor's non-parameter state), and how often that came off the
// message thread.
class DirtyLog : private juce::AudioProcessorListener {
public:
    explicit DirtyLog(juce::AudioPluginInstance& plugin);
    ~DirtyLog() override;
    DirtyLog(const DirtyLog&) = delete;
    DirtyLog& operator=(const DirtyLog&) = delete;

    int Marks() const { return mMarks.load(); }
    int MarksOffMessageThread() const { return mOffMessageThread.load(); }

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails& details) override;

    juce::AudioPluginInstance& mPlugin;
    std::atomic<int> mMarks{0};
    std::atomic<int> mOffMessageThread{0};
};
