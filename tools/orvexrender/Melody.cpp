#include "Melody.h"

#include <algorithm>

namespace Ondrel::Tools {

Melody Melody::Demo(double sampleRate)
{
    // An arpeggio up and down over C major, then a held chord; a short tail
    // lets the release ring out.
    Melody melody;
    const uint8_t line[] = {60, 64, 67, 72, 76, 72, 67, 64};
    double time = 0.0;
    for (uint8_t note : line) {
        melody.Add(time, 0.3, note, sampleRate);
        time += 0.35;
    }
    for (uint8_t note : {48, 60, 64, 67})
        melody.Add(time, 1.2, note, sampleRate);
    melody.mLength = static_cast<int64_t>((time + 1.8) * sampleRate);
    std::stable_sort(melody.mEvents.begin(), melody.mEvents.end(),
                     [](const NoteEvent& a, const NoteEvent& b) { return a.frame < b.frame; });
    return melody;
}

void Melody::Add(double startSeconds, double lengthSeconds, uint8_t note, double sampleRate)
{
    const auto start = static_cast<int64_t>(startSeconds * sampleRate);
    const auto end = static_cast<int64_t>((startSeconds + lengthSeconds) * sampleRate);
    mEvents.push_back({start, note, 100});
    mEvents.push_back({end, note, 0});
}

} // namespace Ondrel::Tools
