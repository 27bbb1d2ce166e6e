/*
 * Forwards changes to OnParamChanged without their source, so a subclass cannot tell its own
 * changes from others; value texts come from GetParamValueText.
 */
#include "Params/IMidiControllerParamListener.h"

#include "Params/ParamValueText.h"

namespace Ondrel::WrapperLib {

void IMidiControllerParamListener::ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t /*source*/)
{
    OnParamChanged(id, value);
}

std::string IMidiControllerParamListener::GetValueText(uint32_t id, const ParamValue& value, bool withUnit) const
{
    return GetParamValueText(mParams, id, value, withUnit);
}

} // namespace Ondrel::WrapperLib
