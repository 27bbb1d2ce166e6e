#pragma once

#include "EngineConstants.h"
#include "modules/patching/VectorOps.h"

#include <algorithm>
#include <cstdint>

namespace Ondrel::Processor {

// One module output for one voice. A module output is an array of these (one
// per voice); a module input is a per-voice array of pointers to the feeding
// jack, null when no cable is patched.
struct JackRecord {
    int64_t staticFlag = 0;    // 1: consumers may read only the first sample of a block
    int64_t sharedFlag = 0;    // 1 on voice 0's jack: every voice reads voice 0's jack
    float* samples = nullptr;  // the current block; `history` readable samples lie before it
    int64_t history = 0;
    int64_t blockLength = 0;
    int64_t* positions = nullptr; // oscillator sync jacks only
    int64_t syncFlag = 0;         // 1 only on an oscillator's sync jack
    float frequency = 0.0f;       // oscillator sync jacks only
    float period = 0.0f;          // oscillator sync jacks only
    // 1: the block is, bit for bit, the one the jack held when the engine's last block
    // ended (set by a producer that knows; 0: not known).
    int64_t repeats = 0;

    // Points the jack at its buffer of history + block samples.
    void Attach(float* buffer, int64_t historyLength, int64_t block)
    {
        history = historyLength;
        blockLength = block;
        samples = buffer == nullptr ? nullptr : buffer + historyLength;
    }

    // Moves the end of the previous block in front of the new one.
    void ShiftHistory()
    {
        if (samples == nullptr || history <= 0)
            return;
        if (history == kHistoryLength && blockLength >= kHistoryLength) {
            // The engine's usual history: a copy of known length, without a loop.
            VectorOps::Copy(samples - kHistoryLength, samples + blockLength - kHistoryLength, kHistoryLength);
            return;
        }
        if (blockLength >= history) // the history's source and its place do not overlap
            VectorOps::Copy(samples - history, samples + blockLength - history, history);
        else
            std::copy(samples + blockLength - history, samples + blockLength, samples - history);
    }

    void Fill(float value)
    {
        if (samples == nullptr)
            return;
        if (blockLength == kBlockLength)
            VectorOps::FillKnown<kBlockLength>(samples, value); // the engine's block
        else
            VectorOps::Fill(samples, value, blockLength);
    }

    // The most history and block samples a jack of the engine holds.
    static constexpr int64_t kLongestSpan = kHistoryLength + kBlockLength;
    // Whether consumers read one value from the jack: a static jack's first
    // sample, or a history and block that hold one value bit for bit.
    bool HoldsOneValue() const
    {
        if (samples == nullptr || history + blockLength > kLongestSpan)
            return false;
        return staticFlag != 0 || VectorOps::AllSameBits(samples - history, history + blockLength);
    }
    // History and block out to `kept` (kLongestSpan samples) and back.
    void CopyOut(float* kept) const { std::copy(samples - history, samples + blockLength, kept); }
    void CopyIn(const float* kept) { std::copy(kept, kept + history + blockLength, samples - history); }

    // Clears history and block.
    void Zero()
    {
        if (samples != nullptr)
            std::fill(samples - history, samples + blockLength, 0.0f);
    }

    float First() const { return samples != nullptr ? samples[0] : 0.0f; }

    // The jack a voice reads through an input: voice 0's when that one is
    // shared, else the voice's own (null when not patched).
    static const JackRecord* Source(const JackRecord* const* slots, int64_t voice)
    {
        const JackRecord* first = slots[0];
        if (first != nullptr && first->sharedFlag == 1)
            return first;
        return slots[voice];
    }

    // Which of a voice's scaled inputs carry signal: each patched jack with a
    // block and a non-zero amount goes into `sources`, the others stay null.
    // Returns whether any does; `allStatic` tells whether all of those are static.
    template <typename Slots, int64_t kInputs>
    static bool ActiveSources(const Slots (&inputs)[kInputs], const float (&amounts)[kInputs], int64_t voice,
                              const JackRecord* (&sources)[kInputs], bool& allStatic)
    {
        bool any = false;
        allStatic = true;
        for (int64_t k = 0; k < kInputs; ++k) {
            sources[k] = nullptr;
            if (amounts[k] == 0.0f) // an input turned down is not read at all
                continue;
            const JackRecord* source = Source(inputs[k], voice);
            if (source == nullptr || source->samples == nullptr)
                continue;
            sources[k] = source;
            any = true;
            allStatic = allStatic && source->staticFlag != 0;
        }
        return any;
    }
};

} // namespace Ondrel::Processor
