#pragma once

#include "MidiPhrase.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

// What the bank's play test plays on every preset, as a musician plays it at the limits
// a player reaches: chords of every voice held until the slowest attack has peaked, a
// fast run and an arpeggio, the pedal held over a run, all at velocity 127; a ringing
// key struck again and a key pressed again, eight times and more, at the preset's key,
// an octave up and at C2; velocities from 1 to 127; the wheels, the pedal and pressure;
// and the first note after a load and after a restore, against later identical ones.
namespace BankGestures {

enum class Gesture {
    kChord, kLowChord, kTwoHands, kArpeggio, kRun, kPedalRun,
    kRepeat, kRepeatHigh, kRepeatLow, kAgain, kAgainLow,
    kVelocity,
    kBend, kBentUp, kBentDown, kHeldKey, kPedal, kModWheel, kPressure,
    kFirstNote, kRestored, kRealTimeStart,
};

constexpr int kFullVelocity = 127;
constexpr int kPlayedVelocity = 100; // a key played as most keys are
constexpr int kLowKey = 36;          // C2: detuned voices beat slowest there
constexpr int kChord[] = {48, 55, 60, 64, 67, 72};             // C3 G3 C4 E4 G4 C5
constexpr int kLowChord[] = {36, 43, 48, 52};                  // C2 G2 C3 E3
constexpr int kTwoHands[] = {36, 48, 55, 60, 64, 67, 72, 76};  // C2 C3 G3 C4 E4 G4 C5 E5: every voice
constexpr int kArpeggio[] = {72, 76, 79, 84, 88, 91, 96, 91, 88, 84, 79, 76, 72}; // C5 to C7 and back
constexpr int kRun[] = {60, 62, 64, 65, 67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84,
                        83, 81, 79, 77, 76, 74, 72, 71, 69, 67, 65, 64, 62, 60}; // C4 to C6 and back
constexpr int kPedalledRun[] = {48, 52, 55, 60, 64, 67, 72, 76, 79, 76, 72, 67, 64, 60, 55, 52}; // 16 notes
constexpr double kStart = 0.3;       // the first note of most gestures
constexpr double kTail = 1.5;        // rendered after the last note: releases, echoes and reverbs
// Chords are held until the slowest attack of the bank has peaked (an attack of A seconds reaches its
// top after 1.65 A: 1.65 s for the bank's slowest), with room for a pad's swell and an echo's repeats
// to build under it.
constexpr double kChordHold = 3.5;
constexpr double kAttackTopFactor = 1.65;
constexpr double kRunStep = 0.15;    // the pedalled run: a note every 150 ms, each let go after 120 ms
constexpr double kPedalAfterRun = 1.0;
constexpr int kStrikes = 10;         // a ringing key struck again, its release ringing
constexpr double kStrikeLength = 0.3; // the shortest strike: a slow attack's is held to its top
constexpr double kStrikeRing = 0.3;   // from a strike's release to the next strike
constexpr int kPresses = 8;          // the key pressed again, long after the press before rang out
constexpr double kPressLength = 0.8;  // the shortest press
constexpr double kPressRest = 2.5;    // from a press's release to the next press
constexpr double kLaterNoteAt = 5.0; // the later identical notes of the first-note gestures
constexpr double kLaterSpacing = 3.0; // long enough for a reverb's tail to die away
constexpr int kLaterNotes = 6;       // detuned oscillators start each note at phases of their own
constexpr double kHandOverAt = 0.5;  // a real-time start hands every value over again this far into its last note
constexpr double kSingleHold = 1.2;  // a single key's length: the slowest attack has arrived
constexpr double kControlAt = 1.5;   // when the pressure goes to the top
constexpr double kBendUpAt = 1.0;    // the wheel moved under a held key: up, down, back to the centre
constexpr double kBendDownAt = 2.2;
constexpr double kBendBackAt = 3.4;
constexpr double kBendHold = 3.6;
constexpr double kBendSettle = 0.5; // a reverb's tail of the pitch before has faded under the new one

// Velocity from its softest to its hardest in seven even steps, and the velocities the other
// measures name.
constexpr int kTouchLadder[] = {1, 19, 37, 55, 73, 91, 109, 127};
constexpr int kSoftVelocity = 30;

// The gestures whose sound a controller shapes: those a host may deliver to the processor alone.
constexpr Gesture kControllerGestures[] = {Gesture::kPedalRun, Gesture::kBend,     Gesture::kBentUp,
                                           Gesture::kBentDown, Gesture::kPedal,    Gesture::kModWheel,
                                           Gesture::kPressure};
inline bool ShapedByControllers(Gesture gesture)
{
    return std::find(std::begin(kControllerGestures), std::end(kControllerGestures), gesture) !=
           std::end(kControllerGestures);
}

// The gestures a host plays in the processor's delivery alone: its real-time start, where it hands
// the processor every parameter's value with the first note, and again under a held one.
inline bool ProcessorDeliveryOnly(Gesture gesture)
{
    return gesture == Gesture::kRealTimeStart;
}

// The gestures the processor's delivery plays: those a controller shapes and the real-time start (its
// reference is the host delivery's first note: notes reach the processor alike).
inline bool PlayedInProcessorDelivery(Gesture gesture)
{
    return ShapedByControllers(gesture) || ProcessorDeliveryOnly(gesture);
}

// The key a ringing key's strikes or a key's presses play, for a preset played at `key`.
inline int StruckKey(Gesture gesture, int key)
{
    switch (gesture) {
    case Gesture::kRepeatHigh: return key + 12;
    case Gesture::kRepeatLow:
    case Gesture::kAgainLow: return kLowKey;
    default: return key;
    }
}

inline const char* NameOf(Gesture gesture)
{
    switch (gesture) {
    case Gesture::kChord: return "six-note chord C3-C5 at velocity 127";
    case Gesture::kLowChord: return "low chord C2-E3 at velocity 127";
    case Gesture::kTwoHands: return "eight-note chord C2-E5 at velocity 127";
    case Gesture::kArpeggio: return "arpeggio C5-C7 at velocity 127";
    case Gesture::kRun: return "fast run C4-C6 at velocity 127";
    case Gesture::kPedalRun: return "16-note run under the pedal at velocity 127";
    case Gesture::kRepeat: return "ringing key struck ten times";
    case Gesture::kRepeatHigh: return "ringing key an octave up struck ten times";
    case Gesture::kRepeatLow: return "ringing C2 struck ten times";
    case Gesture::kAgain: return "key pressed eight times";
    case Gesture::kAgainLow: return "C2 pressed eight times";
    case Gesture::kVelocity: return "single key";
    case Gesture::kBend: return "pitch wheel moved under a held key";
    case Gesture::kBentUp: return "key struck with the wheel up";
    case Gesture::kBentDown: return "key struck with the wheel down";
    case Gesture::kHeldKey: return "held key";
    case Gesture::kPedal: return "key let go under the pedal";
    case Gesture::kModWheel: return "key struck with the mod wheel up";
    case Gesture::kPressure: return "pressure on a held key";
    case Gesture::kFirstNote: return "first note after a preset load";
    case Gesture::kRestored: return "first note after a state restore";
    case Gesture::kRealTimeStart: return "first note of a host's real-time start";
    }
    return "gesture";
}

struct Phrase {
    MidiPhrase midi;
    double seconds = 0.0;
    std::vector<double> everyValueAt; // when the host hands the processor every parameter's value
};

// How a preset's keys are played: its key, and how long a strike and a press last so that its
// attack has reached its top (an attack of A seconds peaks after 1.65 A).
struct Touch {
    int key = 60;
    double attackSeconds = 0.0;

