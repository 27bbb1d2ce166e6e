/*
 * Holds two constant tables from preset type to subtypes and picks between them by the plug-in's
 * kind. Each table is a function-local static built on its first use, so a plug-in that asks only
 * for its own kind builds one of them. The map sorts the types by name, whatever order the rows
 * are written in, while the subtypes keep their written order. A type with an empty list is known
 * but has no subtypes, which differs from a type that is absent.
 */
#include "Catalogue/TypeSubtypeTable.h"

#include "Catalogue/InstrumentCatalogue.h"

namespace Ondrel {

// The row order is lost: iteration gives "Bass", "Brass & Winds", "Custom", "Drums" and so on. The
// display order comes from PresetTaxonomy::InstrumentTypeOrder(), which holds the same 15 names,
// so a type added or renamed here needs the same edit there. If a type were written in two rows,
// the map would keep just one of them.
const TypeSubtypeTable::Table& TypeSubtypeTable::Instruments()
{
    static const Table table{
        {"Bass", {"Bass Line", "Hard Bass", "Plucked Bass", "Soft Bass", "Sub Bass"}},
        {"Brass & Winds",
         {"Brass Acoustic", "Brass Hybrid", "Brass Synth", "Winds Acoustic", "Winds Hybrid", "Winds Synth"}},
        {"Keys",
         {"Classic Synth Keys", "Lofi Keys", "Evolving Keys", "Percussive Keys", "Plucked Keys", "Bells", "Mallets"}},
        {"Lead",
         {"Solo Lead", "Poly Lead", "Big Lead", "Hard Lead", "Soft Lead", "Percussive Lead", "Plucked Lead",
          "Dirty Lead", "Synced Lead"}},
        {"Pad", {"Choir", "Atmosphere", "Classic Synth Pad", "Evolving Pad", "Bright Pad", "Strings Pad"}},
        {"Drums",
         {"Clap", "Cowbell", "Cymbal", "High Hat", "Kick", "Drum Kit", "Snare", "Tom", "Percussion", "Creative Drums",
          "Drum Loop"}},
        {"Sound Effects",
         {"Ambient SFX", "Nature Sounds", "Soundtrack", "Noise", "Creative SFX", "Machines", "Hit", "Sweeps", "Drone"}},
        {"Sequence", {"Arpeggio", "Rhythmic Sequence", "Noise Sequence", "Melodic Sequence"}},
        {"Strings", {"Bowed Strings", "Plucked Strings", "String Ensemble", "Guitar"}},
        {"Piano", {"Acoustic Grand", "Acoustic Upright", "Hybrid", "Percussive"}},
        {"Electric Piano", {"Clavinet", "Classic EP", "Creative EP", "Digital Piano"}},
        {"Organ", {"Combo Organ", "Synth Organ", "Tonewheel Organ", "Pipe Organ"}},
        {"Vocal", {"Real Choir", "Synth Choir", "Vocoder"}},
        {"Template", {}},
        {"Custom", {}},
    };
    return table;
}

// A subtype name alone does not identify its type: "Doubler" is under both "Delay" and "Pitch",
// "Enhancer" under both "Other" and "Stereo". "Template" is a type and also a subtype of "Other".
// Look-ups therefore need the type first.
const TypeSubtypeTable::Table& TypeSubtypeTable::Effects()
{
    static const Table table{
        {"EQ",
         {"Classic EQ", "Dynamic EQ", "Graphical EQ", "Loudness Curve", "M/S EQ", "Resonant EQ", "Telephone FX", "Tilt",
          "Vocal Presence"}},
        {"Filter",
         {"Bandpass", "Comb Filter", "Envelope Filter", "Formant", "High pass", "Low pass", "Modulated Filter",
          "Multimode Filter", "Notch Filter", "Sequenced Filter", "Static Filter", "Wah FX"}},
        {"Dynamics",
         {"Clipper", "Compressor", "De-Esser", "Ducker", "Expander", "Gate", "Glue Comp", "Limiter", "Multiband Comp",
          "Levelling", "Transient Shaper", "Wobble"}},
        {"Reverb",
         {"Ambience Reverb", "Chamber", "Church Reverb", "Early Reflections", "FX Reverb", "Gated Reverb", "Hall",
          "IR Reverb", "Non Linear", "Plate", "Reverse Reverb", "Room", "Spring", "Studio Reverb"}},
        {"Delay",
         {"Analog Delay", "Creative Delay", "Digital Delay", "Doubler", "Looper", "M/S Delay", "Modulated Delay",
          "Multi-tap Delay", "Ping-Pong Delay", "Slap Delay", "Tape Delay"}},
        {"Modulation",
         {"Chorus", "Flanger", "Rotator", "Panner", "Phaser", "Ring Mod", "Sequenced Modulation", "Tremolo", "Vibrato",
          "Frequency Shifter"}},
        {"Distortion",
         {"Bass Amp", "Bitcrusher", "Cabinet & Speaker", "Feedback", "Fuzz", "Guitar Amp", "Multiband Distortion",
          "Overdrive", "Preamp", "Saturation", "Tube Distortion", "Waveshaper"}},
        {"Pitch",
         {"Arpeggiator", "Pitch Shifter", "Doubler", "Granular", "Harmonizer", "MicroShift", "Pitch Correction",
          "Octaver", "Unison/Spread", "Vocoder", "Tape Stop"}},
        {"Utilities",
         {"Audio Repair", "Dithering", "Gain", "Metering", "Noise Reduction", "Signal Generator", "Tuner", "Modulator",
          "Phase Correction"}},
        {"FX Chain", {"Bus Processing", "Channel Strip", "Mastering", "Mixing", "Multi FX"}},
        {"Other",
         {"Enhancer", "Exciter", "Imaging", "Mechanical", "Phase Shifter", "Spectral FX", "Sub Bass", "Surround",
          "Tape", "Template", "Time Stretch", "Vinyl"}},
        {"Rhythmic", {"Gated Rhythm", "Stutter", "Beat Repeat", "Groove & Swing", "Sequenced"}},
        {"Transition", {"Sweeps", "Risers"}},
        {"Texture", {"Crackles", "Ambiance", "Slow Movement", "Reverse"}},
        {"Stereo", {"Enhancer", "Modulated Stereo"}},
        {"Experimental", {"Glitches", "Sci-Fi"}},
        {"Template", {}},
        {"Custom", {}},
    };
    return table;
}

// The kind is asked for on every call and not stored; the result refers to one of the two shared
// tables, so it stays valid after the call.
const TypeSubtypeTable::Table& TypeSubtypeTable::ForOwnKind()
{
    return InstrumentCatalogue::OwnIsEffect() ? Effects() : Instruments();
}

} // namespace Ondrel
