#pragma once

#include "PluginGC.h"
#include "PluginSlot.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Ondrel::WrapperLib {

// The engine cache: processors ready to enter a slot, several per processor
// id, with the order in which they were added; what it lets go goes to the
// collector it is. Used from the controller's non-audio threads, one at a time.
class PluginCache : public PluginGC {
public:
    using Entries = std::unordered_multimap<int32_t, PluginSlot>;

    // Joins the collectors' shared thread "PluginGC".
    PluginCache();
    ~PluginCache() override;

    // Tells a processor of interface version 6 or later that it enters the cache.
    void Add(PluginSlot&& record);
    // Removes the entry; a processor still in it goes to the collector.
    Entries::iterator Erase(Entries::iterator entry);
    // Takes the oldest entry of id out of the cache; an empty record when none.
    PluginSlot Take(int32_t processorId);
    // Destroys every entry with its processor on the calling thread.
    void DestroyAll();
    // Takes every entry out, oldest first.
    std::vector<PluginSlot> TakeAll();

    size_t Size() const { return mEntries.size(); }
    bool Empty() const { return mEntries.empty(); }
    size_t Count(int32_t processorId) const { return mEntries.count(processorId); }
    Entries& GetEntries() { return mEntries; }
    const std::vector<PluginSlot*>& GetOrder() const { return mOrder; }
    Entries::iterator Find(const PluginSlot* record);

private:
    void Forget(const PluginSlot* record);

    Entries mEntries;
    std::vector<PluginSlot*> mOrder; // oldest first
};

} // namespace Ondrel::WrapperLib
