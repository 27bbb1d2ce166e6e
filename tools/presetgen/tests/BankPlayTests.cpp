// The factory bank played as a musician plays it, through the built bundle and
// the test host, in both ways hosts deliver controllers (to the edit controller
// through the MIDI mapping and to the processor, as JUCE's hosting does; to the
// processor only, as Qtractor does): a six-note chord, a low four-note chord, an
// arpeggio up to C7 and a fast run (peaks); a ringing key struck ten times and a
// key pressed again (levels); velocity 30, 100 and 127 (level and brightness);
// the pitch wheel to both ends (pitch); the sustain pedal held over a release;
// the mod wheel and channel pressure (what the preset's comment says they do);
// and the first note, on the first sample of playback after a preset load and
// after a state restore, against a later identical one. At 48 kHz every gesture in both
// deliveries; at the rate ORVEX_BANK_RATE names, the gestures whose sound hangs on the rate.
#include "BankExpectations.h"
#include "BankRenders.h"
#include "HarmonicSpectrum.h"
#include "MidiPhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

using Ondrel::PresetGen::FactoryPreset;
using AudioMeasures::MidiFrequency;
using AudioMeasures::ToDecibels;
using namespace BankRenders;

// What the bank must hold to: the figures of a professional instrument.
constexpr double kBendToleranceCents = 5.0;
constexpr int kDefaultBendSemitones = 2;
constexpr double kVelocityRangeDb = 6.0;     // velocity 30 at least this far under 127
constexpr double kPedalHoldDb = 3.0;         // a pedal-held note against the key held as long
constexpr double kRestrikeDropDb = 6.0;      // a re-struck ringing key at most this far under the first strike
constexpr double kAgainDb = 3.0;             // the same key pressed again
constexpr double kFirstNoteDb = 1.5;         // the first note against a later identical one
constexpr double kSingleNoteDb = -20.0;      // where a single key sits (RMS of its loudest 50 ms)
constexpr double kSingleNoteBandDb = 6.0;
constexpr double kVibratoCents = 8.0;        // the pitch's spread (standard deviation) a wheel's vibrato adds
constexpr double kBrighterRatio = 1.15;      // the spectrum's centre moved up by a wheel or by pressure
constexpr double kLouderDb = 2.0;
constexpr double kAnalysedHz = 16000.0;

constexpr int kChord[] = {48, 55, 60, 64, 67, 72};          // C3 G3 C4 E4 G4 C5
constexpr int kLowChord[] = {36, 43, 48, 52};               // C2 G2 C3 E3
constexpr int kArpeggio[] = {72, 76, 79, 84, 88, 91, 96, 91, 88, 84, 79, 76, 72}; // C5 to C7 and back
constexpr int kRun[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84,
                        83, 81, 79, 77, 76, 74, 72, 71, 69, 67, 65, 64, 62, 60}; // C4 to C6 and back
constexpr double kStart = 0.3;  // the first note of most gestures
constexpr double kTail = 1.5;   // rendered after the last note: releases, echoes and reverbs
constexpr int kStrikes = 10;
constexpr double kStrikeSpacing = 0.6;
constexpr double kAgainSpacing = 3.3; // the key pressed again, long after the press before rang out
constexpr int kPresses = 3;
constexpr double kLaterNoteAt = 5.0;  // the later identical notes of the first-note gestures
constexpr double kLaterSpacing = 3.0;   // long enough for a reverb's tail to die away
constexpr int kLaterNotes = 6;          // detuned oscillators start each note at phases of their own
constexpr double kSingleHold = 1.2;   // a single key's length: the slowest attack has arrived
constexpr double kControlAt = 1.5;   // when the mod wheel or the pressure goes to the top
constexpr double kBendUpAt = 1.0;
constexpr double kBendDownAt = 1.8;

enum class Gesture {
    kChord, kLowChord, kArpeggio, kRun, kRepeat, kRepeatHigh, kAgain, kVelocity30, kVelocity100, kVelocity127,
    kBend, kBentUp, kBentDown, kHeldKey, kPedal, kModWheel, kPressure, kFirstNote, kRestored,
};
constexpr Gesture kGestures[] = {Gesture::kChord,       Gesture::kLowChord,   Gesture::kArpeggio,
                                 Gesture::kRun,         Gesture::kRepeat,     Gesture::kRepeatHigh,
                                 Gesture::kAgain,
                                 Gesture::kVelocity30,  Gesture::kVelocity100, Gesture::kVelocity127,
                                 Gesture::kBend,        Gesture::kBentUp,     Gesture::kBentDown,
                                 Gesture::kHeldKey,     Gesture::kPedal,
                                 Gesture::kModWheel,    Gesture::kPressure,   Gesture::kFirstNote};
