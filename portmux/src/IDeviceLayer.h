#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace PortMux {

// One opened MIDI output device: the bytes of complete MIDI messages go out at once.
class IDeviceOutput {
public:
    virtual ~IDeviceOutput() = default;
    virtual bool Send(const unsigned char* bytes, size_t count) = 0;
};

// The MIDI output devices of the system, listed in the order in which JUCE lists its
// MIDI output devices, so that a device index means the same device on both sides.
class IDeviceLayer {
public:
    virtual ~IDeviceLayer() = default;
    virtual std::vector<std::string> ListOutputDevices() = 0;
    // The device at that position of the list, or null when it cannot be opened.
    virtual std::unique_ptr<IDeviceOutput> OpenOutput(int deviceIndex) = 0;
};

} // namespace PortMux
