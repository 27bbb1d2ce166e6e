#include "VST3/midi/ProgramChangeSides.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ondrel::WrapperLib::ProgramChangeSides;
using Side = ProgramChangeSides::Side;

struct Step {
    Side side;
    float value;
    bool applied;
};

// A program change that arrives both ways is applied once, whichever way comes first; one way alone
// applies every value, repeats too.
TEST(ProgramChangeSides, EachProgramChangeIsAppliedOnce)
{
    constexpr Side H = Side::kHost;
    constexpr Side P = Side::kProcessor;
    const struct {
        std::string name;
        std::vector<Step> steps;
    } cases[] = {
        {"host then processor", {{H, 0.1f, true}, {P, 0.1f, false}, {H, 0.2f, true}, {P, 0.2f, false}}},
        {"processor then host", {{P, 0.1f, true}, {H, 0.1f, false}}},
        {"both ways, the copies late", {{H, 0.1f, true}, {H, 0.2f, true}, {P, 0.1f, false}, {P, 0.2f, false}}},
        {"processor only, repeated", {{P, 0.3f, true}, {P, 0.3f, true}, {P, 0.3f, true}}},
        {"host only, back and forth", {{H, 0.3f, true}, {H, 0.4f, true}, {H, 0.3f, true}}},
        // The processor lost the first value: the second still finds its copy, the next is new.
        {"a copy missing", {{H, 0.1f, true}, {H, 0.2f, true}, {P, 0.2f, false}, {P, 0.1f, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramChangeSides sides;
        for (size_t step = 0; step < c.steps.size(); ++step)
            EXPECT_EQ(sides.Take(0, c.steps[step].value, c.steps[step].side), c.steps[step].applied) << "step " << step;
    }
}

// Channels are apart, and a host that only ever calls one way keeps a bounded record: a thousand
// values later the other way's first value is still applied.
TEST(ProgramChangeSides, ChannelsAreApartAndTheRecordIsBounded)
{
    ProgramChangeSides sides;
    EXPECT_TRUE(sides.Take(0, 0.5f, Side::kHost));
    EXPECT_TRUE(sides.Take(1, 0.5f, Side::kProcessor));
    EXPECT_FALSE(sides.Take(0, 0.5f, Side::kProcessor));
    for (int value = 0; value < 1000; ++value)
        EXPECT_TRUE(sides.Take(2, static_cast<float>(value % 128) / 127.0f, Side::kHost));
    EXPECT_TRUE(sides.Take(2, 0.0f, Side::kProcessor));
    EXPECT_TRUE(sides.Take(-1, 0.5f, Side::kHost));
    EXPECT_TRUE(sides.Take(16, 0.5f, Side::kHost));
}

} // namespace
