#pragma once

#include <cstdint>

namespace Ondrel::Processor {

// Figures every engine module shares.
inline constexpr int64_t kMaxVoices = 32;
inline constexpr int64_t kBlockLength = 44;   // samples per rendered block, at every rate
inline constexpr int64_t kHistoryLength = 9;  // samples kept before each block
inline constexpr int64_t kVoiceActive = 16;   // voice state: sounding
inline constexpr int64_t kVoiceIdle = 18;     // voice state: silent

} // namespace Ondrel::Processor
