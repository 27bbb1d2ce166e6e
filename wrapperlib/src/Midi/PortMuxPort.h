#pragma once

#include "Midi/MidiOutputPort.h"

#include <cstdint>

namespace Ondrel::WrapperLib {

class PortMuxPortFactory;

// One instance's port on a device of the single-output library.
class PortMuxPort : public IMidiOutputPort {
public:
    // Not yet opened: the factory sets the instance id that the library returned.
    PortMuxPort(int32_t deviceIndex, const PortMuxPortFactory& factory) : mDeviceIndex(deviceIndex), mFactory(factory) {}
    // Closes the library's port when it was opened on a device.
    ~PortMuxPort() override;
    PortMuxPort(const PortMuxPort&) = delete;
    PortMuxPort& operator=(const PortMuxPort&) = delete;

    bool LockPort() override;
    bool UnlockPort() override;
    bool SendDataNow(const juce::MidiMessage& message) override;
    bool SendMessage(const juce::MidiBuffer& buffer) override;
    bool SendSoftDisconnect() override;
    int GetLockState() const override;
    bool CanSpeak() const override;

    void SetInstanceId(int32_t id) { mInstanceId = id; }
    // A port whose opening failed is let go without closing.
    void Forget() { mDeviceIndex = -1; }
    // The library's callback: user is the port.
    static void OnPortState(void* user, bool state);

private:
    int32_t mDeviceIndex;
    int32_t mInstanceId = -1;
    const PortMuxPortFactory& mFactory;
};

} // namespace Ondrel::WrapperLib
