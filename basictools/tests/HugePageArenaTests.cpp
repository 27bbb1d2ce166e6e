/*
 * Tests an arena that cuts zeroed blocks out of large aligned chunks, falls back to the heap, and
 * turns well-filled chunks into huge pages. Most tests give the arena page functions that count
 * their calls, can be told to fail, and otherwise pass on to the system's. Counters and switches
 * are globals, reset by the fixture before each test. A chunk is mapped on demand, advised once
 * enough of it is taken, collapsed by a separate CollapseWaiting call, and unmapped after its last
 * block. The last tests use the shared arena through arrays, a vector and objects, and so compare
 * its counts with those from before.
 */
#include "memory/HugePageAllocator.h"
#include "memory/HugePageArena.h"
#include "memory/HugePageArray.h"
#include "memory/HugePageResident.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace Ondrel {
namespace {

constexpr size_t kArenaChunk = HugePageArena::kChunkBytes;

// Chunks from the system, counted; advice and mapping can be made to fail.
std::atomic<int> gArenaMapped{0};
std::atomic<int> gArenaUnmapped{0};
std::atomic<bool> gArenaAdviseFails{false};
std::atomic<bool> gArenaMapFails{false};
std::atomic<int> gArenaAdvised{0};
std::atomic<int> gArenaCollapsed{0};
// Not atomic, unlike the others: it is set and called on the test's own thread.
std::function<void()> gArenaDuringCollapse; // runs inside a collapse
std::atomic<bool> gArenaCollapseBusy{false};  // the kernel finds a page busy

void* ArenaCountedMap(size_t bytes)
{
    // Refused before counting, so that mapped and unmapped chunks still balance when mapping
    // fails.
    if (gArenaMapFails)
        return nullptr;
    ++gArenaMapped;
    return HugePageArena::SystemPages().map(bytes);
}
void ArenaCountedUnmap(void* chunk, size_t bytes)
{
    ++gArenaUnmapped;
    HugePageArena::SystemPages().unmap(chunk, bytes);
}
bool ArenaCountedAdvise(void* chunk, size_t bytes)
{
    // Counted even when the answer is no: the tests want to know how often the arena asked.
    ++gArenaAdvised;
    return !gArenaAdviseFails && HugePageArena::SystemPages().advise(chunk, bytes);
}

bool ArenaCountedCollapse(void* chunk, size_t bytes)
{
    ++gArenaCollapsed;
    // The hook runs before the system's collapse, while the arena is still inside its
    // CollapseWaiting call.
    if (gArenaDuringCollapse)
        gArenaDuringCollapse();
    return !gArenaCollapseBusy && HugePageArena::SystemPages().collapse(chunk, bytes);
}

class HugePageArenaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gArenaMapped = gArenaUnmapped = gArenaAdvised = gArenaCollapsed = 0;
        gArenaAdviseFails = gArenaMapFails = gArenaCollapseBusy = false;
        gArenaDuringCollapse = nullptr;
    }
    // The hook refers to local variables of the test by reference, so it must not outlive the
    // test, even one that an ASSERT ended early.
    void TearDown() override { gArenaDuringCollapse = nullptr; }
    static HugePageArena::Pages Counted()
    {
        return {ArenaCountedMap, ArenaCountedUnmap, ArenaCountedAdvise, ArenaCountedCollapse};
    }
    // Blocks of `step` bytes from `arena` until a chunk has asked for huge pages.
    static std::vector<void*> FillPastTheMark(HugePageArena& arena, size_t step)
    {
        std::vector<void*> blocks;
        // Compared with the count at the start, so the loop ends at the next chunk to go huge,
        // whatever came before.
        const size_t asked = arena.GetCounts().hugeChunks;
        while (arena.GetCounts().hugeChunks == asked)
            blocks.push_back(arena.Allocate(step));
        return blocks;
    }
    // Free is told the size again, so all the blocks must have been allocated with this same step.
    static void FreeAll(HugePageArena& arena, const std::vector<void*>& blocks, size_t step)
    {
        for (void* block : blocks)
            arena.Free(block, step);
    }
};

