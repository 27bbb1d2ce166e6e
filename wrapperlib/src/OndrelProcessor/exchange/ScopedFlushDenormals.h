#pragma once

#include <cstdint>

namespace Ondrel::WrapperLib {

// Runs a scope in the default SSE floating-point environment with denormal
// numbers flushed to zero (flush-to-zero and denormals-are-zero), and restores
// the thread's previous control word on every way out.
class ScopedFlushDenormals {
public:
    ScopedFlushDenormals();
    ~ScopedFlushDenormals();
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;

    // The control word this guard installs.
    static uint32_t FlushingControlWord();

private:
    uint32_t mSavedControlWord;
};

} // namespace Ondrel::WrapperLib
