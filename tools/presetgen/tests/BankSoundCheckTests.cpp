// The factory bank's sound check, through the built bundle and the test host,
// as a sound designer checks a bank before shipping it: every preset played
// over the keys a musician plays it on, and as a chord. Clipping, the level of
// each key and its spread, the pitch against the key, a harmonic lifted far
// above the fundamental's 1/n law (a whistle), a line that belongs to no
// harmonic, the first milliseconds of a note that follows another, stereo where
// the comment promises it; and the Default sound under a moving cutoff.
#include "BankExpectations.h"
#include "BankRenders.h"
#include "HarmonicSpectrum.h"
#include "MidiPhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

namespace {

using Ondrel::PresetGen::FactoryPreset;
using AudioMeasures::MidiFrequency;
using AudioMeasures::ToDecibels;
using namespace BankRenders;
using namespace BankExpectations;

constexpr double kLeadIn = 0.2;       // the restored master volume glides to its value first
constexpr double kGapSeconds = 0.4;   // between a key's two notes
constexpr double kTailSeconds = 0.3;  // rendered after the last note
constexpr double kChordTailSeconds = 0.5; // and a little more after the chord, for its echo
constexpr int kChord[] = {60, 64, 67};

// Limits between what the bank's sound presets measure and what its faults measured (a
// whistling ladder, a clipping bass line, a burst under a moving cutoff); a preset that
// differs on purpose says so in its expectation below.
constexpr double kBankBandDb = 6.0;       // level at C4 from the bank's median
constexpr double kChordPeakDb = -1.0;     // headroom left by a three-note chord
constexpr double kMaxPitchCents = 35.0;   // a chorus or a vibrato moves it up to 22; an octave is 1200
constexpr double kMaxOnsetRatio = 2.0;    // a clean start up to 1.4; the note-on click was tenfold
constexpr double kMaxWideCorrelation = 0.9; // a chorus or an echo 0.1-0.7, mono 1
constexpr double kMaxMonoLossDb = 3.0;    // a wide preset summed to mono: what a mono speaker loses
constexpr double kMaxStartBurstDb = 6.0;  // a sustained note's first 30 ms over its held part
constexpr double kMaxStepShare = 0.35;    // a random sequence's most frequent step: eight steps 0.125 each
constexpr double kSweepAllowanceDb = 3.0; // sound: within 0.5 dB; the burst was 12 dB over
constexpr double kAnalysedHz = 16000.0;

// Where a note starts sounding: the first sample above a thousandth of the
// render's peak from the note-on on (the plug-in's output follows its MIDI by a
// few hundred samples).
size_t Onset(const std::vector<float>& samples, size_t noteOn, double peak)
{
    for (size_t i = noteOn; i < std::min(samples.size(), noteOn + At(0.1)); ++i)
        if (std::abs(samples[i]) > 1e-3 * peak)
            return i;
    return noteOn;
}

// The largest step between neighbouring samples of a stretch.
double LargestStep(const std::vector<float>& samples, size_t begin, size_t end)
{
    double step = 0.0;
    for (size_t i = std::max<size_t>(begin, 1); i < std::min(samples.size(), end); ++i)
        step = std::max(step, static_cast<double>(std::abs(samples[i] - samples[i - 1])));
    return step;
}

// What summing left and right to mono takes off a stretch (dB, 0 for mono): a chorus or a wide
// echo whose sides cancel loses level on a mono speaker.
double MonoLossDb(const WaveChannels& wave, size_t begin, size_t end)
{
    if (wave.channels.size() < 2)
        return 0.0;
    const auto& left = wave.channels[0];
    const auto& right = wave.channels[1];
    double mono = 0.0, sides = 0.0;
    for (size_t i = begin; i < end && i < left.size() && i < right.size(); ++i) {
        const double sum = 0.5 * (static_cast<double>(left[i]) + right[i]);
        mono += sum * sum;
        sides += 0.5 * (static_cast<double>(left[i]) * left[i] + static_cast<double>(right[i]) * right[i]);
    }
    return sides > 0.0 && mono > 0.0 ? -10.0 * std::log10(mono / sides) : 0.0;
}

// Left against right over a stretch: 1 for mono.
double Correlation(const WaveChannels& wave, size_t begin, size_t end)
{
    if (wave.channels.size() < 2)
        return 1.0;
    const auto& left = wave.channels[0];
    const auto& right = wave.channels[1];
    double lr = 0.0, ll = 0.0, rr = 0.0;
    for (size_t i = begin; i < end && i < left.size() && i < right.size(); ++i) {
        lr += static_cast<double>(left[i]) * right[i];
        ll += static_cast<double>(left[i]) * left[i];
        rr += static_cast<double>(right[i]) * right[i];
    }
    return ll > 0.0 && rr > 0.0 ? lr / std::sqrt(ll * rr) : 1.0;
}

struct KeyFigures {
    int key = 0;
    double levelDb = -200.0;
    double cents = 0.0;        // the fundamental against the expected pitch
    double liftDb = -200.0;
    double nonHarmonicDb = -200.0;
    double onsetRatio = 0.0;   // the second note's first steps against the first note's largest
    double startBurstDb = -200.0; // the first note's first 30 ms against its held part (peaks)
    bool pitched = false;
};

struct PresetFigures {
    const FactoryPreset* preset = nullptr;
    Expectation expectation;
    std::vector<KeyFigures> keys;
    size_t clipped = 0;
    double chordPeakDb = -200.0;
    double correlation = 1.0;
    double monoLossDb = 0.0;
    std::vector<std::string> failedRuns;

