#pragma once

#include "BankGestures.h"
#include "BankRenders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

// The bank struck at many moments after its load. The oscillators run free from the load, so the
// moment a gesture starts sets the phases its voices meet, and with them its peak and a key's level:
// each render plays one gesture again and again, each time at a moment of its own (spacings that are
// no multiple of any period: a golden-ratio share of a span longer than the lowest key's period), far
// enough apart that each starts from silence.
namespace BankMoments {

using namespace BankGestures;

constexpr double kGolden = 0.6180339887498949;
constexpr double kOffsetSpan = 0.0479; // over C1's period (30.6 ms): the offsets cover every phase of every key
constexpr int kDefaultMoments = 12;    // what the suite's run strikes; ORVEX_BANK_MOMENTS asks for more

// The moments a run strikes each gesture at: 12, or the count (1 to 500) ORVEX_BANK_MOMENTS names.
inline int Moments()
{
    static const int moments = [] {
        const char* named = std::getenv("ORVEX_BANK_MOMENTS");
        if (named == nullptr || *named == '\0')
            return kDefaultMoments;
        char* end = nullptr;
        const long value = std::strtol(named, &end, 10);
        if (*end != '\0' || value < 1 || value > 500)
            throw std::invalid_argument(std::string("ORVEX_BANK_MOMENTS is no count of moments: ") + named);
        return static_cast<int>(value);
    }();
    return moments;
}

// The share of the offset span the strike at `index` starts late by.
inline double OffsetOf(int index)
{
    const double turns = index * kGolden;
    return kOffsetSpan * (turns - std::floor(turns));
}

// The voicings at velocity 127 a player reaches with every voice.
enum class Voicing { kTwoHands, kCluster, kLowFifths, kTop, kPedalledScale, kArpeggio };
constexpr Voicing kVoicings[] = {Voicing::kTwoHands,      Voicing::kCluster,  Voicing::kLowFifths,
                                 Voicing::kTop,           Voicing::kPedalledScale, Voicing::kArpeggio};

constexpr int kCluster[] = {60, 62, 64, 65, 67, 69, 71, 72};  // C4 to C5, every white key: every voice
constexpr int kLowFifths[] = {36, 43, 48, 55};                // C2 G2 C3 G3
constexpr int kTop[] = {72, 76, 79, 84, 88, 91, 96, 100};     // C5 E5 G5 C6 E6 G6 C7 E7: both hands at the top

inline const char* NameOf(Voicing voicing)
{
    switch (voicing) {
    case Voicing::kTwoHands: return "eight-note chord C2-E5";
    case Voicing::kCluster: return "cluster C4-C5";
    case Voicing::kLowFifths: return "low fifths C2-G3";
    case Voicing::kTop: return "both hands at the top C5-E7";
    case Voicing::kPedalledScale: return "16-note run under the pedal";
    case Voicing::kArpeggio: return "fast arpeggio C5-C7";
    }
    return "voicing";
}

inline const char* ShortName(Voicing voicing)
{
    switch (voicing) {
    case Voicing::kTwoHands: return "chord8";
    case Voicing::kCluster: return "cluster";
    case Voicing::kLowFifths: return "fifths";
    case Voicing::kTop: return "top";
    case Voicing::kPedalledScale: return "pedal";
    case Voicing::kArpeggio: return "arp";
    }
    return "?";
}

// A phrase of one gesture struck at several moments, and where each strike's stretch starts.
struct MomentPhrase {
    MidiPhrase midi;
    double seconds = 0.0;
    std::vector<double> starts; // each strike's first note-on; its stretch lasts to the next
    std::vector<std::string> settings; // parameters the host automates, "Name=value@seconds"
};

template <size_t N>
void AddChordAt(MidiPhrase& midi, const int (&notes)[N], double at, double hold)
{
    for (const int note : notes)
        midi.AddNote(note, at, hold, kFullVelocity);
}

template <size_t N>
void AddLineAt(MidiPhrase& midi, const int (&notes)[N], double at, double step, double length)
{
    for (const int note : notes) {
        midi.AddNote(note, at, length, kFullVelocity);
        at += step;
    }
}

// How long a preset's chords are held: past its attack's top, and under a reverb or an echo as long as
// the bank's chords, for the repeats to build under them.
constexpr double kShortestHold = 1.2;
inline double HoldOf(double attackSeconds, bool ringsOn)
{
    return ringsOn ? kChordHold : std::clamp(kAttackTopFactor * attackSeconds + 0.6, kShortestHold, kChordHold);
}

// How long a strike of the voicing lasts before its tail.
inline double StrikeSpan(Voicing voicing, double hold)
{
    switch (voicing) {
    case Voicing::kPedalledScale: return kRunStep * std::size(kPedalledRun) + kPedalAfterRun;
    case Voicing::kArpeggio: return 0.12 * std::size(kArpeggio) + 0.12;
    default: return hold;
    }
}

// How long a preset rings after its keys are let go, with room to die away: 2.5 times its release, and
// longer under a reverb or an echo.
constexpr double kShortestTail = 0.8;
constexpr double kEffectTail = 3.0;
inline double TailOf(double releaseSeconds, bool ringsOn)
{
    return std::max(kShortestTail, 2.5 * releaseSeconds + 0.5) + (ringsOn ? kEffectTail : 0.0);
}

// How a preset is struck: how long its chords are held and how long it rings after them.
struct Strike {
    double hold = kChordHold;
    double tail = kTail;
};

// The voicing struck `moments` times, each at its own moment, each followed by the preset's tail.
inline MomentPhrase VoicingAtMoments(Voicing voicing, int moments, const Strike& strike)
{
    MomentPhrase phrase;
    MidiPhrase& midi = phrase.midi;
    const double spacing = StrikeSpan(voicing, strike.hold) + strike.tail;
    for (int index = 0; index < moments; ++index) {
        const double at = kStart + spacing * index + OffsetOf(index);
        phrase.starts.push_back(at);
        switch (voicing) {
        case Voicing::kTwoHands: AddChordAt(midi, kTwoHands, at, strike.hold); break;
        case Voicing::kCluster: AddChordAt(midi, kCluster, at, strike.hold); break;
        case Voicing::kLowFifths: AddChordAt(midi, kLowFifths, at, strike.hold); break;
        case Voicing::kTop: AddChordAt(midi, kTop, at, strike.hold); break;
        case Voicing::kArpeggio: AddLineAt(midi, kArpeggio, at, 0.12, 0.24); break;
        case Voicing::kPedalledScale:
            midi.AddController(64, 127, at - 0.15);
            AddLineAt(midi, kPedalledRun, at, kRunStep, 0.12);
            midi.AddController(64, 0, at + kRunStep * std::size(kPedalledRun) + kPedalAfterRun);
            break;
        }
    }
    phrase.seconds = kStart + spacing * moments + kOffsetSpan;
    return phrase;
}

// A key struck again and again as a player strikes it: 25 strikes 2.3 to 2.7 s apart (their spacings
// a golden-ratio share of 0.4 s), each held past the attack's top; a strike's level is its RMS over
// 0.3 s from where its attack tops.
constexpr int kRestrikes = 25;
constexpr double kRestrikeGap = 2.3;
constexpr double kRestrikeGapSpan = 0.4;
constexpr double kRestrikeWindow = 0.3;

inline double RestrikeMeasureFrom(double attackSeconds)
{
    return std::max(0.0, kAttackTopFactor * attackSeconds - 0.15);
}

// Over the keyboard: every C and F from C1 to C6 and the D and A keys between, each struck 20 times.
constexpr int kKeyboardRestrikes = 20;
inline std::vector<int> KeyboardKeys()
{
    std::vector<int> keys;
    for (int c = 24; c < 84; c += 12)
        for (const int step : {0, 2, 5, 9}) // C, D, F, A
            keys.push_back(c + step);
    keys.push_back(84);
    return keys;
}

inline MomentPhrase KeyStruckAgain(int key, double attackSeconds, int strikes = kRestrikes)
{
    MomentPhrase phrase;
    const double length = RestrikeMeasureFrom(attackSeconds) + kRestrikeWindow + 0.1;
    double at = kStart;
    for (int strike = 0; strike < strikes; ++strike) {
        phrase.starts.push_back(at);
        phrase.midi.AddNote(key, at, length, kPlayedVelocity);
        const double turns = strike * kGolden;
        at += kRestrikeGap + kRestrikeGapSpan * (turns - std::floor(turns));
    }
    phrase.seconds = at;
    return phrase;
}

// A key struck while another strike still holds the keyboard, as a player strikes it: eight strikes
// 0.22 s apart under the sustain pedal, under the keyboard's hold, each key held over the next one up
// or down (a roll, a part whose notes overlap), and the same key struck again while it is held. Each
// strike's onset is read against the same key struck alone.
enum class Overlap { kPedal, kHold, kHigher, kLower, kSameKey };
constexpr Overlap kOverlaps[] = {Overlap::kPedal, Overlap::kHold, Overlap::kHigher, Overlap::kLower,
                                 Overlap::kSameKey};
constexpr int kOverlapKeys[] = {60, 62, 64, 65, 67, 69, 71, 72}; // C4 to C5, the higher keys' climb
constexpr double kOverlapGap = 0.22;
constexpr double kLetGoLength = 0.15; // a key let go before the next under the pedal or the hold
constexpr double kOverLength = 0.3;   // a key held over the next
constexpr double kOnsetWindow = 0.05; // a strike's onset: its first 50 ms

inline const char* NameOf(Overlap overlap)
{
    switch (overlap) {
    case Overlap::kPedal: return "C4 struck 8 times under the sustain pedal";
    case Overlap::kHold: return "C4 struck 8 times under the keyboard's hold";
    case Overlap::kHigher: return "C4 to C5, each key held over the next one up";
    case Overlap::kLower: return "C5 to C4, each key held over the next one down";
    case Overlap::kSameKey: return "C4 struck 8 times, each while the one before is held";
    }
    return "overlap";
}

// The keys of each strike.
inline std::vector<int> OverlapKeys(Overlap overlap)
{
    std::vector<int> keys(std::begin(kOverlapKeys), std::end(kOverlapKeys));
    if (overlap == Overlap::kLower)
        std::reverse(keys.begin(), keys.end());
    else if (overlap != Overlap::kHigher)
        std::fill(keys.begin(), keys.end(), kOverlapKeys[0]);
    return keys;
}

inline MomentPhrase StrikesOver(Overlap overlap)
{
    MomentPhrase phrase;
    const std::vector<int> keys = OverlapKeys(overlap);
    const bool letGo = overlap == Overlap::kPedal || overlap == Overlap::kHold;
    double at = kStart;
    for (const int key : keys) {
        phrase.starts.push_back(at);
        phrase.midi.AddNote(key, at, letGo ? kLetGoLength : kOverLength, kPlayedVelocity);
        at += kOverlapGap;
    }
    if (overlap == Overlap::kPedal) {
        phrase.midi.AddController(64, 127, kStart - 0.15);
        phrase.midi.AddController(64, 0, at + kOverLength);
    }
    if (overlap == Overlap::kHold)
        phrase.settings.push_back("KEYBOARD_HOLD=0@0"); // the switch latches below a half
    phrase.seconds = at + kOverLength + 0.2;
    return phrase;
}

// Every key of the overlaps struck alone, each from silence: `spacing` apart.
inline MomentPhrase KeysAlone(double spacing)
{
    MomentPhrase phrase;
    double at = kStart;
    for (const int key : kOverlapKeys) {
        phrase.starts.push_back(at);
        phrase.midi.AddNote(key, at, kLetGoLength, kPlayedVelocity);
        at += spacing;
    }
    phrase.seconds = at;
    return phrase;
}

// The master volume automated under a key struck again and again (a 2 Hz swell of a quarter of its
// value, a value every 2 ms), alone or with 24 more lanes that a host's automation plays in the same
// blocks, each holding its value; and, to read both against, the volume left where it stands. Every
// lane takes its value once before the first strike in all three.
enum class Automation { kStill, kVolumeAlone, kVolumeAndLanes };
constexpr Automation kAutomations[] = {Automation::kStill, Automation::kVolumeAlone, Automation::kVolumeAndLanes};
constexpr const char* kVolume = "VOLUME_GENERAL";
constexpr const char* kAutomationLanes[] = {"AMOUNT_FM1_OSC1", "AMOUNT_FM2_OSC1", "AMOUNT_FM3_OSC1",
    "AMOUNT_FM4_OSC1", "AMOUNT_PWM_OSC1", "WIDTH_OSC2", "FINE_TUNE_OSC2", "COARSE_TUNE_OSC2", "AMOUNT_FM1_OSC2",
    "AMOUNT_FM2_OSC2", "AMOUNT_FM3_OSC2", "AMOUNT_FM4_OSC2", "AMOUNT_PWM_OSC2", "WIDTH_OSC3", "FINE_TUNE_OSC3",
    "COARSE_TUNE_OSC3", "AMOUNT_FM1_OSC3", "AMOUNT_FM2_OSC3", "AMOUNT_FM3_OSC3", "AMOUNT_FM4_OSC3",
    "AMOUNT_PWM_OSC3", "FINE_TUNE_FILTER", "COARSE_TUNE_FILTER", "RESONANCE_FILTER"};
constexpr double kSwellHz = 2.0;
constexpr double kSwellDepth = 0.25;
constexpr double kAutomationStep = 0.002;
constexpr double kLanesAt = 0.05;
constexpr double kSwellFrom = 0.3;
constexpr double kSwellSeconds = 2.0;
constexpr double kSwellStrikeGap = 0.25; // a key struck again and again: a drum sounds throughout

inline const char* NameOf(Automation automation)
{
    switch (automation) {
    case Automation::kStill: return "the master volume still";
    case Automation::kVolumeAlone: return "the master volume automated alone";
    case Automation::kVolumeAndLanes: return "the master volume automated with 24 more lanes";
    }
    return "automation";
}

inline std::string SettingAt(const std::string& name, double value, double at)
{
    char text[96];
    std::snprintf(text, sizeof text, "%s=%.6f@%.4f", name.c_str(), value, at);
    return text;
}

// `values`: the volume's, then each lane's, as the preset sets them (normalised).
inline MomentPhrase Swell(Automation automation, int key, const std::vector<double>& values)
{
    MomentPhrase phrase;
    for (double at = kSwellFrom; at + kSwellStrikeGap <= kSwellFrom + kSwellSeconds; at += kSwellStrikeGap) {
        phrase.starts.push_back(at);
        phrase.midi.AddNote(key, at, 0.8 * kSwellStrikeGap, kPlayedVelocity);
    }
    for (size_t lane = 0; lane < std::size(kAutomationLanes); ++lane)
        phrase.settings.push_back(SettingAt(kAutomationLanes[lane], values[lane + 1], kLanesAt));
    phrase.settings.push_back(SettingAt(kVolume, values[0], kLanesAt));
    const int steps = automation == Automation::kStill ? 0 : static_cast<int>(kSwellSeconds / kAutomationStep);
    for (int step = 1; step <= steps; ++step) {
        const double at = kSwellFrom + step * kAutomationStep;
        const double swell = 0.5 * (1.0 - std::cos(2.0 * M_PI * kSwellHz * (at - kSwellFrom)));
        phrase.settings.push_back(SettingAt(kVolume, values[0] * (1.0 - kSwellDepth * swell), at));
        if (automation == Automation::kVolumeAndLanes)
            for (size_t lane = 0; lane < std::size(kAutomationLanes); ++lane)
                phrase.settings.push_back(SettingAt(kAutomationLanes[lane], values[lane + 1], at));
    }
    phrase.seconds = kSwellFrom + kSwellSeconds + 0.2;
    return phrase;
}

// The zipper of a render whose volume moved, against the same render with it still: what of it no
// gain that moves smoothly explains (the gain fitted over each millisecond), against all of it (dB).
inline double ZipperDb(const std::vector<float>& moved, const std::vector<float>& still, size_t from, size_t to)
{
    const size_t window = std::max<size_t>(1, BankRenders::At(0.001));
    double residue = 0.0;
    double total = 0.0;
    for (size_t begin = from; begin + window <= std::min({to, moved.size(), still.size()}); begin += window) {
        double cross = 0.0;
        double power = 0.0;
        for (size_t n = begin; n < begin + window; ++n) {
            cross += static_cast<double>(moved[n]) * still[n];
            power += static_cast<double>(still[n]) * still[n];
        }
        const double gain = power > 0.0 ? cross / power : 0.0;
        for (size_t n = begin; n < begin + window; ++n) {
            const double left = moved[n] - gain * still[n];
            residue += left * left;
            total += static_cast<double>(moved[n]) * moved[n];
        }
    }
    return total > 0.0 ? 10.0 * std::log10(std::max(residue, 1e-30) / total) : -300.0;
}

// The sample peak of each strike's stretch, over every channel (dBFS).
inline std::vector<double> StrikePeaks(const WaveChannels& wave, const std::vector<double>& starts, double end)
{
    std::vector<double> peaks;
    for (size_t strike = 0; strike < starts.size(); ++strike) {
        const double to = strike + 1 < starts.size() ? starts[strike + 1] : end;
        double peak = 0.0;
        for (const auto& channel : wave.channels)
            peak = std::max(peak, BankRenders::Peak(channel, BankRenders::At(starts[strike]), BankRenders::At(to)));
        peaks.push_back(AudioMeasures::ToDecibels(peak));
    }
    return peaks;
}

} // namespace BankMoments
