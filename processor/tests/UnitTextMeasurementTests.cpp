// Every value text that names a unit says what the engine does: each row sets
// knobs, reads the parameter's text, and measures the same figure from the
// engine's output.
#include "FilterBench.h"
#include "MeasurementBench.h"
#include "modules/patching/PatchBay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Ondrel::Processor::Testing {
namespace {

using Bench = MeasurementBench;
constexpr double kRate = Bench::kRate;
constexpr uint32_t kTooltipUpdate = 297;
constexpr size_t kSecond = 44100;

size_t Ms(double ms) { return static_cast<size_t>(ms * kRate / 1000.0); }

// The figure a text names, in its base unit: ms for times, Hz, semitones, dB.
double FigureOf(const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    const std::string unit(end);
    if (unit == " s")
        return value * 1000.0;
    return value; // " ms", " Hz", " dB", " Semitones"
}

// Measurements, each on a bench whose knobs the row has set.
double OscillatorFrequency(Bench& b)
{
    b.Set(83, 0.0f); // no vibrato
    b.Cable(Bench::kLeftOutputIn, PatchBay::kOscillator1Sine);
    b.NoteOn(60);
    b.Run(kSecond);
    return Bench::Frequency(b.Left(), Ms(50));
}

// Semitones from the row's coarse tune to the centred one, on one held key.
double OscillatorInterval(Bench& b)
{
    const double tuned = OscillatorFrequency(b);
    Bench centred;
    centred.Set(118, 0.7f);
    centred.Set(2, 24.5f / 48.0f);
    return 12.0 * std::log2(tuned / OscillatorFrequency(centred));
}

double SourceFrequency(Bench& b, int64_t source)
{
    b.Cable(Bench::kLeftOutputIn, source);
    b.Run(2 * kSecond);
    std::vector<float> centred(b.Left());
    double mean = 0.0;
    for (float s : centred)
        mean += s;
    mean /= static_cast<double>(centred.size());
    for (float& s : centred)
        s -= static_cast<float>(mean);
    return Bench::Frequency(centred, Ms(100));
}

// The first tracking generator with a rising ramp as its curve: its output
// falls once per cycle, when the position wraps.
double TrackingCycleRate(Bench& b)
{
    float curve[255];
    for (int i = 0; i < 255; ++i)
        curve[i] = static_cast<float>(i) / 255.0f;
    int32_t size = sizeof(curve);
    b.Processor().SetParameterData(256, curve, &size);
    b.Set(235, 0.0f); // nothing moves the position but the rate
    b.Set(74, 0.0f);  // no smoothing
    b.Cable(Bench::kLeftOutputIn, PatchBay::kTracking1);
    b.Run(2 * kSecond);
    const std::vector<float>& x = b.Left();
    std::vector<size_t> wraps;
    const auto block = static_cast<size_t>(kBlockLength);
    for (size_t i = block; i < x.size(); i += block)
        if (x[i] < x[i - block] - 0.5f)
            wraps.push_back(i);
    if (wraps.size() < 2)
        return 0.0;
    return static_cast<double>(wraps.size() - 1) * kRate / static_cast<double>(wraps.back() - wraps.front());
}

// A parabola reaches the chorus as a rising ramp (the output DC blocker
// differentiates it); the fully wet chorus delays the ramp by its swinging
// delay time, so the output less its straight line is the swing itself.
double ChorusRate(Bench& b)
{
    const size_t length = 3 * kSecond;
    std::vector<float> ramp(length + kSecond);
    for (size_t i = 0; i < ramp.size(); ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(ramp.size());
        ramp[i] = static_cast<float>(x * x);
    }
    b.Cable(213, Bench::kExternalInput); // the mixer's direct input
    b.Run(length, ramp);
    const std::vector<float>& y = b.Left();
    const size_t from = Ms(100);
    double st = 0.0, sy = 0.0, stt = 0.0, sty = 0.0;
    const auto n = static_cast<double>(y.size() - from);
    for (size_t i = from; i < y.size(); ++i) {
        const auto t = static_cast<double>(i);
        st += t;
        sy += y[i];
        stt += t * t;
        sty += t * y[i];
    }
    const double slope = (n * sty - st * sy) / (n * stt - st * st);
    const double offset = (sy - slope * st) / n;
    std::vector<float> swing(y.size(), 0.0f);
    for (size_t i = from; i < y.size(); ++i)
        swing[i] = static_cast<float>(y[i] - (offset + slope * static_cast<double>(i)));
    return Bench::Frequency(swing, from);
}

// Steps of alternating values make the sequencer's value output a square wave
// at half the step rate.
double SequencerStepRate(Bench& b)
{
    for (uint32_t step = 0; step < 16; ++step) {
        b.Set(92 + step, static_cast<float>(step % 2));
        b.Set(147 + step, 1.0f); // no step resets or skips
    }
    b.Cable(Bench::kLeftOutputIn, PatchBay::kSequencerFirst + 8);
    b.Set(168, 1.0f); // start
    return 2.0 * SourceFrequency(b, PatchBay::kSequencerFirst + 8);
}

// The oscillator played by the sequencer's pitch output instead of the keyboard.
double SequencerPitchFrequency(Bench& b, float stepValue)
{
    for (uint32_t step = 0; step < 16; ++step)
        b.Set(92 + step, stepValue);
    b.Cable(178, PatchBay::kSequencerFirst + 6); // oscillator 1's first FM input
    return OscillatorFrequency(b);
}

// Semitones from a centred step to the row's step value.
double SequencerInterval(Bench& b)
{
    Bench centred;
    float value = 0.0f;
    b.Processor().GetParameterValue(92, &value);
    return 12.0 * std::log2(SequencerPitchFrequency(b, value) / SequencerPitchFrequency(centred, 0.5f));
}

// The low-pass's -3 dB point at resonance 0 is its cutoff.
double FilterCutoff(Bench&)
{
    FilterBench filter(FilterBench::kLowPass, 0.0f, 0.5f, 0.1f, 0.6f);
    filter.Run(FilterBench::PeriodicNoise());
    int f = 20;
    while (f < 20000 && filter.Gain(f) > std::sqrt(0.5))
        ++f;
    return f;
}

// The envelopes follow the keyboard's gate.
void KeyboardTriggers(Bench& b) { b.Set(126, 1.0f); }

// An envelope's attack from the key down: its time constant from three
// samples `gapMs` apart.
double Attack(Bench& b, int64_t source, double startMs, double gapMs)
{
    KeyboardTriggers(b);
    b.Cable(Bench::kLeftOutputIn, source);
    b.NoteOn(60);
    b.Run(Ms(startMs + 3.0 * gapMs));
    return Bench::TimeConstantMs(b.Left(), startMs, gapMs);
}

double AdsrDecay(Bench& b)
{
    KeyboardTriggers(b);
    b.Set(36, 0.0f);  // shortest attack
    b.Set(38, 0.3f);  // sustain
    b.Cable(Bench::kLeftOutputIn, PatchBay::kAdsrOutput);
    b.NoteOn(60);
    b.Run(Ms(200));
    return Bench::TimeConstantMs(b.Left(), 10.0, 40.0);
}

double Release(Bench& b, int64_t source)
{
    KeyboardTriggers(b);
    b.Set(36, 0.0f);
    b.Set(40, 0.0f);
    b.Cable(Bench::kLeftOutputIn, source);
    b.NoteOn(60);
    b.Run(Ms(500));
    const size_t released = b.Rendered();
    b.NoteOff(60);
    b.Run(Ms(300));
    const std::vector<float> tail(b.Left().begin() + static_cast<std::ptrdiff_t>(released), b.Left().end());
    return Bench::TimeConstantMs(tail, 5.0, 40.0);
}

// A step on the external input into the follower.
double FollowerTime(Bench& b)
{
    b.Cable(215, Bench::kExternalInput);
    b.Cable(Bench::kLeftOutputIn, PatchBay::kFollowerOutput);
    b.Run(2 * kSecond, {1.0f});
    return Bench::TimeConstantMs(b.Left(), 100.0, 400.0);
}

// The first sample of the vibrato's LFO after the voice starts.
double VibratoDelay(Bench& b)
{
    b.Set(82, 0.9f); // a fast LFO
    b.Cable(Bench::kLeftOutputIn, PatchBay::kLfoSine);
    b.Run(kSecond);
    size_t first = 0;
    while (first < b.Left().size() && b.Left()[first] == 0.0f)
        ++first;
    return static_cast<double>(first) * 1000.0 / kRate;
}

// The level of the external input at the left output against 0 dB.
double VolumeDb(Bench& b)
{
    const std::vector<float> tone = {0.5f, -0.5f};
    b.Cable(Bench::kLeftOutputIn, Bench::kExternalInput);
    b.Run(Ms(200), tone);
    const double level = PatchedProcessor::Rms(b.Left(), Ms(100));
    Bench reference;
    reference.Cable(Bench::kLeftOutputIn, Bench::kExternalInput);
    reference.Run(Ms(200), tone);
    return 20.0 * std::log10(level / PatchedProcessor::Rms(reference.Left(), Ms(100)));
}

// The time from a click into the mixer to its first echo, once the delay
// time has settled.
double EchoTime(Bench& b)
{
    b.Cable(213, Bench::kExternalInput); // the mixer's direct input
    b.Run(2 * kSecond);
    const size_t start = b.Rendered();
    std::vector<float> click(kSecond, 0.0f);
    click[0] = 1.0f;
    b.Run(kSecond, click);
    size_t peak = start + Ms(5);
    for (size_t i = peak; i < b.Left().size(); ++i)
        if (std::fabs(b.Left()[i]) > std::fabs(b.Left()[peak]))
            peak = i;
    return static_cast<double>(peak - start) * 1000.0 / kRate;
}

// The parameter's published value text.
std::string TextOf(Bench& b, uint32_t parameter)
{
    b.Set(kTooltipUpdate, static_cast<float>(parameter));
    OutputDataParameter* records = nullptr;
    int32_t count = 0;
    if (!b.Processor().GetOutputDataParameters(&records, &count) || records == nullptr)
        return {};
    return static_cast<const char*>(records->mData);
}

struct UnitCase {
    const char* name;
    std::vector<std::pair<uint32_t, float>> settings;
    uint32_t parameter;
    std::function<double(Bench&)> measure;
    double tolerance; // relative, or absolute where the figure can be 0
    bool absolute = false;
};

const UnitCase kCases[] = {
    {"FilterCutoff", {{24, 0.5f}, {25, 0.6f}}, 25, FilterCutoff, 0.01},
    {"OscillatorLowFrequency", {{118, 0.1f}, {2, 0.8f}}, 2, OscillatorFrequency, 0.01},
    {"OscillatorSemitones", {{118, 0.7f}, {2, 31.5f / 48.0f}}, 2, OscillatorInterval, 0.02, true},
    {"LfoRate", {{141, 0.0f}, {82, 0.5f}, {84, 0.0f}}, 82,
     [](Bench& b) { return SourceFrequency(b, PatchBay::kLfoSine); }, 0.01},
    {"SampleHoldRate", {{142, 1.0f}, {57, 0.5f}}, 57,
     [](Bench& b) { return SourceFrequency(b, PatchBay::kSampleHoldClock); }, 0.01},
    {"TrackingRate", {{143, 0.0f}, {78, 0.5f}}, 78, TrackingCycleRate, 0.01},
    {"ChorusRate", {{260, 1.0f}, {88, 1.0f}, {87, 1.0f}, {91, 0.0f}, {86, 0.7f}}, 86, ChorusRate, 0.01},
    {"SequencerRate", {{165, 0.0f}, {108, 0.5f}}, 108, SequencerStepRate, 0.01},
    {"SequencerStep", {{92, 31.0f / 48.0f}}, 92, SequencerInterval, 0.02, true},
    {"AdsrAttack", {{36, 0.5f}}, 36, [](Bench& b) { return Attack(b, PatchBay::kAdsrOutput, 5.0, 40.0); }, 0.03},
    {"AdsrDecay", {{37, 0.5f}}, 37, AdsrDecay, 0.03},
    {"AdsrRelease", {{39, 0.5f}}, 39, [](Bench& b) { return Release(b, PatchBay::kAdsrOutput); }, 0.03},
    {"ArAttack", {{40, 0.3f}}, 40, [](Bench& b) { return Attack(b, PatchBay::kArOutput, 2.0, 10.0); }, 0.03},
    {"ArRelease", {{41, 0.5f}}, 41, [](Bench& b) { return Release(b, PatchBay::kArOutput); }, 0.03},
    {"FollowerTime", {{51, 0.5f}}, 51, FollowerTime, 0.03},
    {"VibratoDelay", {{84, 0.5f}}, 84, VibratoDelay, 0.02},
    {"MasterVolume", {{116, 0.6f}}, 116, VolumeDb, 0.05, true},
    {"DelayTime", {{260, 1.0f}, {139, 1.0f}, {138, 0.0f}, {136, 0.5f}, {137, 0.5f}, {91, 1.0f}, {89, 0.0f}, {90, 0.0f}, {88, 0.0f}},
     136, EchoTime, 0.01},
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class UnitTexts : public ::testing::TestWithParam<UnitCase> {};

TEST_P(UnitTexts, NameWhatTheEngineDoes)
{
    const UnitCase& c = GetParam();
    Bench bench;
    for (const auto& [index, value] : c.settings)
        bench.Set(index, value);
    std::string text = TextOf(bench, c.parameter);
    const double named = FigureOf(text);
    const double measured = c.measure(bench);
    EXPECT_NEAR(measured, named, c.absolute ? c.tolerance : c.tolerance * std::fabs(named)) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, UnitTexts, ::testing::ValuesIn(kCases),
    [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Ondrel::Processor::Testing
