/*
 * Cuts one sample buffer into equal slices, one per jack, and attaches each jack record to its
 * own.
 */
#include "modules/patching/JackBank.h"

#include <algorithm>

namespace Ondrel::Processor {

void JackBank::Allocate(int64_t count, int64_t history, int64_t block)
{
    const int64_t length = history + block;
    mBuffer = MakeHugePageArray<float>(static_cast<size_t>(count * length));
    mJacks = MakeHugePageArray<JackRecord>(static_cast<size_t>(count));
    mCount = count;
    // With a history of 12 and a block of 44, jack 2 starts at sample 112.
    for (int64_t i = 0; i < count; ++i)
        mJacks[i].Attach(mBuffer.get() + i * length, history, block);
}

void JackBank::Free()
{
    mJacks.reset();
    mBuffer.reset();
    mCount = 0;
}

void JackBank::ZeroAll()
{
    for (int64_t i = 0; i < mCount; ++i)
        mJacks[i].Zero();
}

} // namespace Ondrel::Processor
