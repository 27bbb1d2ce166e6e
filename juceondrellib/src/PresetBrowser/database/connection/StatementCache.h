#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace Ondrel::JuceOndrelLib {

class SqliteLibrary;

// Prepared statements kept per connection and statement text, so that the
// statements a scan runs thousands of times are prepared once. A statement is
// taken out while it runs and given back reset, so it is never used twice at
// once (a row handler that runs the same text gets a fresh one). Bounded: a
// full cache finalizes what it is given.
class StatementCache {
public:
    static constexpr size_t kCapacity = 256;

    explicit StatementCache(const SqliteLibrary& sqlite) : mSqlite(sqlite) {}
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The cached statement for exactly this text on this connection, now
    // owned by the caller; null when there is none.
    sqlite3_stmt* Take(sqlite3* connection, const std::string& sql);
    // Takes back a statement of exactly this text: reset and kept, or
    // finalized when the cache is full.
    void Give(sqlite3* connection, const std::string& sql, sqlite3_stmt* statement);
    // Finalizes the connection's statements: a connection closes only without any.
    void Clear(sqlite3* connection);
    void ClearAll();

private:
    const SqliteLibrary& mSqlite;
    std::mutex mMutex;
    std::unordered_map<sqlite3*, std::unordered_map<std::string, sqlite3_stmt*>> mStatements;
    size_t mCount = 0;
};

} // namespace Ondrel::JuceOndrelLib
