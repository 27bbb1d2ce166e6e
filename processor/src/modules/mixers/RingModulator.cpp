#include "modules/mixers/RingModulator.h"
#include "modules/patching/VectorOps.h"

#include <algorithm>

namespace Ondrel::Processor {

const double RingModulator::kHalfTaps[kTapsPerPhase] = {-0.000404385841527682, -0.000726230961160342,
    4.83662115820775e-05, 0.00185822333490595, 0.00247612221839208, 0.000295580321019466, -0.0021763898660213,
    -0.00086460752295453, 0.00299427574780429, 0.00298724661574068, -0.00242004509072902, -0.00513120670083245,
    0.000826966198767658, 0.00728081524803676, 0.00237858278217639, -0.00844812024045896, -0.00701133049168691,
    0.00780981077931836, 0.0126821654423405, -0.00440606640828357, -0.0184736139604669, -0.00255584166515306,
    0.0230506029365308, 0.0137314876882914, -0.0245846448923371, -0.0298017110595947, 0.0204749146196215,
    0.0523946745359997, -0.00572614119920118, -0.0882307071001242, -0.0374637061816171, 0.185831745443371,
    0.404464895440028};

namespace {

constexpr int64_t kPositions = RingModulator::kHistoryPositions;
constexpr int64_t kHistoryLength = 2 * kPositions;
constexpr int64_t kVoiceHistories = RingModulator::kHistoryCount * kHistoryLength;
constexpr int64_t kUp = RingModulator::kUpsampleTaps;
constexpr int64_t kTaps = RingModulator::kFilterLength;

typedef float Float4 __attribute__((vector_size(16)));
typedef float Float2 __attribute__((vector_size(8)));
typedef double Double2 __attribute__((vector_size(16)));

// The taps in the order of a window read oldest first: the upsampling
// phases against x[n-32] .. x[n-1] (float, four lanes), the decimation
// against the last 66 products (double, two lanes; the filter is
// symmetric, so it reads the same either way).
struct Coefficients {
    static constexpr int64_t kUpVectors = kUp / 4;
    static constexpr int64_t kFullVectors = kTaps / 2;
    Float4 odd[kUpVectors];  // h[63 - 2i]: u = 2 sum x[n-k] h[2k-1]
    Float4 even[kUpVectors]; // h[64 - 2i]: v = sum x[n-k] h[2k]
    Double2 full[kFullVectors];
    Coefficients()
    {
        for (int64_t i = 0; i < kUp; ++i) {
            odd[i / 4][i % 4] = static_cast<float>(RingModulator::Tap(63 - 2 * i));
            even[i / 4][i % 4] = static_cast<float>(RingModulator::Tap(64 - 2 * i));
        }
        for (int64_t j = 0; j < kTaps; ++j)
            full[j / 2][j % 2] = RingModulator::Tap(j);
    }
};
const Coefficients kCoefficients;

// One phase of the upsampling: 32 products summed in four float lanes.
float UpsampleDot(const float* window, const Float4* taps)
{
    Float4 a = {0.0f, 0.0f, 0.0f, 0.0f};
    Float4 b = a;
    for (int64_t i = 0; i < Coefficients::kUpVectors; i += 2) {
        Float4 x, y;
        __builtin_memcpy(&x, window + 4 * i, sizeof(x));
        __builtin_memcpy(&y, window + 4 * i + 4, sizeof(y));
        a += x * taps[i];
        b += y * taps[i + 1];
    }
    a += b;
    return (a[0] + a[1]) + (a[2] + a[3]);
}

// The decimating low-pass over the last 66 products, in double precision.
double DecimateDot(const float* window)
{
    Double2 a = {0.0, 0.0};
    Double2 b = a;
    int64_t i = 0;
    for (; i + 2 <= Coefficients::kFullVectors; i += 2) {
        Float2 x, y;
        __builtin_memcpy(&x, window + 2 * i, sizeof(x));
        __builtin_memcpy(&y, window + 2 * i + 2, sizeof(y));
        a += __builtin_convertvector(x, Double2) * kCoefficients.full[i];
        b += __builtin_convertvector(y, Double2) * kCoefficients.full[i + 1];
    }
    if (i < Coefficients::kFullVectors) {
        Float2 x;
        __builtin_memcpy(&x, window + 2 * i, sizeof(x));
        a += __builtin_convertvector(x, Double2) * kCoefficients.full[i];
    }
    a += b;
    return a[0] + a[1];
}

float* History(RingModulator& ring, int64_t voice, int64_t which)
{
    return ring.histories.get() + voice * kVoiceHistories + which * kHistoryLength;
}

// Appends x; returns the window end (one past the newest sample).
const float* Append(float* history, int64_t& position, float x)
{
    history[position] = x;
    history[position + kPositions] = x;
    const float* end = history + position + kPositions + 1;
    position = position + 1 < kPositions ? position + 1 : 0;
    return end;
}

// The two phases of x upsampled by 2 from the 32 samples before the one
// just appended (`end` is one past it).
void Upsample(const float* end, float& u, float& v)
{
    const float* window = end - 1 - kUp;
    u = 2.0f * UpsampleDot(window, kCoefficients.odd);
    v = UpsampleDot(window, kCoefficients.even);
}

void ZeroHistory(RingModulator& ring, int64_t voice, int64_t which)
{
    float* h = History(ring, voice, which);
    std::fill(h, h + kHistoryLength, 0.0f);
}

void RenderHighQuality(RingModulator& ring, int64_t voice, const float* in1, const float* in2, float* out)
{
    if (ring.historiesLive[voice] == 0) {
        for (int64_t which = 0; which < RingModulator::kHistoryCount; ++which)
            ZeroHistory(ring, voice, which);
        ring.historiesLive[voice] = 1;
    }
    float* h1 = History(ring, voice, RingModulator::kInput1);
    float* h2 = History(ring, voice, RingModulator::kInput2);
    float* hp = History(ring, voice, RingModulator::kProduct);
    int64_t& p1 = ring.writePosition[RingModulator::kInput1][voice];
    int64_t& p2 = ring.writePosition[RingModulator::kInput2][voice];
    int64_t& pp = ring.writePosition[RingModulator::kProduct][voice];
    const float a1 = ring.amount1;
    const float a2 = ring.amount2;
    for (int64_t k = 0; k < ring.frame.blockLength; ++k) {
        const float x1 = a1 * in1[k];
        float u1, v1, u2, v2;
        Upsample(Append(h1, p1, x1), u1, v1);
        Upsample(Append(h2, p2, a2 * in2[k]), u2, v2);
        Append(hp, pp, u1 * u2);
        const float* end = Append(hp, pp, 4.0f * v1 * v2);
        const float w = static_cast<float>(DecimateDot(end - kTaps));
        out[k] = (1.0f - a2) * x1 + w;
    }
}

} // namespace

int RingModulator::Init(RingModulator& ring, const ModuleSetUp& setUp, float sampleRate)
{
    ring.frame.Init(setUp, sampleRate, 100.0f);
    ring.highQuality = 0;
    ring.output.Allocate(kMaxVoices, ring.frame.historyLength, ring.frame.blockLength);
    ring.histories = MakeZeroedArray<float>(static_cast<size_t>(kMaxVoices * kVoiceHistories));
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        ring.input1[v] = ring.input2[v] = nullptr;
        ring.rendering[v] = 1;
        ring.historiesLive[v] = 0;
        for (int64_t h = 0; h < kHistoryCount; ++h)
            ring.writePosition[h][v] = 0;
    }
    ring.amount1 = ring.amount2 = 0.0f;
    return 0;
}

