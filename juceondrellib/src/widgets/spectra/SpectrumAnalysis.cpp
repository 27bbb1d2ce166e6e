/*
 * Turns raw samples into one smoothed dB value per display point for each curve. Settings and the
 * point count come first and Configure then sizes every table from them, so a changed point count
 * needs another Configure before the next frame. Pull and Feed fill a curve's frame through the
 * same steps and run AnalyseFrame whenever it is full, which windows, transforms, reduces bins to
 * points and smooths. The window, transform buffers and point tables are shared by all curves,
 * while the frame, overlap and smoothed values belong to one curve.
 */
#include "widgets/spectra/SpectrumAnalysis.h"

#include "graphics/effects/FeedbackStreamBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace Ondrel::JuceOndrelLib {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kLowestFrequency = 1.0f;
constexpr float kHighestFrequency = 22050.0f;
// Largest analysis size: the transform layer prepares nothing above 2^27.
constexpr size_t kLargestFftSize = size_t{1} << 22;

// A magnitude of 1 gives 0 dB and 0.5 about -6 dB. Zero would give minus infinity and NaN fails
// the comparison, so both return the silent level.
float ToDb(float magnitude)
{
    return magnitude > 0.0f ? 20.0f * std::log10(magnitude) : SpectrumAnalysis::kSilentDb;
}

// The reader's lock flag, held for one drain.
class StreamLock {
public:
    explicit StreamLock(FeedbackStreamBuffer& stream) : mStream(stream) { mStream.Lock(); }
    ~StreamLock() { mStream.Unlock(); }
    // A copy would release the same flag a second time.
    StreamLock(const StreamLock&) = delete;
    StreamLock& operator=(const StreamLock&) = delete;

private:
    FeedbackStreamBuffer& mStream;
};

// Fills values[begin .. end] from first to last, geometrically or arithmetically.
void FillSeries(std::vector<float>& values, size_t begin, size_t end, float first, float last, bool geometric)
{
    const size_t n = end - begin + 1;
    values[begin] = first;
    if (n < 2)
        return;
    if (geometric) {
        const float ratio = std::pow(10.0f, (std::log10(last) - std::log10(first)) / static_cast<float>(n - 1));
        for (size_t i = begin + 1; i <= end; ++i)
            values[i] = values[i - 1] * ratio;
    } else {
        const float step = (last - first) / static_cast<float>(n - 1);
        for (size_t i = begin + 1; i <= end; ++i)
            values[i] = first + static_cast<float>(i - begin) * step;
    }
    // The geometric series multiplies its way up and collects rounding errors, so the end value is
    // written exactly.
    values[end] = last;
}

} // namespace

SpectrumAnalysis::SpectrumAnalysis(size_t curveCount)
    : mCurves(curveCount), mDisplayed(curveCount, true), mHasData(curveCount, false)
{
}

// Meant for positive x: the sign bit is masked away, and 0 gives -127. For x = 3 the exponent is 1
// and the mantissa 1.5, so m = 0.5 and the result is about 1.590, where the exact value is 1.585.
float SpectrumAnalysis::FastLog2(float x)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int exponent = static_cast<int>((bits >> 23) & 0xFF) - 127;
    // Setting the exponent bits to those of 1.0 leaves the mantissa as a float in 1 .. 2.
    const uint32_t mantissaBits = (bits & 0x007FFFFFu) | 0x3F800000u;
    float mantissa = 0.0f;
    std::memcpy(&mantissa, &mantissaBits, sizeof mantissa);
    const float m = mantissa - 1.0f;
    return static_cast<float>(exponent) + ((0.16404256f * m - 0.6067376f) * m + 1.442695f) * m;
}

void SpectrumAnalysis::SetSettings(const Settings& settings)
{
    mSettings = settings;
    mSettings.minFrequency = std::max(kLowestFrequency, settings.minFrequency);
    mSettings.maxFrequency = std::min(kHighestFrequency, settings.maxFrequency);
}

// The per-point tables used during analysis are not resized here but in Configure, which has to
// follow.
void SpectrumAnalysis::SetDisplayPointCount(size_t count)
{
    mPointCount = count;
    for (size_t c = 0; c < mCurves.size(); ++c) {
        mCurves[c].db.assign(count, kSilentDb);
        mCurves[c].smoothed.assign(count, 0.0f);
        mHasData[c] = false;
    }
}

