#include "HostParameterLookup.h"

#include "Params/VstParam.h"

#include "public.sdk/source/vst/vstparameters.h"

namespace Ondrel::WrapperLib {

VstParam* FindHostParameter(Steinberg::Vst::ParameterContainer& container, uint32_t id)
{
    // By id, never by position: the container's look-up by position hands its entry out through a
    // copied smart pointer, a count the host's thread and the message thread would change together.
    return dynamic_cast<VstParam*>(container.getParameter(id));
}

} // namespace Ondrel::WrapperLib
