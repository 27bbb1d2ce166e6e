#include "PendingHandOver.h"

#include "HostCallDepth.h"

#include <chrono>

PendingHandOver::PendingHandOver(Steinberg::Vst::IEditController& controller, int intervalMs)
    : mController(controller), mIntervalMs(intervalMs)
{
    if (mIntervalMs <= 0)
        return;
    mRunning.store(true);
    mTimer = std::thread([this] {
        while (mRunning.load()) {
            HandWaiting();
            std::this_thread::sleep_for(std::chrono::milliseconds(mIntervalMs));
        }
        HandWaiting();
    });
}

PendingHandOver::~PendingHandOver()
{
    Stop();
}

void PendingHandOver::Stop()
{
    mRunning.store(false);
    if (mTimer.joinable())
        mTimer.join();
}

void PendingHandOver::Give(Steinberg::Vst::ParamID id, double value)
{
    if (mIntervalMs <= 0 || std::this_thread::get_id() == mTimer.get_id()) {
        const HostCallDepth call(HostCallDepth::Kind::kSet);
        mController.setParamNormalized(id, value);
        return;
    }
    const std::lock_guard<std::mutex> lock(mMutex);
    mWaiting[id] = value;
}

void PendingHandOver::HandWaiting()
{
    std::map<Steinberg::Vst::ParamID, double> waiting;
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        waiting.swap(mWaiting);
    }
    for (const auto& [id, value] : waiting) {
        const HostCallDepth call(HostCallDepth::Kind::kSet);
        mController.setParamNormalized(id, value);
    }
}
