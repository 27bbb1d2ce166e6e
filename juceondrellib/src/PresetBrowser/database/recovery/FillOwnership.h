#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Ondrel::JuceOndrelLib {

class PresetBrowserModel;

// Which instance fills the shared database: the filler keeps the status row
// "DBUpdateOwner" (its process id and a token of the instance) and refreshes
// its time every second; a waiting instance takes the filling over when that
// process is gone or the time has aged. A filler that finds another owner in
// the row stops writing.
class FillOwnership {
public:
    static constexpr const char* kOwnerRow = "DBUpdateOwner";
    static constexpr uint64_t kStaleSeconds = 5;
    static constexpr int kHeartbeatMs = 1000;

    FillOwnership();
    ~FillOwnership();
    FillOwnership(const FillOwnership&) = delete;
    FillOwnership& operator=(const FillOwnership&) = delete;

    // "<process id>:<token>".
    const std::string& GetId() const { return mId; }
    // Writes this instance as the owner (inside the caller's transaction).
    int Claim(PresetBrowserModel& model) const;
    // True when the row names this instance, read on the calling thread's
    // connection; false when it names another or cannot be read in
    // kReadAttempts tries.
    bool IsHeld(PresetBrowserModel& model) const;
    static constexpr int kReadAttempts = 3;

    // True when the owner of `value` written at `time` no longer fills: its
    // process does not exist or its heartbeat is older than kStaleSeconds.
    static bool IsGone(const std::string& value, uint64_t time, uint64_t now);
    // The process id of an owner value; 0 when it holds none.
    static long ProcessIdOf(const std::string& value);

    // A thread with its own connection that refreshes the row every second
    // until stopped; `onLost` runs on it when the row names someone else.
    void StartHeartbeat(PresetBrowserModel& model, std::function<void()> onLost);
    void StopHeartbeat();

private:
    void beat(PresetBrowserModel& model, const std::function<void()>& onLost);

    std::string mId;
    std::thread mHeartbeat;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mStopping = false;
};

} // namespace Ondrel::JuceOndrelLib
