#include "HeldFill.h"

#include "modules/patching/VectorOps.h"

namespace Ondrel::Processor {

void HeldFill::Fill(JackRecord& jack, float value)
{
    const bool same = VectorOps::SameBits(mValue, value);
    mSkipped = same && mBlocks * jack.blockLength >= jack.history + jack.blockLength;
    if (mSkipped)
        return;
    jack.ShiftHistory();
    jack.Fill(value);
    mBlocks = same ? mBlocks + 1 : 1;
    mValue = value;
}

} // namespace Ondrel::Processor
