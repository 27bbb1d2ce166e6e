/*
 * Treats one status row as a lease on filling the database. Claim writes mId into it, IsHeld
 * compares the row with mId, and IsGone judges an owner's value by its process and its age. The
 * heartbeat thread renews the claim on its own connection and ends itself once that connection is
 * fenced. mMutex and mWake serve to stop that thread promptly.
 */
#include "FillOwnership.h"

#include "log/CLog.h"
#include "PresetBrowser/database/queries/PresetBrowserModel.h"
#include "PresetBrowser/database/connection/ScopedTransaction.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <random>

namespace Ondrel::JuceOndrelLib {

namespace {
std::string RandomToken()
{
    // The token tells apart instances living in one process, which share a process id.
    std::random_device device;
    static const char* const kDigits = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 12; ++i)
        token += kDigits[device() % 16];
    return token;
}
} // namespace

FillOwnership::FillOwnership() : mId(std::to_string(::getpid()) + ":" + RandomToken()) {}

FillOwnership::~FillOwnership()
{
    // The thread uses this object's members, and destroying a std::thread that is still joinable
    // ends the program.
    StopHeartbeat();
}

int FillOwnership::Claim(PresetBrowserModel& model) const
{
    return model.SetStatus(kOwnerRow, mId);
}

bool FillOwnership::IsHeld(PresetBrowserModel& model) const
{
    // Only a row read whole can say that another instance fills: a read that
    // failed (the owner's stop interrupts whatever statement runs at that
    // moment) is made again.
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        std::string value;
        uint64_t time = 0;
        if (model.GetStatus(kOwnerRow, value, time) == 0)
            return value == mId;
    }
    return false;
}

long FillOwnership::ProcessIdOf(const std::string& value)
{
    // Bounded: a row from outside may hold anything.
    long pid = 0;
    // "1234:ab" gives 1234, and a value without leading digits gives 0. Ten digits may still
    // exceed pid_t, which the last line turns into 0.
    for (size_t i = 0; i < value.size() && i < 10 && value[i] >= '0' && value[i] <= '9'; ++i)
        pid = pid * 10 + (value[i] - '0');
    // Only a number that is a process id: kill() with a negative or wrapped
    // value would ask about a process group.
    return pid <= std::numeric_limits<pid_t>::max() ? pid : 0;
}

bool FillOwnership::IsGone(const std::string& value, uint64_t time, uint64_t now)
{
    const long pid = ProcessIdOf(value);
    // Signal 0 sends nothing and merely tests for the process. ESRCH alone proves it gone; EPERM
    // means it exists under another user.
    if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
        return true;
    // A row stamped 100 is still fresh at 105 and stale at 106. Adding to time, rather than
    // subtracting it from now, avoids unsigned wrap when the stamp lies ahead.
    return now > time + kStaleSeconds;
}

void FillOwnership::StartHeartbeat(PresetBrowserModel& model, std::function<void()> onLost)
{
    StopHeartbeat();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = false;
    }
    // The model is held by reference, so it must outlive the heartbeat. onLost runs on this thread
    // and must not call StopHeartbeat, which would join the thread to itself.
    mHeartbeat = std::thread([this, &model, onLost = std::move(onLost)] { beat(model, onLost); });
}

void FillOwnership::StopHeartbeat()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // Set under the mutex so that the wake-up cannot fall between the thread's test of the
        // flag and its wait.
        mStopping = true;
    }
    mWake.notify_all();
    if (mHeartbeat.joinable())
        mHeartbeat.join();
}

void FillOwnership::beat(PresetBrowserModel& model, const std::function<void()>& onLost)
{
    Database& database = model.GetDatabase();
    try {
        database.OpenThreadConnection();
    } catch (const std::exception& exception) {
        OLOG("database", CLog::kError, std::string("[FillOwnership] no heartbeat: ") + exception.what());
        return;
    }
    database.GuardThreadConnection([this, &model] { return IsHeld(model); });
    std::unique_lock<std::mutex> lock(mMutex);
    // A timeout means another beat, a set flag ends the loop. The first renewal comes one full
    // interval after the start.
    while (!mWake.wait_for(lock, std::chrono::milliseconds(kHeartbeatMs), [this] { return mStopping; })) {
        // Released during the database work, so StopHeartbeat can set its flag meanwhile.
        lock.unlock();
        ScopedTransaction transaction(database);
        transaction.began = database.BeginTransaction();
        if (transaction.began) {
            Claim(model);
            transaction.committed = database.CommitTransaction();
        }
        const bool lost = database.IsThreadConnectionFenced();
        lock.lock();
        if (lost) {
            OLOG("database", CLog::kWarning, "[FillOwnership] another instance fills the database now: " + mId +
                                                 " stops filling");
            lock.unlock();
            onLost();
            // Taken again because the unlock after the loop throws on a lock that is not held.
            lock.lock();
            break;
        }
    }
    lock.unlock();
    database.CloseThreadConnection();
}

} // namespace Ondrel::JuceOndrelLib
