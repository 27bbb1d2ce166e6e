#pragma once

#include <memory>
#include <string>

namespace Ondrel::WrapperLib {

// A hardware controller's MIDI output port. Some controllers take one
// plug-in instance at a time: the instance that opened the port holds a lock
// until it lets the controller go.
class IMidiOutputPort {
public:
    virtual ~IMidiOutputPort() = default;
    // Releases the port's lock so that another instance can open it.
    virtual void UnlockPort() = 0;
    // Takes the port's lock again; false when another instance holds it.
    virtual bool LockPort() = 0;
    // Whether the controller answers on the port (it can take a lock).
    virtual bool CanSpeak() const = 0;
};

// Opens the output ports and words their failures.
class IMidiOutputPortFactory {
public:
    virtual ~IMidiOutputPortFactory() = default;
    // The opened port, null when it could not be opened (another instance holds it).
    virtual std::unique_ptr<IMidiOutputPort> OpenPort(const std::string& portName) = 0;
    // The message shown for a port that could not be opened.
    virtual std::string GetOpenFailureMessage(const std::string& portName) = 0;
};

} // namespace Ondrel::WrapperLib