const char* const kDeliveries[] = {"host", "processor"};

// At a rate other than the bank's own (48 kHz), the gestures whose sound hangs on the rate (the
// engine's rate-scaled times, glides and coefficients), in the host's delivery: the wheels' and
// the delivery's paths do not change with it.
constexpr Gesture kRateGestures[] = {Gesture::kRepeat,      Gesture::kAgain,       Gesture::kVelocity30,
                                     Gesture::kVelocity100, Gesture::kVelocity127, Gesture::kBend,
                                     Gesture::kBentUp,      Gesture::kBentDown,    Gesture::kHeldKey,
                                     Gesture::kPedal,       Gesture::kPressure,    Gesture::kFirstNote};

bool AtOtherRate()
{
    return RateHz() != kDefaultRate;
}

std::vector<Gesture> PlayedGestures()
{
    return AtOtherRate() ? std::vector<Gesture>(std::begin(kRateGestures), std::end(kRateGestures))
                         : std::vector<Gesture>(std::begin(kGestures), std::end(kGestures));
}

bool Played(Gesture gesture)
{
    const std::vector<Gesture> played = PlayedGestures();
    return std::find(played.begin(), played.end(), gesture) != played.end();
}

std::vector<std::string> PlayedDeliveries()
{
    return AtOtherRate() ? std::vector<std::string>{kDeliveries[0]}
                         : std::vector<std::string>(std::begin(kDeliveries), std::end(kDeliveries));
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// What a preset's comment promises a player, read from its words.
struct Promise {
    int bendSemitones = kDefaultBendSemitones; // "bends N semitones"
    bool flatVelocity = false;                  // "at every velocity": a pad or an effect that stays flat
    bool mentionsVelocity = false;
    std::string wheel;                          // what follows "mod wheel" up to the clause's end
    std::string pressure;                       // what follows "pressure" up to the clause's end
};

// What the comment says after the words, up to the end of its clause.
std::string SentenceAfter(const std::string& text, const std::string& words)
{
    const size_t at = text.find(words);
    if (at == std::string::npos)
        return {};
    const size_t end = text.find_first_of(".,;", at);
    return text.substr(at + words.size(), end == std::string::npos ? std::string::npos : end - at - words.size());
}

Promise PromiseOf(const FactoryPreset& preset)
{
    const std::string comment = Lower(preset.patch.comment);
    Promise promise;
    if (const size_t at = comment.find("bends "); at != std::string::npos)
        promise.bendSemitones = std::atoi(comment.c_str() + at + 6);
    promise.mentionsVelocity = comment.find("velocity") != std::string::npos;
    promise.flatVelocity = comment.find("every velocity") != std::string::npos;
    promise.wheel = SentenceAfter(comment, "mod wheel");
    promise.pressure = SentenceAfter(comment, "pressure");
    return promise;
}

// The kinds of presets a musician plays dynamically; the others may stay flat when they say so.
bool PlayedDynamically(const FactoryPreset& preset)
{
    static const char* const kinds[] = {"Keys", "Bass", "Lead", "Drums"};
    return std::find(std::begin(kinds), std::end(kinds), preset.patch.type) != std::end(kinds);
}

// Whether the preset's delay repeats what it played.
bool HasEcho(const FactoryPreset& preset)
{
    const auto found = preset.record.parameters.find("DRY_WET_DELAY");
    return found != preset.record.parameters.end() && found->second > 0.0f;
}

// The key a single-note gesture plays: a bass an octave lower.
int KeyOf(const FactoryPreset& preset)
{
    return preset.patch.type == "Bass" ? 48 : 60;
}

struct Phrase {
    MidiPhrase midi;
    double seconds = 0.0;
};

// One note after another from kStart on, each `length` long, a step apart: when the line ends.
template <size_t N>
double AddLine(MidiPhrase& midi, const int (&notes)[N], double step, double length)
{
    double at = kStart;
    for (const int note : notes) {
        midi.AddNote(note, at, length);
        at += step;
    }
    return at;
}

Phrase PhraseOf(Gesture gesture, int key)
{
    Phrase phrase;
    MidiPhrase& midi = phrase.midi;
    switch (gesture) {
    case Gesture::kChord:
    case Gesture::kLowChord:
        for (const int note : gesture == Gesture::kChord ? std::vector<int>(std::begin(kChord), std::end(kChord))
                                                         : std::vector<int>(std::begin(kLowChord), std::end(kLowChord)))
            midi.AddNote(note, kStart, 1.2);
        phrase.seconds = kStart + 1.2 + kTail;
        break;
    case Gesture::kArpeggio:
        phrase.seconds = AddLine(midi, kArpeggio, 0.12, 0.24) + kTail;
        break;
    case Gesture::kRun:
        phrase.seconds = AddLine(midi, kRun, 0.09, 0.08) + kTail;
        break;
    case Gesture::kRepeat:
    case Gesture::kRepeatHigh:
        for (int strike = 0; strike < kStrikes; ++strike)
            midi.AddNote(gesture == Gesture::kRepeat ? key : key + 12, kStart + kStrikeSpacing * strike, 0.3);
        phrase.seconds = kStart + kStrikeSpacing * kStrikes + kTail;
        break;
    case Gesture::kAgain:
        for (int press = 0; press < kPresses; ++press)
            midi.AddNote(key, kStart + kAgainSpacing * press, 0.8);
        phrase.seconds = kStart + kAgainSpacing * (kPresses - 1) + 0.8 + 0.5;
        break;
    case Gesture::kVelocity30:
    case Gesture::kVelocity100:
    case Gesture::kVelocity127:
        midi.AddNote(key, kStart, kSingleHold,
                     gesture == Gesture::kVelocity30 ? 30 : gesture == Gesture::kVelocity100 ? 100 : 127);
        phrase.seconds = kStart + kSingleHold + 0.5;
        break;
    case Gesture::kBend:
        midi.AddNote(key, kStart, 2.3);
        midi.AddPitchBend(16383, kBendUpAt);
        midi.AddPitchBend(0, kBendDownAt);
        midi.AddPitchBend(8192, 2.7);
        phrase.seconds = 3.0;
        break;
    case Gesture::kBentUp:
    case Gesture::kBentDown:
        // The wheel at its end before the key: against velocity 100's key at the wheel's centre,
        // the same moment of the note (a drum's falling pitch, a riser's rising one) bent.
        midi.AddPitchBend(gesture == Gesture::kBentUp ? 16383 : 0, 0.1);
        midi.AddNote(key, kStart, kSingleHold);
        phrase.seconds = kStart + kSingleHold + 0.5;
        break;
    case Gesture::kHeldKey:
        // As long as the bent key, and the pedal's reference.
        midi.AddNote(key, kStart, 2.3);
        phrase.seconds = 3.0;
        break;
    case Gesture::kPedal:
        midi.AddController(64, 127, 0.15);
        midi.AddNote(key, kStart, 0.4);
        midi.AddController(64, 0, 1.7);
        phrase.seconds = 2.5;
        break;
    case Gesture::kModWheel:
        // The wheel at the top before the key: against velocity 100's key with the wheel down, the
        // same moments of the note (a pluck is gone before a wheel moved under it is heard).
        midi.AddController(1, 127, 0.1);
        midi.AddNote(key, kStart, kSingleHold);
        phrase.seconds = kStart + kSingleHold + 0.5;
        break;
    case Gesture::kPressure:
        midi.AddPressure(0, 0.1);
        midi.AddNote(key, kStart, 2.5);
        midi.AddPressure(127, kControlAt);
        phrase.seconds = 3.2;
        break;
    case Gesture::kFirstNote:
    case Gesture::kRestored:
        // On the very first sample of playback.
        midi.AddNote(key, 0.0, kSingleHold);
        for (int later = 0; later < kLaterNotes; ++later)
            midi.AddNote(key, kLaterNoteAt + kLaterSpacing * later, kSingleHold);
        phrase.seconds = kLaterNoteAt + kLaterSpacing * (kLaterNotes - 1) + 1.5;
        break;
    }
    return phrase;
}

// ---- measures ---------------------------------------------------------------------------------

double LevelDb(const std::vector<float>& mid, double from, double to)
{
    return ToDecibels(LoudestRms(mid, At(from), At(to)));
}

// Where a note starts sounding: the first sample above a thousandth of the stretch's peak.
size_t Onset(const std::vector<float>& samples, size_t from, size_t to)
{
    float peak = 0.0f;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        if (std::abs(samples[i]) > 1e-3f * peak)
            return i;
    return from;
}

// The pitches (Hz) of the stretch's 50 ms windows, searched around the expected frequency.
std::vector<double> Pitches(const std::vector<float>& mid, double from, double to, double expected,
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
std::vector<double> WindowPitches(const std::vector<float>& mid, double from, double to, double expected)
{
    std::vector<double> pitches;
    for (double at = from; at + 0.02 <= to; at += 0.02)
        pitches.push_back(AudioMeasures::Pitch(mid, At(at), At(0.02), Rate(), 0.03, expected / 4.5,
                                               std::min(expected * 1.7, 0.4 * Rate())));
    return pitches;
}

// The windows where both renders have a pitch: how far the second stands from the first (cents).
std::vector<double> PairedDifferences(const std::vector<double>& reference, const std::vector<double>& other)
{
    std::vector<double> cents;
    for (size_t i = 0; i < reference.size() && i < other.size(); ++i)
        if (reference[i] > 0.0 && other[i] > 0.0)
            cents.push_back(1200.0 * std::log2(other[i] / reference[i]));
    return cents;
}

// How far the pitch of one render swings about another's at the same moments (the standard deviation
// of the paired differences, cents): a vibrato the other has not, whatever both share.
double PairedSpread(const std::vector<double>& reference, const std::vector<double>& other)
{
    const std::vector<double> cents = PairedDifferences(reference, other);
    if (cents.size() < 4)
        return 0.0;
    const double mean = std::accumulate(cents.begin(), cents.end(), 0.0) / static_cast<double>(cents.size());
    double spread = 0.0;
    for (const double value : cents)
        spread += (value - mean) * (value - mean);
    return std::sqrt(spread / static_cast<double>(cents.size()));
}

// How far one render's pitch stands from another's at the same moments (cents): the median over the
// windows where both have one; 0 when fewer than half of them do.
double PairedCents(const std::vector<double>& reference, const std::vector<double>& bent)
{
    std::vector<double> cents = PairedDifferences(reference, bent);
    if (cents.empty() || cents.size() * 2 < reference.size())
        return 0.0;
    std::sort(cents.begin(), cents.end());
    return cents[cents.size() / 2];
}

// How far the pitch wanders (standard deviation of the 20 ms windows' pitches, in cents).
double PitchSpreadCents(const std::vector<float>& mid, double from, double to, double expected)
{
    const std::vector<double> pitches = Pitches(mid, from, to, expected, 0.02);
    if (pitches.size() < 4)
        return 0.0;
    std::vector<double> cents;
    for (const double pitch : pitches)
        cents.push_back(1200.0 * std::log2(pitch / expected));
    const double mean = std::accumulate(cents.begin(), cents.end(), 0.0) / static_cast<double>(cents.size());
    double spread = 0.0;
    for (const double value : cents)
        spread += (value - mean) * (value - mean);
    return std::sqrt(spread / static_cast<double>(cents.size()));
}

double CentroidHz(const std::vector<float>& mid, double from)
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
Stretch StretchOf(const std::vector<float>& mid, double from, double to, double expected)
{
    return Stretch{LevelDb(mid, from, to), HarmonicSpectrum(mid, At(from), At(to), Rate()).CentroidHz(kAnalysedHz),
                   PitchSpreadCents(mid, from, to, expected)};
}

// What a controller did to a held note, against the promise of the comment ("vibrato",
// "brighter", "filter", "louder", "tremolo"): empty when kept, else what is missing.
std::string Kept(const std::string& promise, const Stretch& before, const Stretch& after)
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

// ---- the bank's figures -------------------------------------------------------------------------

// One preset in one delivery: the figures of every gesture.
struct PlayFigures {
    const FactoryPreset* preset = nullptr;
    std::string delivery;
    std::vector<std::string> failedRuns;
    double chordPeakDb = -200.0, lowChordPeakDb = -200.0, arpeggioPeakDb = -200.0, runPeakDb = -200.0;
    size_t clipped = 0;
    double restrikeWorstDb = 0.0; // the quietest strike against the first, at the key or an octave up
    double againDb = 0.0;         // the press furthest from the first
    double velocity30Db = -200.0, velocity100Db = -200.0, velocity127Db = -200.0;
    double velocity30Centroid = 0.0, velocity127Centroid = 0.0; // the spectrum's centre: brightness
    // The wheel moved under a held key: each window's pitch, against the key held without it.
    std::vector<double> heldUpWindows, heldDownWindows, bendUpWindows, bendDownWindows;
    double HeldBendUpCents() const { return PairedCents(heldUpWindows, bendUpWindows); }
    double HeldBendDownCents() const { return PairedCents(heldDownWindows, bendDownWindows); }
    // Keys struck with the wheel at rest (velocity 100's) or at either end: each window's pitch.
    std::vector<double> centreWindows, bentUpWindows, bentDownWindows;
    std::vector<double> wheelWindows; // the key struck with the mod wheel at the top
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
    double pedalDb = -200.0, heldDb = -200.0, pedalUpDb = -200.0;
    Stretch wheelOff, wheelOn, pressureOff, pressureOn;
    double firstEarlyDb = 0.0, firstLoudestDb = 0.0;       // first note against the later one
    double restoredEarlyDb = 0.0, restoredLoudestDb = 0.0; // the same after a state restore
    double firstGlideCents = 0.0; // how far the first note starts from its pitch, against a later one

    int Key() const { return KeyOf(*preset); }
    double Expected() const
    {
        return MidiFrequency(Key()) * std::pow(2.0, BankExpectations::ExpectationOf(*preset).pitchSemitones / 12.0);
    }
    bool Pitched() const { return BankExpectations::ExpectationOf(*preset).tonal && HasPitch(); }
};

// The first note's start (its first 30 ms from where it starts sounding, a later note's from the
// same place after its own note-on) and its loudest 50 ms, against the nearest of the later notes:
// oscillators that start each note at phases of their own make later notes differ among themselves.
void MeasureFirstNote(const std::vector<float>& mid, double& earlyDb, double& loudestDb)
{
    const size_t first = Onset(mid, 0, At(0.1));
    const auto early = [&](size_t onset) { return ToDecibels(AudioMeasures::Rms(mid, onset, onset + At(0.03))); };
    const auto nearest = [](double current, double difference) {
        return std::abs(difference) < std::abs(current) ? difference : current;
    };
    earlyDb = loudestDb = 200.0;
    // A slow attack's first 30 ms lie far under the note: nothing a listener takes for its start.
    const bool audibleStart = early(first) > LevelDb(mid, 0.0, kSingleHold) - 20.0;
    if (!audibleStart)
        earlyDb = 0.0;
    for (int later = 0; later < kLaterNotes; ++later) {
        const double at = kLaterNoteAt + kLaterSpacing * later;
        if (audibleStart)
            earlyDb = nearest(earlyDb, early(first) - early(first + At(at)));
        loudestDb = nearest(loudestDb, LevelDb(mid, 0.0, kSingleHold) - LevelDb(mid, at, at + kSingleHold));
    }
}

void Measure(PlayFigures& figures, Gesture gesture, const WaveChannels& wave)
{
    const std::vector<float> mid = Mid(wave);
    const double expected = figures.Expected();
    figures.clipped += Clipped(wave);
    switch (gesture) {
    case Gesture::kChord: figures.chordPeakDb = ToDecibels(Peak(wave)); break;
    case Gesture::kLowChord: figures.lowChordPeakDb = ToDecibels(Peak(wave)); break;
    case Gesture::kArpeggio: figures.arpeggioPeakDb = ToDecibels(Peak(wave)); break;
    case Gesture::kRun: figures.runPeakDb = ToDecibels(Peak(wave)); break;
    case Gesture::kRepeat:
    case Gesture::kRepeatHigh: {
        const double first = LevelDb(mid, kStart, kStart + 0.3);
        for (int strike = 1; strike < kStrikes; ++strike) {
            const double at = kStart + kStrikeSpacing * strike;
            figures.restrikeWorstDb = std::min(figures.restrikeWorstDb, LevelDb(mid, at, at + 0.3) - first);
        }
        break;
    }
    case Gesture::kAgain:
        for (int press = 1; press < kPresses; ++press) {
            const double at = kStart + kAgainSpacing * press;
            const double difference = LevelDb(mid, at, at + 0.8) - LevelDb(mid, kStart, kStart + 0.8);
            if (std::abs(difference) > std::abs(figures.againDb))
                figures.againDb = difference;
        }
        break;
    case Gesture::kVelocity30:
    case Gesture::kVelocity100:
    case Gesture::kVelocity127: {
        const double level = LevelDb(mid, kStart, kStart + kSingleHold + 0.2);
        if (gesture == Gesture::kVelocity100) {
            figures.centreWindows = WindowPitches(mid, kStart + 0.05, kStart + 0.45, expected);
            figures.wheelOff = Stretch{LevelDb(mid, kStart, kStart + 0.5), CentroidHz(mid, kStart + 0.02), 0.0};
        }
        (gesture == Gesture::kVelocity30 ? figures.velocity30Db
                                         : gesture == Gesture::kVelocity100 ? figures.velocity100Db : figures.velocity127Db) =
            level;
        if (gesture == Gesture::kVelocity30)
            figures.velocity30Centroid = CentroidHz(mid, kStart + 0.02);
        else if (gesture == Gesture::kVelocity127)
            figures.velocity127Centroid = CentroidHz(mid, kStart + 0.02);
        break;
    }
    case Gesture::kBend: {
        const double range = std::pow(2.0, PromiseOf(*figures.preset).bendSemitones / 12.0);
        figures.bendUpWindows = WindowPitches(mid, kBendUpAt + 0.35, kBendDownAt - 0.05, expected * range);
        figures.bendDownWindows = WindowPitches(mid, kBendDownAt + 0.35, 2.55, expected / range);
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
        figures.heldUpWindows = WindowPitches(mid, kBendUpAt + 0.35, kBendDownAt - 0.05, expected * range);
        figures.heldDownWindows = WindowPitches(mid, kBendDownAt + 0.35, 2.55, expected / range);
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
    }
}

void PrintTable(const std::vector<PlayFigures>& bank)
{
    std::printf("[play] %-16s %-9s %6s %6s %6s %6s %6s %5s %6s %5s %6s %6s %6s %6s %6s %6s %5s %5s %5s %5s\n",
                "preset", "delivery", "chord", "low", "arp", "run", "strike", "again", "v100", "v30", "bright", "up",
                "down", "bentup", "bentdn", "pedal", "first", "rest", "glide", "clip");
    for (const PlayFigures& f : bank)
        std::printf("[play] %-16.16s %-9s %6.1f %6.1f %6.1f %6.1f %6.1f %5.1f %6.1f %5.1f %6.2f %6.1f %6.1f %6.1f %6.1f "
                    "%6.1f %5.1f %5.1f %5.0f %5zu\n",
                    f.preset->patch.name.c_str(), f.delivery.c_str(), f.chordPeakDb, f.lowChordPeakDb, f.arpeggioPeakDb,
                    f.runPeakDb, f.restrikeWorstDb, f.againDb, f.velocity100Db, f.velocity30Db - f.velocity127Db,
                    f.velocity127Centroid / std::max(f.velocity30Centroid, 1.0), f.HeldBendUpCents(), f.HeldBendDownCents(),
                    f.BentUpCents(), f.BentDownCents(), f.pedalDb - f.heldDb, f.firstEarlyDb,
                    f.restoredEarlyDb, f.firstGlideCents, f.clipped);
    std::printf("[play] %-16s %-9s %8s %8s %8s %8s %8s %8s\n", "preset", "delivery", "wheel", "wheel+", "centre",
                "centre+", "press", "press+");
    for (const PlayFigures& f : bank)
        std::printf("[play] %-16.16s %-9s %8.1f %8.1f %8.0f %8.0f %8.0f %8.0f\n", f.preset->patch.name.c_str(),
                    f.delivery.c_str(), f.wheelOff.spreadCents, f.WheelOn().spreadCents, f.wheelOff.centroidHz,
                    f.wheelOn.centroidHz, f.pressureOff.centroidHz, f.pressureOn.centroidHz);
}

// Every preset played once per process in every gesture and delivery; the state a first
// render left is restored into a new instance for the last gesture.
const std::vector<PlayFigures>& BankPlayed()
{
    static const std::vector<PlayFigures> bank = [] {
        const auto scratch = Scratch("orvex_bankplay");
        std::vector<PlayFigures> figures;
        std::vector<Render> renders;
        struct Job {
            size_t entry;
            Gesture gesture;
        };
        std::vector<Job> jobs;
        const auto add = [&](size_t entry, Gesture gesture, const std::string& state, const std::string& extra) {
            const PlayFigures& f = figures[entry];
            const Phrase phrase = PhraseOf(gesture, f.Key());
            const std::string stem =
                f.preset->patch.name + "." + f.delivery + "." + std::to_string(static_cast<int>(gesture));
            const auto midi = scratch / (stem + ".mid");
            WriteBytes(midi, phrase.midi.FileBytes());
            Render render;
            render.wav = scratch / (stem + ".wav");
            render.command = StateRender(state, midi, phrase.seconds, render.wav) + " --controllers " + f.delivery + extra;
            renders.push_back(std::move(render));
            jobs.push_back({entry, gesture});
        };
        const auto savedState = [&](size_t entry) {
            return scratch / (figures[entry].preset->patch.name + "." + figures[entry].delivery + ".state");
        };
        for (const FactoryPreset& preset : BankFixture::Bank().Presets())
            for (const std::string& delivery : PlayedDeliveries()) {
                PlayFigures entry;
                entry.preset = &preset;
                entry.delivery = delivery;
                figures.push_back(std::move(entry));
                const std::string path = BankFixture::GeneratedPath(preset.patch.name);
                for (const Gesture gesture : PlayedGestures())
                    add(figures.size() - 1, gesture, path,
                        gesture == Gesture::kFirstNote ? " --save-state " + ShellWord(savedState(figures.size() - 1).string())
                                                       : std::string());
            }
        RenderAll(renders);
        const size_t firstRound = renders.size();
        for (size_t entry = 0; entry < figures.size(); ++entry)
            add(entry, Gesture::kRestored, savedState(entry).string(), "");
        std::vector<Render> restored(std::make_move_iterator(renders.begin() + static_cast<long>(firstRound)),
                                     std::make_move_iterator(renders.end()));
        RenderAll(restored);
        std::move(restored.begin(), restored.end(), renders.begin() + static_cast<long>(firstRound));
        for (size_t index = 0; index < renders.size(); ++index) {
            PlayFigures& entry = figures[jobs[index].entry];
            const Render& render = renders[index];
            if (render.run.status != 0 || render.wave.channels.empty()) {
                entry.failedRuns.push_back(render.command + "\n" + render.run.output);
                continue;
            }
            Measure(entry, jobs[index].gesture, render.wave);
        }
        std::filesystem::remove_all(scratch);
        PrintTable(figures);
        return figures;
    }();
    return bank;
}

class BankPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const PlayFigures& entry : BankPlayed())
            ASSERT_TRUE(entry.failedRuns.empty()) << entry.preset->patch.name << ": " << entry.failedRuns.front();
    }
};

