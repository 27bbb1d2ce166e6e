#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace Ondrel::WrapperLib {

struct MixerLane;

// The "Slot B" worker: renders one lane of the mixer on its own real-time
// thread while the audio thread waits for it. It only makes the lane's engine
// call; the audio thread prepares the lane before the hand-over and finishes
// it afterwards.
class SlotWorker {
public:
    // Runs the lane's engine call and returns its elapsed nanoseconds.
    using LaneRunner = int64_t (*)(void* context, MixerLane& lane);

    static constexpr const char* kThreadName = "Slot B";

    SlotWorker(MixerLane& lane, LaneRunner runner, void* context);
    ~SlotWorker();
    SlotWorker(const SlotWorker&) = delete;
    SlotWorker& operator=(const SlotWorker&) = delete;

    // Creates the thread; returns once it is idle. A thread that cannot be
    // created throws std::system_error.
    void Start();
    // Asks the thread to end, wakes and joins it.
    void Stop();
    bool IsRunning() const { return mThread.joinable(); }

    // Audio thread: hands the lane to the worker, then waits for it.
    void HandOver();
    void WaitUntilDone() const;

    // Fraction of real time: whole microseconds x rate / (frames x 1e6).
    static float WorkerLoad(int64_t elapsedNs, float sampleRate, uint32_t frames);

private:
    void Wake();
    void Run();
    void WaitForWork();
    void RunLane();

    MixerLane& mLane;
    LaneRunner mRunner;
    void* mContext;
    std::atomic<uint8_t> mStop{0};
    std::thread mThread;
};

} // namespace Ondrel::WrapperLib
