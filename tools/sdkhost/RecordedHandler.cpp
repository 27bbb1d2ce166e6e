#include "RecordedHandler.h"

#include "HostCallDepth.h"

using namespace Steinberg;

void RecordedHandler::Listen(OnRestart restart, OnEdit edit)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    mOnRestart = std::move(restart);
    mOnEdit = std::move(edit);
}

void RecordedHandler::Note()
{
    ++mCalls;
    if (HostCallDepth::Inside())
        ++mInside;
    if (std::this_thread::get_id() == mAudioThread.load())
        ++mOnAudio;
}

tresult PLUGIN_API RecordedHandler::beginEdit(Vst::ParamID)
{
    Note();
    return kResultOk;
}

tresult PLUGIN_API RecordedHandler::performEdit(Vst::ParamID id, Vst::ParamValue value)
{
    Note();
    ++mEdits;
    const std::lock_guard<std::mutex> lock(mMutex);
    if (mOnEdit)
        mOnEdit(id, value);
    return kResultOk;
}

tresult PLUGIN_API RecordedHandler::endEdit(Vst::ParamID)
{
    Note();
    return kResultOk;
}

tresult PLUGIN_API RecordedHandler::restartComponent(int32 flags)
{
    Note();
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
