#pragma once

#include <sstream>

// A tool's report, written to stdout in one call when it ends. The log writes whole lines to the
// same stdout from any thread: a report written in pieces could take one of them in its middle
// ("opened | 36 | ... Orvex V3"), and whoever reads the report would miss it.
class ConsoleReport {
public:
    ConsoleReport() = default;
    ~ConsoleReport();
    ConsoleReport(const ConsoleReport&) = delete;
    ConsoleReport& operator=(const ConsoleReport&) = delete;

    template <typename T>
    ConsoleReport& operator<<(const T& value)
    {
        mText << value;
        return *this;
    }

private:
    std::ostringstream mText;
};
