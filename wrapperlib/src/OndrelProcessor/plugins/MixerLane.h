#pragma once

#include "OndrelProcessor/exchange/ProcessDataWithBuffers.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Ondrel::WrapperLib {

class PlugInHandler;

// The mixer's record of one processor it may run in the current block, with
// the hand-over state of the worker that may render it.
struct MixerLane {
    uint32_t mPart = 0;
    uint8_t mTransition = 0; // 1: the part's transition processor (lock B), 0: its active one (lock A)
    std::atomic<int32_t> mDone{1}; // 0 while work is requested, 1 when the worker is idle
    std::condition_variable mWake;
    std::shared_ptr<std::mutex> mWakeMutex = std::make_shared<std::mutex>();
    std::atomic<uint8_t> mSpin{0}; // held across the test-then-wait of the hand-over
    uint8_t mActive = 0;
    std::unique_ptr<ProcessDataWithBuffers> mProcessData = std::make_unique<ProcessDataWithBuffers>();
    PlugInHandler* mHandler = nullptr;
    int64_t mTimePerFrame = 0; // ns per frame of the last run
    float mWorkerLoad = 0.0f;  // last run on the worker, fraction of real time
    std::atomic<uint8_t> mWorkerFailed{0}; // the worker's engine call threw in the last run

    void TakeSpin()
    {
        while (mSpin.exchange(1, std::memory_order_acquire) != 0) {
        }
    }
    void ReleaseSpin() { mSpin.store(0, std::memory_order_release); }
};

} // namespace Ondrel::WrapperLib
