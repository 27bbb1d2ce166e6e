#pragma once

#include "pluginterfaces/vst/ivsthostapplication.h"

#include <atomic>

class RecordingRunLoop;

// The host context a plain host gives initialize: its name, and (when given a loop) the Linux run
// loop that the context answers for, as some hosts' contexts do.
class PlainHostContext : public Steinberg::Vst::IHostApplication {
public:
    explicit PlainHostContext(RecordingRunLoop* offered) : mOffered(offered) {}

    int RunLoopAsked() const { return mAsked.load(); }

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid, void** obj) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    RecordingRunLoop* mOffered;
    std::atomic<int> mAsked{0};
};
