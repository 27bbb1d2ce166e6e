/*
 * Checks a list of cache-line-sized addresses: which lines a set of single addresses and spans
 * yields, in which order, and where the list stops growing. A table of cases fills a fresh list,
 * and the listed pointers are turned back into line numbers within one static area, so the
 * expected results read as small integers.
 */
#include "OndrelProcessor/plugins/BlockLineList.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

using Ondrel::WrapperLib::BlockLineList;

namespace {

constexpr std::size_t kLine = 64;
// The alignment makes an offset divided by 64 the line number; with a shifted start, offsets 8 and
// 56 could fall on two lines.
alignas(kLine) char gArea[kLine * 80];

const char* At(std::size_t offset)
{
    return gArea + offset;
}

// The listed lines as line numbers within the area.
std::vector<std::size_t> Lines(const BlockLineList& list)
{
    std::vector<std::size_t> lines;
    for (std::size_t index = 0; index < list.Count(); ++index)
        lines.push_back(static_cast<std::size_t>(static_cast<const char*>(list.Line(index)) - gArea) / kLine);
    return lines;
}

// The expected result when the list overflows: the lines from 0 up, without a gap.
std::vector<std::size_t> FirstLines(std::size_t count)
{
    std::vector<std::size_t> lines;
    for (std::size_t line = 0; line < count; ++line)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(BlockLineList, ListsEachLineOnceAndKeepsToItsRoom)
{
    struct Case {
        std::string name;
        std::function<void(BlockLineList&)> fill;
        std::vector<std::size_t> lines;
    };
    const std::vector<Case> cases = {
        {"two words of one line", [](BlockLineList& l) { l.Add(At(8)); l.Add(At(56)); }, {0}},
        {"a line named again later", [](BlockLineList& l) { l.Add(At(0)); l.Add(At(64)); l.Add(At(10)); }, {0, 1}},
        {"a span across three lines", [](BlockLineList& l) { l.AddSpan(At(60), 130); }, {0, 1, 2}},
        {"a span of exactly one line", [](BlockLineList& l) { l.AddSpan(At(64), 64); }, {1}},
        {"a span ending on a line's first byte", [](BlockLineList& l) { l.AddSpan(At(100), 93); }, {1, 2, 3}},
        {"nothing: no address, an empty span", [](BlockLineList& l) { l.Add(nullptr); l.AddSpan(At(0), 0); l.AddSpan(nullptr, 64); }, {}},
        {"more lines than its room: the first kept",
         [](BlockLineList& l) { l.AddSpan(At(0), sizeof(gArea)); },
         FirstLines(BlockLineList::kCapacity)},
        {"cleared, then filled again",
         [](BlockLineList& l) { l.AddSpan(At(0), 5 * kLine); l.Clear(); l.Add(At(7 * kLine + 3)); },
         {7}},
    };
    // With a smaller area the overflow case would fit in the list and prove nothing.
    static_assert(sizeof(gArea) / kLine > BlockLineList::kCapacity, "the area must outgrow the list");
    for (const Case& c : cases) {
        BlockLineList list;
        c.fill(list);
        EXPECT_EQ(Lines(list), c.lines) << c.name;
        list.Prefetch(); // asks for what it lists, changes nothing
        EXPECT_EQ(Lines(list), c.lines) << c.name;
    }
}
