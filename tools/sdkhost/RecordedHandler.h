#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// The host's component handler: counts every call, notes those that came from inside one of the
// host's own calls into the plug-in other than its sets (HostCallDepth), those on a thread the host
// processes on and those on any thread but the host's own (the one that set the handler), and hands
// edits and restarts to the check that listens. A host that hands calls from other threads over to its
// own thread makes them wait there (WaitOffHostThreadFor).
class RecordedHandler : public Steinberg::Vst::IComponentHandler {
public:
    using OnRestart = std::function<void(Steinberg::int32 flags)>;
    using OnEdit = std::function<void(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)>;

    void Listen(OnRestart restart, OnEdit edit);
    // The thread the host processes audio on (calls on it are counted apart).
    void SetAudioThread(std::thread::id id) { mAudioThread.store(id); }
    // The host's own thread: the one that sets the handler.
    void SetHostThread(std::thread::id id) { mHostThread.store(id); }
    // A call from another thread waits for this lock (the host's thread holds it meanwhile); null: none waits.
    void WaitOffHostThreadFor(std::mutex* hostsLock) { mHostsLock.store(hostsLock); }
    // Calls from another thread waiting for the host's lock now.
    int Waiting() const { return mWaiting.load(); }

    int Calls() const { return mCalls.load(); }
    int Restarts() const { return mRestarts.load(); }
    int Edits() const { return mEdits.load(); }
    int InsideHostCalls() const { return mInside.load(); }
    int OnAudioThread() const { return mOnAudio.load(); }
    int OffHostThread() const { return mOffHost.load(); }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    // Counts one call; waits for the host's lock when the call comes off its thread and one is set.
    class Noted {
    public:
        explicit Noted(RecordedHandler& handler);
        ~Noted();
        Noted(const Noted&) = delete;
        Noted& operator=(const Noted&) = delete;

    private:
        std::mutex* mWaitedFor = nullptr;
        RecordedHandler& mHandler;
    };

    std::mutex mMutex;
    OnRestart mOnRestart;
    OnEdit mOnEdit;
    std::atomic<std::thread::id> mAudioThread{};
    std::atomic<std::thread::id> mHostThread{};
    std::atomic<std::mutex*> mHostsLock{nullptr};
    std::atomic<int> mWaiting{0};
    std::atomic<int> mOffHost{0};
    std::atomic<int> mCalls{0};
    std::atomic<int> mRestarts{0};
    std::atomic<int> mEdits{0};
    std::atomic<int> mInside{0};
    std::atomic<int> mOnAudio{0};
};
