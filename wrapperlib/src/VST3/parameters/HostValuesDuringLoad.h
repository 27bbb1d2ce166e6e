#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace Ondrel::WrapperLib {

// Host values handed over while a preset loads: the load would write its own values over them, so
// they are kept and applied once the preset's values are in (before the host hears of the load), the
// newest of each parameter, unless the host handed over a newer one meanwhile (handOver, the
// parameter's count of host values when kept, tells). Host threads keep, the message thread takes.
class HostValuesDuringLoad {
public:
    struct Kept {
        uint32_t mTag = 0;
        double mValue = 0.0;
        uint32_t mHandOver = 0;
    };

    // From now on values are kept.
    void Begin();
    // While a load runs: store() (the host's copy takes the value; it answers the hand-over count)
    // and the value is kept, replacing a kept one of the same parameter. False when none runs.
    bool Keep(uint32_t tag, double value, const std::function<uint32_t()>& store);
    // What was kept, in the order the parameters came; with stop, nothing is kept any more.
    std::vector<Kept> Take(bool stop);

private:
    std::mutex mMutex;
    bool mKeeping = false;
    std::vector<Kept> mKept;
};

} // namespace Ondrel::WrapperLib
