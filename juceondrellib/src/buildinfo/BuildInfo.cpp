#include "BuildInfo.h"

#include <cstring>

namespace Ondrel::JuceOndrelLib::BuildInfo {

std::string BuildNumber()
{
    const char* version = Version();
    const char* dot = std::strrchr(version, '.');
    return dot != nullptr ? std::string(dot + 1) : std::string(version);
}

} // namespace Ondrel::JuceOndrelLib::BuildInfo
