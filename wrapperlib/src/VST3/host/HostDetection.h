#pragma once

#include <string>

namespace Ondrel::WrapperLib {

// Recognises the host application from the running executable's path.
// Kinds run from 0 (unknown) to 47.
class HostDetection {
public:
    static int GetHostType();
    // The same decision for a given executable path.
    static int GetHostTypeForPath(const std::string& path);
};

} // namespace Ondrel::WrapperLib
