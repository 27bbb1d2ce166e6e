#pragma once

#include "FactoryBank.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What the bank's sound checks expect of a preset: by its type, and where a
// preset differs on purpose, why.
namespace BankExpectations {

using Ondrel::PresetGen::FactoryPreset;

constexpr double kMaxSpreadDb = 9.0;      // loudest key against the quietest: sound presets up to 6.4, faults 14-24
constexpr double kDefaultSpreadDb = 2.0;  // Default: within +-1 dB
constexpr double kMaxLiftDb = 12.0;       // over the 1/n law: resonant or octave-doubled up to 11, a whistle 26
constexpr double kMaxNonHarmonicDb = -30.0; // frequency modulation's lines -36

// A preset's own bound on a figure, over the bank's, and why it needs one.
struct OwnBound {
    double limitDb;
    const char* why;
};

// The bound `presets` give the preset `name` (at least `bound`), else `bound`; `why` then tells why.
inline double BoundFor(const std::map<std::string, OwnBound>& presets, const std::string& name, double bound,
                       std::string& why)
{
    const auto own = presets.find(name);
    if (own == presets.end())
        return bound;
    why = own->second.why;
    return std::max(bound, own->second.limitDb);
}

// What a preset is checked for; the defaults by type, changed below where a preset
// differs on purpose.
struct Expectation {
    std::vector<int> keys{36, 48, 60, 72, 84};
    double holdSeconds = 0.6;
    bool tonal = true;             // pitch, harmonics and lines checked
    double pitchSemitones = 0.0;   // where the fundamental sits against the key
    double maxLiftDb = kMaxLiftDb;
    double maxNonHarmonicDb = kMaxNonHarmonicDb;
    double maxSpreadDb = kMaxSpreadDb;
    std::string outOfBand;         // why the level at C4 keeps out of the bank's band
};

inline Expectation ByType(const std::string& type)
{
    Expectation expectation;
    if (type == "Template") {
        expectation.maxSpreadDb = kDefaultSpreadDb;
    } else if (type == "Bass") {
        expectation.keys = {28, 36, 48, 60};
    } else if (type == "Lead") {
        expectation.keys = {48, 60, 72, 84, 96};
    } else if (type == "Pad") {
        expectation.keys = {36, 48, 60, 72};
        expectation.holdSeconds = 1.5;
    } else if (type == "Drums") {
        expectation.keys = {36, 48, 60};
        expectation.tonal = false;
    } else if (type == "Sound Effects" || type == "Sequence") {
        // Noise, drifting or stepping pitch: heard over a longer key, not as one tone.
        expectation.keys = {48, 60, 72};
        expectation.tonal = false;
        expectation.holdSeconds = 1.5;
    }
    return expectation;
}

// The presets that differ from their type on purpose, and why.
inline const std::map<std::string, std::function<void(Expectation&)>>& Differences()
{
    static const std::map<std::string, std::function<void(Expectation&)>> differences{
        // Three saws in octaves: the upper saws' fundamentals stand on harmonics 2 and 4.
        {"Buzz Saw", [](Expectation& e) { e.maxLiftDb = 20.0; }},
        // The high-pass thins the fundamental of the low keys on purpose.
        {"Bright Air", [](Expectation& e) { e.maxLiftDb = 18.0; }},
        // Hard sync: the synced oscillator's formant stands over the harmonic law (Sync Growl keeps
        // its master under it, whose fundamental carries the key).
        {"Sync Sweep", [](Expectation& e) { e.maxLiftDb = 45.0; }},
        // Synced saws too: their power stands at harmonics 3-4, over a quiet saw at the key.
        {"Unison Stack", [](Expectation& e) { e.maxLiftDb = 24.0; }},
        // A riser: its pitch is its key once the attack has risen.
        {"Rising Sweep", [](Expectation& e) { e.tonal = true; e.holdSeconds = 1.5; }},
        // A tuned tom: its ringing filter follows the key.
        {"Filter Tom", [](Expectation& e) { e.tonal = true; e.maxLiftDb = 30.0; }},
        // Ring-modulated bells: the sum and difference of two sines, no harmonic series of the key.
        {"Ring Cathedral", [](Expectation& e) { e.tonal = false; }},
        // The vibrato's sidebands stand a few hertz beside the line.
        {"Vibrato Whistle", [](Expectation& e) { e.maxNonHarmonicDb = -20.0; }},
        // The triangle an octave below the key carries the pitch: weight.
        {"Round Sub", [](Expectation& e) { e.pitchSemitones = -12.0; }},
        // The pulse an octave below the key carries the pitch.
        {"Soft Tube", [](Expectation& e) { e.pitchSemitones = -12.0; }},
    };
    return differences;
}

inline Expectation ExpectationOf(const FactoryPreset& preset)
{
    Expectation expectation = ByType(preset.patch.type);
    if (const auto found = Differences().find(preset.patch.name); found != Differences().end())
        found->second(expectation);
    return expectation;
}

} // namespace BankExpectations
