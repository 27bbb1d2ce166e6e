#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <mutex>
#include <set>
#include <thread>

class SimulatedRunLoop;

// A component handler that counts what the plug-in tells the host: gestures, edits, restart
// requests and state-changed marks (the second handler's setDirty; the host's own handler is set
// aside meanwhile), and where each came from. The host's thread is the one that made the recorder
// (the thread that sets it as the handler): with no editor open, a call on it came from inside one of
// the host's calls into the plug-in. With a run loop, the recorder answers for it as Ardour's handler
// does for its own.
class ComponentHandlerRecorder : public Steinberg::Vst::IComponentHandler, public Steinberg::Vst::IComponentHandler2 {
public:
    explicit ComponentHandlerRecorder(SimulatedRunLoop* runLoop = nullptr);

    struct Seen {
        int gestures = 0;
        int edits = 0;
        int valueRestarts = 0;
        int titleRestarts = 0; // titles or units only
        int latencyRestarts = 0;
        int otherRestarts = 0;
        int dirtyMarks = 0;
        int calls = 0;
        int onHostThread = 0;    // calls made on the host's thread
        int throughRunLoop = 0;  // of those, calls made while the host's run loop served the plug-in
        std::set<Steinberg::Vst::ParamID> editedIds;   // performEdit
        std::set<Steinberg::Vst::ParamID> gesturedIds; // beginEdit
    };
    Seen Recorded() const;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString) override { return Steinberg::kResultFalse; }
    Steinberg::tresult PLUGIN_API startGroupEdit() override { return Steinberg::kNotImplemented; }
    Steinberg::tresult PLUGIN_API finishGroupEdit() override { return Steinberg::kNotImplemented; }

private:
    // With the mutex held: the thread of one call.
    void CountCall();

    const std::thread::id mHostThread;
    SimulatedRunLoop* const mRunLoop;
    mutable std::mutex mMutex;
    Seen mSeen;
};