bool ArenaBytesZero(const void* block, size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(block);
    // An empty range gives true, so a block of 0 bytes passes.
    return std::all_of(p, p + bytes, [](unsigned char c) { return c == 0; });
}

TEST_F(HugePageArenaTest, BlocksAreAlignedZeroedAndFromAChunkWhenTheyFit)
{
    struct Case {
        size_t bytes;
        size_t alignment;
        bool inChunk;
    };
    // The edges: a block of exactly one chunk still fits and one byte more goes to the heap;
    // alignment to 4096 is served from a chunk, while 8192 goes to the heap even for 64 bytes.
    const Case cases[] = {
        {1, 1, true},          {0, 8, true},           {100, 8, true},          {64, 64, true},
        {4096, 4096, true},    {300000, 64, true},     {kArenaChunk, 64, true},      {kArenaChunk + 1, 64, false},
        {64, 8192, false},     {20000, 8192, false},   {5 * kArenaChunk, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes aligned to " << c.alignment);
        // A new arena for each case, so the counts below can be exact numbers.
        HugePageArena arena(4, Counted());
        void* block = arena.Allocate(c.bytes, c.alignment);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.alignment, 0u);
        EXPECT_EQ(arena.InChunk(block), c.inChunk);
        // Even a block that asked for alignment 1 starts on a line of its own when it comes from a
        // chunk.
        if (c.inChunk) {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % HugePageArena::kLineBytes, 0u);
        }
        EXPECT_TRUE(ArenaBytesZero(block, c.bytes));
        // Writes every byte, so a block shorter than asked would run into foreign memory before it
        // is freed.
        std::memset(block, 0xA5, c.bytes);
        const HugePageArena::Counts counts = arena.GetCounts();
        EXPECT_EQ(counts.arenaBlocks, c.inChunk ? 1u : 0u);
        EXPECT_EQ(counts.heapBlocks, c.inChunk ? 0u : 1u);
        arena.Free(block, c.bytes, c.alignment);
        EXPECT_EQ(arena.GetCounts().arenaBlocks + arena.GetCounts().heapBlocks, 0u);
        EXPECT_EQ(arena.GetCounts().chunks, 0u) << "a chunk is given back with its last block";
    }
}

TEST_F(HugePageArenaTest, AlignmentThatIsNotAPowerOfTwoIsRefused)
{
    HugePageArena arena(4, Counted());
    EXPECT_THROW(arena.Allocate(64, 48), std::bad_alloc);
}

TEST_F(HugePageArenaTest, AFreedBlockIsReusedZeroedAndNeighboursAreLeftAlone)
{
    HugePageArena arena(4, Counted());
    auto* first = static_cast<unsigned char*>(arena.Allocate(1000));
    auto* second = static_cast<unsigned char*>(arena.Allocate(1000));
    auto* third = static_cast<unsigned char*>(arena.Allocate(1000));
    std::memset(first, 1, 1000);
    std::memset(second, 2, 1000);
    std::memset(third, 3, 1000);
    // At least, not exactly: blocks start on line boundaries, so there may be padding between
    // them.
    EXPECT_GE(second - first, 1000);
    arena.Free(second, 1000);
    // A smaller block fits the freed place. That place still holds the 2s written above, so the
    // arena has to clear it before handing it out.
    auto* again = static_cast<unsigned char*>(arena.Allocate(900));
    EXPECT_EQ(again, second) << "the freed place is taken again";
    EXPECT_TRUE(ArenaBytesZero(again, 900));
    EXPECT_TRUE(std::all_of(first, first + 1000, [](unsigned char c) { return c == 1; }));
    EXPECT_TRUE(std::all_of(third, third + 1000, [](unsigned char c) { return c == 3; }));

    // Freed at the top, the space is given back to the end and written over zeroed.
    arena.Free(third, 1000);
    auto* larger = static_cast<unsigned char*>(arena.Allocate(5000));
    // Starting at or before `third`, the 5000 bytes run over the place where the 3s were written.
    EXPECT_LE(larger, third);
    EXPECT_TRUE(ArenaBytesZero(larger, 5000)) << "written places are zeroed again";
    arena.Free(first, 1000);
    // Freed with the 900 it was allocated with, not the 1000 of the block that had the place
    // before.
    arena.Free(again, 900);
    arena.Free(larger, 5000);
    EXPECT_EQ(arena.GetCounts().chunks, 0u);
}