void SpectrumAnalysis::Configure(float sampleRate)
{
    // Written as a negation so that a NaN rate is refused too.
    if (!(sampleRate > 0.0f))
        return;
    mSampleRate = sampleRate;

    size_t n = std::clamp<size_t>(mSettings.windowSizeSamples, 2, kLargestFftSize);
    if (mSettings.windowFollowsSampleRate) {
        // Counts the whole octaves above 44.1 kHz, rounded to the nearest: 48000 gives 0 and keeps
        // the size, 96000 gives 1 and turns 16384 into 32768, 192000 gives 2. Lower rates never
        // shrink the window.
        const long k = std::lround(std::log2(sampleRate / 44100.0f));
        if (k > 0)
            n = std::min(kLargestFftSize, n << std::min(k, 8L));
    }
    mFftSize = n;
    // The transform is prepared again only when its size changes or it has not been prepared yet.
    if (mFft.Size() != n || mFft.Length() == 0) {
        RealFft fft(n);
        fft.Init();
        mFft = std::move(fft);
    }
    mFftInput.assign(n, 0.0f);
    mFftOutput.assign(n + 4, 0.0f);

    mWindow.resize(n);
    double windowSum = 0.0;
    for (size_t k = 0; k < n; ++k) {
        mWindow[k] = 0.5f - 0.5f * std::cos(2.0f * kPi * static_cast<float>(k) / static_cast<float>(n - 1));
        windowSum += mWindow[k];
    }
    // Makes up for the level the window takes away. The Hann weights sum to about n / 2, so the
    // gain is close to 2. With n = 2 both weights are zero, and the fallback avoids a division by
    // zero.
    mWindowGain = windowSum > 0.0 ? static_cast<float>(static_cast<double>(n) / windowSum) : 1.0f;

    // An overlap factor wins over a hop time, and without either the frames overlap by half. With
    // n = 16384, a factor of 4 gives a hop of 4096.
    size_t hop = n / 2;
    if (mSettings.overlapFactor > 0.0f)
        hop = static_cast<size_t>(static_cast<float>(n) / mSettings.overlapFactor);
    else if (mSettings.hopSizeMs >= 0.0f)
        hop = static_cast<size_t>(sampleRate * mSettings.hopSizeMs * 0.001f);
    // A hop of 0 would analyse the same frame forever.
    mHop = std::clamp<size_t>(hop, 1, n);

    // The smoothed values are kept, so a new rate continues from the levels on display.
    for (Curve& curve : mCurves) {
        curve.frame.assign(n, 0.0f);
        curve.overlap.assign(n - mHop, 0.0f);
        curve.fill = 0;
    }

    // Without an explicit hop time the real time between two frames counts.
    const float hopMs = mSettings.hopSizeMs >= 0.0f ? mSettings.hopSizeMs
                                                    : static_cast<float>(mHop) / sampleRate * 1000.0f;
    // The share of the distance to the new value covered per frame. At 44100 Hz with a hop of 4096
    // the frames are 92.9 ms apart, so an average of 70 ms gives 1 - e^-2.92, about 0.95. Without
    // averaging it is 1 and each frame replaces the last.
    mSmoothingCoefficient = mSettings.timeAverageMs > 0.0f
        ? 1.0f - std::exp(-2.2f * hopMs / mSettings.timeAverageMs) : 1.0f;

    mBinMagnitudes.assign(n / 2, 0.0f);
    mPointMagnitudes.assign(mPointCount, 0.0f);
    mPointFrequencies.assign(mPointCount, 0.0f);
    mTiltGains.assign(mPointCount, 1.0f);
    mBandEdges.assign(mPointCount + 1, 0.0f);

    mBinWidth = (sampleRate / 2.0f) / static_cast<float>(n / 2);
    // Stays at least one bin below half the sample rate. With 44100 Hz and n = 16384 a bin is 2.69
    // Hz wide, so the limit is 22050 - 3 = 22047 Hz.
    mTopLimit = sampleRate / 2.0f - std::ceil(mBinWidth);
    mLowFrequency = mSettings.minFrequency;
    mHighFrequency = std::min(mSettings.maxFrequency, mTopLimit);
    // Both axis builders may divide by the point count minus one. IsConfigured is false in this
    // case too, so no frame is analysed.
    if (mPointCount < 2)
        return;
    BuildPointFrequencies();
    BuildBandEdges();
    // The factor turns dB per octave into an exponent: a tilt of 3 gives 2^0.498, or 1.41, one
    // octave above the centre, which is +3 dB, and -3 dB one octave below.
    if (mSettings.tiltAmount != 0.0f) {
        for (size_t i = 0; i < mPointCount; ++i)
            mTiltGains[i] = std::pow(mPointFrequencies[i] / mSettings.tiltCenterFrequency,
                                     mSettings.tiltAmount * 0.1660964f);
    }
}

