#pragma once

namespace Ondrel::JuceOndrelLib::Performance {

// What a performance report holds and what happens after it.
struct DumpOptions {
    bool audio = true;
    bool render = true;
    bool namedDataPoints = true;
    // Audio and render values from the live histories, never the recordings.
    bool liveOnly = false;
    // Empty both recordings and forget the last recording's name afterwards.
    bool clearAfterDump = false;
};

} // namespace Ondrel::JuceOndrelLib::Performance
