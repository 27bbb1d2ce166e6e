#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// TEMPORARY: the fields of the browser's preset description record that the
// bank operations fill, until the browser controller's record exists.
struct PresetInfo {
    std::string name;
    std::string bank;
    std::string instrument; // the instrument id as decimal text
};

} // namespace Ondrel::JuceOndrelLib
