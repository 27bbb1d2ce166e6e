/*
 * Collects a block's parameter changes as one queue per parameter id, each holding points of
 * sample offset and value. The queues are built up front, and mUsed tells how many of them, from
 * the front, are in use. Add goes through addParameterData and addPoint, the same calls a plug-in
 * makes on these interfaces.
 */
#include "HostParameterChanges.h"

#include <algorithm>

using namespace Steinberg;

// A request below kMaxQueues is raised to it.
HostParameterChanges::HostParameterChanges(std::size_t queues) : mQueues(std::max(queues, kMaxQueues)) {}

void HostParameterChanges::Clear()
{
    // Old points stay in their queues until Reset drops them when a queue is claimed again.
    mUsed = 0;
}

bool HostParameterChanges::Add(Vst::ParamID id, int32 offset, Vst::ParamValue value)
{
    int32 index = 0;
    Vst::IParamValueQueue* queue = addParameterData(id, index);
    int32 point = 0;
    // False when no queue is left for a new id, or when the id's queue is full.
    return queue != nullptr && queue->addPoint(offset, value, point) == kResultOk;
}

int32 PLUGIN_API HostParameterChanges::getParameterCount()
{
    return static_cast<int32>(mUsed);
}

Vst::IParamValueQueue* PLUGIN_API HostParameterChanges::getParameterData(int32 index)
{
    return index >= 0 && static_cast<std::size_t>(index) < mUsed ? &mQueues[static_cast<std::size_t>(index)] : nullptr;
}

Vst::IParamValueQueue* PLUGIN_API HostParameterChanges::addParameterData(const Vst::ParamID& id, int32& index)
{
    // Ids 7, 9, 7 give indexes 0, 1, 0 and a count of 2.
    for (std::size_t at = 0; at < mUsed; ++at)
        if (mQueues[at].getParameterId() == id) {
            index = static_cast<int32>(at);
            return &mQueues[at];
        }
    if (mUsed == mQueues.size())
        return nullptr;
    mQueues[mUsed].Reset(id);
    index = static_cast<int32>(mUsed);
    return &mQueues[mUsed++];
}

tresult PLUGIN_API HostParameterChanges::queryInterface(const TUID iid, void** object)
{
    QUERY_INTERFACE(iid, object, FUnknown::iid, Vst::IParameterChanges)
    QUERY_INTERFACE(iid, object, Vst::IParameterChanges::iid, Vst::IParameterChanges)
    *object = nullptr;
    return kNoInterface;
}

void HostParameterChanges::Queue::Reset(Vst::ParamID id)
{
    mId = id;
    mCount = 0;
}

tresult PLUGIN_API HostParameterChanges::Queue::getPoint(int32 index, int32& offset, Vst::ParamValue& value)
{
    if (index < 0 || static_cast<std::size_t>(index) >= mCount)
        return kResultFalse;
    offset = mPoints[static_cast<std::size_t>(index)].offset;
    value = mPoints[static_cast<std::size_t>(index)].value;
    return kResultOk;
}

tresult PLUGIN_API HostParameterChanges::Queue::addPoint(int32 offset, Vst::ParamValue value, int32& index)
{
    if (mCount == mPoints.size())
        return kResultFalse;
    // Points stay in call order and aren't sorted by offset, so callers must add them in rising
    // order.
    mPoints[mCount] = {offset, value};
    index = static_cast<int32>(mCount++);
    return kResultOk;
}

tresult PLUGIN_API HostParameterChanges::Queue::queryInterface(const TUID iid, void** object)
{
    QUERY_INTERFACE(iid, object, FUnknown::iid, Vst::IParamValueQueue)
    QUERY_INTERFACE(iid, object, Vst::IParamValueQueue::iid, Vst::IParamValueQueue)
    *object = nullptr;
    return kNoInterface;
}
