#pragma once

#include <xmmintrin.h>

namespace Ondrel::Processor {

// For its lifetime the thread's SSE arithmetic flushes denormal results to
// zero and reads denormal inputs as zero; the caller's mode comes back at the
// end. Decaying tails and feedback loops then reach exact zero instead of
// circling among denormals, slowly and for ever.
class DenormalFlush {
public:
    DenormalFlush() : mSaved(_mm_getcsr()) { _mm_setcsr(mSaved | kFlushToZero | kDenormalsAreZero); }
    ~DenormalFlush() { _mm_setcsr(mSaved); }
    DenormalFlush(const DenormalFlush&) = delete;
    DenormalFlush& operator=(const DenormalFlush&) = delete;

private:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    const unsigned mSaved;
};

} // namespace Ondrel::Processor
