#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// How many engines of one processor the host's cache keeps: the minimum is
// created in advance, the maximum is never exceeded.
struct EngineCacheDemand {
    uint32_t mMinCount = 0;
    uint32_t mMaxCount = 4;
};

} // namespace Ondrel::WrapperLib