TEST_F(HugePageArenaTest, ChunksComeAndGoWithTheirBlocksUpToTheBound)
{
    HugePageArena arena(2, Counted());
    // Two of these need a whole chunk plus 8192 bytes, so a chunk never holds both.
    const size_t big = kArenaChunk / 2 + 4096; // one per chunk
    void* a = arena.Allocate(big);
    void* b = arena.Allocate(big);
    void* c = arena.Allocate(big); // past the bound: the ordinary heap
    EXPECT_EQ(gArenaMapped, 2);
    EXPECT_TRUE(arena.InChunk(a));
    EXPECT_TRUE(arena.InChunk(b));
    EXPECT_FALSE(arena.InChunk(c));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % kArenaChunk, 0u) << "chunks are aligned to their size";
    EXPECT_EQ(arena.GetCounts().heapBlocks, 1u);

    // `a` was alone in its chunk, so the chunk goes with it and makes room under the bound of two.
    arena.Free(a, big);
    EXPECT_EQ(gArenaUnmapped, 1);
    EXPECT_EQ(arena.GetCounts().chunks, 1u);
    void* d = arena.Allocate(big); // room again for a chunk
    EXPECT_TRUE(arena.InChunk(d));
    EXPECT_EQ(gArenaMapped, 3);
    for (void* block : {b, c, d})
        arena.Free(block, big);
    // The chunks of a, b and d; c came from the heap and unmaps nothing.
    EXPECT_EQ(gArenaUnmapped, 3);
    const HugePageArena::Counts counts = arena.GetCounts();
    EXPECT_EQ(counts.chunks + counts.arenaBlocks + counts.heapBlocks, 0u);
}

TEST_F(HugePageArenaTest, AChunkAsksForHugePagesOnceMostOfItIsTakenAndOnlyThen)
{
    HugePageArena arena(4, Counted());
    const size_t step = 64 * 1024;
    std::vector<void*> blocks;
    size_t taken = 0;
    // Stops with less than the mark taken, but so close that one more step reaches it.
    while (taken + step < HugePageArena::kHugeFromBytes) {
        blocks.push_back(arena.Allocate(step));
        taken += step;
    }
    // If every allocation were added up, the first round would already reach the mark, as a single
    // step is missing.
    for (int again = 0; again < 4; ++again) { // blocks that go and come count once
        arena.Free(blocks.back(), step);
        blocks.back() = arena.Allocate(step);
    }
    EXPECT_EQ(gArenaAdvised, 0) << "a chunk still being filled stays on ordinary pages";
    EXPECT_EQ(arena.GetCounts().hugeChunks, 0u);
    blocks.push_back(arena.Allocate(step)); // past the mark
    EXPECT_EQ(gArenaAdvised, 1);
    EXPECT_EQ(arena.GetCounts().hugeChunks, 1u);
    arena.Free(blocks.back(), step);
    blocks.back() = arena.Allocate(step); // below the mark and back: asked once only
    EXPECT_EQ(gArenaAdvised, 1);

    // This block does not fit beside the others and opens a new chunk, which must be judged by its
    // own filling and not by that of the arena.
    void* big = arena.Allocate(kArenaChunk / 2); // a second chunk, far from full
    EXPECT_EQ(arena.GetCounts().chunks, 2u);
    EXPECT_EQ(gArenaAdvised, 1);
    EXPECT_EQ(arena.GetCounts().hugeChunks, 1u);
    arena.Free(big, kArenaChunk / 2);
    FreeAll(arena, blocks, step);
    EXPECT_EQ(arena.GetCounts().chunks, 0u);
}

