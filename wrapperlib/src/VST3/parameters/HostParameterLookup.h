#pragma once

#include <cstdint>

namespace Steinberg::Vst {
class ParameterContainer;
} // namespace Steinberg::Vst

namespace Ondrel::WrapperLib {

class VstParam;

// The host parameter of a part-0 id in a container; null when it holds none.
VstParam* FindHostParameter(Steinberg::Vst::ParameterContainer& container, uint32_t id);

} // namespace Ondrel::WrapperLib
