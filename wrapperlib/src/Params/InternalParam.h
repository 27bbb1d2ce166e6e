#pragma once

#include "Params/BaseParameter.h"

namespace Ondrel::WrapperLib {

// A parameter the host does not see; kept by value by the controller.
class InternalParam : public BaseParameter {
public:
    using BaseParameter::BaseParameter;

    void UpdateHostValue(const ParamValue& /*value*/, uint32_t /*source*/) override {}
};

} // namespace Ondrel::WrapperLib
