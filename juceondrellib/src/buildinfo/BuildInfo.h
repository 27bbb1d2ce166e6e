#pragma once

#include <string>

namespace Ondrel::JuceOndrelLib::BuildInfo {

// The product version ("3.0.0.1"; its last component is the build number).
const char* Version();
// When the build was configured, in the compiler's forms: "Dec  7 2026" and "09:05:01".
const char* Date();
const char* Time();
// The last dot-separated component of the version.
std::string BuildNumber();

} // namespace Ondrel::JuceOndrelLib::BuildInfo
