/*
 * Turns the normalised values of four EQ bands into filter coefficients, a combined magnitude
 * response and the paths that plot it. Table lookups give frequency, gain and Q;
 * UpdateCoefficients builds one second-order section per band from them, and GetResponseMagnitude
 * multiplies the sections that are switched on. UpdateResponsePath samples that product along a
 * logarithmic frequency axis. It does not refresh the coefficients itself, so after a band value,
 * limit or range changes, UpdateCoefficients has to run before it.
 */
#include "widgets/curves/ParamEqResponse.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace Ondrel::JuceOndrelLib {
namespace {

// Eleven anchors bound ten segments. With the default range each tenth of a band's normalised
// travel covers one segment, linear in Hz inside it.
constexpr std::array<float, 11> kAnchors{20.0f,     130.105f,  319.81f,   661.677f,  1204.197f, 2018.0f,
                                         3242.058f, 5129.896f, 8095.801f, 12761.026f, 20000.0f};
constexpr std::array<int, 10> kThresholds{130, 319, 661, 1204, 2017, 3242, 5129, 8095, 12761, 19999};
constexpr std::array<float, 19> kGains{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f,
                                       2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
constexpr std::array<float, 6> kQs{1.0f, 2.0f, 4.0f, 8.0f, 16.0f, 20.0f};

int AnchorIndex(int frequency)
{
    // Below the first anchor the index is -1, so lo + 1 in the callers lands on anchor 0.
    // Otherwise the strict comparison counts the thresholds passed: 130 gives 0, 131 gives 1 and
    // 20000 gives 10.
    if (frequency < 20)
        return -1;
    return static_cast<int>(std::count_if(kThresholds.begin(), kThresholds.end(),
                                          [frequency](int threshold) { return frequency > threshold; }));
}

float Anchor(int index)
{
    return kAnchors[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(kAnchors.size()) - 1))];
}

// Linear interpolation in a table at `position` (0 .. size - 1).
template <size_t N>
float Interpolate(const std::array<float, N>& table, float position)
{
    // Capping the index at N - 2 keeps index + 1 inside the table; the last position then returns
    // the last entry with a fraction of 1. Callers handle negative values before they get here.
    const int index = std::min(static_cast<int>(position), static_cast<int>(N) - 2);
    const float fraction = position - static_cast<float>(index);
    return table[static_cast<size_t>(index)] +
           (table[static_cast<size_t>(index) + 1] - table[static_cast<size_t>(index)]) * fraction;
}

struct Section {
    double b0, b1, b2, a0, a1, a2;
};

} // namespace

bool ParamEqResponse::HasLimits(int band) const
{
    // Requiring low to be strictly less than high also guarantees the non-zero divisor that
    // XToBandFrequency needs.
    const int low = mBandMinFrequency[static_cast<size_t>(band)];
    return low >= 0 && low < mBandMaxFrequency[static_cast<size_t>(band)];
}

float ParamEqResponse::BandFrequency(int band) const
{
    const int lo = AnchorIndex(mMinFrequency);
    const int hi = AnchorIndex(mMaxFrequency);
    const float value = mBandFrequency[static_cast<size_t>(band)];
    float frequency = 0.0f;
    if (value >= 1.0f) {
        frequency = static_cast<float>(mMaxFrequency);
    } else if (value < 0.0f) {
        frequency = Anchor(lo + 1);
    } else {
        // With the default range lo is -1 and hi is 10, so a value of 0.25 gives s = 2.5: halfway
        // between anchors 2 and 3, (319.81 + 661.677) / 2 = about 490.7 Hz.
        const float s = value * static_cast<float>(hi - lo - 1);
        const int i = static_cast<int>(s);
        frequency = Anchor(lo + 1 + i) + (Anchor(lo + 2 + i) - Anchor(lo + 1 + i)) * (s - static_cast<float>(i));
    }
    if (HasLimits(band)) {
        // The constants are 1 / 19980 and 20 / 19980, which map 20..20000 Hz to 0..1 before
        // stretching onto the band's limits. With limits of 100 and 1100, 10010 Hz gives t = 0.5
        // and so 600 Hz.
        const float t = std::clamp(frequency * 5.005005e-5f - 0.001001001f, 0.0f, 1.0f);
        const auto low = static_cast<float>(mBandMinFrequency[static_cast<size_t>(band)]);
        const auto high = static_cast<float>(mBandMaxFrequency[static_cast<size_t>(band)]);
        frequency = low + (high - low) * t;
    }
    return frequency;
}

