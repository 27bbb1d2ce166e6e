#pragma once

#include <cstdint>
#include <vector>

namespace Ondrel::Tools {

// A short tune as note-on and note-off times in samples.
class Melody {
public:
    struct NoteEvent {
        int64_t frame;
        uint8_t note;
        uint8_t velocity; // 0 = note-off
    };

    static Melody Demo(double sampleRate);

    const std::vector<NoteEvent>& Events() const { return mEvents; } // in time order
    int64_t LengthInFrames() const { return mLength; }

private:
    void Add(double startSeconds, double lengthSeconds, uint8_t note, double sampleRate);

    std::vector<NoteEvent> mEvents;
    int64_t mLength = 0;
};

} // namespace Ondrel::Tools
