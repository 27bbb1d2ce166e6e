#include "modules/patching/OscillatorOrder.h"

#include <algorithm>

namespace Ondrel::Processor {

int64_t OscillatorOrder::MasterOf(const Oscillator (&oscillators)[kCount], int64_t slave)
{
    // Every voice's input follows the same oscillator (a cable patches them all).
    for (const JackRecord* jack : oscillators[slave].sync) {
        if (jack == nullptr)
            continue;
        for (int64_t m = 0; m < kCount; ++m) {
            const JackRecord* first = &oscillators[m].syncJack[0];
            if (jack >= first && jack < first + kMaxVoices)
                return m;
        }
    }
    return -1;
}

void OscillatorOrder::Find(Oscillator (&oscillators)[kCount])
{
    int64_t master[kCount];
    for (int64_t i = 0; i < kCount; ++i) {
        master[i] = MasterOf(oscillators, i);
        oscillators[i].syncCut = 0;
    }
    // Each oscillator follows one master at most: a walk from one that comes
    // back to it went round a cycle, cut at its lowest-numbered member.
    for (int64_t i = 0; i < kCount; ++i) {
        int64_t lowest = i;
        int64_t at = master[i];
        for (int64_t step = 0; step < kCount && at >= 0 && at != i; ++step) {
            lowest = std::min(lowest, at);
            at = master[at];
        }
        if (at == i && lowest == i)
            oscillators[i].syncCut = 1;
    }
    // How many masters stand before each oscillator; fewer runs first.
    int64_t depth[kCount] = {};
    for (int64_t i = 0; i < kCount; ++i)
        for (int64_t at = i; master[at] >= 0 && oscillators[at].syncCut == 0; at = master[at])
            ++depth[i];
    // In place, by insertion: equal depths keep the numbers' order.
    for (int64_t i = 0; i < kCount; ++i) {
        int64_t at = i;
        for (; at > 0 && depth[running[at - 1]] > depth[i]; --at)
            running[at] = running[at - 1];
        running[at] = i;
    }
}

} // namespace Ondrel::Processor
