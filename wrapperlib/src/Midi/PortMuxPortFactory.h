#pragma once

#include "files/DynamicLibrary.h"
#include "Midi/MidiOutputPort.h"

#include <functional>
#include <string>

namespace Ondrel::WrapperLib {

// Ports through "libportmux", the single-MIDI-output library loaded at run time: one port
// per device shared by the plug-in instances of the process, one instance holding its lock.
// The constructor throws std::runtime_error when the library or one of its entry points is
// missing; the factory then does not exist at all. Outlives every port it opened.
class PortMuxPortFactory : public IMidiOutputPortFactory {
public:
    using PortStateCallback = std::function<void(int)>;
    static constexpr const char* kLibraryName = "libportmux";

    // The library from the Shared folders.
    explicit PortMuxPortFactory(PortStateCallback callback);
    // The library at that path (an empty path: none).
    PortMuxPortFactory(PortStateCallback callback, const std::string& libraryPath);
    ~PortMuxPortFactory() override;
    PortMuxPortFactory(const PortMuxPortFactory&) = delete;
    PortMuxPortFactory& operator=(const PortMuxPortFactory&) = delete;

    std::unique_ptr<IMidiOutputPort> OpenPort(int deviceIndex) override;
    // The library opens devices by position only.
    std::unique_ptr<IMidiOutputPort> OpenPortByName(const std::string&) override { return nullptr; }
    std::string GetOpenFailureMessage(const std::string& device) override;

    // The library's callback, with the port state as an int.
    void NotifyPortState(bool state) const;

private:
    friend class PortMuxPort;

    template <typename Function>
    void Bind(std::function<Function>& target, const char* name);

    PortStateCallback mCallback;
    // The bound entry points, in the library's table order.
    std::function<int(int, void (*)(void*, bool), void*)> mOpenPort;
    std::function<bool(int)> mIsPortOpened;
    std::function<bool(int, int)> mClosePort;
    std::function<bool(int, int, const unsigned char*, int)> mSendDataNowToPort;
    std::function<bool(int, int)> mSendSoftDisconnect;
    std::function<bool(int, int)> mCanSpeak;
    std::function<int(int, int)> mGetLockState;
    std::function<bool(int, int)> mLockPort;
    std::function<bool(int, int)> mUnlockPort;
    // Last: unloaded first at destruction, when no port is left to call it.
    DynamicLibrary mLibrary;
};

} // namespace Ondrel::WrapperLib
