/*
 * Collects a block's parameter changes in a pool of queues made once, one queue per parameter. The
 * first mUsed queues belong to the present block; the others wait for reuse. Add and the
 * plug-in-facing addParameterData take queues from the same pool, and Clear hands them back.
 */
#include "PlainParameterChanges.h"

using namespace Steinberg;

PlainParameterChanges::PlainParameterChanges() : mQueues(kQueues) {}

void PlainParameterChanges::Clear()
{
    // The queues keep their old points until addParameterData resets them; until then
    // getParameterData does not give them out.
    mUsed = 0;
}

void PlainParameterChanges::Add(Vst::ParamID id, int32 offset, Vst::ParamValue value)
{
    int32 index = 0;
    // When the pool is used up there is no queue and the change is dropped without notice. The
    // variable index is reused here to receive the point's position.
    if (Vst::IParamValueQueue* queue = addParameterData(id, index))
        queue->addPoint(offset, value, index);
}

Vst::IParamValueQueue* PLUGIN_API PlainParameterChanges::getParameterData(int32 index)
{
    return index >= 0 && static_cast<size_t>(index) < mUsed ? &mQueues[static_cast<size_t>(index)] : nullptr;
}

// Finds the parameter's queue or takes the next free one, so two changes of one id, at offsets 0
// and 10, share one queue with points 0 and 1. With no queue free it answers null and leaves index
// untouched.
Vst::IParamValueQueue* PLUGIN_API PlainParameterChanges::addParameterData(const Vst::ParamID& id, int32& index)
{
    for (size_t used = 0; used < mUsed; ++used)
        if (mQueues[used].getParameterId() == id) {
            index = static_cast<int32>(used);
            return &mQueues[used];
        }
    if (mUsed == mQueues.size())
        return nullptr;
    mQueues[mUsed].Reset(id);
    index = static_cast<int32>(mUsed);
    // Answers the queue at the old count and then raises it. The pool is not grown here, so queues
    // handed out earlier stay where they are.
    return &mQueues[mUsed++];
}

tresult PLUGIN_API PlainParameterChanges::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IParameterChanges::iid)) {
        *obj = static_cast<Vst::IParameterChanges*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

void PlainParameterChanges::Queue::Reset(Vst::ParamID id)
{
    mId = id;
    mPoints.clear();
}

tresult PLUGIN_API PlainParameterChanges::Queue::getPoint(int32 index, int32& offset, Vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kInvalidArgument;
    offset = mPoints[static_cast<size_t>(index)].first;
    value = mPoints[static_cast<size_t>(index)].second;
    return kResultOk;
}

tresult PLUGIN_API PlainParameterChanges::Queue::addPoint(int32 offset, Vst::ParamValue value, int32& index)
{
    // The new point's position is the size before it is added. Points stay in the order given and
    // are not sorted by offset, so the caller adds them in time order.
    index = static_cast<int32>(mPoints.size());
    mPoints.emplace_back(offset, value);
    return kResultOk;
}

tresult PLUGIN_API PlainParameterChanges::Queue::queryInterface(const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual(iid, FUnknown::iid) || FUnknownPrivate::iidEqual(iid, Vst::IParamValueQueue::iid)) {
        *obj = static_cast<Vst::IParamValueQueue*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}
