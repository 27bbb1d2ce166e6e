#pragma once

#include "EngineConstants.h"
#include "HeldFill.h"
#include "JackRecord.h"
#include "memory/HugePageArray.h"

#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// An output jack the engine core owns (keyboard, controllers, mixer
// channels, outputs, external input): one jack per voice, or a single jack
// that every voice reads. The patch bay counts the cables that use it.
class EngineOutput {
public:
    void Allocate(bool perVoice, int64_t history, int64_t block);
    void Free();

    JackRecord& Jack(int64_t voice) { return mJacks[mPerVoice ? voice : 0]; }
    const JackRecord& Jack(int64_t voice) const { return mJacks[mPerVoice ? voice : 0]; }
    bool IsPerVoice() const { return mPerVoice; }

    void AddUse() { ++mUseCount; }
    void ReleaseUse() { mUseCount = mUseCount > 0 ? mUseCount - 1 : 0; }
    int64_t UseCount() const { return mUseCount; }

    // Whether a cable uses the jack this block; a jack that has just stopped
    // being used is zeroed once.
    bool Track()
    {
        const bool inUse = mUseCount > 0;
        if (!inUse && mWasInUse)
            ZeroAll();
        mWasInUse = inUse;
        return inUse;
    }
    // No cable uses the jack, nor did one at the last Track: Track changes nothing.
    bool Idle() const { return mUseCount == 0 && !mWasInUse; }
    void ZeroAll();
    void ZeroVoice(int64_t voice);
    // Moves a voice's history and fills its block with `value`. A jack
    // whose history and block already hold exactly that value is left as
    // it is (a held note's pitch and velocity, block after block).
    void FillConstant(int64_t voice, float value);
    // Whether a voice's jack holds the value its last fill left alone.
    bool HoldsFill(int64_t voice) const { return mConstant[mPerVoice ? voice : 0].Skipped(); }
    // Whether a voice's jack holds `value` throughout as its last fill left it.
    bool HoldsFill(int64_t voice, float value) const { return mConstant[mPerVoice ? voice : 0].Holds(value); }
    // A voice's jack was written other than by FillConstant: the next fill writes.
    void ForgetFill(int64_t voice)
    {
        mConstant[mPerVoice ? voice : 0].Forget();
        mJacks[mPerVoice ? voice : 0].repeats = 0;
    }
    // In use and holding the value its last fill left alone, Track and the
    // fill of that value again change nothing; out of use, nor does Track.
    bool HoldsStill(float value) const { return Idle() || (mUseCount > 0 && mWasInUse && HoldsFill(0, value)); }
    // Whether `jack` is one of this output's jacks.
    bool Owns(const JackRecord* jack) const { return FillOf(jack) != nullptr; }
    // The fill that keeps `jack` (a jack of this output), or null.
    const HeldFill* FillOf(const JackRecord* jack) const
    {
        const int64_t count = mPerVoice ? kMaxVoices : 1;
        return jack >= mJacks && jack < mJacks + count ? &mConstant[jack - mJacks] : nullptr;
    }

private:
    HeldFill mConstant[kMaxVoices]; // per jack
    HugePageArray<float> mBuffer;
    JackRecord mJacks[kMaxVoices];
    bool mPerVoice = false;
    int64_t mUseCount = 0;
    bool mWasInUse = false;
};

} // namespace Ondrel::Processor
