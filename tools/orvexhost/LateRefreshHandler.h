#pragma once

#include "EditIgnoringHandler.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>

// A component handler that answers a values-changed restart the way JUCE 8's hosting does: later,
// from its message loop, it reads every parameter back into the host's values (the host's own
// handler is set aside meanwhile). The plug-in's edits reach the host's values as JUCE's take them.
class LateRefreshHandler : public EditIgnoringHandler {
public:
    explicit LateRefreshHandler(juce::AudioPluginInstance& plugin);
    ~LateRefreshHandler();
    LateRefreshHandler(const LateRefreshHandler&) = delete;
    LateRefreshHandler& operator=(const LateRefreshHandler&) = delete;

    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;

    int Refreshes() const { return mRefreshes->load(); }

private:
    juce::AudioPluginInstance& mPlugin;
    std::map<Steinberg::Vst::ParamID, juce::AudioProcessorParameter*> mById;
    // Cleared when the handler goes: a refresh still queued then does nothing.
    std::shared_ptr<std::atomic<bool>> mAlive = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<int>> mRefreshes = std::make_shared<std::atomic<int>>(0);
};
