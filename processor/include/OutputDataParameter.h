#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// A block of data the engine reports back to the host. The data stays owned
// by the engine and valid until the next call into the processor.
struct OutputDataParameter {
    int32_t mIndex = -1;
    uint64_t mSize = 0;
    const void* mData = nullptr;
};

static_assert(sizeof(OutputDataParameter) == 24);

} // namespace Ondrel::Processor
