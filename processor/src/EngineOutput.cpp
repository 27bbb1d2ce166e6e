/*
 * Lays one buffer out as a stretch of history plus block per jack, then clears or fills the
 * records attached to it. Allocate has to run before a jack is filled. Clearing also resets the
 * held fill; otherwise a later FillConstant could take the zeroed jack as still holding its old
 * value.
 */
#include "EngineOutput.h"

namespace Ondrel::Processor {

void EngineOutput::Allocate(bool perVoice, int64_t history, int64_t block)
{
    mPerVoice = perVoice;
    const int64_t jackCount = perVoice ? kMaxVoices : 1;
    const int64_t stride = history + block;
    mBuffer = MakeHugePageArray<float>(static_cast<size_t>(jackCount * stride));
    for (int64_t j = 0; j < kMaxVoices; ++j)
        mJacks[j] = JackRecord{};
    // With history 9 and block 44 the stride is 53, so jack 2 starts at float 106.
    for (int64_t j = 0; j < jackCount; ++j)
        mJacks[j].Attach(mBuffer.get() + j * stride, history, block);
    mJacks[0].sharedFlag = perVoice ? 0 : 1;
    mUseCount = 0;
    mWasInUse = false;
    for (HeldFill& c : mConstant)
        c = HeldFill{};
}

void EngineOutput::Free()
{
    mBuffer.reset();
    for (JackRecord& jack : mJacks)
        jack = JackRecord{};
}

void EngineOutput::ZeroAll()
{
    for (JackRecord& jack : mJacks) {
        jack.Zero();
        jack.repeats = 0;
    }
    for (HeldFill& c : mConstant)
        c = HeldFill{};
}

void EngineOutput::ZeroVoice(int64_t voice)
{
    if (mPerVoice) {
        mJacks[voice].Zero();
        mJacks[voice].repeats = 0;
        mConstant[voice] = HeldFill{};
    }
}

void EngineOutput::FillConstant(int64_t voice, float value)
{
    const int64_t j = mPerVoice ? voice : 0;
    mConstant[j].Fill(mJacks[j], value);
}

} // namespace Ondrel::Processor
