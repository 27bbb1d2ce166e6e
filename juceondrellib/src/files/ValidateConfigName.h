#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib {

// Whether a name typed by the user may become a file or configuration name;
// when not, message tells why (it is left alone on success). Checks the
// length first, then emptiness, then the characters.
bool ValidateConfigName(const std::string& name, int maxLength, std::string& message);

} // namespace Ondrel::JuceOndrelLib
