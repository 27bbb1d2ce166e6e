/*
 * Checks how a library settles on one arena: either one linked from elsewhere or one it makes
 * itself through the function given to the choice. Arenas on the test's stack stand for the linked
 * one, and the maker counts its calls, so a test can tell which way the choice went. Once Get or a
 * successful Adopt has settled it, later offers must not change the answer. An arena from the
 * maker is deleted by the test that caused it.
 */
#include "memory/HugePageArena.h"
#include "memory/HugePageArenaChoice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace Ondrel {
namespace {

// The library's own arena, counted when made.
std::atomic<int> gOwnArenasMade{0};
HugePageArena* MakeCountedOwn()
{
    ++gOwnArenasMade;
    return new HugePageArena(4);
}

class HugePageArenaChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { gOwnArenasMade = 0; }
};

TEST_F(HugePageArenaChoiceTest, AnArenaIsAdoptedOnlyBeforeTheFirstUseAndOnlyOfThisLayout)
{
    HugePageArena other(4);
    HugePageArena another(4);
    const HugePageArenaLink good = other.Link();
    // Each refused link is wrong in one field only. The first two still point at a usable arena,
    // so the layout or the size alone must cause the refusal.
    const HugePageArenaLink otherLayout{good.layout + 1, good.arenaBytes, &other};
    const HugePageArenaLink otherSize{good.layout, good.arenaBytes + 8, &other};
    const HugePageArenaLink noArena{good.layout, good.arenaBytes, nullptr};
    struct Offer {
        HugePageArenaLink link;
        bool adopted; // Adopt's answer
    };
    struct Run {
        const char* what;
        bool getFirst; // the library takes its arena before any link comes
        std::vector<Offer> offers;
        bool chooses; // Get gives `other` afterwards; else the library's own
    };
    const Run runs[] = {
        {"fresh", false, {{good, true}}, true},
        {"the same arena again", false, {{good, true}, {good, true}}, true},
        {"a second arena", false, {{good, true}, {another.Link(), false}}, true},
        {"another layout", false, {{otherLayout, false}}, false},
        {"another size", false, {{otherSize, false}}, false},
        {"no arena", false, {{noArena, false}}, false},
        {"refused, then a good one", false, {{otherLayout, false}, {good, true}}, true},
        {"after the first use", true, {{good, false}}, false},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        HugePageArenaChoice choice(&MakeCountedOwn);
        // SetUp runs once per test, not per run, so the count starts again here.
        gOwnArenasMade = 0;
        std::unique_ptr<HugePageArena> own;
        // The arena made here is owned from the start; for runs that make theirs later, ownership
        // is taken below.
        if (run.getFirst)
            own.reset(&choice.Get());
        for (const Offer& offer : run.offers)
            EXPECT_EQ(choice.Adopt(offer.link), offer.adopted);
        HugePageArena& chosen = choice.Get();
        EXPECT_EQ(&choice.Get(), &chosen) << "the choice stays";
        if (run.chooses) {
            EXPECT_EQ(&chosen, &other);
            EXPECT_EQ(gOwnArenasMade, 0) << "no arena of its own is made once one was adopted";
        } else {
            EXPECT_NE(&chosen, &other);
            EXPECT_EQ(gOwnArenasMade, 1);
            // Only a heap arena may be taken over: `other` lives on the stack, and deleting it
            // after a failed expectation would crash the program.
            if (!own && &chosen != &other)
                own.reset(&chosen);
            EXPECT_EQ(&chosen, own.get());
        }
    }
}

TEST_F(HugePageArenaChoiceTest, BlocksOfAnAdoptingLibraryShareTheLinkedArenasChunks)
{
    HugePageArena linked(4);
    HugePageArenaChoice choice(&MakeCountedOwn);
    // Allocated before the link is adopted, so the chunk already exists and the adopting side must
    // join it instead of opening a second one.
    void* before = linked.Allocate(1000);
    ASSERT_TRUE(choice.Adopt(linked.Link()));
    void* block = choice.Get().Allocate(1000);
    EXPECT_TRUE(linked.InChunk(block));
    EXPECT_EQ(linked.GetCounts().chunks, 1u) << "one chunk holds both libraries' blocks";
    EXPECT_EQ(linked.GetCounts().arenaBlocks, 2u);
    choice.Get().Free(block, 1000);
    linked.Free(before, 1000);
    EXPECT_EQ(linked.GetCounts().chunks, 0u);
}

TEST_F(HugePageArenaChoiceTest, ThreadsTakingTheArenaAtOnceAllGetTheSameOne)
{
    HugePageArenaChoice choice(&MakeCountedOwn);
    std::atomic<bool> go{false};
    std::vector<HugePageArena*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] {
            // The threads spin until all have been started, so that their first calls to Get fall
            // together.
            while (!go.load())
                std::this_thread::yield();
            seen[i] = &choice.Get();
        });
    go = true;
    for (auto& thread : threads)
        thread.join();
    for (HugePageArena* arena : seen)
        EXPECT_EQ(arena, seen.front());
    // All slots hold the same pointer, so the arena from MakeCountedOwn is deleted once, through
    // the first.
    delete seen.front();
}

} // namespace
} // namespace Ondrel
