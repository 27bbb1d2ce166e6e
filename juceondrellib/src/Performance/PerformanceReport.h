#pragma once

#include "Performance/FrameStatistics.h"
#include "Performance/ProcessStatistics.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace Ondrel::JuceOndrelLib::Performance {

// Builds the "testSuites" JSON document of a performance report: one suite
// for the product holding one test whose data points are added in order.
class PerformanceReport {
public:
    PerformanceReport(std::string_view testName, std::string_view date);

    void AddDataPoint(std::string_view name, std::string_view unit, float value);
    // The five audio data points; nothing for an empty span.
    void AddAudio(const ProcessStatistics* records, std::size_t count);
    // The six render data points, also for an empty span.
    void AddRender(const FrameStatistics* records, std::size_t count);
    // The whole document; the report is finished afterwards.
    std::string Finish();

    // Text for a JSON string: the quote, the backslash and control characters escaped.
    static std::string Escaped(std::string_view text);
    // "%Y%m%d-%H%M%S" in local time.
    static std::string FormatDate(std::time_t when);

private:
    void BeginDataPoint(std::string_view name, std::string_view unit);
    void EndDataPoint();
    template <typename Record, typename Field>
    void AddSeries(std::string_view name, std::string_view unit, const Record* records, std::size_t count,
                   Field field);

    std::string mText;
    bool mFirstDataPoint = true;
};

} // namespace Ondrel::JuceOndrelLib::Performance
