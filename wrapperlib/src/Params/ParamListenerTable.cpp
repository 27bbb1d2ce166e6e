/*
 * Keeps raw listener pointers per parameter id and passes value changes on to them. Each
 * registration is recorded twice, in one of the table's maps and in the listener's own
 * mRegistrations, and adding, removing and dropping keep the two sides in step. Pending listeners
 * hear nothing until MergePending moves them to the part's active map. The table does not own the
 * listeners.
 */
#include "Params/ParamListenerTable.h"

#include "Params/IParamListener.h"
#include "Params/ParamIds.h"

#include "log/CLog.h"

#include <vector>

namespace Ondrel::WrapperLib {

ParamListenerTable::~ParamListenerTable()
{
    ClearAll();
}

uint32_t ParamListenerTable::PartOf(uint32_t id)
{
    const uint32_t part = ParamIds::GetPart(id);
    // Ids beyond the last part share its map: id 5000000 has part 5 and is filed under part 2.
    // Every lookup goes through here, so adding and removing agree on the map.
    return part < kPartCount ? part : kPartCount - 1;
}

void ParamListenerTable::AddListener(uint32_t id, IParamListener* listener, bool pending)
{
    if (id == ParamIds::kInvalid || listener == nullptr)
        return;
    // A table cleared by a shut-down is open again for the next start-up.
    mClearing = false;
    // Stored per id, so adding the same listener again changes nothing; the set ignores the
    // duplicate too.
    listener->mRegistrations[id] = this;
    (pending ? Pending(PartOf(id)) : Active(PartOf(id)))[id].insert(listener);
}

void ParamListenerTable::RemoveListener(uint32_t id, IParamListener* listener)
{
    if (mClearing)
        return;
    for (ListenerMap* map : {&Active(PartOf(id)), &Pending(PartOf(id))}) {
        const auto entry = map->find(id);
        if (entry == map->end() || entry->second.erase(listener) == 0)
            continue;
        // A listener under destruction has its own registration list left untouched, here as in
        // Drop.
        if (!listener->mDestroying)
            listener->mRegistrations.erase(id);
        if (entry->second.empty())
            map->erase(entry);
        return;
    }
    CSingleton<CLog>::GetInstance()->LogArgs("internal", CLog::kWarning, "Param ", id,
                                             ":could not find listener to remove ", "BaseParameter.cpp", ":", __LINE__,
                                             " [", "RemoveListener", "] ");
}

void ParamListenerTable::Notify(uint32_t id, const ParamValue& value, uint32_t source) const
{
    const ListenerMap& map = mMaps[PartOf(id)];
    const auto entry = map.find(id);
    if (entry == map.end())
        return;
    // A listener added during the walk is first called at the next change. The set is unordered,
    // so no calling order may be relied on.
    const std::vector<IParamListener*> listeners(entry->second.begin(), entry->second.end());
    for (IParamListener* listener : listeners)
        listener->ParamChangedNotification(id, value, source);
}

void ParamListenerTable::MergePending(uint32_t part)
{
    // A listener present in both maps ends up once in the active set. Registrations name only the
    // table, not the map, so they need no update.
    for (auto& [id, listeners] : Pending(part))
        Active(part)[id].insert(listeners.begin(), listeners.end());
    Pending(part).clear();
}

// Only the registrations of the dropped map's ids are forgotten: a listener
// also registered for other parts keeps those, so it still leaves their maps
// when it is destroyed.
void ParamListenerTable::Drop(ListenerMap& map)
{
    for (const auto& [id, listeners] : map) {
        for (IParamListener* listener : listeners) {
            if (listener->mDestroying)
                continue;
            const auto registration = listener->mRegistrations.find(id);
            // The id may since have been registered with another table; that entry is not this
            // table's to erase.
            if (registration != listener->mRegistrations.end() && registration->second == this)
                listener->mRegistrations.erase(registration);
        }
    }
    map.clear();
}

void ParamListenerTable::DropPart(uint32_t part, bool pending)
{
    Drop(pending ? Pending(part) : Active(part));
}

void ParamListenerTable::ClearAll()
{
    for (ListenerMap& map : mMaps)
        Drop(map);
    mClearing = true;
}

} // namespace Ondrel::WrapperLib
