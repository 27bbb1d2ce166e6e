#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <vector>

// A validator's flood against a plug-in whose own thread lags behind the host. The host's thread
// sets every parameter many times while the plug-in's thread is held (inside setState, which
// restarts under that thread's lock), then come the last values: from a worker thread, or on the
// host's thread from inside the held call. Every value read back afterwards must be the last one:
// at once, while the plug-in's thread catches up once released, and after that.
class NewestValueCheck {
public:
    enum class LastFrom { kWorker, kHeldCall };
    struct Settings {
        int rounds = 20;
        LastFrom lastFrom = LastFrom::kWorker;
    };
    struct Result {
        int parameters = 0;
        int setsBeforeTheLast = 0;
        int wrongAtOnce = 0;           // reads right after the last values
        int wrongWhileCatchingUp = 0;  // reads until the plug-in's thread has run what was queued
        int wrongAfter = 0;            // reads once it has
        bool caughtUp = false;         // the plug-in's thread came through within the bound
        std::vector<std::string> faults; // the first few, described
        bool Good() const { return caughtUp && wrongAtOnce == 0 && wrongWhileCatchingUp == 0 && wrongAfter == 0; }
    };

    static Result Run(juce::AudioPluginInstance& plugin, const Settings& settings);
};
