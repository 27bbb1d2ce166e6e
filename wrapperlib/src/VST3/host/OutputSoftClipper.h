#pragma once

#include <cstdint>

namespace Steinberg::Vst {
struct ProcessData;
}

namespace Ondrel::WrapperLib {

// The output safety clipper: unchanged up to +8 dB, a quadratic knee above,
// and nothing above +12 dB (3.9810717) leaves the plug-in.
class OutputSoftClipper {
public:
    static constexpr float kKnee = 2.5118864f;    // +8 dB
    static constexpr float kLimitIn = 5.4502573f; // where the knee reaches the ceiling with slope 0
    static constexpr float kCeiling = 3.9810717f; // +12 dB

    static float Clip(float sample);
    // In place over count samples.
    static void ClipChannel(float* samples, int32_t count);
    // Every non-null channel of every output bus from firstBus on, over the block's samples
    // (the buses before it are known to hold +0).
    static void ClipOutputs(Steinberg::Vst::ProcessData& data, int32_t firstBus = 0);
};

} // namespace Ondrel::WrapperLib
