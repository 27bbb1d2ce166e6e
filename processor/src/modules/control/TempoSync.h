#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// Rate in Hz of a unit following the host tempo: beats per second times a
// non-negative division, divided by a negative one.
inline double TempoSyncedRate(double tempo, int64_t division)
{
    const double beatsPerSecond = tempo / 60.0;
    return division >= 0 ? beatsPerSecond * static_cast<double>(division)
                         : beatsPerSecond / static_cast<double>(-division);
}

} // namespace Ondrel::Processor
