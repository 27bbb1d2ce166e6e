/*
 * Makes one channel of coloured noise per voice by iterating a chaotic logistic map and smoothing
 * it with a two-pole recursive filter. Init allocates the jacks and seeds every voice, so it comes
 * before Process. SetColourAndLevel derives the coefficients and gain that all voices share, while
 * map value and filter memory stay per voice and carry over between blocks.
 */
#include "NoiseGenerator.h"

#include <algorithm>

namespace Ondrel::Processor {

int NoiseGenerator::Init(NoiseGenerator& noise, const ModuleSetUp& setUp, int64_t kind, float sampleRate)
{
    const bool fromEngine = kind == kSetUpFromEngine;
    noise.voiceCount = fromEngine ? std::min<int64_t>(setUp.voiceCount, kMaxVoices) : 1;
    noise.blockLength = fromEngine ? setUp.blockLength : 44;
    noise.historyLength = fromEngine ? setUp.historyLength : 12;
    noise.bufferLength = noise.blockLength + noise.historyLength;
    // Sized for kMaxVoices whatever voiceCount is, matching the loop below.
    noise.output.Allocate(kMaxVoices, noise.historyLength, noise.blockLength);
    for (int64_t v = 0; v < kMaxVoices; ++v) {
        noise.voiceState[v] = kVoiceIdle;
        // Each voice its own start value and map parameter.
        noise.chaos[v] = 0.1 + static_cast<double>(0.01f * static_cast<float>(v));
        // A factor just under 1 caps the map's value below 1; reaching 1 would send it to 0 for
        // good.
        noise.chaosRate[v] = 0.9999999 + static_cast<double>(v) * 1e-10;
        noise.y1[v] = noise.y2[v] = 0.0;
    }
    noise.useCount = noise.enabled = noise.clearPending = 0;
    noise.gain = 1.0f;
    noise.colour = 0.0f;
    // With these coefficients the filter passes its input unchanged.
    noise.e0 = 1.0;
    noise.e1 = 0.0;
    noise.f = 0.0;
    SetSampleRate(noise, sampleRate);
    return 0;
}

void NoiseGenerator::SetColourAndLevel(NoiseGenerator& noise, float colour, float level)
{
    noise.colour = colour;
    // Uses the colour as passed, before the clamp: colour 0 gives 2 x level, 0.5 gives 3 x level.
    noise.gain = (2.0f * colour + 2.0f) * level;
    float v = colour;
    if (colour > 0.9999f) {
        // Poles on the unit circle would hold the output forever.
        v = kMaxColour;
        noise.colour = kMaxColour;
    }
    const double pole = v;
    noise.f = pole * pole;
    // (1 - pole) squared, for unity gain at DC: pole 0.5 gives e0 0.25, e1 1, f 0.25.
    noise.e0 = 1.0 - 2.0 * pole + pole * pole;
    noise.e1 = 2.0 * pole;
}

void NoiseGenerator::SetSampleRate(NoiseGenerator& noise, float sampleRate)
{
    noise.sampleRate = sampleRate;
    noise.inverseSampleRate = 1.0f / sampleRate;
}

void NoiseGenerator::Process(NoiseGenerator& noise)
{
    if (noise.enabled == 0) {
        // Zeroes the output once per request, so later disabled blocks cost nothing.
        if (noise.clearPending != 0) {
            noise.clearPending = 0;
            noise.output.ZeroAll();
        }
        return;
    }
    const int64_t voices = std::min<int64_t>(noise.voiceCount, kMaxVoices);
    for (int64_t v = 0; v < voices; ++v) {
        if (noise.voiceState[v] != kVoiceActive)
            continue;
        JackRecord& jack = noise.output[v];
        jack.ShiftHistory();
        double x = noise.chaos[v];
        const double r4 = 4.0 * noise.chaosRate[v];
        double y1 = noise.y1[v];
        double y2 = noise.y2[v];
        float* out = jack.samples;
        for (int64_t k = 0; k < noise.blockLength; ++k) {
            x = r4 * x * (1.0 - x);
            // Maps x from 0..1 to -1..1 before filtering.
            const double y = noise.e0 * (2.0 * x - 1.0) + noise.e1 * y1 - noise.f * y2;
            // Gain stays outside the filter memory, so a level change does not disturb y1 and y2.
            out[k] = static_cast<float>(y) * noise.gain;
            y2 = y1;
            y1 = y;
        }
        noise.chaos[v] = x;
        noise.y1[v] = y1;
        noise.y2[v] = y2;
    }
}

void NoiseGenerator::Free(NoiseGenerator& noise)
{
    noise.output.Free();
}

} // namespace Ondrel::Processor
