#pragma once

#include <cstddef>
#include <vector>

namespace Ondrel::JuceOndrelLib {

// The fading marks of the curve editors that show what is being played (velocities, notes): a mark
// starts fresh and loses one step per tick of the owner's timer until it is gone. Message thread only.
class FadeCounters {
public:
    static constexpr int kFresh = 20;  // ticks a mark stays after it arrives
    static constexpr int kTickMs = 60;

    explicit FadeCounters(std::size_t count) : mCounters(count, 0) {}

    void Trigger(std::size_t k) { mCounters[k] = kFresh; }
    // One tick: every counter steps down towards 0. False once all are 0 (the timer may stop).
    bool Tick()
    {
        bool anyLeft = false;
        for (int& counter : mCounters) {
            if (counter < kFresh + 1)
                counter = counter > 1 ? counter - 1 : 0;
            anyLeft = anyLeft || counter != 0;
        }
        return anyLeft;
    }
    int operator[](std::size_t k) const { return mCounters[k]; }
    std::size_t size() const { return mCounters.size(); }

private:
    std::vector<int> mCounters;
};

} // namespace Ondrel::JuceOndrelLib
