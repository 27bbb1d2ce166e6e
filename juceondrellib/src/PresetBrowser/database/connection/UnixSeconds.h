#pragma once

#include <chrono>
#include <cstdint>

namespace Ondrel::JuceOndrelLib {

// Whole seconds since 1970-01-01 UTC: the times the database and the tag
// and playlist files keep.
inline int64_t UnixSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

} // namespace Ondrel::JuceOndrelLib
