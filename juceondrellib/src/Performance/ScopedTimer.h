#pragma once

#include "log/CTiming.h"

namespace Ondrel::JuceOndrelLib::Performance {

class IPerformanceManager;

// A CTiming in milliseconds under "timing" that also hands its value to the
// performance recorder, when there is one.
class ScopedTimer : public Ondrel::CTiming {
public:
    ScopedTimer(const char* name, IPerformanceManager* performanceManager, int level);
    ~ScopedTimer() override;

private:
    IPerformanceManager* mPerformanceManager;
};

} // namespace Ondrel::JuceOndrelLib::Performance
