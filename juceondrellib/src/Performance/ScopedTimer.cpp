#include "Performance/ScopedTimer.h"

#include "Performance/IPerformanceManager.h"

namespace Ondrel::JuceOndrelLib::Performance {

ScopedTimer::ScopedTimer(const char* name, IPerformanceManager* performanceManager, int level)
    : CTiming(name, level, true, "timing"), mPerformanceManager(performanceManager)
{
}

ScopedTimer::~ScopedTimer()
{
    // Stops the clock; the base destructor then logs this same value.
    const uint64_t value = ElapsedValue();
    if (mPerformanceManager != nullptr)
        mPerformanceManager->AddMeasurement(Name(), "ms", static_cast<float>(value));
}

} // namespace Ondrel::JuceOndrelLib::Performance
