/*
 * Counts the calls a plug-in makes to its handler and passes edits and restarts on. Each entry
 * point first builds a Noted, whose lifetime spans the call, so a call held up by the host's lock
 * keeps that lock until it returns. Listeners run under mMutex, which Listen also takes, so once
 * Listen returns no earlier listener is still running.
 */
#include "RecordedHandler.h"

#include "HostCallDepth.h"

using namespace Steinberg;

void RecordedHandler::Listen(OnRestart restart, OnEdit edit)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mOnRestart = std::move(restart);
    mOnEdit = std::move(edit);
}

RecordedHandler::Noted::Noted(RecordedHandler& handler) : mHandler(handler)
{
    ++handler.mCalls;
    if (HostCallDepth::InsideOtherThanSet())
        ++handler.mInside;
    const std::thread::id here = std::this_thread::get_id();
    if (here == handler.mAudioThread.load())
        ++handler.mOnAudio;
    if (here == handler.mHostThread.load())
        return;
    ++handler.mOffHost;
    // The pointer is kept so that the destructor unlocks the very mutex locked here, even if
    // WaitOffHostThreadFor has changed the setting meanwhile.
    mWaitedFor = handler.mHostsLock.load();
    if (mWaitedFor == nullptr)
        return;
    // Raised before lock() blocks, so the host's thread can see the waiting call while it still
    // holds the lock.
    ++handler.mWaiting;
    mWaitedFor->lock();
}

RecordedHandler::Noted::~Noted()
{
    if (mWaitedFor == nullptr)
        return;
    mWaitedFor->unlock();
    --mHandler.mWaiting;
}

tresult PLUGIN_API RecordedHandler::beginEdit(Vst::ParamID)
{
    const Noted noted(*this);
    return kResultOk;
}

tresult PLUGIN_API RecordedHandler::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    const Noted noted(*this);
    ++mEdits;
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mOnEdit)
        mOnEdit(id, value);
    return kResultOk;
}

tresult PLUGIN_API RecordedHandler::endEdit(Vst::ParamID)
{
    const Noted noted(*this);
    return kResultOk;
}

tresult PLUGIN_API RecordedHandler::restartComponent(int32 flags)
{
    const Noted noted(*this);
    ++mRestarts;
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mOnRestart)
        mOnRestart(flags);
    return kResultOk;
}

tresult PLUGIN_API RecordedHandler::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IComponentHandler::iid)) {
        *obj = static_cast<Vst::IComponentHandler*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