void RingModulator::SetSampleRate(RingModulator& ring, float sampleRate)
{
    ring.frame.SetRate(sampleRate, 100.0f);
}

void RingModulator::ClearVoice(RingModulator& ring, int64_t voice)
{
    if (ring.rendering[voice] == 0)
        return;
    StopVoice(ring.rendering[voice], ring.output[voice]);
    ring.historiesLive[voice] = 0;
}

void RingModulator::ProcessVoice(RingModulator& ring, int64_t voice)
{
    const JackRecord* in1 = JackRecord::Source(ring.input1, voice);
    if (ring.frame.inUse == 0 || in1 == nullptr || in1->samples == nullptr) {
        ClearVoice(ring, voice);
        return;
    }
    ring.rendering[voice] = 1;
    JackRecord& jack = ring.output[voice];
    jack.ShiftHistory();
    float* out = jack.samples;
    const int64_t n = ring.frame.blockLength;
    const float a1 = ring.amount1;
    const float a2 = ring.amount2;
    const JackRecord* in2 = JackRecord::Source(ring.input2, voice);
    if (in2 == nullptr || in2->samples == nullptr || ring.highQuality == 0)
        ring.historiesLive[voice] = 0;
    if (in2 == nullptr || in2->samples == nullptr) {
        VectorOps::Scale(out, in1->samples, a1, n); // (each product a1 x input 1 as before)
        return;
    }
    if (ring.highQuality == 0) {
        // Four samples at a time, each lane the operations of one sample in their order.
        using VectorOps::Float4;
        const float* x = in1->samples;
        const float* y = in2->samples;
        const float dry = 1.0f - a2;
        const Float4 a1s = {a1, a1, a1, a1};
        const Float4 a2s = {a2, a2, a2, a2};
        const Float4 drys = {dry, dry, dry, dry};
        int64_t k = 0;
        for (; k + 4 <= n; k += 4) {
            const Float4 x1 = a1s * VectorOps::Load(x + k);
            VectorOps::Store(out + k, x1 * drys + a2s * VectorOps::Load(y + k) * x1);
        }
        for (; k < n; ++k) {
            const float x1 = a1 * x[k];
            out[k] = x1 * dry + a2 * y[k] * x1;
        }
        return;
    }
    RenderHighQuality(ring, voice, in1->samples, in2->samples, out);
}

void RingModulator::Free(RingModulator& ring)
{
    ring.output.Free();
    ring.histories.reset();
}

} // namespace Ondrel::Processor
