#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

class IParamManager;
class ParamValue;

// The text a hardware screen shows for value of parameter id: the item name
// of a discrete parameter, else the mapped value with the mapping's
// precision; followed by " " and the unit when withUnit and the parameter
// has one.
std::string GetParamValueText(const IParamManager& controller, uint32_t id, const ParamValue& value, bool withUnit);

} // namespace Ondrel::WrapperLib
