/*
 * Loads the library, binds its entry points by name and opens ports through them. All binding
 * happens in the constructor, so a factory that exists has every entry point set and its ports
 * call them unchecked. State changes travel from the library through PortMuxPort::OnPortState and
 * NotifyPortState to the callback.
 */
#include "Midi/PortMuxPortFactory.h"

#include "log/CLog.h"
#include "Midi/PortMuxPort.h"

#include <stdexcept>

namespace Ondrel::WrapperLib {

PortMuxPortFactory::PortMuxPortFactory(PortStateCallback callback)
    // The Shared folders only: a library planted in the host's working folder is never loaded.
    : PortMuxPortFactory(std::move(callback), DynamicLibrary::FindSharedFolderLibrary(kLibraryName))
{
}

PortMuxPortFactory::PortMuxPortFactory(PortStateCallback callback, const std::string& libraryPath)
    : mCallback(std::move(callback))
{
    if (libraryPath.empty() || !mLibrary.LoadLib(libraryPath.c_str(), false))
        throw std::runtime_error("Cannot locate the PortMux shared lib");
    OLOG("midi", CLog::kDebug, "PortMux file loaded succesfully !\n");
    Bind(mOpenPort, "PortMux_OpenPort");
    Bind(mIsPortOpened, "PortMux_IsPortOpened");
    Bind(mClosePort, "PortMux_ClosePort");
    Bind(mSendDataNowToPort, "PortMux_SendDataNowToPort");
    Bind(mSendSoftDisconnect, "PortMux_SendSoftDisconnect");
    Bind(mCanSpeak, "PortMux_CanSpeak");
    Bind(mGetLockState, "PortMux_GetLockState");
    Bind(mLockPort, "PortMux_LockPort");
    Bind(mUnlockPort, "PortMux_UnlockPort");
}

PortMuxPortFactory::~PortMuxPortFactory() = default;

template <typename Function>
void PortMuxPortFactory::Bind(std::function<Function>& target, const char* name)
{
    auto* address = mLibrary.GetFunctionAs<Function*>(name);
    // Tested here because a std::function made from a null pointer is empty and would throw only
    // at its first call.
    if (address == nullptr)
        throw std::runtime_error(std::string("Could not locate the function ") + name + "\n");
    target = address;
}

std::unique_ptr<IMidiOutputPort> PortMuxPortFactory::OpenPort(int deviceIndex)
{
    auto port = std::make_unique<PortMuxPort>(deviceIndex, *this);
    try {
        // The library receives the port's heap address, which stays the same when the unique_ptr
        // is moved to the caller.
        const int id = mOpenPort(deviceIndex, &PortMuxPort::OnPortState, port.get());
        // 0 is a valid instance id. The exception is caught just below, so the caller sees a null
        // port and not a throw.
        if (id < 0)
            throw std::runtime_error("Can't open output midi port " + std::to_string(deviceIndex));
        port->SetInstanceId(id);
        return port;
    } catch (const std::runtime_error& error) {
        OLOG("midi", CLog::kError, error.what());
        // Must come before the return destroys the port, or its destructor would ask the library
        // to close instance -1.
        port->Forget();
        return nullptr;
    }
}

std::string PortMuxPortFactory::GetOpenFailureMessage(const std::string& device)
{
    return "To enjoy full controller integration with feedback, please disable the MIDI Port called " + device
           + " in the DAW's MIDI Out preferences, then click Retry.";
}

void PortMuxPortFactory::NotifyPortState(bool state) const
{
    if (mCallback)
        mCallback(state ? 1 : 0);
}

} // namespace Ondrel::WrapperLib
