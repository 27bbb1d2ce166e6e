#pragma once

#include <memory>
#include <string>

namespace juce {
class MidiMessage;
class MidiBuffer;
} // namespace juce

namespace Ondrel::WrapperLib {

// The output port of the current hardware controller. Controllers shared by several
// plug-in instances are driven by one instance at a time: the one that holds the lock.
class IMidiOutputPort {
public:
    // True when the port is now locked for this instance.
    virtual bool LockPort() = 0;
    virtual bool UnlockPort() = 0;
    // The message at once; true when it was sent.
    virtual bool SendDataNow(const juce::MidiMessage& message) = 0;
    // Every event of the buffer in order; true when all were sent.
    virtual bool SendMessage(const juce::MidiBuffer& buffer) = 0;
    virtual bool SendSoftDisconnect() = 0;
    // Non-zero while the port is locked.
    virtual int GetLockState() const = 0;
    // Whether this instance may drive the controller.
    virtual bool CanSpeak() const = 0;
    virtual ~IMidiOutputPort() = default;
};

// Opens the output ports and words their failures.
class IMidiOutputPortFactory {
public:
    // The port of the device at that position of the MIDI output device list, null on failure.
    virtual std::unique_ptr<IMidiOutputPort> OpenPort(int deviceIndex) = 0;
    // The port of the device with that identifier, null on failure.
    virtual std::unique_ptr<IMidiOutputPort> OpenPortByName(const std::string& device) = 0;
    // The message shown for a device whose port could not be opened.
    virtual std::string GetOpenFailureMessage(const std::string& device) = 0;
    virtual ~IMidiOutputPortFactory() = default;
};

} // namespace Ondrel::WrapperLib
