/*
 * Runs the load for a key and hands later callers its stored status. LoadSharedXml gets the key's
 * entry from the process-wide registry, already locked, and keeps it locked while ReadContentsFile
 * runs. Callers with the same key therefore block until the status is written.
 */
#include "MultiThreadLoader.h"

#include "log/CLog.h"

#include <exception>
#include <map>
#include <mutex>

namespace Ondrel {
namespace {

struct LoadEntry {
    std::mutex mutex;
    unsigned status = MultiThreadLoader::kStatusNotLoaded;
};

// One per process; entries are never removed, so their addresses stay valid.
class LoadRegistry {
public:
    std::unique_lock<std::mutex> LockEntry(const std::string& key, LoadEntry*& entry)
    {
        std::lock_guard registryLock(mMutex);
        // A key seen for the first time gets a new entry here, with status kStatusNotLoaded.
        entry = &mEntries[key];
        return std::unique_lock(entry->mutex); // taken before the registry lock is released
    }

private:
    std::mutex mMutex;
    std::map<std::string, LoadEntry> mEntries;
};

LoadRegistry& Registry()
{
    static LoadRegistry registry;
    return registry;
}

} // namespace

unsigned MultiThreadLoader::LoadSharedXml(const std::string& key, const std::string& argument)
{
    LoadEntry* entry = nullptr;
    const std::unique_lock entryLock = Registry().LockEntry(key, entry);
    if (entry->status != kStatusNotLoaded)
        return entry->status;

    // Set before the read, which learns the file's name from it; a caller given a stored status
    // keeps its previous key.
    mCurrentFileKey = key;
    try {
        entry->status = ReadContentsFile(argument);
    } catch (const std::exception& e) {
        CSingleton<CLog>::GetInstance()->LogArgs("description", CLog::kError, "[XML] Error on parse file ", key,
                                                 " : ", e.what());
        // Non-zero, so later callers get 2 without another read.
        entry->status = kStatusFailed;
    } catch (...) {
        CSingleton<CLog>::GetInstance()->LogArgs("description", CLog::kError, "[XML] Error on parse file ", key);
        entry->status = kStatusFailed;
    }
    return entry->status;
}

} // namespace Ondrel
