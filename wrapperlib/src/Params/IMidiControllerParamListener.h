#pragma once

#include "Params/IParamListener.h"

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

class IParamManager;

// A parameter listener for hardware controller displays: it is told about
// changes as (id, value) and gives the text a display shows for a value.
class IMidiControllerParamListener : public IParamListener {
public:
    explicit IMidiControllerParamListener(const IParamManager& params) : mParams(params) {}

    void ParamChangedNotification(uint32_t id, const ParamValue& value, uint32_t source) final;
    virtual void OnParamChanged(uint32_t id, const ParamValue& value) = 0;
    // The item name or the mapped value, with " " + unit when asked and the parameter has one.
    std::string GetValueText(uint32_t id, const ParamValue& value, bool withUnit) const;

protected:
    const IParamManager& mParams;
};

} // namespace Ondrel::WrapperLib
