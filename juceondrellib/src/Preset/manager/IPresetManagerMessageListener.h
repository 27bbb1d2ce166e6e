#pragma once

#include <juce_events/juce_events.h>

namespace Ondrel {

class IPresetManager;

// Receives the preset manager's messages on the message thread and runs the
// listeners. Destroying it drops the messages still queued for it.
class IPresetManagerMessageListener : public juce::MessageListener {
public:
    class Message : public juce::Message {
    public:
        explicit Message(int kind) : mKind(kind) {}
        int Kind() const { return mKind; }

    private:
        int mKind;
    };

    explicit IPresetManagerMessageListener(IPresetManager& manager) : mManager(manager) {}
    void handleMessage(const juce::Message& message) override;

private:
    IPresetManager& mManager;
};

} // namespace Ondrel
