#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// The engine's 298 parameters: names (an external interface: the plug-in
// binds its parameters by them), the patch-cable inputs among them and the
// destination jacks' default sources.
class ParameterTable {
public:
    static constexpr uint32_t kCount = 298;
    static constexpr int64_t kDestinationCount = 77;
    static constexpr int32_t kNameSize = 32; // with the terminating NUL
    static constexpr uint32_t kVoiceCountParameter = 254;

    // The parameter's name, or null at and beyond kCount.
    static const char* Name(uint32_t index);
    // The destination jack (0..76) of a cable input, -1 for any other index.
    static int64_t InputJack(uint32_t index);
    // The source a destination jack takes when its cable is normalled, -1 for none.
    static int64_t NormalledSource(int64_t jack);
    // The voices of the voice-count knob's stored index 0..9: 1 to 8, then 16 and 32.
    static int64_t VoiceCount(int64_t voiceIndex);
};

} // namespace Ondrel::Processor
