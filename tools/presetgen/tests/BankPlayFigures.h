#pragma once

#include "BankExpectations.h"
#include "BankGestures.h"
#include "BankRenders.h"
#include "HarmonicSpectrum.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

// What the bank's play test reads from its renders: each preset's figures in every gesture,
// and what the preset's comment promises a player.
namespace BankPlayFigures {

using Ondrel::PresetGen::FactoryPreset;
using AudioMeasures::MidiFrequency;
using AudioMeasures::ToDecibels;
using namespace BankRenders;
using namespace BankGestures;

constexpr int kDefaultBendSemitones = 2;
constexpr double kVibratoCents = 8.0;   // the pitch's spread (standard deviation) a wheel's vibrato adds
constexpr double kBrighterRatio = 1.15; // the spectrum's centre moved up by a wheel or by pressure
constexpr double kLouderDb = 2.0;
constexpr double kAnalysedHz = 16000.0;
constexpr double kFirstNoteWindow = 0.02; // a note's start: its first 20 ms

inline std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What a preset's comment promises a player, read from its words.
struct Promise {
    int bendSemitones = kDefaultBendSemitones; // "bends N semitones"
    bool flatVelocity = false;                  // "at every velocity": a pad or an effect that stays flat
    bool mentionsVelocity = false;
    // "each press ... a level of its own": a preset whose swing is its sound, over the whole keyboard
    // or, where the comment names them ("from the C two octaves under middle C down"), over the keys up
    // to this one.
    int levelOfItsOwnUpTo = -1;
    bool namesItsOwnLevelKeys = false;
    std::string wheel;          // what follows "mod wheel" up to the clause's end
    std::string pressure;       // what follows "pressure" up to the clause's end

