/*
 * Swaps the thread's SSE control word for a fixed flushing one and puts the saved word back at
 * scope end.
 */
#include "ScopedFlushDenormals.h"

#include <xmmintrin.h>

namespace Ondrel::WrapperLib {

namespace {
constexpr uint32_t kDefaultControlWord = 0x1F80; // all exceptions masked, round to nearest
constexpr uint32_t kFlushToZero = 0x8000;
constexpr uint32_t kDenormalsAreZero = 0x0040;
} // namespace

ScopedFlushDenormals::ScopedFlushDenormals() : mSavedControlWord(_mm_getcsr())
{
    _mm_setcsr(FlushingControlWord());
}

ScopedFlushDenormals::~ScopedFlushDenormals()
{
    _mm_setcsr(mSavedControlWord);
}

uint32_t ScopedFlushDenormals::FlushingControlWord()
{
    // Gives 0x9FC0; the thread's own rounding mode and exception masks are not carried into the
    // scope.
    return kDefaultControlWord | kFlushToZero | kDenormalsAreZero;
}

} // namespace Ondrel::WrapperLib
