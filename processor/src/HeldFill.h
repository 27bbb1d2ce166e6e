#pragma once

#include "JackRecord.h"
#include "modules/patching/VectorOps.h"

#include <cstdint>

namespace Ondrel::Processor {

// Fills one output jack's block with a constant, block after block: once its
// history and block hold exactly that value (the same value for at least
// history + block samples), a fill would leave every sample as it is, so the
// jack is left alone until the value changes.
class HeldFill {
public:
    // Moves the jack's history and fills its block with `value`, unless it
    // already holds that value throughout (the jack then says its block repeats).
    void Fill(JackRecord& jack, float value);
    // The jack was written some other way: the next fill writes.
    void Forget()
    {
        mBlocks = 0;
        mSkipped = false;
    }
    // Whether the last fill left the jack alone and nothing wrote it since.
    bool Skipped() const { return mSkipped; }
    // Whether the jack holds `value` throughout, bit for bit, as far as the
    // fills know: the last fill left it alone and nothing wrote it since.
    bool Holds(float value) const { return mSkipped && VectorOps::SameBits(mValue, value); }

private:
    float mValue = 0.0f;
    int64_t mBlocks = 0; // constant blocks of mValue in a row
    bool mSkipped = false;
};

} // namespace Ondrel::Processor
