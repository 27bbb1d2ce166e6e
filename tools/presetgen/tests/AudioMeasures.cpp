/*
 * Measures rendered samples: their peak, level, clipping, the strength of one frequency, and
 * pitch. Pitch builds on the others: Rms rules out near silence, LagDifferences tells how far the
 * sound differs from itself at each shift, and LineLevel helps choose between a period and its
 * half. Ranges count in samples and exclude their end. Peak and Rms cut a range at the end of the
 * samples, but LagDifferences reads its whole range unchecked, so a caller must test the length
 * first, as Pitch does.
 */
#include "AudioMeasures.h"

#include "text/RealFft.h"

namespace AudioMeasures {

bool AllFinite(const std::vector<float>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](float sample) { return std::isfinite(sample); });
}

std::vector<float> Mid(const WaveChannels& wave)
{
    if (wave.channels.empty())
        return {};
    // The first channel sets the length: a shorter channel counts as silence past its end, and a
    // longer one is cut.
    std::vector<float> mid(wave.channels.front().size(), 0.0f);
    for (const auto& channel : wave.channels)
        for (size_t i = 0; i < mid.size() && i < channel.size(); ++i)
            mid[i] += channel[i] / static_cast<float>(wave.channels.size());
    return mid;
}

// Counts per channel, so a moment when both sides of a stereo wave clip adds two.
size_t Clipped(const WaveChannels& wave, float fullScale)
{
    size_t clipped = 0;
    for (const auto& channel : wave.channels)
        clipped += static_cast<size_t>(
            std::count_if(channel.begin(), channel.end(), [fullScale](float sample) { return std::abs(sample) >= fullScale; }));
    return clipped;
}

double Peak(const WaveChannels& wave)
{
    double peak = 0.0;
    for (const auto& channel : wave.channels)
        peak = std::max(peak, Peak(channel, 0, channel.size()));
    return peak;
}

double Peak(const std::vector<float>& samples, size_t begin, size_t end)
{
    double peak = 0.0;
    for (size_t i = begin; i < std::min(end, samples.size()); ++i)
        peak = std::max(peak, static_cast<double>(std::abs(samples[i])));
    return peak;
}