    double StrikeLength() const { return std::max(kStrikeLength, kAttackTopFactor * attackSeconds + 0.15); }
    double StrikeSpacing() const { return StrikeLength() + kStrikeRing; }
    double PressLength() const { return std::max(kPressLength, StrikeLength()); }
    double PressSpacing() const { return PressLength() + kPressRest; }
};

// One note after another from kStart on, each `length` long, a step apart: when the line ends.
template <size_t N>
double AddLine(MidiPhrase& midi, const int (&notes)[N], double step, double length, int velocity)
{
    double at = kStart;
    for (const int note : notes) {
        midi.AddNote(note, at, length, velocity);
        at += step;
    }
    return at;
}

template <size_t N>
double AddChord(MidiPhrase& midi, const int (&notes)[N])
{
    for (const int note : notes)
        midi.AddNote(note, kStart, kChordHold, kFullVelocity);
    return kStart + kChordHold + kTail;
}

// A gesture as a preset's keys are played; velocity for the single key.
inline Phrase PhraseOf(Gesture gesture, const Touch& touch, int velocity)
{
    const int key = touch.key;
    Phrase phrase;
    MidiPhrase& midi = phrase.midi;
    switch (gesture) {
    case Gesture::kChord: phrase.seconds = AddChord(midi, kChord); break;
    case Gesture::kLowChord: phrase.seconds = AddChord(midi, kLowChord); break;
    case Gesture::kTwoHands: phrase.seconds = AddChord(midi, kTwoHands); break;
    case Gesture::kArpeggio: phrase.seconds = AddLine(midi, kArpeggio, 0.12, 0.24, kFullVelocity) + kTail; break;
    case Gesture::kRun: phrase.seconds = AddLine(midi, kRun, 0.09, 0.08, kFullVelocity) + kTail; break;
    case Gesture::kPedalRun: {
        midi.AddController(64, 127, 0.15);
        const double end = AddLine(midi, kPedalledRun, kRunStep, 0.12, kFullVelocity);
        midi.AddController(64, 0, end + kPedalAfterRun);
        phrase.seconds = end + kPedalAfterRun + kTail;
        break;
    }
    case Gesture::kRepeat:
    case Gesture::kRepeatHigh:
    case Gesture::kRepeatLow: {
        const int struck = StruckKey(gesture, key);
        for (int strike = 0; strike < kStrikes; ++strike)
            midi.AddNote(struck, kStart + touch.StrikeSpacing() * strike, touch.StrikeLength(), kPlayedVelocity);
        phrase.seconds = kStart + touch.StrikeSpacing() * kStrikes + kTail;
        break;
    }
    case Gesture::kAgain:
    case Gesture::kAgainLow:
        for (int press = 0; press < kPresses; ++press)
            midi.AddNote(StruckKey(gesture, key), kStart + touch.PressSpacing() * press,
                         touch.PressLength(), kPlayedVelocity);
        phrase.seconds = kStart + touch.PressSpacing() * (kPresses - 1) + touch.PressLength() + 0.5;
        break;
    case Gesture::kVelocity:
        midi.AddNote(key, kStart, kSingleHold, velocity);
        phrase.seconds = kStart + kSingleHold + 0.5;
        break;
    case Gesture::kBend:
        midi.AddNote(key, kStart, kBendHold);
        midi.AddPitchBend(16383, kBendUpAt);
        midi.AddPitchBend(0, kBendDownAt);
        midi.AddPitchBend(8192, kBendBackAt);
        phrase.seconds = kStart + kBendHold + 0.4;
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
        midi.AddNote(key, kStart, kBendHold);
        phrase.seconds = kStart + kBendHold + 0.4;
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
    case Gesture::kRealTimeStart:
        // The values with the first note, and again under the last later one.
        phrase.everyValueAt = {0.0, kLaterNoteAt + kLaterSpacing * (kLaterNotes - 1) + kHandOverAt};
        [[fallthrough]];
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

} // namespace BankGestures