    bool FollowsTheHand() const { return mentionsVelocity && !flatVelocity; }
    bool LevelOfItsOwnAt(int key) const { return key <= levelOfItsOwnUpTo; }
};

// The bound of the loudest of a key's strikes or presses against the quietest, where a preset says
// each sounds at a level of its own.
constexpr double kDeclaredSwingDb = 9.0;

// The key words such as "c two octaves under middle c" name (C4 = 60), or -1.
inline int KeyNamed(const std::string& words)
{
    static const char* const kCounts[] = {"one octave", "two octaves", "three octaves", "four octaves"};
    for (int count = 0; count < 4; ++count)
        if (words == std::string("c ") + kCounts[count] + " under middle c")
            return 60 - 12 * (count + 1);
    return -1;
}

// What the comment says after the words, up to the end of its clause.
inline std::string SentenceAfter(const std::string& text, const std::string& words)
{
    const size_t at = text.find(words);
    if (at == std::string::npos)
        return {};
    const size_t end = text.find_first_of(".,;", at);
    return text.substr(at + words.size(), end == std::string::npos ? std::string::npos : end - at - words.size());
}

inline Promise PromiseOf(const FactoryPreset& preset)
{
    const std::string comment = Lower(preset.patch.comment);
    Promise promise;
    if (const size_t at = comment.find("bends "); at != std::string::npos)
        promise.bendSemitones = std::atoi(comment.c_str() + at + 6);
    promise.mentionsVelocity = comment.find("velocity") != std::string::npos;
    promise.flatVelocity = comment.find("every velocity") != std::string::npos;
    if (comment.find("a level of its own") != std::string::npos) {
        promise.levelOfItsOwnUpTo = 127;
        // "from the C two octaves under middle C down ... each press sounds at a level of its own"
        if (const size_t from = comment.find("from the "); from != std::string::npos) {
            const size_t down = comment.find(" down", from);
            const int key = down == std::string::npos ? -1 : KeyNamed(comment.substr(from + 9, down - from - 9));
            if (key >= 0) {
                promise.levelOfItsOwnUpTo = key;
                promise.namesItsOwnLevelKeys = true;
            }
        }
    }
    promise.wheel = SentenceAfter(comment, "mod wheel");
    promise.pressure = SentenceAfter(comment, "pressure");
    return promise;
}

// The kinds of presets a musician plays dynamically; the others may stay flat when they say so.
inline bool PlayedDynamically(const FactoryPreset& preset)
{
    static const char* const kinds[] = {"Keys", "Bass", "Lead", "Drums"};
    return std::find(std::begin(kinds), std::end(kinds), preset.patch.type) != std::end(kinds);
}

// Whether the preset's delay repeats what it played.
inline bool HasEcho(const FactoryPreset& preset)
{
    const auto found = preset.record.parameters.find("DRY_WET_DELAY");
    return found != preset.record.parameters.end() && found->second > 0.0f;
}

// The key a single-note gesture plays: a bass an octave lower.
inline int KeyOf(const FactoryPreset& preset)
{
    return preset.patch.type == "Bass" ? 48 : 60;
}

// What the preset's amplifier envelope sets a stage to (its patch's, else Default's), in seconds.
inline double EnvelopeSeconds(const FactoryPreset& preset, const std::string& stage)
{
    const auto secondsOf = [&](const Ondrel::PresetGen::PatchFile& patch) -> std::optional<double> {
        for (const auto& setting : patch.settings)
            if (setting.name == stage) {
                const double value = std::atof(setting.value.c_str());
                return setting.value.find(" ms") != std::string::npos ? value / 1000.0 : value;
            }
        return std::nullopt;
    };
    if (const auto own = secondsOf(preset.patch))
        return *own;
    return secondsOf(BankFixture::Bank().Presets().front().patch).value_or(0.0);
}

inline double AttackSeconds(const FactoryPreset& preset)
{
    return EnvelopeSeconds(preset, "ATTACK_ENVELOPPE1");
}

inline double ReleaseSeconds(const FactoryPreset& preset)
{
    return EnvelopeSeconds(preset, "RELEASE_ENVELOPPE1");
}

// Whether the preset's reverb or delay rings on after its notes.
inline bool RingsOn(const FactoryPreset& preset)
{
    for (const char* const amount : {"DRY_WET_DELAY", "AMOUNT_LEFT_REVERB", "AMOUNT_RIGHT_REVERB"})
        if (const auto found = preset.record.parameters.find(amount);
            found != preset.record.parameters.end() && found->second > 0.0f)
            return true;
    return false;
}

// ---- measures ---------------------------------------------------------------------------------

inline double LevelDb(const std::vector<float>& mid, double from, double to)
{
    return ToDecibels(LoudestRms(mid, At(from), At(to)));
}

// Where a note starts sounding: the first sample above a thousandth of the stretch's peak.
inline size_t Onset(const std::vector<float>& samples, size_t from, size_t to)
{
    const double peak = Peak(samples, from, to);
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        if (std::abs(samples[i]) > 1e-3 * peak)
            return i;
    return from;
}

// The pitches (Hz) of the stretch's windows, searched around the expected frequency.
inline std::vector<double> Pitches(const std::vector<float>& mid, double from, double to, double expected,
                                   double window = 0.05)
{
    std::vector<double> pitches;
    for (double at = from; at + window <= to; at += window)
        if (const double pitch = AudioMeasures::Pitch(mid, At(at), At(window), Rate(), 0.03, expected / 4.5,
                                                      std::min(expected * 1.6, 0.4 * Rate()));
            pitch > 0.0)
            pitches.push_back(pitch);
    return pitches;
}

// The pitch of each 20 ms window of a stretch (0 where none stands out), searched from two octaves
// under the expected frequency to a major sixth over it (a sound may carry its weight below its key).
inline std::vector<double> WindowPitches(const std::vector<float>& mid, double from, double to, double expected)
{
    std::vector<double> pitches;
    for (double at = from; at + 0.02 <= to; at += 0.02)
        pitches.push_back(AudioMeasures::Pitch(mid, At(at), At(0.02), Rate(), 0.03, expected / 4.5,
                                               std::min(expected * 1.7, 0.4 * Rate())));
    return pitches;
}

// The windows where both renders have a pitch: how far the second stands from the first (cents).
inline std::vector<double> PairedDifferences(const std::vector<double>& reference, const std::vector<double>& other)
{
    std::vector<double> cents;
    for (size_t i = 0; i < reference.size() && i < other.size(); ++i)
        if (reference[i] > 0.0 && other[i] > 0.0)
            cents.push_back(1200.0 * std::log2(other[i] / reference[i]));
    return cents;
}

inline double StandardDeviation(const std::vector<double>& values)
{
    if (values.size() < 4)
        return 0.0;
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    double spread = 0.0;
    for (const double value : values)
        spread += (value - mean) * (value - mean);
    return std::sqrt(spread / static_cast<double>(values.size()));
}

// How far the pitch of one render swings about another's at the same moments (the standard deviation
// of the paired differences, cents): a vibrato the other has not, whatever both share.
inline double PairedSpread(const std::vector<double>& reference, const std::vector<double>& other)
{
    return StandardDeviation(PairedDifferences(reference, other));
}

// How far one render's pitch stands from another's at the same moments (cents): the median over the
// windows where both have one; 0 when fewer than half of them do.
inline double PairedCents(const std::vector<double>& reference, const std::vector<double>& bent)
{
    std::vector<double> cents = PairedDifferences(reference, bent);
    if (cents.empty() || cents.size() * 2 < reference.size())
        return 0.0;
    std::sort(cents.begin(), cents.end());
    return cents[cents.size() / 2];
}

// How far the pitch wanders (standard deviation of the 20 ms windows' pitches, in cents).
inline double PitchSpreadCents(const std::vector<float>& mid, double from, double to, double expected)
{
    std::vector<double> cents;
    for (const double pitch : Pitches(mid, from, to, expected, 0.02))
        cents.push_back(1200.0 * std::log2(pitch / expected));
    return StandardDeviation(cents);
}

inline double CentroidHz(const std::vector<float>& mid, double from)
{
    return HarmonicSpectrum(mid, At(from), Rate()).CentroidHz(kAnalysedHz);
}

// Where a stretch stands: its level, brightness and pitch spread.
struct Stretch {
    double levelDb = -200.0;
    double centroidHz = 0.0;
    double spreadCents = 0.0;
};

// The centre over the whole stretch: a detuned stack beats, and its fundamental swings in and out of any
// one window.
inline Stretch StretchOf(const std::vector<float>& mid, double from, double to, double expected)
{
    return Stretch{LevelDb(mid, from, to), HarmonicSpectrum(mid, At(from), At(to), Rate()).CentroidHz(kAnalysedHz),
                   PitchSpreadCents(mid, from, to, expected)};
}

// What a controller did to a held note, against the promise of the comment ("vibrato",
// "brighter", "filter", "louder", "tremolo"): empty when kept, else what is missing.
inline std::string Kept(const std::string& promise, const Stretch& before, const Stretch& after)
{
    char text[160];
    std::snprintf(text, sizeof text, "spread %.1f -> %.1f cents, centre %.0f -> %.0f Hz, level %.1f -> %.1f dB",
                  before.spreadCents, after.spreadCents, before.centroidHz, after.centroidHz, before.levelDb,
                  after.levelDb);
    if (promise.empty())
        return std::string("the comment says nothing of it (") + text + ")";
    if (promise.find("nothing") != std::string::npos)
        return {}; // a drum: the wheel is left free
    if (promise.find("vibrato") != std::string::npos && after.spreadCents < before.spreadCents + kVibratoCents)
        return std::string("no vibrato: ") + text;
    if ((promise.find("brighter") != std::string::npos || promise.find("filter") != std::string::npos) &&
        after.centroidHz < before.centroidHz * kBrighterRatio)
        return std::string("not brighter: ") + text;
    if (promise.find("louder") != std::string::npos && after.levelDb < before.levelDb + kLouderDb)
        return std::string("not louder: ") + text;
    return {};
}

// The levels of a line of notes `spacing` apart, each over `length` from its note-on (dB).
inline std::vector<double> NoteLevels(const std::vector<float>& mid, int count, double spacing, double length)
{
    std::vector<double> levels;
    for (int note = 0; note < count; ++note) {
        const double at = kStart + spacing * note;
        levels.push_back(LevelDb(mid, at, at + length));
    }
    return levels;
}

// The loudest of a line of levels against the quietest.
inline double SpreadOf(const std::vector<double>& levels)
{
    if (levels.empty())
        return 0.0;
    const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
    return *high - *low;
}

// ---- the bank's figures -------------------------------------------------------------------------

// How a line of notes of one key held its level.
struct KeyLine {
    std::vector<double> levels;
    double Spread() const { return SpreadOf(levels); }
    // The quietest against the first.
    double WorstDrop() const
    {
        return levels.empty() ? 0.0 : *std::min_element(levels.begin(), levels.end()) - levels.front();
    }
    std::string Text() const
    {
        std::string text;
        char level[16];
        for (const double db : levels) {
            std::snprintf(level, sizeof level, " %.1f", db);
            text += level;
        }
        return "levels (dBFS):" + text;
    }
};

// One preset (or a new instance, which plays Default) in one delivery: the figures of every gesture.
struct PlayFigures {
    const FactoryPreset* preset = nullptr;
    std::string label;     // the preset's name, or what stands in for it
    bool newInstance = false;
    std::string delivery;
    std::vector<std::string> failedRuns;
    std::map<Gesture, double> peakDb;       // the sample peak of each gesture played (dBFS)
    size_t clipped = 0;
    std::map<Gesture, KeyLine> keyLines;    // the strikes and the presses
    std::map<int, double> velocityDb;       // a single key's level by velocity
    double velocity30Centroid = 0.0, velocity127Centroid = 0.0; // the spectrum's centre: brightness
    // The wheel moved under a held key: each window's pitch, against the key held without it.
    std::vector<double> heldUpWindows, heldDownWindows, bendUpWindows, bendDownWindows;
    // Keys struck with the wheel at rest (velocity 100's) or at either end: each window's pitch.
    std::vector<double> centreWindows, bentUpWindows, bentDownWindows;
    std::vector<double> wheelWindows; // the key struck with the mod wheel at the top
    double pedalDb = -200.0, heldDb = -200.0, pedalUpDb = -200.0;
    Stretch wheelOff, wheelOn, pressureOff, pressureOn;
    double firstEarlyDb = 0.0, firstLoudestDb = 0.0;       // first note against the later ones
    double restoredEarlyDb = 0.0, restoredLoudestDb = 0.0; // the same after a state restore
    double realTimeEarlyDb = 0.0, realTimeLoudestDb = 0.0; // the same with every value handed over
    // Where a real-time start hands every value over (HandOverLevels), of that render and of the
    // first-note render, which hears none: the values change nothing.
    std::map<Gesture, std::vector<double>> handOverLevels;
    double firstGlideCents = 0.0; // how far the first note starts from its pitch, against a later one

