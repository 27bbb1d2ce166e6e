#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

struct TypeOfSubtype {
    std::string type;
    bool found = false;
};

// The type a subtype belongs to in the catalogue's taxonomy (the effect
// table for an effect instrument), the first in type-name order that holds it.
TypeOfSubtype GetTypeOfSubtype(int instrumentIndex, const std::string& subtypeName);

} // namespace Ondrel::JuceOndrelLib
