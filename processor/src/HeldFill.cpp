#include "HeldFill.h"

#include "modules/patching/VectorOps.h"

namespace Ondrel::Processor {

void HeldFill::Fill(JackRecord& jack, float value)
{
    const bool same = VectorOps::SameBits(mValue, value);
    mSkipped = same && mBlocks * jack.blockLength >= jack.history + jack.blockLength;
    // A fill left out leaves the block the last one had.
    jack.repeats = mSkipped ? 1 : 0;
    if (mSkipped)
        return;
    jack.ShiftHistory();
    jack.Fill(value);
    mBlocks = same ? mBlocks + 1 : 1;
    mValue = value;
}

} // namespace Ondrel::Processor
