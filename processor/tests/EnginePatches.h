#pragma once

// Patches the golden renders and the benchmarks share, set through the
// processor's parameters as a host would.
#include "OrvexProcessor.h"

#include <cmath>
#include <vector>

namespace Ondrel::Processor::Patches {

// The parameter value of a cable from source `s` (the patch bay's numbering).
inline float Source(int64_t s) { return static_cast<float>(s + 2) / 64.0f; }

class Setter {
public:
    explicit Setter(OrvexProcessor& processor) : mProcessor(processor) {}
    void operator()(uint32_t index, float value) const { mProcessor.SetParameterValue(index, value); }

private:
    OrvexProcessor& mProcessor;
};

inline void Polyphonic(OrvexProcessor& p, float voicesKnob)
{
    const Setter set(p);
    set(253, 0.0f);
    set(254, voicesKnob);
}

// The factory preset "Default", which every new instance plays: the values
// it stores (as the plug-in sends them) where they differ from the engine's
// initial patch. A pulse wave through the low-pass ladder whose cutoff follows
// the key, 8 polyphonic voices at full master level; `voicesKnob` replaces the
// voice count where more notes are held than it has voices.
inline void DefaultPreset(OrvexProcessor& p, float voicesKnob = 7.0f / 9.0f)
{
    const Setter set(p);
    set(11, 1.0f);        // oscillator 2 FM 1 (keyboard)
    set(19, 1.0f);        // oscillator 3 FM 1 (keyboard)
    set(25, 0.83333337f); // cutoff 3000 Hz
    set(29, 0.7f);        // the filter's audio 2 (oscillator 1 pulse) at 0.5
    set(33, 0.7f);        // filter FM 1 (keyboard) at 0.5
    set(39, 0.5f);        // ADSR release 100 ms
    set(83, 0.0f);        // no vibrato
    set(116, 0.7f);       // master volume 0 dB
    set(124, 1.0f);       // low-pass 24 dB (the ladder)
    set(126, 1.0f);       // the keyboard triggers the envelopes
    set(172, 1.0f);       // keyboard hold off
    set(253, 0.0f);       // polyphonic
    set(254, voicesKnob);
}

// Oscillators 1-3 into the ladder filter, both envelopes on the keyboard
// (the ADSR also sweeps the filter), the filter through the VCA.
inline void FullVoice(OrvexProcessor& p)
{
    const Setter set(p);
    set(126, 1.0f);  // keyboard triggers the envelopes
    set(124, 0.9f);  // ladder
    set(26, 0.5f);
    set(28, 0.0f);   // no ring modulator
    set(29, 0.8f);   // oscillator 1 pulse, oscillator 2 pulse, oscillator 3 saw (the inputs' normals)
    set(30, 0.8f);
    set(31, 0.8f);
    set(32, 0.0f);   // no noise
    set(34, 0.3f);   // ADSR onto the cutoff
}

// The patch of the full-patch benchmarks: 32 polyphonic voices through three
// oscillators, noise, the filter with FM, both envelopes, the VCA, LFO
// vibrato, a voltage processor on a pulse width, the running sequencer on the
// filter and the reverb.
inline void FullPatch(OrvexProcessor& p)
{
    const Setter set(p);
    Polyphonic(p, 1.0f);
    set(126, 1.0f); // keyboard triggers the envelopes
    for (uint32_t amount : {29u, 30u, 31u, 32u})
        set(amount, 0.8f); // the filter's audio inputs (their normals: oscillators and noise)
    set(55, 0.5f);         // noise level
    set(33, 0.5f);         // filter FM from the keyboard pitch
    set(34, 0.3f);         // filter FM from the ADSR
    set(11, 0.2f);         // oscillator 2 FM from the keyboard
    set(14, 0.2f);         // oscillator 2 FM from oscillator 1's pulse (audio rate)
    set(83, 0.5f);         // vibrato from the LFO
    set(223, Source(39));  // LFO sine into voltage processor 1
    set(23, 0.5f);
    set(192, Source(31)); // voltage processor 1-2 onto oscillator 3's pulse width
    set(35, 0.3f);
    set(200, Source(52)); // sequencer row A into filter FM 3
    set(108, 0.8f);
    set(168, 1.0f); // sequencer on
    set(168, 0.0f);
    set(49, 0.5f); // reverb
    set(50, 0.5f);
}

// The full patch plus every other module: the ring modulator in high
// quality, the sample and hold and its clock, the electronic switch, the
// envelope follower, the four tracking generators with curves, all four
// voltage-processor pairs, the chorus and the stereo delay.
inline void EveryModule(OrvexProcessor& p)
{
    const Setter set(p);
    FullPatch(p);
    set(52, 1.0f); // ring modulator: oscillator 1 saw times oscillator 2 sine, oversampled
    set(53, 0.7f);
    set(128, 1.0f);
    set(195, Source(26)); // ring modulator into filter audio 3
    set(56, 0.5f);        // sample and hold of the noise on its internal clock
    set(142, 1.0f);
    set(57, 0.6f);
    set(184, Source(29)); // held value onto oscillator 2 FM 2
    set(12, 0.1f);
    set(224, Source(28)); // its clock into voltage processor 2
    set(220, Source(0));  // switch: oscillator 1 sine or oscillator 3 sine, clocked by the LFO square
    set(221, Source(10));
    set(222, Source(41));
    set(196, Source(30)); // switch into filter audio 4
    set(51, 0.3f);        // envelope follower of the filter output
    set(215, Source(15));
    set(225, Source(25)); // into voltage processor 3
    std::vector<float> curve(255);
    for (size_t i = 0; i < curve.size(); ++i)
        curve[i] = std::sin(0.05f * static_cast<float>(i));
    int32_t bytes = 1020;
    for (uint32_t k = 0; k < 4; ++k) {
        p.SetParameterData(256 + k, curve.data(), &bytes);
        set(235 + k, Source(54)); // keyboard pitch into each tracking generator
        set(70 + k, 0.8f);
        set(78 + k, 0.3f);
    }
    set(180, Source(35)); // tracking 1 onto oscillator 1 FM 3
    set(5, 0.1f);
    set(199, Source(36)); // tracking 2 onto filter FM 2
    set(226, Source(37)); // tracking 3 and 4 into voltage processors 4 and 5
    set(227, Source(38));
    for (uint32_t in = 228; in <= 230; ++in)
        set(in, Source(40 + (in - 228))); // LFO outputs into the remaining processor inputs
    set(187, Source(32)); // the other processor pairs onto a pulse width and the filter
    set(15, 0.5f);
    set(197, Source(33));
    set(182, Source(34));
    set(7, 0.5f);
    set(260, 1.0f); // chorus and delay
    set(88, 0.5f);
    set(91, 0.5f);
}

// The running sequencer plays oscillator 1 through its first FM input.
inline void Sequencer(OrvexProcessor& p)
{
    const Setter set(p);
    for (uint32_t step = 0; step < 16; ++step)
        set(92 + step, 0.5f + static_cast<float>((step * 5) % 12) / 48.0f);
    set(178, Source(50)); // pitch A onto oscillator 1
    set(200, Source(52)); // value A onto the filter
    set(35, 0.3f);
    set(108, 0.7f);
    set(168, 1.0f); // start
}

// Noise sampled and held onto the filter and oscillator 2, on its own clock.
inline void SampleAndHold(OrvexProcessor& p)
{
    const Setter set(p);
    set(56, 0.6f);
    set(142, 1.0f);
    set(57, 0.7f);
    set(199, Source(29)); // held value onto filter FM 2
    set(34, 0.4f);
    set(184, Source(29)); // and onto oscillator 2
    set(12, 0.2f);
}

// The oversampled ring modulator into the filter.
inline void RingModulator(OrvexProcessor& p)
{
    const Setter set(p);
    set(52, 1.0f);
    set(53, 0.8f);
    set(128, 1.0f); // high quality
    set(28, 0.8f);  // the filter's first input: the ring modulator (its normal)
}

// Chorus, stereo delay and reverb on the default voice.
inline void Effects(OrvexProcessor& p)
{
    const Setter set(p);
    set(260, 1.0f);
    set(88, 0.5f);
    set(91, 0.5f);
    set(89, 0.4f);
    set(90, 0.3f);
    set(49, 0.4f);
    set(50, 0.4f);
}

// Sounds with no key held: oscillator 1's saw straight into the mixer, its
// pitch swept by the free-running LFO.
inline void Drone(OrvexProcessor& p)
{
    const Setter set(p);
    set(213, Source(1));  // oscillator 1 saw into the mixer's direct input
    set(178, Source(39)); // LFO sine onto oscillator 1
    set(3, 0.4f);
    set(82, 0.4f);
}

} // namespace Ondrel::Processor::Patches
