#pragma once

#include "Remote/ConsoleTokens.h"

#include <functional>
#include <string>

namespace Ondrel::JuceOndrelLib::Performance {
class IPerformanceManager;
}

namespace Ondrel::WrapperLib {

class ConsoleCommandTable;

// The console's perf command: starts and stops recordings of the instance's
// performance recorder, writes its report below the host's working folder and
// reads or clears its named data points. Message thread.
class ConsolePerfCommands {
public:
    using RecorderLookup = std::function<JuceOndrelLib::Performance::IPerformanceManager*()>;

    explicit ConsolePerfCommands(RecorderLookup recorder);

    void Register(ConsoleCommandTable& table);
    std::string Perf(const ConsoleTokens& tokens) const;

    static constexpr const char* kDefaultRecordingName = "FromOrc";
    static constexpr const char* kDefaultDumpPath = "perflog.json";

private:
    RecorderLookup mRecorder;
};

} // namespace Ondrel::WrapperLib
