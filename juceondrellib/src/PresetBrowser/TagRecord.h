#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// One tag of the tag list, as stored in Tags_V2.
struct TagRecord {
    std::string name; // internal name
    std::string displayName;
    std::string colour;
};

} // namespace Ondrel::JuceOndrelLib
