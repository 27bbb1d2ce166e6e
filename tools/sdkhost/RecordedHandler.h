#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// The host's component handler: counts every call, notes those that came from inside one of the
// host's own calls into the plug-in (HostCallDepth) and those on a thread the host processes on, and
// hands edits and restarts to the check that listens.
class RecordedHandler : public Steinberg::Vst::IComponentHandler {
public:
    using OnRestart = std::function<void(Steinberg::int32 flags)>;
    using OnEdit = std::function<void(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value)>;

    void Listen(OnRestart restart, OnEdit edit);
    // The thread the host processes audio on (calls on it are counted apart).
    void SetAudioThread(std::thread::id id) { mAudioThread.store(id); }

    int Calls() const { return mCalls.load(); }
    int Restarts() const { return mRestarts.load(); }
    int Edits() const { return mEdits.load(); }
    int InsideHostCalls() const { return mInside.load(); }
    int OnAudioThread() const { return mOnAudio.load(); }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id, Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    void Note();

    std::mutex mMutex;
    OnRestart mOnRestart;
    OnEdit mOnEdit;
    std::atomic<std::thread::id> mAudioThread{};
    std::atomic<int> mCalls{0};
    std::atomic<int> mRestarts{0};
    std::atomic<int> mEdits{0};
    std::atomic<int> mInside{0};
    std::atomic<int> mOnAudio{0};
};
