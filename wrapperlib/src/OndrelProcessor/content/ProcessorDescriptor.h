#pragma once

#include <cstdint>
#include <string>

namespace Ondrel::WrapperLib {

// One sound-engine processor named by the contents file.
struct ProcessorDescriptor {
    std::string mLibPath;      // full path of the engine library file
    std::string mInstanceName; // name the parameter descriptions refer to
    int32_t mId = -1;          // position in the process-wide list
    bool mIsMain = false;
};

} // namespace Ondrel::WrapperLib
