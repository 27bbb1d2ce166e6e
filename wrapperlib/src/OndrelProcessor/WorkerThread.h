#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace Ondrel {

// One worker thread that sleeps until woken. Worker supplies
// `void RunWorker(const std::string& name)`, its thread body, which waits
// through WaitForWork.
template <typename Worker>
class WorkerThread {
public:
    WorkerThread() = default;
    ~WorkerThread() { Stop(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Restarts the thread under name.
    void Start(const std::string& name)
    {
        Stop();
        mStop.store(false);
        try {
            mThread = std::thread([this, name] { static_cast<Worker*>(this)->RunWorker(name); });
        } catch (const std::system_error&) {
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                    "thread constructor failed");
        }
    }

    // Asks the thread to end and joins it.
    void Stop()
    {
        if (!mThread.joinable())
            return;
        mStop.store(true);
        Wake();
        mThread.join();
    }

    // The wake flag is set under the mutex, so a wake-up between the worker's
    // check and its wait is not lost.
    void Wake()
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mWake.store(true);
        }
        mCondition.notify_one();
    }

    bool IsRunning() const { return mThread.joinable(); }

protected:
    // Thread body helper: the work loop, calling execute after each wake-up
    // until stop is asked (one last run included).
    template <typename Execute>
    void RunLoop(Execute&& execute)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        while (!mStop.load()) {
            mCondition.wait(lock, [this] { return mWake.load(); });
            mWake.store(false);
            lock.unlock();
            execute();
            lock.lock();
        }
    }

private:
    std::thread mThread;
    std::atomic<bool> mStop{false};
    std::mutex mMutex;
    std::condition_variable mCondition;
    std::atomic<bool> mWake{false};
};

} // namespace Ondrel