float ParamEqResponse::BandGainDb(int band) const
{
    const float value = mBandGain[static_cast<size_t>(band)];
    // A value of 0.5 reaches table position 9, whose gain is exactly 1, so the result is exactly 0
    // dB and the equality test in UpdateCoefficients can match. The ends, 0.1 and 10, give -20 and
    // +20 dB.
    const float gain = value >= 1.0f ? 10.0f : (value < 0.0f ? 0.1f : Interpolate(kGains, value * 18.0f));
    return 20.0f * std::log10(gain);
}

float ParamEqResponse::BandFilterQ(int band) const
{
    // Bands 1 and 2 use entries 0 and 1; the clamp keeps other band numbers inside the array.
    const float value = mBandQ[static_cast<size_t>(std::clamp(band - 1, 0, 1))];
    const float q = value >= 1.0f ? 20.0f : (value < 0.0f ? 1.0f : Interpolate(kQs, value * 5.0f));
    // The factor is 1 at a range ratio of 1000 and falls as the range widens: the default ratio of
    // 1666 gives about 0.95.
    return q * std::pow(2.0f, 1.0f - std::log10(static_cast<float>(RangeRatio())) / 3.0f);
}

void ParamEqResponse::UpdateCoefficients()
{
    for (int band = 0; band < kBandCount; ++band) {
        // Below Nyquist of the fixed rate, where tan(pi F / rate) stays finite.
        const double frequency = std::min(static_cast<double>(BandFrequency(band)), kMaxFilterFrequency);
        const double k = std::tan(juce::MathConstants<double>::pi * frequency / kSampleRate);
        const double db = BandGainDb(band);
        // v is the linear gain of the boost and is at least 1, because the sign of db is dealt
        // with after the section is built.
        const double v = std::pow(10.0, std::abs(db) / 20.0);
        const double k2 = k * k;
        Section boost{1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
        // The outer bands are shelves: band 0 has gain v at 0 Hz and 1 at Nyquist, the last band
        // the reverse. The inner bands are peaks, with gain v at their frequency and 1 at both
        // ends.
        if (band == 0 || band == kBandCount - 1) {
            const double root2v = std::sqrt(2.0 * v) * k;
            const double root2 = std::sqrt(2.0) * k;
            if (band == 0)
                boost = {1.0 + root2v + v * k2, 2.0 * (v * k2 - 1.0), 1.0 - root2v + v * k2,
                         1.0 + root2 + k2,      2.0 * (k2 - 1.0),     1.0 - root2 + k2};
            else
                boost = {v + root2v + k2, 2.0 * (k2 - v), v - root2v + k2, 1.0 + root2 + k2, 2.0 * (k2 - 1.0),
                         1.0 - root2 + k2};
        } else {
            const double q = BandFilterQ(band);
            boost = {1.0 + v * k / q + k2, 2.0 * (k2 - 1.0), 1.0 - v * k / q + k2,
                     1.0 + k / q + k2,     2.0 * (k2 - 1.0), 1.0 - k / q + k2};
        }
        // A cut is the boost of the same size turned over; 0 dB is unity.
        Section section = boost;
        if (db < 0.0)
            section = {boost.a0, boost.a1, boost.a2, boost.b0, boost.b1, boost.b2};
        else if (db == 0.0)
            section = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
        const auto index = static_cast<size_t>(band);
        // Dividing by a0 lets GetResponseMagnitude use a constant 1 as the first denominator term.
        mB0[index] = section.b0 / section.a0;
        mB1[index] = section.b1 / section.a0;
        mB2[index] = section.b2 / section.a0;
        mA1[index] = section.a1 / section.a0;
        mA2[index] = section.a2 / section.a0;
    }
}

double ParamEqResponse::GetResponseMagnitude(double frequency) const
{
    const double omega = 2.0 * juce::MathConstants<double>::pi * frequency / kSampleRate;
    // z1 and z2 are delays of one and two samples evaluated on the unit circle at this frequency.
    const std::complex<double> z1 = std::polar(1.0, -omega);
    const std::complex<double> z2 = std::polar(1.0, -2.0 * omega);
    double magnitude = 1.0;
    for (size_t band = 0; band < static_cast<size_t>(kBandCount); ++band) {
        if (mBandOn[band] == 0)
            continue;
        const std::complex<double> numerator = mB0[band] + mB1[band] * z1 + mB2[band] * z2;
        const std::complex<double> denominator = 1.0 + mA1[band] * z1 + mA2[band] * z2;
        magnitude *= std::abs(numerator) / std::abs(denominator);
    }
    return magnitude;
}

int ParamEqResponse::BandFrequencyToX(int band) const
{
    // With the default range, no margins and a width of 1000, a 20 Hz band gives log(20 / 12) /
    // log(1666) = 0.0689 and lands at x = 68.
    const double ratio = std::log(BandFrequency(band) / static_cast<double>(mMinFrequency)) /
                         std::log(static_cast<double>(RangeRatio()));
    return static_cast<int>(std::floor(mLeftMargin + PlotWidth() * ratio));
}

float ParamEqResponse::XToBandFrequency(int band, float x) const
{
    const float logRatio = std::log10(static_cast<float>(RangeRatio()));
    float frequency = static_cast<float>(mMinFrequency) *
                      std::pow(10.0f, logRatio * (x - static_cast<float>(mLeftMargin)) / static_cast<float>(PlotWidth()));
    if (HasLimits(band)) {
        const auto low = static_cast<float>(mBandMinFrequency[static_cast<size_t>(band)]);
        const auto high = static_cast<float>(mBandMaxFrequency[static_cast<size_t>(band)]);
        // Undoes the limit mapping of BandFrequency, so the anchor search below works on the
        // 20..20000 Hz scale.
        frequency = 20.0f + 19980.0f * std::clamp((frequency - low) / (high - low), 0.0f, 1.0f);
    }
    const int lo = AnchorIndex(mMinFrequency);
    const int hi = AnchorIndex(mMaxFrequency);
    // Searches down for the highest anchor not above the frequency, inverting BandFrequency: about
    // 490.7 Hz stops at k = 2 and returns (2 + 0.5) / 10 = 0.25. The k == hi case returns first
    // because no further segment exists to divide by, and a frequency below the lowest anchor
    // gives 0.
    for (int k = hi; k >= lo + 1; --k) {
        if (Anchor(k) > frequency)
            continue;
        if (k == hi)
            return 1.0f;
        return (static_cast<float>(k - lo - 1) + (frequency - Anchor(k)) / (Anchor(k + 1) - Anchor(k))) /
               static_cast<float>(hi - lo - 1);
    }
    return 0.0f;
}

float ParamEqResponse::LevelToY(float db) const
{
    const auto plotHeight = static_cast<float>(PlotHeight());
    // 0 dB falls in the middle of the plot. With a height of 200, no margins and a range of 40,
    // +20 dB gives 200 - 60 * 200 / 80 = 50.
    const float y = static_cast<float>(mHeight - mBottomMargin) -
                    (static_cast<float>(mDbRange) + db) * plotHeight / (2.0f * static_cast<float>(mDbRange));
    return std::clamp(y, static_cast<float>(mTopMargin), static_cast<float>(mTopMargin) + plotHeight);
}

float ParamEqResponse::GainToY(float gainValue) const
{
    // Linear in the normalised value rather than in dB; 0.5 lands mid-plot, where LevelToY puts 0
    // dB.
    return static_cast<float>(mTopMargin) + (1.0f - gainValue) * static_cast<float>(PlotHeight());
}

void ParamEqResponse::UpdateResponsePath()
{
    mResponsePath.clear();
    mFillPath.clear();
    const int plotWidth = PlotWidth();
    const float halfPlot = static_cast<float>(PlotHeight()) / 2.0f;
    const float logRatio = std::log10(static_cast<float>(RangeRatio()));
    const auto level = [this](double frequency) {
        return LevelToY(static_cast<float>(20.0 * std::log10(GetResponseMagnitude(frequency))));
    };
    const double xEnd = std::floor(mLeftMargin + plotWidth * std::log(static_cast<double>(mMaxFrequency) /
                                                                      static_cast<double>(mMinFrequency)) /
                                                     std::log(static_cast<double>(RangeRatio())));
    mResponsePath.startNewSubPath(static_cast<float>(mLeftMargin), level(mMinFrequency));
    mFillPath.startNewSubPath(0.0f, halfPlot);

    std::vector<float> xs;
    for (int x = mLeftMargin + 1; static_cast<double>(x) < xEnd - 0.5; ++x)
        xs.push_back(static_cast<float>(x));
    const auto frequencyAt = [&](float x) {
        return static_cast<double>(mMinFrequency) *
               std::pow(10.0, logRatio * (x - static_cast<float>(mLeftMargin)) / static_cast<float>(plotWidth));
    };
    // The exact comparison works because 0.5 is the value that gives 0 dB. A flat response takes
    // one level for all columns instead of evaluating the filters at each.
    bool flat = mBandGain[0] == 0.5f;
    for (int band = 1; band < kBandCount && flat; ++band)
        if (mBandOn[static_cast<size_t>(band)] != 0 && mBandGain[static_cast<size_t>(band)] != 0.5f)
            flat = false;
    std::vector<float> ys(xs.size());
    if (flat && !xs.empty()) {
        std::fill(ys.begin(), ys.end(), level(frequencyAt(xs.front())));
    } else {
        std::vector<float> raw(xs.size());
        for (size_t i = 0; i < xs.size(); ++i)
            raw[i] = level(frequencyAt(xs[i]));
        for (size_t i = 0; i < raw.size(); ++i) {
            // A centred average over five columns that shrinks evenly near the ends (1, 3, 5 ...
            // 5, 3, 1), so the first and last columns keep their raw level and no index leaves the
            // array.
            const size_t reach = std::min<size_t>({2, i, raw.size() - 1 - i});
            float sum = 0.0f;
            for (size_t j = i - reach; j <= i + reach; ++j)
                sum += raw[j];
            ys[i] = sum / static_cast<float>(2 * reach + 1);
        }
    }
    if (!xs.empty())
        mFillPath.lineTo(0.0f, ys.front());
    for (size_t i = 0; i < xs.size(); ++i) {
        mResponsePath.lineTo(xs[i], ys[i]);
        mFillPath.lineTo(xs[i], ys[i]);
    }
    const auto width = static_cast<float>(mWidth);
    // The fill runs on to the component's edges at the end levels, then closes along the halfPlot
    // line.
    if (!xs.empty())
        mFillPath.lineTo(width, ys.back());
    mFillPath.lineTo(width, halfPlot);
    mFillPath.closeSubPath();
}

std::string ParamEqResponse::FormatGridValue(float value)
{
    const bool thousands = value >= 1000.0f;
    // Rounds down to one decimal: 1250 becomes 1.25, then 1.2, and prints as "1.2K".
    const float a = std::floor((thousands ? value / 1000.0f : value) * 10.0f) * 0.1f;
    // Removes the float error left by multiplying by 0.1, so whole values such as 440 print
    // without a decimal.
    const float rounded = std::round(a * 10.0f) / 10.0f;
    const bool fractional = std::abs(rounded - std::round(rounded)) > 1e-4f;
    const juce::String text = fractional ? juce::String(rounded, 1) : juce::String(static_cast<int>(std::round(rounded)));
    return text.toStdString() + (thousands ? "K" : "");
}

} // namespace Ondrel::JuceOndrelLib
