#pragma once

#include <cstddef>

namespace Ondrel {

// Asks the cache for the lines holding these objects (one prefetch each): a block that will read
// lines left in memory issues this first, so that their misses overlap. No effect on any result.
// An asm statement of its own, so that the compiler keeps it even in a function it finds has no
// other effect (a null or stale address is harmless: a prefetch never faults).
template <class... T>
inline void PrefetchLines(const T*... objects)
{
    (..., [](const void* object) { asm volatile("prefetcht0 (%0)" : : "r"(object)); }(objects));
}

// Every line of an object of `bytes` bytes.
inline void PrefetchSpan(const void* object, size_t bytes)
{
    const char* start = static_cast<const char*>(object);
    for (size_t offset = 0; offset < bytes; offset += 64)
        PrefetchLines(start + offset);
    PrefetchLines(start + bytes - 1);
}

} // namespace Ondrel
