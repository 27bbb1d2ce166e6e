#include "ComponentHandlerRecorder.h"

using namespace Steinberg;

tresult PLUGIN_API ComponentHandlerRecorder::queryInterface(const TUID iid, void** object)
{
    QUERY_INTERFACE(iid, object, FUnknown::iid, Vst::IComponentHandler)
    QUERY_INTERFACE(iid, object, Vst::IComponentHandler::iid, Vst::IComponentHandler)
    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API ComponentHandlerRecorder::beginEdit(Vst::ParamID id)
{
    ++gestures;
    gesturedIds.insert(id);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::performEdit(Vst::ParamID id, Vst::ParamValue)
{
    ++edits;
    editedIds.insert(id);
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::endEdit(Vst::ParamID)
{
    return kResultOk;
}

tresult PLUGIN_API ComponentHandlerRecorder::restartComponent(int32 flags)
{
    if ((flags & Vst::kParamValuesChanged) != 0)
        ++valueRestarts;
    else if (flags == Vst::kParamTitlesChanged)
        ++titleRestarts;
    else
        ++otherRestarts;
    return kResultOk;
}
