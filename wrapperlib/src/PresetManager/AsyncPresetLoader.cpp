#include "PresetManager/AsyncPresetLoader.h"

#include "log/CLog.h"
#include "log/CTiming.h"
#include "Catalogue/InstrumentCatalogue.h"
#include "Preset/manager/IPresetManager.h"
#include "Preset/data/PresetData.h"
#include "Preset/data/PresetRecordHelpers.h"
#include "threads/ThreadName.h"
#include "threads/ThreadPriority.h"
#include "VST3/controller/BaseController.h"
#include "VST3/host/MessageThreadRole.h"

#include <chrono>
#include <cstring>
#include <system_error>

namespace Ondrel::WrapperLib {
namespace {

thread_local bool tIsLoaderThread = false;

constexpr const char* kThreadName = "AsyncPresetLoader";
// The worker's nice value above the threads that keep time.
constexpr int kNiceSteps = 10;
constexpr auto kPollInterval = std::chrono::milliseconds(5);

} // namespace

AsyncPresetLoader::AsyncPresetLoader(BaseController* controller) : mController(controller)
{
}

AsyncPresetLoader::~AsyncPresetLoader()
{
    Stop();
}

bool AsyncPresetLoader::IsLoaderThread()
{
    return tIsLoaderThread;
}

void AsyncPresetLoader::Wake()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mWake = true;
    if (mRunning || mStop.load())
        return;
    // A worker that ended no longer takes the mutex: joining it here is short.
    if (mThread.joinable())
        mThread.join();
    try {
        mThread = std::thread([this] { Execute(); });
        mRunning = true;
    } catch (const std::system_error&) {
        // The requests stay queued for the next one.
        OLOG("preset", CLog::kError, "[AsyncPresetLoader] thread constructor failed");
    }
}

bool AsyncPresetLoader::IsWorkerRunning()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRunning;
}

void AsyncPresetLoader::Stop()
{
    mStop.store(true);
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        worker = std::move(mThread);
    }
    if (worker.joinable())
        worker.join();
}

bool AsyncPresetLoader::LoadPresetFromInfo(const PresetToLoadInfo& info)
{
    if (info.asynchronous != 0) {
        const bool queued = mRing.Push(info); // a full ring drops the request; the worker is woken all the same
        Wake();
        if (!queued)
            OLOG("preset", CLog::kWarning, "[LoadPresetFromInfo] too many preset loads waiting, request dropped: \"",
                 info.path, "\"");
        return queued;
    }
    if (!IsWorkerRunning()) {
        // No worker may start meanwhile (only this thread starts one): what waits is dropped here.
        mRing.DiscardAll();
    } else if (!WaitForWorkerToMakeWay()) {
        // The worker is held inside a load longer than the wait, or the loader stops.
        OLOG("preset", CLog::kError, "[LoadPresetFromInfo] the preset loader is busy, request dropped: \"", info.path,
             "\"");
        return false;
    }
    return PresetLoader::LoadPresetFromInfo(info);
}

bool AsyncPresetLoader::WaitForWorkerToMakeWay()
{
    mCancel.store(true);
    Wake();
    // The load the worker has begun ends first; then it drops its queue and clears the flag.
    const auto deadline = std::chrono::steady_clock::now() + mCancelWait;
    while (mCancel.load() && !mStop.load() && IsWorkerRunning()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    if (mStop.load())
        return false;
    // A worker that ended without seeing the flag leaves it set: nothing of its queue may load now.
    if (mCancel.exchange(false))
        mRing.DiscardAll();
    return true;
}

void AsyncPresetLoader::ResetRequestState()
{
    mBusy.store(false);
    SetLoadInProgress(false);
    ResetCurrentRequest();
}

void AsyncPresetLoader::Execute()
{
    SetCurrentThreadName(kThreadName, std::strlen(kThreadName));
    MessageThreadRole::MarkWorkerThread();
    // Reading and preparing presets must not take the processor from the
    // host's audio thread (nor from the message thread's short step 2).
    LowerCurrentThreadPriority(kNiceSteps);
    tIsLoaderThread = true;
    std::unique_lock<std::mutex> lock(mMutex);
    while (mWake && !mStop.load()) {
        mWake = false;
        lock.unlock();
        while (!IsStopping() && !mRing.IsEmpty()) {
            const PresetLoadRequestRing::Collapsed places = mRing.TakeCollapsed();
            for (const auto& place : places)
                if (place && !IsStopping())
                    LoadOnWorker(*place);
        }
        if (mCancel.load()) {
            mRing.DiscardAll();
            mCancel.store(false);
        }
        lock.lock();
    }
    // Every request came with a wake-up: none waits that this worker did not see.
    mRunning = false;
}

void AsyncPresetLoader::LoadOnWorker(const PresetToLoadInfo& request)
{
    mBusy.store(true);
    int code = kAbandoned;
    try {
        PresetData record;
        code = InitPresetToLoad(request, record, false);
        if (code == kReady)
            code = LoadInitializedPreset(GetCurrentRequest(), record) ? kLoaded : kAbandoned;
    } catch (const std::exception& failure) {
        // Nothing may leave the worker: the plug-in would end.
        SetLoadInProgress(false);
        OLOG("preset", CLog::kError, "[AsyncPresetLoader] load failed: ", failure.what());
    }
    if (mPostResult)
        mPostResult(code);
    mBusy.store(false);
}

bool AsyncPresetLoader::IsSuperseded(int part) const
{
    return IsStopping() || mRing.HoldsSupersedingRequest(part);
}

int AsyncPresetLoader::ApplyLoadedPreset(PresetData& record, const PresetToLoadInfo& info,
                                         IPresetParamWrapper* wrapper)
{
    const int part = info.partIndex;
    if (mController == nullptr || wrapper == nullptr || IsSuperseded(part))
        return kAbandoned;
    const bool asynchronous = info.asynchronous != 0;
    CTiming timing("Load '" + record.id.name + "' Step 1 " + (asynchronous ? "Async" : "Sync"), CLog::kNotice, true,
                   "timing");
    const int table = asynchronous ? 1 : 0;
    // The load targets mirror the live parts first: a part the preset switches then takes its new
    // instrument there (made the other way round, the mirror undid the switch).
    if (asynchronous)
        mController->PrepareLoadTargets();
    if (InstrumentCatalogue::IsMultiPart(record.id.instrumentId)) {
        if (part != 0) {
            mController->ReloadParameters(static_cast<uint32_t>(part),
                                          static_cast<uint32_t>(GetSlotInstrumentId(record, static_cast<unsigned>(part))),
                                          table);
        } else {
            if (mController->IsProcessorRunning())
                mController->ReloadParameters(0, BaseController::kOwnInstrumentId, table);
            for (size_t slot = 0; slot < record.slots.size() && slot < 2; ++slot)
                mController->ReloadParameters(static_cast<uint32_t>(slot + 1),
                                              static_cast<uint32_t>(record.slots[slot].instrumentId), table);
        }
    }
    if (IsSuperseded(part))
        return kAbandoned;
    const bool loaded = LoadPreset(record, part, *wrapper, mController->IsStateBeingApplied(), asynchronous);
    if (IsSuperseded(part))
        return kAbandoned;
    return loaded ? kLoaded : kFailed;
}

} // namespace Ondrel::WrapperLib
