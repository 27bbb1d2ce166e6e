/*
 * Feeds damaged archive text to PresetArchive and checks that a refused read reports an error and
 * leaves the target record alone. The first test derives its inputs from one good archive by
 * cutting and altering it, then adds random text behind a valid header. The second puts huge
 * numbers where a count or a text length belongs.
 */
#include <gtest/gtest.h>

#include <random>

#include "Preset/archive/PresetArchive.h"
#include "Preset/PresetFixtureText.h"

using namespace Ondrel;

namespace {

PresetData Seed()
{
    PresetData record;
    record.id.name = "Seed";
    record.id.bank = "Bank";
    record.id.tags = {"a", "b"};
    record.id.type = "Pad";
    record.id.characteristics = {{"Styles", {"Dark", "Soft"}}};
    record.id.instrumentPart1 = 5;
    record.slots.resize(2);
    record.slotGroups = {{PresetDataId{}}, {}};
    for (int i = 0; i < 20; ++i)
        record.parameters["P" + std::to_string(i)] = static_cast<float>(i) / 7.0F;
    // The explicit length keeps the zero byte, which would otherwise end the text at once.
    record.textParameters = {{"Macro1_Name", "Wobble"}, {"Data", std::string("\0\xff", 2)}};
    return record;
}

// Damaged archives that still start with the header: each one either reads
// completely or is refused, and a refusal leaves the target record as it was.
void ExpectWholeOrNothing(const std::string& text, const std::string& liveBefore)
{
    // Built anew for each input, so a successful read cannot affect the next check. It must stay
    // equal to the record behind liveBefore, which the caller makes the same way.
    PresetData live = Seed();
    live.id.name = "Live";
    std::string error;
    if (!PresetArchive::TryRead(text, live, error)) {
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(liveBefore, PresetArchive::Write(live));
    }
}

} // namespace

TEST(PresetArchiveFuzz, TruncatedFlippedAndRandomArchives)
{
    PresetData seed = Seed();
    const std::string good = PresetArchive::Write(seed);
    PresetData live = Seed();
    live.id.name = "Live";
    const std::string liveBefore = PresetArchive::Write(live);

    // A fixed seed repeats the same inputs on each run, so a failure can be reproduced.
    std::mt19937 random(20261216);
    for (size_t length = 0; length < good.size(); ++length)
        ExpectWholeOrNothing(good.substr(0, length), liveBefore);

    std::uniform_int_distribution<size_t> position(0, good.size() - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> digit('0', '9');
    for (int round = 0; round < 4000; ++round) {
        std::string damaged = good;
        // Even rounds flip bits at 1 or 3 places, odd rounds replace bytes at 2 or 4; a place may
        // be picked twice.
        const int flips = 1 + round % 4;
        for (int i = 0; i < flips; ++i) {
            const size_t at = position(random);
            // Bit flips, and digits swapped for digits so that counts and
            // lengths change while the text still parses for a while.
            if (round % 2 == 0)
                damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit(random)));
            else if (std::isdigit(static_cast<unsigned char>(damaged[at])))
                damaged[at] = static_cast<char>(digit(random));
            else
                damaged[at] = static_cast<char>(byte(random));
        }
        ExpectWholeOrNothing(damaged, liveBefore);
    }

    const char alphabet[] = "0123456789 -+.e\nx";
    // sizeof counts the closing zero byte: 18 bytes, so the last valid index is 16.
    std::uniform_int_distribution<size_t> pick(0, sizeof(alphabet) - 2);
    std::uniform_int_distribution<size_t> size(0, 400);
    for (int round = 0; round < 4000; ++round) {
        // Versions 0 to 10 take turns. No blank follows the number, so a random digit extends it:
        // 7 and then 3 reads as 73.
        std::string text = PresetFixtureText(10).N(0).N(round % 11).Text();
        const size_t extra = size(random);
        for (size_t i = 0; i < extra; ++i)
            text += round % 3 == 0 ? static_cast<char>(byte(random)) : alphabet[pick(random)];
        ExpectWholeOrNothing(text, liveBefore);
    }
}

TEST(PresetArchiveFuzz, HugeCountsAndLengthsAllocateNothing)
{
    for (const char* count : {"18446744073709551615", "4294967296", "999999999999", "1000000"}) {
        PresetFixtureText list;
        // The count stands where the number of tags belongs, after name, bank, instrument id,
        // designer, category and the list's class information.
        list.N(0).N(7).N(0).N(7).T("").T("").N(0).T("").T("").N(0).N(0).Raw(count).N(0);
        EXPECT_THROW(PresetArchive::Read(list), std::exception) << count;
        PresetFixtureText text;
        // Here the same number is the length of the name, with a single byte behind it.
        text.N(0).N(7).N(0).N(7).Raw(count).Raw("x");
        EXPECT_THROW(PresetArchive::Read(text), std::exception) << count;
    }
}
