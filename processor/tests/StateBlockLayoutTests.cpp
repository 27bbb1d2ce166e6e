/*
 * Claims bytes slot by slot to check the parameter offsets, then writes a default patch over a
 * marked block to see which bytes it sets, zeroes or leaves.
 */
#include "StateBlockLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace Ondrel::Processor;

// The slots tile bytes 36..1087 without overlap, except the three unused
// slots at 1044..1055.
TEST(StateBlockLayout, SlotsTileTheParameterArea)
{
    // Holds the parameter that claimed each byte; -1 means unclaimed.
    std::vector<int> owner(1088, -1);
    int slots = 0;
    for (int32_t p = 0; p < StateBlockLayout::kParameterCount; ++p) {
        const int32_t offset = StateBlockLayout::SlotOffset(p);
        if (offset < 0)
            continue;
        ++slots;
        // Fatal checks, since the loop below indexes owner with these bytes and must stay inside
        // its 1088 entries.
        ASSERT_GE(offset, 36);
        ASSERT_LE(offset + 4, 1088);
        for (int b = offset; b < offset + 4; ++b) {
            EXPECT_EQ(owner[b], -1) << "parameter " << p << " overlaps " << owner[b];
            owner[b] = p;
        }
    }
    // 1088 - 36 = 1052 bytes, less the 12 unused, leaves 1040, or 260 four-byte slots.
    EXPECT_EQ(slots, 260);
    for (int b = 36; b < 1088; ++b)
        EXPECT_EQ(owner[b] == -1, b >= 1044 && b < 1056) << b;
}

TEST(StateBlockLayout, DefaultPatchFollowsItsRules)
{
    // The nonzero fill tells bytes written as zero from bytes never written.
    std::vector<uint8_t> block(StateBlockLayout::kSize, 0xAB);
    StateBlockLayout::WriteDefaultPatch(block.data());
    struct Case {
        int32_t parameter;
        float value;
    };
    // Exact comparison works because each value is a binary fraction, such as 0.09375 = 3/32.
    for (const Case c : {Case{3, 1.0f}, Case{29, 1.0f}, Case{38, 1.0f}, Case{253, 1.0f}, Case{208, 1.0f},
                         Case{48, 0.5f}, Case{117, 0.5f}, Case{255, 0.5f}, Case{254, 0.09375f}, Case{178, -1.0f},
                         Case{252, -1.0f}, Case{207, 0.0f}, Case{260, 0.0f}})
        EXPECT_EQ(StateBlockLayout::ReadSlot(block.data(), c.parameter), c.value) << c.parameter;
    EXPECT_EQ(block[1044], 0xAB); // unused slots are left alone
    EXPECT_TRUE(std::all_of(block.begin() + 1088, block.begin() + 5168, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(block[5200], 0xAB);
    EXPECT_EQ(StateBlockLayout::SlotOffset(291), -1);
    EXPECT_EQ(StateBlockLayout::SlotOffset(298), -1);
}
