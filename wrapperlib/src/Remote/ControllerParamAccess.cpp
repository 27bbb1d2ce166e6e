/*
 * Forwards the parameter commands' requests to two objects held by reference, which must outlive
 * it: values, descriptors and slot instruments go to the controller, while name completion, mapped
 * names and mapping trees go to the console.
 */
#include "Remote/ControllerParamAccess.h"

#include "Params/ParamInterface.h"
#include "Params/ParameterDescriptor.h"
#include "Remote/RemoteController.h"
#include "VST3/controller/BaseController.h"

namespace Ondrel::WrapperLib {

ControllerParamAccess::ControllerParamAccess(BaseController& controller, RemoteController& console)
    : mController(controller)
    , mConsole(console)
{
}

std::uint32_t ControllerParamAccess::SlotInstrument(std::uint32_t part) const
{
    return mController.GetSlotEngineId(part);
}

std::uint32_t ControllerParamAccess::OwnInstrument() const
{
    return BaseController::kOwnInstrumentId;
}

const ParameterDescriptor& ControllerParamAccess::Descriptor(std::uint32_t id) const
{
    return mController.GetParamDescriptor(id);
}

float ControllerParamAccess::NormalizedValue(std::uint32_t id)
{
    return mController.GetParamNormalizedValue(id);
}

ParamValue ControllerParamAccess::CurrentValue(std::uint32_t id)
{
    const ParamInterface* parameter = mController.FindParamInterface(id);
    // An id the controller does not find reads as a default-constructed ParamValue, so callers get
    // no error for it.
    return parameter != nullptr ? parameter->GetValue() : ParamValue();
}

void ControllerParamAccess::SetValue(std::uint32_t id, ParamValue& value)
{
    // The change is passed on with kSourceController as its source.
    mController.SetParamValue(BaseController::kSourceController, id, value);
}

std::string ControllerParamAccess::ParamNamesFor(std::uint32_t part, std::string_view prefix)
{
    return mConsole.ParamNamesFor(part, prefix);
}

std::vector<std::string> ControllerParamAccess::MappedParamNames()
{
    // The console clears the vector it is given before filling it, so a fresh one loses nothing.
    std::vector<std::string> names;
    mConsole.MappedParamNames(names);
    return names;
}

void ControllerParamAccess::AppendMappingTree(std::string& text, std::uint32_t id, int depth)
{
    // The root starts without indent; the tree is added after whatever text already holds.
    mConsole.MacroMappingTree(text, id, depth, "");
}

} // namespace Ondrel::WrapperLib
