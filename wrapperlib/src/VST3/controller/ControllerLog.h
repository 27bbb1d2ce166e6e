#pragma once

#include "log/CLog.h"

#include <string>

namespace Ondrel::WrapperLib {

// The logger and the source names the controller's traces and reports show.
inline CLog& ControllerLog()
{
    return *CSingleton<CLog>::GetInstance();
}

// The file-name part of a source path (after its last "/" or "\").
inline std::string TraceSource(const std::string& path)
{
    const size_t last = path.find_last_of("/\\");
    return last == std::string::npos ? path : path.substr(last + 1);
}

} // namespace Ondrel::WrapperLib