    double HeldBendUpCents() const { return PairedCents(heldUpWindows, bendUpWindows); }
    double HeldBendDownCents() const { return PairedCents(heldDownWindows, bendDownWindows); }
    double BentUpCents() const { return PairedCents(centreWindows, bentUpWindows); }
    double BentDownCents() const { return PairedCents(centreWindows, bentDownWindows); }
    bool HasPitch() const { return BentUpCents() != 0.0 || BentDownCents() != 0.0; }
    // With the wheel at the top: its pitch's swing about the key struck with the wheel down.
    Stretch WheelOn() const
    {
        Stretch on = wheelOn;
        on.spreadCents = PairedSpread(centreWindows, wheelWindows);
        return on;
    }
    double VelocityDb(int velocity) const
    {
        const auto found = velocityDb.find(velocity);
        return found != velocityDb.end() ? found->second : -200.0;
    }
    double Peak(Gesture gesture) const
    {
        const auto found = peakDb.find(gesture);
        return found != peakDb.end() ? found->second : -200.0;
    }
    int Key() const { return KeyOf(*preset); }
    Touch TouchOf() const { return Touch{Key(), AttackSeconds(*preset)}; }
    double Expected() const
    {
        return MidiFrequency(Key()) * std::pow(2.0, BankExpectations::ExpectationOf(*preset).pitchSemitones / 12.0);
    }
    bool Pitched() const { return BankExpectations::ExpectationOf(*preset).tonal && HasPitch(); }
};

// How far a level stands outside the range a set of levels spans (dB, signed; 0 inside it).
inline double OutsideDb(double level, const std::vector<double>& range)
{
    const auto [low, high] = std::minmax_element(range.begin(), range.end());
    return level < *low ? level - *low : level > *high ? level - *high : 0.0;
}

// The first note's start (its first 20 ms from where it starts sounding, a later note's from the
// same place after its own note-on) and its loudest 50 ms, against the range the later notes span:
// oscillators that start each note at phases of their own make later notes differ among themselves,
// and the first is whole when it falls among them.
inline void MeasureFirstNote(const std::vector<float>& mid, double& earlyDb, double& loudestDb)
{
    const size_t first = Onset(mid, 0, At(0.1));
    const auto early = [&](size_t onset) {
        return ToDecibels(AudioMeasures::Rms(mid, onset, onset + At(kFirstNoteWindow)));
    };
    std::vector<double> laterEarly;
    std::vector<double> laterLoudest;
    for (int later = 0; later < kLaterNotes; ++later) {
        const double at = kLaterNoteAt + kLaterSpacing * later;
        laterEarly.push_back(early(first + At(at)));
        laterLoudest.push_back(LevelDb(mid, at, at + kSingleHold));
    }
    // A slow attack's first 20 ms lie far under the note: nothing a listener takes for its start.
    const bool audibleStart = early(first) > LevelDb(mid, 0.0, kSingleHold) - 20.0;
    earlyDb = audibleStart ? OutsideDb(early(first), laterEarly) : 0.0;
    loudestDb = OutsideDb(LevelDb(mid, 0.0, kSingleHold), laterLoudest);
}

// Where a real-time start hands every value over, the levels (dB): the first note over its first 4
// and 20 ms from where it starts sounding, and the last later note's loudest 50 ms from the second
// hand-over to its release.
inline std::vector<double> HandOverLevels(const std::vector<float>& mid)
{
    const size_t onset = Onset(mid, 0, At(0.1));
    const double last = kLaterNoteAt + kLaterSpacing * (kLaterNotes - 1);
    return {ToDecibels(AudioMeasures::Rms(mid, onset, onset + At(0.004))),
            ToDecibels(AudioMeasures::Rms(mid, onset, onset + At(kFirstNoteWindow))),
            LevelDb(mid, last + kHandOverAt, last + kSingleHold)};
}

// What one render of a gesture tells of the preset.
inline void Measure(PlayFigures& figures, Gesture gesture, int velocity, const WaveChannels& wave)
{
    const std::vector<float> mid = Mid(wave);
    const double expected = figures.Expected();
    figures.clipped += Clipped(wave);
    switch (gesture) {
    case Gesture::kChord:
    case Gesture::kLowChord:
    case Gesture::kTwoHands:
    case Gesture::kArpeggio:
    case Gesture::kRun:
    case Gesture::kPedalRun: figures.peakDb[gesture] = ToDecibels(Peak(wave)); break;
    case Gesture::kRepeat:
    case Gesture::kRepeatHigh:
    case Gesture::kRepeatLow:
        figures.keyLines[gesture].levels =
            NoteLevels(mid, kStrikes, figures.TouchOf().StrikeSpacing(), figures.TouchOf().StrikeLength());
        break;
    case Gesture::kAgain:
    case Gesture::kAgainLow:
        figures.keyLines[gesture].levels =
            NoteLevels(mid, kPresses, figures.TouchOf().PressSpacing(), figures.TouchOf().PressLength());
        break;
    case Gesture::kVelocity: {
        figures.velocityDb[velocity] = LevelDb(mid, kStart, kStart + kSingleHold + 0.2);
        if (velocity == kPlayedVelocity) {
            figures.centreWindows = WindowPitches(mid, kStart + 0.05, kStart + 0.45, expected);
            figures.wheelOff = Stretch{LevelDb(mid, kStart, kStart + 0.5), CentroidHz(mid, kStart + 0.02), 0.0};
        } else if (velocity == kSoftVelocity) {
            figures.velocity30Centroid = CentroidHz(mid, kStart + 0.02);
        } else if (velocity == kFullVelocity) {
            figures.velocity127Centroid = CentroidHz(mid, kStart + 0.02);
            figures.peakDb[gesture] = ToDecibels(Peak(wave));
        }
        break;
    }
    case Gesture::kBend: {
        const double range = std::pow(2.0, PromiseOf(*figures.preset).bendSemitones / 12.0);
        figures.bendUpWindows = WindowPitches(mid, kBendUpAt + kBendSettle, kBendDownAt - 0.05, expected * range);
        figures.bendDownWindows = WindowPitches(mid, kBendDownAt + kBendSettle, kBendBackAt - 0.05, expected / range);
        break;
    }
    case Gesture::kBentUp:
    case Gesture::kBentDown: {
        const double range = std::pow(2.0, PromiseOf(*figures.preset).bendSemitones / 12.0);
        (gesture == Gesture::kBentUp ? figures.bentUpWindows : figures.bentDownWindows) = WindowPitches(
            mid, kStart + 0.05, kStart + 0.45, gesture == Gesture::kBentUp ? expected * range : expected / range);
        break;
    }
    case Gesture::kHeldKey: {
        figures.heldDb = LevelDb(mid, 1.0, 1.4);
        const double range = std::pow(2.0, PromiseOf(*figures.preset).bendSemitones / 12.0);
        figures.heldUpWindows = WindowPitches(mid, kBendUpAt + kBendSettle, kBendDownAt - 0.05, expected * range);
        figures.heldDownWindows = WindowPitches(mid, kBendDownAt + kBendSettle, kBendBackAt - 0.05, expected / range);
        break;
    }
    case Gesture::kPedal:
        figures.pedalDb = LevelDb(mid, 1.0, 1.4);
        figures.pedalUpDb = LevelDb(mid, 2.2, 2.5);
        break;
    case Gesture::kModWheel:
        figures.wheelWindows = WindowPitches(mid, kStart + 0.05, kStart + 0.45, expected);
        figures.wheelOn = Stretch{LevelDb(mid, kStart, kStart + 0.5), CentroidHz(mid, kStart + 0.02), 0.0};
        break;
    case Gesture::kPressure:
        figures.pressureOff = StretchOf(mid, 0.7, kControlAt - 0.05, expected);
        figures.pressureOn = StretchOf(mid, kControlAt + 0.2, 2.7, expected);
        break;
    case Gesture::kFirstNote: {
        MeasureFirstNote(mid, figures.firstEarlyDb, figures.firstLoudestDb);
        figures.handOverLevels[gesture] = HandOverLevels(mid);
        // Where the note starts against where it settles, the first note's against the later one's: a
        // glide from a key never played shows in the first alone.
        const auto startToHeld = [&](double at) {
            const std::vector<double> start = WindowPitches(mid, at + 0.01, at + 0.11, expected);
            const std::vector<double> held = WindowPitches(mid, at + 0.6, at + 0.7, expected);
            return PairedCents(held, start);
        };
        figures.firstGlideCents = startToHeld(0.0) - startToHeld(kLaterNoteAt);
        break;
    }
    case Gesture::kRestored: MeasureFirstNote(mid, figures.restoredEarlyDb, figures.restoredLoudestDb); break;
    case Gesture::kRealTimeStart:
        MeasureFirstNote(mid, figures.realTimeEarlyDb, figures.realTimeLoudestDb);
        figures.handOverLevels[gesture] = HandOverLevels(mid);
        break;
    }
}

} // namespace BankPlayFigures
