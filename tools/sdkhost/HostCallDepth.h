#pragma once

// The host's calls into the plug-in, counted on each thread: a component-handler call that arrives while
// the count is above zero came from inside one of them (the plug-in answered a call of the host's with a
// call back into the host's handler). A host's set of a value (setParamNormalized) made on its own
// thread is a light call: the plug-in may hand over what waited as the set ends, with the value in (a
// host that makes such a call expects to hear from the plug-in on that thread).
class HostCallDepth {
public:
    enum class Kind { kCall, kSet };

    explicit HostCallDepth(Kind kind = Kind::kCall) : mOuterSet(sInnermostSet)
    {
        ++sDepth;
        sInnermostSet = kind == Kind::kSet;
    }
    ~HostCallDepth()
    {
        --sDepth;
        sInnermostSet = mOuterSet;
    }
    HostCallDepth(const HostCallDepth&) = delete;
    HostCallDepth& operator=(const HostCallDepth&) = delete;

    static bool Inside() { return sDepth > 0; }
    // Inside a call of the host's that is not a set of a value.
    static bool InsideOtherThanSet() { return sDepth > 0 && !sInnermostSet; }

private:
    const bool mOuterSet;
    static thread_local int sDepth;
    static thread_local bool sInnermostSet;
};
