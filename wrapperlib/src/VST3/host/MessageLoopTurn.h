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

    // The calling thread is in one of the plug-in's turns and not inside a call to the host.
    static bool IsOwn();

    // Held while the plug-in calls its host: the host may call back in, which is no turn of ours.
    class CallingHost {
    public:
        CallingHost();
        ~CallingHost();
        CallingHost(const CallingHost&) = delete;
        CallingHost& operator=(const CallingHost&) = delete;
    };
};

} // namespace Ondrel::WrapperLib
