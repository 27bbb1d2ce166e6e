#pragma once

#include <string>

namespace Ondrel::WrapperLib {

// Host names that our own wrappers (VST2, AU, standalone, AAX) give the plug-in.
inline bool IsWrapperHostName(const std::string& hostName)
{
    return hostName == "VST2 Wrapper" || hostName == "VST3-AU Wrapper" || hostName == "Standalone Ondrel"
           || hostName == "Ondrel AAX Wrapper";
}

// Hosts whose component handler takes calls from any thread and hands them to their own thread itself:
// Qtractor's (it lends its run loop only to an open editor).
inline bool HostHandlerTakesAnyThread(const std::string& hostName)
{
    return hostName == "qtractorVst3PluginHost";
}

} // namespace Ondrel::WrapperLib