TEST_F(BankPlay, ChordsArpeggiosAndRunsStayUnderFullScale)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(entry.preset->patch.name + " (" + entry.delivery + ")");
        EXPECT_EQ(entry.clipped, 0u);
        if (Played(Gesture::kChord)) {
            EXPECT_LT(entry.chordPeakDb, 0.0) << "six-note chord";
            EXPECT_LT(entry.lowChordPeakDb, 0.0) << "low chord";
            EXPECT_LT(entry.arpeggioPeakDb, 0.0) << "arpeggio";
            EXPECT_LT(entry.runPeakDb, 0.0) << "run";
        }
        EXPECT_NEAR(entry.velocity100Db, kSingleNoteDb, kSingleNoteBandDb) << "a single key at velocity 100";
    }
}

TEST_F(BankPlay, ARingingKeyStruckAgainKeepsItsLevel)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(entry.preset->patch.name + " (" + entry.delivery + ")");
        EXPECT_GE(entry.restrikeWorstDb, -kRestrikeDropDb) << "the quietest of ten strikes";
        EXPECT_LE(std::abs(entry.againDb), kAgainDb) << "the key pressed again";
    }
}

TEST_F(BankPlay, DynamicPresetsFollowVelocityAndEveryCommentSaysHow)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(entry.preset->patch.name + " (" + entry.delivery + ")");
        const Promise promise = PromiseOf(*entry.preset);
        EXPECT_TRUE(promise.mentionsVelocity) << "the comment does not say what velocity does: "
                                              << entry.preset->patch.comment;
        if (promise.flatVelocity) {
            EXPECT_FALSE(PlayedDynamically(*entry.preset)) << "a " << entry.preset->patch.type << " is played dynamically";
            continue;
        }
        EXPECT_LE(entry.velocity30Db, entry.velocity127Db - kVelocityRangeDb)
            << "velocity 30: " << entry.velocity30Db << " dB, 127: " << entry.velocity127Db << " dB";
    }
}