void SpectrumAnalysis::BuildPointFrequencies()
{
    const float last = static_cast<float>(mPointCount - 1);
    if (mSettings.logFrequencyAxis) {
        const float ratio = std::pow(10.0f, (std::log10(mHighFrequency) - std::log10(mLowFrequency)) / last);
        mPointFrequencies[0] = mLowFrequency;
        for (size_t i = 1; i < mPointCount; ++i)
            mPointFrequencies[i] = mPointFrequencies[i - 1] * ratio;
    } else {
        for (size_t i = 0; i < mPointCount; ++i)
            mPointFrequencies[i] = mLowFrequency + static_cast<float>(i) * (mHighFrequency - mLowFrequency) / last;
    }
}

// Point j covers the band from edge j to edge j + 1, so there is one edge more than points and
// neighbouring bands share one. On a linear axis, five points from 100 to 500 Hz are 100 Hz apart
// and the edges run 50, 150 .. 550.
void SpectrumAnalysis::BuildBandEdges()
{
    const size_t p = mPointCount;
    const bool log = mSettings.logFrequencyAxis;
    float first = 0.0f;
    float last = 0.0f;
    float lastInside = 0.0f; // the series' end when the top edge is cut to the limit
    float firstInside = 0.0f;
    if (log) {
        // 0.30103 is log10(2) and turns the base-2 logarithm into base 10.
        const float s = 0.30103f * FastLog2(mHighFrequency / mLowFrequency) / static_cast<float>(p);
        const float half = std::pow(10.0f, s / 2.0f);
        first = mLowFrequency / half;
        last = mHighFrequency * half;
        lastInside = mHighFrequency / half;
    } else {
        const float d = (mHighFrequency - mLowFrequency) / static_cast<float>(p - 1);
        first = mLowFrequency - d / 2.0f;
        last = mHighFrequency + d / 2.0f;
        lastInside = mHighFrequency - d / 2.0f;
        firstInside = mLowFrequency + d / 2.0f;
    }
    size_t begin = 0;
    size_t end = p;
    // Only a linear axis can step below 0 Hz. With a low end of 10 Hz and a spacing of 100, the
    // first edge would be -40, so it becomes 0 and the series starts at edge 1 with 60.
    if (!log && first < 0.0f) {
        mBandEdges[0] = 0.0f;
        begin = 1;
        first = firstInside;
    }
    // The top edge is pinned to the limit and the series ends one edge earlier, which leaves the
    // other bands at their usual width.
    if (last > mTopLimit) {
        mBandEdges[p] = mTopLimit;
        end = p - 1;
        last = lastInside;
    }
    if (end >= begin)
        FillSeries(mBandEdges, begin, end, first, last, log);
}

bool SpectrumAnalysis::Pull(size_t curve, FeedbackStreamBuffer& stream)
{
    if (curve >= mCurves.size() || !IsConfigured())
        return false;
    // The queue is replaced under this flag when the rate changes: never keep it.
    StreamLock lock(stream);
    FeedbackSampleQueue* queue = stream.GetQueue();
    if (queue == nullptr)
        return false;
    Curve& c = mCurves[curve];
    bool analysed = false;
    // The amount is asked for again in each round, so samples that arrive during the drain are
    // taken as well.
    for (uint64_t available = queue->GetReadable(); available > 0; available = queue->GetReadable()) {
        const size_t take = std::min<size_t>(available, mFftSize - c.fill);
        const size_t read = queue->Read(c.frame.data() + c.fill, take);
        // Ends the drain when the queue reports samples but delivers none, which would otherwise
        // loop forever.
        if (read == 0)
            break;
        c.fill += read;
        if (c.fill >= mFftSize) {
            AnalyseFrame(c, curve);
            analysed = true;
        }
    }
    return analysed;
}

// With n = 16384 and a hop of 4096, 20480 samples give two frames: the first after 16384, which
// leaves 12288 in place, the second after the remaining 4096.
bool SpectrumAnalysis::Feed(size_t curve, const float* samples, size_t count)
{
    if (curve >= mCurves.size() || !IsConfigured())
        return false;
    Curve& c = mCurves[curve];
    bool analysed = false;
    while (count > 0) {
        const size_t take = std::min(count, mFftSize - c.fill);
        std::copy_n(samples, take, c.frame.data() + c.fill);
        samples += take;
        count -= take;
        c.fill += take;
        if (c.fill >= mFftSize) {
            AnalyseFrame(c, curve);
            analysed = true;
        }
    }
    return analysed;
}

