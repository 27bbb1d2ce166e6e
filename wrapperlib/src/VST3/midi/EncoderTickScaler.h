#pragma once

namespace Ondrel::WrapperLib {

// Turns raw ticks of a hardware encoder into parameter steps. Most controllers
// send one tick per step; a fine-grained one sends five, summed here.
class EncoderTickScaler {
public:
    static constexpr float kFineTickWeight = 0.2f;

    // -1, 0 or 1 steps. For a fine-grained encoder, a tick against the summed
    // direction starts the sum afresh.
    int Scale(int ticks, bool fineGrained);

private:
    float mSum = 0.0f;
};

} // namespace Ondrel::WrapperLib
