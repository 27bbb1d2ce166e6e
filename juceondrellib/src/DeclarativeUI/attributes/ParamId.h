#pragma once

#include <cstdint>

namespace Ondrel::JuceOndrelLib::DeclarativeUI {

// A parameter id as the widgets hold it; all bits set means no parameter.
using ParamId = uint32_t;
inline constexpr ParamId kNoParamId = UINT32_MAX;

} // namespace Ondrel::JuceOndrelLib::DeclarativeUI
