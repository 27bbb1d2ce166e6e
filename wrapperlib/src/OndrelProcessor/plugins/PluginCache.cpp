/*
 * Stores idle processors in a multimap by processor id, while a vector of pointers to the same
 * records keeps their age. Add fills both; Erase and Take drop the pointer before the map entry
 * goes, since it would dangle afterwards. Erase passes a remaining handler to the inherited
 * collector queue, whereas Take moves the record out to the caller.
 */
#include "PluginCache.h"

#include "PlugInHandler.h"

#include <IProcessor.h>

#include <algorithm>

namespace Ondrel::WrapperLib {

namespace {
void NotifyEnterCache(const PluginSlot& record)
{
    if (record.mHandler && record.mHandler->IsInitialised() && record.mHandler->GetProcessorInfo().mInterfaceVersion >= 6)
        static_cast<Processor::IProcessor_V6*>(record.mHandler->GetProcessor())->OnEnterCache();
}
} // namespace

PluginCache::PluginCache()
{
    mEntries.max_load_factor(1.0f);
    Start("PluginGC");
}

PluginCache::~PluginCache()
{
    DestroyAll();
}

void PluginCache::Add(PluginSlot&& record)
{
    NotifyEnterCache(record);
    // Read before the move, which sets the record's own id to -1.
    const int32_t id = record.mProcessorId;
    auto entry = mEntries.emplace(id, std::move(record));
    // Map elements keep their address when the table rehashes, so this pointer holds until the
    // entry is erased.
    mOrder.push_back(&entry->second);
}

PluginCache::Entries::iterator PluginCache::Find(const PluginSlot* record)
{
    // Compared by address: several records may share an id, and Take has already moved this one
    // out, leaving its id at -1.
    for (auto entry = mEntries.begin(); entry != mEntries.end(); ++entry) {
        if (&entry->second == record)
            return entry;
    }
    return mEntries.end();
}

void PluginCache::Forget(const PluginSlot* record)
{
    mOrder.erase(std::remove(mOrder.begin(), mOrder.end(), record), mOrder.end());
}

PluginCache::Entries::iterator PluginCache::Erase(Entries::iterator entry)
{
    Forget(&entry->second);
    if (entry->second.mHandler)
        Push(std::move(entry->second));
    return mEntries.erase(entry);
}

PluginSlot PluginCache::Take(int32_t processorId)
{
    for (PluginSlot* record : mOrder) {
        if (record->mProcessorId != processorId)
            continue;
        PluginSlot taken = std::move(*record);
        taken.mProcessorId = processorId;
        const auto entry = Find(record);
        Forget(record);
        mEntries.erase(entry);
        return taken;
    }
    return PluginSlot{};
}

void PluginCache::DestroyAll()
{
    mOrder.clear();
    mEntries.clear();
}

std::vector<PluginSlot> PluginCache::TakeAll()
{
    std::vector<PluginSlot> records;
    records.reserve(mOrder.size());
    for (PluginSlot* record : mOrder) {
        const int32_t id = record->mProcessorId;
        records.push_back(std::move(*record));
        records.back().mProcessorId = id;
    }
    mOrder.clear();
    mEntries.clear();
    return records;
}

} // namespace Ondrel::WrapperLib