double Rms(const std::vector<float>& samples, size_t begin, size_t end)
{
    end = std::min(end, samples.size());
    // An empty range has level 0; this also keeps the division below from a zero count.
    if (begin >= end)
        return 0.0;
    double sum = 0.0;
    for (size_t i = begin; i < end; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// Correlates the samples with a cosine and a sine of the frequency. The result grows with the
// length, as nothing divides by it, so compare only levels taken over the same stretch.
double LineLevel(const std::vector<float>& samples, size_t begin, size_t length, double frequency, double rate)
{
    double re = 0.0;
    double im = 0.0;
    const double step = 2.0 * M_PI * frequency / rate;
    for (size_t i = 0; i < length && begin + i < samples.size(); ++i) {
        // A Hann window, 0 at the start and 1 in the middle, which keeps the stretch's cut ends
        // from spreading other frequencies into this one.
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(length));
        re += samples[begin + i] * window * std::cos(step * static_cast<double>(i));
        im -= samples[begin + i] * window * std::sin(step * static_cast<double>(i));
    }
    return std::hypot(re, im);
}

// For each lag, the sum of (x[i] - x[i + lag]) squared over `length` samples. It is computed as
// the two stretches' energies minus twice their correlation, with the correlations of all lags
// coming from one pass through the FFT. The samples must reach begin + length + maxLag.
std::vector<double> LagDifferences(const std::vector<float>& samples, size_t begin, size_t length,
                                   size_t maxLag)
{
    const size_t span = length + maxLag;
    std::vector<double> energy(span + 1, 0.0); // energy[k]: the sum of squares of the first k samples
    for (size_t i = 0; i < span; ++i)
        energy[i + 1] = energy[i] + static_cast<double>(samples[begin + i]) * samples[begin + i];
    size_t size = 1;
    // The size covers the longer stretch, so no lag up to maxLag wraps round in the circular
    // correlation. A span of 1400 gives 2048.
    while (size < span + 1)
        size *= 2;
    RealFft fft(size);
    fft.Init();
    std::vector<float> stretch(size, 0.0f);
    std::vector<float> following(size, 0.0f);
    std::copy(samples.begin() + static_cast<std::ptrdiff_t>(begin),
              samples.begin() + static_cast<std::ptrdiff_t>(begin + length), stretch.begin());
    std::copy(samples.begin() + static_cast<std::ptrdiff_t>(begin),
              samples.begin() + static_cast<std::ptrdiff_t>(begin + span), following.begin());
    // A real transform of `size` samples has size / 2 + 1 bins, each a real and an imaginary part.
    std::vector<float> first(size + 2);
    std::vector<float> second(size + 2);
    fft.Forward(stretch.data(), first.data());
    fft.Forward(following.data(), second.data());
    // The correlation's spectrum: the first's conjugate times the second's.
    for (size_t k = 0; k < size / 2 + 1; ++k) {
        const float re = first[2 * k] * second[2 * k] + first[2 * k + 1] * second[2 * k + 1];
        const float im = first[2 * k] * second[2 * k + 1] - first[2 * k + 1] * second[2 * k];
        first[2 * k] = re;
        first[2 * k + 1] = im;
    }
    std::vector<float> correlation(size);
    // Used below with no scale factor, so this counts on Inverse undoing Forward in full.
    fft.Inverse(first.data(), correlation.data());
    std::vector<double> difference(maxLag + 1, 0.0);
    // energy[lag + length] - energy[lag] is the shifted stretch's energy. Rounding in the float
    // transform can push a near-perfect match slightly below zero, hence the floor at 0.
    for (size_t lag = 1; lag <= maxLag; ++lag)
        difference[lag] = std::max(
            energy[length] + (energy[lag + length] - energy[lag]) - 2.0 * static_cast<double>(correlation[lag]), 0.0);
    return difference;
}

// The period is a lag at which the sound nearly repeats itself. Gives 0 when the samples are too
// few, too quiet or have no clear period.
double Pitch(const std::vector<float>& samples, size_t begin, size_t length, double rate, double margin, double lowest,
             double highest)
{
    // At a rate of 48000, 40 to 1000 Hz means lags from 1200 down to 48. `lowest` must be far
    // enough below `highest` to leave minLag under maxLag, or the search below has no range.
    const auto maxLag = static_cast<size_t>(rate / lowest);
    const auto minLag = std::max<size_t>(2, static_cast<size_t>(rate / highest));
    if (begin + length + maxLag > samples.size() || Rms(samples, begin, begin + length) < 1e-4)
        return 0.0;
    const std::vector<double> difference = LagDifferences(samples, begin, length, maxLag);
    double running = 0.0;
    std::vector<double> normalised(maxLag + 1, 1.0);
    for (size_t lag = 1; lag <= maxLag; ++lag) {
        running += difference[lag];
        // Divides each difference by the mean of those up to its lag; otherwise the shortest lags,
        // where any smooth sound resembles itself, would win. A difference of 2 at lag 4 with a
        // running sum of 20 gives 2 * 4 / 20 = 0.4.
        normalised[lag] = running > 0.0 ? difference[lag] * static_cast<double>(lag) / running : 1.0;
    }
    const double deepest = *std::min_element(normalised.begin() + static_cast<std::ptrdiff_t>(minLag),
                                             normalised.begin() + static_cast<std::ptrdiff_t>(maxLag));
    constexpr double kClearDip = 0.4; // deeper dips than this are periods, not noise
    if (deepest > kClearDip)
        return 0.0;
    // A dip's own deepest point, from a lag within it.
    const auto bottom = [&](size_t lag) {
        while (lag + 1 < maxLag && normalised[lag + 1] < normalised[lag])
            ++lag;
        while (lag > minLag && normalised[lag - 1] < normalised[lag])
            --lag;
        return lag;
    };
    const auto refined = [&](size_t lag) {
        // Fits a parabola through the dip and its neighbours to find a period between whole lags:
        // 0.3, 0.1, 0.2 shifts by 0.5 * 0.1 / 0.3, about 0.17 of a sample.
        const double a = normalised[lag - 1];
        const double b = normalised[lag];
        const double c = normalised[lag + 1];
        const double denominator = a - 2.0 * b + c;
        const double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
        return rate / (static_cast<double>(lag) + shift);
    };
    for (size_t lag = minLag; lag < maxLag; ++lag) {
        // Takes the first lag close to the deepest dip, not the deepest itself, because multiples
        // of the period dip about as low and would read as lower octaves.
        if (normalised[lag] <= deepest + margin) {
            while (lag + 1 < maxLag && normalised[lag + 1] < normalised[lag])
                ++lag;
            const size_t span = begin + length + lag <= samples.size() ? length + lag : length;
            const double fundamental = LineLevel(samples, begin, span, rate / static_cast<double>(lag), rate);
            if (lag / 2 >= minLag) {
                const size_t half = bottom(std::max(minLag, (lag + 1) / 2));
                const double ratio = static_cast<double>(lag) / static_cast<double>(half);
                // Moves up an octave only when the lag is twice the half within 0.04, the half is
                // a clear dip too, and the lower frequency has at most a tenth of the upper one's
                // level. At 48000, lags 200 and 100 compare 240 Hz with 480 Hz.
                if (std::abs(ratio - 2.0) <= 0.04 && normalised[half] <= kClearDip
                    && fundamental * 10.0 <= LineLevel(samples, begin, span, rate / static_cast<double>(half), rate))
                    return refined(half);
            }
            return refined(lag);
        }
    }
    return 0.0;
}

} // namespace AudioMeasures
