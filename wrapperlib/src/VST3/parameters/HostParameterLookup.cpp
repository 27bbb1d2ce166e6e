#include "HostParameterLookup.h"

#include "Params/ParamIds.h"
#include "Params/VstParam.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace Ondrel::WrapperLib {

VstParam* FindHostParameter(Steinberg::Vst::ParameterContainer& container, uint32_t id)
{
    // Part 0's parameters sit in the container in descriptor order: the
    // position, confirmed by the id, spares a map search per parameter (a
    // preset load reads every one of them on the message thread).
    const uint32_t index = ParamIds::GetIndex(id);
    Steinberg::Vst::Parameter* parameter =
        index < static_cast<uint32_t>(container.getParameterCount())
            ? container.getParameterByIndex(static_cast<Steinberg::int32>(index))
            : nullptr;
    if (parameter == nullptr || parameter->getInfo().id != id)
        parameter = container.getParameter(id);
    return dynamic_cast<VstParam*>(parameter);
}

} // namespace Ondrel::WrapperLib
