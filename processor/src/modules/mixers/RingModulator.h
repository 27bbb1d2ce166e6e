#pragma once

#include "modules/patching/JackBank.h"
#include "text/ZeroedArray.h"
#include "modules/patching/VoiceModuleFrame.h"

#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// The ring modulator: per voice input 1 times its amount, crossfaded by
// amount 2 into its product with input 2. In high quality the product is
// formed at twice the sample rate, between a polyphase upsampling and a
// decimating 66-tap low-pass, so sum frequencies above Nyquist do not fold.
struct RingModulator {
    static constexpr int64_t kSetUpFromEngine = 35;
    static constexpr int64_t kFilterLength = 66;
    static constexpr int64_t kOversampling = 2;
    static constexpr int64_t kTapsPerPhase = 33;
    static constexpr int64_t kUpsampleTaps = 32; // per phase; h[0] and h[65] take no part
    static constexpr int64_t kHistoryPositions = 256;
    enum History : int64_t { kInput1, kProduct, kInput2, kHistoryCount };

    // The low-pass, first half; the second half mirrors it.
    static const double kHalfTaps[kTapsPerPhase];

    VoiceModuleFrame frame;
    int64_t highQuality = 0;
    JackRecord* input1[kMaxVoices] = {};
    JackRecord* input2[kMaxVoices] = {};
    JackBank output; // one jack per voice
    int64_t rendering[kMaxVoices] = {};
    float amount1 = 0.0f;
    float amount2 = 0.0f;
    // Per voice and history: kHistoryPositions samples stored twice, so a
    // window of taps ending at the newest sample is one contiguous run.
    ZeroedArray<float> histories; // pages of voices that never ring stay untouched
    int64_t writePosition[kHistoryCount][kMaxVoices] = {};
    // 1 while a voice's histories hold its last blocks: a block not rendered in high quality (the
    // voice stopped, an input unpatched, plain quality) leaves them behind, and the next block in
    // high quality starts them from silence, as a fresh voice does.
    int64_t historiesLive[kMaxVoices] = {};

    static int Init(RingModulator& ring, const ModuleSetUp& setUp, float sampleRate);
    static void SetSampleRate(RingModulator& ring, float sampleRate);
    // One block of one voice.
    static void ProcessVoice(RingModulator& ring, int64_t voice);
    // Zeroes the output of a voice that stopped rendering; its histories start afresh.
    static void ClearVoice(RingModulator& ring, int64_t voice);
    static void Free(RingModulator& ring);

    // The full 66-tap filter, h[0] .. h[65].
    static double Tap(int64_t index)
    {
        return kHalfTaps[index < kTapsPerPhase ? index : kFilterLength - 1 - index];
    }
};

} // namespace Ondrel::Processor
