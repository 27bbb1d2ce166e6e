/*
 * Checks exception text, note names and the lifetimes of two singleton templates. The singleton
 * test types keep counters or address lists in static members, which outlive the instances, so a
 * test can still read them after the object is gone. The statics are shared by a whole test
 * program, so a test clears them or leaves them clean, and threads are joined before results are
 * read.
 */
#include "log/CException.h"
#include "threads/CSingleton.h"
#include "mapping/NoteNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(CExceptionTest, TextEndsWithTheThrowSite)
{
    const Ondrel::CException e("Bad value", "/src/a.cpp", 12);
    EXPECT_STREQ(e.what(), "Bad value(/src/a.cpp:12)");
    try {
        throw Ondrel::CException("x", "f.cpp", 1);
    } catch (const std::exception& caught) {
        EXPECT_STREQ(caught.what(), "x(f.cpp:1)");
    }
}

TEST(NoteNamesTest, OctavesStartAtMinusTwo)
{
    // Twelve notes make an octave and note 0 is C-2, so 60 is five octaves up, C3, and the top
    // note 127 is 10 * 12 + 7, the G of octave 8.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "C-2"}, {1, "C#-2"}, {11, "B-2"}, {12, "C-1"}, {24, "C0"}, {59, "B2"}, {60, "C3"}, {127, "G8"}};
    for (const auto& [note, name] : cases)
        EXPECT_EQ(Ondrel::NoteNames()[note], name) << note;
}

struct Counted : CSingleton<Counted> {
    static inline std::atomic<int> constructed{0};
    static inline std::atomic<int> destroyed{0};
    Counted()
    {
        constructed.fetch_add(1);
        // The pause keeps the constructor running while the other threads arrive, so their first
        // use really overlaps with the creation.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~Counted() override { destroyed.fetch_add(1); }
    int value = 7;
};

TEST(SingletonTest, ConcurrentFirstUseCreatesOneInstance)
{
    // An instance left from before would be handed out without a construction and the count would
    // stay 0, so it goes first.
    Counted::DestroyInstance();
    Counted::constructed = 0;
    std::vector<std::thread> threads;
    // Sized before the threads start: each writes only its own slot, which needs no lock, and join
    // makes the slots readable here.
    std::vector<Counted*> seen(8);
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = Counted::GetInstance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(Counted::constructed.load(), 1);
    EXPECT_EQ(std::set<Counted*>(seen.begin(), seen.end()).size(), 1u);

    Counted::DestroyInstance();
    Counted::DestroyInstance(); // absent: nothing happens
    EXPECT_FALSE(Counted::Exists());
    EXPECT_EQ(Counted::GetInstance()->value, 7);
    // One construction by the eight threads, one by the GetInstance after the destruction.
    EXPECT_EQ(Counted::constructed.load(), 2);
    Counted::DestroyInstance();
}

// Records when its destruction begins and keeps its memory until the test
// releases it, so that a stale pointer can still be compared after the object
// is gone (its address is never handed out again meanwhile).
struct Fragile : CSingleton<Fragile> {
    static inline std::mutex mutex;
    static inline std::vector<const void*> destructionStarted;
    static inline std::vector<void*> retainedBlocks;
    ~Fragile() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        destructionStarted.push_back(this);
    }
    static void operator delete(void* memory)
    {
        std::lock_guard<std::mutex> lock(mutex);
        retainedBlocks.push_back(memory);
    }
    // The recorded addresses go with their memory: a later object may reuse them.
    static void ReleaseRetainedBlocks()
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (void* memory : retainedBlocks)
            ::operator delete(memory);
        retainedBlocks.clear();
        destructionStarted.clear();
    }
};

TEST(SingletonTest, GetInstanceRacingDestroyNeverHandsOutADeadObject)
{
    std::atomic<bool> stop{false};
    std::atomic<int> deadHandedOut{0};
    std::thread reader([&] {
        while (!stop.load()) {
            size_t destroyedBefore = 0;
            {
                std::lock_guard<std::mutex> lock(Fragile::mutex);
                // Only destructions begun before the call count. With 5 recorded here, an object
                // that becomes the sixth during or after GetInstance is no error, since the search
                // below stops after five.
                destroyedBefore = Fragile::destructionStarted.size();
            }
            const Fragile* handedOut = Fragile::GetInstance();
            std::lock_guard<std::mutex> lock(Fragile::mutex);
            // Taken anew under the lock, because a push_back on the other thread may have moved
            // the vector's storage.
            const auto begin = Fragile::destructionStarted.begin();
            if (std::find(begin, begin + destroyedBefore, handedOut) != begin + destroyedBefore)
                deadHandedOut.fetch_add(1);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        Fragile::GetInstance();
        Fragile::DestroyInstance();
    }
    stop = true;
    // The reader may have created one more instance after the loop's last destruction. It has to
    // be joined before that one is destroyed and the retained memory, whose addresses it compares,
    // is released.
    reader.join();
    Fragile::DestroyInstance();
    Fragile::ReleaseRetainedBlocks();
    EXPECT_EQ(deadHandedOut.load(), 0);
}

struct Shared : CRefCountedSingleton<Shared> {
    static inline int live = 0;
    Shared() { ++live; }
    ~Shared() override { --live; }
};

TEST(RefCountedSingletonTest, LivesWhileReferencesAreHeld)
{
    {
        Shared::Ref a;
        EXPECT_EQ(Shared::live, 1);
        {
            Shared::Ref b;
            Shared::Ref c;
            EXPECT_EQ(Shared::live, 1);
            // The count is that of a, b and c; the object itself was built once, by a.
            EXPECT_EQ(Shared::RefCount(), 3);
        }
        EXPECT_EQ(Shared::live, 1);
    }
    EXPECT_EQ(Shared::live, 0);
}

} // namespace
