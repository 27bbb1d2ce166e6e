#include "EngineOutput.h"

#include <gtest/gtest.h>

using namespace Ondrel::Processor;

namespace {

// Every sample of a voice's jack, history included, holds `value`.
void ExpectWhole(const JackRecord& jack, float value, const char* when)
{
    for (int64_t i = -jack.history; i < jack.blockLength; ++i)
        ASSERT_EQ(jack.samples[i], value) << when << ", sample " << i;
}

// A constant block that is not written again must still be what a fill
// would give: after a value change the history carries the old value once,
// and a zeroed jack is filled again although its value did not change.
TEST(EngineOutputConstant, HeldBlocksStayWhatAFillGives)
{
    for (const int64_t history : {9, 50}) { // a history shorter and longer than a block
        EngineOutput output;
        output.Allocate(true, history, kBlockLength);
        JackRecord& jack = output.Jack(3);
        for (int block = 0; block < 4; ++block)
            output.FillConstant(3, 0.5f);
        ExpectWhole(jack, 0.5f, "held");
        output.FillConstant(3, 0.25f);
        for (int64_t i = 0; i < kBlockLength; ++i)
            ASSERT_EQ(jack.samples[i], 0.25f);
        EXPECT_EQ(jack.samples[-1], 0.5f); // the previous block's end
        for (int block = 0; block < 4; ++block)
            output.FillConstant(3, 0.25f);
        ExpectWhole(jack, 0.25f, "held again");
        output.ZeroVoice(3);
        output.FillConstant(3, 0.25f);
        for (int64_t i = 0; i < kBlockLength; ++i)
            ASSERT_EQ(jack.samples[i], 0.25f) << "after zeroing, sample " << i;
        output.ZeroAll();
        for (int block = 0; block < 4; ++block)
            output.FillConstant(3, 0.25f);
        ExpectWhole(jack, 0.25f, "after zeroing all");
        ExpectWhole(output.Jack(2), 0.0f, "another voice");
        output.Free();
    }
}

} // namespace