// The copy into a huge page waits for CollapseWaiting, which allocation and freeing do not wait for;
// a chunk whose last block goes during its collapse is unmapped only after it.
TEST_F(HugePageArenaTest, AFullChunkIsCollapsedLaterOnceAndStaysMappedWhileItIs)
{
    HugePageArena arena(4, Counted());
    const size_t step = 64 * 1024;
    std::vector<void*> first = FillPastTheMark(arena, step);
    EXPECT_EQ(gArenaAdvised, 1) << "the kernel is told at once";
    EXPECT_EQ(gArenaCollapsed, 0) << "the copy waits";
    EXPECT_EQ(arena.GetCounts().collapseWaiting, 1u);
    // Each block gets its own value, counted from 1, so a block that the copy lost, zeroed or
    // swapped with another would show afterwards.
    for (size_t index = 0; index < first.size(); ++index)
        std::memset(first[index], static_cast<int>(index + 1), step);
    arena.CollapseWaiting();
    EXPECT_EQ(gArenaCollapsed, 1);
    EXPECT_EQ(arena.GetCounts().collapseWaiting, 0u);
    // Nothing is waiting any more, so this call must not reach the page function.
    arena.CollapseWaiting();
    EXPECT_EQ(gArenaCollapsed, 1) << "collapsed once";
    for (size_t index = 0; index < first.size(); ++index) {
        const auto* bytes = static_cast<const unsigned char*>(first[index]);
        EXPECT_TRUE(std::all_of(bytes, bytes + step, [&](unsigned char c) { return c == index + 1; }));
    }

    // A second chunk: while it is being collapsed, blocks come and go, its own last one too.
    void* big = arena.Allocate(kArenaChunk / 8 * 7 + 64);
    ASSERT_TRUE(arena.InChunk(big));
    ASSERT_EQ(arena.GetCounts().chunks, 2u);
    ASSERT_EQ(arena.GetCounts().collapseWaiting, 1u);
    // No count is ever -1, so the comparison below also fails when the hook did not run.
    int unmappedDuring = -1;
    void* during = nullptr;
    // Runs on the thread that is collapsing: if the arena held an ordinary mutex across the
    // collapse, the Allocate here would wait for itself.
    gArenaDuringCollapse = [&] {
        during = arena.Allocate(step);
        arena.Free(big, kArenaChunk / 8 * 7 + 64);
        unmappedDuring = gArenaUnmapped;
    };
    const int unmappedBefore = gArenaUnmapped;
    arena.CollapseWaiting();
    gArenaDuringCollapse = nullptr;
    EXPECT_EQ(gArenaCollapsed, 2);
    EXPECT_EQ(unmappedDuring, unmappedBefore) << "the chunk under collapse stays mapped";
    EXPECT_EQ(gArenaUnmapped, unmappedBefore + 1) << "and goes once the collapse ended";
    // `during` is still in use, so the chunk that went cannot be the one it came from.
    EXPECT_EQ(arena.GetCounts().chunks, 1u);
    ASSERT_NE(during, nullptr);
    EXPECT_TRUE(ArenaBytesZero(during, step));
    arena.Free(during, step);
    FreeAll(arena, first, step);
    EXPECT_EQ(arena.GetCounts().chunks, 0u);
}

// A chunk the kernel found busy is tried again by later calls, each once, up to a bound.
TEST_F(HugePageArenaTest, ABusyChunkIsTriedAgainByLaterCallsOnly)
{
    HugePageArena arena(4, Counted());
    const size_t step = 64 * 1024;
    std::vector<void*> blocks = FillPastTheMark(arena, step);
    gArenaCollapseBusy = true;
    // Goes two calls past the bound. If the bound were 3, the collapse count would run 1, 2, 3, 3,
    // 3 and the waiting chunks 1, 1, 0, 0, 0: after its last try the chunk is given up and stays
    // on the pages it has.
    for (int call = 1; call <= HugePageArena::kCollapseTries + 2; ++call) {
        SCOPED_TRACE(call);
        arena.CollapseWaiting();
        EXPECT_EQ(gArenaCollapsed, std::min(call, HugePageArena::kCollapseTries));
        EXPECT_EQ(arena.GetCounts().collapseWaiting, call < HugePageArena::kCollapseTries ? 1u : 0u);
    }
    // Not busy the next time: done.
    HugePageArena other(4, Counted());
    std::vector<void*> more = FillPastTheMark(other, step);
    // The kernel still counts as busy here, so this first try fails and leaves the chunk waiting
    // for the next call.
    other.CollapseWaiting();
    gArenaCollapseBusy = false;
    other.CollapseWaiting();
    // All the tries of the first arena, then one failed and one successful try of the second.
    EXPECT_EQ(gArenaCollapsed, HugePageArena::kCollapseTries + 2);
    EXPECT_EQ(other.GetCounts().collapseWaiting, 0u);
    FreeAll(arena, blocks, step);
    FreeAll(other, more, step);
}

