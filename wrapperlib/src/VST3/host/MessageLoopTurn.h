#pragma once

namespace Ondrel::WrapperLib {

// Marks the plug-in's own turn of JUCE's message loop on the calling thread: the private message
// thread's loop, or a host run loop's call that dispatches the loop while an editor is attached.
// Inside a turn the plug-in may call its host; a host's call into the plug-in is no turn of ours,
// nor is what the plug-in does while it is itself inside a call to the host.
class MessageLoopTurn {
public:
    MessageLoopTurn();
    ~MessageLoopTurn();
    MessageLoopTurn(const MessageLoopTurn&) = delete;
    MessageLoopTurn& operator=(const MessageLoopTurn&) = delete;

    // The calling thread is in one of the plug-in's turns, not inside a call to the host and not inside
    // a call of the host's into the plug-in.
    static bool IsOwn();
    // The plug-in is calling its host on this thread (CallingHost held).
    static bool CallsHost();
    // A call of the host's into the plug-in runs on this thread (HostCall held).
    static bool InHostCall();

    // Held while the plug-in calls its host: the host may call back in, which is no turn of ours.
    class CallingHost {
    public:
        CallingHost();
        ~CallingHost();
        CallingHost(const CallingHost&) = delete;
        CallingHost& operator=(const CallingHost&) = delete;
    };

    // Held for a call of the host's into the plug-in (setState, setParamNormalized, terminate ...): the
    // host may hold its own locks there, so nothing the plug-in tells it goes out from inside.
    class HostCall {
    public:
        HostCall();
        ~HostCall();
        HostCall(const HostCall&) = delete;
        HostCall& operator=(const HostCall&) = delete;
        // This is the thread's outermost host call, made while the plug-in was not calling its host.
        bool Outermost() const { return mOutermost; }

    private:
        bool mOutermost;
    };
};

} // namespace Ondrel::WrapperLib
