#include "SharedWorkerThread.h"

#include "log/CLog.h"
#include "ThreadName.h"

#include <algorithm>
#include <map>
#include <system_error>

namespace {

// The running threads by name; an entry whose thread ended is replaced by the next first member.
std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<std::string, std::weak_ptr<SharedWorkerThread>>& Registry()
{
    static std::map<std::string, std::weak_ptr<SharedWorkerThread>> threads;
    return threads;
}

} // namespace

SharedWorkerThread::Member::Member(const std::string& name, std::function<void()> work) : mWork(std::move(work))
{
    std::lock_guard<std::mutex> registry(RegistryMutex());
    std::weak_ptr<SharedWorkerThread>& entry = Registry()[name];
    mThread = entry.lock();
    if (!mThread) {
        mThread = std::make_shared<SharedWorkerThread>(name);
        entry = mThread;
    }
    mThread->Add(*this);
}

SharedWorkerThread::Member::~Member()
{
    Leave();
}

void SharedWorkerThread::Member::Post()
{
    if (!mThread)
        return;
    mPosted.store(true, std::memory_order_release);
    mThread->mState->mSignal.Post();
}

void SharedWorkerThread::Member::Leave()
{
    if (!mThread)
        return;
    mThread->Remove(*this);
    // The last member ends the thread; under the registry's lock, so that a member joining meanwhile
    // starts a new one rather than finding this one ending.
    std::lock_guard<std::mutex> registry(RegistryMutex());
    mThread.reset();
}

SharedWorkerThread::SharedWorkerThread(const std::string& name) : mState(std::make_shared<State>())
{
    try {
        mThread = std::thread([state = mState, name] { Run(state, name); });
    } catch (const std::system_error&) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "thread constructor failed");
    }
}

SharedWorkerThread::~SharedWorkerThread()
{
    mState->mStop.store(true);
    mState->mSignal.Post();
    if (mThread.get_id() == std::this_thread::get_id())
        mThread.detach(); // the last member left from its own work: the thread ends after it
    else
        mThread.join();
}

void SharedWorkerThread::Add(Member& member)
{
    std::lock_guard<std::mutex> lock(mState->mMutex);
    mState->mMembers.push_back(&member);
}

void SharedWorkerThread::Remove(Member& member)
{
    std::unique_lock<std::mutex> lock(mState->mMutex);
    member.mLeaving = true;
    if (mThread.get_id() != std::this_thread::get_id())
        mState->mIdle.wait(lock, [&member] { return !member.mRunning; });
    auto& members = mState->mMembers;
    members.erase(std::remove(members.begin(), members.end(), &member), members.end());
}

void SharedWorkerThread::Run(const std::shared_ptr<State>& state, const std::string& name)
{
    SetCurrentThreadName(name.c_str(), name.size());
    std::unique_lock<std::mutex> lock(state->mMutex);
    while (!state->mStop.load()) {
        lock.unlock();
        state->mSignal.Wait();
        lock.lock();
        while (!state->mStop.load() && RunOnePosted(*state, lock)) {
        }
    }
}

bool SharedWorkerThread::RunOnePosted(State& state, std::unique_lock<std::mutex>& lock)
{
    // Members may join or leave while a work runs: the list is looked at afresh after each, from the
    // member after the last one served, so that a member posting all the time starves none.
    const size_t count = state.mMembers.size();
    for (size_t step = 0; step < count; ++step) {
        const size_t index = (state.mNext + step) % count;
        Member* member = state.mMembers[index];
        if (member->mLeaving || !member->mPosted.exchange(false, std::memory_order_acq_rel))
            continue;
        state.mNext = index + 1;
        member->mRunning = true;
        lock.unlock();
        try {
            member->mWork();
        } catch (const std::exception& error) {
            // Nothing may leave the thread: the process would end.
            OLOG("thread", CLog::kError, "[SharedWorkerThread] work failed: ", error.what());
        }
        lock.lock();
        // A work may have made its own member leave (and end).
        const auto& members = state.mMembers;
        if (std::find(members.begin(), members.end(), member) != members.end())
            member->mRunning = false;
        state.mIdle.notify_all();
        return true;
    }
    return false;
}
