/*
 * Sorts values by the thread that gives them: the host thread's go straight to the controller,
 * others wait in a map until Serve.
 */
#include "PendingHandOver.h"

#include "HostCallDepth.h"

PendingHandOver::PendingHandOver(Steinberg::Vst::IEditController& controller, int intervalMs)
    : mController(controller), mIntervalMs(intervalMs), mHostThread(std::this_thread::get_id())
{
}

void PendingHandOver::Give(Steinberg::Vst::ParamID id, double value)
{
    if (mIntervalMs <= 0 || std::this_thread::get_id() == mHostThread) {
        const HostCallDepth call(HostCallDepth::Kind::kSet);
        mController.setParamNormalized(id, value);
        return;
    }
    const std::lock_guard<std::mutex> lock(mMutex);
    // Overwrites what waited: 0.2 and then 0.7 for one id reach the controller as a single set to
    // 0.7.
    mWaiting[id] = value;
}

void PendingHandOver::Serve()
{
    if (std::this_thread::get_id() != mHostThread)
        return;
    std::map<Steinberg::Vst::ParamID, double> waiting;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        // Taken out under the lock but handed over after it, so a Give on another thread never
        // waits for the plug-in.
        waiting.swap(mWaiting);
    }
    for (const auto& [id, value] : waiting) {
        const HostCallDepth call(HostCallDepth::Kind::kSet);
        mController.setParamNormalized(id, value);
    }
}
