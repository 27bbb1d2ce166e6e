/*
 * Looks parameter descriptions up by id in one ordered map. Describe always yields a description,
 * while users of FindEntry must check for null before they write.
 */
#include "basics/BasicParametersDescriptors.h"

namespace Ondrel::JuceOndrelLib {

const BasicParamDescription& BasicParametersDescriptors::Describe(uint32_t id) const
{
    const auto found = mTable.find(id);
    return found != mTable.end() ? found->second : mDefault;
}

BasicParamDescription* BasicParametersDescriptors::FindEntry(uint32_t id)
{
    const auto found = mTable.find(id);
    return found != mTable.end() ? &found->second : nullptr;
}

std::vector<uint32_t> BasicParametersDescriptors::GetIds() const
{
    std::vector<uint32_t> ids;
    ids.reserve(mTable.size());
    for (const auto& entry : mTable)
        ids.push_back(entry.first);
    return ids;
}

void BasicParametersDescriptors::SetEntry(const BasicParamDescription& description)
{
    BasicParamDescription& entry = mTable[description.mId];
    // Set aside first, because the assignment below overwrites the whole entry, including its
    // listeners, and registered bindings would no longer be notified.
    auto listeners = std::move(entry.mListeners);
    entry = description;
    entry.mListeners = std::move(listeners);
}

} // namespace Ondrel::JuceOndrelLib
