#pragma once

#include <chrono>
#include <functional>
#include <utility>

namespace Ondrel::JuceOndrelLib {

// std::chrono::steady_clock for animations, which a test can replace by a
// clock of its own so that it steps time instead of sleeping.
class SteadyClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    TimePoint Now() const { return mNow ? mNow() : std::chrono::steady_clock::now(); }
    void Replace(std::function<TimePoint()> now) { mNow = std::move(now); }

private:
    std::function<TimePoint()> mNow;
};

} // namespace Ondrel::JuceOndrelLib