// A key struck with the wheel at either end sounds its range away from one struck at rest, at the
// same moments of the note (a drum's falling pitch, a riser's rising one, a sequence's steps, a
// vibrato's swing), in every preset whose keys have a pitch; and a sounding held key follows
// the wheel moved under it, against the key held without it.
TEST_F(BankPlay, ThePitchWheelBendsEveryPitchedPresetByItsRange)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(entry.preset->patch.name + " (" + entry.delivery + ")");
        const double range = 100.0 * PromiseOf(*entry.preset).bendSemitones;
        if (BankExpectations::ExpectationOf(*entry.preset).tonal) {
            ASSERT_TRUE(entry.HasPitch()) << "no pitch found";
        }
        // Where the held key still sounds with a pitch of its own (a pluck or a drum has gone by then,
        // an echo mixes in the key's pitch from before the move).
        if (entry.heldDb > entry.velocity100Db - 30.0 && entry.HeldBendUpCents() != 0.0 && !HasEcho(*entry.preset)) {
            EXPECT_NEAR(entry.HeldBendUpCents(), range, kBendToleranceCents) << "moved full up under the held key";
            EXPECT_NEAR(entry.HeldBendDownCents(), -range, kBendToleranceCents) << "moved full down under the held key";
        }
        if (entry.HasPitch()) {
            EXPECT_NEAR(entry.BentUpCents(), range, kBendToleranceCents) << "struck full up";
            EXPECT_NEAR(entry.BentDownCents(), -range, kBendToleranceCents) << "struck full down";
        }
    }
}