void SpectrumAnalysis::AnalyseFrame(Curve& curve, size_t index)
{
    const size_t n = mFftSize;
    // The tail has to be saved before the window is applied in place, or the next frame would
    // start with samples that are already weighted.
    if (mHop < n)
        std::copy(curve.frame.begin() + static_cast<std::ptrdiff_t>(mHop), curve.frame.end(), curve.overlap.begin());
    float sum = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        curve.frame[k] *= mWindow[k];
        sum += curve.frame[k];
    }
    // A sum of exactly 0, as from digital silence, skips the transform and lets the curve fall.
    // NaN goes the same way, because once in the smoothed values it would never leave them. A
    // hidden curve does neither but still moves on by one hop.
    if (sum != 0.0f && !std::isnan(sum) && mDisplayed[index]) {
        std::copy(curve.frame.begin(), curve.frame.end(), mFftInput.begin());
        mFft.Forward(mFftInput.data(), mFftOutput.data());
        for (size_t k = 0; k < n / 2; ++k) {
            const float re = mFftOutput[2 * k];
            const float im = mFftOutput[2 * k + 1];
            mBinMagnitudes[k] = std::sqrt(re * re + im * im);
        }
        ComputePointMagnitudes();
        // Brings bin magnitudes back to signal amplitude: with an unnormalised transform, a
        // full-scale sine centred on a bin reads about 1, or 0 dB.
        const float scale = mWindowGain / static_cast<float>(n / 2);
        for (size_t j = 0; j < mPointCount; ++j) {
            curve.smoothed[j] += (mPointMagnitudes[j] * scale - curve.smoothed[j]) * mSmoothingCoefficient;
            curve.db[j] = ToDb(curve.smoothed[j]);
        }
        mHasData[index] = true;
    } else if (mDisplayed[index]) {
        Decay(curve, index);
    }
    // The saved tail becomes the start of the next frame, and the fill drops to n - hop, so there
    // is room for at least one sample again.
    std::copy(curve.overlap.begin(), curve.overlap.end(), curve.frame.begin());
    curve.fill -= mHop;
    curve.fill %= n;
}

// Bin 3.25 gives three quarters of bin 3 plus one quarter of bin 4. Positions outside the table
// read its first or last bin.
float SpectrumAnalysis::InterpolatedBin(float bin) const
{
    const size_t last = mBinMagnitudes.size() - 1;
    const float clamped = std::clamp(bin, 0.0f, static_cast<float>(last));
    const size_t low = static_cast<size_t>(clamped);
    const size_t high = std::min(low + 1, last);
    const float t = clamped - static_cast<float>(low);
    return mBinMagnitudes[low] + (mBinMagnitudes[high] - mBinMagnitudes[low]) * t;
}

// Takes the peak of each band, not the sum, so a narrow tone keeps its height however many bins a
// column covers. A band from bin 10.4 to 13.2 compares both interpolated edges with bins 11, 12
// and 13. One from 10.4 to 10.6 holds no whole bin and uses the edges alone, which keeps the
// sparse low end smooth.
void SpectrumAnalysis::ComputePointMagnitudes()
{
    const size_t lastBin = mBinMagnitudes.size() - 1;
    for (size_t j = 0; j < mPointCount; ++j) {
        const float a = mBandEdges[j] / mBinWidth;
        const float b = mBandEdges[j + 1] / mBinWidth;
        float value = std::max(InterpolatedBin(a), InterpolatedBin(b));
        const size_t to = std::min(static_cast<size_t>(std::max(b, 0.0f)), lastBin);
        for (size_t k = static_cast<size_t>(std::max(a, 0.0f)) + 1; k <= to; ++k)
            value = std::max(value, mBinMagnitudes[k]);
        mPointMagnitudes[j] = mSettings.tiltAmount != 0.0f ? value * mTiltGains[j] : value;
    }
}

// Equals smoothing towards zero. Once every point is at or below the silent level the curve counts
// as having no data and is no longer drawn.
void SpectrumAnalysis::Decay(Curve& curve, size_t index)
{
    const float keep = 1.0f - mSmoothingCoefficient;
    bool audible = false;
    for (size_t j = 0; j < mPointCount; ++j) {
        curve.smoothed[j] *= keep;
        curve.db[j] = ToDb(curve.smoothed[j]);
        audible = audible || curve.db[j] > kSilentDb;
    }
    mHasData[index] = audible;
}

void SpectrumAnalysis::SetDisplayed(size_t curve, bool displayed)
{
    if (curve >= mCurves.size())
        return;
    // Only the change from hidden to shown clears the smoothing, so repeated calls do no harm. The
    // dB values stay until the next frame.
    if (displayed && !mDisplayed[curve])
        std::fill(mCurves[curve].smoothed.begin(), mCurves[curve].smoothed.end(), 0.0f);
    mDisplayed[curve] = displayed;
}

} // namespace Ondrel::JuceOndrelLib
