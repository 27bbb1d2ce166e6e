#pragma once

#include "Midi/MidiOutputPort.h"

namespace juce {
class MidiOutput;
class String;
} // namespace juce

namespace Ondrel::WrapperLib {

// A MIDI output device opened directly with JUCE: no sharing between instances, so this
// instance never speaks for a shared controller.
class JuceMidiOutputPort : public IMidiOutputPort {
public:
    explicit JuceMidiOutputPort(std::unique_ptr<juce::MidiOutput> device);
    // Opens the device with that identifier; throws std::runtime_error "Couldn't open port"
    // when none opens.
    explicit JuceMidiOutputPort(const juce::String& identifier);
    ~JuceMidiOutputPort() override;
    JuceMidiOutputPort(const JuceMidiOutputPort&) = delete;
    JuceMidiOutputPort& operator=(const JuceMidiOutputPort&) = delete;

    bool LockPort() override { return HasDevice(); }
    bool UnlockPort() override { return HasDevice(); }
    bool SendDataNow(const juce::MidiMessage& message) override;
    bool SendMessage(const juce::MidiBuffer& buffer) override;
    bool SendSoftDisconnect() override { return HasDevice(); }
    int GetLockState() const override { return HasDevice() ? 1 : 0; }
    bool CanSpeak() const override { return false; }

private:
    bool HasDevice() const { return mDevice != nullptr; }

    std::unique_ptr<juce::MidiOutput> mDevice;
};

} // namespace Ondrel::WrapperLib
