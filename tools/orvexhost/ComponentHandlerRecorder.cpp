/*
 * Tallies the calls a plug-in makes on its host handler. Each recorded callback takes the mutex,
 * lets CountCall sort the call by thread, then raises its own counters. Recorded copies the totals
 * under the same mutex, so a reader does not see a half-counted call.
 */
#include "ComponentHandlerRecorder.h"

#include "SimulatedRunLoop.h"

using namespace Steinberg;

ComponentHandlerRecorder::ComponentHandlerRecorder(SimulatedRunLoop* runLoop)
    : mHostThread(std::this_thread::get_id()), mRunLoop(runLoop)
{
}

ComponentHandlerRecorder::Seen ComponentHandlerRecorder::Recorded() const
{
    const std::lock_guard<std::mutex> lock(mMutex);
    return mSeen;
}

// Takes no lock itself: the mutex is not recursive and the callers hold it. The counts nest,
// throughRunLoop within onHostThread within calls.
void ComponentHandlerRecorder::CountCall()
{
    ++mSeen.calls;
    if (std::this_thread::get_id() != mHostThread)
        return;
    ++mSeen.onHostThread;
    if (mRunLoop != nullptr && mRunLoop->Serving())
        ++mSeen.throughRunLoop;
}

tresult PLUGIN_API ComponentHandlerRecorder::queryInterface(const TUID iid, void** object)
{
    // The casts name a base because FUnknown is reachable through both handler interfaces and
    // would be ambiguous.
    QUERY_INTERFACE(iid, object, FUnknown::iid, Vst::IComponentHandler)
    QUERY_INTERFACE(iid, object, Vst::IComponentHandler::iid, Vst::IComponentHandler)
    QUERY_INTERFACE(iid, object, Vst::IComponentHandler2::iid, Vst::IComponentHandler2)
    if (mRunLoop != nullptr)
        return mRunLoop->queryInterface(iid, object);
    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ComponentHandlerRecorder::beginEdit(Vst::ParamID id)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    CountCall();
    ++mSeen.gestures;
    // The set keeps an id once, while the counter above rises with each gesture.
    mSeen.gesturedIds.insert(id);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::performEdit(Vst::ParamID id, Vst::ParamValue)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    CountCall();
    ++mSeen.edits;
    mSeen.editedIds.insert(id);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::endEdit(Vst::ParamID)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    CountCall();
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::restartComponent(int32 flags)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    CountCall();
    // Values win over titles, and titles count only as the sole flag. Latency is counted on top:
    // latency alone raises otherRestarts and latencyRestarts.
    if ((flags & Vst::kParamValuesChanged) != 0)
        ++mSeen.valueRestarts;
    else if (flags == Vst::kParamTitlesChanged)
        ++mSeen.titleRestarts;
    else
        ++mSeen.otherRestarts;
    if ((flags & Vst::kLatencyChanged) != 0)
        ++mSeen.latencyRestarts;
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::setDirty(TBool state)
{
    const std::lock_guard<std::mutex> lock(mMutex);
    CountCall();
    // Clearing the mark counts as a call but not as a dirty mark.
    if (state != 0)
        ++mSeen.dirtyMarks;
    return kResultOk;
}
