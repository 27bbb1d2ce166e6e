#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Ondrel {

// The process's pool of immutable tables of one type: every owner that asks for a table equal to one
// already held gets that one, shared read-only; a table goes when its last owner lets it go. Safe to
// call from any thread (one lock, taken only here); the tables themselves are never written again.
template <typename Table, typename Hash>
class InternedTable {
public:
    static std::shared_ptr<const Table> Of(std::unique_ptr<Table> table)
    {
        const size_t hash = Hash{}(*table);
        Pool& pool = ThePool();
        const std::lock_guard<std::mutex> lock(pool.mutex);
        for (auto it = pool.tables.begin(); it != pool.tables.end();)
            it = it->second.expired() ? pool.tables.erase(it) : std::next(it);
        const auto [first, last] = pool.tables.equal_range(hash);
        for (auto it = first; it != last; ++it)
            if (std::shared_ptr<const Table> held = it->second.lock(); held != nullptr && *held == *table)
                return held;
        std::shared_ptr<const Table> shared(std::move(table));
        pool.tables.emplace(hash, shared);
        return shared;
    }

private:
    struct Pool {
        std::mutex mutex;
        std::unordered_multimap<size_t, std::weak_ptr<const Table>> tables;
    };
    static Pool& ThePool()
    {
        static Pool pool;
        return pool;
    }
};

} // namespace Ondrel
