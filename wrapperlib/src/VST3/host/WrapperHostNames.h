#pragma once

#include <string>

namespace Ondrel::WrapperLib {

// Host names that our own wrappers (VST2, AU, standalone, AAX) give the plug-in.
inline bool IsWrapperHostName(const std::string& hostName)
{
    return hostName == "VST2 Wrapper" || hostName == "VST3-AU Wrapper" || hostName == "Standalone Ondrel"
           || hostName == "Ondrel AAX Wrapper";
}

} // namespace Ondrel::WrapperLib
