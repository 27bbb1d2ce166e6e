/*
 * Hands prepared statements out and takes them back, keyed by connection and exact SQL text, so a
 * statement is either in the map or owned by a caller. Take removes the entry it returns, and Give
 * resets the statement before it stores it again. The mutex guards the map and mCount, which spans
 * all connections; SQLite itself is called outside it. The library is held by reference and must
 * outlive the cache, whose destructor still finalizes through it.
 */
#include "StatementCache.h"

#include "SqliteLibrary.h"

namespace Ondrel::JuceOndrelLib {

StatementCache::~StatementCache()
{
    ClearAll();
}

sqlite3_stmt* StatementCache::Take(sqlite3* connection, const std::string& sql)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto perConnection = mStatements.find(connection);
    if (perConnection == mStatements.end())
        return nullptr;
    const auto found = perConnection->second.find(sql);
    if (found == perConnection->second.end())
        return nullptr;
    sqlite3_stmt* statement = found->second;
    perConnection->second.erase(found);
    --mCount;
    return statement;
}

void StatementCache::Give(sqlite3* connection, const std::string& sql, sqlite3_stmt* statement)
{
    // Reset at once: a statement left stepping would keep its read snapshot open.
    mSqlite.reset(statement);
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The same text run twice at once comes back twice: emplace refuses the second statement,
        // which is then finalized below, and mCount grows only for one that was stored.
        if (mCount < kCapacity && mStatements[connection].emplace(sql, statement).second) {
            ++mCount;
            return;
        }
    }
    mSqlite.finalize(statement);
}

void StatementCache::Clear(sqlite3* connection)
{
    // Finalizing takes the connection's lock, which a running statement holds
    // while it asks this cache: never finalize under the cache's own lock.
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        const auto perConnection = mStatements.find(connection);
        if (perConnection == mStatements.end())
            return;
        statements.swap(perConnection->second);
        mCount -= statements.size();
        mStatements.erase(perConnection);
    }
    for (const auto& [sql, statement] : statements)
        mSqlite.finalize(statement);
}

void StatementCache::ClearAll()
{
    std::unordered_map<sqlite3*, std::unordered_map<std::string, sqlite3_stmt*>> all;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        all.swap(mStatements);
        mCount = 0;
    }
    for (const auto& [connection, statements] : all)
        for (const auto& [sql, statement] : statements)
            mSqlite.finalize(statement);
}

} // namespace Ondrel::JuceOndrelLib
