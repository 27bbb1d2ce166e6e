/*
 * Forwards each call to the controller held by reference, converting between raw bytes and
 * ParamValue on the way.
 */
#include "Actions/ControllerSampleParamHost.h"

#include "Params/ParameterDescriptor.h"
#include "PresetManager/PresetManager.h"
#include "VST3/controller/BaseController.h"

namespace Ondrel::WrapperLib {

bool ControllerSampleParamHost::HasPresetManager() const
{
    return mController.GetPresetManager() != nullptr;
}

void ControllerSampleParamHost::RequirePresetBrowserController() const
{
    // The manager is dereferenced unchecked, so HasPresetManager must be true first; the returned
    // browser controller is dropped.
    mController.GetPresetManager()->GetPresetBrowserController();
}

int32_t ControllerSampleParamHost::TakeSourceTag()
{
    return mController.TakeSourceTag();
}

void ControllerSampleParamHost::Listen(uint32_t id, IParamListener* listener)
{
    mController.GetParamInterface(id, listener);
}

void ControllerSampleParamHost::SetParamData(int32_t sourceTag, uint32_t id, const void* bytes, size_t size)
{
    ParamValue value = ParamValue::FromData(bytes, size);
    mController.SetParamValue(sourceTag, id, value);
}

std::optional<std::string> ControllerSampleParamHost::GetParamData(uint32_t id)
{
    const auto record = mController.GetParamValueRecord(id);
    if (!record)
        return std::nullopt;
    // A record without data gives an empty string, while nullopt means there is no record. The
    // length comes from the record, so zero bytes inside the data are kept.
    return std::string(static_cast<const char*>(record->mData), record->mData == nullptr ? 0 : record->mSize);
}

std::string ControllerSampleParamHost::GetPresetName(uint32_t id)
{
    return mController.GetParamDescriptor(id).mName;
}

} // namespace Ondrel::WrapperLib