TEST_F(HugePageArenaTest, WithoutHugePagesOrChunksBlocksComeFromTheHeap)
{
    struct Case {
        const char* name;
        bool adviseFails;
        bool mapFails;
        bool firstInChunk; // the blocks before the chunk asked for huge pages
    };
    const Case cases[] = {{"madvise refused", true, false, true}, {"no chunk mapped", false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Called by hand, because the fixture does it once per test and the second case would
        // inherit the first one's counts and switches.
        SetUp();
        gArenaAdviseFails = c.adviseFails;
        gArenaMapFails = c.mapFails;
        HugePageArena arena(4, Counted());
        std::vector<std::pair<void*, size_t>> blocks;
        // Small blocks, then one that fills the chunk past the mark, then more after it.
        const size_t sizes[] = {24, 5000, 70000, HugePageArena::kHugeFromBytes, 24, 5000, 70000};
        for (size_t index = 0; index < std::size(sizes); ++index) {
            const size_t bytes = sizes[index];
            void* block = arena.Allocate(bytes);
            // Blocks 0 to 3 share the chunk, and block 3 takes it past the mark. The advice is
            // then refused and blocks 4 to 6 go to the heap, which gives the 3 heap blocks below;
            // with no chunk at all, it is all 7.
            EXPECT_EQ(arena.InChunk(block), c.firstInChunk && index <= 3) << bytes << " bytes, block " << index;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % HugePageArena::kLineBytes, 0u);
            EXPECT_TRUE(ArenaBytesZero(block, bytes));
            std::memset(block, 0x5A, bytes);
            blocks.emplace_back(block, bytes);
        }
        EXPECT_EQ(arena.GetCounts().chunks, c.firstInChunk ? 1u : 0u);
        EXPECT_EQ(arena.GetCounts().heapBlocks, c.firstInChunk ? 3u : 7u);
        // False in the second case: without a chunk there is nothing to ask huge pages for.
        EXPECT_EQ(arena.GetCounts().hugePagesRefused, c.adviseFails);
        for (const auto& [block, bytes] : blocks)
            arena.Free(block, bytes);
        EXPECT_EQ(arena.GetCounts().heapBlocks, 0u);
        EXPECT_EQ(arena.GetCounts().chunks, 0u);
        EXPECT_EQ(gArenaMapped, gArenaUnmapped);
    }
}

