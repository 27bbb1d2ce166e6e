/*
 * Takes a monotonic clock reading at construction and logs the time elapsed since then from the
 * destructor, in whole milliseconds or microseconds.
 */
#include "CTiming.h"

#include "CLog.h"

#include <chrono>

namespace Ondrel {

CTiming::CTiming(std::string name, int level, bool inMilliseconds, std::string_view category)
    : mName(std::move(name)), mCategory(category), mLevel(level), mInMilliseconds(inMilliseconds)
{
    mStart = NowNanoseconds(); // last, so that the set-up above is not measured
}

CTiming::~CTiming()
{
    const uint64_t value = ElapsedValue();
    CSingleton<CLog>::GetInstance()->LogArgs(mCategory, mLevel, mName, " : ", value, " ", GetUnitText());
}

const char* CTiming::GetUnitText() const
{
    return mInMilliseconds ? "ms" : "micros";
}

uint64_t CTiming::ElapsedValue()
{
    // Zero means still running. Once set, the stop time is kept, so later calls return the same
    // value and an interval given through SetInterval is not overwritten.
    if (mStop == 0)
        mStop = NowNanoseconds();
    const uint64_t elapsed = mStop - mStart;
    return mInMilliseconds ? elapsed / 1000000u : elapsed / 1000u;
}

uint64_t CTiming::NowNanoseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

} // namespace Ondrel
