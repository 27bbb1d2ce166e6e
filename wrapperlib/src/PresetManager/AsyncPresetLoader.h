#pragma once

#include "PresetBrowser/controller/PresetLoader.h"
#include "PresetManager/PresetLoadRequestRing.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

namespace Ondrel::WrapperLib {

class BaseController;

// The plug-in's preset loader: asynchronous requests queue in a ring and are
// read and applied (step 1) on the worker thread "AsyncPresetLoader", the
// newest request of each part winning and a whole-preset request discarding
// the parts' ones; step 2 is the preset manager's, on the message thread. A
// synchronous request cancels what is queued and loads on the caller's thread.
// The worker runs only while requests wait: the first request starts it and it
// ends once the ring is empty, so an idle instance keeps no thread for it.
class AsyncPresetLoader : public PresetLoader {
public:
    // Posts the result code of a worker load to the message thread.
    using ResultPoster = std::function<void(int code)>;

    explicit AsyncPresetLoader(BaseController* controller);
    ~AsyncPresetLoader() override;

    void SetResultPoster(ResultPoster poster) { mPostResult = std::move(poster); }

    // Request entry (message thread).
    // False for a request the ring could not take, and for a synchronous one the worker did not make way for.
    bool LoadPresetFromInfo(const PresetToLoadInfo& info) override;
    // Step 1, under the manager's lock: 0 loaded, 1 failed, 2 abandoned.
    int ApplyLoadedPreset(PresetData& record, const PresetToLoadInfo& info, IPresetParamWrapper* wrapper) override;
    void Stop() override;
    bool IsBusy() override { return mBusy.load(); }

    // Whether the calling thread is the worker (it then addresses the load-target records).
    static bool IsLoaderThread();
    // How long a synchronous request waits for the worker to finish its load and drop its queue.
    static constexpr int kCancelWaitMilliseconds = 5000;
    void SetCancelWait(std::chrono::milliseconds wait) { mCancelWait = wait; }
    bool IsStopping() const { return mStop.load() || mCancel.load(); }
    const PresetLoadRequestRing& GetRing() const { return mRing; }
    // A host state restore: no load is running or asked any more (the ring keeps what waits).
    void ResetRequestState();

private:
    void Execute();
    // Starts the worker when it is not running (the message thread).
    void Wake();
    // Whether the worker runs (it may be ending).
    bool IsWorkerRunning();
    // A newer request for the part (or the whole preset) waits, or the loader stops.
    bool IsSuperseded(int part) const;
    void LoadOnWorker(const PresetToLoadInfo& request);
    // Cancels the queue; false when the worker is still busy at the end of the wait or the loader stops.
    bool WaitForWorkerToMakeWay();

    BaseController* mController;
    PresetLoadRequestRing mRing;
    ResultPoster mPostResult;
    std::thread mThread; // the last worker started, joined when the next one starts
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    bool mWake = false;    // guarded by mMutex: work came since the worker last looked
    bool mRunning = false; // guarded by mMutex
    std::atomic<bool> mBusy{false};
    std::atomic<bool> mCancel{false};
    std::chrono::milliseconds mCancelWait{kCancelWaitMilliseconds};
};

} // namespace Ondrel::WrapperLib
