/*
 * Keeps one process-wide map from instrument id to variation entry; Find returns pointers into it,
 * which stay valid when other ids are set but not after Clear.
 */
#include "Preset/InstrumentVariationTable.h"

namespace Ondrel {

InstrumentVariationTable& InstrumentVariationTable::Get()
{
    static InstrumentVariationTable table;
    return table;
}

const InstrumentVariationTable::Entry* InstrumentVariationTable::Find(int instrumentId) const
{
    const auto found = mEntries.find(instrumentId);
    return found == mEntries.end() ? nullptr : &found->second;
}

void InstrumentVariationTable::Set(int instrumentId, Entry entry)
{
    mEntries[instrumentId] = std::move(entry);
}

void InstrumentVariationTable::Clear()
{
    mEntries.clear();
}

} // namespace Ondrel
