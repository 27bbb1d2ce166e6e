#pragma once

#include <optional>
#include <utility>

namespace Ondrel::WrapperLib {

struct ParameterDescriptor;

// The mapped RPN format's view of a normalised value x: the value of the parameter's knob
// mapping (reversed, limited to 0..1, scaled into the mapping's range unless the curve gives
// final values) with the parameter's RPN scale. Unset, with a warning, when x lies outside the
// mapping's range.
std::optional<std::pair<double, double>> MappedRpnValue(const ParameterDescriptor& descriptor, float x);

} // namespace Ondrel::WrapperLib
