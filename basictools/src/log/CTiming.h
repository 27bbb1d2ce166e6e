#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Ondrel {

// Measures the lifetime of a scope and logs "<name> : <value> <unit>" when it
// ends. The text is built only when the logger would write it.
class CTiming {
public:
    CTiming(std::string name, int level, bool inMilliseconds, std::string_view category);
    virtual ~CTiming();
    CTiming(const CTiming&) = delete;
    CTiming& operator=(const CTiming&) = delete;

    virtual const char* GetUnitText() const;

protected:
    // Stops the clock on the first call; the value is truncated towards zero.
    uint64_t ElapsedValue();
    const std::string& Name() const { return mName; }
    // Replaces the measured interval (nanoseconds of a monotonic clock).
    void SetInterval(uint64_t start, uint64_t stop)
    {
        mStart = start;
        mStop = stop;
    }

private:
    static uint64_t NowNanoseconds();

    std::string mName;
    std::string mCategory;
    int mLevel;
    bool mInMilliseconds;
    uint64_t mStart = 0;
    uint64_t mStop = 0;
};

} // namespace Ondrel
