// Reports the path GetDyLibFullPath finds from inside a shared library.
#include "files/PathUtils.h"

#include <string>

extern "C" __attribute__((visibility("default"))) const char* ProbeOwnPath()
{
    static const std::string path = GetDyLibFullPath();
    return path.c_str();
}
