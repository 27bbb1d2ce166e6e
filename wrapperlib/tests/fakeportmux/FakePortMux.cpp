// A stand-in for the single-output library in tests: the nine entry points with answers the
// test chooses, and what they were called with. Built a second time without
// PortMux_UnlockPort (FAKE_PORTMUX_WITHOUT_UNLOCK) for an incomplete library.
#include <cstring>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
struct FakeState {
    int openResult = 1;
    int failingSend = 0; // 1-based number of the send that fails, 0: none
    int sends = 0;
    int closes = 0;
    int lockState = 0;
    bool canSpeak = true;
    bool lockResult = true;
    std::vector<unsigned char> sentBytes;
    void (*callback)(void*, bool) = nullptr;
    void* user = nullptr;
};
FakeState& State()
{
    static FakeState state;
    return state;
}
} // namespace

FAKE_EXPORT void FakePortMux_Reset()
{
    State() = FakeState();
}
FAKE_EXPORT void FakePortMux_SetOpenResult(int id)
{
    State().openResult = id;
}
FAKE_EXPORT void FakePortMux_SetFailingSend(int number)
{
    State().failingSend = number;
}
FAKE_EXPORT void FakePortMux_SetCanSpeak(bool speaks)
{
    State().canSpeak = speaks;
}
FAKE_EXPORT int FakePortMux_Sends()
{
    return State().sends;
}
FAKE_EXPORT int FakePortMux_Closes()
{
    return State().closes;
}
// Copies up to capacity of the bytes sent so far; answers their count.
FAKE_EXPORT int FakePortMux_SentBytes(unsigned char* buffer, int capacity)
{
    const std::vector<unsigned char>& bytes = State().sentBytes;
    const int count = static_cast<int>(bytes.size());
    if (buffer != nullptr && capacity > 0)
        std::memcpy(buffer, bytes.data(), static_cast<size_t>(count < capacity ? count : capacity));
    return count;
}
// The library reports a lock change to the last opened port.
FAKE_EXPORT void FakePortMux_Notify(bool state)
{
    if (State().callback != nullptr)
        State().callback(State().user, state);
}

FAKE_EXPORT int PortMux_OpenPort(int, void (*callback)(void*, bool), void* user)
{
    State().callback = callback;
    State().user = user;
    return State().openResult;
}
FAKE_EXPORT bool PortMux_IsPortOpened(int)
{
    return true;
}
FAKE_EXPORT bool PortMux_ClosePort(int, int)
{
    ++State().closes;
    return true;
}
FAKE_EXPORT bool PortMux_SendDataNowToPort(int, int, const unsigned char* bytes, int count)
{
    FakeState& state = State();
    if (++state.sends == state.failingSend)
        return false;
    state.sentBytes.insert(state.sentBytes.end(), bytes, bytes + count);
    return true;
}
FAKE_EXPORT bool PortMux_SendSoftDisconnect(int, int)
{
    State().lockState = 0;
    return true;
}
FAKE_EXPORT bool PortMux_CanSpeak(int, int)
{
    return State().canSpeak;
}
FAKE_EXPORT int PortMux_GetLockState(int, int)
{
    return State().lockState;
}
FAKE_EXPORT bool PortMux_LockPort(int, int)
{
    if (State().lockResult)
        State().lockState = 1;
    return State().lockResult;
}
#ifndef FAKE_PORTMUX_WITHOUT_UNLOCK
FAKE_EXPORT bool PortMux_UnlockPort(int, int)
{
    State().lockState = 0;
    return true;
}
#endif
