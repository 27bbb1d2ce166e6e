// The engine cache of the plug-ins manager: processors created ahead of time
// from the demand table, kept for reuse, or handed to the collector.
#include "PlugInHandler.h"
#include "PlugInsManager.h"
#include "OndrelProcessor/content/ProcessorDescriptors.h"
#include "Catalogue/InstrumentCatalogue.h"

#include "log/CLog.h"
#include "log/CTiming.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <filesystem>
#include <list>
#include <vector>

namespace Ondrel::WrapperLib {

namespace {
constexpr size_t kPoolThreads = 4;
// The table is sized for the capacity up to this many entries (the default
// capacity is unbounded).
constexpr size_t kMaxReservedEntries = 64;

} // namespace

// Adds up the slots in the active, transition and pending tables that carry this id, whether or
// not they hold a handler, and then the cached records.
uint32_t PlugInsManager::CountInstances(int32_t processorId) const
{
    uint32_t count = 0;
    for (const auto* slots : {&mActiveSlots, &mTransitionSlots, &mPendingSlots}) {
        for (const PluginSlot& slot : *slots)
            count += slot.mProcessorId == processorId ? 1 : 0;
    }
    return count + static_cast<uint32_t>(mCache.Count(processorId));
}

// Unlike CountInstances, a slot counts here when it holds a handler, whatever its id; a cached
// record counts without that test.
uint32_t PlugInsManager::CountUsedProcessors()
{
    uint32_t used = 0;
    ForEachSlot([&used](PluginSlot& slot) { used += slot.mHandler ? 1 : 0; });
    return used + static_cast<uint32_t>(mCache.Size());
}

// Works in a fixed order: trim ids above their maximum, evict down to the capacity, plan what is
// still missing, create it on a pool, then add the results. Planning relies on the trimmed counts,
// so it has to come after both removals.
void PlugInsManager::InitEngineCache()
{
    if (mCacheCapacity == 0) {
        mCache.DestroyAll();
        return;
    }
    PluginCache::Entries& entries = mCache.GetEntries();
    const size_t wanted = std::min<size_t>(mCacheCapacity, kMaxReservedEntries);
    // Reserving can rehash the table, so the records are taken out first and added again once it
    // has its new size.
    if (wanted > entries.bucket_count() * entries.max_load_factor()) {
        std::vector<PluginSlot> kept = mCache.TakeAll();
        entries.reserve(wanted);
        for (PluginSlot& record : kept)
            mCache.Add(std::move(record));
    }
    for (auto& [id, demand] : mCacheDemand) {
        demand.mMinCount = std::min(demand.mMinCount, demand.mMaxCount);
        uint32_t active = 0;
        for (const PluginSlot& slot : mActiveSlots)
            active += slot.mProcessorId == id ? 1 : 0;
        // Transition and pending slots are left out here, while the planning step below counts
        // them through CountInstances. With a maximum of 2, one active and three cached, present
        // is 4 and two cached records go.
        uint32_t present = active + static_cast<uint32_t>(mCache.Count(id));
        // Active processors are not touched: the loop also ends when no cached record of this id
        // is left, even if present is still above the maximum.
        while (present > demand.mMaxCount && mCache.Count(id) != 0) {
            PluginSlot removed = mCache.Take(id);
            mCache.Push(std::move(removed));
            --present;
        }
    }
    uint32_t activeHandlers = 0;
    for (const PluginSlot& slot : mActiveSlots)
        activeHandlers += slot.mHandler ? 1 : 0;
    // Active handlers use up capacity too. With capacity 8, three active handlers and seven cached
    // records, two records are erased.
    while (!mCache.Empty() && mCacheCapacity < mCache.Size() + activeHandlers)
        mCache.Erase(entries.begin());

    OLOG("init", CLog::kNotice, "Initializing audio engine cache...");
    // The processors to create, planned first: an instance whose demand is met starts no pool threads.
    std::vector<int32_t> planned;
    uint64_t count = mCache.Size();
    for (auto& [id, demand] : mCacheDemand) {
        demand.mMinCount = std::min(demand.mMinCount, demand.mMaxCount);
        // Signed 64-bit arithmetic keeps a surplus negative until max turns it into 0; unsigned
        // subtraction would wrap to a huge number. With a minimum of 3 and one instance, missing
        // is 2; with capacity 4 and three places taken, room is 1, so one is planned.
        const int64_t missing = std::max<int64_t>(0, int64_t{demand.mMinCount} - CountInstances(id));
        const int64_t room = std::max<int64_t>(0, int64_t{mCacheCapacity} - int64_t(count + activeHandlers));
        const int64_t create = std::min(missing, room);
        planned.insert(planned.end(), static_cast<size_t>(create), id);
        count += static_cast<uint64_t>(create);
    }
    CTiming timing("Create " + std::to_string(planned.size()) + " engines in cache", CLog::kNotice, true, "timing");
    if (planned.empty())
        return;
    std::list<PluginSlot> created; // stable addresses for the pool's tasks
    {
        boost::asio::thread_pool pool(std::min(kPoolThreads, planned.size()));
        for (const int32_t processorId : planned) {
            PluginSlot& record = created.emplace_back();
            // Each task writes its own list element and leaves mCache alone; the records enter the
            // cache on the calling thread after the join.
            boost::asio::post(pool, [this, processorId, &record] { CreateCachedProcessor(processorId, record); });
        }
        // The tasks hold references into the list, so it must not be read or destroyed before they
        // have ended.
        pool.join();
    }
    for (PluginSlot& record : created) {
        if (record.mHandler)
            mCache.Add(std::move(record));
    }
}

// Runs on a pool thread and reports failure through the log alone; the caller recognises a failed
// record by its empty handler.
void PlugInsManager::CreateCachedProcessor(int32_t processorId, PluginSlot& record)
{
    const ProcessorDescriptors& descriptors = *CSingleton<ProcessorDescriptors>::GetInstance();
    const ProcessorDescriptor* descriptor = &descriptors.GetFallback();
    // An id outside the table takes the fallback descriptor for the path and the log text, but
    // creation still goes ahead with the id as passed.
    if (processorId >= 0 && static_cast<size_t>(processorId) < descriptors.GetDescriptors().size())
        descriptor = &descriptors.GetDescriptors()[static_cast<size_t>(processorId)];
    else
        OLOG("description", CLog::kError, "parameter not found");
    uint32_t instrumentId = 0;
    if (descriptor->mIsMain) {
        instrumentId = kOwnInstrumentId;
    } else {
        // Tries the path components from the root down and stops at the first one that gives a
        // nonzero id; 0 stays if none does.
        for (const auto& element : std::filesystem::path(descriptor->mLibPath)) {
            instrumentId = InstrumentCatalogue::GetIdFromFullName(element.string());
            if (instrumentId != 0)
                break;
        }
    }
    // An engine that throws here must not end the process from a pool thread.
    bool created = false;
    try {
        created = CreateProcessorInSlot(record, processorId, instrumentId, false);
    } catch (const std::exception& error) {
        OLOG("internal", CLog::kError, "could not init the engine ", descriptor->mInstanceName, ": ", error.what());
    }
    if (!created)
        OLOG("init", CLog::kError, "Failed to create processor for ", descriptor->mInstanceName);
}

// Returns true if the record went into the cache and false if it was given to the collector;
// either way it has been moved from.
bool PlugInsManager::AddToCacheOrDestroy(PluginSlot& record)
{
    CTiming timing("AddToCacheOrDestroy " + (record.mHandler ? record.mHandler->GetName() : std::string("Unknown")),
                   CLog::kNotice, true, "timing");
    const int32_t id = record.mProcessorId;
    // Both counts are read before the record is moved, so they describe the state before this call
    // changes the cache.
    const uint32_t instances = CountInstances(id);
    const uint32_t used = CountUsedProcessors();
    const int32_t mainId = CSingleton<ProcessorDescriptors>::GetInstance()->FindMainOrFallback().mId;
    if (id != mainId && (mCacheCapacity == 0 || instances >= DemandOf(id).mMaxCount)) {
        mCache.Push(std::move(record));
        return false;
    }
    if (used < mCacheCapacity) {
        mCache.Add(std::move(record));
        return true;
    }
    // MakeRoomInCache is tried first for the main processor as well, so that one displaces another
    // record when it can and exceeds the capacity only when nothing may go.
    if (MakeRoomInCache() || id == mainId) {
        mCache.Add(std::move(record));
        return true;
    }
    mCache.Push(std::move(record));
    return false;
}

// Erases the first record in the cache's order whose id has more instances than its minimum. With
// a minimum of 1, an id with two instances can lose one and an id with a single instance is passed
// over.
bool PlugInsManager::MakeRoomInCache()
{
    for (PluginSlot* record : mCache.GetOrder()) {
        const int32_t id = record->mProcessorId;
        if (CountInstances(id) <= DemandOf(id).mMinCount)
            continue;
        mCache.Erase(mCache.Find(record));
        // Leaves at once, since the erase changes the cache whose order is being walked.
        return true;
    }
    return false;
}

} // namespace Ondrel::WrapperLib
