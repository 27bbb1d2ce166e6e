#include "SliderSlotGuard.h"

#include "log/CLog.h"

namespace Ondrel::JuceOndrelLib {

void LogSliderSlotFailure(const std::string& componentName, const char* slotName, const char* what) noexcept
{
    try {
        OLOG("gui", CLog::kError, componentName, ": slot ", slotName, " failed: ", what);
    } catch (...) {
        // Logging is best effort: the slot's caller must not see it fail.
    }
}

} // namespace Ondrel::JuceOndrelLib
