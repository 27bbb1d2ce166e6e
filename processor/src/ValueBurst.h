#pragma once

#include "ParameterTable.h"

#include <cstdint>

namespace Ondrel::Processor {

// The values that reach the engine between two blocks, by the parameters they name. A preset
// reaches it as one such burst however it was delivered: a host setting every value of its own
// preset or program names every parameter it can automate (some 180 of them), a state handed over
// while it plays all of them. A knob, a controller or an automation lane moved under the music
// names its own: however many lanes a host plays, far fewer than half the parameters within one
// block. A burst that names half of them is a load: what it sets lands where it is set instead of
// gliding there; anything less keeps every glide. A host that sets the values from one thread
// while another plays can split them over two blocks: the values of the block after a load are
// still the load's.
class ValueBurst {
public:
    static constexpr int32_t kParameterCount = static_cast<int32_t>(ParameterTable::kCount);
    static constexpr int32_t kLoadCount = kParameterCount / 2;

    // A value of that parameter arrived: true at the value that makes the burst a load, and at the
    // first value of the block after one.
    bool Arrive(uint32_t index);
    // A block passed (rendered, or put off as still): the next values start a burst of their own.
    void Clear();

private:
    static constexpr int32_t kWords = (kParameterCount + 63) / 64;
    uint64_t mNamed[kWords] = {};
    int32_t mCount = 0;
    bool mAfterLoad = false; // the block before was a load's
};

} // namespace Ondrel::Processor
