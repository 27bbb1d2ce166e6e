#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace Ondrel::JuceOndrelLib::OscilloscopeTrace {

// The longest window the oscilloscope shows, seconds.
constexpr float kMaxWindowSeconds = 0.08f;

// An approximate common period of the sounding frequencies (values <= 0 are
// none), at most kMaxWindowSeconds; none when no frequency sounds.
std::optional<float> CommonPeriod(const std::vector<float>& frequencies);

// The trigger level of a history: 0 when it crosses zero or is near silent,
// else the middle of its range.
float TriggerLevel(const std::vector<float>& history);

// The fractional index of the first crossing of level at or after start
// (rising for a level >= 0, falling below 0); 0 when there is none.
float FindTrigger(const std::vector<float>& history, std::size_t start, float level);

// The window of `samples` history samples from `trigger`, resampled to one
// value per entry of out (quintic interpolation; samples outside the window count as 0).
void Resample(const std::vector<float>& history, float trigger, int samples, std::vector<float>& out);

} // namespace Ondrel::JuceOndrelLib::OscilloscopeTrace