    double LevelAt(int key) const
    {
        for (const KeyFigures& figures : keys)
            if (figures.key == key)
                return figures.levelDb;
        return -200.0;
    }
    double Spread() const
    {
        double low = 200.0, high = -200.0;
        for (const KeyFigures& figures : keys)
            low = std::min(low, figures.levelDb), high = std::max(high, figures.levelDb);
        return high - low;
    }
    template <class Member>
    double Worst(Member member, bool magnitude = false) const
    {
        double worst = -200.0;
        for (const KeyFigures& figures : keys)
            if (figures.pitched || member == &KeyFigures::onsetRatio)
                worst = std::max(worst, magnitude ? std::abs(figures.*member) : figures.*member);
        return worst;
    }
};

KeyFigures MeasureKey(const Expectation& expectation, int key, const WaveChannels& wave)
{
    KeyFigures figures;
    figures.key = key;
    const std::vector<float> mid = Mid(wave);
    const size_t first = At(kLeadIn);
    const size_t hold = At(kLeadIn + expectation.holdSeconds);
    figures.levelDb = ToDecibels(LoudestRms(mid, first, hold));
    const size_t second = At(kLeadIn + expectation.holdSeconds + kGapSeconds);
    // A click: the first 5 ms of the second note step further than the whole first note did.
    const size_t onset = Onset(mid, second, Peak(wave));
    figures.onsetRatio =
        LargestStep(mid, onset, onset + At(0.005)) / std::max(LargestStep(mid, first, hold), 1e-9);
    const size_t start = Onset(mid, first, Peak(wave));
    figures.startBurstDb = ToDecibels(Peak(mid, start, start + At(0.03))) - ToDecibels(Peak(mid, first + At(0.2), hold));
    if (expectation.tonal) {
        const size_t begin =
            hold > first + HarmonicSpectrum::kLength + At(0.05) ? hold - HarmonicSpectrum::kLength : first + At(0.05);
        const HarmonicSpectrum spectrum(mid, begin, Rate());
        // The period (a high-passed tone keeps its pitch without its fundamental's line),
        // searched a little over an octave either side of the expected pitch.
        const double expected = MidiFrequency(key) * std::pow(2.0, expectation.pitchSemitones / 12.0);
        const double f0 = AudioMeasures::Pitch(mid, begin + HarmonicSpectrum::kLength / 2, At(0.05), Rate(), 0.03,
                                               expected / 2.2, std::min(expected * 2.2, 0.4 * Rate()));
        if (f0 > 0.0) {
            figures.pitched = true;
            figures.cents = 1200.0 * std::log2(f0 / expected);
            figures.liftDb = spectrum.LiftAboveLaw(f0, kAnalysedHz);
            figures.nonHarmonicDb = spectrum.StrongestNonHarmonic(f0, kAnalysedHz);
        }
    }
    return figures;
}

// Every preset rendered once per process: each key twice (the second note follows the
// first after a gap), and the chord.
const std::vector<PresetFigures>& BankFigures()
{
    static const std::vector<PresetFigures> bank = [] {
        const auto scratch = Scratch("orvex_soundcheck");
        std::vector<PresetFigures> figures;
        std::vector<Render> renders;
        struct Job {
            size_t preset;
            int key; // 0: the chord
        };
        std::vector<Job> jobs;
        for (const FactoryPreset& preset : BankFixture::Bank().Presets()) {
            PresetFigures entry;
            entry.preset = &preset;
            entry.expectation = ExpectationOf(preset);
            const double hold = entry.expectation.holdSeconds;
            std::vector<int> keys = entry.expectation.keys;
            keys.push_back(0);
            for (const int key : keys) {
                const std::string stem = preset.patch.name + "." + std::to_string(key);
                MidiPhrase phrase;
                double seconds = kLeadIn + hold + kTailSeconds;
                if (key == 0) {
                    seconds += kChordTailSeconds;
                    for (const int note : kChord)
                        phrase.AddNote(note, kLeadIn, hold);
                } else {
                    phrase.AddNote(key, kLeadIn, hold);
                    phrase.AddNote(key, kLeadIn + hold + kGapSeconds, hold);
                    seconds += hold + kGapSeconds;
                }
                const auto midi = scratch / (stem + ".mid");
                WriteBytes(midi, phrase.FileBytes());
                Render render;
                render.wav = scratch / (stem + ".wav");
                render.command = PresetRender(preset, midi, seconds, render.wav);
                renders.push_back(std::move(render));
                jobs.push_back({figures.size(), key});
            }
            figures.push_back(std::move(entry));
        }
        RenderAll(renders);
        for (size_t index = 0; index < renders.size(); ++index) {
            PresetFigures& entry = figures[jobs[index].preset];
            const Render& render = renders[index];
            if (render.run.status != 0 || render.wave.channels.empty()) {
                entry.failedRuns.push_back(render.run.output);
                continue;
            }
            entry.clipped += Clipped(render.wave);
            if (jobs[index].key == 0) {
                entry.chordPeakDb = ToDecibels(Peak(render.wave));
                // The widest of the held chord and what rings after it (an echo, a reverb).
                const size_t release = At(kLeadIn + entry.expectation.holdSeconds);
                entry.correlation = std::min(Correlation(render.wave, At(kLeadIn), release),
                                             Correlation(render.wave, release, SIZE_MAX));
                entry.monoLossDb = MonoLossDb(render.wave, At(kLeadIn), SIZE_MAX);
            } else {
                entry.keys.push_back(MeasureKey(entry.expectation, jobs[index].key, render.wave));
            }
        }
        std::filesystem::remove_all(scratch);
        std::printf("[check] %-18s %7s %6s %7s %6s %6s %7s %6s %6s %7s %5s %5s\n", "preset", "C4 dB", "spread",
                    "clipped", "lift", "cents", "nonharm", "onset", "burst", "chord", "corr", "mono");
        for (const PresetFigures& entry : figures)
            std::printf("[check] %-18s %7.1f %6.1f %7zu %6.1f %6.1f %7.1f %6.2f %6.1f %7.1f %5.2f %5.1f\n",
                        entry.preset->patch.name.c_str(), entry.LevelAt(60), entry.Spread(), entry.clipped,
                        entry.Worst(&KeyFigures::liftDb), entry.Worst(&KeyFigures::cents, true),
                        entry.Worst(&KeyFigures::nonHarmonicDb), entry.Worst(&KeyFigures::onsetRatio),
                        entry.Worst(&KeyFigures::startBurstDb), entry.chordPeakDb, entry.correlation,
                        entry.monoLossDb);
        return figures;
    }();
    return bank;
}

bool PromisesStereo(const FactoryPreset& preset)
{
    std::string comment = preset.patch.comment;
    std::transform(comment.begin(), comment.end(), comment.begin(), [](unsigned char c) { return std::tolower(c); });
    return comment.find("wide") != std::string::npos || comment.find("stereo") != std::string::npos;
}

TEST(BankSoundCheck, EveryPresetPlaysItsRangeWithoutClippingAtAnEvenLevel)
{
    for (const PresetFigures& entry : BankFigures()) {
        SCOPED_TRACE(entry.preset->patch.name);
        EXPECT_TRUE(entry.failedRuns.empty()) << entry.failedRuns.front();
        EXPECT_EQ(entry.clipped, 0u);
        EXPECT_LE(entry.chordPeakDb, kChordPeakDb);
        EXPECT_LE(entry.Spread(), entry.expectation.maxSpreadDb);
        for (const KeyFigures& key : entry.keys)
            EXPECT_GT(key.levelDb, -60.0) << "key " << key.key << " is silent";
    }
}

TEST(BankSoundCheck, LevelsAtC4StayInTheBanksBand)
{
    std::vector<double> levels;
    for (const PresetFigures& entry : BankFigures())
        if (entry.expectation.outOfBand.empty())
            levels.push_back(entry.LevelAt(60));
    ASSERT_FALSE(levels.empty());
    std::sort(levels.begin(), levels.end());
    const double median = levels[levels.size() / 2];
    std::printf("[check] median level at C4 %.1f dBFS\n", median);
    for (const PresetFigures& entry : BankFigures()) {
        if (entry.expectation.outOfBand.empty()) {
            EXPECT_NEAR(entry.LevelAt(60), median, kBankBandDb) << entry.preset->patch.name;
        }
    }
}

TEST(BankSoundCheck, TonalPresetsPlayTheirKeysWithoutAWhistleOrAStrayLine)
{
    for (const PresetFigures& entry : BankFigures()) {
        if (!entry.expectation.tonal)
            continue;
        for (const KeyFigures& key : entry.keys) {
            SCOPED_TRACE(entry.preset->patch.name + " key " + std::to_string(key.key));
            ASSERT_TRUE(key.pitched) << "no fundamental found";
            EXPECT_LE(std::abs(key.cents), kMaxPitchCents);
            EXPECT_LE(key.liftDb, entry.expectation.maxLiftDb);
            EXPECT_LE(key.nonHarmonicDb, entry.expectation.maxNonHarmonicDb);
        }
    }
}

TEST(BankSoundCheck, ANoteThatFollowsAnotherStartsAsCleanlyAsTheFirst)
{
    for (const PresetFigures& entry : BankFigures())
        for (const KeyFigures& key : entry.keys)
            EXPECT_LE(key.onsetRatio, kMaxOnsetRatio) << entry.preset->patch.name << " key " << key.key;
}

TEST(BankSoundCheck, PresetsThatPromiseStereoAreWide)
{
    for (const PresetFigures& entry : BankFigures()) {
        if (PromisesStereo(*entry.preset)) {
            EXPECT_LT(entry.correlation, kMaxWideCorrelation) << entry.preset->patch.name;
        }
    }
}

// Summed to mono (a club's speaker, a phone) no preset loses much of its chord.
TEST(BankSoundCheck, EveryPresetKeepsItsLevelSummedToMono)
{
    for (const PresetFigures& entry : BankFigures())
        EXPECT_LE(entry.monoLossDb, kMaxMonoLossDb) << entry.preset->patch.name;
}

// A sustained note starts as it goes on: no burst over its held part in its first 30 ms (a pluck,
// a drum or a decaying bell starts loudest on purpose).
TEST(BankSoundCheck, ASustainedNoteStartsWithoutABurst)
{
    for (const PresetFigures& entry : BankFigures()) {
        const auto sustain = entry.preset->record.parameters.find("SUSTAIN_ENVELOPPE1");
        if (sustain == entry.preset->record.parameters.end() || sustain->second < 0.5f)
            continue;
        for (const KeyFigures& key : entry.keys)
            EXPECT_LE(key.startBurstDb, kMaxStartBurstDb) << entry.preset->patch.name << " key " << key.key;
    }
}

// A sequence that picks its steps at random plays each of its steps about as often: a held key over
// four seconds, its pitches counted in 50 ms windows.
TEST(BankSoundCheck, ARandomSequencePlaysItsStepsEvenly)
{
    const auto scratch = Scratch("orvex_soundcheck_random");
    std::vector<Render> renders;
    std::vector<const FactoryPreset*> presets;
    for (const FactoryPreset& preset : BankFixture::Bank().Presets()) {
        const auto order = preset.record.parameters.find("SELECT_RANDOM_SEQUENCEUR");
        if (order == preset.record.parameters.end() || order->second < 0.5f)
            continue;
        MidiPhrase phrase;
        phrase.AddNote(60, kLeadIn, 4.0);
        const auto midi = scratch / (preset.patch.name + ".mid");
        WriteBytes(midi, phrase.FileBytes());
        Render render;
        render.wav = scratch / (preset.patch.name + ".wav");
        render.command = PresetRender(preset, midi, kLeadIn + 4.0, render.wav);
        renders.push_back(std::move(render));
        presets.push_back(&preset);
    }
    ASSERT_FALSE(presets.empty());
    RenderAll(renders);
    std::filesystem::remove_all(scratch);
    for (size_t index = 0; index < renders.size(); ++index) {
        SCOPED_TRACE(presets[index]->patch.name);
        ASSERT_EQ(renders[index].run.status, 0) << renders[index].run.output;
        const std::vector<float> mid = Mid(renders[index].wave);
        std::map<long, int> counts;
        int windows = 0;
        for (double at = kLeadIn + 0.1; at + 0.05 <= kLeadIn + 4.0; at += 0.05)
            if (const double pitch = AudioMeasures::Pitch(mid, At(at), At(0.05), Rate()); pitch > 0.0) {
                ++counts[std::lround(12.0 * std::log2(pitch / MidiFrequency(60)))];
                ++windows;
            }
        ASSERT_GT(windows, 40);
        int most = 0;
        for (const auto& [semitone, count] : counts)
            most = std::max(most, count);
        std::printf("[check] %s: %zu pitches, the most frequent in %.0f %% of the windows\n",
                    presets[index]->patch.name.c_str(), counts.size(), 100.0 * most / windows);
        EXPECT_LE(static_cast<double>(most) / windows, kMaxStepShare);
    }
}

// A controller sweeping the cutoff of Default over a held note stays near the loudest
// of the same note at held cutoffs: no burst while the filter moves.
TEST(BankSoundCheck, DefaultUnderAMovingCutoffStaysNearItsHeldCutoffs)
{
    const FactoryPreset& preset = BankFixture::Bank().Presets().front();
    ASSERT_EQ(preset.patch.name, "Default");
    const auto scratch = Scratch("orvex_soundcheck");
    const std::string common = " --rate " + std::to_string(RateHz()) + " --block 512 --seconds 2 --notes 48 --preset "
                               + ShellWord(BankFixture::GeneratedPath(preset.patch.name));
    std::vector<Render> renders;
    for (const double cutoff : {0.3, 0.45, 0.6, 0.75, 0.9, 1.0}) {
        Render render;
        render.wav = scratch / ("held" + std::to_string(renders.size()) + ".wav");
        render.command = "automate " + kBundle + common + " --set COARSE_TUNE_FILTER=" + std::to_string(cutoff)
                         + "@0 --out " + ShellWord(render.wav.string());
        renders.push_back(std::move(render));
    }
    Render sweep;
    sweep.wav = scratch / "sweep.wav";
    sweep.command = "automate " + kBundle + common + " --out " + ShellWord(sweep.wav.string());
    // Up and down twice over the held part, a step every 10 ms, as a controller sends it.
    for (int step = 0; step <= 100; ++step) {
        const double phase = std::fmod(step / 50.0, 1.0);
        const double cutoff = 0.3 + 0.7 * (phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase);
        sweep.command += " --set COARSE_TUNE_FILTER=" + std::to_string(cutoff) + "@" + std::to_string(0.1 + 0.01 * step);
    }
    renders.push_back(std::move(sweep));
    RenderAll(renders);
    std::filesystem::remove_all(scratch);
    double held = 0.0;
    for (size_t index = 0; index + 1 < renders.size(); ++index) {
        ASSERT_EQ(renders[index].run.status, 0) << renders[index].run.output;
        held = std::max(held, Peak(renders[index].wave));
    }
    ASSERT_EQ(renders.back().run.status, 0) << renders.back().run.output;
    const double swept = Peak(renders.back().wave);
    std::printf("[check] Default C3: held cutoffs peak %.1f dBFS, swept %.1f dBFS\n", ToDecibels(held),
                ToDecibels(swept));
    EXPECT_LE(ToDecibels(swept), ToDecibels(held) + kSweepAllowanceDb);
}

} // namespace
