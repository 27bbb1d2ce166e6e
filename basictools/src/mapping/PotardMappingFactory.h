#pragma once

#include "PotardMappingVariant.h"

#include <string>

// Building knob mappings from the mapping names of the description files
// ("Type(Order,Center)", e.g. "X(2.5)") or from type numbers. Errors throw
// Ondrel::CException.
namespace Ondrel::MappingTools {

PotardMappingVariant CreatePotardMapping(const std::string& name, int precision, float minimum, float maximum);
// Type 0 is the linear curve with its range forced to 0..1.
PotardMappingVariant CreatePotardMapping(int type, int precision, float minimum, float maximum, float parameter1,
                                         float parameter2);

// The numbers in parentheses: order 1 and centre 0.5 when not given.
void ParseMappingTag(const std::string& tag, float& order, float& centre);

// Writes the curve of a type number (0 to 16) into the variant.
void CreatePotardMappingByType(PotardMappingVariant& variant, unsigned type, float parameter1, float parameter2);

} // namespace Ondrel::MappingTools