TEST_F(BankPlay, TheSustainPedalHoldsAReleasedKey)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(entry.preset->patch.name + " (" + entry.delivery + ")");
        if (entry.heldDb < entry.velocity100Db - 40.0)
            continue; // nothing rings by then, held or not (a drum)
        EXPECT_NEAR(entry.pedalDb, entry.heldDb, kPedalHoldDb) << "0.3 s after the key was let go under the pedal";
    }
}

TEST_F(BankPlay, TheModWheelAndPressureDoWhatTheCommentSays)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(entry.preset->patch.name + " (" + entry.delivery + ")");
        const Promise promise = PromiseOf(*entry.preset);
        if (Played(Gesture::kModWheel)) {
            const std::string wheel = Kept(promise.wheel, entry.wheelOff, entry.WheelOn());
            EXPECT_TRUE(wheel.empty()) << "mod wheel: " << wheel;
        }
        if (!promise.pressure.empty()) {
            const std::string pressure = Kept(promise.pressure, entry.pressureOff, entry.pressureOn);
            EXPECT_TRUE(pressure.empty()) << "pressure: " << pressure;
        }
    }
}

// Default's wheel brings in a vibrato.
TEST_F(BankPlay, DefaultsWheelAddsVibrato)
{
    if (!Played(Gesture::kModWheel))
        GTEST_SKIP() << "the mod wheel is played at the bank's own rate";
    for (const PlayFigures& entry : BankPlayed()) {
        if (entry.preset->patch.name != "Default")
            continue;
        SCOPED_TRACE(entry.delivery);
        EXPECT_NE(PromiseOf(*entry.preset).wheel.find("vibrato"), std::string::npos);
        EXPECT_TRUE(Kept("vibrato", entry.wheelOff, entry.WheelOn()).empty())
            << Kept("vibrato", entry.wheelOff, entry.WheelOn());
    }
}

TEST_F(BankPlay, TheFirstNoteSoundsAsALaterOneDoes)
{
    for (const PlayFigures& entry : BankPlayed()) {
        SCOPED_TRACE(entry.preset->patch.name + " (" + entry.delivery + ")");
        EXPECT_LE(std::abs(entry.firstEarlyDb), kFirstNoteDb) << "its first 30 ms after the preset's load";
        EXPECT_LE(std::abs(entry.firstLoudestDb), kFirstNoteDb) << "its loudest 50 ms after the preset's load";
        EXPECT_LE(std::abs(entry.restoredEarlyDb), kFirstNoteDb) << "its first 30 ms after a state restore";
        EXPECT_LE(std::abs(entry.restoredLoudestDb), kFirstNoteDb) << "its loudest 50 ms after a state restore";
        if (entry.Pitched()) {
            EXPECT_LE(std::abs(entry.firstGlideCents), 25.0) << "its start glides in from another key";
        }
    }
}

} // namespace
