#pragma once

#include <string>
#include <sys/types.h>

// Holds the plug-in's own message thread (the thread it names "Orvex messages") while the host
// renders, as a host whose message thread is busy holds the work a plug-in leaves there: the thread
// is caught while it waits for events (in poll, holding nothing) and parked in a signal handler
// until the gate opens. The plug-in's message work resumes then, in its order. One gate at a time.
class MessageThreadGate {
public:
    // Parks the thread; throws when there is none or it cannot be caught waiting within bounds.
    MessageThreadGate();
    ~MessageThreadGate();
    MessageThreadGate(const MessageThreadGate&) = delete;
    MessageThreadGate& operator=(const MessageThreadGate&) = delete;

    // Lets the thread go (also done by the destructor).
    void Open();

    // The thread's id, 0 when the process has no thread of that name.
    static pid_t FindThread(const std::string& name);

private:
    pid_t mThread = 0;
    bool mOpen = false;
};
