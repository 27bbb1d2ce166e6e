// Zeroed arrays read as zero and, from 16 KB on, cost no memory until written (pages the system
// has not handed over yet); the pool of shared tables holds equal tables once, also when asked from
// many threads at a time, and lets a table go with its last owner.
#include "text/ZeroedArray.h"
#include "threads/InternedTable.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using namespace Ondrel;

// How many of the pages that hold [data, data + bytes) are resident.
size_t ResidentPages(const void* data, size_t bytes)
{
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t first = reinterpret_cast<uintptr_t>(data) & ~(page - 1);
    const uintptr_t end = reinterpret_cast<uintptr_t>(data) + bytes;
    std::vector<unsigned char> resident((end - first + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0)
        return SIZE_MAX;
    return static_cast<size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

TEST(ZeroedArray, ReadsAsZeroAndLargeArraysCostOnlyThePagesWritten)
{
    struct Case {
        size_t count;
        bool mapped;
    };
    for (const Case c : {Case{0, false}, Case{100, false}, Case{kZeroPagesFrom / sizeof(float) - 1, false},
                         Case{kZeroPagesFrom / sizeof(float), true}, Case{1u << 20, true}}) {
        SCOPED_TRACE(c.count);
        ZeroedArray<float> array = MakeZeroedArray<float>(c.count);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array.get_deleter().mappedBytes != 0, c.mapped);
        const size_t bytes = std::max<size_t>(c.count, 1) * sizeof(float);
        if (c.mapped) {
            EXPECT_EQ(ResidentPages(array.get(), bytes), 0u) << "nothing was written when it was made";
            array[c.count / 2] = 1.0f;
            // One page, or one huge page where the system hands those out.
            const size_t pages = bytes / static_cast<size_t>(sysconf(_SC_PAGESIZE));
            EXPECT_LE(ResidentPages(array.get(), bytes), std::max<size_t>(1, pages / 2))
                << "a written entry costs its page only";
            array[c.count / 2] = 0.0f;
        }
        EXPECT_TRUE(std::all_of(array.get(), array.get() + c.count, [](float v) { return v == 0.0f; }));
    }
}

using Table = std::array<int, 4096>;
struct TableHash {
    size_t operator()(const Table& table) const { return std::accumulate(table.begin(), table.end(), size_t{0}); }
};
using Pool = InternedTable<Table, TableHash>;

std::unique_ptr<Table> Filled(int value)
{
    auto table = std::make_unique<Table>();
    table->fill(value);
    return table;
}

TEST(InternedTable, EqualTablesAreHeldOnceAndGoWithTheirLastOwner)
{
    const std::shared_ptr<const Table> one = Pool::Of(Filled(1));
    const std::shared_ptr<const Table> again = Pool::Of(Filled(1));
    EXPECT_EQ(one.get(), again.get());
    // Same hash, other contents: a table of its own.
    auto twisted = Filled(1);
    (*twisted)[0] = 2;
    (*twisted)[1] = 0;
    const std::shared_ptr<const Table> other = Pool::Of(std::move(twisted));
    EXPECT_NE(other.get(), one.get());
    EXPECT_EQ((*other)[0], 2);
    EXPECT_EQ((*one)[0], 1);

    std::weak_ptr<const Table> gone = Pool::Of(Filled(7));
    EXPECT_TRUE(gone.expired()) << "the pool holds no table of its own";
    EXPECT_EQ((*Pool::Of(Filled(7)))[5], 7);
}

TEST(InternedTable, ThreadsAskingAtOnceGetOneTable)
{
    constexpr int kThreads = 8;
    std::vector<std::shared_ptr<const Table>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&got, t] {
            for (int round = 0; round < 50; ++round)
                got[static_cast<size_t>(t)] = Pool::Of(Filled(3));
        });
    for (std::thread& thread : threads)
        thread.join();
    for (const auto& table : got)
        EXPECT_EQ(table.get(), got[0].get());
}

} // namespace