TEST_F(HugePageArenaTest, ManyThreadsAllocatingGetBlocksThatDoNotOverlap)
{
    HugePageArena arena(8, Counted());
    constexpr int kThreads = 8;
    constexpr int kBlocks = 300;
    std::vector<std::thread> threads;
    std::atomic<int> faults{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&arena, &faults, t] {
            std::vector<std::pair<unsigned char*, size_t>> kept;
            for (int i = 0; i < kBlocks; ++i) {
                // Sizes run from 16 to 3015 bytes and differ between threads: round 1 of thread 2
                // gives 16 + (37 + 22) = 75.
                const size_t bytes = 16 + static_cast<size_t>((i * 37 + t * 11) % 3000);
                auto* block = static_cast<unsigned char*>(arena.Allocate(bytes));
                if (!ArenaBytesZero(block, bytes))
                    ++faults;
                // Never 0, so a block wrongly handed out while in use fails either the zero check
                // of its new owner or the final check of its old one.
                std::memset(block, t + 1, bytes);
                kept.emplace_back(block, bytes);
                // Every third round frees the oldest block: 100 of the 300 go early, and 200 per
                // thread are kept for the check at the end.
                if (i % 3 == 2) { // some go again while others come
                    arena.Free(kept.front().first, kept.front().second);
                    kept.erase(kept.begin());
                }
            }
            for (const auto& [block, bytes] : kept) {
                if (!std::all_of(block, block + bytes, [t](unsigned char c) { return c == t + 1; }))
                    ++faults;
                arena.Free(block, bytes);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(faults, 0);
    const HugePageArena::Counts counts = arena.GetCounts();
    EXPECT_EQ(counts.chunks + counts.arenaBlocks + counts.heapBlocks, 0u);
    EXPECT_EQ(gArenaMapped, gArenaUnmapped);
}

struct ArenaTracked {
    static inline int sLive = 0;
    // Zeroed memory alone would read 0, so a 7 proves that the constructor ran.
    int value = 7;
    ArenaTracked() noexcept { ++sLive; }
    ~ArenaTracked() { --sLive; }
};

TEST(HugePageArrayTest, ObjectsAreBuiltOnZeroesAndDestroyedWithTheArray)
{
    // Other users of the shared arena may hold blocks already, so only the difference counts.
    // Chunk and heap blocks are added up because a block may come from either.
    const size_t before = HugePageArena::Shared().GetCounts().arenaBlocks + HugePageArena::Shared().GetCounts().heapBlocks;
    {
        HugePageArray<ArenaTracked> objects = MakeHugePageArray<ArenaTracked>(5);
        EXPECT_EQ(ArenaTracked::sLive, 5);
        EXPECT_EQ(objects[4].value, 7);
        HugePageArray<float> samples = MakeHugePageArray<float>(4096);
        // No one wrote to these floats: the zeroes come from the arena's promise of cleared
        // blocks.
        EXPECT_TRUE(ArenaBytesZero(samples.get(), 4096 * sizeof(float)));

        // Growing moves the vector through a series of larger blocks, and each one it leaves must
        // go back to the arena with its right size.
        std::vector<int, HugePageAllocator<int>> values;
        for (int i = 0; i < 10000; ++i)
            values.push_back(i);
        EXPECT_EQ(values[9999], 9999);
    }
    EXPECT_EQ(ArenaTracked::sLive, 0);
    const size_t after = HugePageArena::Shared().GetCounts().arenaBlocks + HugePageArena::Shared().GetCounts().heapBlocks;
    EXPECT_EQ(after, before);
}

struct ArenaResidentBase : HugePageResident {
    // Without a virtual destructor, deleting the derived object through this base would be
    // undefined behaviour, and the size given back could be wrong.
    virtual ~ArenaResidentBase() = default;
    int64_t first = 1;
};
struct ArenaResidentDerived : ArenaResidentBase {
    // Aligned beyond what plain new guarantees, so the object's own alignment has to reach the
    // arena as well as its size.
    alignas(128) char payload[70000] = {};
};

TEST(HugePageResidentTest, ObjectsLiveInTheArenaAndGoBackWhole)
{
    HugePageArena& arena = HugePageArena::Shared();
    const HugePageArena::Counts before = arena.GetCounts();
    std::unique_ptr<ArenaResidentBase> object = std::make_unique<ArenaResidentDerived>();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(object.get()) % 128, 0u);
    // After huge pages were refused earlier in the same program, the object may rightly lie on the
    // heap.
    if (!arena.GetCounts().hugePagesRefused) {
        EXPECT_TRUE(arena.InChunk(object.get()));
    }
    EXPECT_EQ(arena.GetCounts().arenaBlocks + arena.GetCounts().heapBlocks,
              before.arenaBlocks + before.heapBlocks + 1);
    object.reset(); // through the base: the whole derived size goes back
    const HugePageArena::Counts after = arena.GetCounts();
    EXPECT_EQ(after.arenaBlocks + after.heapBlocks, before.arenaBlocks + before.heapBlocks);
    // A chunk mapped just for this object must be gone again too.
    EXPECT_EQ(after.chunks, before.chunks);
}

} // namespace
} // namespace Ondrel
