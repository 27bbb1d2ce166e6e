#pragma once

#include <sstream>

// A piece of the host's own output, written to stdout in one call when it ends. The plug-in's
// threads log whole lines to the same stdout at any moment: a line the host wrote in pieces could
// take one of theirs in its middle ("opened | 36 | ... Orvex V3"), and a reader would miss it.
class HostOutput {
public:
    HostOutput() = default;
    ~HostOutput();
    HostOutput(const HostOutput&) = delete;
    HostOutput& operator=(const HostOutput&) = delete;

    template <typename T>
    HostOutput& operator<<(const T& value)
    {
        mText << value;
        return *this;
    }

private:
    std::ostringstream mText;
};
