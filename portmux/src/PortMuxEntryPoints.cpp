// The library's C entry points over one process-wide core on the ALSA sequencer.
#include "AlsaSequencerLayer.h"
#include "PortMuxCore.h"

// C linkage keeps the names unmangled, so they can be looked up as written; default visibility
// exports them even when the library is built with hidden symbols.
#define PORTMUX_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
PortMux::PortMuxCore& Core()
{
    // Built at the first call into the library; concurrent first callers wait until it is
    // finished. The one object is what makes an id from PortMux_OpenPort valid in the other entry
    // points.
    static PortMux::PortMuxCore core(std::make_unique<PortMux::AlsaSequencerLayer>());
    return core;
}
} // namespace

PORTMUX_EXPORT int PortMux_OpenPort(int deviceIndex, void (*callback)(void*, bool), void* user)
{
    return Core().OpenPort(deviceIndex, callback, user);
}

PORTMUX_EXPORT bool PortMux_IsPortOpened(int id)
{
    return Core().IsPortOpened(id);
}

PORTMUX_EXPORT bool PortMux_ClosePort(int id, int deviceIndex)
{
    return Core().ClosePort(id, deviceIndex);
}

// False stands alike for an unknown id and device pair, nothing to send, and a lock held by
// another instance.
PORTMUX_EXPORT bool PortMux_SendDataNowToPort(int id, int deviceIndex, const unsigned char* bytes, int count)
{
    return Core().SendData(id, deviceIndex, bytes, count);
}

PORTMUX_EXPORT bool PortMux_SendSoftDisconnect(int id, int deviceIndex)
{
    return Core().SendSoftDisconnect(id, deviceIndex);
}

PORTMUX_EXPORT bool PortMux_CanSpeak(int id, int deviceIndex)
{
    return Core().CanSpeak(id, deviceIndex);
}

PORTMUX_EXPORT int PortMux_GetLockState(int id, int deviceIndex)
{
    return Core().GetLockState(id, deviceIndex);
}

PORTMUX_EXPORT bool PortMux_LockPort(int id, int deviceIndex)
{
    return Core().LockPort(id, deviceIndex);
}

PORTMUX_EXPORT bool PortMux_UnlockPort(int id, int deviceIndex)
{
    return Core().UnlockPort(id, deviceIndex);
}
