#pragma once

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Ondrel::WrapperLib {

// The host's component handler as the plug-in's code calls it. VST 3 wants its calls on the host's
// UI thread (the thread that sets the handler); the plug-in makes them also on its own message
// thread (while no editor lends it the host's loop) and on host worker threads. Those wait here,
// edits in order and restart flags merged into one request, until the host's thread takes them:
//   - through the host's run loop, when the host context or the handler offers one (an event
//     handler on a descriptor of ours, registered from the host's thread);
//   - through JUCE's message loop while an editor's frame has the host's thread drive it;
//   - else at the next call the host makes into the controller on its thread (DeliverPending).
// Calls on the host's thread go straight through, after what waited. Never called from the audio
// thread (the setter posts from there).
class HostComponentHandler : public Steinberg::Vst::IComponentHandler,
                             public std::enable_shared_from_this<HostComponentHandler> {
public:
    HostComponentHandler();
    ~HostComponentHandler();
    HostComponentHandler(const HostComponentHandler&) = delete;
    HostComponentHandler& operator=(const HostComponentHandler&) = delete;

    // On the host's thread (setComponentHandler): that thread becomes the one calls are made on.
    // What waited for the previous handler is dropped (a host that sets its handler aside, or lets the
    // plug-in go, is not called back from inside that); null detaches.
    void SetHost(Steinberg::Vst::IComponentHandler* host, Steinberg::FUnknown* hostContext);
    bool HasHost() const;

    // Hands over what waited, when called on the host's thread (and not from inside a hand-over).
    void DeliverPending();
    // Whether calls wait for the host's thread.
    bool HasPending() const { return mPending.load(std::memory_order_acquire); }
    // Whether the host's run loop wakes the hand-over.
    bool UsesHostRunLoop() const;
    // Tells the host that the plug-in's state changed, on the host's thread like every other call:
    // IComponentHandler2::setDirty where the host offers it; else an edit of the dirty mark's
    // parameter with the value it holds (CurrentValue), which a host records as a change of its
    // session and which changes no sound (a host without setDirty may take no values-changed
    // restart for a change: Qtractor); a values-changed restart without such a parameter. Once
    // until the host next takes the state (StateSaved): it knows its session holds changes.
    void MarkDirty();
    void StateSaved() { mDirtyTold.store(false); }
    // The value an edit of CurrentValueEdit carries, read as the edit reaches the host (on its thread).
    using CurrentValue = std::function<Steinberg::Vst::ParamValue(Steinberg::Vst::ParamID)>;
    void SetCurrentValueSource(CurrentValue source) { mCurrentValue = std::move(source); }
    // The parameter whose edit marks a host's session changed (MarkDirty); set before the handler.
    void SetDirtyMarkParameter(Steinberg::Vst::ParamID id) { mDirtyMarkId = id; }
    // Tells the host of a parameter the plug-in moved by itself: one edit (inside a gesture of its own
    // unless within one already) with the value the parameter holds when the host takes it. One waits
    // per parameter: a later move only makes the waiting edit carry a newer value.
    void CurrentValueEdit(Steinberg::Vst::ParamID id, bool withGesture);

    //---IComponentHandler
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    //---FUnknown: lives as long as its controller; the references the SDK base takes do not own it.
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    // Edits that wait at most; beyond, edits are dropped and the host re-reads every value instead.
    static constexpr std::size_t kMaxWaitingEdits = 4096;

private:
    enum class EditKind { kBegin, kPerform, kEnd, kPerformCurrent };
    struct Edit {
        EditKind kind;
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value;
    };
    class Waker;

    bool OnHostThread() const;
    void Queue(const Edit& edit);
    // On the host's thread.
    Steinberg::tresult PerformCurrent(Steinberg::Vst::ParamID id);
    void QueueRestart(Steinberg::int32 flags);
    // On the host's thread.
    void TellDirty();
    // With the mutex held: wakes the host's thread, or leaves the work for its next call.
    void RequestDeliveryLocked();
    void AttachRunLoop();
    void DetachRunLoop();

    std::atomic<std::thread::id> mHostThread{};
    Steinberg::Vst::IComponentHandler* mHost = nullptr; // touched on the host's thread only
    Steinberg::FUnknown* mHostContext = nullptr;        // likewise
    bool mDelivering = false;                           // likewise

    mutable std::mutex mMutex;
    std::vector<Edit> mEdits;
    std::vector<Steinberg::Vst::ParamID> mDroppedBegins; // their ends are dropped too
    std::atomic<Steinberg::int32> mRestartFlags{0};
    std::atomic<bool> mDirty{false};
    std::atomic<bool> mDirtyTold{false};
    std::atomic<bool> mPending{false};
    std::atomic<bool> mPosted{false};
    bool mAttached = false; // a host handler is set (guarded by the mutex)

    CurrentValue mCurrentValue; // set before the host's handler, read on the host's thread
    Steinberg::Vst::ParamID mDirtyMarkId = Steinberg::Vst::kNoParamId; // likewise

    std::unique_ptr<Waker> mWaker;
    Steinberg::Linux::IRunLoop* mRunLoop = nullptr;
};

} // namespace Ondrel::WrapperLib
