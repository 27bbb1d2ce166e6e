#pragma once

#include "JackRecord.h"
#include "memory/HugePageArray.h"

#include <cstdint>
#include <memory>

namespace Ondrel::Processor {

// A module's output jacks with their sample buffers: `count` jacks of
// history + block samples each, in one allocation made at construction.
class JackBank {
public:
    void Allocate(int64_t count, int64_t history, int64_t block);
    void Free();

    JackRecord& operator[](int64_t index) { return mJacks[index]; }
    const JackRecord& operator[](int64_t index) const { return mJacks[index]; }
    int64_t Size() const { return mCount; }
    // Whether `jack` is one of the bank's jacks.
    bool Owns(const JackRecord* jack) const { return mCount > 0 && jack >= &mJacks[0] && jack < &mJacks[0] + mCount; }
    bool IsAllocated() const { return mBuffer != nullptr; }

    // Zeroes history and block of every jack.
    void ZeroAll();

private:
    HugePageArray<float> mBuffer;
    HugePageArray<JackRecord> mJacks;
    int64_t mCount = 0;
};

} // namespace Ondrel::Processor
