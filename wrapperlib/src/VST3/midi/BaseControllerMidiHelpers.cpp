// What the host reads of the parameters: the parameter objects, then slot 0's MIDI CC helpers, which are
// answered from the shared descriptor table and the instance's helper values.
#include "VST3/controller/BaseController.h"

#include "Params/MidiHelperParameters.h"
#include "Params/VstParam.h"

using namespace Steinberg;

namespace Ondrel::WrapperLib {
namespace {

// A parameter object's information as the host reads it: its texts as last published, never
// the ones being written.
tresult CopyObjectInfo(Vst::ParameterContainer& parameters, int32 index, Vst::ParameterInfo& info)
{
    Vst::Parameter* parameter = parameters.getParameterByIndex(index);
    if (parameter == nullptr)
        return kResultFalse;
    if (const auto* own = dynamic_cast<const VstParam*>(parameter))
        own->CopyInfoForHost(info);
    else
        info = parameter->getInfo();
    return kResultTrue;
}

} // namespace

int32 PLUGIN_API BaseController::getParameterCount()
{
    return parameters.getParameterCount() + (mMidiHelpers ? static_cast<int32>(mMidiHelpers->Count()) : 0);
}

tresult PLUGIN_API BaseController::getParameterInfo(int32 paramIndex, Vst::ParameterInfo& info)
{
    // The SDK's container would throw for a negative index.
    const int32 objects = parameters.getParameterCount();
    if (paramIndex < 0)
        return kResultFalse;
    // The helpers' place in the list: the parameter objects before them, then the ones added later.
    const int32 helpers = mMidiHelpers ? static_cast<int32>(mMidiHelpers->Count()) : 0;
    const int32 first = mMidiHelpers ? static_cast<int32>(mMidiHelpers->First()) : objects;
    if (paramIndex < first)
        return CopyObjectInfo(parameters, paramIndex, info);
    if (paramIndex < first + helpers) {
        mMidiHelpers->GetInfo(mMidiHelpers->First() + static_cast<uint32_t>(paramIndex - first), info);
        return kResultTrue;
    }
    if (paramIndex - helpers >= objects)
        return kResultFalse;
    return CopyObjectInfo(parameters, paramIndex - helpers, info);
}

tresult PLUGIN_API BaseController::getParamStringByValue(Vst::ParamID tag, Vst::ParamValue valueNormalized,
                                                         Vst::String128 string)
{
    if (!mMidiHelpers || !mMidiHelpers->Contains(tag))
        return EditController::getParamStringByValue(tag, valueNormalized, string);
    mMidiHelpers->Conversions().toString(valueNormalized, string);
    return kResultTrue;
}

tresult PLUGIN_API BaseController::getParamValueByString(Vst::ParamID tag, Vst::TChar* string,
                                                         Vst::ParamValue& valueNormalized)
{
    if (!mMidiHelpers || !mMidiHelpers->Contains(tag))
        return EditController::getParamValueByString(tag, string, valueNormalized);
    return mMidiHelpers->Conversions().fromString(string, valueNormalized) ? kResultTrue : kResultFalse;
}

Vst::ParamValue PLUGIN_API BaseController::normalizedParamToPlain(Vst::ParamID tag, Vst::ParamValue valueNormalized)
{
    if (!mMidiHelpers || !mMidiHelpers->Contains(tag))
        return EditController::normalizedParamToPlain(tag, valueNormalized);
    return mMidiHelpers->Conversions().toPlain(valueNormalized);
}

Vst::ParamValue PLUGIN_API BaseController::plainParamToNormalized(Vst::ParamID tag, Vst::ParamValue plainValue)
{
    if (!mMidiHelpers || !mMidiHelpers->Contains(tag))
        return EditController::plainParamToNormalized(tag, plainValue);
    return mMidiHelpers->Conversions().toNormalized(plainValue);
}

} // namespace Ondrel::WrapperLib
