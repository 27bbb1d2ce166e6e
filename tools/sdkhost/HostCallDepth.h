#pragma once

// The host's calls into the plug-in, counted on each thread: a component-handler call that arrives while
// the count is above zero came from inside one of them (the plug-in answered a call of the host's with a
// call back into the host's handler).
class HostCallDepth {
public:
    HostCallDepth() { ++sDepth; }
    ~HostCallDepth() { --sDepth; }
    HostCallDepth(const HostCallDepth&) = delete;
    HostCallDepth& operator=(const HostCallDepth&) = delete;

    static bool Inside() { return sDepth > 0; }

private:
    static thread_local int sDepth;
};
