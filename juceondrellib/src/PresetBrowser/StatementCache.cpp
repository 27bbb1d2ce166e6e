/*
 * Keeps prepared statements for reuse, by connection and SQL text. Take removes a statement from
 * the cache and Give puts it back, so two users never share one; the mutex guards the map and the
 * count together.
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
    // From here the caller owns the statement, and Clear no longer reaches it.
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
        // The capacity spans all connections. A second statement with the same text fails to
        // insert and is finalized below, as is one that finds the cache full.
        if (mCount < kCapacity && mStatements[connection].emplace(sql, statement).second) {
            ++mCount;
            return;
        }
    }
    mSqlite.finalize(statement);
}

void StatementCache::Clear(sqlite3* connection)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto perConnection = mStatements.find(connection);
    if (perConnection == mStatements.end())
        return;
    for (const auto& [sql, statement] : perConnection->second)
        mSqlite.finalize(statement);
    // Read before the erase, which invalidates the iterator.
    mCount -= perConnection->second.size();
    mStatements.erase(perConnection);
}

void StatementCache::ClearAll()
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& [connection, statements] : mStatements)
        for (const auto& [sql, statement] : statements)
            mSqlite.finalize(statement);
    mStatements.clear();
    mCount = 0;
}

} // namespace Ondrel::JuceOndrelLib
