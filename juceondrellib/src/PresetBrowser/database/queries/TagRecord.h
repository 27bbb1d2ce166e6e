#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// One tag of the tag list, as stored in Tags_V2.
struct TagRecord {
    std::string name; // internal name
    std::string displayName;
    std::string colour;
    bool showInMenu = true; // listed in the tag menu and the normal tag list
};

} // namespace Ondrel::JuceOndrelLib
